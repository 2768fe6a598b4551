/*
 * Paints the renderer's current image with QPainter and hands it out as a pixmap. Each paint reads
 * the image once, fits it to the renderer's size and draws it.
 */
#include "player/QPainterRenderer.h"

#include <QPainter>

namespace liveplay {

QPixmap QPainterRenderer::GetCurrentFrame() const
{
    const QImage frame = currentImage();
    if (frame.isNull())
        return QPixmap();
    return QPixmap::fromImage(frame);
}

void QPainterRenderer::paintFrame(QPainter* painter)
{
    const QRect area(QPoint(0, 0), rendererSize());
    if (area.isEmpty())
        return;
    const QImage frame = currentImage();
    const QRect target = fittedVideoRect(frame.size(), area.size(),
                                         outAspectRatioMode() == VideoAspectRatio);
    // A null frame makes fittedVideoRect() return the whole area, so it needs its own test here.
    if (frame.isNull() || target != area)
        painter->fillRect(area, Qt::black);
    if (frame.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, target.size() != frame.size());
    painter->drawImage(target, frame);
    painter->restore();
}

} // namespace liveplay

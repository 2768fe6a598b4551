#include "items/BitmapOps.h"

#include <QPainter>
#include <QRegion>

namespace BitmapOps {

std::unique_ptr<QBitmap> blank(int width, int height)
{
    if (width < 1 || height < 1)
        return std::make_unique<QBitmap>();
    auto bitmap = std::make_unique<QBitmap>(width, height);
    bitmap->fill(Qt::color0);
    return bitmap;
}

void drawSetPixels(QBitmap &target, const QBitmap &source, QPoint offset)
{
    if (target.isNull() || source.isNull())
        return;
    QPainter painter(&target);
    // A bitmap is drawn with its set pixels in the pen's colour.
    painter.setPen(Qt::color1);
    painter.drawPixmap(offset, source);
}

bool hasSetPixel(const QBitmap &bitmap)
{
    return !bitmap.isNull() && !QRegion(bitmap).isEmpty();
}

} // namespace BitmapOps

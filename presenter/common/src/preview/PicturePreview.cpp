/*
 * Shows one picture, zoomed with the wheel, in a grey view. The scene keeps the loaded picture as
 * a pixmap and paints it as its background instead of adding an item; zooming changes only the
 * view's transform.
 */
#include "presenter/QImageView.h"
#include "presenter/QMutilPdfImageScene.h"

#include <imaging/PictureReader.h>

#include <QPainter>
#include <QPalette>
#include <QWheelEvent>

QMutilPdfImageScene::QMutilPdfImageScene() : QGraphicsScene(nullptr) {}

QMutilPdfImageScene::~QMutilPdfImageScene() = default;

bool QMutilPdfImageScene::loadImage(const QString &path)
{
    const picturefile::PictureRead read = picturefile::readPicture(path, kPreviewPixels);
    picture_ = read.image.isNull() ? QPixmap() : QPixmap::fromImage(read.image);
    error_ = picture_.isNull() ? read.error : QString();
    tooLarge_ = read.tooLarge;
    fullSize_ = read.fullSize;
    // The scene takes the picture's size, so the view scrolls over exactly that; a failed load
    // gives 0 by 0.
    setSceneRect(0, 0, picture_.width(), picture_.height());
    update();
    return !picture_.isNull();
}

void QMutilPdfImageScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    // Of the load errors, only the one for an oversized picture is drawn.
    if (!picture_.isNull())
        painter->drawPixmap(0, 0, picture_);
    else if (tooLarge_)
        painter->drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, error_);
}

QImageView::QImageView(QGraphicsScene *scene, QWidget *parent) : QGraphicsView(scene, parent)
{
    QPalette palette = this->palette();
    const QBrush grey(QColor(155, 155, 155), Qt::SolidPattern);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, grey);
    setPalette(palette);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    // The viewport is a widget of its own inside the view and needs the fill as well.
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QImageView::~QImageView() = default;

void QImageView::applyScale(double scale)
{
    const QTransform old = transform();
    QTransform fresh;
    // Built afresh so that scale is absolute: scaling the old transform again would turn steps of
    // 1.2 and 1.44 into 1.728.
    fresh.translate(old.dx(), old.dy());
    fresh.scale(scale, scale);
    setTransform(fresh);
}

void QImageView::wheelEvent(QWheelEvent *event)
{
    if (event->angleDelta().y() > 0)
        zoom_ *= 1.2;
    else
        zoom_ /= 1.2;
    applyScale(zoom_);
    event->accept();
}

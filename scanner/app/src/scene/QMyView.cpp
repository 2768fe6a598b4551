/*
 * Shows a scene at a zoom and a rotation that the view keeps as two numbers of its own. Fitting,
 * stepping, scaling and turning change these numbers and then go through applyTransform, which
 * builds the matrix from them and reports a new zoom. When the scene is the camera scene, changes
 * of scale also redraw the crop rectangle with a pen width suited to the zoom, and the scene can
 * forbid zooming by the wheel.
 */
#include "scanner/QMyView.h"

#include "scanner/CameraWindowRules.h"
#include "scanner/DiagramScene.h"

#include "presenter/DiagramItem.h"

#include <QTransform>
#include <QWheelEvent>

#include <cmath>

QMyView::QMyView(QGraphicsScene *scene, QWidget *parent) : QGraphicsView(scene, parent)
{
    setObjectName(QStringLiteral("view"));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::SmoothPixmapTransform);
    QPalette p = palette();
    p.setBrush(QPalette::Window, Qt::white);
    setPalette(p);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void QMyView::fitToView()
{
    if (!scene())
        return;
    const QRectF rect = scene()->sceneRect();
    // An empty scene or viewport would give a useless scale or a division by zero, so the zoom
    // falls back to 1.
    if (rect.isEmpty() || viewport()->width() <= 0 || viewport()->height() <= 0) {
        scale_ = 1.0;
        applyTransform();
        return;
    }
    // At 90 or 270 degrees width and height change places. A 1600 x 1200 scene turned by 90 in a
    // 600 x 800 viewport gives min(600 / 1200, 800 / 1600) = 0.5.
    const bool sideways = std::fmod(std::abs(rotation_), 180.0) == 90.0;
    const double w = sideways ? rect.height() : rect.width();
    const double h = sideways ? rect.width() : rect.height();
    scale_ = std::min(viewport()->width() / w, viewport()->height() / h);
    applyTransform();
    followCropPen();
    centerOn(rect.center());
}

void QMyView::zoomStep(bool in)
{
    scale_ = scanner::zoom::stepFactor(scale_, in);
    followCropPen();
    applyTransform();
}

void QMyView::zoomBy(double factor)
{
    // A factor of zero or less is ignored; others are clamped to the zoom limits after
    // multiplying.
    if (factor <= 0)
        return;
    scale_ = std::clamp(scale_ * factor, scanner::zoom::kMinFactor, scanner::zoom::kMaxFactor);
    followCropPen();
    applyTransform();
}

void QMyView::fullSize()
{
    scale_ = 1.0;
    followCropPen();
    applyTransform();
}

void QMyView::turn(double degrees)
{
    // The added 360 keeps a left turn positive: -90 from 0 gives 270. This holds for steps down to
    // -360.
    rotation_ = std::fmod(rotation_ + degrees + 360.0, 360.0);
    applyTransform();
}

void QMyView::wheelEvent(QWheelEvent *event)
{
    // Accepted even when zooming is forbidden, so the wheel does not pass on to a parent widget.
    event->accept();
    auto *camera = qobject_cast<DiagramScene *>(scene());
    if (camera && !camera->wheelZoomAllowed())
        return;
    zoomStep(event->angleDelta().y() > 0);
}

void QMyView::followCropPen()
{
    auto *camera = qobject_cast<DiagramScene *>(scene());
    DiagramItem *crop = camera ? camera->cropRectItem() : nullptr;
    if (!crop)
        return;
    crop->lineWidth = scanner::zoom::cropPenWidth(crop->baseLineWidth, scale_);
    // Position and size stay the same; the shape is rendered again so that the new line width
    // shows.
    crop->renderShape(QRectF(crop->pos(), QSizeF(crop->itemWidth, crop->itemHeight)));
}

void QMyView::applyTransform()
{
    // The translation stays; rotation and scale start afresh.
    const QTransform old = transform();
    QTransform t;
    t.translate(old.dx(), old.dy());
    t.rotate(rotation_);
    t.scale(scale_, scale_);
    setTransform(t);
    // A turn alone leaves the scale as it was and emits nothing.
    if (scale_ != appliedScale_) {
        appliedScale_ = scale_;
        emit zoomChanged(scale_);
    }
}

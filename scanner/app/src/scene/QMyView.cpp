#include "scanner/QMyView.h"

#include <QTransform>

#include <cmath>

QMyView::QMyView(QGraphicsScene *scene, QWidget *parent) : QGraphicsView(scene, parent)
{
    setObjectName(QStringLiteral("view"));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::SmoothPixmapTransform);
}

void QMyView::fitToView()
{
    if (!scene())
        return;
    const QRectF rect = scene()->sceneRect();
    if (rect.isEmpty() || viewport()->width() <= 0 || viewport()->height() <= 0) {
        scale_ = 1.0;
        applyTransform();
        return;
    }
    const bool sideways = std::fmod(std::abs(rotation_), 180.0) == 90.0;
    const double w = sideways ? rect.height() : rect.width();
    const double h = sideways ? rect.width() : rect.height();
    scale_ = std::min(viewport()->width() / w, viewport()->height() / h);
    applyTransform();
    centerOn(rect.center());
}

void QMyView::zoomBy(double factor)
{
    if (factor <= 0)
        return;
    scale_ = std::clamp(scale_ * factor, 0.02, 50.0);
    applyTransform();
}

void QMyView::fullSize()
{
    scale_ = 1.0;
    applyTransform();
}

void QMyView::turn(double degrees)
{
    rotation_ = std::fmod(rotation_ + degrees + 360.0, 360.0);
    applyTransform();
}

void QMyView::applyTransform()
{
    QTransform t;
    t.rotate(rotation_);
    t.scale(scale_, scale_);
    setTransform(t);
}

#include "pictor/LayerBackdrop.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace pictor {

LayerBackdrop::LayerBackdrop(QObject *parent) : QObject(parent)
{
    // One paint for all the changes within a frame time of 25 a second:
    // rendering the window costs the GUI thread, and the camera may deliver
    // faster than that.
    pending_.setSingleShot(true);
    pending_.setInterval(40);
    connect(&pending_, &QTimer::timeout, this, &LayerBackdrop::refresh);
}

bool LayerBackdrop::follow(QWidget *window, QGraphicsView *layer, const QList<QGraphicsScene *> &scenes)
{
    stop();
    if (!window || !layer)
        return false;
    window_ = window;
    layer_ = layer;
    refreshes_ = 0;
    for (QGraphicsScene *scene : scenes)
        if (scene)
            connections_ << connect(scene, &QGraphicsScene::changed, this, [this] {
                if (!pending_.isActive())
                    pending_.start();
            });
    refresh();
    return true;
}

void LayerBackdrop::stop()
{
    for (const QMetaObject::Connection &connection : connections_)
        disconnect(connection);
    connections_.clear();
    pending_.stop();
    window_.clear();
    layer_.clear();
}

void LayerBackdrop::refresh()
{
    if (!isFollowing())
        return;
    QWidget *viewport = layer_->viewport();
    const QRect area(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    if (area.isEmpty())
        return;
    const qreal ratio = window_->devicePixelRatioF();
    QPixmap beneath(area.size() * ratio);
    beneath.setDevicePixelRatio(ratio);
    beneath.fill(window_->palette().color(QPalette::Window));
    // What the window shows there, its own floating windows left out.
    const QRect source(window_->mapFromGlobal(area.topLeft()), area.size());
    window_->render(&beneath, QPoint(), QRegion(source), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // The layer's scene starts at the viewport's top-left corner: the
    // brush lies on the scene as the window lies under the viewport.
    QBrush brush(beneath);
    brush.setTransform(QTransform::fromTranslate(layer_->mapToScene(QPoint(0, 0)).x(),
                                                 layer_->mapToScene(QPoint(0, 0)).y()));
    layer_->setBackgroundBrush(brush);
    ++refreshes_;
}

}  // namespace pictor

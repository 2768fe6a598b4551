#pragma once
// The drawing layer's background where no compositor makes it see-through:
// the part of the window beneath the layer, painted into the layer's
// background again whenever one of the window's scenes changes, so the live
// picture goes on moving under the drawing. The window is rendered straight
// from its widgets: it need not show on the screen (the layer covers it).

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QGraphicsScene;
class QGraphicsView;
class QWidget;

namespace pictor {

class LayerBackdrop : public QObject {
    Q_OBJECT
public:
    explicit LayerBackdrop(QObject *parent = nullptr);

    // Paints the part of `window` beneath `layer`'s viewport as the layer's
    // background, now and after each change of one of `scenes` (those shown
    // in `window`). False when `window` or `layer` is null.
    bool follow(QWidget *window, QGraphicsView *layer, const QList<QGraphicsScene *> &scenes);
    // Stops following; the layer keeps the last background.
    void stop();
    bool isFollowing() const { return !window_.isNull() && !layer_.isNull(); }
    // How many times the background was painted since follow().
    int refreshes() const { return refreshes_; }

    // Paints the background now.
    void refresh();

private:
    QPointer<QWidget> window_;
    QPointer<QGraphicsView> layer_;
    QList<QMetaObject::Connection> connections_;
    QTimer pending_;  // one paint for the changes of one frame time
    int refreshes_ = 0;
};

}  // namespace pictor

#pragma once
// The view of every scene. Zooms by steps, by the wheel and by a two-finger
// pinch that also rotates; outside the edit mode it scales the scene's shown
// picture or video item around an anchor, in the edit mode the view itself.

#include "pictor/ZoomTipDialog.h"
#include "presenter/ZoomRules.h"

#include <QGraphicsView>
#include <QLineF>
#include <QPointF>
#include <QTouchEvent>

namespace pictor {

class ViewHost;

// The zoom rules are shared with the other programs.
namespace zoomrules = presenter::zoomrules;

class QMyView : public QGraphicsView {
    Q_OBJECT
public:
    // `host` may be null (no main window): then the view zooms nothing but
    // its edit-mode transform and the tip shows in every mode.
    explicit QMyView(QGraphicsScene *scene, QWidget *parent = nullptr, ViewHost *host = nullptr);
    ~QMyView() override;

    void setHost(ViewHost *host);
    ViewHost *host() const { return host_; }

    // mode 0 in, 1 out, 2 set `factor`; anchor 0 item centre, 1 `centre`
    // (screen coordinates), 2 the mouse cursor; `rotation` is the item
    // rotation to end with (outside the edit mode).
    void zoom(int mode, int anchor, double factor, QPointF centre, double rotation);

    double zoomFactor() const { return zoomFactor_; }
    // The factor the main window's fit and scale commands applied.
    void setZoomFactor(double factor) { zoomFactor_ = factor; }
    ZoomTipDialog &zoomTip() { return zoomTip_; }

    // Ends any running pinch (the pinch state is shared by all views).
    static void resetPinch();
    static bool pinchRunning();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    bool handleTouch(QTouchEvent *event);
    void startPinch(QGraphicsItem *item);
    int workMode() const;

    ViewHost *host_ = nullptr;
    QPointF pinchCentre_;
    QTouchEvent::TouchPoint first_;
    QTouchEvent::TouchPoint second_;
    double zoomFactor_ = 1.0;
    ZoomTipDialog zoomTip_;
};

}  // namespace pictor

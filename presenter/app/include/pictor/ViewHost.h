#pragma once
// What the zoomable view and its tip need from the main window and the scene
// they show. The main window implements it; tests hand recording fakes.

#include <QCursor>
#include <QImage>
#include <QPoint>

class EObject;
class QGraphicsItem;
class QGraphicsScene;
class QMouseEvent;
class QSlider;
class QWheelEvent;

namespace pictor {

class QMyView;

// The main window's work mode (0 scan, 1 manage, 2 edit, 4..6 projection,
// 9 compare, 10 desktop, 11 presentation program).
class WorkModeSource {
public:
    virtual ~WorkModeSource();
    virtual int workMode() const = 0;
};

class ViewHost : public WorkModeSource {
public:
    // The picture or video item `scene` shows; null when it shows none.
    virtual QGraphicsItem *shownItem(QGraphicsScene *scene) const = 0;
    // True while the empty-pane tool bar of `scene` is visible.
    virtual bool paneToolBarVisible(QGraphicsScene *scene) const = 0;
    // The edit-mode scene's area rectangle, null when there is none.
    virtual EObject *areaRect(QGraphicsScene *scene) const = 0;

    // The zoom slider; the view sets its value with the slider's signals blocked.
    virtual QSlider *zoomSlider() const = 0;
    virtual bool eraserChecked() const = 0;
    virtual QCursor EraseCursor() const = 0;

    // True for the view of the drawing layer over the desktop.
    virtual bool isDrawingLayerView(const QMyView *view) const = 0;
    virtual bool timedScanRunning() const = 0;
    // The main window's own wheel and release handling.
    virtual void mainWheelEvent(QWheelEvent *event) = 0;
    virtual void mainMouseReleaseEvent(QMouseEvent *event) = 0;

    // Drop of a camera picture (the drag carries it) into a pane.
    // True when the first pane's scene has its main or second camera open.
    virtual bool firstPaneCameraOpen() const = 0;
    virtual void showImage(QGraphicsScene *scene, const QImage &image) = 0;
    // Makes the pane under `globalPos` current, then fits it.
    virtual void FocusToView(QPoint globalPos) = 0;
    virtual void FitToView() = 0;
};

}  // namespace pictor

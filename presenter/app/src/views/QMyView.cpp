/*
 * Zooms and rotates what a graphics view shows, by wheel and by two-finger touch. Both handlers
 * end in zoom(), which scales the whole view in edit mode and the shown item in other modes. The
 * view reaches its surroundings through the host, which may be null; the mode then reads -1. The
 * pinch state is one object shared by all views, while the last two touch points are kept in each
 * view.
 */
#include "pictor/QMyView.h"
#include "presenter/PictorLog.h"
#include "presenter/WorkModes.h"

#include "pictor/ViewHost.h"

#include "presenter/EObject.h"

#include <QCursor>
#include <QDebug>
#include <QDropEvent>
#include <QGraphicsItem>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QWheelEvent>

#include <cmath>

namespace pictor {

namespace {


// One pinch at a time, whichever view it runs on.
struct PinchState {
    QLineF startLine;  // view coordinates at the last accepted step; null: no gesture
    QPointF startScreen1;
    QPointF startScreen2;
    QLineF startSceneLine;  // when the gesture started
    double startRotation = 0;
};

PinchState &pinch()
{
    static PinchState state;
    return state;
}

int primaryScreenWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

}  // namespace

QMyView::QMyView(QGraphicsScene *scene, QWidget *parent, ViewHost *host)
    : QGraphicsView(scene, parent), host_(host), zoomTip_(this, host)
{
    zoomTip_.setWindowFlags(zoomTip_.windowFlags() | Qt::WindowStaysOnTopHint);
    zoomTip_.hide();

    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor(0, 0, 0, 255));
    setPalette(pal);

    // Chosen once, from the mode at construction; setHost does not choose it again.
    const Qt::ScrollBarPolicy policy = workMode() == presenter::EditMode
        ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
    setAcceptDrops(true);
    // QGraphicsView only asks for touch events when an item accepts them.
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
}

QMyView::~QMyView() = default;

void QMyView::setHost(ViewHost *host)
{
    // The zoom tip keeps its own link to the host, so the two have to change together.
    host_ = host;
    zoomTip_.setWorkModeSource(host);
}

int QMyView::workMode() const
{
    return host_ ? host_->workMode() : -1;
}

void QMyView::resetPinch()
{
    pinch() = PinchState();
}

bool QMyView::pinchRunning()
{
    // A null startLine is the sign for no gesture; handleTouch clears it to break one off.
    return !pinch().startLine.isNull();
}

// Callers pass mode 0 for a step in, 1 for a step out and 2 with an explicit factor. Anchor 0 is
// the item's centre, 1 is centre in screen coordinates, and other values mean the mouse cursor.
// The rotation is the angle the item ends with, not a change, so a caller that does not turn
// passes the present one. Edit mode uses none of anchor, centre and rotation.
void QMyView::zoom(int mode, int anchor, double factor, QPointF centre, double rotation)
{
    const bool edit = workMode() == presenter::EditMode;
    if (!edit && host_ && host_->paneToolBarVisible(scene()))
        return;

    bool changed = true;
    const double next = zoomrules::nextFactor(mode, zoomFactor_, factor, &changed);
    if (!changed)
        return;
    zoomFactor_ = next;

    if (edit) {
        if (EObject *area = host_ ? host_->areaRect(scene()) : nullptr) {
            // Worked out from the base width rather than the last width, so repeated steps do not
            // add up.
            area->lineWidth = zoomrules::areaLineWidth(zoomFactor_, area->baseLineWidth);
            area->renderShape(QRectF(area->scenePos(), QSizeF(area->itemWidth, area->itemHeight)));
        }
        const QTransform old = transform();
        // zoomFactor_ is absolute, so the old scale is dropped and just the shift is kept. Scaling
        // on top of the old matrix would give 3 when going from 1.5 to 2.
        setTransform(QTransform::fromTranslate(old.dx(), old.dy()));
        scale(zoomFactor_, zoomFactor_);
        if (host_ && host_->eraserChecked())
            setCursor(host_->EraseCursor());
        return;
    }

    QGraphicsItem *item = host_ ? host_->shownItem(scene()) : nullptr;
    if (item) {
        QPointF anchorScene;
        if (anchor == 0) {
            anchorScene = item->mapToScene(item->boundingRect().center());
        } else {
            const QPoint screenPoint = anchor == 1 ? centre.toPoint() : QCursor::pos();
            anchorScene = mapToScene(viewport()->mapFromGlobal(screenPoint));
        }
        const QRectF before = item->sceneBoundingRect();
        const bool placeable = before.width() > 0 && before.height() > 0;
        // The anchor's place as a fraction of the item: with the item at x 100, 400 wide, and the
        // anchor at 200, fx is 0.25.
        const double fx = placeable ? (anchorScene.x() - before.x()) / before.width() : 0;
        const double fy = placeable ? (anchorScene.y() - before.y()) / before.height() : 0;

        item->setTransformOriginPoint(item->mapFromScene(anchorScene));
        item->setScale(zoomFactor_);
        const QRectF after = item->sceneBoundingRect();
        // An item with nothing to show (a failed picture load) has no place to keep.
        if (placeable && after.width() > 0 && after.height() > 0) {
            // Brings the same fraction back under the anchor. If the item in the example now
            // starts at 50 and is 800 wide, 800 * 0.25 - (200 - 50) = 50, so it moves 50 left to
            // 0, and a quarter of 800 is 200 again.
            item->moveBy(-(after.width() * fx - (anchorScene.x() - after.x())),
                         -(after.height() * fy - (anchorScene.y() - after.y())));
        }
        if (rotation != item->rotation()) {
            // moveBy has changed which item point lies under the anchor, so the origin is worked
            // out again before turning.
            item->setTransformOriginPoint(item->mapFromScene(anchorScene));
            item->setRotation(rotation);
        }
    }

    const int percent = zoomrules::percent(zoomFactor_);
    if (QSlider *slider = host_ ? host_->zoomSlider() : nullptr) {
        // The slider's own handler would zoom again around the item centre.
        const QSignalBlocker blocker(slider);
        slider->setValue(percent);
    }
    zoomTip_.showZoom(QString::number(percent) + QLatin1Char('%'));
}

void QMyView::mouseReleaseEvent(QMouseEvent *event)
{
    qCDebug(lcPictor) << "mouseReleaseEvent" << this;
    QGraphicsView::mouseReleaseEvent(event);
    if (host_)
        host_->mainMouseReleaseEvent(event);
}

void QMyView::wheelEvent(QWheelEvent *event)
{
    if (host_ && host_->isDrawingLayerView(this)) {
        host_->mainWheelEvent(event);
        return;
    }
    if (host_ && host_->timedScanRunning())
        return;
    const int mode = event->angleDelta().y() > 0 ? 0 : 1;
    if (workMode() == presenter::EditMode) {
        zoom(mode, 0, 1.0, QPointF(), 0);
    } else {
        // The item's own angle is handed back because zoom() would otherwise set it to 0.
        const QGraphicsItem *item = host_ ? host_->shownItem(scene()) : nullptr;
        zoom(mode, 2, 1.0, QPointF(), item ? item->rotation() : 0.0);
    }
    event->accept();
}

void QMyView::dropEvent(QDropEvent *event)
{
    if (!host_ || !host_->firstPaneCameraOpen())
        return;
    // Only the picture the drag carries: a drop of anything else shows nothing.
    const QImage picture = event->mimeData() ? qvariant_cast<QImage>(event->mimeData()->imageData()) : QImage();
    if (picture.isNull())
        return;
    host_->showImage(scene(), picture);
    host_->FocusToView(QCursor::pos());
    host_->FitToView();
    event->acceptProposedAction();
}

bool QMyView::viewportEvent(QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool touch = type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd;
    const int mode = workMode();
    // handleTouch uses host_ without a check and relies on the test made here. On the drawing
    // layer and in other modes the base class gets the touch.
    if (touch && (mode == presenter::CompareMode || mode == presenter::CameraMode) && host_
        && !host_->isDrawingLayerView(this))
        return handleTouch(static_cast<QTouchEvent *>(event));
    return QGraphicsView::viewportEvent(event);
}

// Expects first_ and second_ to hold the present points. The scene line and the rotation stay
// fixed until the next start, while startLine and the screen points move on with each accepted
// step. The item is not movable meanwhile, so a finger does not also drag it.
void QMyView::startPinch(QGraphicsItem *item)
{
    PinchState &state = pinch();
    if (item) {
        item->setFlag(QGraphicsItem::ItemIsFocusable, true);
        item->setFlag(QGraphicsItem::ItemIsMovable, false);
    }
    state.startSceneLine = QLineF(first_.scenePos(), second_.scenePos());
    state.startRotation = item ? item->rotation() : 0.0;
    state.startLine = QLineF(first_.pos(), second_.pos());
    state.startScreen1 = first_.screenPos();
    state.startScreen2 = second_.screenPos();
}

bool QMyView::handleTouch(QTouchEvent *event)
{
    event->accept();
    PinchState &state = pinch();
    // Taken before first_ and second_ get the new points, so the angle below comes from the
    // previous event's points.
    const QLineF currentLine(first_.scenePos(), second_.scenePos());

    const QList<QTouchEvent::TouchPoint> &points = event->touchPoints();
    // Any other number of fingers ends the gesture; the event still counts as handled.
    if (points.size() != 2) {
        state.startLine = QLineF();
        return true;
    }
    first_ = points.first();
    second_ = points.last();

    QGraphicsItem *item = host_->shownItem(scene());
    const Qt::TouchPointStates states = event->touchPointStates();
    if (states & Qt::TouchPointPressed) {
        startPinch(item);
        return true;
    }

    const double angle = zoomrules::angleChange(currentLine.angle(), state.startSceneLine.angle());
    if (states & Qt::TouchPointReleased) {
        state.startLine = QLineF();
        // setFlags replaces the whole set, so the item is left with just these two flags.
        if (item)
            item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsFocusable);
        return true;
    }
    // QLineF angles grow counter-clockwise and item rotation grows clockwise, hence the minus.
    const double rotation = state.startRotation - angle;
    pinchCentre_ = (first_.screenPos() + second_.screenPos()) / 2.0;

    const bool moved = states & Qt::TouchPointMoved;
    // The gesture was broken off, though two fingers are still down. A move starts a new one from
    // the present points, without zooming in this event.
    if (state.startLine.isNull()) {
        if (moved)
            startPinch(item);
        return true;
    }
    if (!moved) {
        state.startLine = QLineF();
        return true;
    }

    const double moved1 = QLineF(state.startScreen1, first_.screenPos()).length();
    const double moved2 = QLineF(state.startScreen2, second_.screenPos()).length();
    const double apart = QLineF(first_.screenPos(), second_.screenPos()).length();
    // Measured from the last accepted step, not from the start: fingers going from 200 to 220
    // pixels apart give 1.1, and the next step is compared with 220.
    const double ratio = QLineF(first_.pos(), second_.pos()).length() / state.startLine.length();
    if (!zoomrules::acceptPinchStep(moved1, moved2, apart, angle, ratio, primaryScreenWidth())) {
        // Clearing the line makes the next move take fresh reference points, so a rejected jump is
        // not caught up later.
        state.startLine = QLineF();
        return true;
    }
    zoom(2, 1, zoomFactor_ * ratio, pinchCentre_, rotation);
    // Only these three move on. The start rotation and scene line stay, because each step's
    // rotation is worked out from the gesture's start, while the zoom multiplies up step by step.
    state.startLine = QLineF(first_.pos(), second_.pos());
    state.startScreen1 = first_.screenPos();
    state.startScreen2 = second_.screenPos();
    return true;
}

}  // namespace pictor

// The zoomable view: zoom around anchors, the edit-mode transform, the wheel,
// the pinch gesture, drops and release forwarding.
#include "FakeViewHost.h"

#include "presenter/EObject.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTouchDevice>

#include <gtest/gtest.h>

#include <cmath>

using namespace pictor;

namespace {

// Drives a QMyView with direct zoom calls and synthetic wheel, drop, mouse and touch events, then
// checks what reaches the picture item, the view's transform, the slider, the zoom tip and the
// fake host. The host's fields choose the mode and block or redirect input, so tests set them
// before they send an event. Outside mode 2 a zoom scales the item and keeps the anchor in place;
// in mode 2 it scales the view instead. The pinch state is static in QMyView and outlives a view,
// so the fixture clears it before and after a test.
QTouchDevice *touchScreen()
{
    // One device serves the whole run; createTouchDevice registers a new one with Qt at each call.
    static QTouchDevice *device = QTest::createTouchDevice();
    return device;
}

// Like the live scene: takes every drag.
class DropScene : public QGraphicsScene {
protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override { event->accept(); }
    // Qt's own handler refuses a drag move over a place where no item accepts drops; this override
    // takes it over the whole scene.
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override { event->accept(); }
};

// Shows a 400 x 300 picture in a 500 x 300 view that is wired to a fake host. Factor, scale and
// transform start at 1, which the expected numbers below rely on.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QMyView::resetPinch();
        QPixmap picture(400, 300);
        picture.fill(Qt::darkGreen);
        item = scene.addPixmap(picture);
        host.item = item;
        view = std::make_unique<QMyView>(&scene, nullptr, &host);
        // A fixed scene rectangle keeps the view from following the item's growing bounds, so a
        // viewport point maps to the same scene point before and after a zoom.
        view->setSceneRect(0, 0, 400, 300);
        view->resize(500, 300);
        view->show();
        // Global positions and the visibility of the tip mean something once the window is really
        // on screen. A failure here skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), 30000));
    }
    void TearDown() override { QMyView::resetPinch(); }

    // Where `scenePoint` lies in the item's scene bounding rectangle.
    QPointF relativePlace(QPointF scenePoint) const
    {
        // The result is 0 at the left or top edge and 1 at the right or bottom one: scene x 100 on
        // the unscaled picture gives 100 / 400 = 0.25. The item must not be empty, as its size is
        // the divisor.
        const QRectF r = item->sceneBoundingRect();
        return QPointF((scenePoint.x() - r.x()) / r.width(), (scenePoint.y() - r.y()) / r.height());
    }

    // Sends one wheel event straight to the viewport and returns after it was handled. A delta of
    // 120 is one notch of a common wheel, positive for zooming in.
    void wheel(int delta)
    {
        const QPoint local(100, 100);
        QWheelEvent event(QPointF(local), QPointF(view->viewport()->mapToGlobal(local)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }

    DropScene scene;
    // Owned by the scene, which deletes it.
    QGraphicsPixmapItem *item = nullptr;
    FakeViewHost host;
    // Declared last so that it is destroyed first, while the scene and the host it points to still
    // exist.
    std::unique_ptr<QMyView> view;
};

// The first argument of zoom chooses what happens: 2 sets the factor, 0 steps up and 1 steps down.
// The factor stays within 0.01 and 15, and a step at a limit touches neither slider nor tip.
TEST_F(ViewTest, StepsStopAtTheLimitsWithoutATip)
{
    QSignalSpy sliderSignals(host.slider.get(), &QSlider::valueChanged);
    // The range must reach past 1500, otherwise the slider's own clamping would hide the value
    // that zoom writes.
    host.slider->setRange(0, 2000);
    view->zoom(2, 0, 14.0, {}, 0);
    view->zoom(0, 0, 1.0, {}, 0);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 15.0);
    EXPECT_EQ(host.slider->value(), 1500);
    EXPECT_EQ(view->zoomTip().label()->text(), QStringLiteral("1500%"));
    EXPECT_TRUE(view->zoomTip().isVisible());

    view->zoomTip().timerHide();
    // 7 is a marker that no zoom would write here; if it survives, the slider was left alone.
    // Signals are blocked so that the spy doesn't count this change.
    host.slider->blockSignals(true);
    host.slider->setValue(7);
    host.slider->blockSignals(false);
    view->zoom(0, 0, 1.0, {}, 0);  // at the top: nothing at all
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 15.0);
    EXPECT_EQ(host.slider->value(), 7);
    EXPECT_FALSE(view->zoomTip().isVisible());

    // Setting the factor is clamped too: 0.001 becomes 0.01.
    view->zoom(2, 0, 0.001, {}, 0);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 0.01);
    view->zoomTip().timerHide();
    view->zoom(1, 0, 1.0, {}, 0);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 0.01);
    EXPECT_FALSE(view->zoomTip().isVisible());
    // Mirroring into the slider never re-enters the slider's own handler.
    EXPECT_EQ(sliderSignals.count(), 0);
}

// Anchor 2 takes the mouse cursor and anchor 1 the global point passed in. The scene point under
// the anchor must lie at the same fraction of the picture before and after the zoom.
TEST_F(ViewTest, AnchorKeepsItsRelativePlace)
{
    struct Case {
        int anchor;
        QPoint viewportPoint;
        double factor;
        double rotation;
        int percent;
    };
    // The cases run on one item without a reset, so each starts from the place and scale the
    // previous one left. The percentage is rounded, not cut off: 0.29 * 100 is slightly below 29
    // in floating point and would be cut to 28, while 1.2345 gives 123.
    const Case cases[] = {{2, {120, 80}, 2.5, 0, 250},  {2, {300, 40}, 0.4, 0, 40},  {1, {60, 250}, 3.0, 0, 300},
                          {1, {450, 10}, 1.7, 0, 170},  {2, {200, 150}, 6.0, 0, 600}, {2, {30, 30}, 0.29, 0, 29},
                          {1, {250, 290}, 1.2345, 0, 123}};
    for (const Case &c : cases) {
        // Anchor and x in one number: the first case is traced as 2120.
        SCOPED_TRACE(c.anchor * 1000 + c.viewportPoint.x());
        const QPoint global = view->viewport()->mapToGlobal(c.viewportPoint);
        // Cursor and passed point are the same place, so one loop body fits both anchors.
        QCursor::setPos(global);
        const QPointF anchorScene = view->mapToScene(c.viewportPoint);
        const QPointF before = relativePlace(anchorScene);
        view->zoom(2, c.anchor, c.factor, QPointF(global), c.rotation);
        const QPointF after = relativePlace(anchorScene);
        EXPECT_NEAR(after.x(), before.x(), 1e-6);
        EXPECT_NEAR(after.y(), before.y(), 1e-6);
        EXPECT_DOUBLE_EQ(item->scale(), c.factor);
        EXPECT_EQ(host.slider->value(), c.percent);
        EXPECT_EQ(view->zoomTip().label()->text(), QString::number(c.percent) + "%");
    }
}

// Anchor 0 is the centre of the item, whatever its position. Here the centre is (230, 130); at
// factor 2 the width is 800, so the left edge has to move from 30 to 230 - 400 = -170.
TEST_F(ViewTest, ItemCentreAnchorStaysPut)
{
    item->setPos(30, -20);
    const QPointF centre = item->sceneBoundingRect().center();
    view->zoom(2, 0, 2.0, {}, 0);
    EXPECT_NEAR(item->sceneBoundingRect().center().x(), centre.x(), 1e-6);
    EXPECT_NEAR(item->sceneBoundingRect().center().y(), centre.y(), 1e-6);
    EXPECT_NEAR(item->sceneBoundingRect().width(), 800, 1e-6);
}

TEST_F(ViewTest, RotationEndsAtTheGivenAngle)
{
    // The last argument is an angle in degrees, applied in the same call as the factor.
    view->zoom(2, 0, 1.5, {}, 30.0);
    EXPECT_DOUBLE_EQ(item->rotation(), 30.0);
    EXPECT_DOUBLE_EQ(item->scale(), 1.5);
}

// Without a pixmap the item's rectangle has no width or height, and a fraction of it would be a
// division by zero. One NaN in the position would lose the item for good, so the position must
// stay finite while factor and slider still follow the zoom.
TEST_F(ViewTest, EmptyPictureStaysFinite)
{
    item->setPixmap(QPixmap());
    item->setPos(10, 20);
    QCursor::setPos(view->viewport()->mapToGlobal(QPoint(50, 50)));
    view->zoom(2, 2, 2.0, {}, 0);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 2.0);
    EXPECT_TRUE(std::isfinite(item->pos().x()));
    EXPECT_TRUE(std::isfinite(item->pos().y()));
    EXPECT_EQ(host.slider->value(), 200);
}

// A visible pane tool bar makes zoom return without any change, except in mode 2, where the same
// call goes through.
TEST_F(ViewTest, PaneToolBarBlocksZoomOutsideEditMode)
{
    host.toolBarVisible = true;
    view->zoom(2, 0, 3.0, {}, 0);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.0);
    EXPECT_DOUBLE_EQ(item->scale(), 1.0);
    host.mode = 2;
    view->zoom(2, 0, 3.0, {}, 0);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 3.0);
}

// In mode 2 the factor replaces the scale of the view's transform and leaves its translation
// alone. Item, slider and tip keep their state, and the area's line width is adapted to the
// factor.
TEST_F(ViewTest, EditModeScalesTheViewOnly)
{
    host.mode = 2;
    host.eraser = true;
    EObject area;
    area.baseLineWidth = 0.2;
    area.itemWidth = 100;
    area.itemHeight = 60;
    area.setPos(40, 50);
    host.area = &area;
    item->setPos(5, 7);
    // The old scale of 3 must not be multiplied in: after a zoom to 2, m11 is 2 and not 6, with dx
    // and dy still 30 and 40.
    view->setTransform(QTransform::fromTranslate(30, 40).scale(3, 3));
    host.slider->setValue(42);

    struct Case {
        double factor;
        double lineWidth;
    };
    // The widths fit baseLineWidth + 1 / factor with a lower bound of 0.5: 0.2 + 1 / 2 = 0.7 and
    // 0.2 + 1 / 0.5 = 2.2, but 0.2 + 1 / 10 = 0.3 is raised to 0.5.
    for (const Case c : {Case{2.0, 0.7}, Case{10.0, 0.5}, Case{0.5, 2.2}}) {
        SCOPED_TRACE(c.factor);
        view->zoom(2, 0, c.factor, {}, 0);
        const QTransform t = view->transform();
        EXPECT_DOUBLE_EQ(t.m11(), c.factor);
        EXPECT_DOUBLE_EQ(t.m22(), c.factor);
        EXPECT_DOUBLE_EQ(t.m12(), 0.0);
        EXPECT_DOUBLE_EQ(t.dx(), 30.0);
        EXPECT_DOUBLE_EQ(t.dy(), 40.0);
        EXPECT_NEAR(area.lineWidth, c.lineWidth, 1e-12);
        EXPECT_EQ(area.pos(), QPointF(40, 50));
    }
    EXPECT_EQ(item->pos(), QPointF(5, 7));
    EXPECT_DOUBLE_EQ(item->scale(), 1.0);
    EXPECT_EQ(host.slider->value(), 42);
    EXPECT_FALSE(view->zoomTip().isVisible());
    // The cross comes with the host's eraser flag set above.
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
}

// Follows one wheel notch through the states of the host: a plain zoom, ignored during a timed
// scan, passed on when this view is the layer view, and a scaled transform in mode 2.
TEST_F(ViewTest, WheelZoomsOrGoesToTheMainWindow)
{
    wheel(120);
    EXPECT_NEAR(view->zoomFactor(), 1.1, 1e-12);
    EXPECT_EQ(host.slider->value(), 110);
    // A notch down undoes a notch up exactly. Multiplying by 0.9 would end at 0.99 instead of 1.
    wheel(-120);
    EXPECT_NEAR(view->zoomFactor(), 1.0, 1e-12);

    host.timedScan = true;
    wheel(120);
    EXPECT_NEAR(view->zoomFactor(), 1.0, 1e-12);
    host.timedScan = false;

    host.layerView = view.get();
    wheel(120);
    EXPECT_NEAR(view->zoomFactor(), 1.0, 1e-12);
    // The whole list is compared, so this also shows that the notches before, including the one
    // during the timed scan, were not passed on.
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("wheel")});

    host.layerView = nullptr;
    host.mode = 2;
    wheel(120);
    EXPECT_NEAR(view->transform().m11(), 1.1, 1e-12);
    EXPECT_EQ(item->pos(), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(item->scale(), 1.0);
}

// The tip covers the middle of the view, so the wheel must keep working when the pointer is over
// it. The event goes to the tip itself, and the view's factor grows by a tenth, from 2.0 to 2.2.
TEST_F(ViewTest, WheelOverTheTipZoomsTheView)
{
    view->zoom(2, 0, 2.0, {}, 0);
    ASSERT_TRUE(view->zoomTip().isVisible());
    const QPoint local(10, 10);
    QWheelEvent event(QPointF(local), QPointF(view->zoomTip().mapToGlobal(local)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view->zoomTip(), &event);
    EXPECT_NEAR(view->zoomFactor(), 2.2, 1e-12);
}

// A drop shows the picture the drag carries, only while the first pane's
// camera is open; a drop without a picture shows nothing.
TEST_F(ViewTest, DropShowsTheCarriedPictureOnlyWithACamera)
{
    QImage carried(32, 24, QImage::Format_RGB32);
    carried.fill(Qt::red);
    // Sends the enter event before the drop, in the order of a real drag. The text is there in
    // both variants, so the picture alone makes the difference. A failed ASSERT leaves just the
    // lambda; the test goes on with the failure recorded.
    auto drop = [&](bool withPicture) {
        QMimeData mime;
        mime.setText(QStringLiteral("x"));
        if (withPicture)
            mime.setImageData(carried);
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    drop(true);
    EXPECT_TRUE(host.calls.isEmpty());
    host.cameraOpen = true;
    drop(false);
    EXPECT_TRUE(host.calls.isEmpty());
    drop(true);
    // The order counts: the picture is shown before the view is focused and fitted.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("show 32x24"), QStringLiteral("focus"), QStringLiteral("fit")}));
}

TEST_F(ViewTest, ReleaseGoesOnToTheMainWindow)
{
    // A click is a press and a release, yet the host hears of the release alone.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("release")});
}

// Two fingers on the viewport; each call sends one touch event.
class PinchTest : public ViewTest {
protected:
    // The touch sequence is sent when the temporary dies at the end of the statement, so both
    // points travel in one event. Finger ids 0 and 1 must stay the same from press to release.
    void press(QPoint a, QPoint b) { QTest::touchEvent(vp(), touchScreen()).press(0, a, vp()).press(1, b, vp()); }
    void move(QPoint a, QPoint b) { QTest::touchEvent(vp(), touchScreen()).move(0, a, vp()).move(1, b, vp()); }
    void release(QPoint a, QPoint b)
    {
        QTest::touchEvent(vp(), touchScreen()).release(0, a, vp()).release(1, b, vp());
    }
    QWidget *vp() const { return view->viewport(); }
    int screenWidth() const { return QGuiApplication::primaryScreen()->geometry().width(); }
};

// Each step is measured against the previous event and multiplied onto the factor: 220 / 200 =
// 1.1, then 1.1 * 240 / 220 = 1.2.
TEST_F(PinchTest, AcceptedStepsMultiplyTheFactor)
{
    // Needs a screen at least 500 pixels wide, since the jump limit depends on the screen's width.
    ASSERT_GE(screenWidth() / 20, 25);  // the 10- and 20-pixel moves below are small steps
    press({100, 150}, {300, 150});
    EXPECT_TRUE(QMyView::pinchRunning());
    move({90, 150}, {310, 150});  // 220 / 200
    EXPECT_NEAR(view->zoomFactor(), 1.1, 1e-9);
    move({80, 150}, {320, 150});  // 240 / 220
    EXPECT_NEAR(view->zoomFactor(), 1.2, 1e-9);
    EXPECT_EQ(host.slider->value(), 120);
    release({80, 150}, {320, 150});
    EXPECT_FALSE(QMyView::pinchRunning());
    // The full set of flags is compared, so one that the gesture left behind or lost would show.
    EXPECT_EQ(item->flags(), QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsFocusable);
}

// A step of 15 % in either direction or a long way of the fingers stops the gesture without a
// zoom; the 10 % steps of the test above pass.
TEST_F(PinchTest, JumpsAreIgnoredAndTheGestureRestarts)
{
    struct Jump {
        const char *what;
        QPoint a, b;
    };
    const int far = screenWidth() / 20;  // a finger moving this far is a jump
    // The third case moves both fingers down together, so their distance stays 200 and the way
    // they moved is the sole reason to stop.
    const Jump jumps[] = {{"15 % wider", {85, 150}, {315, 150}},  // 230 / 200
                          {"15 % narrower", {115, 150}, {285, 150}},
                          {"fingers jump", {100, 150 + far}, {300, 150 + far}}};
    for (const Jump &j : jumps) {
        SCOPED_TRACE(j.what);
        // The pinch state and the factor carry over from the previous case, so both are set back.
        QMyView::resetPinch();
        view->zoom(2, 0, 1.0, {}, 0);
        press({100, 150}, {300, 150});
        move(j.a, j.b);
        EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.0);
        EXPECT_FALSE(QMyView::pinchRunning());
        // The next moved event restarts from where the fingers are, then zooms.
        const QPoint a = j.a, b = j.b;
        // The fingers stay where the jump put them, so this event sets the new base without a
        // zoom. From a base of 230 the next move gives 240 / 230.
        move(a, b);
        EXPECT_TRUE(QMyView::pinchRunning());
        EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.0);
        const double width = b.x() - a.x();
        move(a - QPoint(5, 0), b + QPoint(5, 0));
        EXPECT_NEAR(view->zoomFactor(), (width + 10) / width, 1e-9);
        release(a - QPoint(5, 0), b + QPoint(5, 0));
    }
}

// Both halves spread the fingers by amounts that a two-finger gesture would accept, so a factor of
// 1.0 shows that the finger count stopped it.
TEST_F(PinchTest, OneOrThreeFingersStopTheGesture)
{
    press({100, 150}, {300, 150});
    QTest::touchEvent(vp(), touchScreen()).move(0, {95, 150}, vp()).move(1, {305, 150}, vp()).press(2, {200, 250}, vp());
    EXPECT_FALSE(QMyView::pinchRunning());
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.0);
    // Lifting all three fingers ends Qt's touch sequence; the next press then begins a new one.
    QTest::touchEvent(vp(), touchScreen()).release(0, {95, 150}, vp()).release(1, {305, 150}, vp()).release(2, {200, 250}, vp());

    press({100, 150}, {300, 150});
    // Finger 0 is lifted in the same event in which finger 1 moves. The distance would be 220 /
    // 200 = 1.1, but no zoom follows.
    QTest::touchEvent(vp(), touchScreen()).release(0, {100, 150}, vp()).move(1, {320, 150}, vp());
    QTest::touchEvent(vp(), touchScreen()).move(1, {340, 150}, vp());  // one finger left
    EXPECT_FALSE(QMyView::pinchRunning());
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.0);
    QTest::touchEvent(vp(), touchScreen()).release(1, {340, 150}, vp());
}

// Two moves are needed to see a turn. The first compares the start with itself and gives 0; the
// second uses the fingers of the first, one step of about 2.86 degrees, although they are already
// at two.
TEST_F(PinchTest, TurningFingersRotateTheItem)
{
    // The angle is taken from the previous event's fingers, against the start.
    struct Case {
        int dy;
        double rotation;
    };
    // QLineF counts angles counter-clockwise and item rotation counts clockwise, hence the minus
    // sign for fingers that turn upwards.
    const double step = QLineF(100, 150, 300, 140).angle();  // about 2.86 degrees counter-clockwise
    for (const Case c : {Case{-10, -step}, Case{10, step}}) {
        SCOPED_TRACE(c.dy);
        item->setRotation(0);
        QMyView::resetPinch();
        press({100, 150}, {300, 150});
        move({100, 150}, {300, 150 + c.dy});
        move({100, 150}, {300, 150 + 2 * c.dy});
        EXPECT_NEAR(item->rotation(), c.rotation, 1e-6);
        release({100, 150}, {300, 150 + 2 * c.dy});
    }
}

TEST_F(PinchTest, OnlyCompareAndProjectionCameraModesPinch)
{
    // The same 10 % spread that zooms in mode 9 must do nothing in these modes.
    for (int mode : {0, 2, 5, 10}) {
        SCOPED_TRACE(mode);
        host.mode = mode;
        press({100, 150}, {300, 150});
        move({90, 150}, {310, 150});
        EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.0);
        EXPECT_FALSE(QMyView::pinchRunning());
        release({90, 150}, {310, 150});
    }
    host.mode = 9;
    press({100, 150}, {300, 150});
    move({90, 150}, {310, 150});
    EXPECT_NEAR(view->zoomFactor(), 1.1, 1e-9);
    release({90, 150}, {310, 150});

    // As the layer view, the view doesn't even start a gesture, though mode 9 is still set.
    host.layerView = view.get();
    QMyView::resetPinch();
    press({100, 150}, {300, 150});
    EXPECT_FALSE(QMyView::pinchRunning());
    release({100, 150}, {300, 150});
}

// The host is optional: without one, and with an empty scene, the view must still be set up and
// keep a factor.
TEST(ViewWithoutHost, BlackAndAcceptsDropsAndTouch)
{
    QGraphicsScene scene;
    QMyView view(&scene);
    EXPECT_EQ(view.palette().color(QPalette::Active, QPalette::Window), QColor(0, 0, 0));
    // Checked for both colour groups, so the background stays black when the window loses the
    // focus.
    EXPECT_EQ(view.palette().color(QPalette::Inactive, QPalette::Window), QColor(0, 0, 0));
    EXPECT_TRUE(view.acceptDrops());
    EXPECT_TRUE(view.viewport()->testAttribute(Qt::WA_AcceptTouchEvents));
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    view.zoom(2, 0, 2.0, {}, 0);
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 2.0);
}

// The policy is fixed while a view is constructed, so the mode has to be set on the host before
// each constructor runs.
TEST(ViewScrollBars, ShownAsNeededOnlyInEditMode)
{
    QGraphicsScene scene;
    FakeViewHost host;
    host.mode = 2;
    QMyView edit(&scene, nullptr, &host);
    EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    host.mode = 9;
    QMyView compare(&scene, nullptr, &host);
    EXPECT_EQ(compare.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

}  // namespace

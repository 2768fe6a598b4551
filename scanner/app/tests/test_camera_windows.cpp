// The second camera's window, the zoomable view and the shutter window.
#include "SceneFixture.h"

#include "scanner/QSecCameraDialog.h"

#include "presenter/QInfoBox.h"
#include "presenter/QShutterWin.h"
#include "presenter/WorkModes.h"

#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>

namespace {

// Drives the second camera's window, the zoomable view, the shutter window and the info box
// without a real mouse or camera. The helpers build mouse and wheel events by hand and deliver
// them with sendEvent, so the handler has finished before the next line checks the result. Window
// drags follow press, move, release, and the outcome is read from geometry, dragState() and signal
// counts. The shutter tests call move() themselves, one call a step, so the positions don't depend
// on timing.
void press(QWidget *w, QPoint local)
{
    QMouseEvent e(QEvent::MouseButtonPress, local, w->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Takes a global point because the dragged window moves or resizes under the pointer: a local
// point kept from before the drag would mean another place on screen afterwards.
void moveTo(QWidget *w, QPoint global)
{
    const QPoint local = w->mapFromGlobal(global);
    // A move carries no button of its own, only the held one in the buttons mask. That mask is
    // what marks it as a drag.
    QMouseEvent e(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void release(QWidget *w, QPoint local)
{
    // On release the left button is the cause of the event but is already missing from the held
    // buttons, the reverse of the move.
    QMouseEvent e(QEvent::MouseButtonRelease, local, w->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A delta of 120 is one notch of an ordinary wheel; a negative delta turns it the other way.
void wheel(QWidget *w, int delta)
{
    const QPoint at(w->width() / 2, w->height() / 2);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(SecondCameraWindow, CornerDragBelowTheMinimumStopsAt160By120)
{
    QSecCameraDialog win;
    win.setGeometry(200, 200, 320, 240);
    win.show();
    const QRect before = win.geometry();
    // Bottom-right corner towards the top left.
    press(&win, QPoint(315, 235));
    EXPECT_EQ(win.dragState(), 4);
    const QPoint start = win.mapToGlobal(QPoint(315, 235));
    moveTo(&win, start + QPoint(-100, -50));
    // Both sides shrink by the pointer's travel: 320 - 100 = 220 and 240 - 50 = 190.
    EXPECT_EQ(win.size(), QSize(220, 190));
    moveTo(&win, start + QPoint(-1000, -1000));
    release(&win, win.mapFromGlobal(start + QPoint(-1000, -1000)));
    EXPECT_EQ(win.size(), QSize(160, 120));
    EXPECT_EQ(win.geometry().topLeft(), before.topLeft());

    // Top-left corner to the bottom right: the size holds at the minimum and
    // the window grows towards the right and the bottom from its new corner.
    press(&win, QPoint(3, 3));
    EXPECT_EQ(win.dragState(), 1);
    // Taken before the move, since mapToGlobal gives another result once the corner has shifted.
    const QPoint corner = win.mapToGlobal(QPoint(3, 3));
    moveTo(&win, corner + QPoint(500, 400));
    // The window has followed the pointer by now, so local (3, 3) is again the global point of the
    // last move.
    release(&win, QPoint(3, 3));
    EXPECT_EQ(win.size(), QSize(160, 120));
    EXPECT_EQ(win.geometry().topLeft(), before.topLeft() + QPoint(500, 400));
    // -1 means no drag is going on; the release has to restore it.
    EXPECT_EQ(win.dragState(), -1);
}

TEST(SecondCameraWindow, DragInTheMiddleMovesTheWindow)
{
    QSecCameraDialog win;
    win.setGeometry(100, 100, 320, 240);
    win.show();
    press(&win, QPoint(100, 100));
    EXPECT_EQ(win.dragState(), 0);
    const QPoint from = win.mapToGlobal(QPoint(100, 100));
    moveTo(&win, from + QPoint(30, 20));
    // After the move by (30, 20) the same local point lies under the pointer, so the release adds
    // no further shift.
    release(&win, QPoint(100, 100));
    EXPECT_EQ(win.geometry(), QRect(130, 120, 320, 240));
}

TEST(SecondCameraWindow, CaptureButtonWorksOnlyAfterAFirstClick)
{
    QSecCameraDialog win;
    win.resize(320, 240);
    win.show();
    QSignalSpy captures(&win, &QSecCameraDialog::captureRequested);
    // The centre of a 48 pixel square that starts 53 pixels above the bottom edge: (160, 211) in
    // this 320 by 240 window.
    const QPoint button = QPoint((320 - 48) / 2 + 24, 240 - 53 + 24);
    // Inactive window: the button is not there yet, the click shows it.
    ASSERT_FALSE(win.buttonsVisible());
    press(&win, button);
    // With the buttons hidden, a press on this spot counts as a window drag (0), not as a button
    // press (5).
    EXPECT_EQ(win.dragState(), 0);
    release(&win, button);
    EXPECT_EQ(captures.count(), 0);
    EXPECT_TRUE(win.buttonsVisible());
    // Now it captures on a release over the button ...
    press(&win, button);
    EXPECT_EQ(win.dragState(), 5);
    release(&win, button);
    EXPECT_EQ(captures.count(), 1);
    // ... and not when the release is elsewhere.
    press(&win, button);
    release(&win, QPoint(10, 100));
    EXPECT_EQ(captures.count(), 1);
}

TEST(ZoomableView, FiveWheelStepsAndTheGates)
{
    SceneFixture fx;
    DiagramScene &scene = fx.make();
    fx.view->show();
    // A scroll area gets its wheel events through the viewport, so they are sent there and not to
    // the view.
    QWidget *viewport = fx.view->viewport();
    ASSERT_DOUBLE_EQ(fx.view->zoomFactor(), 1.0);
    for (int i = 0; i < 5; ++i)
        wheel(viewport, 120);
    EXPECT_NEAR(fx.view->zoomFactor(), std::pow(1.2, 5), 1e-12);
    // The factor and the view's real transform are checked separately, as they could drift apart.
    EXPECT_NEAR(fx.view->transform().m11(), std::pow(1.2, 5), 1e-9);
    wheel(viewport, -120);
    EXPECT_NEAR(fx.view->zoomFactor(), std::pow(1.2, 4), 1e-12);

    fx.host->runActive = true;  // a scanning run: the wheel does nothing
    wheel(viewport, 120);
    EXPECT_NEAR(fx.view->zoomFactor(), std::pow(1.2, 4), 1e-12);
    // The run is ended first so that only the crop flag can block the next wheel step.
    fx.host->runActive = false;
    fx.host->crop = false;  // nothing to edit: nothing either
    wheel(viewport, -120);
    EXPECT_NEAR(fx.view->zoomFactor(), std::pow(1.2, 4), 1e-12);
    (void)scene;
}

TEST(ZoomableView, CropPenFollowsTheZoom)
{
    SceneFixture fx;
    DiagramScene &scene = fx.make();
    fx.host->workMode = presenter::ScanMode;
    scene.switchMode(presenter::ScanMode);
    scene.setSceneRect(0, 0, 1600, 1200);
    scene.applySelectMode(true);
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos({100, 100});
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    // No release follows, so the rectangle is checked with the drag still open.
    QApplication::sendEvent(&scene, &press);
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setScenePos({500, 400});
    move.setButtons(Qt::LeftButton);
    QApplication::sendEvent(&scene, &move);
    ASSERT_NE(scene.cropRectItem(), nullptr);
    const double base = scene.cropRectItem()->baseLineWidth;
    EXPECT_DOUBLE_EQ(base, 2.0);
    fx.view->zoomStep(true);
    fx.view->zoomStep(true);
    // The pen is the base width plus one divided by the zoom: after two steps 1 / 1.44 + 2, about
    // 2.69.
    EXPECT_DOUBLE_EQ(scene.cropRectItem()->lineWidth, 1.0 / (1.2 * 1.2) + base);
    EXPECT_EQ(scene.cropRectItem()->pos(), QPointF(100, 100));
    // Zooming leaves the item's scene units alone: the width stays 500 - 100 = 400.
    EXPECT_DOUBLE_EQ(scene.cropRectItem()->itemWidth, 400);
}

TEST(ShutterWindow, StepsAtAQuarterAThirdAHalfAndAllOfTheWay)
{
    presenter::QShutterWin shutter;
    QAction record("Start Record", nullptr);
    shutter.setCaptureActions({&record});
    int landed = 0;
    const QRect start(0, 0, 800, 600);
    const QRect end(400, 300, 80, 60);
    // A duration of 200 at an interval of 50 gives the four steps checked below.
    shutter.startAnimation([&] { ++landed; }, QImage(8, 6, QImage::Format_RGB32), start, end, 200, 50);
    EXPECT_EQ(shutter.stepsLeft(), 4);
    EXPECT_FALSE(record.isEnabled());
    // Each step goes to 1/stepsLeft of the whole path from the start, not of what remains: 400/4 =
    // 100, 400/3 = 133 after rounding, 400/2 = 200, then 400.
    const QPoint expected[] = {{100, 75}, {133, 100}, {200, 150}, {400, 300}};
    for (const QPoint &p : expected) {
        shutter.move();
        EXPECT_EQ(shutter.geometry().topLeft(), p);
    }
    EXPECT_EQ(shutter.geometry(), end);
    EXPECT_EQ(landed, 0);
    // Reaching the end rectangle is not yet the landing. One more move() parks the window off
    // screen, runs the callback and enables the actions again.
    shutter.move();
    EXPECT_EQ(shutter.geometry(), QRect(-1, -1, 1, 1));
    EXPECT_EQ(landed, 1);
    EXPECT_TRUE(record.isEnabled());
    EXPECT_FALSE(shutter.flying());
}

TEST(ShutterWindow, AFlightCutShortStillLands)
{
    presenter::QShutterWin shutter;
    std::vector<int> landings;
    shutter.startAnimation([&] { landings.push_back(1); }, QImage(8, 6, QImage::Format_RGB32), QRect(0, 0, 80, 60),
                           QRect(400, 300, 8, 6), 200, 50);
    shutter.move();
    EXPECT_TRUE(landings.empty());
    // The second capture's flight restarts the window; the first thumbnail
    // is shown at once, the second when its flight ends.
    shutter.startAnimation([&] { landings.push_back(2); }, QImage(8, 6, QImage::Format_RGB32), QRect(0, 0, 80, 60),
                           QRect(400, 360, 8, 6), 200, 50);
    // The first callback runs inside the second startAnimation(), before any further move(), so no
    // thumbnail is lost and the order is kept.
    EXPECT_EQ(landings, std::vector<int>({1}));
    EXPECT_EQ(shutter.stepsLeft(), 4);
    // Four steps of flight and one to land; the first callback must not run again.
    for (int i = 0; i < 5; ++i)
        shutter.move();
    EXPECT_EQ(landings, std::vector<int>({1, 2}));
    EXPECT_FALSE(shutter.flying());
}

TEST(InfoBox, IgnoresKeys)
{
    presenter::QInfoBox box;
    box.setText("Saving recorded data ...  Please wait!");
    box.show();
    // Escape is the key that closes an ordinary dialog, so it is the one to try.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.text(), "Saving recorded data ...  Please wait!");
}

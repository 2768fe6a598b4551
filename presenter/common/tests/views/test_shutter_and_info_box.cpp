// The shutter flight and the info box.
#include "presenter/CameraWindows.h"
#include "presenter/QInfoBox.h"
#include "presenter/QShutterWin.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ShutterRules, StepsCoverOneNthOfTheWayTowardZero)
{
    const QRect start(QPoint(100, 100), QPoint(499, 399));
    const QRect end(QPoint(1000, 700), QPoint(1079, 759));
    // A tenth of the offsets 900, 600, -320 and -240 is 90, 60, -32 and -24: the corner moves to
    // 190,160 and the size to 368 x 276. QRect's corner points are inclusive, so right is 190 +
    // 367 = 557.
    EXPECT_EQ(presenter::camerawindows::shutterStep(start, end, 10), QRect(QPoint(190, 160), QPoint(557, 435)));
    // -320 / 3 and -240 / 3 truncate toward zero (-106, -80).
    EXPECT_EQ(presenter::camerawindows::shutterStep(start, end, 3), QRect(QPoint(400, 300), QPoint(693, 519)));
    EXPECT_EQ(presenter::camerawindows::shutterStep(start, end, 1), end);
    // Backwards flight: negative offsets truncate toward zero as well.
    EXPECT_EQ(presenter::camerawindows::shutterStep(end, start, 7), QRect(QPoint(872, 615), QPoint(996, 708)));
}

// ---- info box ----

TEST(InfoBox, EscapeDoesNotCloseButCloseHides)
{
    presenter::QInfoBox box;
    box.setText(QStringLiteral("Saving..."));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, 30000));
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    // 0 is also the value of QDialog::Rejected, so it is the visibility check above that tells an
    // ignored Escape from a rejected box.
    EXPECT_EQ(box.result(), 0);
    EXPECT_TRUE(box.close());
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.text(), QStringLiteral("Saving..."));
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
}

// ---- shutter ----

class ShutterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 7; ++i)
            actions.append(new QAction(QString::number(i), &owner));
        shutter.setCaptureActions(actions);
        picture = QImage(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
    }
    // True only when the actions all agree, so a half-finished switch fails for both true and
    // false.
    bool allEnabled(bool enabled) const
    {
        for (QAction *a : actions)
            if (a->isEnabled() != enabled)
                return false;
        return true;
    }
    // Declared before shutter and so destroyed after it: the actions it owns outlive the window
    // that was given them.
    QObject owner;
    QList<QAction *> actions;
    presenter::QShutterWin shutter;
    QImage picture;
    int landings = 0;
};

TEST_F(ShutterTest, FlightOfTenStepsThenTheParkTick)
{
    const QRect start(QPoint(100, 100), QPoint(499, 399));
    const QRect end(QPoint(1000, 700), QPoint(1079, 759));
    EXPECT_EQ(shutter.geometry(), QRect(-1, -1, 1, 1));
    // 300 / 30 gives the ten steps. The test calls move() itself and never enters the event loop,
    // so no timer tick slips in between.
    shutter.startAnimation([this] { ++landings; }, picture, start, end, 300, 30);
    EXPECT_TRUE(shutter.isVisible());
    EXPECT_EQ(shutter.geometry(), start);
    EXPECT_EQ(shutter.stepsLeft(), 10);
    EXPECT_TRUE(allEnabled(false));

    // Step k goes 1/(10 - k) of the way from the start: 1/10, 1/9 ... 1/1.
    for (int n = 10; n >= 1; --n) {
        SCOPED_TRACE(n);
        shutter.move();
        // Each place is reckoned from the start, not from the previous step: n = 3 gives left 100
        // + 300 = 400 and right 400 + 399 - 106 = 693.
        const int left = 100 + 900 / n, top = 100 + 600 / n;
        EXPECT_EQ(shutter.geometry(), QRect(QPoint(left, top), QPoint(left + 399 + (-320) / n, top + 299 + (-240) / n)));
        EXPECT_TRUE(allEnabled(false));
        EXPECT_EQ(landings, 0);
    }
    EXPECT_EQ(shutter.geometry(), end);
    // Arriving and finishing are separate ticks: at the end rectangle the actions are still off,
    // and this further one runs the callback and enables them.
    shutter.move();  // park
    EXPECT_EQ(shutter.geometry(), QRect(-1, -1, 1, 1));
    EXPECT_TRUE(shutter.isVisible());
    EXPECT_FALSE(shutter.flying());
    EXPECT_EQ(landings, 1);
    EXPECT_TRUE(allEnabled(true));
    shutter.move();
    EXPECT_EQ(landings, 1);  // the thumbnail is marked once
}

TEST_F(ShutterTest, ShortDurationParksOnTheFirstTick)
{
    // 20 / 30 is zero whole steps, and an interval of 0 cannot be divided by; both flights still
    // need a tick to park.
    for (const int interval : {30, 0}) {
        SCOPED_TRACE(interval);
        shutter.startAnimation([this] { ++landings; }, picture, QRect(0, 0, 50, 50), QRect(500, 500, 10, 10), 20,
                               interval);
        EXPECT_EQ(shutter.stepsLeft(), 0);
        EXPECT_TRUE(allEnabled(false));
        QTRY_VERIFY_WITH_TIMEOUT(!shutter.flying(), 5000);
        EXPECT_EQ(shutter.geometry(), QRect(-1, -1, 1, 1));
        EXPECT_TRUE(allEnabled(true));
    }
    EXPECT_EQ(landings, 2);
}

TEST_F(ShutterTest, TimerFliesToTheEndAndDeletedActionsAreSkipped)
{
    // takeLast() also drops the action from the test's list, so allEnabled() never touches the
    // deleted one, which the shutter was given in SetUp().
    delete actions.takeLast();
    shutter.startAnimation({}, picture, QRect(0, 0, 50, 50), QRect(300, 200, 20, 20), 60, 10);
    QTRY_VERIFY_WITH_TIMEOUT(!shutter.flying(), 5000);
    EXPECT_EQ(shutter.geometry(), QRect(-1, -1, 1, 1));
    EXPECT_TRUE(allEnabled(true));
}

}  // namespace

// The zoom tip: style sheets, modes without tips, placement, hiding.
#include "FakeViewHost.h"

#include "pictor/ZoomTipDialog.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace pictor;

namespace {

// Tests a ZoomTipDialog over a plain widget: its style sheets, where it is placed, in which modes
// it appears and when it hides. The mode comes through the WorkModeSource interface, so this fake
// lets a test change it between two calls. Each show function sets text, colours and geometry at
// once; zoom, rotation and wide tips also start the hide timer, while a message leaves the timer
// as it is.
class FakeModes : public WorkModeSource {
public:
    // 6 is one of the modes in which tips appear, so tests that don't care about the mode can
    // leave it.
    int mode = 6;
    int workMode() const override { return mode; }
};

class TipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(500, 300);
        view.show();
        // A child widget counts as visible once its parent is shown, and the tests rely on
        // isVisible().
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 30000));
    }
    QWidget view;
    FakeModes modes;
    // Must stay the last member. It takes the addresses of the two above, and it has to be
    // destroyed before its parent, which would otherwise delete a child that was never allocated
    // with new.
    ZoomTipDialog tip{&view, &modes};
};

// The strings are compared whole, runs of blanks included. Blanks mean nothing to the style sheet
// parser, but a reformatted literal fails here.
TEST_F(TipTest, StyleSheetsAreTheLiterals)
{
    const QString blanks19(19, QLatin1Char(' '));
    const QString blanks21(21, QLatin1Char(' '));
    tip.showZoom(QStringLiteral("150%"));
    EXPECT_EQ(tip.styleSheet(), "QLabel{margin: 0px; border: 0px; background:rgba(0, 166, 0, 60%);" + blanks19
                                    + "font-size:23px;" + blanks19 + "color:white;" + blanks21 + "}");
    EXPECT_EQ(tip.label()->text(), QStringLiteral("150%"));
    tip.showRotation(QStringLiteral("90"));
    EXPECT_EQ(tip.styleSheet(), "QLabel{margin: 0px; border: 0px; background:rgba(0, 0, 166, 60%);" + blanks19
                                    + "font-size:23px;" + blanks19 + "color:yellow;" + blanks21 + "}");
    tip.showWideTip(QStringLiteral("w"));
    // The wide tip differs from the others in its longer padding, its fully transparent background
    // and its hide time of 4000 ms.
    EXPECT_EQ(tip.styleSheet(), "QLabel{margin: 0px; border: 0px; background:rgba(0, 0, 166, 0%);"
                                    + QString(23, ' ') + "font-size:23px;" + QString(23, ' ') + "color:black;"
                                    + QString(25, ' ') + "}");
    EXPECT_EQ(tip.hideTimer()->interval(), 4000);
    tip.showMessage(QStringLiteral("Recording"));
    const QString message = tip.styleSheet();
    // The message's sheet is padded with tabs as well, and is checked piece by piece.
    EXPECT_TRUE(message.startsWith("QLabel{margin: 0px; border: 0px; background:rgba(0, 0, 166, 100%);\t"));
    EXPECT_TRUE(message.contains(";\t") && message.contains("\t ") && message.contains("color:white;"));
    EXPECT_TRUE(message.contains("font-size:23px;"));
}

// Before the first show the label holds a placeholder text and the tip is hidden. Tip and label
// let mouse events through to what lies below them.
TEST_F(TipTest, InitialState)
{
    EXPECT_EQ(tip.objectName(), QStringLiteral("ZoomTipDialog"));
    EXPECT_EQ(tip.label()->text(), QStringLiteral("  1%  "));
    EXPECT_EQ(tip.label()->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_TRUE(tip.styleSheet().contains("rgba(0, 0, 166, 80%)"));
    EXPECT_TRUE(tip.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(tip.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(tip.label()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(tip.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(TipTest, PlacedCentredOverTheView)
{
    tip.showZoom(QStringLiteral("150%"));
    EXPECT_EQ(tip.geometry(), QRect(216, 132, 68, 35));
    tip.showRotation(QStringLiteral("90"));
    EXPECT_EQ(tip.geometry(), QRect(216, 132, 68, 35));
    tip.showMessage(QStringLiteral("Recording"));
    // A message is 1000 wide and centred like the rest, so it overlaps a 500 pixel view on both
    // sides: (500 - 1000) / 2 = -250.
    EXPECT_EQ(tip.geometry(), QRect(-250, 132, 1000, 35));
    EXPECT_TRUE(tip.isVisible());
    // The place is worked out anew at each show, and halves are dropped: (1401 - 68) / 2 = 666.5
    // gives 666, and (101 - 35) / 2 = 33.
    view.resize(1401, 101);
    tip.showZoom(QStringLiteral("2%"));
    EXPECT_EQ(tip.geometry(), QRect(666, 33, 68, 35));
}

// In modes 0 and 1 the show functions return before they change anything, so even the label keeps
// its first text and the timer stays off.
TEST_F(TipTest, ScanAndManageModesShowNothing)
{
    for (int mode : {0, 1}) {
        modes.mode = mode;
        tip.showZoom(QStringLiteral("150%"));
        tip.showRotation(QStringLiteral("90"));
        tip.showMessage(QStringLiteral("Recording"));
        tip.showWideTip(QStringLiteral("w"));
        EXPECT_FALSE(tip.isVisible());
        EXPECT_FALSE(tip.hideTimer()->isActive());
        EXPECT_EQ(tip.label()->text(), QStringLiteral("  1%  "));
    }
    for (int mode : {2, 4, 5, 6, 9, 10, 11}) {
        modes.mode = mode;
        tip.showZoom(QString::number(mode));
        EXPECT_TRUE(tip.isVisible());
        // Hides the tip between rounds, so the next visible tip comes from its own mode.
        tip.timerHide();
    }
}

TEST_F(TipTest, ZoomAndRotationHideAfter800Ms)
{
    tip.showZoom(QStringLiteral("150%"));
    EXPECT_TRUE(tip.isVisible());
    EXPECT_TRUE(tip.hideTimer()->isActive());
    EXPECT_EQ(tip.hideTimer()->interval(), 800);
    QTRY_VERIFY_WITH_TIMEOUT(!tip.isVisible(), 5000);
    // The timer doesn't repeat: once it has fired it is inactive.
    EXPECT_FALSE(tip.hideTimer()->isActive());

    tip.showRotation(QStringLiteral("90"));
    EXPECT_EQ(tip.hideTimer()->interval(), 800);
    QTRY_VERIFY_WITH_TIMEOUT(!tip.isVisible(), 5000);
}

TEST_F(TipTest, ASecondShowRestartsTheTimer)
{
    tip.showZoom(QStringLiteral("110%"));
    // Some of the 800 ms have run out (checked as soon as they have, before
    // a slow machine lets the tip time out).
    QTRY_VERIFY_WITH_TIMEOUT(tip.hideTimer()->remainingTime() < 700, 30000);
    ASSERT_TRUE(tip.isVisible());
    // At this point less than 700 ms are left. A restart brings the time back to about 800, so a
    // larger value afterwards proves that the second show restarted the timer.
    const int before = tip.hideTimer()->remainingTime();
    tip.showZoom(QStringLiteral("121%"));
    EXPECT_GT(tip.hideTimer()->remainingTime(), before);
    EXPECT_TRUE(tip.isVisible());
}

// showMessage neither starts nor stops the timer. Shown alone, a message stays until timerHide is
// called; shown over a zoom tip, it goes when that tip's 800 ms are over.
TEST_F(TipTest, MessageStaysUntilATimerOrTimerHide)
{
    tip.showMessage(QStringLiteral("Recording"));
    EXPECT_FALSE(tip.hideTimer()->isActive());
    QTest::qWait(50);
    EXPECT_TRUE(tip.isVisible());
    tip.timerHide();
    EXPECT_FALSE(tip.isVisible());

    // A zoom tip's timer still running hides the message that replaced it.
    tip.showZoom(QStringLiteral("110%"));
    tip.showMessage(QStringLiteral("Recording"));
    EXPECT_TRUE(tip.isVisible());
    EXPECT_TRUE(tip.hideTimer()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!tip.isVisible(), 5000);
}

}  // namespace

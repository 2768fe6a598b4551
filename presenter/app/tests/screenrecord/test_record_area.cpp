// The recording-area chooser and the blinking frame on a 1920 x 1080 screen.
#include "pictor/RecordAreaBox.h"
#include "pictor/RecordAreaRules.h"
#include "pictor/RecordSelectDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// QRect counts its last column and row as inside, so this screen ends at x 1919 and y 1079; the
// expected values below depend on that.
const QRect kScreen(0, 0, 1920, 1080);

// Builds a rectangle from inclusive corners, so the width is r - l + 1: corners(640, 300, 1279,
// 779) is 640 x 480, not 639 x 479.
QRect corners(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r, b));
}

// A stand-in for the main window: records the areas handed to start_Record.
class RecordTarget : public QWidget {
    Q_OBJECT
public:
    // A list rather than a single rectangle, so that a test can tell one call from two and from
    // none.
    QList<QRect> areas;
    // Overwritten by each call, so it describes the latest one. It catches a window that is
    // visible just while the call runs and hidden again by the time the test looks.
    bool visibleDuringCall = false;
public slots:
    // The area arrives already cut to the margin and to an even size; the tests compare it with
    // what recordAreaFor gives for the same geometry.
    void start_Record(QRect area)
    {
        areas.append(area);
        visibleDuringCall = isVisible();
    }
};

// Half of what the preset leaves free goes on each side: for 640 x 480, (1920 - 640) / 2 = 640 and
// (1080 - 480) / 2 = 300, with the last column at 640 + 640 - 1 = 1279.
TEST(RecordAreaRules, PresetsAreCentred)
{
    struct Case {
        QSize size;
        QRect expected;
    } cases[] = {
        {{640, 480}, corners(640, 300, 1279, 779)},
        {{1024, 768}, corners(448, 156, 1471, 923)},
        {{800, 600}, corners(560, 240, 1359, 839)},
        // An odd remainder is dropped: (1921 - 800) / 2 = 560.
    };
    for (const Case &c : cases)
        EXPECT_EQ(pictor::recordPresetArea(kScreen, c.size), c.expected) << c.size.width();
    // The height is odd as well: (1081 - 600) / 2 gives 240, so the spare row ends up below the
    // area and the result equals that of the 1920 x 1080 screen.
    EXPECT_EQ(pictor::recordPresetArea(QRect(0, 0, 1921, 1081), QSize(800, 600)), corners(560, 240, 1359, 839));
}

// Two rules act in order: the rectangle is first cut to 3 pixels inside the screen, so x runs from
// 3 to 1916, and then an odd width or height loses its last column or row. The left and top edges
// stay put in the second step.
TEST(RecordAreaRules, RecordKeepsMarginAndEvenSize)
{
    // The cut cases show why the order counts. x from -50 to 249 becomes 3 to 249, which is 247
    // wide and drops to 246, ending at 248. On the other side 1800 to 1916 is 117 wide and drops
    // to 116, ending at 1915.
    struct Case {
        QRect dialog;
        QRect expected;
    } cases[] = {
        {kScreen, corners(3, 3, 1916, 1076)},                          // full screen
        {QRect(10, 10, 641, 481), corners(10, 10, 649, 489)},          // odd size loses a column and a row
        {QRect(448, 156, 1024, 768), corners(448, 156, 1471, 923)},    // already even and inside
        {QRect(-50, -20, 300, 200), corners(3, 3, 248, 178)},          // past the top-left corner
        {QRect(1800, 1000, 400, 300), corners(1800, 1000, 1915, 1075)} // past the bottom-right corner
    };
    for (const Case &c : cases) {
        const QRect area = pictor::recordAreaFor(c.dialog, kScreen);
        EXPECT_EQ(area, c.expected) << c.dialog.x() << "," << c.dialog.y();
        // Evenness is tested apart from the expected corners, so a mistyped row in the table
        // cannot let an odd size through unnoticed.
        EXPECT_EQ(area.width() % 2, 0);
        EXPECT_EQ(area.height() % 2, 0);
    }
    // 1920 - 2 * 3 = 1914 and 1080 - 2 * 3 = 1074 are both even already, so the full screen loses
    // nothing beyond its margin.
    EXPECT_EQ(pictor::recordAreaFor(kScreen, kScreen).size(), QSize(1914, 1074));
}

// Each corner has a square grip of 25 pixels, 0 to 24, and every other tested point moves the
// dialog. The right grips start at 1024 - 25 = 999.
TEST(RecordAreaRules, PressZones)
{
    const QSize size(1024, 768);
    // Height of the button row. The lower grips sit above it, on y 713 to 737 for a height of 768,
    // so a press in the row from y 738 on is not taken for a resize.
    const int b = 30;
    struct Case {
        QPoint pos;
        int mode;
    } cases[] = {
        {{0, 0}, pictor::DragTopLeft},
        {{24, 24}, pictor::DragTopLeft},
        {{25, 25}, pictor::DragMove},
        {{0, 768 - 30 - 25}, pictor::DragBottomLeft},
        {{24, 768 - 30 - 1}, pictor::DragBottomLeft},
        {{10, 768 - 30}, pictor::DragMove},  // the button row is no grip
        {{999, 0}, pictor::DragTopRight},
        {{1023, 768 - 30 - 25}, pictor::DragBottomRight},
        {{500, 400}, pictor::DragMove},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pictor::recordDragModeAt(c.pos, size, b), c.mode) << c.pos.x() << "," << c.pos.y();
}

// A grip moves the two edges that meet in its corner and leaves the opposite two alone, unless the
// result would fall below 160 x 120.
TEST(RecordAreaRules, GripDragsKeepTheMinimumFromTheMovedEdges)
{
    // 400 x 300, with the right edge at 499 and the bottom edge at 399.
    const QRect start = corners(100, 100, 499, 399);
    // Top-left dragged past the bottom-right corner: 160 x 120 anchored at the new left and top.
    EXPECT_EQ(pictor::recordGripDrag(start, pictor::DragTopLeft, QPoint(500, 400)), QRect(600, 500, 160, 120));
    // The left edge goes to 80 and the top to 90 while right and bottom stay, so the rectangle
    // grows to 420 x 310.
    EXPECT_EQ(pictor::recordGripDrag(start, pictor::DragTopLeft, QPoint(-20, -10)), corners(80, 90, 499, 399));
    // Left and bottom follow the mouse here: 100 + 10 = 110 and 399 + 5 = 404.
    EXPECT_EQ(pictor::recordGripDrag(start, pictor::DragBottomLeft, QPoint(10, 5)), corners(110, 100, 499, 404));
    EXPECT_EQ(pictor::recordGripDrag(start, pictor::DragTopRight, QPoint(7, -3)), corners(100, 97, 506, 399));
    // 400 - 390 and 300 - 290 would leave 10 x 10, so the minimum size applies, measured from the
    // unmoved left and top.
    EXPECT_EQ(pictor::recordGripDrag(start, pictor::DragBottomRight, QPoint(-390, -290)), QRect(100, 100, 160, 120));
    // A move is no grip drag: the rectangle comes back unchanged, and recordMoveDrag deals with
    // the position.
    EXPECT_EQ(pictor::recordGripDrag(start, pictor::DragMove, QPoint(5, 5)), start);
}

// Moving works on the top-left corner alone and takes the size just to find the furthest allowed
// position, so the size cannot change in a move.
TEST(RecordAreaRules, MovesStayOnTheScreen)
{
    const QSize size(640, 480);
    EXPECT_EQ(pictor::recordMoveDrag(QPoint(100, 100), size, QPoint(30, -20), kScreen), QPoint(130, 80));
    EXPECT_EQ(pictor::recordMoveDrag(QPoint(100, 100), size, QPoint(-300, -300), kScreen), QPoint(0, 0));
    // The limits are 1920 - 640 = 1280 and 1080 - 480 = 600; the wanted point (1400, 700) is held
    // at both.
    EXPECT_EQ(pictor::recordMoveDrag(QPoint(1200, 500), size, QPoint(200, 200), kScreen), QPoint(1280, 600));
}

// The target is declared before the dialog because the dialog takes its address: members are built
// in this order and destroyed in reverse, so the dialog does not outlive its target.
class RecordSelectDialogTest : public ::testing::Test {
protected:
    // A fixed screen replaces the real one, so the expected geometries hold on whatever display
    // the tests run.
    RecordSelectDialogTest() : dialog(&target) { dialog.setScreenSource([] { return kScreen; }); }
    RecordTarget target;
    RecordSelectDialog dialog;
};

TEST_F(RecordSelectDialogTest, FormAndStart)
{
    Ui_RecordSelectDialog *ui = dialog.form();
    EXPECT_EQ(ui->pushButton_6->text(), "Full Screen");
    EXPECT_EQ(ui->pushButton_5->text(), "1024 x 768");
    EXPECT_EQ(ui->pushButton_4->text(), "800 x 600");
    EXPECT_EQ(ui->pushButton_3->text(), "640 x 480");
    EXPECT_EQ(ui->checkBoxRecAudio->text(), "Rec Audio");
    EXPECT_EQ(ui->pushButton->text(), "Record");
    EXPECT_EQ(ui->pushButton_2->text(), "Close");
    // -1 means that no press is in progress; the drag tests expect it again after a release.
    EXPECT_EQ(dialog.currentDragMode(), -1);
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
    dialog.setRecAudio(true);
    EXPECT_TRUE(ui->checkBoxRecAudio->isChecked());
    // Set back to false as well, since a setter that could merely tick the box would pass the
    // first check.
    dialog.setRecAudio(false);
    EXPECT_FALSE(ui->checkBoxRecAudio->isChecked());
}

// Follows a preset from the button through the dialog's geometry to the area the target receives.
// The first three are even and clear of the margin, so they are recorded as they stand; Full
// Screen is the one that gets trimmed.
TEST_F(RecordSelectDialogTest, PresetButtonsThenRecord)
{
    struct Case {
        // A pointer to member lets the table name a button of the form without holding a widget;
        // the loop applies it to the dialog's own form.
        QPushButton *Ui_RecordSelectDialog::*button;
        QRect geometry;
        QRect recorded;
    } cases[] = {
        {&Ui_RecordSelectDialog::pushButton_3, corners(640, 300, 1279, 779), corners(640, 300, 1279, 779)},
        {&Ui_RecordSelectDialog::pushButton_5, corners(448, 156, 1471, 923), corners(448, 156, 1471, 923)},
        {&Ui_RecordSelectDialog::pushButton_4, corners(560, 240, 1359, 839), corners(560, 240, 1359, 839)},
        {&Ui_RecordSelectDialog::pushButton_6, kScreen, corners(3, 3, 1916, 1076)},
    };
    for (const Case &c : cases) {
        // Needed in every round, because pressing Record at the end of the previous one hid the
        // dialog.
        dialog.show();
        QTest::mouseClick(dialog.form()->*c.button, Qt::LeftButton);
        EXPECT_EQ(dialog.geometry(), c.geometry);
        // Without this the count below would include the areas of earlier rounds.
        target.areas.clear();
        QTest::mouseClick(dialog.form()->pushButton, Qt::LeftButton);
        ASSERT_EQ(target.areas.size(), 1);
        EXPECT_EQ(target.areas.first(), c.recorded);
        EXPECT_FALSE(dialog.isVisible());
    }
}

// The full-screen-then-record operation: the whole screen, kept 3 pixels from
// its edges, recorded at once; the dialog goes.
TEST_F(RecordSelectDialogTest, FullScreenThenRecordAtOnce)
{
    dialog.show();
    // Starting from the small preset proves that recordFullScreen sets the geometry itself and
    // does not record whatever was chosen before.
    dialog.form()->pushButton_3->click();
    dialog.recordFullScreen();
    EXPECT_EQ(dialog.geometry(), kScreen);
    ASSERT_EQ(target.areas.size(), 1);
    EXPECT_EQ(target.areas.first(), corners(3, 3, 1916, 1076));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(RecordSelectDialogTest, RecordFromAnOddGeometryAndAHiddenWindow)
{
    dialog.setGeometry(10, 10, 641, 481);
    target.hide();
    // click() works without a visible dialog or a mouse position, which suits this test, as it
    // does not show the dialog first.
    dialog.form()->pushButton->click();
    ASSERT_EQ(target.areas.size(), 1);
    EXPECT_EQ(target.areas.first(), corners(10, 10, 649, 489));
    EXPECT_TRUE(target.visibleDuringCall);  // shown for the call
    EXPECT_TRUE(target.isHidden());         // and hidden again
}

// Sends the press, move and release a user would make and checks that the dialog applies the grip
// and move rules to its own geometry.
TEST_F(RecordSelectDialogTest, GripAndBodyDrags)
{
    dialog.show();
    dialog.setGeometry(QRect(100, 100, 400, 300));
    const int b = dialog.form()->pushButton->height();
    // Top-left grip dragged past the bottom-right corner.
    QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialog.currentDragMode(), pictor::DragTopLeft);
    // The move is built by hand because the local point stays at (5, 5) while the global one
    // travels. The dialog slides under the mouse during a drag, so the distance has to come from
    // global positions: 100 + 600 = 700 and 100 + 500 = 600.
    QMouseEvent move(QEvent::MouseMove, QPoint(5, 5), dialog.mapToGlobal(QPoint(5, 5)) + QPoint(600, 500),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &move);
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialog.currentDragMode(), -1);
    EXPECT_EQ(dialog.geometry(), QRect(700, 600, 160, 120));

    // The top edge dragged far right stops at screen width - W.
    dialog.setGeometry(QRect(100, 100, 400, 300));
    // On the top band, which is 25 pixels high, but between the grips, which end at x 24 and start
    // again at x 375.
    const QPoint inside(200, 10);
    // The mask cuts the middle out of the dialog, so the point is first shown to lie on a part
    // that is really there.
    ASSERT_TRUE(dialog.mask().contains(inside));
    ASSERT_EQ(pictor::recordDragModeAt(inside, dialog.size(), b), pictor::DragMove);
    QTest::mousePress(&dialog, Qt::LeftButton, {}, inside);
    EXPECT_EQ(dialog.currentDragMode(), pictor::DragMove);
    QMouseEvent far(QEvent::MouseMove, inside, dialog.mapToGlobal(inside) + QPoint(5000, 10), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &far);
    // x would be 5100 and is held at 1520; y has room and simply takes the 10 pixels.
    EXPECT_EQ(dialog.pos(), QPoint(1920 - 400, 110));
}

TEST(RecordAreaRules, ChooserShapeLeavesTheMiddleOut)
{
    // 400 x 300 with a 30 high button row: grips of 25, the lower grips from
    // y 300 - 30 - 25 - 1 = 244.
    const QRegion shape = pictor::recordChooserShape(QSize(400, 300), 30);
    // The hole runs from x 25 to 374 and y 25 to 243. The hidden points sit on its corners and
    // inside it, the shown ones just outside, so a shift of one pixel on a side fails.
    struct Case {
        QPoint point;
        bool shown;
    } cases[] = {
        {{0, 0}, true},      {{24, 24}, true},    {{200, 24}, true},   {{399, 150}, true},
        {{24, 150}, true},   {{200, 244}, true},  {{200, 290}, true},  {{375, 260}, true},
        {{25, 25}, false},   {{200, 150}, false}, {{374, 243}, false}, {{200, 243}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shape.contains(c.point), c.shown) << c.point.x() << "," << c.point.y();
    // Too small for a middle: all of it.
    EXPECT_EQ(pictor::recordChooserShape(QSize(50, 300), 30), QRegion(0, 0, 50, 300));
    // For a height of 80 the lower part would start at 80 - 30 - 25 - 1 = 24, above the end of the
    // upper band at 25, so no hole is left and the whole rectangle stays.
    EXPECT_EQ(pictor::recordChooserShape(QSize(400, 80), 30), QRegion(0, 0, 400, 80));
}

// A widget outside the mask could be neither seen nor pressed, so each control of the form has to
// lie on the kept part after every change of size.
TEST_F(RecordSelectDialogTest, ShapedToItsEdgesGripsAndButtons)
{
    dialog.show();
    dialog.form()->pushButton_3->click();
    ASSERT_EQ(dialog.size(), QSize(640, 480));
    // Tests the centre of a control in dialog coordinates; a control nested in another widget is
    // mapped correctly too.
    const auto shows = [&](QWidget *w) {
        return dialog.mask().contains(w->mapTo(&dialog, w->rect().center()));
    };
    Ui_RecordSelectDialog *ui = dialog.form();
    for (QWidget *w : std::initializer_list<QWidget *>{ui->pushButton, ui->pushButton_2, ui->pushButton_3,
                                                       ui->pushButton_4, ui->pushButton_5, ui->pushButton_6,
                                                       ui->checkBoxRecAudio})
        EXPECT_TRUE(shows(w)) << w->objectName().toStdString();
    const int b = ui->pushButton->height();
    EXPECT_EQ(dialog.mask(), pictor::recordChooserShape(dialog.size(), b));
    EXPECT_FALSE(dialog.mask().contains(QPoint(320, 200)));
    // The grips take the mouse.
    EXPECT_TRUE(dialog.mask().contains(QPoint(640 - 5, 480 - b - 10)));
    // Full Screen: the shape follows.
    ui->pushButton_6->click();
    // The mask does not grow with the window by itself, so it has to be computed anew for the
    // larger size.
    EXPECT_EQ(dialog.mask(), pictor::recordChooserShape(kScreen.size(), ui->pushButton->height()));
    EXPECT_FALSE(dialog.mask().contains(QPoint(960, 540)));
    EXPECT_TRUE(shows(ui->pushButton));
}

// Compares every pixel of a small band with the plain edge rule, so gaps or overlaps at the
// corners would show.
TEST(RecordAreaRules, FrameBandIsTheEdgesOnly)
{
    const QRegion band = pictor::recordFrameBand(QSize(20, 10), 3);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // 17 is 20 - 3 and 7 is 10 - 3, the first column and row of the far sides.
            const bool edge = x < 3 || x >= 17 || y < 3 || y >= 7;
            EXPECT_EQ(band.contains(QPoint(x, y)), edge) << x << "," << y;
        }
    // A width of 6 is used up by two sides of 3. The result is empty here, whereas
    // recordChooserShape keeps the whole rectangle when it has no room for a middle.
    EXPECT_TRUE(pictor::recordFrameBand(QSize(6, 40), 3).isEmpty());
    EXPECT_TRUE(pictor::recordFrameBand(QSize(40, 40), 0).isEmpty());
}

TEST(RecordAreaBox, ShowsAndTakesTheMouseOnlyAlongItsEdges)
{
    RecordAreaBox box;
    box.setGeometry(100, 100, 200, 150);
    box.show();
    EXPECT_EQ(box.mask(), pictor::recordFrameBand(QSize(200, 150), 3));
    // A second size shows that the mask follows a resize and is not fixed by the first show.
    box.resize(400, 300);
    EXPECT_TRUE(box.mask().contains(QPoint(399, 150)));
    EXPECT_FALSE(box.mask().contains(QPoint(200, 150)));
    // The dashes cover the band on every side, the right and bottom included.
    box.setBlinking(false);
    // Blinking was stopped first because the count below looks for red, and a blue dash would not
    // add to it.
    const QImage shot = box.grab().toImage();
    int right = 0, bottom = 0;
    // Column 398 lies within the last three columns. The dashes leave gaps, so the test asks for
    // more than 100 of 300 red pixels instead of a full line.
    for (int y = 0; y < 300; ++y)
        right += qRed(shot.pixel(398, y)) > 150;
    for (int x = 0; x < 400; ++x)
        bottom += qRed(shot.pixel(x, 298)) > 150;
    EXPECT_GT(right, 100);
    EXPECT_GT(bottom, 150);
}

TEST(RecordAreaBox, BlinksAndIgnoresEscape)
{
    RecordAreaBox box;
    EXPECT_EQ(box.objectName(), "RecordAreaBox");
    EXPECT_EQ(box.frameColour(), QColor(Qt::red));
    box.setGeometry(100, 100, 200, 150);
    box.show();
    box.setBlinking(true);
    EXPECT_TRUE(box.isBlinking());
    // Two flicks alternate the colours.
    box.FlickSlots();
    // No event loop runs between the two direct calls, so the timer cannot slip in a flick of its
    // own and make the colours equal again.
    const QColor first = box.frameColour();
    box.FlickSlots();
    const QColor second = box.frameColour();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first == QColor(Qt::red) || first == QColor(Qt::blue));
    EXPECT_TRUE(second == QColor(Qt::red) || second == QColor(Qt::blue));
    // The timer flicks by itself.
    const QColor before = box.frameColour();
    // Waiting runs the event loop and so lets the timer fire; it ends at the first change of
    // colour, or fails after three seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.frameColour() != before; }, 3000));
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    box.setBlinking(false);
    EXPECT_FALSE(box.isBlinking());
    const QColor stopped = box.frameColour();
    box.hide();
    // The frame keeps the colour it stopped with; hiding it neither resets it to red nor flicks
    // once more.
    EXPECT_EQ(box.frameColour(), stopped);
}

}  // namespace

#include "test_record_area.moc"

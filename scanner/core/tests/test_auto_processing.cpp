// Auto-processing: the deskew turn, the cut rectangle, the two-sided halves
// and their composition, and the stages on generated pages.
#include "scanner_core/AutoProcessing.h"
#include "scanner_core/OutlineSearch.h"

#include "PageScenes.h"

#include <QColor>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace scanner;

// The outline's angle runs from -90 to 0, and the turn goes to the nearer upright position. From
// -45 upwards it is the negated angle (-30 gives 30), below that it is -90 minus the angle (-80
// gives -10). The rows -45 and -46 pin the side on which the tie falls.
TEST(AutoProcessRules, DeskewTurnTable)
{
    struct Row {
        double angle;
        double turn;
    };
    const Row rows[] = {{-80.0, -10.0}, {-30.0, 30.0}, {0.0, 0.0}, {-45.0, 45.0}, {-46.0, -44.0},
                        {-89.5, -0.5},  {-0.5, 0.5},   {-90.0, 0.0}};
    for (const Row &r : rows)
        EXPECT_DOUBLE_EQ(deskewTurnFor(r.angle), r.turn) << r.angle;
}

// Only modes 4 and 5 combine stages. The rows 6 and -1 check that a mode outside 0 to 5 runs no
// stage at all.
TEST(AutoProcessRules, StagesOfEachMode)
{
    struct Row {
        int mode;
        bool deskew, cut, background;
    };
    const Row rows[] = {{0, true, false, false}, {1, false, false, true}, {2, false, false, true},
                        {3, false, false, true}, {4, true, true, false},  {5, true, true, true},
                        {6, false, false, false}, {-1, false, false, false}};
    for (const Row &r : rows) {
        EXPECT_EQ(runsDeskewStage(r.mode), r.deskew) << r.mode;
        EXPECT_EQ(runsCutStage(r.mode), r.cut) << r.mode;
        EXPECT_EQ(runsBackgroundStage(r.mode), r.background) << r.mode;
    }
}

TEST(AutoProcessRules, CutRectangleTable)
{
    // A slightly turned page, so no two corners share an x or a y. The cut is the box around them:
    // x from 90 to 700, y from 50 to 850.
    const QPoint corners[4] = {QPoint(100, 50), QPoint(700, 60), QPoint(690, 850), QPoint(90, 840)};
    struct Row {
        bool found;
        bool half;
        QRect rect;
    };
    // QRect built from two points includes both, so the first box is 801 high. The margin of a
    // half page is a fiftieth of the height, not of the width: the last row would otherwise be
    // widened by 1000 / 50 = 20. When no outline was found the corners are ignored and the
    // picture's size counts.
    const Row rows[] = {
        {true, false, QRect(QPoint(90, 50), QPoint(700, 850))},
        // height 801 -> d = 16
        {true, true, QRect(QPoint(74, 34), QPoint(716, 866))},
        {false, false, QRect(0, 0, 1000, 700)},
        // the whole half page widened past its edges by 700 / 50 = 14
        {false, true, QRect(-14, -14, 1028, 728)},
    };
    for (const Row &r : rows)
        EXPECT_EQ(outlineCutRect(corners, r.found, QSize(1000, 700), r.half), r.rect) << r.found << r.half;
}

// The inset is 0.3 % of the shorter side but at least 2 pixels. It drops to 0 when the shorter
// side is not more than four times that minimum, so a tiny page is not eaten up.
TEST(AutoProcessRules, PageEdgeInsetTable)
{
    struct Row {
        QSize page;
        int inset;
    };
    const Row rows[] = {
        {QSize(540, 764), 2},    // 1.62 -> at least 2
        {QSize(1160, 1642), 3},  // 3.48
        {QSize(1642, 1160), 3},  // the shorter side counts
        {QSize(2480, 3508), 7},  // 7.44
        {QSize(9, 100), 2},      // 9 > 4 x 2
        {QSize(8, 100), 0},      // too narrow to lose anything
        {QSize(0, 0), 0},
    };
    for (const Row &r : rows)
        EXPECT_EQ(pageEdgeInset(r.page), r.inset) << r.page.width() << "x" << r.page.height();
}

// A page whose outline is exact loses the inset on every side: what is left
// is paper only.
TEST(AutoProcessRules, StraightenedPageLosesItsEdge)
{
    QImage picture(400, 500, QImage::Format_RGB32);
    picture.fill(QColor(40, 40, 40));
    const QRect paper(50, 60, 300, 380);
    {
        // The block ends the painter before the picture is handed on.
        QPainter painter(&picture);
        painter.fillRect(paper, Qt::white);
    }
    // QRect's right and bottom are the last pixels inside, here 349 and 439. The added 1 moves the
    // corners to the paper's outer edge, so the outline measures the full 300 x 380.
    const QPoint corners[4] = {paper.topLeft(), paper.topRight() + QPoint(1, 0),
                               paper.bottomRight() + QPoint(1, 1), paper.bottomLeft() + QPoint(0, 1)};
    const QImage cut = straightenPage(picture, corners, false);
    // 0.3 % of 300 is 0.9, so the minimum inset of 2 applies and each dimension loses 4.
    ASSERT_EQ(cut.size(), QSize(300 - 4, 380 - 4));
    // Pure white along the whole border proves that no dark desk pixel was blended in while the
    // page was resampled.
    for (int x = 0; x < cut.width(); ++x) {
        EXPECT_EQ(cut.pixel(x, 0), qRgb(255, 255, 255)) << x;
        EXPECT_EQ(cut.pixel(x, cut.height() - 1), qRgb(255, 255, 255)) << x;
    }
    for (int y = 0; y < cut.height(); ++y) {
        EXPECT_EQ(cut.pixel(0, y), qRgb(255, 255, 255)) << y;
        EXPECT_EQ(cut.pixel(cut.width() - 1, y), qRgb(255, 255, 255)) << y;
    }
    // A half page keeps its widening instead.
    const QImage half = straightenPage(picture, corners, true);
    // The margin is 380 / 50 = 7.6, cut down to 7, and is added on both sides.
    EXPECT_EQ(half.size(), QSize(300 + 2 * 7, 380 + 2 * 7));
}

TEST(AutoProcessRules, CutPastTheEdgeIsWhite)
{
    QImage picture(100, 80, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    const QImage inside = cutToRect(picture, QRect(10, 10, 50, 40));
    EXPECT_EQ(inside.size(), QSize(50, 40));
    EXPECT_EQ(inside.pixel(0, 0), qRgb(10, 20, 30));
    // The rectangle starts at -5, so pixel (5, 5) of the result is the source's (0, 0) and (104,
    // 84) is its last pixel, (99, 79). The checks on either side of these catch a shift by one.
    const QImage widened = cutToRect(picture, QRect(-5, -5, 110, 90));
    ASSERT_EQ(widened.size(), QSize(110, 90));
    EXPECT_EQ(widened.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(widened.pixel(109, 89), qRgb(255, 255, 255));
    EXPECT_EQ(widened.pixel(4, 50), qRgb(255, 255, 255));
    EXPECT_EQ(widened.pixel(5, 5), qRgb(10, 20, 30));
    EXPECT_EQ(widened.pixel(104, 84), qRgb(10, 20, 30));
    // A null picture and an empty rectangle both give a null picture, so a caller can test the
    // result alone.
    EXPECT_TRUE(cutToRect(QImage(), QRect(0, 0, 5, 5)).isNull());
    EXPECT_TRUE(cutToRect(picture, QRect()).isNull());
}

// A stacked canvas is twice as wide as the wider half and as high as the first half plus twice the
// second. Each half is centred in its own band of half that height: in the second row the bands
// are 800 high, so the tops are (800 - 600) / 2 = 100 and 800 + (800 - 500) / 2 = 950. Side by
// side, the widths add up and the shorter half is centred in the height, (1400 - 1300) / 2 = 50.
TEST(AutoProcessRules, HalvesLayoutTable)
{
    struct Row {
        QSize first, second;
        TwoSidedPairing layout;
        QSize canvas;
        QPoint a, b;
    };
    const Row rows[] = {
        {{1000, 700}, {1000, 700}, TwoSidedPairing::Stacked, {2000, 2100}, {500, 175}, {500, 1225}},
        // a narrower, shorter second half: W = 900, canvas 1800 x (600 + 1000)
        {{900, 600}, {700, 500}, TwoSidedPairing::Stacked, {1800, 1600}, {450, 100}, {550, 950}},
        {{500, 1400}, {500, 1400}, TwoSidedPairing::SideBySide, {1000, 1400}, {0, 0}, {500, 0}},
        {{500, 1400}, {480, 1300}, TwoSidedPairing::SideBySide, {980, 1400}, {0, 0}, {500, 50}},
    };
    for (const Row &r : rows) {
        const HalvesLayout l = halvesLayout(r.first, r.second, r.layout);
        EXPECT_EQ(l.canvas, r.canvas);
        EXPECT_EQ(l.first, r.a);
        EXPECT_EQ(l.second, r.b);
    }
}

TEST(AutoProcessRules, SplitBothLayouts)
{
    // Odd in both directions: 1401 / 2 gives 700, so one row, or one column, is left out and the
    // two halves stay equal in size.
    QImage page(1001, 1401, QImage::Format_RGB32);
    page.fill(Qt::red);
    const PageHalves stacked = splitTwoSidedPage(page, TwoSidedPairing::Stacked);
    EXPECT_EQ(stacked.first.size(), QSize(1001, 700));
    EXPECT_EQ(stacked.second.size(), QSize(1001, 700));
    const PageHalves sideBySide = splitTwoSidedPage(page, TwoSidedPairing::SideBySide);
    EXPECT_EQ(sideBySide.first.size(), QSize(500, 1401));
    EXPECT_EQ(sideBySide.second.size(), QSize(500, 1401));
}

namespace {

// Two flat halves of different colours: no page outline in either.
QImage flatTwoSidedPage()
{
    QImage page(1000, 1400, QImage::Format_RGB32);
    QPainter p(&page);
    p.fillRect(0, 0, 1000, 700, QColor(200, 60, 60));
    p.fillRect(0, 700, 1000, 700, QColor(60, 60, 200));
    return page;
}

}  // namespace

TEST(AutoProcessJob, TwoSidedWithoutOutlinesIsComposedOnAWhiteCanvas)
{
    PageJobSwitches s;
    // Deskew finds nothing to turn by in a flat half, so both halves keep their 1000 x 700 and the
    // canvas is that of the first row in the layout table.
    s.deskew = true;
    const QImage out = processScannedPage(flatTwoSidedPage(), s, true, TwoSidedPairing::Stacked);
    ASSERT_EQ(out.size(), QSize(2000, 2100));
    // The pixels are checked in pairs on either side of a corner: the first half covers x 500 to
    // 1499 and y 175 to 874, the second begins at y 1225 and ends at 1924.
    EXPECT_EQ(out.pixel(499, 174), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(500, 175), qRgb(200, 60, 60));
    EXPECT_EQ(out.pixel(1499, 874), qRgb(200, 60, 60));
    EXPECT_EQ(out.pixel(1500, 875), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(500, 1224), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(500, 1225), qRgb(60, 60, 200));
    EXPECT_EQ(out.pixel(1499, 1924), qRgb(60, 60, 200));
    EXPECT_EQ(out.pixel(1000, 2000), qRgb(255, 255, 255));
}

TEST(AutoProcessJob, SideBySideHalvesStaySideBySide)
{
    QImage page(1000, 700, QImage::Format_RGB32);
    QPainter p(&page);
    p.fillRect(0, 0, 500, 700, Qt::red);
    p.fillRect(500, 0, 500, 700, Qt::blue);
    // Painting has to be finished before the page is read by the job.
    p.end();
    PageJobSwitches s;
    // The turn applies to each half by itself. Turning the whole page before the split would put
    // red and blue above each other, and the checks at the far left and far right would fail.
    s.rotate = true;
    s.angle = 90;
    const QImage out = processScannedPage(page, s, true, TwoSidedPairing::SideBySide);
    // each half turned to 700 x 500, then side by side
    ASSERT_EQ(out.size(), QSize(1400, 500));
    EXPECT_EQ(out.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(1390, 490), qRgb(0, 0, 255));
}

TEST(AutoProcessJob, CutWidensHalfPagesWithWhite)
{
    PageJobSwitches s;
    s.cut = true;
    const QImage out = processScannedPage(flatTwoSidedPage(), s, true, TwoSidedPairing::Stacked);
    // each half 1000 x 700 widened by 14: 1028 x 728; canvas 2056 x 2184
    ASSERT_EQ(out.size(), QSize(2056, 2184));
    // Each half has a band of 2184 / 2 = 1092 rows, so the first one starts at (514, 182). An
    // offset of 2 is still inside the white margin of 14, an offset of 20 is past it and shows the
    // half's own colour.
    const QPoint first((2056 - 1028) / 2, (1092 - 728) / 2);
    EXPECT_EQ(out.pixel(first + QPoint(2, 2)), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(first + QPoint(20, 20)), qRgb(200, 60, 60));
}

TEST(AutoProcessJob, WatermarkOnlyChangesThePicture)
{
    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    PageJobSwitches s;
    // Default switches have to count as no change, or the later check that the watermark alone
    // makes one would prove nothing.
    EXPECT_FALSE(s.anyChange());
    s.watermark = true;
    s.watermarkText = QStringLiteral("COPY");
    EXPECT_TRUE(s.anyChange());
    const QImage out = processScannedPage(page, s, false, TwoSidedPairing::Stacked);
    ASSERT_EQ(out.size(), page.size());
    EXPECT_NE(out, page);
}

TEST(AutoProcessJob, WatermarkKeepsAGreyPageGrey)
{
    // A grey page has to come back grey: a mark drawn in colour would fail isGrayscale(), and one
    // that was never drawn would fail the comparison with the page.
    QImage page(800, 600, QImage::Format_Grayscale8);
    page.fill(230);
    PageJobSwitches s;
    s.watermark = true;
    s.watermarkText = QStringLiteral("COPY");
    const QImage out = processScannedPage(page, s, false, TwoSidedPairing::Stacked);
    ASSERT_EQ(out.size(), page.size());
    EXPECT_TRUE(out.isGrayscale());
    EXPECT_NE(out, page);
}

TEST(AutoProcessStages, NullPictureRunsNothing)
{
    // The stage reports a null picture as an outcome of its own, while the whole job simply hands
    // a null picture back.
    QImage none;
    EXPECT_EQ(autoProcessPicture(ProcessAll, none), StageOutcome::NullPicture);
    EXPECT_TRUE(processScannedPage(QImage(), PageJobSwitches(), false, TwoSidedPairing::Stacked).isNull());
}

TEST(AutoProcessStages, DeskewStraightensATurnedPage)
{
    for (const double turn : {5.0, -5.0, 12.0}) {
        scenes::PageScene s;
        s.angle = turn;
        QImage picture = scenes::drawScene(s).image;
        ASSERT_EQ(autoProcessPicture(ProcessDeskew, picture), StageOutcome::Done);
        // At 5 degrees the box is about 1280 x cos 5 + 960 x sin 5 = 1359 wide, so a picture that
        // was never turned fails here.
        EXPECT_GT(picture.width(), s.frame.width());  // the turned picture's bounding box
        QPoint c[4];
        // Starts at 1, which is outside the tolerance below, so a search that leaves the angle
        // unset fails.
        float angle = 1.0f;
        ASSERT_TRUE(findDocumentOutline(picture, c, &angle)) << turn;
        // An upright page may be reported near 0 or near -90, so the distance to the closer of the
        // two counts.
        const double off = std::min(std::fabs(angle), std::fabs(angle + 90.0f));
        EXPECT_LE(off, 0.3) << turn << " angle " << angle;
    }
}

TEST(AutoProcessStages, DeskewWithoutOutlineChangesNothing)
{
    // A single tone has no edge to find. Deskew still reports Done, so a missing outline is not a
    // failure, and the picture must be equal pixel for pixel.
    QImage flat(640, 480, QImage::Format_RGB32);
    flat.fill(QColor(128, 128, 128));
    const QImage before = flat;
    EXPECT_EQ(autoProcessPicture(ProcessDeskew, flat), StageOutcome::Done);
    EXPECT_EQ(flat, before);
}

TEST(AutoProcessStages, AutoCutGivesThePage)
{
    scenes::PageScene s;
    // The turn makes the test tell straightening from a plain box cut: the box around the turned
    // page would be about 600 x cos 4 + 800 x sin 4 = 654 wide, far outside the tolerance of 16.
    s.angle = 4.0;
    QImage picture = scenes::drawScene(s).image;
    ASSERT_EQ(autoProcessPicture(ProcessAutoCut, picture), StageOutcome::Done);
    // The straightened page of 600 x 800, a few pixels either way.
    EXPECT_NEAR(picture.width(), 600, 16);
    EXPECT_NEAR(picture.height(), 800, 16);
    // The middle is paper, not desk.
    EXPECT_GT(qGray(picture.pixel(picture.width() / 2, picture.height() / 2)), 150);
}

TEST(AutoProcessStages, BackgroundModesGiveTheirKinds)
{
    scenes::PageScene s;
    s.frame = QSize(640, 480);
    s.page = QSizeF(300, 400);
    s.unevenLight = true;
    const QImage scene = scenes::drawScene(s).image;
    // autoProcessPicture() changes its argument, so each mode gets its own copy; QImage copies
    // share pixels until one is written, and the scene stays as it was.
    QImage bw = scene;
    ASSERT_EQ(autoProcessPicture(ProcessBlackWhite, bw), StageOutcome::Done);
    EXPECT_FALSE(bw.isNull());
    EXPECT_FALSE(bw.hasAlphaChannel());
    // Every seventh pixel in both directions is enough to catch grey levels left between black and
    // white.
    for (int y = 0; y < bw.height(); y += 7)
        for (int x = 0; x < bw.width(); x += 7) {
            const int g = qGray(bw.pixel(x, y));
            ASSERT_TRUE(g == 0 || g == 255) << x << "," << y << " " << g;
        }
    QImage grey = scene;
    ASSERT_EQ(autoProcessPicture(ProcessGrey, grey), StageOutcome::Done);
    EXPECT_TRUE(grey.isGrayscale());
    QImage colour = scene;
    ASSERT_EQ(autoProcessPicture(ProcessColour, colour), StageOutcome::Done);
    EXPECT_FALSE(colour.isNull());
    EXPECT_NE(colour, scene);
}

namespace {

// A page whose edge the still picture does not show (as when the light
// changed after the live view drew its outline): the sheet is the desk's
// tone, only its dots of print mark where it lies.
QImage unseenPage(const QSize &size, const QRect &sheet)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qRgb(200, 200, 200));
    QPainter p(&picture);
    // The dots start 12 pixels inside the sheet and stand 25 apart, so nothing is drawn on the
    // sheet's border itself.
    for (int y = sheet.top() + 12; y < sheet.bottom() - 12; y += 25)
        for (int x = sheet.left() + 12; x < sheet.right() - 12; x += 25)
            p.fillRect(x, y, 3, 3, QColor(40, 40, 40));
    return picture;
}

int maxDifference(const QImage &a, const QImage &b)
{
    // 256 is more than two grey levels can differ, so a wrong size fails every limit without
    // reading outside a picture.
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            worst = std::max(worst, std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))));
    return worst;
}

}  // namespace

// The page is cut to the outline the user saw when the search on the
// captured picture finds none; without it the whole frame stays. A turn
// before the cut carries the outline with it.
TEST(AutoProcessJob, TheCutFallsBackOnTheOutlineTheUserSaw)
{
    const QSize size(1200, 900);
    const QRect sheet(300, 150, 500, 640);
    const QImage picture = unseenPage(size, sheet);
    // If the search did find the sheet, the cut below would succeed without the shown outline and
    // the test would say nothing about the fallback.
    ASSERT_FALSE(findPage(picture).found) << "the fixture must defeat the search";

    PageFound shown;
    shown.found = true;
    shown.corners[0] = sheet.topLeft();
    shown.corners[1] = QPoint(sheet.right() + 1, sheet.top());
    shown.corners[2] = QPoint(sheet.right() + 1, sheet.bottom() + 1);
    shown.corners[3] = QPoint(sheet.left(), sheet.bottom() + 1);

    PageJobSwitches s;
    s.cut = true;
    EXPECT_EQ(processScannedPage(picture, s, false, TwoSidedPairing::Stacked).size(), size);
    const int inset = pageEdgeInset(sheet.size());
    // The expected cut is the sheet less the usual inset, 2 pixels a side for a width of 500. One
    // grey level of difference is allowed for resampling.
    const QRect inside = sheet.adjusted(inset, inset, -inset, -inset);
    const QImage cut = processScannedPage(picture, s, false, TwoSidedPairing::Stacked, &shown);
    EXPECT_LE(maxDifference(cut, picture.copy(inside)), 1);

    // Turned a quarter first: the same sheet, on its side.
    s.rotate = true;
    s.angle = 90;
    const QImage turned = processScannedPage(picture, s, false, TwoSidedPairing::Stacked, &shown);
    // The inset is the same on all four sides, so cutting and then turning gives the same expected
    // picture as turning and then cutting.
    EXPECT_LE(maxDifference(turned, picture.copy(inside).transformed(QTransform().rotate(90))), 1);

    // Two-sided halves never take the whole frame's outline.
    s.rotate = false;
    // The job with the shown outline must give the same size as the job without it.
    const QImage halves = processScannedPage(picture, s, true, TwoSidedPairing::Stacked, &shown);
    EXPECT_EQ(halves.size(), processScannedPage(picture, s, true, TwoSidedPairing::Stacked).size());
}

TEST(AutoProcessRules, TurnedOutlineTable)
{
    PageFound shown;
    shown.found = true;
    shown.corners[0] = QPoint(10, 20);
    shown.corners[1] = QPoint(110, 20);
    shown.corners[2] = QPoint(110, 70);
    shown.corners[3] = QPoint(10, 70);
    const QSize picture(200, 100);
    // Against the picture turned by QImage: the marked pixel lands where the
    // outline's corner goes.
    for (const int degrees : {0, 90, 180, 270, -90}) {
        QImage marked(picture, QImage::Format_RGB32);
        marked.fill(Qt::black);
        // Marks the pixel at the outline's first corner. Turned by 90 degrees in a picture 100
        // high it lands at (99 - 20, 10) = (79, 10), and the turned corner has to lie beside it.
        marked.setPixel(10, 20, qRgb(255, 255, 255));
        const QImage turned = marked.transformed(QTransform().rotate(degrees));
        const PageFound out = turnedOutline(shown, picture, degrees);
        ASSERT_TRUE(out.found);
        const QPoint c = out.corners[0];
        // Widened by one pixel because a corner on the outer edge may lie just past the last
        // pixel.
        ASSERT_TRUE(turned.rect().adjusted(-1, -1, 1, 1).contains(c)) << degrees;
        // Stays this large if no bright pixel is found, so a lost mark fails the limit below.
        int best = 1 << 30;
        for (int y = 0; y < turned.height(); ++y)
            for (int x = 0; x < turned.width(); ++x)
                if (qRed(turned.pixel(x, y)) > 128)
                    best = std::min(best, std::abs(x - c.x()) + std::abs(y - c.y()));
        EXPECT_LE(best, 2) << degrees;  // a corner is a pixel's edge, the mark its area
    }
    // An outline that was not found must stay so, whatever the turn.
    PageFound none;
    EXPECT_FALSE(turnedOutline(none, picture, 90).found);
}

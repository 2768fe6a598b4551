/*
 * Checks the page search from raw pixels to the capture decision: the conversions from QImage to
 * IplImage, the size the search works at, the corners and angle from findDocumentOutline, and the
 * trigger's area test on those corners. Pictures are drawn in memory with known corners, so an
 * outline is measured against the truth and not against stored output. The accuracy tests pass the
 * found corners through measuredOutlineArea into outlineAreaTriggers together with the size of the
 * frame as drawn. The tests share no state, and the seeds set here are fixed, so a failing scene
 * can be drawn again.
 */
#include "PageScenes.h"

#include "scanner_core/OutlineSearch.h"
#include "scanner_core/StillPageTrigger.h"

#include <presenter/CaptureRules.h>

#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <opencv2/core/core_c.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

using scanner::findDocumentOutline;

namespace {

// Rows are stepped by widthStep and not by width times channels, because an IplImage row can end
// in padding: three BGR pixels need 9 bytes, yet the row may take 12. imageData is plain char, so
// without the cast a value above 127 could read as negative.
uchar pixel(const IplImage *image, int x, int y, int channel)
{
    return reinterpret_cast<const uchar *>(image->imageData + size_t(y) * size_t(image->widthStep))[x * image->nChannels + channel];
}

}  // namespace

TEST(OutlineConversions, EnhancedChannelMatchesTheFormula)
{
    for (int v = 0; v < 256; ++v) {
        // The same as 8 * (v - 102) + 127 held to 0..255: a gain of eight around 127 after lifting
        // the value by 25.
        const int expected = std::min(255, std::max(0, int(std::floor((v - 127 + 25) * 8.0)) + 127));
        EXPECT_EQ(scanner::enhancedChannel(v), expected) << v;
    }
    // These four pin where the clamping sets in: 86 gives 8 * -16 + 127 = -1, held at 0; 87 gives
    // 7; 117 gives 247; 118 gives exactly 255.
    EXPECT_EQ(scanner::enhancedChannel(86), 0);
    EXPECT_EQ(scanner::enhancedChannel(87), 7);
    EXPECT_EQ(scanner::enhancedChannel(117), 247);
    EXPECT_EQ(scanner::enhancedChannel(118), 255);
}

TEST(OutlineConversions, KindOneIsBgrOtherKindsGrey)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    // The pure red, green and blue pixels show up a swapped channel order, which greys would hide.
    const QRgb colours[] = {qRgb(10, 20, 30), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(200, 100, 50),
                            qRgb(255, 255, 255)};
    for (int i = 0; i < 6; ++i)
        picture.setPixel(i % 3, i / 3, colours[i]);
    // The caller owns the returned images, hence the four releases further down. Kind 7 is there
    // to show that grey is not tied to the number 0.
    IplImage *bgr = scanner::QImageToIplImage(picture, 1);
    IplImage *grey = scanner::QImageToIplImage(picture, 0);
    IplImage *grey7 = scanner::QImageToIplImage(picture, 7);
    IplImage *boosted = scanner::QImageToEnhancedGrayIplImage(picture);
    ASSERT_TRUE(bgr && grey && grey7 && boosted);
    EXPECT_EQ(bgr->nChannels, 3);
    EXPECT_EQ(grey->nChannels, 1);
    for (int i = 0; i < 6; ++i) {
        const int x = i % 3;
        const int y = i / 3;
        const int r = qRed(colours[i]), g = qGreen(colours[i]), b = qBlue(colours[i]);
        EXPECT_EQ(pixel(bgr, x, y, 0), b);
        EXPECT_EQ(pixel(bgr, x, y, 1), g);
        EXPECT_EQ(pixel(bgr, x, y, 2), r);
        // The weights add up to 32, so the shift by 5 divides by their sum and white stays 255.
        // The pixel (200, 100, 50) gives 2200 + 1600 + 250 = 4050, and 4050 >> 5 is 126.
        EXPECT_EQ(pixel(grey, x, y, 0), (11 * r + 16 * g + 5 * b) >> 5);
        EXPECT_EQ(pixel(grey7, x, y, 0), (11 * r + 16 * g + 5 * b) >> 5);
        // Each channel is boosted before the weighting, and the order matters: (200, 100, 50)
        // becomes (255, 111, 0) and then grey 143, whereas boosting its finished grey of 126 would
        // give 255.
        const int er = scanner::enhancedChannel(r), eg = scanner::enhancedChannel(g), eb = scanner::enhancedChannel(b);
        EXPECT_EQ(pixel(boosted, x, y, 0), (11 * er + 16 * eg + 5 * eb) >> 5);
    }
    cvReleaseImage(&bgr);
    cvReleaseImage(&grey);
    cvReleaseImage(&grey7);
    cvReleaseImage(&boosted);
    // A null picture yields a null pointer, so there is nothing to release here.
    EXPECT_EQ(scanner::QImageToIplImage(QImage(), 1), nullptr);
    EXPECT_EQ(scanner::QImageToEnhancedGrayIplImage(QImage()), nullptr);
}

TEST(OutlineConversions, BoostedGreyMatchesThePlainFormulaOnEveryPixelAndFormat)
{
    // Every byte value in every channel, in the formats frames come in.
    QImage source(256, 97, QImage::Format_RGB32);
    // Red is x itself; 7 and 31 are odd, so along a row of 256 pixels green and blue also run
    // through each byte value once, in another order. At x = 10, y = 2 the colour is (10, 96, 65).
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x, (x * 7 + y * 13) & 0xff, (x * 31 + y * 3 + 5) & 0xff));
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888}) {
        const QImage picture = source.convertToFormat(format);
        IplImage *boosted = scanner::QImageToEnhancedGrayIplImage(picture);
        ASSERT_TRUE(boosted);
        ASSERT_EQ(boosted->width, 256);
        ASSERT_EQ(boosted->height, 97);
        // Mismatches are counted and checked once per format; a check per pixel could print 24832
        // failures for one broken formula.
        int wrong = 0;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const QRgb c = source.pixel(x, y);
                const int er = scanner::enhancedChannel(qRed(c)), eg = scanner::enhancedChannel(qGreen(c)),
                          eb = scanner::enhancedChannel(qBlue(c));
                // The shift binds tighter than !=, and != tighter than the ?:, so the pixel is
                // compared with the finished grey value.
                wrong += pixel(boosted, x, y, 0) != (11 * er + 16 * eg + 5 * eb) >> 5 ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0) << int(format);
        cvReleaseImage(&boosted);
    }
}

// Rows of any length: those converted many pixels at a time and the pixels
// left over at a row's end give the plain formula alike.
TEST(OutlineConversions, BoostedGreyOnRowsOfAnyLength)
{
    // Widths 1 to 40 cover short rows and the leftovers after a block; 1024 divides evenly into
    // blocks of 8, 16 or 32 pixels, while 1021 leaves a remainder with each.
    std::vector<int> widths;
    for (int w = 1; w <= 40; ++w)
        widths.push_back(w);
    widths.push_back(1021);
    widths.push_back(1024);
    // A fixed start makes the noise the same on each run.
    quint32 seed = 3;
    for (const int w : widths) {
        QImage picture(w, 5, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < w; ++x) {
                // The unsigned product wraps at 32 bits by design. The colours come from the upper
                // three bytes, since the lowest bits of such a generator repeat after short
                // cycles.
                seed = seed * 1664525u + 1013904223u;
                picture.setPixel(x, y, qRgb(int(seed >> 24), int((seed >> 16) & 0xff), int((seed >> 8) & 0xff)));
            }
        IplImage *boosted = scanner::QImageToEnhancedGrayIplImage(picture);
        ASSERT_TRUE(boosted);
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb c = picture.pixel(x, y);
                const int er = scanner::enhancedChannel(qRed(c)), eg = scanner::enhancedChannel(qGreen(c)),
                          eb = scanner::enhancedChannel(qBlue(c));
                wrong += pixel(boosted, x, y, 0) != (11 * er + 16 * eg + 5 * eb) >> 5 ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0) << w;
        cvReleaseImage(&boosted);
    }
}

TEST(OutlineSearch, SearchSizeByOrientation)
{
    // A frame wider than tall is searched 1024 wide, others 768 wide, with the height following
    // the frame's shape: 1920 x 1080 gives 1024 * 1080 / 1920 = 576. The square row shows that
    // equal sides take the narrower width, and 640 x 480 shows that small frames are enlarged.
    struct Row {
        QSize frame;
        QSize expected;
    } rows[] = {
        {{1280, 960}, {1024, 768}}, {{2592, 1944}, {1024, 768}}, {{1920, 1080}, {1024, 576}},
        {{960, 1280}, {768, 1024}}, {{1000, 1000}, {768, 768}},  {{640, 480}, {1024, 768}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(scanner::outlineSearchSize(row.frame), row.expected) << row.frame.width() << "x" << row.frame.height();
}

TEST(OutlineSearch, AxisParallelPageStartsTopLeft)
{
    for (const QSize frame : {QSize(1280, 960), QSize(960, 1280), QSize(1920, 1080)}) {
        QImage picture(frame, QImage::Format_RGB32);
        picture.fill(Qt::black);
        // The page ends at x = 699 and y = 749, so it lies wholly inside each of the three frames.
        const QRect page(200, 150, 500, 600);
        for (int y = page.top(); y <= page.bottom(); ++y)
            for (int x = page.left(); x <= page.right(); ++x)
                picture.setPixel(x, y, qRgb(255, 255, 255));
        QPoint c[4];
        // Starts outside the accepted range of -90 up to but not including 0, so the two checks
        // below also prove that the search wrote the angle.
        float angle = 1.0f;
        ASSERT_TRUE(findDocumentOutline(picture, c, &angle));
        EXPECT_GE(angle, -90.0f);
        EXPECT_LT(angle, 0.0f);
        // One percent of the page diagonal, about 7.8 pixels.
        const double tol = 0.01 * std::hypot(500.0, 600.0);
        EXPECT_LE(std::hypot(c[0].x() - 200, c[0].y() - 150), tol) << frame.width() << " " << c[0].x() << "," << c[0].y();
        // The first corner must have the smallest product x * y: about 200 * 150 = 30000 for the
        // top left, against 105000 for the top right and 150000 for the bottom left.
        for (int i = 1; i < 4; ++i)
            EXPECT_GT(qint64(c[i].x()) * c[i].y(), qint64(c[0].x()) * c[0].y());
    }
}

TEST(OutlineSearch, TurnedPageAndItsDeskewTurn)
{
    for (const double turn : {10.0, -10.0}) {
        scenes::PageScene s;
        s.angle = turn;
        const scenes::Drawn d = scenes::drawScene(s);
        QPoint c[4];
        float angle = 0.0f;
        ASSERT_TRUE(findDocumentOutline(d.image, c, &angle));
        EXPECT_GE(angle, -90.0f);
        EXPECT_LT(angle, 0.0f);
        EXPECT_LE(scenes::worstCornerError(c, d.corners), 4.0) << turn;
        // The deskew turn brings the outline's edges back to the axes.
        const double correction = presenter::deskewCorrection(angle);
        // Turning about the origin is enough, because only the direction between two corners is
        // used below and a shift would cancel out.
        QTransform back;
        back.rotate(correction);
        const QPointF a = back.map(QPointF(c[0]));
        const QPointF b = back.map(QPointF(c[1]));
        const double edge = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180.0 / M_PI;
        // Distance to the nearest multiple of 90 degrees, so it doesn't matter whether the first
        // edge is a horizontal or a vertical one: an edge at 90.5 or at -179.5 is 0.5 off.
        const double offAxis = std::fabs(std::remainder(edge, 90.0));
        EXPECT_LT(offAxis, 0.8) << turn << " angle " << angle << " edge " << edge;
    }
}

TEST(OutlineSearch, NothingFoundLeavesTheCornersAlone)
{
    // The odd starting values make a write visible: a failed search must return false without
    // touching the corners or the angle.
    QPoint c[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    float angle = 5.0f;
    EXPECT_FALSE(findDocumentOutline(QImage(), c, &angle));
    EXPECT_EQ(c[0], QPoint(1, 2));
    EXPECT_EQ(angle, 5.0f);
}

// The scenes the search is made for: a flat page on a dark or wooden desk,
// camera overhead, turned -30 to +30 degrees, 4:3 and 16:9 frames, moderate
// uneven light. Corners within 1 % of the page diagonal on 95 % of them.
TEST(OutlineSearch, AccuracyOnGeneratedScenes)
{
    int total = 0;
    int good = 0;
    double worstSeen = 0.0;
    double leastFill = 1.0;
    int capturable = 0;
    int seed = 1;
    // The loops make 4 * 3 * 8 * 2 * 2 = 384 scenes.
    for (const QSize frame : {QSize(1280, 960), QSize(1920, 1080), QSize(2592, 1944), QSize(640, 480)})
        for (const QSizeF pageShare : {QSizeF(0.35, 0.6), QSizeF(0.55, 0.75), QSizeF(0.7, 0.5)})
            for (const double angle : {-30.0, -17.0, -5.0, 0.0, 3.0, 12.0, 24.0, 30.0})
                for (const scenes::Desk desk : {scenes::Desk::Dark, scenes::Desk::Wood})
                    for (const bool uneven : {false, true}) {
                        scenes::PageScene s;
                        s.frame = frame;
                        const double side = std::min(frame.width(), frame.height());
                        // Both page sides are shares of the frame's shorter side, so the page
                        // keeps its shape in 4:3 and 16:9 frames: 0.35 by 0.6 in 1280 x 960 is 336
                        // by 576 pixels.
                        s.page = QSizeF(side * pageShare.width(), side * pageShare.height());
                        s.angle = angle;
                        s.desk = desk;
                        s.unevenLight = uneven;
                        s.seed = ++seed;
                        // Moves the page off centre by up to two fortieths of the width and one
                        // fortieth of the height. The first scene has seed 2, so in 1280 x 960 it
                        // shifts by (0, 24); the remainders by 5 and 3 repeat together only after
                        // 15 scenes.
                        s.centreShift = QPointF((seed % 5 - 2) * frame.width() / 40.0, (seed % 3 - 1) * frame.height() / 40.0);
                        const scenes::Drawn d = scenes::drawScene(s);
                        QPoint c[4];
                        float a = 0.0f;
                        double fill = 0.0;
                        ++total;
                        // A miss has already been counted in total, so it lowers both shares
                        // checked at the end; the worst error and least fill cover found outlines
                        // only.
                        if (!findDocumentOutline(d.image, c, &a, &fill))
                            continue;
                        // Dividing by the diagonal makes errors comparable between frame sizes.
                        const double error = scenes::worstCornerError(c, d.corners) / scenes::pageDiagonal(s);
                        worstSeen = std::max(worstSeen, error);
                        leastFill = std::min(leastFill, fill);
                        if (error <= 0.01)
                            ++good;
                        // Counted whatever the corner error is, so this measures whether the
                        // trigger would fire, apart from accuracy.
                        if (scanner::outlineAreaTriggers(scanner::measuredOutlineArea(c), frame.width(), frame.height()))
                            ++capturable;
                    }
    std::printf("outline accuracy: %d of %d scenes within 1%% (worst %.4f of the diagonal), %d capturable, "
                "least fill %.3f\n",
                good, total, worstSeen, capturable, leastFill);
    // Cross-multiplied to stay in integers: of 384 scenes at least 365 must pass. The worst error
    // and least fill are printed but not checked.
    EXPECT_GE(good * 100, total * 95);
    EXPECT_GE(capturable * 100, total * 95);
}

// Harder scenes: measured, and a wrong outline is never reported as a page
// the trigger would capture.
TEST(OutlineSearch, ScenesItIsNotMadeFor)
{
    struct Case {
        const char *name;
        scenes::Desk desk;
        bool curl;
        bool hand;
    } cases[] = {{"white desk", scenes::Desk::White, false, false},
                 {"patterned desk", scenes::Desk::Pattern, false, false},
                 {"curled page", scenes::Desk::Dark, true, false},
                 {"hand in view", scenes::Desk::Dark, false, true}};
    for (const Case &k : cases) {
        // These counts start afresh for each kind of scene, so one kind can't hide another's
        // result.
        int total = 0, found = 0, accurate = 0, wouldTrigger = 0;
        double most = 0.0;
        for (const double angle : {-20.0, 0.0, 15.0}) {
            scenes::PageScene s;
            s.desk = k.desk;
            s.curl = k.curl;
            s.hand = k.hand;
            s.angle = angle;
            const scenes::Drawn d = scenes::drawScene(s);
            QPoint c[4];
            float a = 0.0f;
            double fill = 0.0;
            ++total;
            if (!findDocumentOutline(d.image, c, &a, &fill))
                continue;
            ++found;
            const double error = scenes::worstCornerError(c, d.corners) / scenes::pageDiagonal(s);
            most = std::max(most, fill);
            // Only an outline off by more than 1 % reaches the trigger test, so wouldTrigger
            // counts wrong outlines alone. Finding no outline at all is accepted here.
            if (error <= 0.01)
                ++accurate;
            else if (scanner::outlineAreaTriggers(scanner::measuredOutlineArea(c), s.frame.width(), s.frame.height()))
                ++wouldTrigger;
        }
        std::printf("%s: outline found %d of %d, within 1%% %d, largest fill %.3f, wrong outlines the trigger "
                    "would capture %d\n",
                    k.name, found, total, accurate, most, wouldTrigger);
        // A wrong outline is never taken for a page; a curled page is still a page.
        if (!k.curl) {
            EXPECT_EQ(wouldTrigger, 0) << k.name;
        }
    }
}

namespace {

// A sheet of the frame's own shape covering `share` of it, centred and
// turned by `turn` degrees, on a dark desk; or paper over `paper` alone.
QImage sheetPicture(const QSize &frame, double share, double turn, std::array<QPointF, 4> *corners)
{
    QImage picture(frame, QImage::Format_RGB32);
    picture.fill(qRgb(48, 46, 44));
    // The share is one of area, so each side is scaled by its square root: 0.80 of 1280 x 960
    // gives about 1145 x 859.
    const double w = frame.width() * std::sqrt(share), h = frame.height() * std::sqrt(share);
    QTransform t;
    // QTransform applies the later call first: the sheet, built around the origin, is turned about
    // its own centre and then moved to the middle of the frame. Swapping the two calls would swing
    // the centre away.
    t.translate(frame.width() / 2.0, frame.height() / 2.0);
    t.rotate(turn);
    const QPolygonF sheet = t.map(QPolygonF(QRectF(-w / 2, -h / 2, w, h)));
    // The polygon made from a rectangle is closed and has a fifth point equal to the first; only
    // the four real corners are handed out, in order around the sheet.
    for (int i = 0; i < 4; ++i)
        (*corners)[size_t(i)] = sheet[i];
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(242, 242, 238));
    p.drawPolygon(sheet);
    p.setPen(QColor(30, 30, 30));
    for (int line = 1; line < 10; ++line)  // a little print
        p.drawLine(t.map(QPointF(-w * 0.35, -h * 0.4 + line * h * 0.08)), t.map(QPointF(w * 0.3, -h * 0.4 + line * h * 0.08)));
    return picture;
}

}  // namespace

// A sheet filling most of the frame (a camera close to the page, a paper area
// drawn around it) is found while its four edges lie inside the frame, and
// the trigger takes it; the bare frame and paper running along the frame's
// border are no page.
TEST(OutlineSearch, SheetsFillingTheFrame)
{
    // At 0.98 in 1280 x 960 the sheet leaves margins of only about 6 pixels at the sides and 5 at
    // the top and bottom. The turns stay small enough to keep the corners inside the frame.
    struct Row {
        QSize frame;
        double share;
        double turn;
    } rows[] = {
        {{1280, 960}, 0.80, 1.0},  {{1280, 960}, 0.85, -0.8}, {{1280, 960}, 0.90, 0.5}, {{1280, 960}, 0.94, 0.0},
        {{1280, 960}, 0.98, 0.0},  {{1920, 1080}, 0.80, -1.0}, {{1920, 1080}, 0.92, 0.3}, {{1920, 1080}, 0.98, 0.0},
        {{960, 1280}, 0.88, 0.6},  {{960, 1280}, 0.98, 0.0},  {{2592, 1944}, 0.97, 0.0},
    };
    for (const Row &row : rows) {
        std::array<QPointF, 4> truth;
        const QImage picture = sheetPicture(row.frame, row.share, row.turn, &truth);
        QPoint c[4];
        float angle = 0.0f;
        const std::string name = std::to_string(row.frame.width()) + "x" + std::to_string(row.frame.height()) + " " +
                                 std::to_string(int(row.share * 100)) + "%";
        ASSERT_TRUE(findDocumentOutline(picture, c, &angle)) << name;
        double worst = 0.0;
        // Each true corner is matched to the nearest found one, so the result doesn't depend on
        // which corner the outline starts from.
        for (const QPointF &t : truth) {
            double best = 1e300;
            for (const QPoint &p : c)
                best = std::min(best, std::hypot(p.x() - t.x(), p.y() - t.y()));
            worst = std::max(worst, best);
        }
        // Entries 0 and 2 are opposite corners. For 0.80 of 1280 x 960 the diagonal is about 1431
        // pixels, which allows an error of 14.
        const double diag = std::hypot(truth[2].x() - truth[0].x(), truth[2].y() - truth[0].y());
        EXPECT_LE(worst, 0.01 * diag) << name;
        EXPECT_TRUE(scanner::outlineAreaTriggers(scanner::measuredOutlineArea(c), row.frame.width(), row.frame.height()))
            << name << " area " << scanner::measuredOutlineArea(c);
    }

    // No page: paper over the whole frame, paper along three of its edges,
    // a sheet cut by the frame's edge, paper with a dark rim of a pixel.
    struct Bare {
        // Paper that reaches the frame's border has no visible edge there: the third rectangle
        // spans 80 + 880 = 960 rows, down to the last one. The fourth leaves a single dark pixel
        // on each side.
        const char *name;
        QRect paper;  // of a 1280 x 960 frame
    } bare[] = {{"the bare frame", QRect(0, 0, 1280, 960)},
                {"along three edges", QRect(0, 0, 1100, 960)},
                {"cut by the bottom edge", QRect(100, 80, 1000, 880)},
                {"a pixel's rim", QRect(1, 1, 1278, 958)}};
    for (const Bare &b : bare) {
        QImage picture(1280, 960, QImage::Format_RGB32);
        picture.fill(qRgb(48, 46, 44));
        QPainter p(&picture);
        p.fillRect(b.paper, QColor(242, 242, 238));
        // Ends painting before the picture is read, so the search works on the finished image.
        p.end();
        QPoint c[4];
        float angle = 0.0f;
        EXPECT_FALSE(findDocumentOutline(picture, c, &angle)) << b.name;
    }
}

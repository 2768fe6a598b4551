/*
 * Checks what is done to a captured page before it is kept: the colour modes, the date stamp and
 * the diagonal watermark. Small pictures are filled with known colours, passed through one step
 * and read back pixel by pixel, while the font sizes, geometry and text repetition behind the
 * drawing are checked on their own as plain numbers. The drawing functions work in place and
 * report by their return value whether they drew; the tests hold them to leaving the picture
 * unchanged when they answer false.
 */
#include "scanner_core/PageFinishing.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

TEST(ScanColourPage, Modes)
{
    QImage frame(4, 2, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(10, 200, 30), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(90, 90, 90),
                            qRgb(200, 210, 220), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(120, 60, 30)};
    for (int i = 0; i < 8; ++i)
        frame.setPixel(i % 4, i / 4, colours[i]);

    // Mode 0 hands the frame back unchanged.
    EXPECT_EQ(scanner::scanColourPage(frame, 0), frame);

    const QImage negative = scanner::scanColourPage(frame, 3);
    const QImage grey = scanner::scanColourPage(frame, 1);
    // If the level were never written, it would stay below each grey value and the check would
    // expect white everywhere, so the black pixel would fail.
    int level = -1;
    const QImage bw = scanner::scanColourPage(frame, 2, &level);
    ASSERT_EQ(grey.format(), QImage::Format_Indexed8);
    ASSERT_EQ(bw.format(), QImage::Format_Indexed8);
    for (int i = 0; i < 8; ++i) {
        const int x = i % 4, y = i / 4;
        const int r = qRed(colours[i]), g = qGreen(colours[i]), b = qBlue(colours[i]);
        // The mask drops the alpha byte, leaving only the colours to compare.
        EXPECT_EQ(negative.pixel(x, y) & 0xffffff, qRgb(255 - r, 255 - g, 255 - b) & 0xffffff);
        // The grey is a weighted sum over 32: (200, 210, 220) gives 6660 >> 5 = 208. The black and
        // white page is cut from this same value, and a pixel equal to the level turns black.
        const int v = (11 * r + 16 * g + 5 * b) >> 5;
        EXPECT_EQ(qGray(grey.pixel(x, y)), v);
        EXPECT_EQ(qGray(bw.pixel(x, y)), v > level ? 255 : 0);
    }
}

TEST(ScanColourPage, UniformGreyThresholdsAtTwenty)
{
    // With a single grey there is nothing to split, and the level comes out as 20 whatever the
    // shade. 20 itself turns black and 21 white, so a uniform page is white unless it is very
    // dark.
    for (const int v : {0, 19, 20, 21, 128}) {
        QImage frame(16, 16, QImage::Format_RGB32);
        frame.fill(qRgb(v, v, v));
        int level = -1;
        const QImage bw = scanner::scanColourPage(frame, 2, &level);
        EXPECT_EQ(level, 20) << v;
        EXPECT_EQ(qGray(bw.pixel(5, 5)), v > 20 ? 255 : 0) << v;
    }
}

TEST(DateStamp, FontTextAndPlace)
{
    // Both sizes fit the width divided by 25 and cut to a whole number: 640 / 25 = 25.6 gives 25,
    // and 1600 / 25 gives 64.
    EXPECT_EQ(scanner::dateStampFont(640).pointSize(), 25);
    EXPECT_EQ(scanner::dateStampFont(1600).pointSize(), 64);
    // Weights are on the Qt 5 scale, where 50 is normal and 75 is bold.
    EXPECT_EQ(scanner::dateStampFont(1600).weight(), 50);
    EXPECT_EQ(scanner::dateStampFont(1600).family(), "Times");
    EXPECT_EQ(scanner::dateStampText(QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9))), "2026-03-04  07:08:09");

    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(scanner::drawDateStamp(&picture, QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9))));
    // Red text in the top-left band only, starting near x = 5.
    const int lineHeight = int(QFontMetricsF(scanner::dateStampFont(640), &picture).height());
    int minX = 640, maxY = 0, reds = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const QRgb p = picture.pixel(x, y);
            // The loose limits also accept the darker, smoothed edges of the letters on black.
            if (qRed(p) > 100 && qGreen(p) < 60) {
                ++reds;
                minX = std::min(minX, x);
                maxY = std::max(maxY, y);
            }
        }
    EXPECT_GT(reds, 200);
    EXPECT_GE(minX, 5);
    EXPECT_LT(minX, 20);
    EXPECT_LE(maxY, lineHeight + 2);

    // At the ratio seen above, 20 pixels of width come to less than one point. The stamp must then
    // be refused and the picture left as it was.
    QImage tiny(20, 20, QImage::Format_RGB32);
    tiny.fill(Qt::black);
    const QImage before = tiny;
    EXPECT_FALSE(scanner::drawDateStamp(&tiny, QDateTime::currentDateTime()));
    EXPECT_EQ(tiny, before);
}

TEST(Watermark, Geometry)
{
    // The diagonal of 1600 x 1200 is 2000, the size of 80 fits a 25th of it, and the rotation is
    // the arctangent of 1200 / 1600. A diagonal of 24 falls short of one point and gives 0.
    const scanner::WatermarkGeometry g = scanner::watermarkGeometry(1600, 1200);
    EXPECT_EQ(g.pointSize, 80);
    EXPECT_DOUBLE_EQ(g.diagonal, 2000.0);
    EXPECT_NEAR(g.rotation, 36.8699, 1e-3);
    EXPECT_NEAR(scanner::watermarkGeometry(1000, 1000).rotation, 45.0, 1e-9);
    EXPECT_EQ(scanner::watermarkGeometry(24, 0).pointSize, 0);
    EXPECT_EQ(scanner::watermarkFont(80).weight(), 75);
    EXPECT_TRUE(scanner::watermarkFont(80).bold());
}

TEST(Watermark, TextRepeatsUntilItSpansTheDiagonal)
{
    // A fixed 10 units per character replaces real font metrics, so the widths can be worked out
    // by hand and don't hang on installed fonts.
    const auto tenPerChar = [](const QString &s) { return 10.0 * s.size(); };
    EXPECT_EQ(scanner::repeatedWatermarkText("AB", 15.0, tenPerChar), "AB");        // 20 >= 15
    EXPECT_EQ(scanner::repeatedWatermarkText("AB", 20.0, tenPerChar), "AB");        // not greater
    // Copies are joined by two spaces until the width is at least the one asked for: 20 is short
    // of 21, and the next text has six characters, hence 60.
    EXPECT_EQ(scanner::repeatedWatermarkText("AB", 21.0, tenPerChar), "AB  AB");    // 60
    EXPECT_EQ(scanner::repeatedWatermarkText("AB", 61.0, tenPerChar), "AB  AB  AB");
    EXPECT_EQ(scanner::repeatedWatermarkText("", 1000.0, tenPerChar), "");
    // A text that never gains width would never span the diagonal, so the repetition needs an end
    // of its own.
    const auto nothing = [](const QString &) { return 0.0; };
    EXPECT_FALSE(scanner::repeatedWatermarkText("x", 1000.0, nothing).isEmpty());  // ends
}

TEST(Watermark, GreyAndBlackAndWhitePagesStayGrey)
{
    QImage grey(800, 600, QImage::Format_Grayscale8);
    grey.fill(200);
    QImage mono(800, 600, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);
    QImage indexed = grey.convertToFormat(QImage::Format_Indexed8);
    QImage colour(800, 600, QImage::Format_RGB32);
    // Plain white, yet not a grey page: the answer comes from the kind of image, not from the
    // colours that happen to be in it.
    colour.fill(Qt::white);
    struct Case {
        const char *name;
        QImage picture;
        bool grey;
    } cases[] = {{"grey", grey, true}, {"b/w", mono, true}, {"indexed grey", indexed, true}, {"colour", colour, false}};
    for (Case &c : cases) {
        EXPECT_EQ(scanner::isGreyPage(c.picture), c.grey) << c.name;
        // Converted first because images of different formats compare as unequal, which would let
        // the check below pass without a mark.
        const QImage before = c.picture.convertToFormat(QImage::Format_Grayscale8);
        ASSERT_TRUE(scanner::drawWatermark(&c.picture, "Watermark String")) << c.name;
        EXPECT_EQ(c.picture.isGrayscale(), c.grey) << c.name;
        if (c.grey) {
            EXPECT_EQ(c.picture.format(), QImage::Format_Grayscale8) << c.name;
            EXPECT_NE(c.picture, before) << c.name << ": the mark is there";
        }
    }
    // An indexed page with colours is a colour page.
    QImage tinted(10, 10, QImage::Format_Indexed8);
    tinted.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    EXPECT_FALSE(scanner::isGreyPage(tinted));
}

TEST(Watermark, DrawnAlongTheDiagonalFaintRed)
{
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(scanner::drawWatermark(&picture, "Watermark String"));
    // Marked pixels lie near the diagonal from the top-left to the bottom-right.
    int marked = 0, nearDiagonal = 0;
    for (int y = 0; y < 600; y += 2)
        for (int x = 0; x < 800; x += 2) {
            // Every second column and row is sampled, a quarter of the pixels, which is enough for
            // a share.
            const QRgb p = picture.pixel(x, y);
            if (p != qRgb(255, 255, 255)) {
                ++marked;
                EXPECT_EQ(qRed(p), 255);
                // Alpha 40 of 255 takes at most 40 from the green of white, down to 215; the limit
                // of 210 leaves room for rounding. Red stays at 255 throughout.
                EXPECT_GE(qGreen(p), 255 - 45);  // alpha 40 over white
                // Distance from a point to the line through (0, 0) and (800, 600), whose length is
                // 1000: the point (400, 0) lies 240 away and is not near.
                const double distance = std::fabs(600.0 * x - 800.0 * y) / 1000.0;  // to the diagonal
                if (distance < 150)
                    ++nearDiagonal;
            }
        }
    EXPECT_GT(marked, 500);
    EXPECT_GT(nearDiagonal, marked * 9 / 10);

    QImage same(800, 600, QImage::Format_RGB32);
    same.fill(Qt::white);
    const QImage before = same;
    EXPECT_FALSE(scanner::drawWatermark(&same, QString()));
    EXPECT_EQ(same, before);
}

// The capture rules as plain functions: names, colour modes, crop, deskew
// angle, status-bar text.
#include "presenter/CaptureRules.h"

#include "capture/MinAreaRect.h"

#include <QColor>
#include <QPainter>
#include <QSet>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace presenter;

namespace {

// Every channel differs and the width is odd, so a picture read with the
// wrong bytes a pixel or the wrong row length gives other greys.
QImage channelPattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x * y + 50) % 256));
    return img;
}

// OpenCV's RGB-to-grey weights in doubles.
double referenceGrey(QRgb c)
{
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

// A white page turned by `degrees` (clockwise on screen) on a dark desk.
QImage tiltedPage(double degrees, QSize size = QSize(1200, 900))
{
    QImage desk(size, QImage::Format_RGB32);
    desk.fill(QColor(30, 30, 30));
    QPainter p(&desk);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.rotate(degrees);
    p.fillRect(QRectF(-400, -280, 800, 560), Qt::white);
    p.end();
    return desk;
}

}  // namespace

TEST(CaptureNames, SuffixOnlyOnACollision)
{
    const struct {
        QStringList taken;
        const char *expected;
    } cases[] = {
        {{}, "/f/ZArero092653.jpg"},
        {{"/f/ZArero092653.jpg"}, "/f/ZArero092653_1.jpg"},
        {{"/f/ZArero092653.jpg", "/f/ZArero092653_1.jpg"}, "/f/ZArero092653_2.jpg"},
        // A free base name is used even when suffixed names exist.
        {{"/f/ZArero092653_1.jpg"}, "/f/ZArero092653.jpg"},
        // Another extension does not collide.
        {{"/f/ZArero092653.png"}, "/f/ZArero092653.jpg"},
    };
    for (const auto &c : cases) {
        const QSet<QString> taken(c.taken.begin(), c.taken.end());
        EXPECT_EQ(collisionFreePath(QStringLiteral("/f"), QStringLiteral("ZArero092653"), QStringLiteral("jpg"),
                                    [&](const QString &p) { return taken.contains(p); }),
                  QString::fromLatin1(c.expected));
    }
}

TEST(CaptureColourModes, GreyIsIndexed8WithAGreyTableFromTheRightBytes)
{
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888}) {
        const QImage colour = channelPattern(37, 23).convertToFormat(format);
        const QImage grey = colourModePicture(colour, GreyScan);
        ASSERT_EQ(grey.format(), QImage::Format_Indexed8);
        ASSERT_EQ(grey.size(), colour.size());
        const QVector<QRgb> table = grey.colorTable();
        ASSERT_EQ(table.size(), 256);
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(table[i], qRgb(i, i, i));
        for (int y = 0; y < colour.height(); ++y)
            for (int x = 0; x < colour.width(); ++x)
                ASSERT_LE(std::fabs(grey.pixelIndex(x, y) - referenceGrey(colour.pixel(x, y))), 1.0)
                    << x << "," << y << " format " << format;
    }
}

TEST(CaptureColourModes, BlackAndWhiteIsMonoAndBlackUpToTheOtsuLevel)
{
    // Two populations of greys around 60 and 190 plus a ramp between them.
    QImage colour(41, 30, QImage::Format_RGB32);
    for (int y = 0; y < colour.height(); ++y)
        for (int x = 0; x < colour.width(); ++x) {
            const int g = y < 12 ? 50 + (x % 20) : y < 24 ? 180 + (x % 20) : x * 6;
            colour.setPixel(x, y, qRgb(g, g, g));
        }
    int level = -1;
    const QImage bw = colourModePicture(colour, BlackWhiteScan, &level);
    ASSERT_EQ(bw.format(), QImage::Format_Mono);
    ASSERT_EQ(bw.size(), colour.size());
    EXPECT_GT(level, 69);
    EXPECT_LT(level, 180);
    const QImage grey = colourModePicture(colour, GreyScan);
    for (int y = 0; y < bw.height(); ++y)
        for (int x = 0; x < bw.width(); ++x) {
            const bool black = QColor(bw.pixel(x, y)) == QColor(Qt::black);
            ASSERT_EQ(black, grey.pixelIndex(x, y) <= level) << x << "," << y;
            if (!black) {
                ASSERT_EQ(QColor(bw.pixel(x, y)), QColor(Qt::white));
            }
        }
}

TEST(CaptureColourModes, InvertedKeepsAlphaAndColourIsUnchanged)
{
    QImage colour(5, 3, QImage::Format_ARGB32);
    colour.fill(qRgba(10, 100, 250, 77));
    const QImage inverted = colourModePicture(colour, InvertedScan);
    EXPECT_EQ(inverted.pixel(2, 1), qRgba(245, 155, 5, 77));
    EXPECT_EQ(colourModePicture(colour, ColourScan), colour);
    EXPECT_TRUE(colourModePicture(QImage(), GreyScan).isNull());
}

TEST(CaptureDeskew, CorrectionTableInTheOlderConvention)
{
    const struct {
        double angle, correction;
    } cases[] = {{-80, -10}, {-10, 10}, {-45, 45}, {-46, -44}, {-90, 0}, {-0.5, 0.5}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(deskewCorrection(c.angle), c.correction) << c.angle;

    const struct {
        double rotation, correction;
        bool applies;
    } changes[] = {{0, 0.5, false}, {0, 1.0, false}, {0, -1.0, false}, {0, 1.01, true}, {5, 4.5, false}, {5, -5, true}};
    for (const auto &c : changes)
        EXPECT_EQ(deskewApplies(c.rotation, c.correction), c.applies) << c.rotation << " " << c.correction;
}

// OpenCV 4.6 reports 90 for an axis-aligned rectangle; converted it is -90 (a
// correction of 0), as the older releases reported.
TEST(CaptureDeskew, NewerOpenCvAnglesAreConverted)
{
    const std::vector<cv::Point> axisAligned = {{10, 10}, {110, 10}, {110, 60}, {10, 60}};
    EXPECT_FLOAT_EQ(cv::minAreaRect(axisAligned).angle, 90.0f);
    EXPECT_FLOAT_EQ(capture::legacyMinAreaRect(axisAligned).angle, -90.0f);
    EXPECT_DOUBLE_EQ(deskewCorrection(capture::legacyMinAreaRect(axisAligned).angle), 0.0);
}

// A page drawn at +10 and -10 degrees is measured and the correction turns it back.
TEST(CaptureDeskew, SyntheticTiltedPagesAreMeasured)
{
    for (const double tilt : {10.0, -10.0, 3.0}) {
        for (const QSize size : {QSize(1200, 900), QSize(900, 1300)}) {
            double angle = 0;
            ASSERT_TRUE(measurePageAngle(tiltedPage(tilt, size), &angle)) << tilt;
            EXPECT_GE(angle, -90.0);
            EXPECT_LT(angle, 0.0);
            EXPECT_NEAR(deskewCorrection(angle), -tilt, 0.6) << tilt;
        }
    }
    double angle = 0;
    ASSERT_TRUE(measurePageAngle(tiltedPage(0.0), &angle));
    EXPECT_FALSE(deskewApplies(0.0, deskewCorrection(angle)));
    // A plain picture has no outline to measure.
    QImage blank(300, 200, QImage::Format_RGB32);
    blank.fill(Qt::black);
    EXPECT_FALSE(measurePageAngle(blank, &angle));
    EXPECT_FALSE(measurePageAngle(QImage(), &angle));
}

TEST(CaptureAreaCrop, Table)
{
    const QRectF video(0, 0, 1000, 500);
    const QSize picture(2000, 1000);
    const struct {
        QRectF area, own;
        double b1, b2;
        QRect expected;
    } cases[] = {
        {{100, 100, 200, 100}, {0, 0, 200, 100}, 0, 0, QRect(200, 200, 400, 200)},
        // Borders shrink the area by half their widths, scaled to the scene.
        {{100, 100, 200, 100}, {0, 0, 200, 100}, 4, 4, QRect(208, 208, 384, 184)},
        {{100, 100, 200, 100}, {0, 0, 100, 50}, 4, 4, QRect(216, 216, 368, 168)},
        // Partly outside: clamped to the picture.
        {{-100, -50, 300, 200}, {0, 0, 300, 200}, 0, 0, QRect(0, 0, 400, 300)},
        {{900, 400, 300, 300}, {0, 0, 300, 300}, 0, 0, QRect(1800, 800, 200, 200)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(areaCropRect(c.area, c.own, c.b1, c.b2, video, picture), c.expected) << c.expected.x();
    // Entirely outside: an empty rectangle.
    EXPECT_TRUE(areaCropRect(QRectF(2000, 0, 100, 100), QRectF(0, 0, 100, 100), 0, 0, video, picture).isEmpty());
}

TEST(CaptureStatusBar, Texts)
{
    EXPECT_EQ(statusBarText(QStringLiteral("ZArero092653.jpg"), QStringLiteral("1.5KB"), 1920, 1080),
              QStringLiteral("File Name: ZArero092653.jpg      File Size: 1.5KB   1920 X 1080 Pixels      "));
    EXPECT_EQ(statusBarText(QStringLiteral("a/b.PDF"), QStringLiteral("3Bytes"), 10, 20),
              QStringLiteral("File Name: a/b.PDF      File Size: 3Bytes      "));
    EXPECT_EQ(statusBarText(QStringLiteral("x.png"), QStringLiteral("1"), 1234567, 0.5),
              QStringLiteral("File Name: x.png      File Size: 1   1.23457e+06 X 0.5 Pixels      "));
    EXPECT_EQ(noImagesStatusText(), QStringLiteral("No images !      "));
    EXPECT_EQ(relativeToFolder(QStringLiteral("/s/2026_03_14/Image1.jpg"), QStringLiteral("/s/2026_03_14")),
              QStringLiteral("Image1.jpg"));
    EXPECT_EQ(relativeToFolder(QStringLiteral("/other/Image1.jpg"), QStringLiteral("/s")),
              QStringLiteral("/other/Image1.jpg"));
}

TEST(CaptureScaleBack, OnlyListedModelsAtTheRequestedWidthWithTheFlag)
{
    ModelTable table;
    CaptureLimitRow row;
    row.productIds = QStringList{QStringLiteral("5643")};
    table.captureLimits << row;
    EXPECT_TRUE(frameNeedsScaleBack(QStringLiteral("5643"), table, 2592, 2592, true));
    EXPECT_FALSE(frameNeedsScaleBack(QStringLiteral("5643"), table, 2592, 2592, false));
    EXPECT_FALSE(frameNeedsScaleBack(QStringLiteral("5643"), table, 1600, 2592, true));
    EXPECT_FALSE(frameNeedsScaleBack(QStringLiteral("1234"), table, 2592, 2592, true));
    EXPECT_FALSE(frameNeedsScaleBack(QStringLiteral("5643"), ModelTable(), 2592, 2592, true));
}

// Outlines that are not a page turn nothing: a light desk whose contrast step
// finds the whole frame, a page half out of the frame, a bright patch that is
// no four-cornered shape. A page on a light desk is measured.
TEST(CaptureDeskew, OnlyAPageIsMeasured)
{
    const auto onDesk = [](const QColor &desk, const std::function<void(QPainter &)> &draw) {
        QImage picture(1200, 900, QImage::Format_RGB32);
        picture.fill(desk);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        return picture;
    };
    double angle = 0;
    // A white desk with a little shading and no page.
    const QImage bare = onDesk(QColor(226, 226, 222), [](QPainter &p) {
        p.fillRect(QRect(0, 600, 1200, 300), QColor(200, 200, 196));
    });
    EXPECT_FALSE(measurePageAngle(bare, &angle));
    // A page cut by the frame's edge.
    const QImage cut = onDesk(QColor(30, 30, 30), [](QPainter &p) {
        p.translate(1100, 450);
        p.rotate(-6.8);
        p.fillRect(QRectF(-300, -400, 600, 800), Qt::white);
    });
    EXPECT_FALSE(measurePageAngle(cut, &angle));
    // A round white shape.
    const QImage round = onDesk(QColor(30, 30, 30), [](QPainter &p) {
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(600, 450), 300, 220);
    });
    EXPECT_FALSE(measurePageAngle(round, &angle));
    // A page turned by -6.8 degrees on a light grey desk.
    const QImage light = onDesk(QColor(214, 214, 210), [](QPainter &p) {
        p.translate(600, 450);
        p.rotate(-6.8);
        p.fillRect(QRectF(-280, -380, 560, 760), QColor(248, 248, 246));
    });
    ASSERT_TRUE(measurePageAngle(light, &angle));
    EXPECT_NEAR(deskewCorrection(angle), 6.8, 0.6);
}

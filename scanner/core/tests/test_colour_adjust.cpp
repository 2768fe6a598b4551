// The colour adjustment's pixel work: a table of single pixels for the
// sliders, and generated pictures for grey, relief, reverse and sharpening.
#include "scanner_core/ColourAdjust.h"

#include <QImage>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

using scanner::ColourAdjuster;

namespace {

QImage onePixel(int r, int g, int b)
{
    QImage img(1, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(r, g, b));
    return img;
}

QImage flat(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

QRgb at(const QImage &img, int x, int y)
{
    return img.pixel(x, y) & 0xffffff;
}

// A colour without alpha, as at() reads it.
QRgb rgb(int r, int g, int b)
{
    return qRgb(r, g, b) & 0xffffff;
}

}  // namespace

TEST(ColourAdjust, SaturateRoundsTiesToEvenAndClamps)
{
    const struct {
        double in;
        int out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.4, 0}, {-3, 0}, {254.5, 254}, {255.49, 255}, {300, 255}, {75, 75}};
    for (const auto &c : cases)
        EXPECT_EQ(int(scanner::saturateChannel(c.in)), c.out) << c.in;
    EXPECT_DOUBLE_EQ(scanner::contrastFactor(0), 0.5);
    EXPECT_DOUBLE_EQ(scanner::contrastFactor(10), 1.0);
    EXPECT_DOUBLE_EQ(scanner::contrastFactor(15), 1.25);
    EXPECT_DOUBLE_EQ(scanner::contrastFactor(20), 1.5);
}

TEST(ColourAdjust, SliderPixelTable)
{
    enum Kind { Brightness, Contrast };
    const struct {
        Kind kind;
        int value;
        QRgb in;
        QRgb out;
    } cases[] = {
        {Brightness, 50, qRgb(250, 10, 0), qRgb(255, 60, 50)},
        {Brightness, -50, qRgb(250, 10, 60), qRgb(200, 0, 10)},
        {Brightness, 1, qRgb(0, 128, 255), qRgb(1, 129, 255)},
        {Contrast, 20, qRgb(200, 100, 1), qRgb(255, 150, 2)},
        {Contrast, 0, qRgb(200, 101, 3), qRgb(100, 50, 2)},   // 50.5 -> 50, 1.5 -> 2
        {Contrast, 15, qRgb(100, 2, 255), qRgb(125, 2, 255)},  // 2.5 -> 2
    };
    for (const auto &c : cases) {
        ColourAdjuster adjuster(onePixel(qRed(c.in), qGreen(c.in), qBlue(c.in)));
        const auto shown = c.kind == Brightness ? adjuster.brightness(c.value) : adjuster.contrast(c.value);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(at(*shown, 0, 0), c.out & 0xffffff) << c.kind << " " << c.value;
    }
}

TEST(ColourAdjust, NeutralValuesShowNothingNewAndOnlyTheLastSliderCounts)
{
    ColourAdjuster adjuster(onePixel(100, 100, 100));
    EXPECT_FALSE(adjuster.brightness(0).has_value());
    EXPECT_FALSE(adjuster.contrast(10).has_value());
    EXPECT_FALSE(adjuster.saturation(0).has_value());
    ASSERT_TRUE(adjuster.brightness(20).has_value());
    const auto shown = adjuster.contrast(15);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(at(*shown, 0, 0), rgb(125, 125, 125)) << "contrast starts from the source, not the brighter picture";
    EXPECT_EQ(at(adjuster.sourcePicture(), 0, 0), rgb(100, 100, 100));
}

TEST(ColourAdjust, SaturationWorksOnTheHsvCopy)
{
    const QImage src = onePixel(200, 100, 100);
    ColourAdjuster adjuster(src);
    const auto more = adjuster.saturation(50);
    ASSERT_TRUE(more.has_value());
    // Reference: OpenCV's own HSV round trip with S + 50.
    cv::Mat bgr(1, 1, CV_8UC3, cv::Scalar(100, 100, 200)), hsv, back;
    cv::cvtColor(bgr, hsv, cv::COLOR_BGR2HSV);
    hsv.at<cv::Vec3b>(0, 0)[1] = cv::saturate_cast<uchar>(hsv.at<cv::Vec3b>(0, 0)[1] + 50);
    cv::cvtColor(hsv, back, cv::COLOR_HSV2BGR);
    const cv::Vec3b p = back.at<cv::Vec3b>(0, 0);
    EXPECT_EQ(at(*more, 0, 0), rgb(p[2], p[1], p[0]));
    EXPECT_GT(qRed(more->pixel(0, 0)) - qGreen(more->pixel(0, 0)), 100);
    const auto grey = adjuster.saturation(-50);
    ASSERT_TRUE(grey.has_value());
    EXPECT_LT(qRed(grey->pixel(0, 0)) - qGreen(grey->pixel(0, 0)), 100);
}

TEST(ColourAdjust, GreyAndBlackWhiteComeFromTheSource)
{
    ColourAdjuster adjuster(flat(4, 4, qRgb(200, 200, 200)));
    adjuster.brightness(-100);
    const QImage g = adjuster.grey();
    EXPECT_EQ(g.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qGray(g.pixel(1, 1)), 200);
    const QImage bw = adjuster.blackWhite();
    EXPECT_EQ(bw.format(), QImage::Format_Mono);
    EXPECT_EQ(bw.size(), QSize(4, 4));
    EXPECT_EQ(at(adjuster.workingPicture(), 0, 0), rgb(100, 100, 100)) << "the working picture is kept";
}

TEST(ColourAdjust, ReliefOfAFlatPictureIsMidGreyButTheLastRowAndColumn)
{
    ColourAdjuster adjuster(flat(5, 4, qRgb(90, 40, 220)));
    const QImage r = adjuster.relief();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool edge = x == 4 || y == 3;
            EXPECT_EQ(at(r, x, y), edge ? rgb(90, 40, 220) : rgb(128, 128, 128)) << x << "," << y;
        }
}

TEST(ColourAdjust, ReliefMatchesAPlainReference)
{
    QImage src(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            src.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 70) % 256, (x * y * 29) % 256));
    ColourAdjuster adjuster(src);
    const QImage got = adjuster.relief();
    // Reference: new values from the old neighbour (it is read before it changes).
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            QRgb want = src.pixel(x, y) & 0xffffff;
            if (x < 6 && y < 4) {
                const QRgb p = src.pixel(x, y), q = src.pixel(x + 1, y + 1);
                auto f = [](int a, int b) { return std::clamp(b - a + 128, 0, 255); };
                want = rgb(f(qRed(p), qRed(q)), f(qGreen(p), qGreen(q)), f(qBlue(p), qBlue(q)));
            }
            EXPECT_EQ(at(got, x, y), want) << x << "," << y;
        }
}

TEST(ColourAdjust, ReverseTwiceIsIdentity)
{
    QImage src(3, 2, QImage::Format_ARGB32);
    src.fill(qRgba(10, 200, 30, 128));
    const QImage once = ColourAdjuster::reversed(src);
    EXPECT_EQ(qRed(once.pixel(0, 0)), 245);
    EXPECT_EQ(qAlpha(once.pixel(0, 0)), 128);
    EXPECT_EQ(ColourAdjuster::reversed(once), src);
}

TEST(ColourAdjust, SharpeningAddsThePositiveDetail)
{
    ColourAdjuster flatOne(flat(30, 30, qRgb(120, 60, 30)));
    EXPECT_EQ(at(flatOne.sharpen(), 15, 15), rgb(120, 60, 30)) << "a flat picture has no detail";

    QImage edge(40, 40, QImage::Format_RGB32);
    edge.fill(qRgb(50, 50, 50));
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 40; ++x)
            edge.setPixel(x, y, qRgb(200, 200, 200));
    ColourAdjuster adjuster(edge);
    const QImage shown = adjuster.sharpen();
    for (int x = 0; x < 40; ++x)
        EXPECT_GE(qRed(shown.pixel(x, 20)), qRed(edge.pixel(x, 20))) << x;
    EXPECT_GT(qRed(shown.pixel(21, 20)), 200) << "the bright side of the edge is lifted";
    EXPECT_EQ(qRed(shown.pixel(18, 20)), 50) << "negative detail is dropped";
    EXPECT_EQ(qRed(adjuster.workingPicture().pixel(18, 20)), 0);
}

TEST(ColourAdjust, EmptyPictureIsNotValid)
{
    ColourAdjuster adjuster{QImage()};
    EXPECT_FALSE(adjuster.isValid());
    EXPECT_FALSE(adjuster.brightness(5).has_value());
    EXPECT_TRUE(adjuster.relief().isNull());
}

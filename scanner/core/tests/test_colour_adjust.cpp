// The colour adjustment's pixel work: a table of single pixels for the
// sliders, and generated pictures for grey, relief, reverse and sharpening.
#include "scanner_core/ColourAdjust.h"

#include <QImage>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
    // QImage reports full alpha for RGB32 pixels. Masking it off lets the colours be compared with
    // rgb() values.
    return img.pixel(x, y) & 0xffffff;
}

// A colour without alpha, as at() reads it.
QRgb rgb(int r, int g, int b)
{
    return qRgb(r, g, b) & 0xffffff;
}

}  // namespace

// A tie goes to the even neighbour, so 0.5 and 2.5 go down while 1.5 goes up. The contrast slider
// maps linearly to a factor of 0.5 + value / 20: 0 halves, 10 is neutral and 20 gives 1.5.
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

// The rows cover both clamps (250 + 50 stops at 255, 10 - 50 at 0) and the rounding of halves.
// With contrast 20, 200 x 1.5 = 300 is clamped and 1 x 1.5 rounds to 2.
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

namespace {

// Nearest integer, ties to even, clamped to 0..255, without the library's rounding.
int referenceSaturate(double v)
{
    const double low = std::floor(v);
    const double rest = v - low;
    double r = low;
    // A rest of exactly one half goes up only from an odd floor: 2.5 stays 2, 3.5 becomes 4.
    // Taking the floor first also serves negative input: -0.4 has floor -1 and rest 0.6, which
    // gives 0.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(low, 2.0) != 0.0))
        r = low + 1;
    return int(std::min(255.0, std::max(0.0, r)));
}

// Every byte value in every channel, in different combinations per row.
QImage allBytes()
{
    QImage img(256, 3, QImage::Format_RGB32);
    // Each row runs through all 256 values in each channel. The offsets vary the mix: column 10
    // has green 10, 95 and 180 and blue 245, 29 and 69 from top to bottom.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 256; ++x)
            img.setPixel(x, y, qRgb(x, (x + 85 * y) % 256, (255 - x + 40 * y) % 256));
    return img;
}

}  // namespace

TEST(ColourAdjust, SlidersMatchAPlainReferenceForEveryValue)
{
    const QImage src = allBytes();
    // One adjuster serves every slider position below, so a result that built on the one before
    // it, instead of on the source, would fail at once.
    ColourAdjuster adjuster(src);
    for (int v = -50; v <= 50; ++v) {
        const auto shown = adjuster.brightness(v);
        // The neutral position gives no picture. It is 0 for brightness here and 10 for contrast
        // below.
        ASSERT_EQ(shown.has_value(), v != 0) << v;
        if (!shown)
            continue;
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) {
                const QRgb p = src.pixel(x, y);
                ASSERT_EQ(at(*shown, x, y), rgb(referenceSaturate(qRed(p) + v), referenceSaturate(qGreen(p) + v),
                                                referenceSaturate(qBlue(p) + v)))
                    << "brightness " << v << " at " << x << "," << y;
            }
    }
    for (int c = 0; c <= 20; ++c) {
        const auto shown = adjuster.contrast(c);
        ASSERT_EQ(shown.has_value(), c != 10) << c;
        if (!shown)
            continue;
        const double k = c / 10.0 * 0.5 + 0.5;
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) {
                const QRgb p = src.pixel(x, y);
                ASSERT_EQ(at(*shown, x, y), rgb(referenceSaturate(qRed(p) * k), referenceSaturate(qGreen(p) * k),
                                                referenceSaturate(qBlue(p) * k)))
                    << "contrast " << c << " at " << x << "," << y;
            }
    }
    // Saturation: the HSV copy with S + s per pixel, back through the
    // library's HSV conversion one pixel at a time.
    for (int s : {-50, -7, 1, 33, 50}) {
        const auto shown = adjuster.saturation(s);
        ASSERT_TRUE(shown.has_value());
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) {
                const QRgb p = src.pixel(x, y);
                // OpenCV keeps the channels as blue, green, red, so the scalar is filled in that
                // order and the result is read back with red at index 2.
                cv::Mat one(1, 1, CV_8UC3, cv::Scalar(qBlue(p), qGreen(p), qRed(p))), hsv, back;
                cv::cvtColor(one, hsv, cv::COLOR_BGR2HSV);
                cv::Vec3b &h = hsv.at<cv::Vec3b>(0, 0);
                // Only S changes, and it is clamped: 230 + 50 stops at 255, 5 - 7 at 0. Hue and
                // value go back as they came.
                h[1] = uchar(referenceSaturate(h[1] + s));
                cv::cvtColor(hsv, back, cv::COLOR_HSV2BGR);
                const cv::Vec3b b = back.at<cv::Vec3b>(0, 0);
                // The library's bulk and single-pixel HSV paths may round apart by one.
                const QRgb got = shown->pixel(x, y);
                ASSERT_NEAR(qRed(got), b[2], 1) << "saturation " << s << " at " << x << "," << y;
                ASSERT_NEAR(qGreen(got), b[1], 1) << "saturation " << s << " at " << x << "," << y;
                ASSERT_NEAR(qBlue(got), b[0], 1) << "saturation " << s << " at " << x << "," << y;
            }
    }
}

TEST(ColourAdjust, GreyAndSharpeningMatchAPlainReference)
{
    const int w = 30, h = 24;
    QImage src(w, h, QImage::Format_RGB32);
    // Red is a steep ramp that wraps, green a curve, and blue a check of 5 x 4 blocks at 20 and
    // 220, so smooth and hard changes both reach the filter.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            src.setPixel(x, y, qRgb((x * 53 + y * 7) % 256, (x * x + 3 * y) % 256, ((x / 5 + y / 4) % 2) * 200 + 20));
    ColourAdjuster adjuster(src);

    const QImage g = adjuster.grey();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = src.pixel(x, y);
            // The usual luma weights add up to 1, so white stays 255. The tolerance of 1 covers
            // the library's integer rounding.
            const double want = 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
            ASSERT_NEAR(qGray(g.pixel(x, y)), want, 1.0) << x << "," << y;
        }

    // Gaussian 21 x 21, sigma 3.5, mirrored border (the edge pixel not repeated).
    double kernel[21];
    double sum = 0;
    for (int i = 0; i < 21; ++i)
        sum += kernel[i] = std::exp(-(i - 10) * (i - 10) / (2 * 3.5 * 3.5));
    // The weights must add up to 1, otherwise even a flat area would change its level and show up
    // as detail.
    for (double &k : kernel)
        k /= sum;
    // Reflects an index about the first or last pixel: -3 becomes 3, and for a width of 30 the
    // index 30 becomes 28. The loop repeats this while one reflection still lands outside.
    auto mirror = [](int i, int n) {
        while (i < 0 || i >= n)
            i = i < 0 ? -i : 2 * (n - 1) - i;
        return i;
    };
    auto channel = [](QRgb p, int c) { return c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p); };
    const QImage shown = adjuster.sharpen();
    // Read after sharpen(), because that call leaves the detail alone in the working picture,
    // while the picture it returns is the source with the detail added.
    const QImage detail = adjuster.workingPicture();
    // The library smooths in fixed point and rounds twice: a pixel may be off
    // by a little, the picture as a whole hardly at all.
    double totalError = 0;
    int values = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                double smooth = 0;
                for (int dy = -10; dy <= 10; ++dy)
                    for (int dx = -10; dx <= 10; ++dx)
                        smooth += kernel[dy + 10] * kernel[dx + 10] *
                                  channel(src.pixel(mirror(x + dx, w), mirror(y + dy, h)), c);
                const int own = channel(src.pixel(x, y), c);
                // Only detail brighter than the smoothed surroundings is kept; where the pixel is
                // darker the difference is negative and counts as 0.
                const double wantDetail = std::max(0.0, own - smooth);
                ASSERT_NEAR(channel(detail.pixel(x, y), c), wantDetail, 2.5) << x << "," << y << " c" << c;
                ASSERT_NEAR(channel(shown.pixel(x, y), c), std::min(255.0, own + wantDetail), 2.5)
                    << x << "," << y << " c" << c;
                totalError += std::abs(channel(detail.pixel(x, y), c) - wantDetail);
                ++values;
            }
    // The limit for a single value is loose, so the mean is held tighter: a small error in the
    // same direction everywhere would pass above but fail here.
    EXPECT_LT(totalError / values, 0.6);
}

TEST(ColourAdjust, NeutralValuesShowNothingNewAndOnlyTheLastSliderCounts)
{
    ColourAdjuster adjuster(onePixel(100, 100, 100));
    EXPECT_FALSE(adjuster.brightness(0).has_value());
    EXPECT_FALSE(adjuster.contrast(10).has_value());
    EXPECT_FALSE(adjuster.saturation(0).has_value());
    ASSERT_TRUE(adjuster.brightness(20).has_value());
    // From the source, 100 x 1.25 gives 125. Starting from the picture brightened to 120 it would
    // give 150.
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
    // saturate_cast clamps the sum to 255 instead of letting the byte wrap round.
    hsv.at<cv::Vec3b>(0, 0)[1] = cv::saturate_cast<uchar>(hsv.at<cv::Vec3b>(0, 0)[1] + 50);
    cv::cvtColor(hsv, back, cv::COLOR_HSV2BGR);
    const cv::Vec3b p = back.at<cv::Vec3b>(0, 0);
    EXPECT_EQ(at(*more, 0, 0), rgb(p[2], p[1], p[0]));
    // The source has a gap of 100 between red and green at an S of about 128. Raising S by 50
    // widens the gap to about 140, and lowering it by 50 narrows it to about 61.
    EXPECT_GT(qRed(more->pixel(0, 0)) - qGreen(more->pixel(0, 0)), 100);
    const auto grey = adjuster.saturation(-50);
    ASSERT_TRUE(grey.has_value());
    EXPECT_LT(qRed(grey->pixel(0, 0)) - qGreen(grey->pixel(0, 0)), 100);
}

TEST(ColourAdjust, GreyAndBlackWhiteComeFromTheSource)
{
    ColourAdjuster adjuster(flat(4, 4, qRgb(200, 200, 200)));
    // Darkens the working picture from 200 to 100. Grey must still show 200, and neither
    // conversion may overwrite the 100, which the last check reads back.
    adjuster.brightness(-100);
    const QImage g = adjuster.grey();
    EXPECT_EQ(g.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qGray(g.pixel(1, 1)), 200);
    const QImage bw = adjuster.blackWhite();
    EXPECT_EQ(bw.format(), QImage::Format_Mono);
    EXPECT_EQ(bw.size(), QSize(4, 4));
    EXPECT_EQ(at(adjuster.workingPicture(), 0, 0), rgb(100, 100, 100)) << "the working picture is kept";
}

// Relief is the lower right neighbour minus the pixel itself, plus 128, so equal neighbours give
// 128 in each channel. The last row and column have no such neighbour and keep their own colour.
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
                // Clamped per channel: from 200 to 10 the sum is -62 and becomes 0. At (0, 0) the
                // red goes from 0 to 48, which gives 176.
                auto f = [](int a, int b) { return std::clamp(b - a + 128, 0, 255); };
                want = rgb(f(qRed(p), qRed(q)), f(qGreen(p), qGreen(q)), f(qBlue(p), qBlue(q)));
            }
            EXPECT_EQ(at(got, x, y), want) << x << "," << y;
        }
}

TEST(ColourAdjust, ReverseTwiceIsIdentity)
{
    // ARGB32 with a half transparent fill, so that the test can see that only the colours are
    // reversed (10 becomes 245) and the alpha stays at 128.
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
    // A step from 50 to 200 at column 20. The smoothing reaches 10 pixels, so columns 18 and 21
    // both take in values from the other side.
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 40; ++x)
            edge.setPixel(x, y, qRgb(200, 200, 200));
    ColourAdjuster adjuster(edge);
    const QImage shown = adjuster.sharpen();
    // As negative detail is dropped, sharpening can only brighten a pixel or leave it alone.
    for (int x = 0; x < 40; ++x)
        EXPECT_GE(qRed(shown.pixel(x, 20)), qRed(edge.pixel(x, 20))) << x;
    EXPECT_GT(qRed(shown.pixel(21, 20)), 200) << "the bright side of the edge is lifted";
    EXPECT_EQ(qRed(shown.pixel(18, 20)), 50) << "negative detail is dropped";
    // The working picture holds the detail only, so a place without positive detail is 0 there and
    // not the source's 50.
    EXPECT_EQ(qRed(adjuster.workingPicture().pixel(18, 20)), 0);
}

TEST(ColourAdjust, EmptyPictureIsNotValid)
{
    // Braces are needed: with round brackets this line would declare a function instead of an
    // object.
    ColourAdjuster adjuster{QImage()};
    EXPECT_FALSE(adjuster.isValid());
    // Without a picture even a slider off its neutral position gives no result, and relief gives a
    // null picture.
    EXPECT_FALSE(adjuster.brightness(5).has_value());
    EXPECT_TRUE(adjuster.relief().isNull());
}

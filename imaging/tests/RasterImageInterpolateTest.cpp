/*
 * Checks how RasterImage reads colours between pixels and over fractional rectangles, for each
 * interpolation method and each rule for positions outside the picture. Expected values come from
 * several sides: a constant picture, a bilinear formula written out, OpenCV's remap, and dense
 * sampling of the area. Two coordinate conventions meet here: interpolatedColour puts the centre
 * of pixel i at i, while averageColour lets pixel i cover i to i + 1. Colours are weighted by
 * alpha in both, and the last test checks the kernel functions by themselves.
 */
#include <imaging/RasterImage.h>

#include "RasterTestImages.h"
#include <imaging/RasterKernels.h>

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

using dib::RGBQUAD;
using Method = RasterImage::Interpolation;
using Rule = RasterImage::OutsideRule;

namespace {

// The constant-picture and periodicity tests loop over this list, so a new method is covered by
// them only once it is added here.
const Method kAllMethods[] = {Method::Nearest,  Method::Bilinear, Method::BSpline,  Method::Bicubic,
                              Method::GeneralCubic, Method::Lanczos, Method::Box,  Method::Hermite,
                              Method::HermiteScaled, Method::Sinc, Method::Blackman, Method::Bessel,
                              Method::Gaussian, Method::Quadratic, Method::Mitchell, Method::CatmullRom};
const Rule kAllRules[] = {Rule::FixedColour, Rule::Background, Rule::Transparent,
                          Rule::Wrap,        Rule::Repeat,     Rule::Mirror};

RasterImage noisy(int w, int h, uint32_t seed = 7)
{
    return rastertest::noisy(w, h, seed);
}

using rastertest::toMat;

int maxDiff(RGBQUAD a, cv::Vec3b b)
{
    // The subtraction is done in int, so 10 - 20 gives -10 and does not wrap. Alpha takes no part,
    // and the OpenCV pixel is in blue, green, red order.
    return std::max({std::abs(a.rgbBlue - b[0]), std::abs(a.rgbGreen - b[1]), std::abs(a.rgbRed - b[2])});
}

} // namespace

TEST(RasterImageInterpolation, ConstantImageGivesTheConstantEverywhere)
{
    RasterImage img{5, 4, 24};
    const RGBQUAD c{40, 90, 200, 0};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            img.setColourAt(x, y, c);
    // With the background and the fill both equal to the picture, a sample from outside has the
    // same colour too. A difference can then only come from weights that do not add up to one
    // after scaling.
    img.setBackgroundColour(c);
    for (Method m : kAllMethods)
        for (Rule r : kAllRules)
            for (float x : {-7.3f, -0.5f, 0.0f, 1.25f, 2.5f, 4.0f, 4.9f, 11.0f})
                for (float y : {-2.75f, 0.0f, 1.6f, 3.0f, 6.5f}) {
                    RGBQUAD got = img.interpolatedColour(x, y, m, r, c);
                    ASSERT_EQ(got.rgbBlue, c.rgbBlue) << int(m) << " " << int(r) << " " << x << "," << y;
                    ASSERT_EQ(got.rgbGreen, c.rgbGreen);
                    ASSERT_EQ(got.rgbRed, c.rgbRed);
                    // Under this rule samples from outside lower the alpha, so only the colour is
                    // fixed.
                    if (r != Rule::Transparent) {
                        ASSERT_EQ(got.rgbReserved, 255);
                    }
                }
}

TEST(RasterImageInterpolation, InterpolatingKernelsHitThePixels)
{
    const RasterImage img = noisy(6, 5);
    // These kernels vanish at whole distances other than 0, so at a pixel only that pixel counts.
    // HermiteScaled is 0.92 at 0 and qualifies because the sum of weights is divided out. The five
    // methods left out blend in neighbours even there; the B-spline gives the pixel itself just
    // 2/3.
    for (Method m : {Method::Nearest, Method::Bilinear, Method::Bicubic, Method::GeneralCubic, Method::Lanczos,
                     Method::Box, Method::Hermite, Method::HermiteScaled, Method::Sinc, Method::Blackman,
                     Method::CatmullRom})
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                RGBQUAD want = img.colourAt(x, y, false);
                // colourAt is asked without alpha here, while an opaque interpolated colour
                // reports 255.
                want.rgbReserved = 255;
                ASSERT_EQ(img.interpolatedColour(float(x), float(y), m, Rule::Mirror), want) << int(m);
            }
}

TEST(RasterImageInterpolation, BilinearByHand)
{
    const RasterImage img = noisy(7, 6);
    int exact = 0, total = 0;
    for (float y = 0.0f; y <= 5.0f; y += 0.37f)
        for (float x = 0.0f; x <= 6.0f; x += 0.29f) {
            const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
            const double fx = x - x0, fy = y - y0;
            // Follows Rule::Repeat on the high side only, which is enough because x and y start at
            // 0 and grow.
            auto at = [&](int i, int j) { return img.colourAt(std::min(i, 6), std::min(j, 5), false); };
            const RGBQUAD got = img.interpolatedColour(x, y, Method::Bilinear, Rule::Repeat);
            for (int ch = 0; ch < 3; ++ch) {
                auto v = [&](RGBQUAD q) { return ch == 0 ? q.rgbBlue : ch == 1 ? q.rgbGreen : q.rgbRed; };
                const double want = (1 - fx) * (1 - fy) * v(at(x0, y0)) + fx * (1 - fy) * v(at(x0 + 1, y0))
                    + (1 - fx) * fy * v(at(x0, y0 + 1)) + fx * fy * v(at(x0 + 1, y0 + 1));
                // Rounding to a whole level costs up to 0.5, and the extra 0.001 covers float
                // arithmetic.
                ASSERT_NEAR(v(got), want, 0.5 + 1e-3) << x << "," << y;
                exact += v(got) == int(std::floor(want + 0.5));
                ++total;
            }
        }
    // A value next to a half, such as 41.49999, may round either way in float, so a few results
    // are allowed to miss the exact rounding. Truncation would stay far below this share.
    EXPECT_GT(exact, total * 98 / 100);
}

TEST(RasterImageInterpolation, MatchesOpenCvRemapForEachEdgeRule)
{
    const RasterImage img = noisy(9, 7);
    const cv::Mat src = toMat(img);
    const RGBQUAD fill{10, 20, 30, 0};
    // BORDER_REFLECT repeats the edge pixel, as Mirror does when it sends -1 to 0.
    // BORDER_REFLECT_101 would send -1 to 1 and not match.
    struct Border {
        Rule rule;
        int cv;
    } borders[] = {{Rule::Repeat, cv::BORDER_REPLICATE}, {Rule::Wrap, cv::BORDER_WRAP},
                   {Rule::Mirror, cv::BORDER_REFLECT}, {Rule::FixedColour, cv::BORDER_CONSTANT}};
    struct Kind {
        Method method;
        int cv;
    } kinds[] = {{Method::Bilinear, cv::INTER_LINEAR}, {Method::GeneralCubic, cv::INTER_CUBIC}};
    // Positions on OpenCV's 1/32 grid so that its fixed-point tables are exact.
    std::vector<cv::Point2f> points;
    // Positions run from -2.81 to 9.91 across and from -2.5 to 7.66 down the 9 x 7 picture, so the
    // kernels reach over all four borders. The step 11 shares no factor with 32, so the 38 columns
    // pass through all 32 fractions.
    for (int j = -80; j <= 8 * 32; j += 13)
        for (int i = -90; i <= 10 * 32; i += 11)
            points.emplace_back(i / 32.0f, j / 32.0f);
    // The maps have a single row, so remap returns a strip in which column n belongs to points[n].
    cv::Mat mapX(1, int(points.size()), CV_32F), mapY(1, int(points.size()), CV_32F);
    for (size_t k = 0; k < points.size(); ++k) {
        mapX.at<float>(0, int(k)) = points[k].x;
        mapY.at<float>(0, int(k)) = points[k].y;
    }
    for (const Border& b : borders)
        for (const Kind& k : kinds) {
            cv::Mat out;
            cv::remap(src, out, mapX, mapY, k.cv, b.cv, cv::Scalar(fill.rgbBlue, fill.rgbGreen, fill.rgbRed));
            int worst = 0;
            for (size_t n = 0; n < points.size(); ++n)
                worst = std::max(worst, maxDiff(img.interpolatedColour(points[n].x, points[n].y, k.method, b.rule, fill),
                                                out.at<cv::Vec3b>(0, int(n))));
            // One level is allowed because the two sides may round differently.
            EXPECT_LE(worst, 1) << int(k.method) << " rule " << int(b.rule);
        }
}

TEST(RasterImageInterpolation, WrapIsPeriodicAndNearestRounds)
{
    const RasterImage img = noisy(5, 3);
    for (Method m : kAllMethods)
        for (float x : {-1.125f, 0.5f, 2.375f, 4.75f})
            for (float y : {-0.25f, 1.0f, 2.625f}) {
                const RGBQUAD a = img.interpolatedColour(x, y, m, Rule::Wrap);
                EXPECT_EQ(a, img.interpolatedColour(x + 5.0f, y, m, Rule::Wrap)) << int(m);
                EXPECT_EQ(a, img.interpolatedColour(x - 10.0f, y + 6.0f, m, Rule::Wrap)) << int(m);
            }
    RGBQUAD want = img.colourAt(3, 2, false);
    want.rgbReserved = 255;
    // 2.6 rounds to 3 and 1.51 to 2, so the nearest pixel is (3, 2); cutting off the fraction
    // would give (2, 1).
    EXPECT_EQ(img.interpolatedColour(2.6f, 1.51f, Method::Nearest, Rule::Repeat), want);
    EXPECT_EQ(img.interpolatedColour(-2.4f, -0.9f, Method::Nearest, Rule::Wrap), want);  // (-2, -1) wraps to (3, 2)
    // far away: no overflow, the rule still applies
    EXPECT_EQ(img.interpolatedColour(1e30f, 0.0f, Method::Lanczos, Rule::FixedColour, RGBQUAD{1, 2, 3, 0}),
              (RGBQUAD{1, 2, 3, 255}));
    // Neither colour is checked: the two calls only have to return for coordinates far outside the
    // range of int32_t.
    img.interpolatedColour(-3e25f, 7e20f, Method::Sinc, Rule::Wrap);
    img.interpolatedColour(-3e25f, 7e20f, Method::Bessel, Rule::Mirror);
    // Comparisons with NaN are false, so a test for being outside does not catch it by itself. The
    // answer has to be all zero, alpha included.
    EXPECT_EQ(img.interpolatedColour(NAN, 0.0f, Method::Bilinear, Rule::Repeat), (RGBQUAD{0, 0, 0, 0}));
    RasterImage none;
    EXPECT_EQ(none.interpolatedColour(0.0f, 0.0f, Method::Bilinear, Rule::Repeat), (RGBQUAD{0, 0, 0, 0}));
}

TEST(RasterImageInterpolation, AdjustmentForEachRule)
{
    const RasterImage img{5, 3, 8};
    // The width is 5. Mirror repeats every 10 positions: 5 goes back to 4, 6 to 3, and 10 starts
    // again at 0. Where ok is false the position must come back unchanged.
    struct IntCase {
        Rule rule;
        int32_t in, out;
        bool ok;
    } cases[] = {
        {Rule::Wrap, -1, 4, true},   {Rule::Wrap, 5, 0, true},     {Rule::Wrap, -6, 4, true},
        {Rule::Repeat, -3, 0, true}, {Rule::Repeat, 9, 4, true},   {Rule::Mirror, -1, 0, true},
        {Rule::Mirror, -2, 1, true}, {Rule::Mirror, 5, 4, true},   {Rule::Mirror, 6, 3, true},
        {Rule::Mirror, 10, 0, true}, {Rule::FixedColour, 2, 2, true}, {Rule::Background, 5, 5, false},
        {Rule::Transparent, -1, -1, false},
    };
    for (const IntCase& c : cases) {
        int32_t x = c.in, y = 1;
        EXPECT_EQ(img.adjustPosition(x, y, c.rule), c.ok) << int(c.rule) << " " << c.in;
        EXPECT_EQ(x, c.out) << int(c.rule) << " " << c.in;
        EXPECT_EQ(y, 1);
    }
    // INT32_MIN has no positive counterpart in 32 bits, so mirroring cannot simply negate it.
    int32_t x = INT32_MIN, y = INT32_MAX;
    EXPECT_TRUE(img.adjustPosition(x, y, Rule::Mirror));
    EXPECT_TRUE(img.isInside(x, y));

    // Pixels reach half a unit past their centres, so Mirror folds at 4.5 and -0.5: 5.2 becomes 9
    // - 5.2 = 3.8, and -1.5 becomes 0.5. Repeat stops at the last centre, 4.0.
    struct FloatCase {
        Rule rule;
        float in, out;
    } fcases[] = {{Rule::Wrap, -0.25f, 4.75f}, {Rule::Wrap, 12.5f, 2.5f}, {Rule::Repeat, -0.25f, 0.0f},
                  {Rule::Repeat, 4.5f, 4.0f},  {Rule::Mirror, 5.2f, 3.8f}, {Rule::Mirror, -1.5f, 0.5f}};
    for (const FloatCase& c : fcases) {
        float fx = c.in, fy = 1.0f;
        EXPECT_TRUE(img.adjustPosition(fx, fy, c.rule));
        EXPECT_NEAR(fx, c.out, 1e-5) << int(c.rule) << " " << c.in;
    }
    // The last pixel ends at 4.5, so 4.6 is outside while 4.4 still belongs to column 4.
    float fx = 4.6f, fy = 0.0f;
    EXPECT_FALSE(img.adjustPosition(fx, fy, Rule::FixedColour));
    fx = 4.4f;
    EXPECT_TRUE(img.adjustPosition(fx, fy, Rule::FixedColour));
    // Infinity has no remainder by the width, so even Wrap must refuse it.
    fx = INFINITY;
    EXPECT_FALSE(img.adjustPosition(fx, fy, Rule::Wrap));
}

TEST(RasterImageInterpolation, AverageOfFractionalRectangleMatchesSupersampling)
{
    const RasterImage img = noisy(6, 5);
    const RGBQUAD fill{200, 100, 0, 0};
    struct Rect {
        float l, b, r, t;
    } rects[] = {{0.0f, 0.0f, 6.0f, 5.0f}, {0.25f, 1.5f, 3.75f, 2.125f}, {-1.5f, -0.5f, 2.0f, 1.0f},
                 {4.5f, 3.25f, 8.0f, 7.5f}, {2.0f, 2.0f, 2.5f, 2.5f}};
    for (Rule rule : kAllRules)
        for (const Rect& rc : rects) {
            // The corners are multiples of 1/8, so 64 samples a unit fit the rectangles and pixel
            // borders exactly and the sampled shares equal the true areas.
            const int n = 64;  // samples per unit
            // colours weighted by alpha (the Transparent rule's outside samples have alpha 0)
            double acc[3] = {0, 0, 0};
            double count = 0;
            for (int j = 0; j < int((rc.t - rc.b) * n); ++j)
                for (int i = 0; i < int((rc.r - rc.l) * n); ++i) {
                    // Samples sit in the middle of their cells, so none falls on a border between
                    // pixels.
                    const double px = rc.l + (i + 0.5) / n, py = rc.b + (j + 0.5) / n;
                    const RGBQUAD c = img.colourUnderRule(int32_t(std::floor(px)), int32_t(std::floor(py)), rule, fill);
                    const double a = c.rgbReserved;
                    acc[0] += a * c.rgbBlue, acc[1] += a * c.rgbGreen, acc[2] += a * c.rgbRed;
                    count += a;
                }
            // Each rectangle overlaps the picture, so count is above zero even when the outside
            // samples weigh nothing.
            const RGBQUAD got = img.averageColour(rc.l, rc.b, rc.r, rc.t, rule, fill);
            EXPECT_NEAR(got.rgbBlue, acc[0] / count, 0.51) << int(rule) << " " << rc.l;
            EXPECT_NEAR(got.rgbGreen, acc[1] / count, 0.51) << int(rule) << " " << rc.l;
            EXPECT_NEAR(got.rgbRed, acc[2] / count, 0.51) << int(rule) << " " << rc.l;
            // reversed corners give the same
            EXPECT_EQ(got, img.averageColour(rc.r, rc.t, rc.l, rc.b, rule, fill));
        }
    // shifted by whole periods under Wrap
    EXPECT_EQ(img.averageColour(0.3f, 0.7f, 2.9f, 3.1f, Rule::Wrap),
              img.averageColour(6.3f, -4.3f, 8.9f, -1.9f, Rule::Wrap));
    // no area: the pixel under the point
    RGBQUAD want = img.colourAt(2, 3, false);
    // Averages report full alpha for an opaque picture, while colourAt was asked without it.
    want.rgbReserved = 255;
    EXPECT_EQ(img.averageColour(2.5f, 3.5f, 2.5f, 3.5f, Rule::Repeat), want);
    // A rectangle this wide is refused with an all-zero colour and is not walked column by column.
    EXPECT_EQ(img.averageColour(-1e12f, 0.0f, 1.0f, 1.0f, Rule::Repeat), (RGBQUAD{0, 0, 0, 0}));
    RasterImage none;
    EXPECT_EQ(none.averageColour(0, 0, 1, 1, Rule::Repeat), (RGBQUAD{0, 0, 0, 0}));
}

TEST(RasterImageInterpolation, AlphaAndIndexedImages)
{
    RasterImage img{4, 1, 8};
    img.setGreyPalette();
    for (int x = 0; x < 4; ++x)
        img.setIndexAt(x, 0, uint8_t(x * 60));
    img.createAlpha();
    img.setAlphaAt(1, 0, 0);
    // Position 0.5 lies midway between the centres of pixels 0 and 1, so each weighs one half
    // before alpha counts.
    const RGBQUAD c = img.interpolatedColour(0.5f, 0.0f, Method::Bilinear, Rule::Repeat);
    EXPECT_EQ(c.rgbRed, 0);  // the transparent neighbour lends no colour
    EXPECT_EQ(c.rgbReserved, 128);  // (255 + 0) / 2 rounded
    img.setAlphaAt(1, 0, 85);
    const RGBQUAD d = img.interpolatedColour(0.5f, 0.0f, Method::Bilinear, Rule::Repeat);
    EXPECT_EQ(d.rgbRed, 15);  // (0 x 255 + 60 x 85) / (255 + 85)
    EXPECT_EQ(d.rgbReserved, 170);
    // The rectangle covers pixels 0 and 1 completely, which gives the same two weights as the
    // interpolation above.
    EXPECT_EQ(img.averageColour(0.0f, 0.0f, 2.0f, 1.0f, Rule::Repeat), d);
    // Transparent rule: half outside gives half alpha
    RasterImage rgb = noisy(3, 3);
    // Half of the weight falls on column -1, outside the picture: 255 / 2 = 127.5 rounds to 128.
    // At -3 the kernel touches no pixel at all.
    EXPECT_EQ(rgb.interpolatedColour(-0.5f, 1.0f, Method::Bilinear, Rule::Transparent).rgbReserved, 128);
    EXPECT_EQ(rgb.interpolatedColour(1.0f, 1.0f, Method::Bilinear, Rule::Transparent).rgbReserved, 255);
    EXPECT_EQ(rgb.interpolatedColour(-3.0f, 1.0f, Method::Bilinear, Rule::Transparent).rgbReserved, 0);
    // the fill colour does not bleed into the half-covered edge
    RGBQUAD edge = rgb.interpolatedColour(-0.5f, 1.0f, Method::Bilinear, Rule::Transparent, RGBQUAD{0, 0, 0, 0});
    // Only the colours are to be compared, and inside is read without alpha.
    edge.rgbReserved = 0;
    RGBQUAD inside = rgb.colourAt(0, 1, false);
    EXPECT_EQ(edge, inside);
}

TEST(RasterKernels, BSplineAndScaledHermite)
{
    for (float t = 0.0f; t < 1.0f; t += 0.0625f) {
        float sum = 0.0f;
        // The kernel reaches 2 units each way, so shifts from -3 to 3 take in each term that is
        // not zero. At t = 0 the sum is 1/6 + 2/3 + 1/6 = 1.
        for (int k = -3; k <= 3; ++k)
            sum += rasterkernels::bSpline(t - float(k));
        EXPECT_NEAR(sum, 1.0f, 1e-5);
    }
    EXPECT_NEAR(rasterkernels::bSpline(0.0f), 2.0f / 3.0f, 1e-6);
    EXPECT_NEAR(rasterkernels::bSpline(1.0f), 1.0f / 6.0f, 1e-6);
    // The scaled weights add up to 0.92, not 1, so whoever uses them has to divide by their sum.
    EXPECT_FLOAT_EQ(rasterkernels::hermiteScaled(0.0f), 0.92f);
    EXPECT_FLOAT_EQ(rasterkernels::hermiteScaled(0.5f), 0.92f * 0.5f);
}

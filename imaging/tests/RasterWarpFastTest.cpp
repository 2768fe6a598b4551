// The fast paths of rotation, skew, resampling and area shrinking (24-bit, no alpha)
// against plain per-pixel references: every channel within one level, and at least
// 97 in 100 equal (float sums against double ones differ only next to a rounding
// boundary, and averages of whole levels often sit right on one).
#include <imaging/RasterImage.h>

#include "RasterTestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using dib::RGBQUAD;
using Method = RasterImage::Interpolation;
using Rule = RasterImage::OutsideRule;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Smooth picture with some noise, so that interpolation errors would show.
RasterImage picture(int w, int h, uint32_t seed)
{
    RasterImage img = rastertest::noisy(w, h, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Blue and green are ramps that wrap at 256, with noise of up to 31 and 63 added; red
            // is noise alone. The wraps and the noise give steep steps, where a slightly wrong
            // sample position shows most.
            const RGBQUAD n = img.colourAt(x, y, false);
            img.setColourAt(x, y,
                            RGBQUAD{uint8_t((x * 7 + y * 3 + n.rgbBlue / 8) % 256), uint8_t((x * y / 5 + n.rgbGreen / 4) % 256),
                                    uint8_t(n.rgbRed), 0});
        }
    return img;
}

// Counts channels, not pixels: each pixel adds three to total.
struct Agreement {
    int worst = 0;
    long equal = 0, total = 0;
};

// Compares got with want(x, y) channel by channel.
Agreement compare(const RasterImage& got, const std::function<RGBQUAD(int32_t, int32_t)>& want)
{
    Agreement a;
    for (int32_t y = 0; y < got.height(); ++y)
        for (int32_t x = 0; x < got.width(); ++x) {
            // The reference is computed anew for each result pixel, so want() must depend on x and
            // y only.
            const RGBQUAD g = got.colourAt(x, y, false), w = want(x, y);
            const int d[3] = {std::abs(g.rgbBlue - w.rgbBlue), std::abs(g.rgbGreen - w.rgbGreen),
                              std::abs(g.rgbRed - w.rgbRed)};
            for (int v : d) {
                a.worst = std::max(a.worst, v);
                a.equal += v == 0;
                ++a.total;
            }
        }
    return a;
}

void expectClose(const Agreement& a, const std::string& what)
{
    EXPECT_LE(a.worst, 1) << what;
    // Cross-multiplying keeps the test in whole numbers: of 300 channels at least 291 must be
    // equal, as 291 * 100 = 300 * 97.
    EXPECT_GE(a.equal * 100, a.total * 97) << what << ": " << a.equal << " of " << a.total;
}

inline uint8_t rounded(double v)
{
    // Kernels with negative parts can overshoot, and converting a double outside the range to
    // uint8_t is undefined, so the clamp comes before the cast: -3.2 becomes 0 and 258.4 becomes
    // 255.
    return uint8_t(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

// Plain resampling: a two-dimensional weighted sum per result pixel, taps beyond the
// edges folded onto the edge pixels, weights normalised.
RGBQUAD plainResample(const RasterImage& img, int32_t nw, int32_t nh, Method m, int32_t dx, int32_t dy)
{
    auto axis = [&](int32_t n, int32_t count, int32_t d, std::vector<std::pair<int32_t, double>>& taps) {
        // scale is the number of source pixels per result pixel. When shrinking from 61 to 20 it
        // is 3.05 and the kernel is widened by as much, so that no source pixel is skipped; when
        // enlarging, stretch stays 1 and the kernel keeps its own width.
        const double scale = double(n) / count, stretch = std::max(1.0, scale);
        // Result pixel centres are mapped to source pixel indices. At scale 3.05, pixel 0 has its
        // centre at 0.5 * 3.05 - 0.5 = 1.025.
        const double centre = (d + 0.5) * scale - 0.5, reach = RasterImage::interpolationRadius(m) * stretch;
        double sum = 0.0;
        for (int32_t i = int32_t(std::floor(centre - reach)); i <= int32_t(std::ceil(centre + reach)); ++i) {
            const double k = RasterImage::interpolationKernel(m, float((centre - i) / stretch));
            // Positions outside the picture are clamped, so an edge pixel can appear in the list
            // several times and its weights add up.
            taps.emplace_back(std::clamp(i, 0, n - 1), k);
            // The sum includes the folded taps; dividing by it makes the weights add up to 1, so a
            // flat area keeps its level.
            sum += k;
        }
        for (auto& t : taps)
            t.second /= sum;
    };
    std::vector<std::pair<int32_t, double>> tx, ty;
    axis(img.width(), nw, dx, tx);
    axis(img.height(), nh, dy, ty);
    double acc[3] = {0, 0, 0};
    for (const auto& v : ty)
        for (const auto& h : tx) {
            const RGBQUAD c = img.colourAt(h.first, v.first, false);
            // The kernel is separable, so the weight of a source pixel is the product of its
            // column and row weights.
            const double w = h.second * v.second;
            acc[0] += w * c.rgbBlue;
            acc[1] += w * c.rgbGreen;
            acc[2] += w * c.rgbRed;
        }
    return RGBQUAD{rounded(acc[0]), rounded(acc[1]), rounded(acc[2]), 0};
}

} // namespace

TEST(RasterWarpFast, BilinearRotationMatchesThePlainSamples)
{
    // Both sides are odd, so the centre of rotation falls on the middle of a pixel and not between
    // two.
    RasterImage img = picture(73, 41, 5);
    const RGBQUAD fill{10, 200, 30, 0};
    for (float degrees : {15.0f, -3.0f, 90.0f, 137.5f, 0.4f})
        for (bool keepSize : {true, false})
            for (Rule rule : {Rule::FixedColour, Rule::Background, Rule::Repeat, Rule::Mirror, Rule::Wrap}) {
                RasterImage out(0);
                ASSERT_TRUE(img.rotate(degrees, Method::Bilinear, rule, fill, keepSize, &out));
                ASSERT_FALSE(out.hasAlpha());
                // the plain reference: the rotation's mapping, one interpolated colour per pixel
                const double a = double(degrees) * kPi / 180.0, cs = std::cos(a), sn = std::sin(a);
                const double cx = img.width() / 2.0, cy = img.height() / 2.0;
                // The centre comes from the actual result size, so the same mapping serves both
                // the kept and the enlarged canvas.
                const double ncx = out.width() / 2.0, ncy = out.height() / 2.0;
                const Agreement agreement = compare(out, [&](int32_t x, int32_t y) {
                    // Adding 0.5 moves to the pixel centre, and the - 0.5 below returns to pixel
                    // indices. The rotation runs backwards, from the result to the source. At 0
                    // degrees with the size kept, the terms cancel and pixel x reads source x.
                    const double dx = x + 0.5 - ncx, dy = y + 0.5 - ncy;
                    return img.interpolatedColour(float(dx * cs + dy * sn + cx - 0.5),
                                                  float(-dx * sn + dy * cs + cy - 0.5), Method::Bilinear, rule, fill);
                });
                expectClose(agreement, std::to_string(degrees) + " keep " + std::to_string(keepSize) + " rule "
                                           + std::to_string(int(rule)));
            }
}

TEST(RasterWarpFast, BilinearSkewMatchesThePlainSamples)
{
    RasterImage img = picture(50, 37, 9);
    for (Rule rule : {Rule::FixedColour, Rule::Repeat}) {
        RasterImage out(0);
        // The point (20, 10) stays fixed. Ten rows further on, at (20, 20), the sample comes from
        // column 20 + 0.27 * 10 = 22.7 of row 20.
        ASSERT_TRUE(img.skew(0.27f, -0.13f, 20, 10, Method::Bilinear, rule, RGBQUAD{1, 2, 3, 0}, &out));
        expectClose(compare(out,
                            [&](int32_t x, int32_t y) {
                                // The slopes are written as floats and then widened, so that the
                                // reference uses the same rounded values as the call; the double
                                // 0.27 is a slightly different number.
                                return img.interpolatedColour(float(x + double(0.27f) * (y - 10.0)), float(y + double(-0.13f) * (x - 20.0)),
                                                              Method::Bilinear, rule, RGBQUAD{1, 2, 3, 0});
                            }),
                    "skew rule " + std::to_string(int(rule)));
    }
}

TEST(RasterWarpFast, ResamplingMatchesThePlainTwoDimensionalSum)
{
    RasterImage img = picture(61, 47, 13);
    // Between them the cases shrink and enlarge each axis, alone and together. The one with
    // unchanged size still goes through the kernel in the reference and is not taken as a plain
    // copy.
    struct Case {
        Method method;
        int32_t w, h;
    } cases[] = {
        {Method::GeneralCubic, 183, 141},  // enlarging: rows first
        {Method::GeneralCubic, 20, 15},    // shrinking: columns first
        {Method::Bilinear, 97, 30},        // wider and lower
        {Method::Lanczos, 40, 90},         // narrower and taller
        {Method::Mitchell, 61, 47},
        {Method::Box, 17, 13},
    };
    for (const Case& c : cases) {
        RasterImage out(0);
        ASSERT_TRUE(img.resample(uint32_t(c.w), uint32_t(c.h), c.method, &out));
        ASSERT_EQ(out.width(), c.w);
        ASSERT_EQ(out.height(), c.h);
        // The reference works from the source in one step, without rounding in between, so an
        // intermediate result rounded to whole levels would show up as lost agreement.
        expectClose(compare(out, [&](int32_t x, int32_t y) { return plainResample(img, c.w, c.h, c.method, x, y); }),
                    "method " + std::to_string(int(c.method)) + " to " + std::to_string(c.w) + "x"
                        + std::to_string(c.h));
    }
}

TEST(RasterWarpFast, AreaShrinkMatchesThePlainAverages)
{
    RasterImage img = picture(96, 54, 17);
    for (auto size : {std::pair<int32_t, int32_t>{32, 18}, {25, 50}, {96, 7}, {1, 1}, {41, 29}}) {
        RasterImage out(0);
        ASSERT_TRUE(img.shrinkAreaAverage(uint32_t(size.first), uint32_t(size.second), &out));
        // Source pixels per result pixel. To 32 x 18 this is exactly 3 x 3 whole pixels; to 25 x
        // 50 it is 3.84 x 1.08, so the areas cut through pixels, which must then count in part. To
        // 1 x 1 the whole picture is averaged.
        const double sx = 96.0 / size.first, sy = 54.0 / size.second;
        expectClose(compare(out,
                            [&](int32_t x, int32_t y) {
                                // These are edge coordinates, with source pixel x reaching from x
                                // to x + 1, so no half-pixel shift is needed here. Neighbouring
                                // areas share their edge, which leaves no gap and no overlap.
                                return img.averageColour(float(x * sx), float(y * sy), float((x + 1) * sx),
                                                         float((y + 1) * sy), Rule::Repeat);
                            }),
                    std::to_string(size.first) + "x" + std::to_string(size.second));
    }
}

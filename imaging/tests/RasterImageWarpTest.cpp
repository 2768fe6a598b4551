/*
 * Checks the geometric operations of RasterImage: rotation, resampling, area shrinking, skewing,
 * expanding, thumbnails and circular distortions. Seeded noise goes in, and the pixels that come
 * out are compared with OpenCV, with a sum worked out by hand, or with another RasterImage method
 * that should give the same picture. Successful calls given an output image leave the source for
 * the next check, while those without one replace the source, so later lines of a test can depend
 * on its new size. Tolerances just above 0.5 allow for rounding to whole bytes, and a tolerance of
 * 1 for two results rounded separately.
 */
#include <imaging/RasterImage.h>

#include "RasterTestImages.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

using dib::RGBQUAD;
using Method = RasterImage::Interpolation;
using Rule = RasterImage::OutsideRule;
using Distortion = RasterImage::CircularDistortion;

namespace {

// Run as a whole by the constant-colour test, which holds whatever the shape of the kernel. The
// other tests pick the methods that suit their reference.
const Method kAllMethods[] = {Method::Nearest,  Method::Bilinear, Method::BSpline,  Method::Bicubic,
                              Method::GeneralCubic, Method::Lanczos, Method::Box,  Method::Hermite,
                              Method::HermiteScaled, Method::Sinc, Method::Blackman, Method::Bessel,
                              Method::Gaussian, Method::Quadratic, Method::Mitchell, Method::CatmullRom};

RasterImage noisy(int w, int h, uint32_t seed = 3)
{
    return rastertest::noisy(w, h, seed);
}

using rastertest::toMat;

// Returns the largest difference in any colour channel. OpenCV keeps its channels in the order
// blue, green, red, hence b[0] against rgbBlue. A size mismatch is recorded as a failure but does
// not stop the loop, which follows the size of ref.
int worstAgainst(const RasterImage& img, const cv::Mat& ref)
{
    EXPECT_EQ(img.width(), ref.cols);
    EXPECT_EQ(img.height(), ref.rows);
    int worst = 0;
    for (int y = 0; y < ref.rows; ++y)
        for (int x = 0; x < ref.cols; ++x) {
            const RGBQUAD a = img.colourAt(x, y, false);
            const cv::Vec3b b = ref.at<cv::Vec3b>(y, x);
            worst = std::max({worst, std::abs(a.rgbBlue - b[0]), std::abs(a.rgbGreen - b[1]),
                              std::abs(a.rgbRed - b[2])});
        }
    return worst;
}

// Sizes are compared first, so the loops never read b outside its bounds. Only colours are
// compared; tests that care about alpha read it through alphaAt.
bool samePixels(const RasterImage& a, const RasterImage& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.colourAt(x, y, false) != b.colourAt(x, y, false))
                return false;
    return true;
}

// Bilinear sample with clamped edges, by hand.
double bilinear(const RasterImage& img, double sx, double sy, int ch)
{
    // Channel 0 is blue, 1 is green and any other value is red. Clamping here lets the four reads
    // below go past an edge, where they repeat the border pixel.
    auto v = [&](int i, int j) {
        const RGBQUAD q = img.colourAt(std::clamp(i, 0, img.width() - 1), std::clamp(j, 0, img.height() - 1), false);
        return double(ch == 0 ? q.rgbBlue : ch == 1 ? q.rgbGreen : q.rgbRed);
    };
    // Whole coordinates are pixel centres. Rounding down, not towards zero, keeps the weights
    // within 0 to 1 left of the picture too: sx = -0.25 gives x0 = -1 and fx = 0.75, while
    // truncation would give a negative weight.
    const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
    const double fx = sx - x0, fy = sy - y0;
    return (1 - fx) * (1 - fy) * v(x0, y0) + fx * (1 - fy) * v(x0 + 1, y0) + (1 - fx) * fy * v(x0, y0 + 1)
        + fx * fy * v(x0 + 1, y0 + 1);
}

} // namespace

TEST(RasterImageWarp, RotationQuarterTurnAndIdentity)
{
    RasterImage img = noisy(7, 4);
    RasterImage turned(0);
    ASSERT_TRUE(img.turnCounterClockwise(&turned));
    RasterImage src(img, true, false, false);
    // These kernels weigh 1 at their centre and 0 at the other whole distances, so a turn that
    // lands on pixel centres must return the source pixels exactly. A smoothing kernel such as
    // BSpline would blur even at 0 degrees. The 7 x 4 size also shows whether width and height are
    // swapped.
    for (Method m : {Method::Nearest, Method::Bilinear, Method::GeneralCubic, Method::Lanczos}) {
        RasterImage rotated(0);
        ASSERT_TRUE(src.rotate(90.0f, m, Rule::Repeat, RGBQUAD{}, false, &rotated));
        EXPECT_TRUE(samePixels(rotated, turned)) << int(m);
        RasterImage same(0);
        ASSERT_TRUE(src.rotate(0.0f, m, Rule::Repeat, RGBQUAD{}, false, &same));
        EXPECT_TRUE(samePixels(same, img)) << int(m);
    }
    // nearest at any angle agrees with the plain nearest-pixel rotation, uncovered corners included
    RasterImage a(img, true, false, false), b(img, true, false, false);
    // The one-argument rotate takes no fill colour, so the uncovered corners can agree only
    // through the background colour, set alike on both copies. The second call passes an empty
    // fill colour, which Rule::Background must ignore.
    a.setBackgroundColour(RGBQUAD{4, 5, 6, 0});
    b.setBackgroundColour(RGBQUAD{4, 5, 6, 0});
    ASSERT_TRUE(a.rotate(30.0f));
    ASSERT_TRUE(b.rotate(30.0f, Method::Nearest, Rule::Background, RGBQUAD{}));
    EXPECT_EQ(a.colourAt(0, 0, false), (RGBQUAD{4, 5, 6, 0}));
    ASSERT_EQ(a.width(), b.width());
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += a.colourAt(x, y, false) != b.colourAt(x, y, false);
    // One pixel may differ, which leaves room for a sample that falls on the border between two
    // source pixels and is rounded either way.
    EXPECT_LE(differ, 1);
}

TEST(RasterImageWarp, RotationFillTransparencyAndCrop)
{
    RasterImage img = noisy(10, 10);
    const RGBQUAD fill{1, 2, 3, 0};
    RasterImage r(0);
    ASSERT_TRUE(img.rotate(45.0f, Method::Bilinear, Rule::FixedColour, fill, false, &r));
    // The diagonal of a 10 x 10 square is 14.14, so the enlarged result is 14 wide and its last
    // pixel is (13, 13).
    EXPECT_EQ(r.width(), 14);
    EXPECT_EQ(r.colourAt(0, 0, false), fill);
    EXPECT_EQ(r.colourAt(13, 13, false), fill);
    RasterImage keep(0);
    // The true argument keeps the original 10 x 10 size. Pixel (0, 0) then lies 4.5 left of and
    // below or above the centre, which turns to a point 6.36 from it along one axis. That is more
    // than a pixel beyond the half width of 5, so its alpha is 0.
    ASSERT_TRUE(img.rotate(45.0f, Method::Bilinear, Rule::Transparent, fill, true, &keep));
    EXPECT_EQ(keep.width(), 10);
    ASSERT_TRUE(keep.hasAlpha());
    EXPECT_EQ(keep.alphaAt(0, 0), 0);
    EXPECT_EQ(keep.alphaAt(5, 5), 255);
    // the centre pixel of the kept-size rotation by hand: rotation about (5, 5) in edge coordinates
    const double a = M_PI / 4, dx = 0.5, dy = 0.5;
    // Maps the result pixel back into the source. Pixel 5 has its centre at 5.5 in edge
    // coordinates, hence dx = dy = 0.5, and the final -0.5 returns to pixel-centre coordinates.
    // With 45 degrees this gives sx = 5.207 and sy = 4.5.
    const double sx = dx * std::cos(a) + dy * std::sin(a) + 5 - 0.5, sy = -dx * std::sin(a) + dy * std::cos(a) + 5 - 0.5;
    EXPECT_NEAR(keep.colourAt(5, 5, false).rgbGreen, bilinear(img, sx, sy, 1), 0.51);
    // a white picture turned with a transparent black surround stays white wherever it shows
    RasterImage white{9, 6, 24};
    white.clear(255);
    RasterImage turned(0);
    ASSERT_TRUE(white.rotate(20.0f, Method::Bilinear, Rule::Transparent, RGBQUAD{0, 0, 0, 0}, false, &turned));
    // Counts border pixels that are only partly covered. If the black surround were mixed into
    // their colour they would turn grey. Requiring more than 10 of them makes sure that the white
    // check above really met soft edges.
    int partly = 0;
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x)
            if (turned.alphaAt(x, y) > 0) {
                ASSERT_EQ(turned.colourAt(x, y, false), (RGBQUAD{255, 255, 255, 0})) << x << "," << y;
                partly += turned.alphaAt(x, y) < 255;
            }
    EXPECT_GT(partly, 10);

    // Right and bottom are exclusive, so the box is 11 - 3 = 8 wide and 9 - 4 = 5 high. Cropping
    // during the rotation must give the same pixels as rotating everything and cropping
    // afterwards.
    const dib::RECT box{3, 4, 11, 9};
    RasterImage cropped(0), manual(0);
    ASSERT_TRUE(img.rotateAndCrop(45.0f, box, Method::Bicubic, Rule::Background, fill, &cropped));
    ASSERT_TRUE(img.rotate(45.0f, Method::Bicubic, Rule::Background, fill, false, &manual));
    ASSERT_TRUE(manual.cropTo(box));
    EXPECT_TRUE(samePixels(cropped, manual));
    EXPECT_EQ(cropped.width(), 8);
    // Left equals right, so the box is empty and the call must fail. No output image is given, so
    // a success would have replaced img.
    EXPECT_FALSE(img.rotateAndCrop(45.0f, dib::RECT{3, 3, 3, 9}, Method::Bicubic, Rule::Background, fill));
    EXPECT_EQ(img.width(), 10);  // left alone on failure
    RasterImage none;
    EXPECT_FALSE(none.rotate(10.0f, Method::Bilinear, Rule::Repeat, fill));
    EXPECT_FALSE(img.rotate(NAN, Method::Bilinear, Rule::Repeat, fill));
}

TEST(RasterImageWarp, IndexedRotationKeepsThePalette)
{
    RasterImage img{9, 5, 4};
    img.fillDefaultPalette();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            img.setIndexAt(x, y, uint8_t((x + y) % 16));
    RasterImage r(0);
    // Bilinear is asked for, but mixed colours would need entries the 16-colour palette may not
    // have. The result must stay 4-bit and keep the palette unchanged.
    ASSERT_TRUE(img.rotate(33.0f, Method::Bilinear, Rule::Mirror, RGBQUAD{}, false, &r));
    EXPECT_EQ(r.bitsPerPixel(), 4);
    EXPECT_TRUE(r.paletteEquals(img));
}

TEST(RasterImageWarp, ResampleMatchesOpenCv)
{
    RasterImage img = noisy(7, 5);
    const cv::Mat src = toMat(img);
    // Bilinear and cubic are compared only when enlarging. When shrinking, resample widens its
    // kernel while cv::resize does not, so the two would differ. Nearest has no such difference
    // and is tried both ways.
    struct Case {
        Method method;
        int cv;
        int w, h;
    } cases[] = {
        {Method::Bilinear, cv::INTER_LINEAR, 17, 13},
        {Method::GeneralCubic, cv::INTER_CUBIC, 19, 11},
        {Method::Nearest, cv::INTER_NEAREST_EXACT, 16, 12},
        {Method::Nearest, cv::INTER_NEAREST_EXACT, 3, 2},
    };
    for (const Case& c : cases) {
        RasterImage out(0);
        ASSERT_TRUE(img.resample(uint32_t(c.w), uint32_t(c.h), c.method, &out));
        cv::Mat ref;
        cv::resize(src, ref, cv::Size(c.w, c.h), 0, 0, c.cv);
        EXPECT_LE(worstAgainst(out, ref), 1) << int(c.method) << " " << c.w;
    }
    // box shrinking by whole factors is the block average
    RasterImage big = noisy(12, 8);
    RasterImage out(0);
    // Each result pixel covers 12 / 4 = 3 columns and 8 / 4 = 2 rows, the case in which INTER_AREA
    // is a plain mean of six pixels.
    ASSERT_TRUE(big.resample(4, 4, Method::Box, &out));
    cv::Mat ref;
    cv::resize(toMat(big), ref, cv::Size(4, 4), 0, 0, cv::INTER_AREA);
    EXPECT_LE(worstAgainst(out, ref), 1);
}

TEST(RasterImageWarp, ResampleShrinkAgainstDirectTwoDimensionalSum)
{
    RasterImage img = noisy(13, 11);
    for (Method m : {Method::Lanczos, Method::Mitchell, Method::Gaussian, Method::Bilinear}) {
        RasterImage out(0);
        ASSERT_TRUE(img.resample(5, 4, m, &out));
        // Source pixels per result pixel, 2.6 across and 2.75 down. Distances are divided by these
        // below, which widens the kernel so that a shrink takes in all the pixels it covers.
        const double scaleX = 13.0 / 5, scaleY = 11.0 / 4;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                // Centre of the result pixel in source pixel coordinates. For x = 0 it is 0.5 x
                // 2.6 - 0.5 = 0.8.
                const double cx = (x + 0.5) * scaleX - 0.5, cy = (y + 0.5) * scaleY - 0.5;
                double acc[3] = {0, 0, 0}, total = 0;
                // Both loops run 20 pixels past each edge to catch the tails of the widened
                // kernel. Positions outside the picture count with the colour of the nearest edge
                // pixel.
                for (int j = -20; j < 31; ++j)
                    for (int i = -20; i < 33; ++i) {
                        const double w = RasterImage::interpolationKernel(m, float((cx - i) / scaleX))
                            * RasterImage::interpolationKernel(m, float((cy - j) / scaleY));
                        if (w == 0.0)
                            continue;
                        const RGBQUAD q = img.colourAt(std::clamp(i, 0, 12), std::clamp(j, 0, 10), false);
                        acc[0] += w * q.rgbBlue, acc[1] += w * q.rgbGreen, acc[2] += w * q.rgbRed;
                        // Kernel values taken at separate points need not add up to 1, so the sums
                        // are divided by their total. Without that the brightness would vary from
                        // pixel to pixel.
                        total += w;
                    }
                const RGBQUAD got = out.colourAt(x, y, false);
                EXPECT_NEAR(got.rgbBlue, acc[0] / total, 0.52) << int(m);
                EXPECT_NEAR(got.rgbGreen, acc[1] / total, 0.52) << int(m);
                EXPECT_NEAR(got.rgbRed, acc[2] / total, 0.52) << int(m);
            }
    }
}

TEST(RasterImageWarp, ResampleKeepsConstantsAndChecksArguments)
{
    RasterImage flat{6, 5, 24};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            flat.setColourAt(x, y, RGBQUAD{33, 66, 99, 0});
    // Weights that add up to 1 leave a single colour exactly as it was, for any kernel, including
    // those with negative lobes. The sizes cover enlarging, shrinking and a single result pixel.
    for (Method m : kAllMethods)
        for (auto size : {std::pair<uint32_t, uint32_t>{13, 9}, {2, 3}, {1, 1}}) {
            RasterImage out(0);
            ASSERT_TRUE(flat.resample(size.first, size.second, m, &out));
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x)
                    ASSERT_EQ(out.colourAt(x, y, false), (RGBQUAD{33, 66, 99, 0})) << int(m);
        }
    RasterImage img = noisy(3, 3);
    EXPECT_FALSE(img.resample(0, 3, Method::Bilinear));
    RasterImage none;
    EXPECT_FALSE(none.resample(3, 3, Method::Bilinear));
    // a tall line made a wide one: with alpha it would need a 40000 x 40000 intermediate, refused,
    // image kept; without, the column pass comes first and needs none
    RasterImage tall{1, 40000, 24};
    tall.createAlpha();
    EXPECT_FALSE(tall.resample(40000, 1, Method::Bilinear));
    EXPECT_STREQ(tall.lastError(), "error39");
    EXPECT_EQ(tall.height(), 40000);
    // Taking the columns first shrinks 1 x 40000 to 1 x 1 before it is widened to 40000 x 1, so no
    // step holds more than the result.
    RasterImage tallOpaque{1, 40000, 24};
    ASSERT_TRUE(tallOpaque.resample(40000, 1, Method::Bilinear));
    EXPECT_EQ(tallOpaque.width(), 40000);
    EXPECT_EQ(tallOpaque.height(), 1);
    // With a single source pixel, every neighbour the kernel reaches for lies outside the picture.
    RasterImage one = noisy(1, 1);
    ASSERT_TRUE(one.resample(5, 3, Method::Lanczos));
    EXPECT_EQ(one.width(), 5);
}

TEST(RasterImageWarp, AreaShrinkMatchesOpenCvAndRefusesEnlarging)
{
    // The sizes include uneven ratios, the unchanged 13 x 11, which does not count as enlarging,
    // and 1 x 1, the mean of the whole picture.
    for (auto size : {std::pair<int, int>{5, 4}, {6, 4}, {13, 11}, {1, 1}, {7, 2}}) {
        RasterImage img = noisy(13, 11, 11);
        RasterImage out(0);
        ASSERT_TRUE(img.shrinkAreaAverage(uint32_t(size.first), uint32_t(size.second), &out));
        cv::Mat ref;
        cv::resize(toMat(img), ref, cv::Size(size.first, size.second), 0, 0, cv::INTER_AREA);
        EXPECT_LE(worstAgainst(out, ref), 1) << size.first << "x" << size.second;
    }
    RasterImage img = noisy(4, 4);
    img.createAlpha();
    img.setAlphaAt(0, 0, 0);
    ASSERT_TRUE(img.shrinkAreaAverage(2, 2));
    EXPECT_EQ(img.alphaAt(0, 0), 191);  // (0 + 3 x 255) / 4 rounded
    // The shrink above worked in place, so img is now 2 x 2 and a width of 3 would enlarge it. The
    // same size is expected after the failed call at the end.
    EXPECT_FALSE(img.shrinkAreaAverage(3, 2));
    // transparent pixels lend no colour to the average (resampling likewise)
    RasterImage pair{2, 1, 24};
    pair.setColourAt(0, 0, RGBQUAD{0, 0, 200, 0});
    pair.createAlpha();
    pair.setAlphaAt(1, 0, 0);
    RasterImage one(0), box(0);
    // Colour is weighted by alpha, so only the opaque red pixel counts and 200 survives; a plain
    // mean with a black neighbour would give 100. Alpha itself is averaged plainly: (255 + 0) / 2
    // = 127.5, rounded to 128.
    ASSERT_TRUE(pair.shrinkAreaAverage(1, 1, &one));
    ASSERT_TRUE(pair.resample(1, 1, Method::Box, &box));
    for (RasterImage* r : {&one, &box}) {
        EXPECT_EQ(r->colourAt(0, 0, false).rgbRed, 200);
        EXPECT_EQ(r->alphaAt(0, 0), 128);
    }
    EXPECT_FALSE(img.shrinkAreaAverage(2, 0));
    EXPECT_EQ(img.width(), 2);
}

TEST(RasterImageWarp, AreaShrinkMatchesThePlainAreaAverage)
{
    // the plain reference: one exact area average per result pixel
    RasterImage img = noisy(17, 13, 21);
    img.createAlpha();
    // Alpha differs from pixel to pixel, so the colour average depends on correct alpha weighting
    // as well as on correct area weighting.
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x)
            img.setAlphaAt(x, y, uint8_t((x * 37 + y * 11) % 256));
    for (auto size : {std::pair<uint32_t, uint32_t>{5, 4}, {16, 3}, {1, 13}, {17, 13}, {2, 1}}) {
        RasterImage out(0);
        ASSERT_TRUE(img.shrinkAreaAverage(size.first, size.second, &out));
        const double sx = 17.0 / size.first, sy = 13.0 / size.second;
        int exact = 0, total = 0;
        for (uint32_t y = 0; y < size.second; ++y)
            for (uint32_t x = 0; x < size.first; ++x) {
                // Averages the source rectangle under one result pixel. At 5 wide, x = 1 covers
                // 3.4 to 6.8: pixel 3 counts 0.6, pixels 4 and 5 fully and pixel 6 counts 0.8,
                // together 3.4.
                const RGBQUAD want = img.averageColour(float(x * sx), float(y * sy), float((x + 1) * sx),
                                                       float((y + 1) * sy), Rule::Repeat);
                RGBQUAD got = out.colourAt(int32_t(x), int32_t(y), false);
                // colourAt with false leaves alpha out, so it is copied in here. Otherwise the
                // four-channel comparison with want below would fail.
                got.rgbReserved = out.alphaAt(int32_t(x), int32_t(y));
                ASSERT_NEAR(got.rgbBlue, want.rgbBlue, 1);
                ASSERT_NEAR(got.rgbGreen, want.rgbGreen, 1);
                ASSERT_NEAR(got.rgbRed, want.rgbRed, 1);
                ASSERT_NEAR(got.rgbReserved, want.rgbReserved, 1);
                exact += got == want;
                ++total;
            }
        // At least nine in ten pixels must match exactly, the rest by at most 1. For 5 x 4 that is
        // 18 of 20; for 2 x 1 both must match.
        EXPECT_GE(exact * 10, total * 9) << size.first << "x" << size.second;
    }
}

TEST(RasterImageWarp, SkewByWholePixels)
{
    RasterImage img = noisy(8, 6);
    const RGBQUAD fill{9, 9, 9, 0};
    RasterImage out(0);
    ASSERT_TRUE(img.skew(1.0f, 0.0f, 0, 2, Method::Nearest, Rule::FixedColour, fill, &out));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // Row 2 is the fixed row, and each row away from it reads one pixel further along. At
            // (7, 5) the source column is 7 + 3 = 10, past the last column 7, so the fill colour
            // is expected.
            const int sx = x + (y - 2);
            const RGBQUAD want = sx >= 0 && sx < 8 ? img.colourAt(sx, y, false) : fill;
            ASSERT_EQ(out.colourAt(x, y, false), want) << x << "," << y;
        }
    // Column 4 is fixed here, so column 1 is shifted by (1 - 4) x -0.5 = 1.5 and row 2 reads
    // source row 3.5.
    ASSERT_TRUE(img.skew(0.0f, -0.5f, 4, 0, Method::Bilinear, Rule::Repeat, fill, &out));
    // column 1 moves by +1.5 rows: a half-way bilinear sample
    EXPECT_NEAR(out.colourAt(1, 2, false).rgbRed, bilinear(img, 1, 3.5, 2), 0.51);
    RasterImage none;
    EXPECT_FALSE(none.skew(1, 1, 0, 0, Method::Nearest, Rule::Repeat, fill));
}

TEST(RasterImageWarp, ExpandCentredAndThumbnails)
{
    RasterImage img = noisy(3, 2);
    const RGBQUAD fill{7, 8, 9, 0};
    RasterImage out(0);
    ASSERT_TRUE(img.expandCentred(6, 5, fill, &out));
    // picture: left border 1, top border 1 -> stored rows: bottom border 2
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // Three spare columns split into 1 on the left and 2 on the right. Rows are stored
            // from the bottom up, so the larger bottom border comes first and the picture starts
            // at y = 2.
            const bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
            ASSERT_EQ(out.colourAt(x, y, false), inside ? img.colourAt(x - 1, y - 2, false) : fill);
        }
    EXPECT_FALSE(img.expandCentred(2, 5, fill, &out));

    RasterImage wide = noisy(40, 20);
    RasterImage thumb(0), reference(0);
    ASSERT_TRUE(wide.thumbnail(10, 10, fill, &thumb));
    // The tighter side sets the scale: 10 / 40 against 10 / 20 gives a quarter, so the picture
    // itself becomes 10 x 5.
    ASSERT_TRUE(wide.shrinkAreaAverage(10, 5, &reference));
    ASSERT_EQ(thumb.width(), 10);
    ASSERT_EQ(thumb.height(), 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // 5 rows of picture centred: top border 2, bottom border 3 (stored rows 0-2)
            const bool inside = y >= 3 && y < 8;
            ASSERT_EQ(thumb.colourAt(x, y, false), inside ? reference.colourAt(x, y - 3, false) : fill) << x << "," << y;
        }
    // small pictures are not enlarged; indexed pictures become 24-bit
    RasterImage small{4, 2, 8};
    small.setGreyPalette();
    small.setIndexAt(1, 1, 200);
    ASSERT_TRUE(small.thumbnail(10, 10, fill));
    EXPECT_EQ(small.bitsPerPixel(), 24);
    // The 4 x 2 picture has borders of (10 - 4) / 2 = 3 at the sides and (10 - 2) / 2 = 4 above
    // and below, which moves pixel (1, 1) to (4, 5).
    EXPECT_EQ(small.colourAt(3 + 1, 4 + 1, false), (RGBQUAD{200, 200, 200, 0}));
    EXPECT_EQ(small.colourAt(0, 0, false), fill);
    RasterImage none;
    EXPECT_FALSE(none.thumbnail(5, 5, fill));
    EXPECT_FALSE(wide.thumbnail(0, 5, fill, &thumb));
}

TEST(RasterImageWarp, CircularDistortions)
{
    RasterImage img = noisy(11, 9);
    for (Distortion d : {Distortion::Twist, Distortion::Bulge, Distortion::Pinch, Distortion::Ripple}) {
        RasterImage out(0);
        // An amount of zero must return every pixel unchanged, whichever distortion is chosen.
        ASSERT_TRUE(img.circularDistortion(d, 0.0f, &out));
        EXPECT_TRUE(samePixels(out, img)) << int(d);
        ASSERT_TRUE(img.circularDistortion(d, d == Distortion::Twist ? 90.0f : (d == Distortion::Ripple ? 1.5f : 0.7f), &out));
        // outside the circle of radius 4.5 about (5, 4): unchanged
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 11; ++x)
                if (std::hypot(x - 5.0, y - 4.0) >= 4.5) {
                    ASSERT_EQ(out.colourAt(x, y, false), img.colourAt(x, y, false)) << int(d);
                }
        // Something inside the circle must have moved; a call that did nothing would pass the
        // check above.
        EXPECT_FALSE(samePixels(out, img)) << int(d);
    }
    // one twisted pixel by the formula: (7, 4) is r = 2, u = 2 / 4.5, turned by 90 (1 - u) degrees
    RasterImage out(0);
    ASSERT_TRUE(img.circularDistortion(Distortion::Twist, 90.0f, &out));
    // The turn fades from 90 degrees at the centre to none at the rim. Here it is 90 x (1 - 0.444)
    // = 50 degrees, so the sample lies at about (6.29, 5.53).
    const double angle = M_PI / 2 * (1 - 2 / 4.5);
    for (int ch = 0; ch < 3; ++ch) {
        const RGBQUAD q = out.colourAt(7, 4, false);
        EXPECT_NEAR(ch == 0 ? q.rgbBlue : ch == 1 ? q.rgbGreen : q.rgbRed,
                    bilinear(img, 5 + 2 * std::cos(angle), 4 + 2 * std::sin(angle), ch), 0.51);
    }
    // bulge: (7, 4) samples radius 4.5 (2 / 4.5)^1.5
    ASSERT_TRUE(img.circularDistortion(Distortion::Bulge, 0.5f, &out));
    // The exponent is 1 plus the amount. The radius read is 4.5 x 0.296 = 1.33, nearer the centre
    // than 2, which magnifies the middle, while the rim at u = 1 stays in place.
    EXPECT_NEAR(out.colourAt(7, 4, false).rgbRed, bilinear(img, 5 + 4.5 * std::pow(2 / 4.5, 1.5), 4, 2), 0.51);
    RasterImage copy(img, true, false, false);
    EXPECT_FALSE(copy.circularDistortion(Distortion::Pinch, -0.5f));
    RasterImage none;
    EXPECT_FALSE(none.circularDistortion(Distortion::Twist, 10.0f));
    // The only pixel is the centre itself, at radius 0, where there is no direction to move in.
    // The call must still succeed.
    RasterImage one = noisy(1, 1);
    EXPECT_TRUE(one.circularDistortion(Distortion::Ripple, 3.0f));
}

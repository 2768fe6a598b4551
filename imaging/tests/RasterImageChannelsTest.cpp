/*
 * Checks the splitting of an image into 8-bit channel images and their recombination, for several
 * colour spaces, CMYK and alpha. A cube of 4096 colours is the common input; its channels are
 * compared with OpenCV or with formulas written out here, then combined again and measured against
 * the source. Tolerances are in levels of 0 to 255 and allow for rounding to whole levels. The
 * last test covers channels of unequal size and the calls that must be refused without changing
 * the target.
 */
#include <imaging/RasterImage.h>

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

using dib::RGBQUAD;
using Space = RasterImage::ColourSpace;

namespace {

// Every 17th level of each channel, plus greys: 16 x 16 x 16 colours.
RasterImage colourCube()
{
    // 16 x 16 x 16 = 4096 = 64 x 64, so each colour gets exactly one pixel. Blue varies fastest:
    // red 17 with green and blue 0 is n = 256, at x 0, y 4.
    RasterImage img{64, 64, 24};
    int n = 0;
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 17, ++n)
                img.setColourAt(n % 64, n / 64, RGBQUAD{uint8_t(b), uint8_t(g), uint8_t(r), 0});
    return img;
}

// Matrix row y is stored row y without a flip, so both sides can be compared at the same
// coordinates. Channels are in OpenCV's blue, green, red order.
cv::Mat toMat(const RasterImage& img, int type = CV_8UC3)
{
    cv::Mat m(img.height(), img.width(), CV_8UC3);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const RGBQUAD c = img.colourAt(x, y, false);
            m.at<cv::Vec3b>(y, x) = cv::Vec3b(c.rgbBlue, c.rgbGreen, c.rgbRed);
        }
    if (type != CV_8UC3) {
        cv::Mat f;
        // Converts without a scale factor, so float values still run from 0 to 255.
        m.convertTo(f, type);
        return f;
    }
    return m;
}

// Hue is a circle of 256 steps: 254 and 1 differ by 253 directly but by 3 across the wrap.
int hueDistance(int a, int b)
{
    const int d = std::abs(a - b);
    return std::min(d, 256 - d);
}

} // namespace

TEST(RasterImageChannels, SplitsAgreeWithOpenCv)
{
    RasterImage img = colourCube();
    const cv::Mat bgr = toMat(img);
    RasterImage a, b, c;

    cv::Mat ycrcb;
    cv::cvtColor(bgr, ycrcb, cv::COLOR_BGR2YCrCb);
    ASSERT_TRUE(img.splitChannels(Space::YUV, &a, &b, &c));
    cv::Mat hls;
    // The FULL variant spreads hue over the whole byte range, where the plain one stores half
    // degrees. The result is ordered hue, lightness, saturation, hence the indices 1 for l and 2
    // for s below.
    cv::cvtColor(bgr, hls, cv::COLOR_BGR2HLS_FULL);
    RasterImage h, s, l;
    ASSERT_TRUE(img.splitChannels(Space::HSL, &h, &s, &l));
    cv::Mat xyz;
    // Float input keeps the reference unrounded, so the XYZ tolerance need cover little more than
    // half a level.
    cv::cvtColor(toMat(img, CV_32FC3), xyz, cv::COLOR_BGR2XYZ);
    RasterImage x, yy, z;
    ASSERT_TRUE(img.splitChannels(Space::XYZ, &x, &yy, &z));
    for (int row = 0; row < 64; ++row)
        for (int col = 0; col < 64; ++col) {
            // OpenCV puts Cr before Cb, so U is compared with element 2 and V with element 1.
            const cv::Vec3b q = ycrcb.at<cv::Vec3b>(row, col);
            ASSERT_NEAR(a.indexAt(col, row), q[0], 1);
            ASSERT_NEAR(b.indexAt(col, row), q[2], 1);  // U = Cb
            ASSERT_NEAR(c.indexAt(col, row), q[1], 1);  // V = Cr
            const cv::Vec3b p = hls.at<cv::Vec3b>(row, col);
            ASSERT_LE(hueDistance(h.indexAt(col, row), p[0]), 1) << col << "," << row;
            ASSERT_NEAR(l.indexAt(col, row), p[1], 1);
            ASSERT_NEAR(s.indexAt(col, row), p[2], 1);
            const cv::Vec3f v = xyz.at<cv::Vec3f>(row, col);
            // White has X = 0.950456 and Z = 1.088754 relative to Y = 1. Dividing by these maps
            // each channel's white to 255.
            ASSERT_NEAR(x.indexAt(col, row), v[0] / 0.950456, 0.51);
            ASSERT_NEAR(yy.indexAt(col, row), v[1], 0.51);
            ASSERT_NEAR(z.indexAt(col, row), v[2] / 1.088754, 0.51);
        }
    EXPECT_EQ(a.bitsPerPixel(), 8);
    EXPECT_TRUE(a.isGreyPalette());
}

TEST(RasterImageChannels, YiqAndCmykAgainstTextbookFormulas)
{
    RasterImage img = colourCube();
    RasterImage y, i, q, cy, ma, ye, k;
    ASSERT_TRUE(img.splitChannels(Space::YIQ, &y, &i, &q));
    ASSERT_TRUE(img.splitCMYK(&cy, &ma, &ye, &k));
    for (int row = 0; row < 64; ++row)
        for (int col = 0; col < 64; ++col) {
            const RGBQUAD c = img.colourAt(col, row, false);
            const double r = c.rgbRed, g = c.rgbGreen, b = c.rgbBlue;
            // NTSC (FCC) matrix; I and Q stored as 128 + I x 127/152 and 128 + Q x 127/134
            ASSERT_NEAR(y.indexAt(col, row), 0.299 * r + 0.587 * g + 0.114 * b, 0.6);
            // The scale makes the signed value fit a byte: pure red gives 0.5959 x 255 = 152,
            // scaled to 127 and stored as 255.
            ASSERT_NEAR(i.indexAt(col, row), 128 + (0.5959 * r - 0.2746 * g - 0.3213 * b) * 127 / 152, 0.8);
            ASSERT_NEAR(q.indexAt(col, row), 128 + (0.2115 * r - 0.5227 * g + 0.3112 * b) * 127 / 134, 0.8);
            const double rn = r / 255, gn = g / 255, bn = b / 255;
            // For red 102, green 51, blue 0, kk is 0.6 and k is 153. Then cyan is 0, magenta is
            // 255 x 0.2 / 0.4 = 127.5 and yellow is 255.
            const double kk = 1 - std::max({rn, gn, bn});
            ASSERT_NEAR(k.indexAt(col, row), 255 * kk, 0.51);
            // Black has kk = 1 and would divide by zero; its cyan is defined as 0 instead.
            if (kk < 1) {
                ASSERT_NEAR(cy.indexAt(col, row), 255 * (1 - rn - kk) / (1 - kk), 0.51);
                ASSERT_NEAR(ma.indexAt(col, row), 255 * (1 - gn - kk) / (1 - kk), 0.51);
                ASSERT_NEAR(ye.indexAt(col, row), 255 * (1 - bn - kk) / (1 - kk), 0.51);
            } else {
                ASSERT_EQ(cy.indexAt(col, row), 0);
            }
        }
}

TEST(RasterImageChannels, SplitThenCombineRoundTrips)
{
    RasterImage img = colourCube();
    // HSL: hue, saturation and lightness each quantised to 256 levels
    struct Case {
        Space space;
        // Largest difference allowed in any of red, green and blue. RGB must be exact because its
        // channels are plain copies.
        int tolerance;
    } cases[] = {{Space::RGB, 0}, {Space::YUV, 2}, {Space::YIQ, 3}, {Space::XYZ, 3}, {Space::HSL, 4}};
    for (const Case& c : cases) {
        RasterImage a, b, d, back;
        ASSERT_TRUE(img.splitChannels(c.space, &a, &b, &d));
        ASSERT_TRUE(back.combineChannels(c.space, a, b, d));
        ASSERT_EQ(back.bitsPerPixel(), 24);
        int worst = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const RGBQUAD p = img.colourAt(x, y, false), q = back.colourAt(x, y, false);
                // Carries the maximum over all pixels, so each colour space reports one worst
                // figure.
                worst = std::max({worst, std::abs(p.rgbRed - q.rgbRed), std::abs(p.rgbGreen - q.rgbGreen),
                                  std::abs(p.rgbBlue - q.rgbBlue)});
            }
        EXPECT_LE(worst, c.tolerance) << int(c.space);
    }
    RasterImage cy, ma, ye, k, cmyk;
    ASSERT_TRUE(img.splitCMYK(&cy, &ma, &ye, &k));
    ASSERT_TRUE(cmyk.combineCMYK(cy, ma, ye, k));
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const RGBQUAD p = img.colourAt(x, y, false), q = cmyk.colourAt(x, y, false);
            worst = std::max({worst, std::abs(p.rgbRed - q.rgbRed), std::abs(p.rgbGreen - q.rgbGreen),
                              std::abs(p.rgbBlue - q.rgbBlue)});
        }
    EXPECT_LE(worst, 1);

    // A new alpha channel starts opaque, as the 255 at (0, 0) shows. Only (3, 5) is changed, so a
    // misplaced value would be noticed.
    img.createAlpha();
    img.setAlphaAt(3, 5, 17);
    RasterImage r, g, b, alpha, rgba;
    ASSERT_TRUE(img.splitRGBA(&r, &g, &b, &alpha));
    EXPECT_EQ(alpha.indexAt(3, 5), 17);
    EXPECT_EQ(alpha.indexAt(0, 0), 255);
    ASSERT_TRUE(rgba.combineRGBA(r, g, b, &alpha));
    ASSERT_TRUE(rgba.hasAlpha());
    EXPECT_EQ(rgba.alphaAt(3, 5), 17);
    EXPECT_EQ(rgba.colourAt(9, 9, false), img.colourAt(9, 9, false));
    RasterImage noAlpha{2, 2, 24}, opaque;
    // Outputs that are not wanted may be null. A source without alpha yields an alpha channel of
    // 255.
    ASSERT_TRUE(noAlpha.splitRGBA(nullptr, nullptr, nullptr, &opaque));
    EXPECT_EQ(opaque.indexAt(1, 1), 255);
    // rgba still has alpha from the call before; passing none must remove it.
    ASSERT_TRUE(rgba.combineRGBA(r, g, b, nullptr));
    EXPECT_FALSE(rgba.hasAlpha());
}

TEST(RasterImageChannels, CombineScalesToTheFirstAndRefusesBadInput)
{
    // The result takes its size from first, so each pixel of second has to cover a 2 x 2 area.
    RasterImage first{4, 4, 8}, second{2, 2, 8}, third{4, 4, 8};
    for (RasterImage* p : {&first, &second, &third})
        p->setGreyPalette();
    first.clear(128);
    third.clear(128);
    second.setIndexAt(1, 1, 200);  // covers (2..3, 2..3) once scaled
    RasterImage out;
    ASSERT_TRUE(out.combineChannels(Space::YUV, first, second, third));
    ASSERT_EQ(out.width(), 4);
    // The second channel goes into the green field. The other two are both 128, so only U differs
    // between this check and the next.
    EXPECT_EQ(out.colourAt(3, 3, false), RasterImage::yuvToRgb(RGBQUAD{128, 200, 128, 0}));
    // Pixel (1, 1) comes from (0, 0) of second, which was left at index 0.
    EXPECT_EQ(out.colourAt(1, 1, false), RasterImage::yuvToRgb(RGBQUAD{128, 0, 128, 0}));

    RasterImage none;
    EXPECT_FALSE(out.combineChannels(Space::HSL, first, none, third));
    // Here out is a 24-bit image and the target as well, and it is refused as a channel.
    EXPECT_FALSE(out.combineChannels(Space::HSL, out, second, third));
    EXPECT_FALSE(out.combineCMYK(first, second, third, none));
    EXPECT_FALSE(none.splitChannels(Space::XYZ, &first, nullptr, nullptr));
    // An output may not be the image being split, since writing it would destroy the source.
    EXPECT_FALSE(out.splitChannels(Space::XYZ, &out, nullptr, nullptr));
    EXPECT_FALSE(out.splitCMYK(nullptr, &out, nullptr, nullptr));
    EXPECT_EQ(out.width(), 4);  // left alone
    // A single 1-bit pixel shows that splitting accepts palette images and the smallest size.
    RasterImage odd{1, 1, 1};
    RasterImage a;
    EXPECT_TRUE(odd.splitChannels(Space::HSL, &a, nullptr, nullptr));
    EXPECT_EQ(a.width(), 1);
}

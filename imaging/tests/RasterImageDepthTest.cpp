/*
 * Checks depth reduction, dithering, channel splitting and the resampling kernels on tiny inputs
 * whose results can be worked out by hand. The image tests paint 24-bit pictures, convert them and
 * read back palette indices or colours. The depth test converts a fresh copy for each target
 * depth, because lowerBitDepth replaces the pixels of the image it is called on. The kernel test
 * calls free functions and needs no image.
 */
#include <imaging/RasterImage.h>
#include <imaging/RasterKernels.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using dib::RGBQUAD;

TEST(RasterImageDepth, LowerToGivenAndDefaultPalettes)
{
    RasterImage img{3, 1, 24};
    img.setColourAt(0, 0, RGBQUAD{0, 0, 250, 0});
    img.setColourAt(1, 0, RGBQUAD{10, 10, 10, 0});
    img.setColourAt(2, 0, RGBQUAD{240, 240, 240, 0});
    RasterImage four(img, true, true, true);
    ASSERT_TRUE(four.lowerBitDepth(4));
    EXPECT_EQ(four.bitsPerPixel(), 4);
    EXPECT_EQ(four.colourAt(0, 0, false), (RGBQUAD{0, 0, 255, 0}));
    EXPECT_EQ(four.colourAt(2, 0, false), (RGBQUAD{255, 255, 255, 0}));

    // RGBQUAD lists blue first, so entry 1 is a dark red. Red 250 is only 50 away from it but 250
    // from black, hence index 1.
    const RGBQUAD mine[3] = {{0, 0, 0, 0}, {0, 0, 200, 0}, {200, 200, 200, 0}};
    RasterImage eight(img, true, true, true);
    ASSERT_TRUE(eight.lowerBitDepth(8, mine, 3));
    EXPECT_EQ(eight.indexAt(0, 0), 1);
    EXPECT_EQ(eight.indexAt(1, 0), 0);
    EXPECT_EQ(eight.indexAt(2, 0), 2);
    // The image is at 8 bits by now, and a target of 24 is refused.
    EXPECT_FALSE(eight.lowerBitDepth(24));

    RasterImage one(img, true, true, true);
    ASSERT_TRUE(one.lowerBitDepth(1));
    EXPECT_EQ(one.indexAt(1, 0), 0);
    EXPECT_EQ(one.indexAt(2, 0), 1);
}

TEST(RasterImageDepth, DitherKeepsAverageGrey)
{
    RasterImage img{32, 32, 24};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            img.setColourAt(x, y, RGBQUAD{64, 64, 64, 0});
    ASSERT_TRUE(img.ditherToTwoLevel());
    ASSERT_EQ(img.bitsPerPixel(), 1);
    // Index 1 is white, so adding up the indices counts the white pixels.
    int white = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            white += img.indexAt(x, y);
    // 64 / 255 = 0.251, or about 257 white pixels of 1024; the tolerance allows some 31 either
    // way.
    EXPECT_NEAR(white / 1024.0, 64.0 / 255.0, 0.03);
}

TEST(RasterImageDepth, SplitAndCombineChannels)
{
    RasterImage img{4, 2, 24};
    img.setColourAt(3, 1, RGBQUAD{1, 2, 3, 0});
    RasterImage r, g, b;
    ASSERT_TRUE(img.splitRGB(&r, &g, &b));
    EXPECT_EQ(r.indexAt(3, 1), 3);
    EXPECT_EQ(g.indexAt(3, 1), 2);
    EXPECT_EQ(b.indexAt(3, 1), 1);
    RasterImage smallBlue(0);
    ASSERT_TRUE(b.rescale(2, 1, 1, &smallBlue));
    RasterImage back;
    ASSERT_TRUE(back.combineRGB(r, g, smallBlue));  // blue scaled back to 4 x 2
    EXPECT_EQ(back.width(), 4);
    EXPECT_EQ(back.colourAt(3, 1, false).rgbRed, 3);
    EXPECT_EQ(back.colourAt(3, 1, false).rgbGreen, 2);
    // Blue was shrunk to 2 x 1 and enlarged again, so it is compared away from the coloured pixel
    // (3, 1), which the scaling may alter.
    EXPECT_EQ(back.colourAt(2, 0, false).rgbBlue, b.indexAt(2, 0));
    EXPECT_STREQ(RasterImage::versionText(), "RasterImage 1.0");
}

TEST(RasterKernels, InterpolatingKernelsAndPartitionOfUnity)
{
    using K = std::function<float(float)>;
    // A kernel that is 1 at 0 and 0 at the other whole distances reproduces the source samples
    // exactly when a picture is resampled at its own positions.
    const K interpolating[] = {rasterkernels::linear, rasterkernels::cubic, rasterkernels::catmullRom,
                               rasterkernels::lanczos, rasterkernels::sinc, rasterkernels::hermite};
    for (const K& k : interpolating) {
        EXPECT_FLOAT_EQ(k(0.0f), 1.0f);
        EXPECT_NEAR(k(1.0f), 0.0f, 1e-6);
        EXPECT_NEAR(k(-2.0f), 0.0f, 1e-6);
    }
    // Weights that add up to 1 at a fractional position f keep flat areas at their brightness. At
    // f = 0.5 box is asked for both 0.5 and -0.5, and together they must still count once.
    const K unity[] = {rasterkernels::linear, rasterkernels::catmullRom, rasterkernels::cubic, rasterkernels::box,
                       rasterkernels::mitchell, rasterkernels::quadratic};
    for (const K& k : unity)
        for (float f : {0.0f, 0.25f, 0.5f, 0.8f}) {
            float sum = 0.0f;
            for (int n = -3; n <= 3; ++n)
                sum += k(f - float(n));
            EXPECT_NEAR(sum, 1.0f, 1e-5) << f;
        }
    EXPECT_NEAR(rasterkernels::gaussian(0.0f), std::sqrt(2.0f / 3.14159265f), 1e-6);
    EXPECT_GT(rasterkernels::blackman(0.0f), 0.99f);
    EXPECT_NEAR(rasterkernels::bessel(0.0f), 3.14159265f / 4.0f, 1e-6);
    // 3.5 lies beyond the three lobes of the window, so the result is exactly 0.
    EXPECT_EQ(rasterkernels::lanczos(3.5f), 0.0f);
}

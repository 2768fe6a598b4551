/*
 * Tests mean brightness, contour, jitter, curvature repair and overlay against values recomputed
 * pixel by pixel or worked out by hand. The effects overwrite the image they are called on, so the
 * tests keep a copy as reference or as a fresh start for the next call. A selection is part of the
 * image's state and confines what an effect may change or measure. Refusals are pinned too: false
 * comes back for a default-constructed image, an unsuitable depth or an argument out of range.
 */
#include <imaging/RasterImage.h>

#include "RasterTestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using dib::RGBQUAD;

namespace {

RasterImage noisy(int w, int h, uint32_t seed = 5)
{
    return rastertest::noisy(w, h, seed);
}

// Gives a 24-bit picture with the same value in the three channels, so a test may check one
// channel and know the others started equal.
RasterImage grey(int w, int h, uint8_t v)
{
    RasterImage img{uint32_t(w), uint32_t(h), 24};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setColourAt(x, y, RGBQUAD{v, v, v, 0});
    return img;
}

} // namespace

TEST(RasterImageEffects, MeanValueOfSelection)
{
    RasterImage img = noisy(9, 7);
    double sum = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            sum += img.greyAt(x, y);
    double mean = -1;
    ASSERT_TRUE(img.meanValue(mean));
    EXPECT_DOUBLE_EQ(mean, sum / 63);
    // From here the mean covers the two selected pixels, no longer the 63 of the whole picture.
    ASSERT_TRUE(img.selectPixel(2, 3));
    ASSERT_TRUE(img.selectPixel(8, 6));
    ASSERT_TRUE(img.meanValue(mean));
    EXPECT_DOUBLE_EQ(mean, (img.greyAt(2, 3) + img.greyAt(8, 6)) / 2.0);
    // A selection that exists but holds no pixel differs from having no selection: there is
    // nothing to average, so the call fails instead of falling back to the whole picture.
    img.createSelection();  // empty
    EXPECT_FALSE(img.meanValue(mean));
    RasterImage none;
    EXPECT_FALSE(none.meanValue(mean));
}

TEST(RasterImageEffects, ContourByBruteForce)
{
    RasterImage img = noisy(6, 5);
    // contour works in place, so the expected values have to come from an untouched copy.
    RasterImage src(img, true, false, false);
    ASSERT_TRUE(img.contour());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // Largest difference to the 3 x 3 neighbourhood, kept per channel in the order blue,
            // green, red. The result is 255 minus it, so strong edges come out dark.
            int worst[3] = {0, 0, 0};
            const RGBQUAD c = src.colourAt(x, y, false);
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    // Outside the picture the nearest edge pixel stands in. It already belongs to
                    // the neighbourhood, so clamping adds no new difference.
                    const RGBQUAD n = src.colourAt(std::clamp(x + i, 0, 5), std::clamp(y + j, 0, 4), false);
                    worst[0] = std::max(worst[0], std::abs(c.rgbBlue - n.rgbBlue));
                    worst[1] = std::max(worst[1], std::abs(c.rgbGreen - n.rgbGreen));
                    worst[2] = std::max(worst[2], std::abs(c.rgbRed - n.rgbRed));
                }
            const RGBQUAD got = img.colourAt(x, y, false);
            ASSERT_EQ(got.rgbBlue, 255 - worst[0]);
            ASSERT_EQ(got.rgbGreen, 255 - worst[1]);
            ASSERT_EQ(got.rgbRed, 255 - worst[2]);
        }
    // flat areas are white; the selection limits the change
    RasterImage flat = grey(4, 4, 90);
    ASSERT_TRUE(flat.selectPixel(0, 0));
    flat.setColourAt(3, 3, RGBQUAD{0, 0, 0, 0});
    ASSERT_TRUE(flat.contour());
    EXPECT_EQ(flat.colourAt(0, 0, false), (RGBQUAD{255, 255, 255, 0}));
    // (2, 2) touches the black pixel at (3, 3) and would become 255 - 90 = 165, but it isn't
    // selected and keeps 90.
    EXPECT_EQ(flat.colourAt(2, 2, false), (RGBQUAD{90, 90, 90, 0}));
    RasterImage indexed{3, 3, 8};
    EXPECT_FALSE(indexed.contour());
    RasterImage none;
    EXPECT_FALSE(none.contour());
}

TEST(RasterImageEffects, JitterTakesPixelsFromTheNeighbourhood)
{
    // every pixel a distinct colour, so its origin can be found
    RasterImage img{11, 9, 24};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 11; ++x)
            img.setColourAt(x, y, RGBQUAD{uint8_t(x), uint8_t(y), 77, 0});
    // Two copies get the same radius and seed, to show that the result is repeatable.
    RasterImage a(img, true, false, false), b(img, true, false, false);
    ASSERT_TRUE(a.jitter(2, 99));
    ASSERT_TRUE(b.jitter(2, 99));
    int moved = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 11; ++x) {
            // Blue holds the column and green the row a pixel came from, so the difference to x
            // and y is the distance it travelled, at most the radius of 2.
            const RGBQUAD c = a.colourAt(x, y, false);
            EXPECT_LE(std::abs(c.rgbBlue - x), 2);
            EXPECT_LE(std::abs(c.rgbGreen - y), 2);
            EXPECT_EQ(c, b.colourAt(x, y, false));  // same seed, same result
            moved += c != img.colourAt(x, y, false);
        }
    // More than half of the 99 pixels must have changed, otherwise a jitter that does nothing
    // would pass the distance checks above.
    EXPECT_GT(moved, 50);
    RasterImage sel(img, true, false, false);
    ASSERT_TRUE(sel.selectPixel(4, 4));
    ASSERT_TRUE(sel.jitter(3, 1));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 11; ++x)
            if (x != 4 || y != 4) {
                ASSERT_EQ(sel.colourAt(x, y, false), img.colourAt(x, y, false));
            }
    RasterImage same(img, true, false, false);
    // Radius 0 leaves no other pixel to pick from and succeeds without a change; a negative radius
    // is an error.
    ASSERT_TRUE(same.jitter(0));
    EXPECT_EQ(same.colourAt(5, 5, false), img.colourAt(5, 5, false));
    EXPECT_FALSE(same.jitter(-1));
    // On a palette image the indices themselves move. Index equals column here, so it again tells
    // where a pixel came from.
    RasterImage indexed{5, 1, 4};
    for (int x = 0; x < 5; ++x)
        indexed.setIndexAt(x, 0, uint8_t(x));
    ASSERT_TRUE(indexed.jitter(1, 3));
    for (int x = 0; x < 5; ++x)
        EXPECT_LE(std::abs(indexed.indexAt(x, 0) - x), 1);
    RasterImage none;
    EXPECT_FALSE(none.jitter(1));
}

TEST(RasterImageEffects, CurvatureRepairByHand)
{
    // A dot of 100 on 0: Ixx = Iyy = -200 at the dot, so one step of 0.1 takes 40 off; its
    // neighbours see a gradient of 50 and change by 0.1 x 100 / 2501 (nothing after rounding).
    RasterImage dot = grey(7, 7, 0);
    dot.setColourAt(3, 3, RGBQUAD{100, 100, 100, 0});
    // The step is done on a copy because dot itself is needed unchanged for the larger step below.
    RasterImage once(dot, true, false, false);
    ASSERT_TRUE(once.repairByCurvature(1, 0.1f));
    EXPECT_EQ(once.colourAt(3, 3, false).rgbRed, 60);
    EXPECT_EQ(once.colourAt(4, 3, false).rgbRed, 0);
    EXPECT_EQ(once.colourAt(4, 4, false).rgbRed, 0);
    // 0.25 x 400 = 100 takes the dot exactly down to its surroundings.
    ASSERT_TRUE(dot.repairByCurvature(1, 0.25f));
    EXPECT_EQ(dot.colourAt(3, 3, false).rgbRed, 0);

    // a plane I = 10 x + 20 y + 5 has no curvature: the interior does not move
    RasterImage ramp{8, 6, 24};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // The largest value is 10 x 7 + 20 x 5 + 5 = 175, so nothing wraps in 8 bits. Green
            // runs the other way, which covers falling slopes as well.
            const uint8_t v = uint8_t(10 * x + 20 * y + 5);
            ramp.setColourAt(x, y, RGBQUAD{v, uint8_t(255 - v), v, 0});
        }
    RasterImage rampAfter(ramp, true, false, false);
    ASSERT_TRUE(rampAfter.repairByCurvature(1, 0.25f));
    // The border is left out: its missing neighbours have to be made up, so the plane doesn't
    // continue there and a small change is legitimate.
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 7; ++x)
            ASSERT_EQ(rampAfter.colourAt(x, y, false), ramp.colourAt(x, y, false)) << x << "," << y;

    // a strong edge survives many steps, a dot of the same height does not
    RasterImage edge{10, 10, 24};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            edge.setColourAt(x, y, x < 5 ? RGBQUAD{0, 0, 0, 0} : RGBQUAD{200, 200, 200, 0});
    RasterImage edgeAfter(edge, true, false, false);
    // Beside the edge the second difference is 200 and the gradient 100, so a step changes about
    // 0.25 x 200 / 10001 = 0.005. Twenty steps stay far below one grey level.
    ASSERT_TRUE(edgeAfter.repairByCurvature(20, 0.25f));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_NEAR(edgeAfter.colourAt(x, y, false).rgbRed, edge.colourAt(x, y, false).rgbRed, 1);
}

TEST(RasterImageEffects, CurvatureRepairSpacesSelectionAndArguments)
{
    RasterImage dot = grey(7, 7, 50);
    dot.setColourAt(3, 3, RGBQUAD{150, 150, 150, 0});
    for (auto space : {RasterImage::ColourSpace::RGB, RasterImage::ColourSpace::YUV, RasterImage::ColourSpace::YIQ,
                       RasterImage::ColourSpace::XYZ, RasterImage::ColourSpace::HSL}) {
        RasterImage img(dot, true, false, false);
        ASSERT_TRUE(img.repairByCurvature(1, 0.1f, space));
        const RGBQUAD c = img.colourAt(3, 3, false);
        // 150 - 0.1 x 400 = 110 on a grey picture in every space (conversions round within 2)
        EXPECT_NEAR(c.rgbRed, 110, 2) << int(space);
        EXPECT_NEAR(c.rgbGreen, 110, 2) << int(space);
        // Far from the dot the picture is flat, so a deviation here comes from the colour
        // conversion alone.
        EXPECT_NEAR(img.colourAt(0, 0, false).rgbBlue, 50, 2) << int(space);
    }
    RasterImage sel(dot, true, false, false);
    ASSERT_TRUE(sel.selectPixel(0, 0));
    ASSERT_TRUE(sel.repairByCurvature(5, 0.25f));
    EXPECT_EQ(sel.colourAt(3, 3, false).rgbRed, 150);  // not selected
    RasterImage img(dot, true, false, false);
    // Zero steps is a valid request that does nothing. The step size must be above 0; 0.25 is
    // accepted in the tests above, 0.3 is not.
    EXPECT_TRUE(img.repairByCurvature(0, 0.1f));
    EXPECT_FALSE(img.repairByCurvature(1, 0.3f));
    EXPECT_FALSE(img.repairByCurvature(1, 0.0f));
    EXPECT_FALSE(img.repairByCurvature(-1, 0.1f));
    // Palette indices are not intensities, so an 8-bit image is refused.
    RasterImage indexed{3, 3, 8};
    EXPECT_FALSE(indexed.repairByCurvature(1, 0.1f));
    // A single pixel has no real neighbours; with its own value in their place there is no
    // curvature and it stays 9.
    RasterImage one = grey(1, 1, 9);
    EXPECT_TRUE(one.repairByCurvature(3, 0.2f));
    EXPECT_EQ(one.colourAt(0, 0, false).rgbRed, 9);
}

TEST(RasterImageEffects, OverlayWithTransparency)
{
    RasterImage base = grey(6, 4, 100);
    RasterImage top{3, 2, 24};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            top.setColourAt(x, y, RGBQUAD{200, 200, 200, 0});
    // A new alpha channel starts opaque, which is why the untouched pixel (2, 0) later covers the
    // base completely.
    top.createAlpha();
    top.setAlphaAt(0, 0, 0);
    top.setAlphaAt(1, 0, 51);  // 20 %
    top.setColourAt(2, 1, RGBQUAD{1, 2, 3, 0});
    top.setBackgroundColour(RGBQUAD{1, 2, 3, 0});
    // For a 24-bit image the index picks no colour; setting it switches the transparency of the
    // background colour on.
    top.setBackgroundIndex(0);  // background colour transparent
    RasterImage out(base, true, false, false);
    // The offset is added to source positions: pixel (2, 1) of top lands on (4, 2).
    ASSERT_TRUE(out.overlay(top, 2, 1));
    EXPECT_EQ(out.colourAt(2, 1, false).rgbRed, 100);  // alpha 0
    EXPECT_EQ(out.colourAt(3, 1, false).rgbRed, 120);  // 0.2 x 200 + 0.8 x 100
    EXPECT_EQ(out.colourAt(4, 1, false).rgbRed, 200);
    EXPECT_EQ(out.colourAt(4, 2, false).rgbRed, 100);  // background colour
    EXPECT_EQ(out.colourAt(1, 1, false).rgbRed, 100);  // outside the placed image

    RasterImage half(base, true, false, false);
    ASSERT_TRUE(half.overlay(top, 2, 1, 128));
    EXPECT_EQ(half.colourAt(4, 1, false).rgbRed, 150);  // 200 x 128/255 + 100 x 127/255 = 150.2

    // onto an image with alpha: "over" compositing
    RasterImage clear = grey(2, 1, 0);
    clear.createAlpha();
    // The destination is fully transparent, so its black must not leak into the result.
    clear.fillAlpha(0);
    RasterImage red{2, 1, 24};
    red.setColourAt(0, 0, RGBQUAD{0, 0, 255, 0});
    red.setColourAt(1, 0, RGBQUAD{0, 0, 255, 0});
    red.createAlpha();
    red.setAlphaAt(0, 0, 102);
    ASSERT_TRUE(clear.overlay(red, 0, 0));
    // The colour is weighted by alpha and divided by the resulting alpha: 255 x 102 / 102 = 255.
    // Without the division red would darken to 102.
    EXPECT_EQ(clear.colourAt(0, 0, false).rgbRed, 255);  // nothing underneath: the colour unchanged
    EXPECT_EQ(clear.alphaAt(0, 0), 102);

    // indexed source with a transparent background index; clipped at every side
    RasterImage idx{4, 4, 8};
    idx.setGreyPalette();
    idx.clear(30);
    idx.setIndexAt(1, 1, 7);
    idx.setBackgroundIndex(7);
    RasterImage small = grey(3, 3, 100);
    // With an offset of -1 source pixel (1, 1), the transparent one, falls on (0, 0), so that
    // keeps 100; (1, 1) takes index 30 from source pixel (2, 2).
    ASSERT_TRUE(small.overlay(idx, -1, -1));
    EXPECT_EQ(small.colourAt(0, 0, false).rgbRed, 100);
    EXPECT_EQ(small.colourAt(1, 1, false).rgbRed, 30);
    EXPECT_EQ(small.colourAt(2, 2, false).rgbRed, 30);
    ASSERT_TRUE(small.overlay(idx, 1000, -1000));
    // Adding the image size to offsets like these overflows 32 bits, so clipping needs wider
    // arithmetic.
    ASSERT_TRUE(small.overlay(idx, INT32_MAX, INT32_MIN));

    // selection respected
    RasterImage sel = grey(3, 1, 0);
    // The selection of the destination decides where pixels may be written.
    ASSERT_TRUE(sel.selectPixel(1, 0));
    RasterImage white = grey(3, 1, 255);
    ASSERT_TRUE(sel.overlay(white, 0, 0));
    EXPECT_EQ(sel.colourAt(0, 0, false).rgbRed, 0);
    EXPECT_EQ(sel.colourAt(1, 0, false).rgbRed, 255);

    RasterImage none;
    EXPECT_FALSE(none.overlay(white, 0, 0));
    EXPECT_FALSE(sel.overlay(none, 0, 0));
    // An image can't be laid over itself, and 256 is beyond the opacity range that ends at 255.
    EXPECT_FALSE(sel.overlay(sel, 0, 0));
    EXPECT_FALSE(sel.overlay(white, 0, 0, 256));
}

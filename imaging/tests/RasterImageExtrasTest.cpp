/*
 * Covers tone changes, colour spaces, filters, geometry, alpha, selections, palettes and accessors
 * with small pictures and expected values worked out by hand. A test typically builds an image,
 * copies it where the original is still needed, applies an operation and reads single pixels back.
 * Colours are RGBQUAD values in the order blue, green, red, reserved, so RGBQUAD{0, 0, 255, 0} is
 * red. Rows are stored from the bottom up while the red-eye rectangle counts from the top, which
 * decides several expected coordinates.
 */
#include <imaging/RasterImage.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

using dib::RGBQUAD;

namespace {
// Blue tells the column and green the row, so no two pixels are equal and a misplaced one shows up
// in the geometry tests. The sizes used here stay small enough that no product exceeds 255; column
// 6, for example, gives 66.
RasterImage pattern(int w, int h)
{
    RasterImage img{uint32_t(w), uint32_t(h), 24};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setColourAt(x, y, RGBQUAD{uint8_t(x * 11), uint8_t(y * 17), uint8_t(x * y), 0});
    return img;
}
} // namespace

TEST(RasterImageTone, LookupTablesOnPixelsAndPalettes)
{
    RasterImage img = pattern(4, 3);
    const RGBQUAD before = img.colourAt(2, 1, false);
    ASSERT_TRUE(img.brightnessContrast(10, 0));
    // Blue at (2, 1) is 22 and becomes 32, well inside the range, so the plain sum holds without
    // clamping.
    EXPECT_EQ(img.colourAt(2, 1, false).rgbBlue, before.rgbBlue + 10);
    // Red is 2 + 10 = 12 here; a shift by -300 has to stop at 0 and not wrap around.
    ASSERT_TRUE(img.shiftRGB(-300, 0, 0));
    EXPECT_EQ(img.colourAt(2, 1, false).rgbRed, 0);
    // The exponent is 1 / gamma, as the square root for gamma 2 below shows, so 0 can't be used.
    ASSERT_FALSE(img.gamma(0.0f));
    RasterImage g = pattern(4, 3);
    ASSERT_TRUE(g.gamma(2.0f));
    EXPECT_EQ(g.colourAt(3, 0, false).rgbBlue, 92);  // 255 x sqrt(33 / 255), rounded
}

TEST(RasterImageTone, ExtremeArgumentsSaturate)
{
    RasterImage img = pattern(4, 3);
    // Red 6 gives -122 x 21474837.47, about -2.6 billion, which no longer fits a 32-bit integer.
    // The value must be clamped to 0..255 before it is converted, not after.
    ASSERT_TRUE(img.brightnessContrast(INT_MAX, INT_MAX));
    // (v - 128) x 21474837.47 + 128 + 2147483647: 33 and 34 end above 255, 6 below 0
    EXPECT_EQ(img.colourAt(3, 2, false), (RGBQUAD{255, 255, 0, 0}));
    // (1, 1) is already black in its three channels after the call above, so green climbs from 0
    // to 255 while red is held at 0.
    ASSERT_TRUE(img.shiftRGB(INT_MIN, INT_MAX, 0));
    EXPECT_EQ(img.colourAt(1, 1, false).rgbRed, 0);
    EXPECT_EQ(img.colourAt(1, 1, false).rgbGreen, 255);
    RasterImage noisy = pattern(6, 5);
    ASSERT_TRUE(noisy.addNoise(INT_MAX, 9));
    // Counts channel values at either end of the range: 6 x 5 pixels with three channels give 90
    // in total.
    int extremes = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const RGBQUAD c = noisy.colourAt(x, y, false);
            for (int v : {c.rgbBlue, c.rgbGreen, c.rgbRed})
                extremes += v == 0 || v == 255;
        }
    EXPECT_GT(extremes, 80);  // of 90: noise this strong saturates nearly every channel
}

TEST(RasterImageTone, SelectionLimitsAndRedEye)
{
    RasterImage img{4, 2, 24};
    // The right and bottom sides are exclusive: columns 0 and 1 are selected, column 2 is not. The
    // rectangle spans the full height, so row direction plays no part.
    ASSERT_TRUE(img.selectRect(dib::RECT{0, 0, 2, 2}));
    uint8_t invert[256];
    for (int i = 0; i < 256; ++i)
        invert[i] = uint8_t(255 - i);
    // The new image is black, so an inverted pixel reads 255 and one outside the selection stays
    // 0.
    ASSERT_TRUE(img.applyLut(invert));
    EXPECT_EQ(img.colourAt(1, 0, false).rgbRed, 255);
    EXPECT_EQ(img.colourAt(2, 0, false).rgbRed, 0);

    RasterImage eye{3, 3, 24};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            eye.setColourAt(x, y, RGBQUAD{40, 60, 250, 0});
    ASSERT_TRUE(eye.reduceRedEye(dib::RECT{1, 1, 3, 3}));  // picture rows 1-2 = stored rows 0-1
    // Red falls from 250 to 40, the level of the lower of the other two channels.
    EXPECT_EQ(eye.colourAt(1, 0, false).rgbRed, 40);
    EXPECT_EQ(eye.colourAt(0, 0, false).rgbRed, 250);
    // Stored row 2 is the top row of the picture, picture row 0, and lies above the rectangle.
    EXPECT_EQ(eye.colourAt(1, 2, false).rgbRed, 250);
}

TEST(RasterImageTone, ColourSpacesRoundTrip)
{
    // Converted colours travel in an RGBQUAD too: hue sits in the red slot, saturation in green
    // and lightness in blue.
    EXPECT_EQ(RasterImage::rgbToHsl(RGBQUAD{0, 0, 255, 0}), (RGBQUAD{128, 255, 0, 0}));  // red: H 0, S 255, L 128
    // Luma takes the red slot. The two colour differences are signed and stored with 128 added, so
    // a colourless pixel has 128 in both.
    EXPECT_EQ(RasterImage::rgbToYuv(RGBQUAD{255, 255, 255, 0}), (RGBQUAD{128, 128, 255, 0}));
    // Uneven steps sample 7 x 7 x 6 = 294 colours with many different channel combinations,
    // without the cost of trying 16 million.
    for (int r = 0; r < 256; r += 37)
        for (int g = 0; g < 256; g += 41)
            for (int b = 0; b < 256; b += 43) {
                const RGBQUAD c{uint8_t(b), uint8_t(g), uint8_t(r), 0};
                for (const RGBQUAD back : {RasterImage::hslToRgb(RasterImage::rgbToHsl(c)),
                                           RasterImage::yuvToRgb(RasterImage::rgbToYuv(c))}) {
                    // The intermediate colour is rounded to 8 bits per channel, so a round trip
                    // may be off by a few levels.
                    EXPECT_LE(std::abs(back.rgbRed - r), 3) << r << "," << g << "," << b;
                    EXPECT_LE(std::abs(back.rgbGreen - g), 3);
                    EXPECT_LE(std::abs(back.rgbBlue - b), 3);
                }
            }
}

TEST(RasterImageFilters, ConvolveAndRankFilters)
{
    RasterImage img{5, 5, 24};
    img.setColourAt(2, 2, RGBQUAD{90, 90, 90, 0});
    RasterImage box(img, true, true, true);
    const int32_t ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    ASSERT_TRUE(box.convolve(ones, 3, 9, 0));
    // The window around (1, 1) contains the spot once: 90 / 9 = 10. The window around (0, 0) ends
    // at (1, 1) and misses it.
    EXPECT_EQ(box.colourAt(1, 1, false).rgbBlue, 10);
    EXPECT_EQ(box.colourAt(0, 0, false).rgbBlue, 0);
    // An even size has no centre pixel, and a divisor of 0 can't be divided by; both are refused.
    EXPECT_FALSE(box.convolve(ones, 2, 1, 0));
    EXPECT_FALSE(box.convolve(ones, 3, 0, 0));

    RasterImage med(img, true, true, true);
    ASSERT_TRUE(med.medianFilter(3));  // a lone spot vanishes
    EXPECT_EQ(med.colourAt(2, 2, false).rgbBlue, 0);
    RasterImage mx(img, true, true, true);
    ASSERT_TRUE(mx.maximumFilter(3));
    // (1, 3) touches the spot diagonally, so the window is a full square and not a cross.
    EXPECT_EQ(mx.colourAt(1, 3, false).rgbBlue, 90);
    EXPECT_EQ(mx.colourAt(0, 0, false).rgbBlue, 0);
    RasterImage mn(img, true, true, true);
    ASSERT_TRUE(mn.minimumFilter(3));
    EXPECT_EQ(mn.colourAt(2, 2, false).rgbBlue, 0);
    RasterImage edge(img, true, true, true);
    ASSERT_TRUE(edge.edgeFilter(3));
    // The edge filter is maximum minus minimum of the window, here 90 - 0.
    EXPECT_EQ(edge.colourAt(3, 3, false).rgbBlue, 90);
}

TEST(RasterImageGeometryExtras, RotateQuarterMatchesTurnAndExpand)
{
    RasterImage img = pattern(7, 4);
    RasterImage turned(0), rotated(0);
    ASSERT_TRUE(img.turnCounterClockwise(&turned));
    // A positive angle turns counterclockwise. A quarter turn maps pixels exactly onto pixels, so
    // the result must equal the lossless turn with no tolerance for interpolation.
    ASSERT_TRUE(img.rotate(90.0f, &rotated));
    ASSERT_EQ(rotated.width(), turned.width());
    ASSERT_EQ(rotated.height(), turned.height());
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x)
            EXPECT_EQ(rotated.colourAt(x, y, false), turned.colourAt(x, y, false));

    RasterImage big(0);
    // The borders are given as left, top, right, bottom: the width becomes 1 + 7 + 3 = 11 and the
    // height 2 + 4 + 4 = 10.
    ASSERT_TRUE(img.expand(1, 2, 3, 4, RGBQUAD{9, 8, 7, 0}, &big));
    EXPECT_EQ(big.width(), 11);
    EXPECT_EQ(big.height(), 10);
    EXPECT_EQ(big.colourAt(0, 0, false), (RGBQUAD{9, 8, 7, 0}));
    EXPECT_EQ(big.colourAt(1, 4, false), img.colourAt(0, 0, false));      // bottom border of 4 rows
    EXPECT_EQ(big.colourAt(7, 7, false), img.colourAt(6, 3, false));      // top border of 2 rows
    // Columns 1 to 7 hold the picture, so column 8 is the first of the right border.
    EXPECT_EQ(big.colourAt(8, 7, false), (RGBQUAD{9, 8, 7, 0}));
    EXPECT_FALSE(img.expand(-1, 0, 0, 0, RGBQUAD{}, &big));
}

TEST(RasterImageExtras, AlphaSelectionPixelPalette)
{
    RasterImage img{2, 1, 24};
    img.setColourAt(0, 0, RGBQUAD{200, 200, 200, 0});
    img.createAlpha();
    img.setAlphaAt(0, 0, 0);
    img.setBackgroundColour(RGBQUAD{10, 20, 30, 0});
    RasterImage alpha;
    ASSERT_TRUE(img.alphaSplit(alpha));
    EXPECT_EQ(alpha.indexAt(0, 0), 0);
    // This pixel's alpha was not set, so it still has the opaque value createAlpha gives.
    EXPECT_EQ(alpha.indexAt(1, 0), 255);
    // Removing alpha blends the picture with the background colour first. Pixel (0, 0) has alpha 0
    // and becomes pure background, so the background colour must be set before this call.
    ASSERT_TRUE(img.alphaStrip());
    EXPECT_FALSE(img.hasAlpha());
    EXPECT_EQ(img.colourAt(0, 0, false), (RGBQUAD{10, 20, 30, 0}));

    RasterImage sel{10, 10, 24};
    ASSERT_TRUE(sel.selectEllipse(dib::RECT{0, 0, 10, 10}));
    EXPECT_TRUE(sel.isSelected(5, 5));
    // The corner of the bounding rectangle lies outside the ellipse.
    EXPECT_FALSE(sel.isSelected(0, 0));
    sel.setColourAt(9, 9, RGBQUAD{1, 2, 3, 0});
    ASSERT_TRUE(sel.selectColour(RGBQUAD{1, 2, 3, 0}));
    EXPECT_TRUE(sel.isSelected(9, 9));

    RasterImage line{5, 5, 24};
    line.drawLine(0, 0, 4, 4, RGBQUAD{255, 255, 255, 0});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(line.colourAt(i, i, false).rgbRed, 255);
    // The line is exactly one pixel wide on the diagonal, so its neighbour is still black and can
    // serve as the base for the blend below.
    EXPECT_EQ(line.colourAt(1, 0, false).rgbRed, 0);
    line.blendPixel(1, 0, RGBQUAD{255, 255, 255, 0}, 128);
    // 255 x 128 / 255 + 0 x 127 / 255 = 128.
    EXPECT_EQ(line.colourAt(1, 0, false).rgbRed, 128);

    uint8_t px[6] = {1, 2, 3, 4, 5, 6};
    // The count is in pixels of three bytes: bytes 0 and 2 trade places, then 3 and 5, giving 3 2
    // 1 6 5 4.
    RasterImage::swapRedBlue(px, 2);
    EXPECT_EQ(px[0], 3);
    EXPECT_EQ(px[5], 4);

    RasterImage pal{3, 1, 8};
    pal.setGreyPalette();
    pal.setIndexAt(0, 0, 7);
    pal.setIndexAt(1, 0, 9);
    // Taken before the swap, so it keeps the old palette for the comparison at the end.
    RasterImage copy(pal, true, false, false);
    EXPECT_TRUE(pal.paletteEquals(copy));
    // Swaps the two entries and also renumbers the pixels that use them, so the picture looks the
    // same. Swapping the entries alone would exchange the colours on screen.
    ASSERT_TRUE(pal.swapPaletteEntries(7, 9));
    EXPECT_EQ(pal.indexAt(0, 0), 9);
    EXPECT_EQ(pal.colourAt(0, 0, false).rgbRed, 7);  // same colour, new index
    EXPECT_FALSE(pal.paletteEquals(copy));
}

TEST(RasterImageTone, MoreColourSpacesColorizeNoise)
{
    // Steps of 51 reach 255 exactly, so the pure primaries and white are among the 216 colours.
    for (int r = 0; r < 256; r += 51)
        for (int g = 0; g < 256; g += 51)
            for (int b = 0; b < 256; b += 51) {
                const RGBQUAD c{uint8_t(b), uint8_t(g), uint8_t(r), 0};
                for (const RGBQUAD back : {RasterImage::yiqToRgb(RasterImage::rgbToYiq(c)),
                                           RasterImage::xyzToRgb(RasterImage::rgbToXyz(c))}) {
                    EXPECT_LE(std::abs(back.rgbRed - r), 4) << r << "," << g << "," << b;
                    EXPECT_LE(std::abs(back.rgbGreen - g), 4);
                    EXPECT_LE(std::abs(back.rgbBlue - b), 4);
                }
            }
    // The components are scaled so that white fills the 8-bit range in each of them.
    EXPECT_EQ(RasterImage::rgbToXyz(RGBQUAD{255, 255, 255, 0}), (RGBQUAD{255, 255, 255, 0}));
    EXPECT_EQ(RasterImage::rgbToYiq(RGBQUAD{255, 255, 255, 0}), (RGBQUAD{128, 128, 255, 0}));

    RasterImage img{2, 1, 24};
    img.setColourAt(0, 0, RGBQUAD{128, 128, 128, 0});
    // Grey 128 has lightness 128; with hue 0 and full saturation that is almost exactly pure red.
    ASSERT_TRUE(img.colorize(0, 255, 100));  // pure red hue at the same lightness
    const RGBQUAD c = img.colourAt(0, 0, false);
    EXPECT_GT(c.rgbRed, 250);
    EXPECT_LT(c.rgbGreen, 5);

    RasterImage a{8, 8, 24}, b{8, 8, 24};
    ASSERT_TRUE(a.addNoise(10, 5));
    ASSERT_TRUE(b.addNoise(10, 5));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(a.colourAt(x, y, false), b.colourAt(x, y, false));
            // The images start black, so negative noise is cut off at 0 and the amplitude of 10 is
            // the upper limit.
            EXPECT_LE(a.colourAt(x, y, false).rgbRed, 10);
        }
}

TEST(RasterImageFilters, BlurSharpenMix)
{
    RasterImage img{9, 9, 24};
    img.setColourAt(4, 4, RGBQUAD{255, 255, 255, 0});
    RasterImage blur(img, true, true, true);
    ASSERT_TRUE(blur.gaussianBlur(1.0f));
    const int centre = blur.colourAt(4, 4, false).rgbRed;
    EXPECT_LT(centre, 255);
    // The blur spreads the spot outward but its centre must remain the brightest.
    EXPECT_GT(centre, blur.colourAt(5, 4, false).rgbRed);
    EXPECT_EQ(blur.colourAt(5, 4, false), blur.colourAt(3, 4, false));  // symmetric
    EXPECT_FALSE(blur.gaussianBlur(0.0f));

    RasterImage edge{6, 1, 24};
    for (int x = 3; x < 6; ++x)
        edge.setColourAt(x, 0, RGBQUAD{100, 100, 100, 0});
    ASSERT_TRUE(edge.unsharpMask(1.0f, 1.0f, 0));
    EXPECT_GT(edge.colourAt(3, 0, false).rgbRed, 100);  // overshoot on the bright side
    EXPECT_EQ(edge.colourAt(0, 0, false).rgbRed, 0);    // clamped on the dark side

    RasterImage base{4, 4, 24}, patch{2, 2, 24};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            base.setColourAt(x, y, RGBQUAD{100, 100, 100, 0});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            patch.setColourAt(x, y, RGBQUAD{200, 50, 100, 0});
    // Pixel (0, 0) of patch lands on (3, 3): blue 100 + 200 stops at 255, green is 150 and red
    // 200. The rest of patch falls outside and is clipped.
    ASSERT_TRUE(base.mix(patch, RasterImage::MixOp::Add, 3, 3));  // only (3, 3) lands inside
    EXPECT_EQ(base.colourAt(3, 3, false), (RGBQUAD{255, 150, 200, 0}));
    EXPECT_EQ(base.colourAt(2, 2, false), (RGBQUAD{100, 100, 100, 0}));
    ASSERT_TRUE(base.mix(patch, RasterImage::MixOp::Darken, 0, 0));
    // The darker value is chosen per channel, not per pixel: blue and red keep 100 while green
    // takes 50 from patch.
    EXPECT_EQ(base.colourAt(0, 0, false), (RGBQUAD{100, 50, 100, 0}));
}

TEST(RasterImageInfo, AccessorRules)
{
    RasterImage img(3, 2, 4);
    img.fillDefaultPalette();
    // background colour: low 24 bits kept; below 24 bits the getter gives the index's entry
    img.setBackgroundColour(RGBQUAD{1, 2, 3, 99});
    EXPECT_EQ(img.info().backgroundColour, (RGBQUAD{1, 2, 3, 0}));
    EXPECT_EQ(img.backgroundColour(), (RGBQUAD{1, 2, 3, 0}));  // no index set
    // Index 9 exists in the 16-entry palette of a 4-bit image, so from here the getter ignores the
    // colour stored above.
    img.setBackgroundIndex(9);
    EXPECT_TRUE(img.hasValidBackgroundIndex());
    EXPECT_EQ(img.backgroundColour(), img.paletteEntry(9));
    // Valid indices end at 15; the setter takes 16 but the validity check rejects it.
    img.setBackgroundIndex(16);
    EXPECT_FALSE(img.hasValidBackgroundIndex());
    RasterImage rgb(2, 2, 24);
    // A 24-bit image has no palette, so an index doesn't count as valid and the getter keeps
    // returning the stored colour.
    rgb.setBackgroundIndex(0);
    rgb.setBackgroundColour(RGBQUAD{7, 8, 9, 1});
    EXPECT_EQ(rgb.backgroundColour(), (RGBQUAD{7, 8, 9, 0}));
    EXPECT_FALSE(rgb.hasValidBackgroundIndex());

    img.setFlags(0x12345678u);
    EXPECT_EQ(img.flags(), 0x12345678u);
    // With the second argument true the upper 16 bits are dropped.
    img.setFlags(0x12345678u, true);
    EXPECT_EQ(img.flags(), 0x5678u);

    // codec options: type 0 is the image's own type, above 17 refused
    RasterImage typed(2, 2, 8, 5);
    EXPECT_TRUE(typed.setCodecOption(0xAB));
    // No type was passed, so the option was filed under the image's own type, 5.
    EXPECT_EQ(typed.codecOption(5), 0xABu);
    EXPECT_TRUE(typed.setCodecOption(0xCD, 17));
    EXPECT_EQ(typed.codecOption(17), 0xCDu);
    EXPECT_FALSE(typed.setCodecOption(1, 18));
    EXPECT_EQ(typed.codecOption(18), 0u);

    // important colours: 0 or above 256 give 0, else capped at 2 (1 bit) and 16 (4 bits)
    struct Case {
        uint32_t bpp, count, expected;
    };
    const Case cases[] = {{1, 5, 2}, {1, 1, 1}, {4, 200, 16}, {4, 7, 7}, {8, 200, 200},
                          {8, 257, 0}, {4, 0, 0}, {8, 256, 256}};
    for (const Case& c : cases) {
        RasterImage p(2, 2, c.bpp);
        p.setClrImportant(c.count);
        EXPECT_EQ(p.clrImportant(), c.expected) << c.bpp << " " << c.count;
        // The palette size follows from the depth alone, for example 16 at 4 bits, whatever the
        // important count is.
        EXPECT_EQ(p.clrUsed(), 1u << c.bpp);
        // the block's own header follows
        EXPECT_EQ(static_cast<const dib::BITMAPINFOHEADER*>(p.dibBlock())->biClrImportant, c.expected);
    }

    // storage kind: 4 with alpha, else 1 up to 8 bits, 2 above
    const uint32_t depths[][2] = {{1, 1}, {4, 1}, {8, 1}, {24, 2}};
    for (const auto& d : depths) {
        RasterImage p(2, 2, d[0]);
        EXPECT_EQ(p.storageKind(), d[1]) << d[0];
        // Adding alpha overrides the depth in the answer, so the same image must now report 4.
        p.createAlpha();
        EXPECT_EQ(p.storageKind(), 4u) << d[0];
    }

    // plain fields, and takeOver carries them
    RasterImage f(2, 2, 24);
    // The numbers differ from one another, so two fields mixed up in takeOver would be noticed.
    // The negative offset shows that its sign survives.
    f.setFrameDelay(40);
    f.setOffset(-3, 12);
    f.setDecodeScale(4);
    f.setFrameCount(7);
    f.setFrame(2);
    f.setAlphaPaletteEnabled(true);
    RasterImage g;
    ASSERT_TRUE(g.takeOver(f));
    EXPECT_EQ(g.frameDelay(), 40u);
    EXPECT_EQ(g.xOffset(), -3);
    EXPECT_EQ(g.yOffset(), 12);
    EXPECT_EQ(g.decodeScale(), 4);
    EXPECT_EQ(g.frameCount(), 7);
    EXPECT_EQ(g.frame(), 2);
    EXPECT_TRUE(g.alphaPaletteEnabled());
}

/*
 * Checks palette editing, per-pixel transparency and the reduction of pictures to two levels.
 * indexedImage and textured supply repeatable pictures with and without a palette. The dithering
 * tests compare ditherToTwoLevel pixel by pixel with a plain error diffusion in double precision
 * and with Bayer thresholds. Those references count rows from the top while images store them from
 * the bottom, so greyGrid and the loops turn the rows over before comparing.
 */
#include <imaging/RasterImage.h>

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <vector>

using dib::RGBQUAD;
using Dither = RasterImage::DitherMethod;

namespace {

// Meant for images with a palette, since the entry count n is the divisor that keeps each index
// within the palette. The factor 7 is odd, so i * 7 cut to 8 bits still differs for each of up to
// 256 entries.
RasterImage indexedImage(uint32_t w, uint32_t h, uint32_t bpp)
{
    RasterImage img{w, h, bpp};
    const uint32_t n = img.header().biClrUsed;
    for (uint32_t i = 0; i < n; ++i)
        img.setPaletteEntry(uint8_t(i), uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 3), 0);
    for (int32_t y = 0; y < int32_t(h); ++y)
        for (int32_t x = 0; x < int32_t(w); ++x)
            img.setIndexAt(x, y, uint8_t((x * 5 + y * 3) % int32_t(n)));
    return img;
}

// A ramp from dark to light with noise of -20 to 20, so all grey levels get their turn. The seed
// is fixed, so the same size gives the same picture.
RasterImage textured(int w, int h)
{
    RasterImage img{uint32_t(w), uint32_t(h), 24};
    uint32_t s = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            const int noise = int((s >> 16) % 41) - 20;
            // The inner max keeps a picture one pixel wide from dividing by zero, and the clamp
            // keeps the noise from wrapping at either end of the ramp.
            const int v = std::min(255, std::max(0, (x * 255) / std::max(1, w - 1) + noise));
            img.setColourAt(x, y, RGBQUAD{uint8_t(v), uint8_t((v + y * 9) & 255), uint8_t(255 - v), 0});
        }
    return img;
}

} // namespace

TEST(RasterImagePalette, EntriesByColourAndReadBack)
{
    RasterImage img{3, 2, 4};
    img.setPaletteEntry(2, RGBQUAD{10, 20, 30, 40});
    // A COLORREF keeps red in its lowest byte, so this is red 0x11, green 0x22 and blue 0x33, the
    // reverse of the byte order in RGBQUAD.
    img.setPaletteEntryRef(3, dib::COLORREF(0x00332211));
    uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(img.paletteRgb(2, r, g, b));
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{30, 20, 10}));
    EXPECT_EQ(img.paletteEntry(2).rgbReserved, 40);
    ASSERT_TRUE(img.paletteRgb(3, r, g, b));
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0x11, 0x22, 0x33}));
    // Four bits give entries 0 to 15, so 16 is the first index past the end.
    EXPECT_FALSE(img.paletteRgb(16, r, g, b));
    img.setPaletteEntry(200, RGBQUAD{1, 2, 3, 4});  // beyond 16 entries: ignored
    RasterImage rgb{2, 2, 24};
    EXPECT_FALSE(rgb.paletteRgb(0, r, g, b));
    RasterImage none;
    EXPECT_FALSE(none.paletteRgb(0, r, g, b));
}

TEST(RasterImagePalette, WholePalettesFromArraysAndTriples)
{
    RasterImage img{2, 2, 4};
    // Twenty colours are offered to a palette of 16, so the surplus has to be dropped without
    // writing past the table.
    std::vector<uint8_t> red(20), green(20), blue(20), packed(60);
    for (int i = 0; i < 20; ++i) {
        red[size_t(i)] = uint8_t(i);
        green[size_t(i)] = uint8_t(100 + i);
        blue[size_t(i)] = uint8_t(200 + i);
        packed[size_t(3 * i)] = uint8_t(50 + i);
        packed[size_t(3 * i + 1)] = uint8_t(60 + i);
        packed[size_t(3 * i + 2)] = uint8_t(70 + i);
    }
    ASSERT_TRUE(img.setPaletteFromArrays(red.data(), green.data(), blue.data(), 20));  // only 16 fit
    EXPECT_EQ(img.paletteEntry(15), (RGBQUAD{215, 115, 15, 0}));
    ASSERT_TRUE(img.setPaletteFromTriples(packed.data(), 20));
    // Triples come red first: entry 4 starts at byte 12 with 54, 64, 74, which RGBQUAD lists from
    // blue to red.
    EXPECT_EQ(img.paletteEntry(4), (RGBQUAD{74, 64, 54, 0}));
    EXPECT_FALSE(img.setPaletteFromArrays(nullptr, green.data(), blue.data(), 3));
    RasterImage rgb{2, 2, 24};
    EXPECT_FALSE(rgb.setPaletteFromTriples(packed.data(), 3));
}

TEST(RasterImagePalette, BlendTowardColour)
{
    struct Case {
        int percent;
        RGBQUAD entry, toward;
    } cases[] = {
        {0, {0, 100, 255, 0}, {255, 255, 255, 0}},
        {50, {0, 100, 255, 0}, {255, 255, 255, 0}},
        {33, {9, 200, 17, 0}, {0, 0, 0, 0}},
        {100, {9, 200, 17, 0}, {1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        RasterImage img{1, 1, 1};
        img.setPaletteEntry(1, c.entry);
        ASSERT_TRUE(img.blendPalette(c.toward, c.percent));
        // The difference is taken as a signed double, so blending downwards works too: 200 toward
        // 0 at 33 percent gives 134. Halves round up, so 0 toward 255 at 50 percent gives 128.
        auto expect = [&](uint8_t a, uint8_t b) {
            return int(std::floor(a + (double(b) - a) * c.percent / 100.0 + 0.5));
        };
        const RGBQUAD got = img.paletteEntry(1);
        EXPECT_EQ(got.rgbBlue, expect(c.entry.rgbBlue, c.toward.rgbBlue)) << c.percent;
        EXPECT_EQ(got.rgbGreen, expect(c.entry.rgbGreen, c.toward.rgbGreen)) << c.percent;
        EXPECT_EQ(got.rgbRed, expect(c.entry.rgbRed, c.toward.rgbRed)) << c.percent;
    }
    RasterImage img{1, 1, 8};
    // Percentages outside 0 to 100 are refused, as they would push a channel past one of the two
    // colours.
    EXPECT_FALSE(img.blendPalette(RGBQUAD{}, 101));
    EXPECT_FALSE(img.blendPalette(RGBQUAD{}, -1));
    RasterImage rgb{1, 1, 24};
    EXPECT_FALSE(rgb.blendPalette(RGBQUAD{}, 10));
}

TEST(RasterImagePalette, NegativeHueAndGreyRamp)
{
    RasterImage img = indexedImage(5, 3, 4);
    const uint8_t index = img.indexAt(3, 2);
    const RGBQUAD before = img.paletteEntry(index);
    // Inverting changes the palette entries only; the pixels keep their indexes, as the next check
    // shows.
    ASSERT_TRUE(img.negativePalette());
    EXPECT_EQ(img.indexAt(3, 2), index);
    EXPECT_EQ(img.paletteEntry(index).rgbRed, 255 - before.rgbRed);
    RasterImage rgb{2, 2, 24};
    EXPECT_FALSE(rgb.negativePalette());

    // Hue palette against the hexcone formula for full saturation and value.
    RasterImage hue{1, 1, 8};
    ASSERT_TRUE(hue.setHuePalette());
    for (int i = 0; i < 256; ++i) {
        // The hue is first rounded to a byte and then spread over the circle: i = 128 gives 127.5,
        // rounded to 128, or about 180.7 degrees. The last entry ends near 358.6, so the circle
        // does not close on red twice.
        const double h = std::lround(255.0 * i / 256) * 360.0 / 255.0;
        const double hp = h / 60.0;
        // The channel in transition rises and falls linearly between 0 and 1. For i = 64 the hue
        // is about 90.4 degrees and xx about 0.49, so red is half on while green is full.
        const double xx = 1.0 - std::fabs(std::fmod(hp, 2.0) - 1.0);
        double r = 0, g = 0, b = 0;
        switch (int(hp) % 6) {
        case 0: r = 1, g = xx; break;
        case 1: r = xx, g = 1; break;
        case 2: g = 1, b = xx; break;
        case 3: g = xx, b = 1; break;
        case 4: r = xx, b = 1; break;
        default: r = 1, b = xx; break;
        }
        const RGBQUAD e = hue.paletteEntry(uint32_t(i));
        // One level of slack allows for rounding or truncation inside setHuePalette.
        EXPECT_NEAR(e.rgbRed, r * 255, 1.01) << i;
        EXPECT_NEAR(e.rgbGreen, g * 255, 1.01) << i;
        EXPECT_NEAR(e.rgbBlue, b * 255, 1.01) << i;
    }
    EXPECT_FALSE(rgb.setHuePalette());

    RasterImage grey{2, 2, 4};
    grey.setGreyPalette();
    EXPECT_TRUE(grey.isGreyPalette());
    // Sixteen entries spread over 0 to 255 lie 255 / 15 = 17 apart.
    EXPECT_EQ(grey.paletteEntry(1).rgbRed, 17);
    // A single entry with unequal channels is enough to end the grey state.
    grey.setPaletteEntry(9, 1, 2, 3);
    EXPECT_FALSE(grey.isGreyPalette());
    EXPECT_FALSE(rgb.isGreyPalette());
}

TEST(RasterImagePixels, UncheckedReadTransparencyAndColorRefLine)
{
    for (uint32_t bpp : {1u, 4u, 8u, 24u}) {
        RasterImage img = bpp == 24 ? textured(7, 5) : indexedImage(7, 5, bpp);
        img.createAlpha();
        // Alpha 0 counts as transparent and the partial 77 does not, which the checks after the
        // loop rely on.
        img.setAlphaAt(2, 3, 0);
        img.setAlphaAt(4, 1, 77);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 7; ++x)
                ASSERT_EQ(img.colourAtUnchecked(x, y), img.colourAt(x, y, true)) << bpp << " " << x << "," << y;
        EXPECT_TRUE(img.isTransparent(2, 3));
        EXPECT_FALSE(img.isTransparent(4, 1));
        // Positions outside the image count as not transparent, though there is nothing there to
        // draw.
        EXPECT_FALSE(img.isTransparent(-1, 0));
        EXPECT_FALSE(img.isTransparent(7, 0));
    }
    RasterImage indexed = indexedImage(6, 2, 8);
    // Without an alpha plane the background index decides. In row 1 the indexes are 3, 8, 13 and
    // so on, so only x = 1 matches.
    indexed.setBackgroundIndex(indexed.indexAt(1, 1));
    for (int32_t x = 0; x < 6; ++x)
        EXPECT_EQ(indexed.isTransparent(x, 1), indexed.indexAt(x, 1) == indexed.indexAt(1, 1));
    RasterImage rgb{3, 1, 24};
    rgb.setColourAt(1, 0, RGBQUAD{5, 6, 7, 0});
    EXPECT_FALSE(rgb.isTransparent(1, 0));
    rgb.setBackgroundColour(RGBQUAD{5, 6, 7, 0});
    EXPECT_FALSE(rgb.isTransparent(1, 0));  // no background index: colour not transparent
    // A 24-bit image has no indexes; setting one here switches on the comparison with the
    // background colour.
    rgb.setBackgroundIndex(0);
    EXPECT_TRUE(rgb.isTransparent(1, 0));
    EXPECT_FALSE(rgb.isTransparent(0, 0));
    RasterImage none;
    EXPECT_FALSE(none.isTransparent(0, 0));

    RasterImage a{9, 7, 24}, b{9, 7, 24};
    // Both ends lie outside the 9 columns, so the line has to be clipped without changing its
    // slope. At x = 0 it has climbed 3 * 5 / 14 from 1 to about 2.07, which is row 2.
    a.drawLine(-3, 1, 11, 6, dib::COLORREF(0x00102030));
    b.drawLine(-3, 1, 11, 6, RGBQUAD{0x10, 0x20, 0x30, 0});
    EXPECT_EQ(a.toQImage(), b.toQImage());
    EXPECT_EQ(a.colourAt(0, 2, false), (RGBQUAD{0x10, 0x20, 0x30, 0}));
    // COLORREF has no room for the reserved byte, so the 9 is dropped.
    EXPECT_EQ(RasterImage::colorRefFromQuad(RGBQUAD{0x10, 0x20, 0x30, 9}), dib::COLORREF(0x00102030));
}

namespace {

// Published error-diffusion matrices, written as rows below and right of the current
// pixel (marked by the first row's column `origin`).
struct PublishedKernel {
    Dither method;
    // Applies to each row: the weight in column c goes to pixel x + c - origin.
    int origin;
    std::vector<std::vector<int>> rows;
    // The weights add up to this except for Atkinson, where they come to 6 of 8 and a quarter of
    // the error is dropped.
    int divisor;
};

const std::vector<PublishedKernel>& publishedKernels()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<PublishedKernel> k = {
        {Dither::FloydSteinberg, 1, {{0, 0, 7}, {3, 5, 1}}, 16},
        {Dither::JarvisJudiceNinke, 2, {{0, 0, 0, 7, 5}, {3, 5, 7, 5, 3}, {1, 3, 5, 3, 1}}, 48},
        {Dither::Stucki, 2, {{0, 0, 0, 8, 4}, {2, 4, 8, 4, 2}, {1, 2, 4, 2, 1}}, 42},
        {Dither::Burkes, 2, {{0, 0, 0, 8, 4}, {2, 4, 8, 4, 2}}, 32},
        {Dither::Sierra, 2, {{0, 0, 0, 5, 3}, {2, 4, 5, 4, 2}, {0, 2, 3, 2, 0}}, 32},
        {Dither::SierraTwoRow, 2, {{0, 0, 0, 4, 3}, {1, 2, 3, 2, 1}}, 16},
        {Dither::SierraLite, 1, {{0, 0, 2}, {1, 1, 0}}, 4},
        {Dither::Atkinson, 1, {{0, 0, 1, 1}, {1, 1, 1, 0}, {0, 1, 0, 0}}, 8},
    };
    return k;
}

// Top-down grid of grey values -> top-down grid of 0/1.
std::vector<std::vector<int>> diffuseReference(std::vector<std::vector<double>> g, const PublishedKernel& k)
{
    // The grid is taken by value because errors are added to it as the scan goes on. It needs at
    // least one row, since the width is read from the first.
    const int h = int(g.size()), w = int(g[0].size());
    std::vector<std::vector<int>> out(size_t(h), std::vector<int>(size_t(w), 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The threshold applies to the grey value with the errors received so far, so each
            // pixel depends on those before it and the order, left to right and top to bottom,
            // matters.
            const double v = g[size_t(y)][size_t(x)] >= 128 ? 255 : 0;
            out[size_t(y)][size_t(x)] = v > 0 ? 1 : 0;
            // A grey of 100 turns black with an error of 100, of which Floyd-Steinberg sends 100 *
            // 7 / 16 = 43.75 to the right. Doubles keep that fraction.
            const double err = g[size_t(y)][size_t(x)] - v;
            for (size_t r = 0; r < k.rows.size(); ++r)
                for (size_t c = 0; c < k.rows[r].size(); ++c) {
                    const int wgt = k.rows[r][c];
                    const int nx = x + int(c) - k.origin, ny = y + int(r);
                    // Error that would land outside the picture is lost and not shared among the
                    // remaining neighbours. ny needs no lower test because the weights point only
                    // to the current row or below.
                    if (wgt && nx >= 0 && nx < w && ny < h)
                        g[size_t(ny)][size_t(nx)] += err * wgt / k.divisor;
                }
        }
    return out;
}

std::vector<std::vector<double>> greyGrid(const RasterImage& img)
{
    std::vector<std::vector<double>> g(size_t(img.height()), std::vector<double>(size_t(img.width())));
    // The top row 0 is stored as y = height - 1, so the diffusion starts at the top of the picture
    // as seen.
    for (int row = 0; row < img.height(); ++row)
        for (int x = 0; x < img.width(); ++x)
            g[size_t(row)][size_t(x)] = img.greyAt(x, img.height() - 1 - row);
    return g;
}

int whiteCount(const RasterImage& img)
{
    // Adding up indexes counts white pixels only in a 1-bit image whose entry 1 is white, which is
    // what ditherToTwoLevel leaves behind.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.indexAt(x, y);
    return n;
}

} // namespace

TEST(RasterImageDither, ErrorDiffusionMatchesPlainReference)
{
    for (const PublishedKernel& k : publishedKernels()) {
        // The small sizes cut the kernels off: 1 x 1 has no neighbours, 2 x 5 is narrower than the
        // five-column kernels, and 5 x 1 has no row below.
        for (auto size : {std::pair<int, int>{23, 17}, {1, 1}, {2, 5}, {5, 1}}) {
            RasterImage img = textured(size.first, size.second);
            // Has to be worked out before the call, which replaces the grey values it is computed
            // from.
            const auto expected = diffuseReference(greyGrid(img), k);
            ASSERT_TRUE(img.ditherToTwoLevel(k.method));
            ASSERT_EQ(img.bitsPerPixel(), 1);
            EXPECT_EQ(img.paletteEntry(1), (RGBQUAD{255, 255, 255, 0}));
            int mismatches = 0;
            for (int row = 0; row < img.height(); ++row)
                for (int x = 0; x < img.width(); ++x)
                    mismatches += img.indexAt(x, img.height() - 1 - row) != expected[size_t(row)][size_t(x)];
            // No mismatch is tolerated: one pixel decided differently would send another error on
            // and disturb the pixels after it.
            EXPECT_EQ(mismatches, 0) << int(k.method) << " " << size.first << "x" << size.second;
        }
    }
}

TEST(RasterImageDither, FlatGreyKeepsItsLevel)
{
    for (const PublishedKernel& k : publishedKernels()) {
        // Atkinson passes on only 6/8 of the error: it keeps mid-greys only.
        for (int level : k.method == Dither::Atkinson ? std::vector<int>{128} : std::vector<int>{40, 100, 200}) {
            RasterImage img{64, 64, 8};
            img.setGreyPalette();
            // Fills with an index, which under the grey palette is also the grey level.
            img.clear(uint8_t(level));
            ASSERT_TRUE(img.ditherToTwoLevel(k.method));
            const double fraction = whiteCount(img) / 4096.0;
            // Level 100 should turn about 39 percent of the pixels white. The slack of 0.01, about
            // 41 of the 4096 pixels, covers error lost at the borders and the start-up of the
            // pattern.
            EXPECT_NEAR(fraction, level / 255.0, 0.01)
                << int(k.method) << " level " << level;
        }
    }
}

TEST(RasterImageDither, OrderedBayerThresholds)
{
    const int bayer2[2][2] = {{0, 2}, {3, 1}};
    const int bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    RasterImage src = textured(13, 9);
    for (Dither m : {Dither::Bayer2, Dither::Bayer4}) {
        // Dithering replaces the pixels, so it works on a copy while src goes on supplying the
        // original greys.
        RasterImage img(src, true, false, false);
        ASSERT_TRUE(img.ditherToTwoLevel(m));
        const int n = m == Dither::Bayer2 ? 2 : 4;
        for (int row = 0; row < 9; ++row)
            for (int x = 0; x < 13; ++x) {
                // The matrix is anchored at the top-left of the picture, so its row follows row
                // and not the stored y.
                const int t = n == 2 ? bayer2[row % 2][x % 2] : bayer4[row % 4][x % 4];
                const double g = src.greyAt(x, 8 - row) / 255.0;
                // The half step centres the thresholds: for 2 x 2 they are 0.125, 0.375, 0.625 and
                // 0.875, so a grey of 128, or 0.502, turns on just t = 0 and 1.
                const int expected = g > (t + 0.5) / (n * n) ? 1 : 0;
                ASSERT_EQ(img.indexAt(x, 8 - row), expected) << n << " " << x << "," << row;
            }
    }
    // 8x8: every grey level turns on exactly its share of the 64 thresholds, and the white
    // pixels of a level include those of every lower level.
    std::vector<int> previous(64, 0);
    for (int level = 0; level < 256; ++level) {
        RasterImage img{8, 8, 8};
        img.setGreyPalette();
        img.clear(uint8_t(level));
        ASSERT_TRUE(img.ditherToTwoLevel(Dither::Bayer8));
        int expected = 0;
        // Level 128 passes the thresholds t = 0 to 31, since 128 / 255 * 64 = 32.125, so 32 of the
        // 64 pixels must be white.
        for (int t = 0; t < 64; ++t)
            expected += level / 255.0 > (t + 0.5) / 64.0;
        ASSERT_EQ(whiteCount(img), expected) << level;
        for (int i = 0; i < 64; ++i) {
            const int v = img.indexAt(i % 8, i / 8);
            // Levels run upwards, so a pixel once white must stay white; a repeated or misplaced
            // threshold could keep the count right and still fail here.
            ASSERT_GE(v, previous[size_t(i)]);
            previous[size_t(i)] = v;
        }
    }
}

TEST(RasterImageDither, PlanesKeptAndNoImageRefused)
{
    RasterImage img = textured(5, 4);
    img.createAlpha();
    img.setAlphaAt(1, 1, 9);
    ASSERT_TRUE(img.selectPixel(2, 2));
    // The change to 1 bit needs a new pixel layout, but the alpha values and the selection must
    // stay with their pixels.
    ASSERT_TRUE(img.ditherToTwoLevel(Dither::Stucki));
    EXPECT_EQ(img.alphaAt(1, 1), 9);
    EXPECT_TRUE(img.isSelected(2, 2));
    EXPECT_FALSE(img.isSelected(0, 0));
    RasterImage none;
    // Takes in both error diffusion and ordered dithering, so each kind has to notice that there
    // is no image.
    for (Dither m : {Dither::FloydSteinberg, Dither::Atkinson, Dither::Bayer8})
        EXPECT_FALSE(none.ditherToTwoLevel(m));
}

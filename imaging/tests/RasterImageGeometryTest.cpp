/*
 * Checks turning, rescaling, cropping, flipping and mirroring of RasterImage by following single
 * pixels from source to result. Rows are stored bottom-up, so y = 0 is the lowest row of the
 * picture, and the expected positions are written in those stored coordinates. The operations work
 * in place when called without a target and leave the source alone when given one; both ways are
 * used here. numbered24 makes pictures whose pixels tell their own position, and samePixels
 * compares whole results.
 */
#include <imaging/RasterImage.h>

#include <gtest/gtest.h>

#include <cstring>

using dib::RGBQUAD;

namespace {

// Blue holds the column and green the row, so up to 256 x 256 no two pixels are alike and a
// misplaced one shows where it came from. Red is cut to 8 bits.
RasterImage numbered24(int w, int h)
{
    RasterImage img(uint32_t(w), uint32_t(h), 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setColourAt(x, y, RGBQUAD{uint8_t(x), uint8_t(y), uint8_t(x * 7 + y * 13), 0});
    return img;
}

bool samePixels(const RasterImage& a, const RasterImage& b)
{
    // Comparing sizes first keeps the loop from reading b outside its area. Indexed images are
    // then compared by colour, not by index.
    if (a.width() != b.width() || a.height() != b.height() || a.bitsPerPixel() != b.bitsPerPixel())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.colourAt(x, y, true) != b.colourAt(x, y, true))
                return false;
    return true;
}

} // namespace

TEST(RasterImageTurn, ClockwiseMovesBottomLeftToTopLeft)
{
    RasterImage img = numbered24(3, 2);
    ASSERT_TRUE(img.turnClockwise());
    EXPECT_EQ(img.width(), 2);
    EXPECT_EQ(img.height(), 3);
    // picture top-left is stored (0, height-1); source bottom-left is stored (0, 0)
    EXPECT_EQ(img.colourAt(0, 2, false), (RGBQUAD{0, 0, 0, 0}));
    // result (x, y) = source (W-1-y, x)
    EXPECT_EQ(img.colourAt(1, 0, false), (RGBQUAD{2, 1, 27, 0}));
}

TEST(RasterImageTurn, RoundTripsAllDepths)
{
    for (int bpp : {1, 4, 8, 24}) {
        // None of these widths, nor the height 67 that becomes the width after a turn, is a
        // multiple of 8, so 1-bit rows end inside a byte. The odd 13 and 67 do the same to 4-bit
        // rows.
        for (int w : {13, 70, 130}) {
            const int h = 67;
            RasterImage img{uint32_t(w), uint32_t(h), uint32_t(bpp)};
            uint32_t s = 12345;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    s = s * 1103515245u + 12345u;
                    if (bpp == 24)
                        img.setColourAt(x, y, RGBQUAD{uint8_t(s >> 8), uint8_t(s >> 16), uint8_t(s >> 24), 0});
                    else
                        img.setIndexAt(x, y, uint8_t(s >> 16));
                }
            img.createAlpha();
            // One value that differs, in one corner, lets the four corners of the alpha plane be
            // told apart.
            img.setAlphaAt(w - 1, 0, 3);
            // The copy has to be taken before the half turns below, which change img in place.
            RasterImage original(img, true, true, true);

            RasterImage turned(0);
            ASSERT_TRUE(img.turnCounterClockwise(&turned));
            EXPECT_TRUE(samePixels(img, original)) << "source unchanged with a target";
            EXPECT_EQ(turned.width(), h);
            EXPECT_EQ(turned.height(), w);
            // counter-clockwise: result (x, y) = source (y, H-1-x)
            EXPECT_EQ(turned.colourAt(5, 9, true), original.colourAt(9, h - 1 - 5, true));
            ASSERT_TRUE(turned.turnClockwise());
            EXPECT_TRUE(samePixels(turned, original)) << "bpp " << bpp << " w " << w;

            // Row y trades places with row 66 - y, so the middle row 33 meets itself and must be
            // reversed once, not twice.
            ASSERT_TRUE(img.turnHalf());
            EXPECT_EQ(img.colourAt(0, 0, true), original.colourAt(w - 1, h - 1, true));
            ASSERT_TRUE(img.turnHalf());
            EXPECT_TRUE(samePixels(img, original));
        }
    }
    RasterImage empty;
    EXPECT_FALSE(empty.turnClockwise());
    EXPECT_FALSE(empty.turnHalf());
}

TEST(RasterImageRescale, NearestTakesEveryOtherPixelAndBlocks)
{
    RasterImage img = numbered24(4, 4);
    RasterImage small(0);
    // Halving takes source column 2 * x and row 2 * y, so columns 0 and 2 survive and nothing is
    // blended.
    ASSERT_TRUE(img.rescale(2, 2, 1, &small));
    EXPECT_EQ(small.colourAt(0, 0, false), img.colourAt(0, 0, false));
    EXPECT_EQ(small.colourAt(1, 0, false), img.colourAt(2, 0, false));
    EXPECT_EQ(small.colourAt(0, 1, false), img.colourAt(0, 2, false));
    EXPECT_EQ(small.colourAt(1, 1, false), img.colourAt(2, 2, false));

    RasterImage big(0);
    ASSERT_TRUE(small.rescale(4, 4, 1, &big));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(big.colourAt(x, y, false), small.colourAt(x / 2, y / 2, false));

    // A zero side is refused before anything changes, so the width stays 4.
    EXPECT_FALSE(img.rescale(0, 3, 1));
    EXPECT_EQ(img.width(), 4);

    img.createAlpha();
    img.setAlphaAt(1, 1, 50);
    ASSERT_TRUE(img.selectRect(dib::RECT{0, 0, 2, 2}));
    RasterImage same(0);
    ASSERT_TRUE(img.rescale(4, 4, 1, &same));
    EXPECT_TRUE(samePixels(img, same));
    EXPECT_EQ(same.alphaAt(1, 1), 50);
    EXPECT_TRUE(same.hasSelection());
    // Asking for the present size must keep the same pixel block, so pointers a caller holds stay
    // good.
    void* block = img.dibBlock();
    ASSERT_TRUE(img.rescale(4, 4, 1));
    EXPECT_EQ(img.dibBlock(), block);

    RasterImage indexed(4, 2, 8);
    indexed.setGreyPalette();
    indexed.setPaletteEntry(200, 10, 10, 10);  // duplicate of entry 10
    // Result pixel (1, 0) is taken from source (2, 0), which is this one.
    indexed.setIndexAt(2, 0, 200);
    ASSERT_TRUE(indexed.rescale(2, 1, 1));
    EXPECT_EQ(indexed.indexAt(1, 0), 10);  // back through nearestIndex: first equal entry
}

TEST(RasterImageRescale, OtherModesStayInRangeAndAverage)
{
    // Uniform picture: every mode keeps the colour.
    RasterImage flat(40, 30, 24);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            flat.setColourAt(x, y, RGBQUAD{50, 100, 200, 0});
    for (int mode : {0, 2}) {
        // The sizes shrink both sides, enlarge both, and change the height alone.
        for (auto size : {std::pair<uint32_t, uint32_t>{13, 7}, {80, 45}, {40, 10}}) {
            RasterImage out(0);
            ASSERT_TRUE(flat.rescale(size.first, size.second, mode, &out));
            ASSERT_EQ(out.width(), int(size.first));
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x) {
                    const RGBQUAD c = out.colourAt(x, y, false);
                    EXPECT_NEAR(c.rgbBlue, 50, 2) << mode << " " << x << "," << y;
                    EXPECT_NEAR(c.rgbGreen, 100, 2);
                    EXPECT_NEAR(c.rgbRed, 200, 3);
                }
        }
    }
    // Area average over a huge shrink (many source pixels a result pixel): no overflow.
    RasterImage wide(4000, 400, 24);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 4000; ++x)
            wide.setColourAt(x, y, RGBQUAD{255, 255, 255, 0});
    // Each result pixel covers about 266,667 source pixels, whose sum at 255 is 68 million. That
    // leaves a signed 32-bit total only a factor of about 31 for fractional weights.
    ASSERT_TRUE(wide.rescale(3, 2, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_GE(wide.colourAt(x, y, false).rgbRed, 250);
}

TEST(RasterImageCrop, Table)
{
    RasterImage img = numbered24(200, 100);
    img.setXDpi(300);
    // The rectangle counts rows from the top, while firstStoredRow counts from the bottom: 100 -
    // 70 = 30 in the first case.
    struct Case {
        int l, t, r, b;
        bool ok;
        int w, h, firstStoredRow, firstColumn;
    };
    // The second case swaps both corners and must give the same cut, the third has no width, and
    // the last is clamped to the picture.
    const Case cases[] = {
        {10, 20, 110, 70, true, 100, 50, 30, 10},
        {110, 70, 10, 20, true, 100, 50, 30, 10},
        {5, 5, 5, 50, false, 0, 0, 0, 0},
        {-10, -10, 1000, 1000, true, 200, 100, 0, 0},
    };
    for (const Case& c : cases) {
        RasterImage out(0);
        ASSERT_EQ(img.crop(c.l, c.t, c.r, c.b, &out), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(out.width(), c.w);
        EXPECT_EQ(out.height(), c.h);
        // Two opposite corners together fix both the offset and the direction of the copy.
        EXPECT_EQ(out.colourAt(0, 0, false), img.colourAt(c.firstColumn, c.firstStoredRow, false));
        EXPECT_EQ(out.colourAt(c.w - 1, c.h - 1, false),
                  img.colourAt(c.firstColumn + c.w - 1, c.firstStoredRow + c.h - 1, false));
        // The source was set to 300, so this shows that a crop does not carry the resolution over.
        EXPECT_EQ(out.xDpi(), 96);
    }
    RasterImage one(20, 3, 1);
    one.setIndexAt(5, 1, 1);
    one.createAlpha();
    one.setAlphaAt(5, 1, 11);
    // The cut starts at column 4, in the middle of a byte, so the bits have to be shifted: source
    // column 5 becomes column 1.
    ASSERT_TRUE(one.cropTo(dib::RECT{4, 0, 9, 3}));
    EXPECT_EQ(one.width(), 5);
    EXPECT_EQ(one.indexAt(1, 1), 1);
    EXPECT_EQ(one.indexAt(0, 1), 0);
    EXPECT_EQ(one.alphaAt(1, 1), 11);
}

TEST(RasterImageGeometry, FlipAndMirror)
{
    RasterImage img = numbered24(5, 3);
    RasterImage original(img, true, true, true);
    ASSERT_TRUE(img.flip());
    EXPECT_EQ(img.colourAt(1, 0, false), original.colourAt(1, 2, false));
    ASSERT_TRUE(img.mirror());
    // Mirroring acts on the flipped image, so column 0 comes from column 4 and row 0 still from
    // original row 2.
    EXPECT_EQ(img.colourAt(0, 0, false), original.colourAt(4, 2, false));
}

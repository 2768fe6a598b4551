/*
 * Checks the basic life of a picture: allocation, release, copying, handing storage over or
 * sharing it, then pixel access, exchange with raw buffers and QImage, and depth conversion. The
 * header, palette and pixel rows sit in one block, with alpha and selection as separate planes. A
 * picture normally owns this storage, takeOver moves it, and a ghost borrows it and must never
 * free or replace it. Rows are stored bottom-up and colours blue first, which explains many of the
 * expected values.
 */
#include <imaging/RasterImage.h>

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>

using dib::RGBQUAD;

TEST(RasterImage, AllocationTable)
{
    // wantBpp is the depth the picture ends up with: 2 becomes 4, while 16 and 32 become 24. The
    // block size is 40 header bytes, 4 per palette entry and rowBytes for each row.
    struct Case {
        uint32_t w, h, bpp;
        uint16_t wantBpp;
        uint32_t rowBytes, clrUsed, block;
    };
    // Rows are padded to a multiple of 4 bytes. Five 24-bit pixels take 15 bytes and so 16, which
    // gives 40 + 3 * 16 = 88. Thirty-three one-bit pixels need 5 bytes and get 8.
    const Case cases[] = {
        {5, 3, 24, 24, 16, 0, 88},        {5, 3, 1, 1, 4, 2, 60},          {5, 3, 2, 4, 4, 16, 40 + 64 + 12},
        {5, 3, 16, 24, 16, 0, 88},        {5, 3, 32, 24, 16, 0, 88},       {9, 2, 8, 8, 12, 256, 40 + 1024 + 24},
        {33, 1, 1, 1, 8, 2, 40 + 8 + 8},
    };
    for (const Case& c : cases) {
        RasterImage img;
        ASSERT_NE(img.allocate(c.w, c.h, c.bpp), nullptr);
        EXPECT_EQ(img.bitsPerPixel(), c.wantBpp);
        EXPECT_EQ(img.rowBytes(), c.rowBytes);
        EXPECT_EQ(img.header().biSizeImage, c.rowBytes * c.h);
        EXPECT_EQ(img.header().biClrUsed, c.clrUsed);
        EXPECT_EQ(img.imageBytes(), c.block);
        // header copy at the start of the block, palette zeroed
        EXPECT_EQ(0, std::memcmp(img.dibBlock(), &img.header(), 40));
        for (uint32_t i = 0; i < c.clrUsed; ++i)
            EXPECT_EQ(img.paletteEntry(i), (RGBQUAD{0, 0, 0, 0}));
        // The pixels start directly behind the palette, so with no palette they follow the header.
        EXPECT_EQ(img.pixelBits(0), static_cast<uint8_t*>(img.dibBlock()) + 40 + c.clrUsed * 4);
        EXPECT_EQ(img.pixelBits(c.h), nullptr);
    }
}

// A failed allocate does not restore the earlier picture. Callers that still need the old pixels
// must keep them elsewhere before they try.
TEST(RasterImage, RefusedAllocationsReleaseOldPixels)
{
    RasterImage img(4, 4, 8);
    ASSERT_TRUE(img.hasPixels());
    EXPECT_EQ(img.allocate(0, 10, 8), nullptr);
    EXPECT_STREQ(img.lastError(), "error38");
    EXPECT_FALSE(img.hasPixels());

    // A row takes 300000 bytes, so the whole picture would need 30 GB.
    EXPECT_EQ(img.allocate(100000, 100000, 24), nullptr);
    EXPECT_STREQ(img.lastError(), "error39");
    // Multiplied by 24 bits this width no longer fits 32 bits, so a size computed in that range
    // would wrap around and look acceptable.
    EXPECT_EQ(img.allocate(0xFFFFFFFFu, 1, 24), nullptr);
    EXPECT_STREQ(img.lastError(), "error39");
    EXPECT_EQ(img.allocate(1, 0xFFFFFFFFu, 1), nullptr);
    EXPECT_STREQ(img.lastError(), "error39");
    EXPECT_FALSE(img.hasPixels());
}

// Width and height outlive the pixels, so a non-zero size does not prove that there is anything to
// read. hasPixels is the test for that.
TEST(RasterImage, ReleaseKeepsGeometry)
{
    RasterImage img(7, 5, 24);
    EXPECT_TRUE(img.releasePixels());
    EXPECT_FALSE(img.hasPixels());
    EXPECT_EQ(img.width(), 7);
    EXPECT_EQ(img.height(), 5);
    EXPECT_EQ(img.pixelBits(0), nullptr);
}

TEST(RasterImage, DpiAndClear)
{
    RasterImage img;
    EXPECT_EQ(img.xDpi(), 96);
    // 96 dots per inch divided by 0.0254 is 3779.5, rounded to 3780. Zero and negative settings
    // fall back to these 96 dots.
    EXPECT_EQ(img.header().biXPelsPerMeter, 3780);
    img.setXDpi(0);
    EXPECT_EQ(img.xDpi(), 96);
    EXPECT_EQ(img.header().biXPelsPerMeter, 3780);
    img.setXDpi(300);
    EXPECT_EQ(img.header().biXPelsPerMeter, 11811);
    img.setYDpi(-5);
    EXPECT_EQ(img.yDpi(), 96);

    RasterImage one(9, 2, 1);
    one.clear(1);
    EXPECT_EQ(one.pixelBits(0)[0], 0xFF);
    // Nine one-bit pixels fill two bytes of the row, so byte 3 is padding: clear writes the whole
    // stored row.
    EXPECT_EQ(one.pixelBits(1)[3], 0xFF);
    RasterImage four(3, 2, 4);
    four.clear(0x23);
    // Only the low four bits of the value count, and they are repeated for both pixels in the
    // byte: 0x23 gives 0x33.
    EXPECT_EQ(four.pixelBits(1)[0], 0x33);
    RasterImage eight(3, 2, 8);
    eight.clear(0x23);
    EXPECT_EQ(eight.pixelBits(1)[2], 0x23);
    RasterImage empty;
    empty.clear(5);  // nothing to do, must not crash
}

TEST(RasterImage, TakeOverLeavesDonorEmpty)
{
    RasterImage donor(6, 4, 24);
    donor.createAlpha();
    donor.setXDpi(200);
    // The address is noted before the transfer so that the test can tell a moved block from a
    // copied one.
    void* block = donor.dibBlock();
    RasterImage taker(2, 2, 8);
    ASSERT_TRUE(taker.takeOver(donor));
    EXPECT_EQ(taker.dibBlock(), block);
    EXPECT_TRUE(taker.hasAlpha());
    EXPECT_EQ(taker.xDpi(), 200);
    EXPECT_FALSE(donor.hasPixels());
    EXPECT_FALSE(donor.hasAlpha());
    EXPECT_EQ(donor.backgroundIndex(), 0);
    // Unlike releasePixels, which keeps the geometry, giving the storage away resets the donor's
    // size as well.
    EXPECT_EQ(donor.width(), 0);
    EXPECT_TRUE(donor.releasePixels());  // frees nothing of the taken storage (ASan checks)
}

TEST(RasterImage, GhostSharesAndNeverFrees)
{
    RasterImage owner(4, 4, 24);
    {
        // The inner scope destroys the ghost first, so the checks after it show that its
        // destructor left the owner's storage alone.
        RasterImage ghost;
        ghost.makeGhost(owner);
        EXPECT_TRUE(ghost.isGhost());
        EXPECT_EQ(ghost.dibBlock(), owner.dibBlock());
        EXPECT_FALSE(ghost.releasePixels());
        EXPECT_EQ(ghost.allocate(2, 2, 8), nullptr);
        RasterImage other(2, 2, 8);
        // A refused takeover must leave the other picture with its pixels, otherwise they would be
        // lost to both.
        EXPECT_FALSE(ghost.takeOver(other));
        EXPECT_TRUE(other.hasPixels());
    }
    EXPECT_TRUE(owner.hasPixels());
    owner.clear(7);  // still valid storage
}

TEST(RasterImage, GhostNeverFreesOrReplacesSharedPlanes)
{
    RasterImage owner(4, 4, 24);
    owner.createAlpha();
    owner.setAlphaAt(1, 1, 9);
    ASSERT_TRUE(owner.selectRect(dib::RECT{0, 0, 2, 2}));
    {
        // conversions that would hand the shared planes to a new picture are refused
        RasterImage ghost;
        ghost.makeGhost(owner);
        EXPECT_FALSE(ghost.toGreyscale());
        EXPECT_FALSE(ghost.toTwoLevel(100));
        EXPECT_FALSE(ghost.lowerBitDepth(8));
        EXPECT_FALSE(ghost.ditherToTwoLevel());
        // The same addresses after four refused conversions show that none of them detached or
        // replaced a plane on its way out.
        EXPECT_EQ(ghost.alphaPlane(), owner.alphaPlane());
        EXPECT_EQ(ghost.selectionPlane(), owner.selectionPlane());
        // deleting lets go of the shared planes without freeing them
        ghost.deleteAlpha();
        ghost.deleteSelection();
        EXPECT_FALSE(ghost.hasAlpha());
        EXPECT_FALSE(ghost.hasSelection());
        // and no plane of its own can be made (it would never be freed)
        ghost.createAlpha();
        EXPECT_FALSE(ghost.hasAlpha());
        EXPECT_FALSE(ghost.createSelection());
    }
    RasterImage grey(2, 2, 8);
    grey.setGreyPalette();
    {
        RasterImage ghost;
        ghost.makeGhost(grey);
        // Here the grey picture has no planes at all, so the refusal comes from the borrowed pixel
        // block itself.
        EXPECT_FALSE(ghost.widenBitDepth(24));
    }
    EXPECT_EQ(grey.bitsPerPixel(), 8);
    // the owner's planes are intact and freed once, by the owner
    EXPECT_EQ(owner.alphaAt(1, 1), 9);
    // The rectangle was given in picture rows 0 and 1, which are stored rows 3 and 2.
    EXPECT_TRUE(owner.isSelected(0, 3));
    // The owner may do what the ghost was refused, and its alpha plane has to survive the
    // conversion.
    EXPECT_TRUE(owner.toGreyscale());
    EXPECT_EQ(owner.alphaAt(1, 1), 9);
}

TEST(RasterImage, AssignFromCopiesPixelsAndPlanes)
{
    RasterImage src(5, 3, 8);
    src.setGreyPalette();
    src.setIndexAt(4, 2, 200);
    src.createAlpha();
    src.setAlphaAt(1, 1, 9);
    // Picture row 0 of three is stored row 2, which is why the copy below is selected at (0, 2)
    // and not at (0, 0).
    ASSERT_TRUE(src.selectRect(dib::RECT{0, 0, 2, 1}));
    src.setXDpi(150);

    RasterImage copy(src, true, true, true);
    EXPECT_EQ(copy.width(), 5);
    EXPECT_EQ(copy.indexAt(4, 2), 200);
    EXPECT_EQ(copy.paletteEntry(200).rgbRed, 200);
    EXPECT_EQ(copy.alphaAt(1, 1), 9);
    EXPECT_TRUE(copy.hasSelection());
    EXPECT_TRUE(copy.isSelected(0, 2));
    EXPECT_FALSE(copy.isSelected(0, 0));
    EXPECT_EQ(copy.xDpi(), 150);
    EXPECT_NE(copy.dibBlock(), src.dibBlock());

    RasterImage paletteOnly;
    // With all three flags off, the size and the palette still come across, but neither plane
    // does.
    paletteOnly.assignFrom(src, false, false, false);
    EXPECT_EQ(paletteOnly.width(), 5);
    EXPECT_EQ(paletteOnly.paletteEntry(77).rgbGreen, 77);
    EXPECT_FALSE(paletteOnly.hasAlpha());
    EXPECT_FALSE(paletteOnly.hasSelection());
}

TEST(RasterImage, CopyInfoOnlyIntoEmptyImage)
{
    RasterImage src(2, 2, 24);
    src.setXDpi(300);
    src.setBackgroundIndex(4);
    RasterImage empty;
    empty.copyInfoFrom(src);
    EXPECT_EQ(empty.xDpi(), 300);
    EXPECT_EQ(empty.backgroundIndex(), 4);
    // A picture that already has pixels keeps its own settings, here the default of 96 dots.
    RasterImage full(2, 2, 24);
    full.copyInfoFrom(src);
    EXPECT_EQ(full.xDpi(), 96);
}

TEST(RasterImagePixels, IndexAndBackgroundRules)
{
    RasterImage img(4, 3, 8);
    img.setGreyPalette();
    img.setIndexAt(0, 0, 42);
    EXPECT_EQ(img.indexAt(-1, 0), 42);  // no background: pixel (0, 0)
    // From here on, reads outside the picture give this index in place of pixel (0, 0), and
    // colourAt looks it up in the palette.
    img.setBackgroundIndex(5);
    EXPECT_EQ(img.indexAt(-1, 0), 5);
    EXPECT_EQ(img.indexAt(4, 0), 5);
    EXPECT_EQ(img.colourAt(9, 9).rgbRed, 5);

    RasterImage four(5, 2, 4);
    // The left pixel of a pair sits in the high four bits, so 0xA and 0x3 make 0xA3. Larger values
    // are cut to the depth: 0x1F is stored as 0xF.
    four.setIndexAt(0, 1, 0xA);
    four.setIndexAt(1, 1, 0x3);
    four.setIndexAt(4, 1, 0x1F);
    EXPECT_EQ(four.pixelBits(1)[0], 0xA3);
    EXPECT_EQ(four.indexAt(4, 1), 0xF);
    RasterImage one(10, 1, 1);
    one.setIndexAt(0, 0, 1);
    // The leftmost pixel is the top bit of its byte. Pixel 9 is the second one in byte 1, hence
    // 0x80 >> 1 = 0x40, and the value 3 is cut to 1.
    one.setIndexAt(9, 0, 3);
    EXPECT_EQ(one.pixelBits(0)[0], 0x80);
    EXPECT_EQ(one.pixelBits(0)[1], 0x40);
    EXPECT_EQ(one.indexAt(9, 0), 1);
    one.setIndexAt(10, 0, 1);  // outside: ignored
    EXPECT_EQ(one.pixelBits(0)[1], 0x40);
}

TEST(RasterImagePixels, NearestIndexFirstOfEqualsAndCache)
{
    RasterImage img(2, 2, 4);
    img.setPaletteEntry(3, 10, 20, 30);
    img.setPaletteEntry(7, 10, 20, 30);
    img.setPaletteEntry(9, 200, 200, 200);
    // Entries 3 and 7 are equal and the lower one wins. This lookup also puts the colour in the
    // cache, so the same question after the palette change would return a stale 3 if the cache
    // were kept.
    EXPECT_EQ(img.nearestIndex(RGBQUAD{30, 20, 10, 0}), 3);
    EXPECT_EQ(img.nearestIndex(RGBQUAD{190, 190, 190, 0}), 9);
    // palette change clears the cache
    img.setPaletteEntry(3, 0, 0, 0);
    EXPECT_EQ(img.nearestIndex(RGBQUAD{30, 20, 10, 0}), 7);
    RasterImage rgb(2, 2, 24);
    EXPECT_EQ(rgb.nearestIndex(RGBQUAD{1, 2, 3, 0}), 0);
}

TEST(RasterImagePixels, ColourAndAlpha)
{
    RasterImage img(3, 2, 24);
    img.setColourAt(2, 1, RGBQUAD{1, 2, 3, 77}, true);  // no alpha plane: alpha ignored
    EXPECT_EQ(img.colourAt(2, 1, true), (RGBQUAD{1, 2, 3, 0}));
    img.createAlpha();
    // createAlpha starts fully opaque, whereas clearAlpha starts from 0. Reading outside the
    // picture gives 0 as well.
    EXPECT_EQ(img.alphaAt(0, 0), 255);
    img.setColourAt(2, 1, RGBQUAD{1, 2, 3, 77}, true);
    EXPECT_EQ(img.colourAt(2, 1, true).rgbReserved, 77);
    EXPECT_EQ(img.alphaAt(3, 0), 0);
    // The packed value has red in its lowest byte, so 0x33 is red and 0x11 is blue.
    img.setColourRefAt(0, 0, 0x00112233);
    EXPECT_EQ(img.colourAt(0, 0, false), (RGBQUAD{0x11, 0x22, 0x33, 0}));

    RasterImage indexed(2, 2, 8);
    indexed.setGreyPalette();
    indexed.createAlpha();
    indexed.setColourAt(1, 1, RGBQUAD{100, 100, 100, 5}, true);
    EXPECT_EQ(indexed.indexAt(1, 1), 100);
    EXPECT_EQ(indexed.alphaAt(1, 1), 255);  // alpha untouched on indexed images
}

TEST(RasterImagePixels, FromRawBuffer)
{
    const uint8_t buf16[16] = {};
    RasterImage img;
    EXPECT_FALSE(img.fromRawBuffer(buf16, 2, 2, 16, 4, false));
    EXPECT_FALSE(img.fromRawBuffer(nullptr, 2, 2, 24, 8, false));

    // 2x2 32-bit: rows (B,G,R,A)
    const uint8_t px[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (bool flip : {false, true}) {
        // The fourth byte of each pixel moves to the alpha plane and the picture itself is kept at
        // 24 bits. With flip set, the first buffer row becomes the top stored row, here row 1.
        ASSERT_TRUE(img.fromRawBuffer(px, 2, 2, 32, 8, flip));
        EXPECT_EQ(img.bitsPerPixel(), 24);
        ASSERT_TRUE(img.hasAlpha());
        const int firstRow = flip ? 1 : 0;
        EXPECT_EQ(img.colourAt(0, firstRow, true), (RGBQUAD{1, 2, 3, 4}));
        EXPECT_EQ(img.colourAt(1, 1 - firstRow, true), (RGBQUAD{13, 14, 15, 16}));
    }
    // 8-bit with a wider stride: grey palette, the shorter row length copied
    const uint8_t grey[12] = {10, 20, 30, 99, 99, 99, 40, 50, 60, 99, 99, 99};
    // The source advances 6 bytes per row, while a stored row of three 8-bit pixels takes 4.
    // Mixing up the two would bring the 99 filler into the picture.
    ASSERT_TRUE(img.fromRawBuffer(grey, 3, 2, 8, 6, true));
    EXPECT_TRUE(img.isGreyPalette());
    EXPECT_EQ(img.indexAt(2, 1), 30);
    EXPECT_EQ(img.indexAt(0, 0), 40);
}

TEST(RasterImagePixels, QImageRoundTrip)
{
    RasterImage img(5, 3, 24);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            img.setColourAt(x, y, RGBQUAD{uint8_t(x * 40), uint8_t(y * 80), uint8_t(x + y), 0});
    img.setXDpi(300);
    img.setYDpi(300);
    const QImage q = img.toQImage();
    ASSERT_EQ(q.format(), QImage::Format_RGB888);
    // top-down: picture row 0 is stored row 2
    EXPECT_EQ(q.pixel(4, 0), qRgb(4 + 2, 160, 160));
    EXPECT_EQ(q.dotsPerMeterX(), 11811);
    RasterImage back;
    ASSERT_TRUE(back.fromQImage(q));
    // 11811 dots per metre is 299.9994 per inch, so the way back must round, as cutting off would
    // give 299.
    EXPECT_EQ(back.xDpi(), 300);
    // Compares whole stored rows, so the padding byte behind the 15 pixel bytes has to match too.
    EXPECT_EQ(0, std::memcmp(back.pixelBits(0), img.pixelBits(0), img.header().biSizeImage));

    RasterImage mono(13, 2, 1);
    mono.setPaletteEntry(1, 255, 255, 255);
    // Stored row 0 of two is picture row 1, where the QImage shows the white pixel.
    mono.setIndexAt(12, 0, 1);
    const QImage m = mono.toQImage();
    ASSERT_EQ(m.format(), QImage::Format_Mono);
    EXPECT_EQ(m.pixel(12, 1), qRgb(255, 255, 255));
    EXPECT_EQ(m.pixel(12, 0), qRgb(0, 0, 0));
    RasterImage monoBack;
    ASSERT_TRUE(monoBack.fromQImage(m));
    EXPECT_EQ(monoBack.bitsPerPixel(), 1);
    EXPECT_EQ(monoBack.indexAt(12, 0), 1);

    RasterImage four(3, 1, 4);
    four.setPaletteEntry(2, 9, 8, 7);
    four.setIndexAt(1, 0, 2);
    const QImage f = four.toQImage();
    // Qt has no 4-bit format, so the indices are widened to a byte each and the palette goes
    // along.
    ASSERT_EQ(f.format(), QImage::Format_Indexed8);
    EXPECT_EQ(f.pixel(1, 0), qRgb(9, 8, 7));

    QImage argb(2, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(10, 20, 30, 40));
    argb.setPixel(1, 0, qRgba(1, 2, 3, 255));
    RasterImage a;
    ASSERT_TRUE(a.fromQImage(argb));
    ASSERT_TRUE(a.hasAlpha());
    EXPECT_EQ(a.colourAt(0, 0, true), (RGBQUAD{30, 20, 10, 40}));
    EXPECT_EQ(a.toQImage().pixel(0, 0), qRgba(10, 20, 30, 40));
}

TEST(RasterImageConvert, GreyscaleTwoLevelWiden)
{
    RasterImage img(3, 1, 24);
    img.setColourAt(0, 0, RGBQUAD{0, 0, 255, 0});      // red
    img.setColourAt(1, 0, RGBQUAD{255, 255, 255, 0});  // white
    img.setColourAt(2, 0, RGBQUAD{100, 50, 10, 0});
    img.createAlpha();
    img.setAlphaAt(2, 0, 7);
    ASSERT_TRUE(img.toGreyscale());
    EXPECT_EQ(img.bitsPerPixel(), 8);
    EXPECT_TRUE(img.isGreyPalette());
    // The weights 306, 601 and 117 add up to 1024, so white stays exactly 255. Pure red gives
    // 78030 >> 10 = 76, which falls below the threshold of 100 used later.
    EXPECT_EQ(img.indexAt(0, 0), (306 * 255) >> 10);
    EXPECT_EQ(img.indexAt(1, 0), 255);
    EXPECT_EQ(img.indexAt(2, 0), (117 * 100 + 601 * 50 + 306 * 10) >> 10);
    EXPECT_EQ(img.alphaAt(2, 0), 7);

    ASSERT_TRUE(img.toTwoLevel(100));
    EXPECT_EQ(img.bitsPerPixel(), 1);
    EXPECT_EQ(img.indexAt(0, 0), 0);  // 76
    EXPECT_EQ(img.indexAt(1, 0), 1);
    EXPECT_EQ(img.paletteEntry(1).rgbRed, 255);

    ASSERT_TRUE(img.widenBitDepth(24));
    EXPECT_EQ(img.bitsPerPixel(), 24);
    EXPECT_EQ(img.colourAt(1, 0, false), (RGBQUAD{255, 255, 255, 0}));
    // Going down from 24 to 8 bits is refused and the picture stays as it was.
    EXPECT_FALSE(img.widenBitDepth(8));
    EXPECT_EQ(img.alphaAt(2, 0), 7);

    RasterImage pal(2, 1, 4);
    pal.fillDefaultPalette();
    pal.setIndexAt(1, 0, 9);
    ASSERT_TRUE(pal.widenBitDepth(8));
    EXPECT_EQ(pal.indexAt(1, 0), 9);
    EXPECT_EQ(pal.paletteEntry(9), (RGBQUAD{0, 0, 255, 0}));
}

TEST(RasterImageConvert, IndexedGreyscaleMapsPaletteBackgroundAndKeepsPlanes)
{
    RasterImage img(3, 2, 4);
    img.setPaletteEntry(0, 0, 0, 0);
    img.setPaletteEntry(1, 200, 100, 50);  // red, green, blue
    img.setPaletteEntry(2, 10, 250, 30);
    img.setIndexAt(0, 0, 1);
    img.setIndexAt(1, 1, 2);
    img.setBackgroundIndex(2);
    ASSERT_TRUE(img.selectRect(dib::RECT{0, 0, 1, 1}));
    img.createAlpha();
    img.setAlphaAt(2, 1, 33);
    ASSERT_TRUE(img.toGreyscale());
    // The sums are 127150 and 156820, which shifted by 10 bits give 124 and 153.
    const int grey1 = (117 * 50 + 601 * 100 + 306 * 200) >> 10;
    const int grey2 = (117 * 30 + 601 * 250 + 306 * 10) >> 10;
    EXPECT_EQ(img.bitsPerPixel(), 8);
    EXPECT_EQ(img.indexAt(0, 0), grey1);
    EXPECT_EQ(img.indexAt(1, 1), grey2);
    EXPECT_EQ(img.indexAt(2, 0), 0);
    // After the conversion an index is a grey level and no longer a palette position. The
    // background must therefore move from 2 to 153, or it would turn nearly black.
    EXPECT_EQ(img.backgroundIndex(), grey2);
    EXPECT_TRUE(img.isSelected(0, 1));  // picture row 0 is stored row 1
    EXPECT_FALSE(img.isSelected(1, 1));
    EXPECT_EQ(img.alphaAt(2, 1), 33);
}

TEST(RasterImageConvert, DefaultPaletteAndNegative)
{
    RasterImage img(2, 2, 8);
    img.fillDefaultPalette();
    EXPECT_EQ(img.paletteEntry(15), (RGBQUAD{255, 255, 255, 0}));
    EXPECT_EQ(img.paletteEntry(16), (RGBQUAD{0, 0, 0, 0}));
    // The 256 entries are 16 fixed colours, a cube of 216 that ends in white at 231, and 24 greys
    // from 232 on. The greys run from 8 in steps of 10, so the last is 238.
    EXPECT_EQ(img.paletteEntry(16 + 215), (RGBQUAD{255, 255, 255, 0}));
    EXPECT_EQ(img.paletteEntry(255).rgbRed, 8 + 23 * 10);
    RasterImage rgb(2, 1, 24);
    rgb.fillDefaultPalette();  // nothing for 24 bits
    rgb.setColourAt(0, 0, RGBQUAD{0, 10, 255, 0});
    ASSERT_TRUE(rgb.selectRect(dib::RECT{0, 0, 1, 1}));
    // Each channel becomes 255 minus its value, so green 10 turns into 245. The second pixel lies
    // outside the selection and stays black.
    ASSERT_TRUE(rgb.negative());
    EXPECT_EQ(rgb.colourAt(0, 0, false), (RGBQUAD{255, 245, 0, 0}));
    EXPECT_EQ(rgb.colourAt(1, 0, false), (RGBQUAD{0, 0, 0, 0}));  // outside the selection
}

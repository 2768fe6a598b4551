/*
 * Paints small pictures onto QImage canvases through a QPainter and compares the result pixel by
 * pixel, then goes the other way and builds pictures from pixmaps, images and icons. Each painter
 * lives in an inner block, so that painting has ended before the canvas is read. Pictures store
 * their bottom row first while a canvas counts rows from the top; rgbOf() bridges the two. Most
 * checks come in pairs: the expected pixels have the right colour, and countChanged() shows that
 * no others were touched.
 */
#include <imaging/RasterImage.h>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdlib>

using dib::RGBQUAD;

namespace {
// This grey is not among the colours of sample() (its greys are 0, 40, 80 and 120), so a pixel
// painted from that picture always counts as changed.
const QRgb kBackdrop = qRgb(100, 100, 100);

QImage canvas(int w, int h, QRgb fill = kBackdrop)
{
    // A new QImage has undefined contents, so the fill must come before anything is drawn or
    // counted.
    QImage c(w, h, QImage::Format_RGB32);
    c.fill(fill);
    return c;
}

// 4 x 2: picture row 0 (stored row 1) red, green, blue, white; picture row 1 greys 0, 40, 80, 120.
RasterImage sample()
{
    RasterImage img{4, 2, 24};
    // RGBQUAD lists blue, green, red, reserved, so {0, 0, 255, 0} is red and not blue.
    const RGBQUAD top[4] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
    for (int x = 0; x < 4; ++x) {
        img.setColourAt(x, 1, top[x]);
        img.setColourAt(x, 0, RGBQUAD{uint8_t(40 * x), uint8_t(40 * x), uint8_t(40 * x), 0});
    }
    return img;
}

// Colour of the picture pixel (x, row) with row counted from the top.
QRgb rgbOf(const RasterImage& img, int x, int row)
{
    // With height 2, picture row 0 reads stored row 1 and picture row 1 reads stored row 0.
    const RGBQUAD c = img.colourAt(x, img.height() - 1 - row, false);
    return qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

QRgb at(const QImage& c, int x, int y)
{
    // Forces the alpha byte to 255, as qRgb() sets it, so that comparisons depend on the colour
    // alone.
    return c.pixel(x, y) | 0xFF000000u;
}

// A pixel painted in exactly the fill colour is not counted, so the count equals the painted area
// only if the drawn colours differ from fill.
int countChanged(const QImage& c, QRgb fill = kBackdrop)
{
    int n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            n += at(c, x, y) != (fill | 0xFF000000u);
    return n;
}
} // namespace

TEST(RasterPaint, DrawAtPositionScaledAndClipped)
{
    const RasterImage img = sample();
    QImage c = canvas(20, 12);
    {
        QPainter p(&c);
        ASSERT_TRUE(img.draw(p, 3, 5));
    }
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(c, 3 + x, 5 + y), rgbOf(img, x, y)) << x << "," << y;
    // 4 x 2 source pixels at natural size make 8 changed pixels; more would mean drawing outside
    // the picture.
    EXPECT_EQ(countChanged(c), 8);

    QImage s = canvas(20, 12);
    {
        QPainter p(&s);
        ASSERT_TRUE(img.draw(p, QRect(2, 1, 8, 4)));  // twice the size: 2 x 2 blocks
    }
    // Halving the offset undoes the scaling: columns 0 to 7 read source columns 0, 0, 1, 1, 2, 2,
    // 3, 3. Exact equality also rules out blended colours at the block edges.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(at(s, 2 + x, 1 + y), rgbOf(img, x / 2, y / 2)) << x << "," << y;
    EXPECT_EQ(countChanged(s), 32);

    QImage k = canvas(20, 12);
    // Covers canvas columns 4 and 5 of row 5. With the picture placed at (3, 5) these are its
    // columns 1 and 2 in the top row, green and blue.
    const QRect clip(4, 5, 2, 1);
    {
        QPainter p(&k);
        // The expected pixels are those of the unscaled picture, so -1 for width and height has to
        // mean the natural size.
        ASSERT_TRUE(img.draw(p, 3, 5, -1, -1, &clip));
    }
    EXPECT_EQ(countChanged(k), 2);
    EXPECT_EQ(at(k, 4, 5), rgbOf(img, 1, 0));
    EXPECT_EQ(at(k, 5, 5), rgbOf(img, 2, 0));
}

TEST(RasterPaint, BackgroundIndexAndColourAreTransparent)
{
    RasterImage pal{3, 1, 8};
    pal.setPaletteEntry(1, 255, 0, 0);
    pal.setPaletteEntry(2, 0, 0, 255);
    pal.setIndexAt(0, 0, 1);
    pal.setIndexAt(1, 0, 2);
    pal.setIndexAt(2, 0, 1);
    // The pixels hold the indices 1, 2, 1, so just the middle one becomes transparent and the
    // backdrop shows at canvas column 2.
    pal.setBackgroundIndex(2);
    QImage c = canvas(5, 3);
    {
        QPainter p(&c);
        ASSERT_TRUE(pal.draw(p, 1, 1));
    }
    EXPECT_EQ(at(c, 1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(at(c, 2, 1), kBackdrop | 0xFF000000u);
    EXPECT_EQ(at(c, 3, 1), qRgb(255, 0, 0));

    RasterImage rgb = sample();
    rgb.setBackgroundColour(RGBQUAD{0, 255, 0, 0});  // green
    QImage d = canvas(4, 2);
    {
        QPainter p(&d);
        ASSERT_TRUE(rgb.draw(p, 0, 0));  // backgroundIndex -1: nothing transparent
    }
    EXPECT_EQ(at(d, 1, 0), qRgb(0, 255, 0));
    // Setting an index of 0 switches transparency on. In this 24-bit picture the background colour
    // then decides which pixels are left out: the one green pixel, hence 7 changed of 8.
    rgb.setBackgroundIndex(0);
    QImage e = canvas(4, 2);
    {
        QPainter p(&e);
        ASSERT_TRUE(rgb.draw(p, 0, 0));
    }
    EXPECT_EQ(at(e, 1, 0), kBackdrop | 0xFF000000u);
    EXPECT_EQ(countChanged(e), 7);
}

TEST(RasterPaint, AlphaPlaneBlendsScaledByAlphaMax)
{
    RasterImage img{2, 1, 24};
    img.setColourAt(0, 0, RGBQUAD{255, 255, 255, 0});
    img.setColourAt(1, 0, RGBQUAD{255, 255, 255, 0});
    img.createAlpha();
    img.setAlphaAt(0, 0, 128);
    img.setAlphaAt(1, 0, 0);
    // The plane value is multiplied by alphaMax / 255, not capped by it. White over black at alpha
    // 128 gives 128 with a maximum of 255, but 128 * 128 / 255, about 64, with a maximum of 128; a
    // cap would leave 128 in both cases.
    struct Case { uint8_t alphaMax; int left; };
    for (const Case k : {Case{255, 128}, Case{128, 64}}) {
        img.setAlphaMax(k.alphaMax);
        QImage c = canvas(2, 1, qRgb(0, 0, 0));
        {
            QPainter p(&c);
            ASSERT_TRUE(img.draw(p, 0, 0));
        }
        // One level of tolerance allows for rounding in the blend.
        EXPECT_NEAR(qRed(c.pixel(0, 0)), k.left, 1) << int(k.alphaMax);
        EXPECT_EQ(qRed(c.pixel(1, 0)), 0);
    }

    // drawMasked ignores the alpha plane: only the background colour is left out.
    img.setAlphaMax(255);
    QImage m = canvas(2, 1, qRgb(0, 0, 0));
    {
        QPainter p(&m);
        ASSERT_TRUE(img.drawMasked(p, QRect(0, 0, 2, 1)));
    }
    EXPECT_EQ(at(m, 0, 0), qRgb(255, 255, 255));
    // This pixel has alpha 0, so draw() left it black above; here it must come out white.
    EXPECT_EQ(at(m, 1, 0), qRgb(255, 255, 255));
    img.setBackgroundIndex(0);
    // Both pixels are white, so making white the background colour leaves nothing to paint.
    img.setBackgroundColour(RGBQUAD{255, 255, 255, 0});
    QImage n = canvas(2, 1, qRgb(0, 0, 0));
    {
        QPainter p(&n);
        ASSERT_TRUE(img.drawMasked(p, 0, 0));
    }
    EXPECT_EQ(countChanged(n, qRgb(0, 0, 0)), 0);

    // A disabled or empty image draws nothing.
    img.setEnabled(false);
    // The picture still has its pixels, so these refusals come from the flag alone; the
    // default-constructed picture covers the case without pixels.
    QImage z = canvas(2, 1);
    {
        QPainter p(&z);
        EXPECT_FALSE(img.draw(p, 0, 0));
        EXPECT_FALSE(img.drawMasked(p, 0, 0));
        EXPECT_FALSE(img.tile(p, QRect(0, 0, 2, 1)));
        EXPECT_FALSE(RasterImage().draw(p, 0, 0));
    }
    EXPECT_EQ(countChanged(z), 0);
}

TEST(RasterPaint, StretchCombinesByEveryRasterOperation)
{
    // One source pixel over one destination pixel; each result bit is bit (s << 1 | d) of
    // the operation byte, the definition of the code.
    const QRgb src = qRgb(0xC3, 0x5A, 0x0F);
    // In red and in green, the bits of src and dst together contain all four pairs (0,0), (0,1),
    // (1,0) and (1,1), so each operation has its whole truth table checked.
    const QRgb dst = qRgb(0xA5, 0x3C, 0xF0);
    RasterImage img{1, 1, 24};
    img.setColourAt(0, 0, RGBQUAD{uint8_t(qBlue(src)), uint8_t(qGreen(src)), uint8_t(qRed(src)), 0});
    // The operation bytes are the sixteen values with two equal hex digits, 00 to FF. Equal digits
    // mean that the result does not depend on the pattern, which leaves every possible function of
    // source and destination.
    const uint32_t codes[] = {0x00CC0020, 0x00EE0086, 0x008800C6, 0x00660046, 0x00440328, 0x00330008,
                              0x001100A6, 0x00BB0226, 0x00550009, 0x00000042, 0x00FF0062, 0x00220326,
                              0x00DD0228, 0x007700E6, 0x00990066, 0x00AA0029};
    for (uint32_t rop : codes) {
        // Bits 16 to 23 hold the operation: 0x008800C6 gives 0x88. There bit 3 is set and bits 0
        // to 2 are clear, so a result bit is 1 only where both inputs are 1, and red becomes 0xC3
        // & 0xA5 = 0x81.
        const uint32_t op = (rop >> 16) & 0xFF;
        auto expect = [op](int s, int d) {
            int r = 0;
            for (int b = 0; b < 8; ++b)
                r |= ((op >> ((((s >> b) & 1) << 1) | ((d >> b) & 1))) & 1) << b;
            return r;
        };
        QImage c = canvas(3, 3, dst);
        {
            QPainter p(&c);
            ASSERT_TRUE(img.stretch(p, 1, 1, 1, 1, rop)) << std::hex << rop;
        }
        const QRgb got = c.pixel(1, 1);
        EXPECT_EQ(qRed(got), expect(qRed(src), qRed(dst))) << std::hex << rop;
        EXPECT_EQ(qGreen(got), expect(qGreen(src), qGreen(dst))) << std::hex << rop;
        EXPECT_EQ(qBlue(got), expect(qBlue(src), qBlue(dst))) << std::hex << rop;
        // 0xAA returns the destination itself, so nothing may change; any other operation alters
        // the centre pixel and no neighbour.
        EXPECT_EQ(countChanged(c, dst), op == 0xAA ? 0 : 1) << std::hex << rop;
    }
    // Pattern operations have no painter equivalent: refused, nothing drawn.
    for (uint32_t rop : {0x00F00021u, 0x00FB0A09u, 0x005A0049u, 0x00C000CAu, 0x01CC0020u}) {
        // The first four operation bytes have unequal hex digits and so need a pattern. The last
        // has the plain copy byte 0xCC, but its top byte is not zero and it must be refused too.
        EXPECT_FALSE(RasterImage::isSupportedRasterOp(rop));
        QImage c = canvas(3, 3, dst);
        {
            QPainter p(&c);
            EXPECT_FALSE(img.stretch(p, 0, 0, 3, 3, rop));
        }
        EXPECT_EQ(countChanged(c, dst), 0);
    }

    // Nearest-pixel stretch; the rectangle form.
    const RasterImage s = sample();
    QImage c = canvas(12, 6);
    {
        QPainter p(&c);
        // Without an operation argument the call has to copy the source. The factor is 3 both
        // ways, so each source pixel fills a 3 x 3 block.
        ASSERT_TRUE(s.stretch(p, QRect(0, 0, 12, 6)));
    }
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(at(c, x, y), rgbOf(s, x / 3, y / 3));
}

TEST(RasterPaint, TileFillsTheRectangleOnly)
{
    RasterImage img{2, 2, 24};
    img.setColourAt(0, 1, RGBQUAD{0, 0, 255, 0});    // top-left red
    img.setColourAt(1, 1, RGBQUAD{0, 255, 0, 0});
    img.setColourAt(0, 0, RGBQUAD{255, 0, 0, 0});
    img.setColourAt(1, 0, RGBQUAD{255, 255, 255, 0});
    QImage c = canvas(9, 7);
    // Five by three is no multiple of the 2 x 2 tile, so the last column and the last row of tiles
    // must be cut in half.
    const QRect r(1, 2, 5, 3);
    {
        QPainter p(&c);
        ASSERT_TRUE(img.tile(p, r));
    }
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            // The tiling starts at the rectangle's corner, not at the canvas origin, hence the
            // subtraction. Testing contains() first also keeps negative remainders out of rgbOf().
            const QRgb want = r.contains(x, y) ? rgbOf(img, (x - 1) % 2, (y - 2) % 2) : (kBackdrop | 0xFF000000u);
            EXPECT_EQ(at(c, x, y), want) << x << "," << y;
        }
}

TEST(RasterPaint, BitmapInput)
{
    QImage src(3, 2, QImage::Format_RGB32);
    src.fill(qRgb(10, 20, 30));
    src.setPixel(2, 0, qRgb(250, 240, 5));
    // 11811 dots per metre times 0.0254 is 299.9994 dots per inch, so the 300 expected below needs
    // rounding; truncation would give 299.
    src.setDotsPerMeterX(11811);
    RasterImage img;
    ASSERT_TRUE(img.fromBitmap(QPixmap::fromImage(src)));
    EXPECT_EQ(img.bitsPerPixel(), 24);
    EXPECT_EQ(img.colourAt(2, 1, false), (RGBQUAD{5, 240, 250, 0}));  // top row = stored row 1
    EXPECT_EQ(img.colourAt(0, 0, false), (RGBQUAD{30, 20, 10, 0}));
    EXPECT_EQ(img.xDpi(), 300);

    // With a palette the pixels take its nearest entries.
    const RGBQUAD bw[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    ASSERT_TRUE(img.fromBitmap(src, bw, 2));
    EXPECT_EQ(img.bitsPerPixel(), 1);
    // (250, 240, 5) differs from white by 5 + 15 + 250 = 270 and from black by 495, so it takes
    // entry 1.
    EXPECT_EQ(img.indexAt(2, 1), 1);
    EXPECT_EQ(img.indexAt(0, 0), 0);

    RasterImage keep{1, 1, 8};
    EXPECT_FALSE(keep.fromBitmap(QPixmap()));
    EXPECT_STREQ(keep.lastError(), "GetDIBits failed");
    EXPECT_FALSE(keep.fromBitmap(QImage()));
    EXPECT_STREQ(keep.lastError(), "GetDIBits failed");
    // A refused bitmap must leave the picture as it was, here still at 8 bits.
    EXPECT_EQ(keep.bitsPerPixel(), 8);
}

TEST(RasterPaint, IconInputBuildsTheAlphaPlane)
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 100, 50, 255));
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    picture.setPixel(3, 3, qRgba(0, 0, 0, 0));
    const QIcon icon(QPixmap::fromImage(picture));
    RasterImage img;
    ASSERT_TRUE(img.fromIcon(icon, 4, 4));
    ASSERT_TRUE(img.hasAlpha());
    // Stored row 3 is the top row of the 4 x 4 picture.
    EXPECT_EQ(img.alphaAt(0, 3), 0);    // picture (0, 0)
    EXPECT_EQ(img.alphaAt(3, 0), 0);    // picture (3, 3)
    EXPECT_EQ(img.alphaAt(1, 1), 255);
    EXPECT_EQ(img.colourAt(1, 1, false), (RGBQUAD{50, 100, 200, 0}));
    EXPECT_FALSE(img.fromIcon(QIcon(), 4, 4));

    // Colour picture plus mask: white mask pixels are transparent.
    QImage colour(3, 1, QImage::Format_RGB32);
    colour.fill(qRgb(1, 2, 3));
    QImage mask(3, 1, QImage::Format_Mono);
    mask.setColor(0, qRgb(0, 0, 0));
    mask.setColor(1, qRgb(255, 255, 255));
    // Index 0 is black, which makes the whole mask opaque before one pixel is set to white.
    mask.fill(0);
    mask.setPixel(1, 0, 1);
    ASSERT_TRUE(img.fromIconBitmaps(colour, mask));
    EXPECT_EQ(img.alphaAt(0, 0), 255);
    EXPECT_EQ(img.alphaAt(1, 0), 0);
    EXPECT_EQ(img.alphaAt(2, 0), 255);
    // A mask of another width is refused. The drawing below still uses img, so the refusal must
    // not disturb it.
    EXPECT_FALSE(img.fromIconBitmaps(colour, QImage(2, 1, QImage::Format_Mono)));

    // Drawn, the transparent pixel leaves the target alone.
    QImage c = canvas(3, 1);
    {
        QPainter p(&c);
        ASSERT_TRUE(img.draw(p, 0, 0));
    }
    EXPECT_EQ(at(c, 0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(at(c, 1, 0), kBackdrop | 0xFF000000u);
}

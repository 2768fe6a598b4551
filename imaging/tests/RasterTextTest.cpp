/*
 * Draws text into pictures and judges it by the shape of its ink. inkOf() reduces a picture or
 * canvas to a 0/1 grid cut to its bounding box, and referenceInk() makes the same grid from text
 * that QPainter draws directly, so equal grids mean equal glyphs wherever they stand. Both sides
 * must use the same face, size and style and no smoothing, or the grids cannot match. The later
 * tests cover the text box record with its fill, outline, alignment, opacity and smooth edges.
 */
#include <imaging/RasterImage.h>
#include <imaging/TextBoxInfo.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using dib::RGBQUAD;

namespace {
const QString kFace = QStringLiteral("DejaVu Sans");
const RGBQUAD kWhite{255, 255, 255, 0};
const RGBQUAD kBlack{0, 0, 0, 0};

RasterImage filled(int w, int h, RGBQUAD c, uint32_t bpp = 24)
{
    RasterImage img{uint32_t(w), uint32_t(h), bpp};
    // Below 24 bits the pixels are palette indices, so the palette has to be filled before colours
    // are set.
    if (bpp < 24)
        img.fillDefaultPalette();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setColourAt(x, y, c);
    return img;
}

// Ink as a top-down 0/1 grid (picture rows), cut to its bounding box.
struct Ink {
    // left and top keep the place of the box in the picture, as the cut grid no longer shows it. A
    // picture without ink gives zero sizes and an empty grid.
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::vector<int>> grid;
    int count = 0;
};

template <typename IsInk>
Ink inkOf(int w, int h, IsInk isInk)
{
    // The bounds start inverted, so the first ink pixel sets all four; x1 still at -1 afterwards
    // means that none was found.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isInk(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Ink ink;
    if (x1 < 0)
        return ink;
    ink.left = x0;
    ink.top = y0;
    ink.width = x1 - x0 + 1;
    ink.height = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y) {
        std::vector<int> row;
        for (int x = x0; x <= x1; ++x) {
            row.push_back(isInk(x, y) ? 1 : 0);
            ink.count += row.back();
        }
        ink.grid.push_back(row);
    }
    return ink;
}

Ink inkOfImage(const RasterImage& img, RGBQUAD background)
{
    return inkOf(img.width(), img.height(), [&](int x, int y) {
        // Turns the picture row counted from the top into a stored row counted from the bottom.
        return img.colourAt(x, img.height() - 1 - y, false) != background;
    });
}

QFont font(int px, int weight, bool italic, bool underline)
{
    QFont f(kFace);
    f.setPixelSize(px);
    f.setWeight(weight);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Without antialiasing a pixel is either ink or not, which exact comparison of grids requires.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// The same text drawn straight with a painter, as a reference for the shape of the ink.
Ink referenceInk(const QString& text, const QFont& f)
{
    QImage c(400, 100, QImage::Format_RGB32);
    c.fill(Qt::black);
    {
        QPainter p(&c);
        p.setFont(f);
        p.setPen(Qt::white);
        // The text starts at (10, 10), so left - 10 and top - 10 of the result are the offsets of
        // the ink inside its line box. The free space around it keeps slanted glyphs from being
        // cut.
        p.drawText(QRect(10, 10, 380, 80), Qt::AlignLeft | Qt::AlignTop, text);
    }
    return inkOf(c.width(), c.height(), [&](int x, int y) { return qRed(c.pixel(x, y)) >= 128; });
}

// Mean column of the ink in the rows from fromRow up to but not including toRow, or 0 if they hold
// none.
double meanX(const Ink& ink, int fromRow, int toRow)
{
    double sum = 0;
    int n = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < ink.width; ++x)
            if (ink.grid[size_t(y)][size_t(x)]) {
                sum += x;
                ++n;
            }
    return n ? sum / n : 0;
}
} // namespace

TEST(RasterText, TextIsUprightAndWhereAsked)
{
    RasterImage img = filled(160, 60, kWhite);
    const RGBQUAD red{0, 0, 255, 0};
    ASSERT_TRUE(img.drawText(7, 5, QStringLiteral("Fig 42"), red, kFace, 24));
    const Ink ink = inkOfImage(img, kWhite);
    const Ink ref = referenceInk(QStringLiteral("Fig 42"), font(24, QFont::Normal, false, false));
    // Two empty grids would compare as equal, so the reference must be shown to contain ink first.
    ASSERT_GT(ref.count, 50);
    EXPECT_EQ(ink.grid, ref.grid);  // same glyphs, not mirrored or flipped
    // Box bottom-left at stored (7, 5): the ink keeps its offset inside the line box.
    const QFontMetrics fm(font(24, QFont::Normal, false, false));
    EXPECT_EQ(ink.left, 7 + (ref.left - 10));
    // The line box covers the stored rows 5 to 5 + height - 1. For a height of 28 that is 5 to 32,
    // so its top is picture row 60 - 1 - 32 = 27, to which the offset of the ink is added.
    EXPECT_EQ(ink.top, 60 - 1 - (5 + fm.height() - 1) + (ref.top - 10));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const RGBQUAD c = img.colourAt(x, y, false);
            // Every pixel is either untouched or in the full text colour; blended edges would fail
            // here.
            EXPECT_TRUE(c == kWhite || c == red) << x << "," << y;
        }
}

TEST(RasterText, WeightItalicAndUnderlineShapeTheMask)
{
    const QString text = QStringLiteral("HIIH");
    auto drawn = [&](int weight, bool italic, bool underline) {
        RasterImage img = filled(200, 60, kWhite);
        // Weights are given as 400 for normal and 700 for bold, and are compared below with the
        // QFont weights of those names.
        EXPECT_TRUE(img.drawText(4, 4, text, kBlack, kFace, 28, weight, italic, underline));
        return inkOfImage(img, kWhite);
    };
    const Ink normal = drawn(400, false, false);
    const Ink bold = drawn(700, false, false);
    const Ink italic = drawn(400, true, false);
    const Ink underlined = drawn(400, false, true);
    EXPECT_EQ(bold.grid, referenceInk(text, font(28, QFont::Bold, false, false)).grid);
    // Comparing the ink guards against a bold that silently falls back to normal: at least a
    // quarter more is required.
    EXPECT_GT(bold.count, normal.count * 5 / 4);
    // Slanted: the top half of the strokes lies further right than the bottom half.
    const int half = italic.height / 2;
    EXPECT_GT(meanX(italic, 0, half) - meanX(italic, half, italic.height), 1.5);
    // The upright text is the control: its halves must agree to within half a pixel.
    EXPECT_LT(std::abs(meanX(normal, 0, normal.height / 2) - meanX(normal, normal.height / 2, normal.height)), 0.5);
    EXPECT_EQ(italic.grid, referenceInk(text, font(28, QFont::Normal, true, false)).grid);  // no slant cut off
    // Underline: a row of ink nearly as wide as the text, below the letters.
    ASSERT_GT(underlined.height, normal.height);
    int widest = 0;
    for (const auto& row : underlined.grid)
        widest = std::max(widest, int(std::count(row.begin(), row.end(), 1)));
    // Rows through the letters contain gaps, so a row of ink this wide has to be the underline.
    EXPECT_GE(widest, normal.width * 9 / 10);
}

TEST(RasterText, AlphaIndexedAndClippedText)
{
    RasterImage img = filled(60, 30, kWhite);
    // The last argument asks for the alpha plane to be written, and the fourth byte of the colour,
    // 77, is the value for the inked pixels.
    ASSERT_TRUE(img.drawText(2, 2, QStringLiteral("A"), RGBQUAD{0, 0, 0, 77}, kFace, 20, 400, false, false, true));
    ASSERT_TRUE(img.hasAlpha());
    int inked = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool ink = img.colourAt(x, y, false) == kBlack;
            inked += ink;
            // The plane did not exist before the call, so the pixels without ink must get 255,
            // fully opaque.
            EXPECT_EQ(img.alphaAt(x, y), ink ? 77 : 255);
        }
    EXPECT_GT(inked, 10);

    RasterImage pal = filled(60, 30, kWhite, 8);
    const uint8_t redIndex = pal.nearestIndex(RGBQUAD{0, 0, 255, 0});
    ASSERT_TRUE(pal.drawText(2, 2, QStringLiteral("A"), RGBQUAD{0, 0, 255, 0}, kFace, 20));
    int redCount = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            redCount += pal.indexAt(x, y) == redIndex;
    // Same text, size and position as in the 24-bit picture above, so the same number of pixels
    // must be set whatever the depth.
    EXPECT_EQ(redCount, inked);

    // Partly outside: the visible part is drawn, nothing else is touched.
    RasterImage edge = filled(20, 10, kWhite);
    // The box starts 5 columns left of the picture and 8 rows below it.
    ASSERT_TRUE(edge.drawText(-5, -8, QStringLiteral("WWWW"), kBlack, kFace, 20));
    EXPECT_GT(inkOfImage(edge, kWhite).count, 0);

    // An empty text, a height of zero and a picture without pixels are each refused.
    EXPECT_FALSE(edge.drawText(0, 0, QString(), kBlack, kFace, 20));
    EXPECT_FALSE(edge.drawText(0, 0, QStringLiteral("x"), kBlack, kFace, 0));
    EXPECT_FALSE(RasterImage().drawText(0, 0, QStringLiteral("x"), kBlack, kFace, 12));
}

TEST(RasterText, TextBoxRecordDefaults)
{
    TextBoxInfo t;
    // Two fields are changed first, so the checks show that the call assigns its defaults and does
    // not rely on a fresh record.
    t.text = QStringLiteral("left over");
    t.boxOpacity = 7;
    RasterImage::initTextBoxInfo(&t);
    EXPECT_TRUE(t.text.isEmpty());
    EXPECT_EQ(t.face, QStringLiteral("Arial"));
    EXPECT_EQ(t.height, 16);
    EXPECT_EQ(t.weight, 400);
    EXPECT_FALSE(t.italic);
    EXPECT_FALSE(t.underline);
    EXPECT_EQ(t.textColour, kBlack);
    EXPECT_EQ(t.align, TextBoxInfo::Align::Left);
    EXPECT_FALSE(t.smooth);
    EXPECT_TRUE(t.opaque);
    EXPECT_EQ(t.boxColour, kWhite);
    EXPECT_EQ(t.boxOpacity, 100);
    EXPECT_EQ(t.margin, 4);
    EXPECT_EQ(t.outlineWidth, 0);
    // A null record has to be ignored without a crash.
    RasterImage::initTextBoxInfo(nullptr);
}

TEST(RasterText, TextBoxFillsOutlinesAndAligns)
{
    TextBoxInfo t;
    RasterImage::initTextBoxInfo(&t);
    t.face = kFace;
    t.height = 18;
    t.text = QStringLiteral("ab\nWWWWWW");
    t.outlineWidth = 2;
    t.outlineColour = RGBQUAD{0, 0, 255, 0};
    RasterImage img = filled(200, 100, kBlack);
    ASSERT_TRUE(img.drawTextBox(10, 20, t));
    // The box: every changed pixel, bottom-left corner at stored (10, 20).
    int x0 = 1000, x1 = -1, y0 = 1000, y1 = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (img.colourAt(x, y, false) != kBlack) {
                // Black text inside the box equals the background and is not counted, but the
                // outline sets all four bounds, so the box is still measured in full.
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    EXPECT_EQ(x0, 10);
    EXPECT_EQ(y0, 20);
    const QFontMetrics fm(font(18, QFont::Normal, false, false));
    // The height is the two text lines plus a margin of 4 above and below. The outline adds
    // nothing, so it is drawn inside the margin. The 1000 x 1000 rectangle is large enough not to
    // limit the measured text.
    EXPECT_EQ(y1 - y0 + 1, 2 * 4 + fm.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, t.text).height());
    // Outline two pixels wide in red; inside it the white box with black text.
    for (int d = 0; d < 2; ++d) {
        EXPECT_EQ(img.colourAt(x0 + d, (y0 + y1) / 2, false), (RGBQUAD{0, 0, 255, 0}));
        EXPECT_EQ(img.colourAt(x1 - d, (y0 + y1) / 2, false), (RGBQUAD{0, 0, 255, 0}));
        EXPECT_EQ(img.colourAt((x0 + x1) / 2, y0 + d, false), (RGBQUAD{0, 0, 255, 0}));
    }
    // Two pixels in from the corner the outline has ended and the margin is still free of text.
    EXPECT_EQ(img.colourAt(x0 + 2, y0 + 2, false), kWhite);

    // Right-aligned: the short first line ends where the long one does.
    auto lineInk = [&](TextBoxInfo::Align a) {
        t.align = a;
        // Without an outline, a white box on a white picture leaves the text as the only ink.
        t.outlineWidth = 0;
        RasterImage box = filled(200, 100, kWhite);
        EXPECT_TRUE(box.drawTextBox(0, 0, t));
        const Ink ink = inkOfImage(box, kWhite);
        const int split = ink.height / 2;  // first text line in the top part
        int firstLeft = 1000, firstRight = -1;
        for (int y = 0; y < split; ++y)
            for (int x = 0; x < ink.width; ++x)
                if (ink.grid[size_t(y)][size_t(x)])
                    firstLeft = std::min(firstLeft, x), firstRight = std::max(firstRight, x);
        // Returns the gaps to the left and right of the first line, measured within the ink of
        // both lines. The long second line sets that width, so a gap near zero means that the
        // short line is flush on that side.
        return std::pair<int, int>(firstLeft, ink.width - 1 - firstRight);
    };
    const auto left = lineInk(TextBoxInfo::Align::Left);
    const auto right = lineInk(TextBoxInfo::Align::Right);
    EXPECT_LE(left.first, 2);
    EXPECT_GT(left.second, 20);
    EXPECT_LE(right.second, 3);
    EXPECT_GT(right.first, 20);
}

TEST(RasterText, TextBoxOpacityAndSmoothEdges)
{
    TextBoxInfo t;
    RasterImage::initTextBoxInfo(&t);
    t.face = kFace;
    t.height = 20;
    t.text = QStringLiteral("o");
    t.boxOpacity = 50;
    RasterImage img = filled(60, 40, kBlack);
    ASSERT_TRUE(img.drawTextBox(0, 0, t));
    // Half of 255 is 127.5, so 127 and 128 are both accepted. Pixel (1, 1) lies in the margin,
    // clear of the letter.
    EXPECT_NEAR(img.colourAt(1, 1, false).rgbRed, 127, 1);  // half white over black

    t.boxOpacity = 100;
    t.textColour = kBlack;
    for (bool smooth : {false, true}) {
        t.smooth = smooth;
        RasterImage s = filled(60, 40, kWhite);
        ASSERT_TRUE(s.drawTextBox(0, 0, t));
        int partial = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const int v = s.colourAt(x, y, false).rgbRed;
                // Text is black and box and picture are white, so values in between arise only
                // from smoothed edges.
                partial += v > 0 && v < 255;
            }
        if (smooth)
            EXPECT_GT(partial, 0);
        else
            EXPECT_EQ(partial, 0);
    }
    RasterImage none;
    EXPECT_FALSE(none.drawTextBox(0, 0, t));
}

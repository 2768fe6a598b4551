/*
 * Checks how RasterImage decodes packed device-independent bitmaps and how MovableBlock guards its
 * memory while locked. Small helpers assemble a header, masks, palette and pixel bytes in memory,
 * and the tests pass the result to fromPackedDib and compare indices or colours with hand-worked
 * tables. The same bytes, given a file header, also go to ImageMagick and Qt as independent
 * readers. Stored row 0 is the bottom of the picture, so the tables read upwards while the RGB
 * byte strings run top-down. The later tests feed refused headers, cut streams and random
 * run-length data, where both the error text and the untouched target image matter.
 */
#include <imaging/MovableBlock.h>
#include <imaging/RasterImage.h>

#include "TestTools.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using dib::RGBQUAD;

namespace {
using Bytes = std::vector<uint8_t>;

// Writes v in little-endian order: 3780 = 0x0EC4 becomes C4 0E 00 00. The vector must already
// reach at + 4, because indexing does not grow it.
void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// A packed DIB: 40-byte header, optional masks, palette, then `bits` as given.
Bytes packedDib(int32_t w, int32_t h, uint16_t bpp, uint32_t compression, uint32_t colours, const Bytes& bits,
                const std::vector<uint32_t>& masks = {}, int32_t ppm = 3780)
{
    // Zero initialisation leaves the fields not set below at 0.
    dib::BITMAPINFOHEADER hd{};
    hd.biSize = 40;
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biPlanes = 1;
    hd.biBitCount = bpp;
    hd.biCompression = compression;
    // Counts the pixel bytes only, without masks or palette. Run-length tests depend on this,
    // since the decoder takes the length of the stream from it.
    hd.biSizeImage = uint32_t(bits.size());
    hd.biXPelsPerMeter = ppm;
    hd.biYPelsPerMeter = ppm;
    // The same count drives the palette loop below, so header and palette agree unless a test cuts
    // the block afterwards.
    hd.biClrUsed = colours;
    Bytes out(sizeof hd);
    std::memcpy(out.data(), &hd, sizeof hd);
    for (uint32_t m : masks) {
        out.resize(out.size() + 4);
        put32(out, out.size() - 4, m);
    }
    // Blue and green wrap from entry 16 on (16 x 16 = 256 becomes 0), so colours are distinct only
    // for palettes of up to 16 entries.
    for (uint32_t i = 0; i < colours; ++i)  // entry i: blue 16 i, green 255 - 16 i, red 5 i
        out.insert(out.end(), {uint8_t(16 * i), uint8_t(255 - 16 * i), uint8_t(5 * i), 0});
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

// Lists palette indices in stored order, bottom row first, which is also the order in which
// run-length streams fill the picture.
std::vector<std::vector<int>> indices(const RasterImage& img)
{
    std::vector<std::vector<int>> rows(size_t(img.height()));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            rows[size_t(y)].push_back(img.indexAt(x, y));
    return rows;
}

// Stored rows 0..3 of a 6 x 4 picture: encoded runs, absolute runs (odd count padded),
// end of line, a delta over a whole row, end of bitmap.
const Bytes kRle8 = {
    0x03, 0x01, 0x00, 0x03, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00,  // row 0: 1 1 1 2 3 4
    0x00, 0x02, 0x02, 0x01,                                      // delta (2, 1): row 2, x 2
    0x02, 0x05, 0x00, 0x00,                                      // row 2: . . 5 5, end of line
    0x00, 0x04, 0x06, 0x07, 0x08, 0x09, 0x02, 0x0A,              // row 3: 6 7 8 9 10 10
    0x00, 0x01};
// Pixels the stream skips are expected to be 0. After row 0 and its end of line the position is
// (0, 1); the delta (2, 1) moves it to (2, 2), so all of row 1 and the first two pixels of row 2
// stay 0.
const std::vector<std::vector<int>> kRle8Rows = {
    {1, 1, 1, 2, 3, 4}, {0, 0, 0, 0, 0, 0}, {0, 0, 5, 5, 0, 0}, {6, 7, 8, 9, 10, 10}};

// Stored rows of a 7 x 3 picture at 4 bits.
const Bytes kRle4 = {
    0x05, 0x12, 0x00, 0x00,                    // row 0: 1 2 1 2 1
    0x00, 0x03, 0x34, 0x50, 0x04, 0x67,        // row 1: 3 4 5 (absolute, 2 bytes) 6 7 6 7
    0x00, 0x00,
    0x00, 0x05, 0xAB, 0xCD, 0xE0, 0x00,        // row 2: A B C D E (3 bytes + pad)
    0x00, 0x02, 0x01, 0x00, 0x01, 0xF0,        // delta (1, 0), then F
    0x00, 0x01};
// A run alternates the two halves of its byte: 05 12 gives 1 2 1 2 1, and the end of line leaves
// the last two pixels 0. In row 2 the five absolute pixels end at x 5, the delta steps to x 6, and
// F lands there with a 0 before it.
const std::vector<std::vector<int>> kRle4Rows = {
    {1, 2, 1, 2, 1, 0, 0}, {3, 4, 5, 6, 7, 6, 7}, {10, 11, 12, 13, 14, 0, 15}};

// Puts the 14-byte BMP file header before a packed DIB. bitsOffset counts from the start of the
// DIB, so 14 is added: a 40-byte header and 16 palette entries give 104, stored as 118.
QByteArray bmpFile(const Bytes& packed, size_t bitsOffset)
{
    // The four reserved bytes at 6 to 9 keep this zero fill.
    QByteArray f(14, '\0');
    f[0] = 'B';
    f[1] = 'M';
    const uint32_t size = uint32_t(14 + packed.size());
    const uint32_t off = uint32_t(14 + bitsOffset);
    std::memcpy(f.data() + 2, &size, 4);
    std::memcpy(f.data() + 10, &off, 4);
    f.append(reinterpret_cast<const char*>(packed.data()), int(packed.size()));
    return f;
}

// Top-down RGB bytes of a picture file, by ImageMagick.
QByteArray magickRgb(const QString& path)
{
    // Needs the convert program to be installed. A failure is recorded without ending the test,
    // and whatever output there was is still returned to the caller.
    const auto r = testtools::run("convert", {path, "-depth", "8", "rgb:-"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out;
}

QByteArray ourRgb(const RasterImage& img)
{
    QByteArray out;
    // Starts at the highest stored row, the top of the picture, so that the bytes line up with
    // those from magickRgb.
    for (int y = img.height() - 1; y >= 0; --y)
        for (int x = 0; x < img.width(); ++x) {
            const RGBQUAD c = img.colourAt(x, y, false);
            out.append(char(c.rgbRed)).append(char(c.rgbGreen)).append(char(c.rgbBlue));
        }
    return out;
}
} // namespace

TEST(MovableBlockTest, LockingPinsTheBlock)
{
    MovableBlock none;
    EXPECT_TRUE(none.isNull());
    // A null block has nothing to pin, so lock gives no pointer and unlock reports failure.
    EXPECT_EQ(none.lock(), nullptr);
    EXPECT_FALSE(none.unlock());
    EXPECT_TRUE(MovableBlock(0).isNull());

    MovableBlock b(8);
    ASSERT_FALSE(b.isNull());
    uint8_t* p = b.lock();
    ASSERT_NE(p, nullptr);
    // A new block is expected to be zero-filled; its last byte stands for the rest.
    EXPECT_EQ(p[7], 0);
    std::memcpy(p, "abcdefgh", 8);
    EXPECT_EQ(b.lockCount(), 1);
    // With the lock count at 1 both calls must refuse, because moving or freeing the memory would
    // leave p dangling.
    EXPECT_FALSE(b.resize(100));
    EXPECT_FALSE(b.release());
    EXPECT_TRUE(b.unlock());
    // The count is already back at 0, so one unlock too many returns false.
    EXPECT_FALSE(b.unlock());
    // Growing from 8 to 12 bytes must keep the old content and clear the four new bytes, as the
    // comparison below shows.
    ASSERT_TRUE(b.resize(12));
    const uint8_t* q = b.lock();
    EXPECT_EQ(std::memcmp(q, "abcdefgh\0\0\0\0", 12), 0);
    // Without this the block would still be pinned, and the release after the move could not be
    // expected to succeed.
    b.unlock();
    MovableBlock moved(std::move(b));
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(moved.size(), 12u);
    EXPECT_TRUE(moved.release());
    EXPECT_TRUE(moved.isNull());
}

TEST(RasterDib, MovableBlockRoundTripKeepsPixelsPaletteAndDpi)
{
    for (uint32_t bpp : {1u, 4u, 8u, 24u}) {
        // A width of 13 makes rows end in padding at each depth: 24-bit rows hold 39 bytes and are
        // stored in 40, 8-bit rows hold 13 and are stored in 16.
        RasterImage img{13, 5, bpp};
        img.fillDefaultPalette();
        // The largest values are 12 x 19 = 228, 4 x 50 = 200 and 12 x 4 x 3 = 144, so no cast
        // wraps.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x)
                img.setColourAt(x, y, RGBQUAD{uint8_t(x * 19), uint8_t(y * 50), uint8_t(x * y * 3), 0});
        // Different values for the two axes reveal a swap. Both must survive being stored as whole
        // pixels per metre.
        img.setXDpi(300);
        img.setYDpi(150);
        const MovableBlock block = img.copyToMovableBlock();
        ASSERT_EQ(block.size(), img.imageBytes());
        RasterImage back;
        ASSERT_TRUE(back.fromMovableBlock(block)) << back.lastError();
        // Reading takes a const block, yet any lock made for the copy must have been given back.
        EXPECT_EQ(block.lockCount(), 0);
        EXPECT_EQ(back.bitsPerPixel(), bpp);
        EXPECT_EQ(back.xDpi(), 300);
        EXPECT_EQ(back.yDpi(), 150);
        // Compares with img and not with the colours passed in, since a palette image can hold
        // only the colours of its palette.
        EXPECT_EQ(ourRgb(back), ourRgb(img)) << bpp;
        if (bpp < 24) {
            EXPECT_EQ(indices(back), indices(img));
        }
    }
    // Emptiness passes through in both directions: an empty image gives a null block, and a null
    // block is refused.
    RasterImage empty;
    EXPECT_TRUE(empty.copyToMovableBlock().isNull());
    EXPECT_FALSE(empty.fromMovableBlock(MovableBlock()));
}

TEST(RasterDib, Rle8FixtureDecodes)
{
    RasterImage img;
    // Each temporary vector lives until the whole expression ends, so the pointer stays valid
    // during the call.
    ASSERT_TRUE(img.fromPackedDib(packedDib(6, 4, 8, 1, 16, kRle8).data(), packedDib(6, 4, 8, 1, 16, kRle8).size()))
        << img.lastError();
    EXPECT_EQ(img.bitsPerPixel(), 8);
    EXPECT_EQ(indices(img), kRle8Rows);
    // Fields run blue, green, red: 16 x 10 = 160, 255 - 160 = 95, 5 x 10 = 50.
    EXPECT_EQ(img.paletteEntry(10), (RGBQUAD{160, 95, 50, 0}));
}

TEST(RasterDib, Rle4FixtureDecodes)
{
    const Bytes dibBytes = packedDib(7, 3, 4, 2, 16, kRle4);
    RasterImage img;
    ASSERT_TRUE(img.fromPackedDib(dibBytes.data(), dibBytes.size())) << img.lastError();
    EXPECT_EQ(img.bitsPerPixel(), 4);
    EXPECT_EQ(indices(img), kRle4Rows);
}

TEST(RasterDib, RleFixturesAgreeWithOtherReaders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // rows is a reference to a table at namespace scope, which outlives the cases.
    struct Case { const char* name; Bytes packed; const std::vector<std::vector<int>>& rows; };
    const Case cases[] = {{"rle8.bmp", packedDib(6, 4, 8, 1, 16, kRle8), kRle8Rows},
                          {"rle4.bmp", packedDib(7, 3, 4, 2, 16, kRle4), kRle4Rows}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        testtools::writeFile(path, bmpFile(c.packed, 40 + 16 * 4));
        RasterImage img;
        ASSERT_TRUE(img.fromPackedDib(c.packed.data(), c.packed.size()));
        const QByteArray ours = ourRgb(img);
        // This comparison covers skipped pixels too, so both readers must show them in the colour
        // of index 0.
        EXPECT_EQ(magickRgb(path), ours) << c.name;
        const QImage qt(path);
        ASSERT_FALSE(qt.isNull()) << c.name;
        // Qt leaves the pixels that a delta or end of line skips undefined: compare the others.
        ASSERT_EQ(qt.size(), QSize(img.width(), img.height()));
        for (int y = 0; y < qt.height(); ++y)
            for (int x = 0; x < qt.width(); ++x) {
                // Qt counts rows from the top: in a picture 4 high, its row 0 is stored row 3.
                const int stored = img.height() - 1 - y;
                // No run in either fixture draws index 0, so a 0 in the table marks a skipped
                // pixel.
                if (c.rows[size_t(stored)][size_t(x)] == 0)
                    continue;
                const RGBQUAD want = img.colourAt(x, stored, false);
                // Setting the alpha byte matches qRgb, which returns opaque values.
                EXPECT_EQ(qt.pixel(x, y) | 0xFF000000u, qRgb(want.rgbRed, want.rgbGreen, want.rgbBlue))
                    << c.name << " " << x << "," << y;
            }
    }
}

TEST(RasterDib, ReadsFilesWrittenByImageMagick)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case { const char* file; QStringList args; const char* format; uint16_t bpp; uint32_t compression; };
    const Case cases[] = {
        {"rle8.bmp", {"-size", "37x23", "plasma:fractal", "-colors", "16", "-type", "palette", "-compress", "RLE"}, "BMP3:", 8, 1},
        {"rgb565.bmp", {"-size", "21x9", "gradient:red-blue", "-define", "bmp:subtype=RGB565"}, "BMP:", 16, 3},
        {"rgb24.bmp", {"-size", "19x7", "gradient:yellow-navy", "-type", "truecolor"}, "BMP3:", 24, 0},
        {"pal4.bmp", {"-size", "11x6", "gradient:green-white", "-colors", "9", "-type", "palette"}, "BMP3:", 4, 0},
        {"mono.bmp", {"-size", "13x5", "pattern:checkerboard", "-type", "bilevel"}, "BMP3:", 1, 0},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.file);
        // The fixed seed makes the plasma picture repeatable. The prefix before the path selects
        // the BMP variant to write.
        const auto r = testtools::run("convert", QStringList{"-seed", "7"} + c.args + QStringList{c.format + path});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QByteArray file = testtools::readFile(path);
        // 54 is the file header plus a 40-byte info header, so the copy below stays within the
        // data.
        ASSERT_GT(file.size(), 54);
        const auto* packed = reinterpret_cast<const uint8_t*>(file.constData()) + 14;
        dib::BITMAPINFOHEADER h;
        // Larger info headers begin with these same 40 bytes, so the copy serves for them as well.
        std::memcpy(&h, packed, sizeof h);
        // Stops if the writer chose another depth or compression, because the case would then pass
        // without exercising the format it is meant for.
        ASSERT_EQ(h.biBitCount, c.bpp) << c.file;
        ASSERT_EQ(h.biCompression, c.compression) << c.file;
        RasterImage img;
        ASSERT_TRUE(img.fromPackedDib(packed, size_t(file.size()) - 14)) << c.file << ": " << img.lastError();
        EXPECT_EQ(ourRgb(img), magickRgb(path)) << c.file;
    }
}

TEST(RasterDib, TopDownBitFieldsAndDpi)
{
    // 2 x 2, 32 bits, top-down, masks behind the header: first row in the data is the top.
    Bytes bits(16);
    put32(bits, 0, 0x00FF0000);  // top-left red
    put32(bits, 4, 0x0000FF00);
    put32(bits, 8, 0x000000FF);  // bottom-left blue
    put32(bits, 12, 0x00808080);
    // The negative height marks top-down data. 11811 pixels per metre x 0.0254 = 299.999, which
    // must round to 300.
    const Bytes d = packedDib(2, -2, 32, 3, 0, bits, {0x00FF0000, 0x0000FF00, 0x000000FF}, 11811);
    RasterImage img;
    ASSERT_TRUE(img.fromPackedDib(d.data(), d.size())) << img.lastError();
    // The sign only gives the row order; the image reports a positive height and holds the rows
    // bottom-up.
    EXPECT_EQ(img.height(), 2);
    EXPECT_EQ(img.colourAt(0, 1, false), (RGBQUAD{0, 0, 255, 0}));  // stored row 1 = top
    EXPECT_EQ(img.colourAt(0, 0, false), (RGBQUAD{255, 0, 0, 0}));
    EXPECT_EQ(img.xDpi(), 300);
    // Bits outside the three colour masks do not create an alpha channel.
    EXPECT_FALSE(img.hasAlpha());

    struct Dpi { int32_t ppm; int32_t dpi; };
    // 2835 x 0.0254 = 72.009 gives 72 and 3780 x 0.0254 = 96.012 gives 96. Zero and negative
    // densities fall back to 96.
    for (const Dpi k : {Dpi{0, 96}, Dpi{2835, 72}, Dpi{3780, 96}, Dpi{-5, 96}}) {
        // One 24-bit pixel takes 3 bytes, padded to 4.
        const Bytes g = packedDib(1, 1, 24, 0, 0, Bytes(4, 0), {}, k.ppm);
        ASSERT_TRUE(img.fromPackedDib(g.data(), g.size()));
        EXPECT_EQ(img.xDpi(), k.dpi) << k.ppm;
    }
}

TEST(RasterDib, RefusedHeadersLeaveTheImageUnchanged)
{
    // A row of three pixels is 9 bytes, padded to 12, so two rows need 24. Each edit below spoils
    // one field of this otherwise valid block.
    const Bytes good = packedDib(3, 2, 24, 0, 0, Bytes(24, 0x11));
    struct Case { const char* what; Bytes data; const char* error; };
    std::vector<Case> cases;
    // Offsets are those of the info header: 0 size, 4 width, 8 height, 14 bit count, 16
    // compression. width is the field's size in bytes, 2 for the bit count, so that its neighbour
    // stays intact.
    auto edit = [&](const char* what, size_t at, uint32_t value, int width, const char* error) {
        Bytes b = good;
        for (int i = 0; i < width; ++i)
            b[at + i] = uint8_t(value >> (8 * i));
        cases.push_back({what, b, error});
    };
    cases.push_back({"short header", Bytes(good.begin(), good.begin() + 39), "Invalid DIB: header too short"});
    edit("core header", 0, 12, 4, "Invalid DIB: bad header size");
    edit("header larger than block", 0, 4000, 4, "Invalid DIB: bad header size");
    edit("width 0", 4, 0, 4, "Invalid DIB: bad dimensions");
    edit("height 0", 8, 0, 4, "Invalid DIB: bad dimensions");
    edit("2 bits", 14, 2, 2, "Unsupported DIB: bit count");
    edit("RLE8 on 24 bits", 16, 1, 4, "Unsupported DIB: compression");
    edit("JPEG data", 16, 4, 4, "Unsupported DIB: compression");
    cases.push_back({"short pixel data", Bytes(good.begin(), good.end() - 1), "Invalid DIB: truncated pixel data"});
    // The full palette needs 800 bytes after the header; the cut at 100 leaves 60, or 15 entries
    // of 200.
    const Bytes bigPalette = packedDib(3, 2, 8, 0, 200, {});
    cases.push_back({"short palette", Bytes(bigPalette.begin(), bigPalette.begin() + 100), "Invalid DIB: truncated palette"});
    // Four bits address 16 entries. The palette and the 8 pixel bytes are complete, so the count
    // of 17 is the only defect.
    cases.push_back({"too many colours", packedDib(3, 2, 4, 0, 17, Bytes(8, 0)), "Invalid DIB: too many palette entries"});
    cases.push_back({"top-down RLE", packedDib(6, -4, 8, 1, 16, kRle8), "Invalid DIB: run-length data must be bottom-up"});
    cases.push_back({"no masks", packedDib(2, 1, 16, 3, 0, {}), "Invalid DIB: truncated colour masks"});
    cases.push_back({"zero masks", packedDib(1, 1, 16, 3, 0, Bytes(4, 0), {0, 0, 0}), "Invalid DIB: empty colour masks"});

    for (const Case& c : cases) {
        // A known size and pixel show whether a refused call has already changed the target.
        RasterImage img{2, 2, 24};
        img.setColourAt(1, 1, RGBQUAD{1, 2, 3, 0});
        EXPECT_FALSE(img.fromPackedDib(c.data.data(), c.data.size())) << c.what;
        EXPECT_STREQ(img.lastError(), c.error) << c.what;
        EXPECT_EQ(img.width(), 2) << c.what;
        EXPECT_EQ(img.colourAt(1, 1, false), (RGBQUAD{1, 2, 3, 0})) << c.what;
    }
    RasterImage img;
    EXPECT_FALSE(img.fromPackedDib(nullptr, 100));
}

TEST(RasterDib, CorruptAndTruncatedRunLengthData)
{
    const char* truncated = "Invalid DIB: truncated run-length data";
    const char* corrupt = "Invalid DIB: corrupt run-length data";
    struct Case { const char* what; Bytes stream; const char* error; };
    // The picture is 4 x 2, so row 2 is the first one outside. Two ends of line lead there, as
    // does a delta of (1, 2). In the delta cases only the end mark follows, so the move itself
    // must be refused although no pixel is drawn.
    const Case cases[] = {
        {"empty", {}, truncated},
        {"no end of bitmap", {0x03, 0x01}, truncated},
        {"odd byte at the end", {0x03, 0x01, 0x00}, truncated},
        {"absolute run cut", {0x00, 0x05, 0x01, 0x02}, truncated},
        {"padding byte missing", {0x00, 0x03, 0x01, 0x02, 0x03}, truncated},
        {"delta cut", {0x00, 0x02, 0x01}, truncated},
        {"pixel above the last row", {0x00, 0x00, 0x00, 0x00, 0x01, 0x05, 0x00, 0x01}, corrupt},
        {"delta above the last row", {0x00, 0x02, 0x00, 0x03, 0x00, 0x01}, corrupt},
        {"delta onto the row above the last", {0x00, 0x02, 0x01, 0x02, 0x00, 0x01}, corrupt},
        {"absolute run into the row above", {0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 1, 2, 3, 0}, corrupt},
    };
    for (const Case& c : cases) {
        const Bytes d = packedDib(4, 2, 8, 1, 16, c.stream);
        Bytes exact(d.begin(), d.end());  // the block ends where the stream ends
        RasterImage img{1, 1, 24};
        EXPECT_FALSE(img.fromPackedDib(exact.data(), exact.size())) << c.what;
        EXPECT_STREQ(img.lastError(), c.error) << c.what;
        EXPECT_EQ(img.width(), 1) << c.what;
    }

    // A run wider than the row is cut at the row's end; nothing is written beyond it.
    const Bytes wide = packedDib(4, 2, 8, 1, 16, {0x09, 0x07, 0x00, 0x00, 0x02, 0x03, 0x00, 0x01});
    RasterImage img;
    ASSERT_TRUE(img.fromPackedDib(wide.data(), wide.size()));
    EXPECT_EQ(indices(img), (std::vector<std::vector<int>>{{7, 7, 7, 7}, {3, 3, 0, 0}}));

    // biSizeImage bounds the stream even when the block is longer.
    Bytes limited = packedDib(6, 4, 8, 1, 16, kRle8);
    // Offset 20 is biSizeImage. Taking 2 from 28 hides the closing 00 01, which is still present
    // in the block.
    put32(limited, 20, uint32_t(kRle8.size() - 2));
    EXPECT_FALSE(img.fromPackedDib(limited.data(), limited.size()));
    EXPECT_STREQ(img.lastError(), truncated);
}

TEST(RasterDib, EveryCutOfTheFixturesFailsCleanly)
{
    for (bool four : {false, true}) {
        const Bytes& stream = four ? kRle4 : kRle8;
        // Cuts of one or two bytes keep every pixel but lose the end mark, so they show that the
        // mark is required.
        for (size_t n = 0; n < stream.size(); ++n) {
            const Bytes d = four ? packedDib(7, 3, 4, 2, 16, Bytes(stream.begin(), stream.begin() + long(n)))
                                 : packedDib(6, 4, 8, 1, 16, Bytes(stream.begin(), stream.begin() + long(n)));
            RasterImage img;
            EXPECT_FALSE(img.fromPackedDib(d.data(), d.size())) << (four ? "rle4 " : "rle8 ") << n;
        }
    }
}

TEST(RasterDib, RandomStreamsStayInsideTheBuffers)
{
    // A fixed seed repeats the same 3000 streams on each run.
    std::mt19937 rng(1234);
    int decoded = 0;
    for (int i = 0; i < 3000; ++i) {
        const bool four = i & 1;
        Bytes s(size_t(rng() % 64));
        // About a quarter of the bytes are forced to 0, 1 or 2, which after a zero mean end of
        // line, end of bitmap and delta.
        for (uint8_t& b : s)
            b = uint8_t(rng() % 4 == 0 ? rng() % 3 : rng() % 256);  // many escape codes
        // Pictures of at most 9 x 5 let streams of up to 63 bytes run past the edges often.
        const uint32_t w = 1 + rng() % 9;
        const uint32_t h = 1 + rng() % 5;
        const Bytes d = packedDib(int32_t(w), int32_t(h), four ? 4 : 8, four ? 2 : 1, 16, s);
        // Exactly sized heap copy, so ASan sees any read past the end.
        std::unique_ptr<uint8_t[]> heap(new uint8_t[d.size()]);
        std::memcpy(heap.get(), d.data(), d.size());
        RasterImage img;
        // Either outcome is accepted, but a failure must begin with "Invalid DIB: ". The headers
        // are valid, so an "Unsupported" message would be wrong.
        if (img.fromPackedDib(heap.get(), d.size()))
            ++decoded;
        else
            EXPECT_EQ(std::string(img.lastError()).rfind("Invalid DIB: ", 0), 0u);
    }
    // Guards against a decoder that refuses everything, which would otherwise pass.
    EXPECT_GT(decoded, 0);
}

/*
 * Feeds raw rows, packed bit fields and single columns into pictures and reads them back, checking
 * channel order, row order, padding and the refusal of unusable arguments. It also checks a grey
 * comparison made for qsort and a cursor that steps through the stored rows. Several tests load
 * the same picture repeatedly, so each successful load has to replace size, depth and pixels of
 * the one before.
 */
#include <imaging/RasterImage.h>
#include <imaging/RasterRowCursor.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using dib::RGBQUAD;

TEST(RasterRows, RowPointersSkipNullRowsAndFlip)
{
    // Two 24-bit pixels take 6 bytes. The rows are passed without the padding to 8 that stored
    // rows would have.
    const uint8_t r0[6] = {1, 2, 3, 4, 5, 6};
    const uint8_t r2[6] = {7, 8, 9, 10, 11, 12};
    const uint8_t* rows[3] = {r0, nullptr, r2};
    RasterImage img;
    ASSERT_TRUE(img.fromRowPointers(rows, 2, 3, 24, false));
    EXPECT_EQ(img.colourAt(1, 0, false), (RGBQUAD{4, 5, 6, 0}));
    // A null row pointer yields a black row and does not make the call fail.
    EXPECT_EQ(img.colourAt(0, 1, false), (RGBQUAD{0, 0, 0, 0}));
    EXPECT_EQ(img.colourAt(0, 2, false), (RGBQUAD{7, 8, 9, 0}));
    // Flipping puts rows[0] into stored row 2 and rows[2] into stored row 0; the null row stays in
    // the middle.
    ASSERT_TRUE(img.fromRowPointers(rows, 2, 3, 24, true));
    EXPECT_EQ(img.colourAt(0, 2, false), (RGBQUAD{1, 2, 3, 0}));
    EXPECT_EQ(img.colourAt(1, 0, false), (RGBQUAD{10, 11, 12, 0}));

    // 32 bits: fourth byte into the alpha plane of the same pixel.
    const uint8_t q0[8] = {1, 2, 3, 40, 5, 6, 7, 80};
    const uint8_t* qrows[1] = {q0};
    ASSERT_TRUE(img.fromRowPointers(qrows, 2, 1, 32, false));
    // The 32-bit input is split: three colour bytes stay in a 24-bit picture and the fourth goes
    // to the alpha plane.
    EXPECT_EQ(img.bitsPerPixel(), 24);
    EXPECT_EQ(img.alphaAt(1, 0), 80);
    EXPECT_EQ(img.colourAt(1, 0, false), (RGBQUAD{5, 6, 7, 0}));

    // Rows of exactly the pixel bytes (no padding) are read without overrun: 5 pixels at 8 bits.
    std::vector<uint8_t*> heap;
    for (int i = 0; i < 2; ++i) {
        // Exactly 5 bytes are allocated although a stored row of 5 pixels is padded to 8. Copying
        // a whole stored row would read 3 bytes past the block, which a memory checker can report.
        heap.push_back(static_cast<uint8_t*>(std::malloc(5)));
        std::memset(heap.back(), 9 + i, 5);
    }
    const uint8_t* hrows[2] = {heap[0], heap[1]};
    ASSERT_TRUE(img.fromRowPointers(hrows, 5, 2, 8, false));
    EXPECT_EQ(img.indexAt(4, 1), 10);
    for (uint8_t* p : heap)
        RasterImage::freeBlock(p);
    RasterImage::freeBlock(nullptr);

    // Rows of 16 bits are not accepted here, nor is a missing row table.
    EXPECT_FALSE(img.fromRowPointers(rows, 2, 3, 16, false));
    EXPECT_FALSE(img.fromRowPointers(nullptr, 2, 3, 24, false));
}

TEST(RasterRows, BitFieldsWidenEachChannel)
{
    // 16 bits, 5-6-5: two pixels a row, rows padded to 4 bytes; 2 rows.
    const uint16_t px565[4] = {0xF800, 0x07E0, 0x001F, 0x8410};
    std::vector<uint8_t> src(8);
    std::memcpy(src.data(), px565, 8);
    RasterImage img;
    // The masks come in the order red, green, blue. 0xF800 fills the 5-bit red field with 31,
    // which widens to 31 << 3 | 31 >> 2 = 255, not just 248.
    ASSERT_TRUE(img.fromBitFields(src.data(), src.size(), 2, 2, 16, 0xF800, 0x07E0, 0x001F));
    EXPECT_EQ(img.colourAt(0, 0, false), (RGBQUAD{0, 0, 255, 0}));
    EXPECT_EQ(img.colourAt(1, 0, false), (RGBQUAD{0, 255, 0, 0}));
    EXPECT_EQ(img.colourAt(0, 1, false), (RGBQUAD{255, 0, 0, 0}));
    // 10000 (5 bits) -> 132, 100000 (6 bits) -> 130: the high bits repeat into the low ones.
    EXPECT_EQ(img.colourAt(1, 1, false), (RGBQUAD{132, 130, 132, 0}));

    // Default 5-5-5 for 16 bits: 0x7FFF is white, width 3 pads each row to 8 bytes.
    std::vector<uint8_t> w(8, 0);
    // Bytes 4 and 5 are the third pixel, low byte first, giving 0x7FFF; bytes 6 and 7 are padding.
    w[4] = 0xFF;
    w[5] = 0x7F;
    ASSERT_TRUE(img.fromBitFields(w.data(), w.size(), 3, 1, 16));
    EXPECT_EQ(img.colourAt(2, 0, false), (RGBQUAD{255, 255, 255, 0}));
    EXPECT_EQ(img.colourAt(0, 0, false), (RGBQUAD{0, 0, 0, 0}));

    // 32 bits with 10-10-10 masks: the top 8 bits of each channel.
    const uint32_t p = (0x3FFu << 20) | (0x200u << 10) | 0x0FFu;
    uint8_t b[4];
    std::memcpy(b, &p, 4);
    ASSERT_TRUE(img.fromBitFields(b, 4, 1, 1, 32, 0x3FF00000, 0x000FFC00, 0x000003FF));
    EXPECT_EQ(img.colourAt(0, 0, false), (RGBQUAD{0x3F, 0x80, 0xFF, 0}));

    // Three pixels end at byte 6, but the row counts as 8 bytes with its padding, so 7 bytes are
    // refused.
    EXPECT_FALSE(img.fromBitFields(w.data(), w.size() - 1, 3, 1, 16));  // too short
    EXPECT_FALSE(img.fromBitFields(w.data(), w.size(), 3, 1, 24));
}

TEST(RasterRows, GreyOrderOfPixels)
{
    // blue, green, red; grey = (117 b + 601 g + 306 r) >> 10
    uint8_t px[4][3] = {{0, 0, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 0}};
    std::qsort(px, 4, 3, RasterImage::compareGrey24);
    EXPECT_EQ(px[0][2], 0);     // black (0)
    EXPECT_EQ(px[1][0], 255);   // blue (29)
    EXPECT_EQ(px[2][2], 255);   // red (76)
    EXPECT_EQ(px[3][1], 255);   // green (149)
    const uint8_t a[3] = {4, 0, 0};  // 468 >> 10 = 0
    const uint8_t z[3] = {0, 0, 0};
    // The comparison uses the shifted grey, so different colours can compare as equal, and qsort
    // leaves the order among such pixels open.
    EXPECT_EQ(RasterImage::compareGrey24(a, z), 0);
    const uint8_t c[3] = {9, 0, 0};  // 1053 >> 10 = 1
    EXPECT_GT(RasterImage::compareGrey24(c, z), 0);
    EXPECT_LT(RasterImage::compareGrey24(z, c), 0);
}

TEST(RasterRows, ColumnsOfEightAndTwentyFourBits)
{
    // Each colour encodes its own coordinates, so a wrong row, column or channel shows up in the
    // values.
    RasterImage img{3, 4, 24};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            img.setColourAt(x, y, RGBQUAD{uint8_t(x), uint8_t(y), uint8_t(10 * x + y), 0});
    // A column is packed without padding: 4 rows of 3 bytes.
    std::vector<uint8_t> col(12);
    ASSERT_TRUE(img.copyColumnTo(2, col.data(), col.size()));
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(col[3 * y], 2);
        EXPECT_EQ(col[3 * y + 1], y);
        EXPECT_EQ(col[3 * y + 2], 20 + y);
    }
    // Reversing the bytes turns round both the rows and the channels. The first three become 23,
    // 3, 2, the red, green and blue of stored row 3, and they land in column 0 of row 0.
    std::reverse(col.begin(), col.end());
    ASSERT_TRUE(img.copyColumnFrom(0, col.data(), col.size()));
    EXPECT_EQ(img.colourAt(0, 0, false), (RGBQUAD{uint8_t(23), 3, 2, 0}));
    EXPECT_EQ(img.colourAt(1, 0, false), (RGBQUAD{1, 0, 10, 0}));  // untouched

    RasterImage g{5, 3, 8};
    const uint8_t in[3] = {7, 8, 9};
    ASSERT_TRUE(g.copyColumnFrom(4, in, 3));
    EXPECT_EQ(g.indexAt(4, 2), 9);
    uint8_t out[3] = {};
    ASSERT_TRUE(g.copyColumnTo(4, out, 3));
    EXPECT_EQ(out[1], 8);

    struct Bad { const char* what; RasterImage* image; int32_t x; size_t bytes; };
    RasterImage mono{8, 2, 1};
    RasterImage empty;
    uint8_t buf[64];
    // Each entry breaks one condition. The column needs 12 bytes, so 11 is just too few; the 1-bit
    // picture gets ample space, so its depth alone causes the refusal.
    const Bad bad[] = {{"short buffer", &img, 0, 11}, {"x < 0", &img, -1, 64}, {"x = width", &img, 3, 64},
                       {"1 bit", &mono, 0, 64},        {"empty", &empty, 0, 64}};
    for (const Bad& b : bad) {
        EXPECT_FALSE(b.image->copyColumnTo(b.x, buf, b.bytes)) << b.what;
        EXPECT_FALSE(b.image->copyColumnFrom(b.x, buf, b.bytes)) << b.what;
    }
}

TEST(RasterRows, CursorWalksStoredRows)
{
    RasterImage img{3, 3, 8};
    RasterRowCursor cursor(img);
    EXPECT_EQ(cursor.address(), img.pixelBits(0));
    ASSERT_TRUE(cursor.setRow(2));
    EXPECT_EQ(cursor.address(), img.pixelBits(2));
    // Stepping past the last row fails and leaves the cursor where it was.
    EXPECT_FALSE(cursor.next());
    EXPECT_EQ(cursor.row(), 2);
    ASSERT_TRUE(cursor.previous());
    // Three 8-bit pixels are padded to 4 bytes, so row 1 starts 4 bytes after row 0.
    EXPECT_EQ(cursor.address() - img.pixelBits(0), 4);  // rowBytes 4
    EXPECT_FALSE(cursor.setRow(-1));
    EXPECT_EQ(cursor.address(7), nullptr);
    cursor.reset();
    EXPECT_EQ(cursor.row(), 0);
    // The cursor has to follow the state of the picture: once the pixels are released it must
    // return null and not an address it had before.
    img.releasePixels();
    EXPECT_EQ(cursor.address(), nullptr);
    EXPECT_FALSE(cursor.setRow(0));
}

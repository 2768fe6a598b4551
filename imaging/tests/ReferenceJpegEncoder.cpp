/*
 * Turns a 54-byte header plus bottom-up BGR rows into a complete JPEG file with unsubsampled
 * colour. Tables are built first, then the header segments are pushed straight into the writer's
 * byte vector, then each 8x8 block goes through colour conversion, DCT, quantisation and Huffman
 * coding. Direct pushes bypass the bit buffer and the 0xFF stuffing, so they belong only before
 * the first coded bit and after the final padding. The bit buffer and the three DC predictors
 * carry over from block to block.
 */
#include "ReferenceJpegEncoder.h"

#include "../src/JpegTables.h"

#include <cstring>

using namespace jpegtables;

namespace {

struct Code {
    int length = 0;
    int code = 0;
};

// Assigns codes in increasing order within a length and doubles the counter when moving to the
// next length. With two 2-bit codes, 00 and 01, the counter stands at 2 and doubles to 4, so the
// first 3-bit code is 100. The result is indexed by symbol; symbols not listed keep length 0.
std::vector<Code> canonical(const uint8_t* bits, const uint8_t* values)
{
    std::vector<Code> table(256);
    int code = 0, k = 0;
    for (int len = 1; len <= 16; ++len) {
        for (int i = 0; i < bits[len - 1]; ++i)
            table[values[k++]] = Code{len, code++};
        code *= 2;
    }
    return table;
}

struct Writer {
    std::vector<uint8_t> out;
    int byte = 0;
    int pos = 7;
    void bit(int b)
    {
        if (b)
            byte |= 1 << pos;
        if (--pos < 0) {
            out.push_back(uint8_t(byte));
            // A 0xFF data byte gets a zero after it so that a decoder cannot take it for a marker.
            if (byte == 0xFF)
                out.push_back(0);
            byte = 0;
            pos = 7;
        }
    }
    void bits(int code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            bit((code >> i) & 1);
    }
};

} // namespace

std::vector<uint8_t> referenceJpegEncode(int width, int height, const uint8_t* input)
{
    // quantisation and reciprocal tables
    int quant[2][64];
    float recip[2][64];
    const uint8_t* bases[2] = {kLuminanceBase, kChrominanceBase};
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i) {
            // Scales the base table by 50 percent with rounding: 11 gives 600 / 100 = 6. The clamp
            // keeps each step a nonzero value that fits one byte.
            int v = (bases[c][i] * 50 + 50) / 100;
            v = v < 1 ? 1 : (v > 255 ? 255 : v);
            quant[c][i] = v;
            // The DCT below leaves its outputs scaled by a row factor, a column factor and 8; one
            // multiplication removes these together with the quantiser step.
            recip[c][i] = float(1.0 / (double(v) * kAanScale[i / 8] * kAanScale[i % 8] * 8.0));
        }
    const std::vector<Code> dcL = canonical(kDcLuminanceBits, kDcValues);
    const std::vector<Code> acL = canonical(kAcLuminanceBits, kAcLuminanceValues);
    const std::vector<Code> dcC = canonical(kDcChrominanceBits, kDcValues);
    const std::vector<Code> acC = canonical(kAcChrominanceBits, kAcChrominanceValues);

    // category and bit-code tables for -32767..32767
    std::vector<int> cat(65535), bitcode(65535);
    for (int v = -32767; v <= 32767; ++v) {
        int a = v < 0 ? -v : v, c = 0;
        while (a) {
            ++c;
            a >>= 1;
        }
        cat[size_t(v + 32767)] = c;
        // Negative values are stored offset by 2^c - 1: -5 has category 3 and becomes -5 + 8 - 1 =
        // 2, written as 010.
        bitcode[size_t(v + 32767)] = v >= 0 ? v : v + (1 << c) - 1;
    }

    Writer w;
    auto raw = [&](std::initializer_list<int> bytes) {
        for (int b : bytes)
            w.out.push_back(uint8_t(b));
    };
    raw({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    raw({0xFF, 0xDB, 0, 132});
    for (int c = 0; c < 2; ++c) {
        w.out.push_back(uint8_t(c));
        for (int z = 0; z < 64; ++z)
            w.out.push_back(uint8_t(quant[c][kNaturalOrder[z]]));
    }
    raw({0xFF, 0xC0, 0, 17, 8, height >> 8, height & 255, width >> 8, width & 255, 3, 1, 0x11, 0, 2, 0x11, 1, 3,
         0x11, 1});
    // 418 is 2 length bytes plus two tables of 1 + 16 + 12 and two of 1 + 16 + 162 bytes.
    raw({0xFF, 0xC4, 418 >> 8, 418 & 255});
    auto dht = [&](int id, const uint8_t* bits, const uint8_t* vals, int n) {
        w.out.push_back(uint8_t(id));
        w.out.insert(w.out.end(), bits, bits + 16);
        w.out.insert(w.out.end(), vals, vals + n);
    };
    dht(0x00, kDcLuminanceBits, kDcValues, 12);
    dht(0x10, kAcLuminanceBits, kAcLuminanceValues, 162);
    dht(0x01, kDcChrominanceBits, kDcValues, 12);
    dht(0x11, kAcChrominanceBits, kAcChrominanceValues, 162);
    raw({0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});

    const int w8 = (width + 7) / 8 * 8, h8 = (height + 7) / 8 * 8;
    // Sized for whole blocks but filled with a row stride of the true width. Reads past the right
    // edge therefore run into the next row, and reads past the last pixel find zeros. At width 10,
    // column 10 of row 0 is column 0 of row 1.
    std::vector<uint8_t> pic(size_t(w8) * size_t(h8) * 3 + 54, 0);
    for (int k = 0; k < height; ++k)
        std::memcpy(&pic[size_t(height - 1 - k) * size_t(width) * 3], input + 54 + size_t(k) * size_t(width) * 3,
                    size_t(width) * 3);

    int pred[3] = {0, 0, 0};
    for (int y = 0; y < height; y += 8)
        for (int x = 0; x < width; x += 8) {
            float blk[3][64];
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c) {
                    const size_t idx = (size_t(y + r) * size_t(width) + size_t(x + c)) * 3;
                    const int B = pic[idx], G = pic[idx + 1], R = pic[idx + 2];
                    // The luma weights add up to 65536, so white gives 255 - 128 = 127 and fits
                    // int8_t. The chroma values are already centred on zero and need no shift.
                    blk[0][r * 8 + c] = float(int8_t(((19595 * R + 38470 * G + 7471 * B) >> 16) - 128));
                    blk[1][r * 8 + c] = float(int8_t((-11058 * R - 21708 * G + 32768 * B) >> 16));
                    blk[2][r * 8 + c] = float(int8_t((32768 * R - 27438 * G - 5328 * B) >> 16));
                }
            for (int comp = 0; comp < 3; ++comp) {
                float* d = blk[comp];
                // rows then columns, float AAN
                for (int pass = 0; pass < 2; ++pass)
                    for (int line = 0; line < 8; ++line) {
                        float v[8];
                        // All eight inputs are copied out first because the results overwrite the
                        // same row or column.
                        for (int i = 0; i < 8; ++i)
                            v[i] = pass == 0 ? d[line * 8 + i] : d[i * 8 + line];
                        float t0 = v[0] + v[7], t7 = v[0] - v[7], t1 = v[1] + v[6], t6 = v[1] - v[6];
                        float t2 = v[2] + v[5], t5 = v[2] - v[5], t3 = v[3] + v[4], t4 = v[3] - v[4];
                        float t10 = t0 + t3, t13 = t0 - t3, t11 = t1 + t2, t12 = t1 - t2;
                        float o[8];
                        o[0] = t10 + t11;
                        o[4] = t10 - t11;
                        float z1 = (t12 + t13) * 0.707106781f;
                        o[2] = t13 + z1;
                        o[6] = t13 - z1;
                        t10 = t4 + t5;
                        t11 = t5 + t6;
                        t12 = t6 + t7;
                        float z5 = (t10 - t12) * 0.382683433f;
                        float z2 = 0.541196100f * t10 + z5;
                        float z4 = 1.306562965f * t12 + z5;
                        float z3 = t11 * 0.707106781f;
                        float z11 = t7 + z3, z13 = t7 - z3;
                        o[5] = z13 + z2;
                        o[3] = z13 - z2;
                        o[1] = z11 + z4;
                        o[7] = z11 - z4;
                        for (int i = 0; i < 8; ++i)
                            (pass == 0 ? d[line * 8 + i] : d[i * 8 + line]) = o[i];
                    }
                const int t = comp == 0 ? 0 : 1;
                int zz[64];
                for (int z = 0; z < 64; ++z) {
                    const int n = kNaturalOrder[z];
                    const float q = d[n] * recip[t][n];
                    // The offset keeps the sum positive, so truncation rounds to nearest for
                    // negatives too: -2.3 becomes 16382 - 16384 = -2.
                    zz[z] = int(q + 16384.5f) - 16384;
                }
                const std::vector<Code>& dc = t == 0 ? dcL : dcC;
                const std::vector<Code>& ac = t == 0 ? acL : acC;
                // DC is coded as the difference from the previous block of the same component.
                const int diff = zz[0] - pred[comp];
                pred[comp] = zz[0];
                const int c0 = cat[size_t(diff + 32767)];
                w.bits(dc[size_t(c0)].code, dc[size_t(c0)].length);
                w.bits(bitcode[size_t(diff + 32767)], c0);
                int last = 63;
                while (last > 0 && zz[last] == 0)
                    --last;
                int run = 0;
                for (int k = 1; k <= last; ++k) {
                    if (zz[k] == 0) {
                        ++run;
                        continue;
                    }
                    // One AC symbol holds at most 15 zeros. A run of 18 before the value 5 gives
                    // one 0xF0, then run 2 with category 3, symbol 0x23.
                    while (run >= 16) {
                        w.bits(ac[0xF0].code, ac[0xF0].length);
                        run -= 16;
                    }
                    const int c = cat[size_t(zz[k] + 32767)];
                    const size_t sym = size_t(run * 16 + c);
                    w.bits(ac[sym].code, ac[sym].length);
                    w.bits(bitcode[size_t(zz[k] + 32767)], c);
                    run = 0;
                }
                // End of block is written only when zeros remain after the last coded coefficient.
                if (last != 63)
                    w.bits(ac[0].code, ac[0].length);
            }
        }
    // Fills the last partial byte with ones; going through bit() keeps the stuffing rule for that
    // byte too.
    while (w.pos != 7)
        w.bit(1);
    w.out.push_back(0xFF);
    w.out.push_back(0xD9);
    return w.out;
}

// Baseline JPEG encoder.
#include <imaging/ZVJPegEnc.h>

#include "JpegTables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <emmintrin.h>

namespace {

using namespace jpegtables;

// Codes are right-aligned and indexed by symbol; size 0 marks a symbol that has no code.
struct HuffCode {
    uint16_t code[256];
    uint8_t size[256];
};

// Constant tables, built once.
struct Tables {
    uint8_t quantZigzag[2][64];  // DQT payload, zigzag order
    float reciprocal[2][64];     // natural order, DCT scaling folded in
    HuffCode dcLum, acLum, dcChr, acChr;
    // Two marker bytes plus a 418-byte segment: 2 for the length, four tables of 1 + 16 bytes, and
    // 12 + 162 + 12 + 162 symbol values.
    uint8_t dht[418 + 2];
    uint8_t headerBytes[2 + 18 + 134 + 19];  // SOI, APP0, DQT, SOF0 without size
};

// Assigns canonical codes: consecutive numbers within a length, with a zero bit appended when
// moving to the next length. One 2-bit code and two 3-bit codes come out as 00, 010 and 011.
void buildHuffman(const uint8_t* bits, const uint8_t* values, HuffCode& out)
{
    std::memset(&out, 0, sizeof out);
    uint32_t code = 0;
    int k = 0;
    for (int len = 1; len <= 16; ++len) {
        for (int i = 0; i < bits[len - 1]; ++i) {
            out.code[values[k]] = uint16_t(code);
            out.size[values[k]] = uint8_t(len);
            ++code;
            ++k;
        }
        code <<= 1;
    }
}

Tables makeTables()
{
    Tables t{};
    for (int i = 0; i < 64; ++i) {
        const uint8_t* bases[2] = {kLuminanceBase, kChrominanceBase};
        for (int c = 0; c < 2; ++c) {
            // Scales the base table to 50 percent, rounding halves up: 17 becomes 9.
            int v = (bases[c][i] * 50 + 50) / 100;
            // A step of 0 would cause a division by zero in the reciprocal, and one above 255
            // would not fit the one-byte table entry.
            if (v <= 0)
                v = 1;
            if (v > 255)
                v = 255;
            // natural position i is stored at its zigzag position
            for (int z = 0; z < 64; ++z)
                if (kNaturalOrder[z] == i)
                    t.quantZigzag[c][z] = uint8_t(v);
            const int row = i >> 3, col = i & 7;
            // aanPass leaves its outputs multiplied by row and column factors and by 8. Dividing
            // those out together with the quantiser step lets dctQuantise do both with a single
            // multiplication.
            t.reciprocal[c][i] = float(1.0 / (double(v) * kAanScale[row] * kAanScale[col] * 8.0));
        }
    }
    buildHuffman(kDcLuminanceBits, kDcValues, t.dcLum);
    buildHuffman(kAcLuminanceBits, kAcLuminanceValues, t.acLum);
    buildHuffman(kDcChrominanceBits, kDcValues, t.dcChr);
    buildHuffman(kAcChrominanceBits, kAcChrominanceValues, t.acChr);

    uint8_t* p = t.dht;
    *p++ = 0xFF;
    *p++ = 0xC4;
    *p++ = 418 >> 8;
    *p++ = 418 & 0xFF;
    // Appends one table: the id (high digit 0 for DC, 1 for AC; low digit the table number), 16
    // counts per code length, then n symbols. The ids must agree with the tables that
    // encodeBlockRow picks for each component.
    auto put = [&](uint8_t id, const uint8_t* bits, const uint8_t* vals, int n) {
        *p++ = id;
        std::memcpy(p, bits, 16);
        p += 16;
        std::memcpy(p, vals, size_t(n));
        p += n;
    };
    put(0x00, kDcLuminanceBits, kDcValues, 12);
    put(0x10, kAcLuminanceBits, kAcLuminanceValues, 162);
    put(0x01, kDcChrominanceBits, kDcValues, 12);
    put(0x11, kAcChrominanceBits, kAcChrominanceValues, 162);
    return t;
}

const Tables& tables()
{
    // A function-local static is built on the first call, and concurrent first callers wait for it
    // to finish. The returned reference can therefore be shared between encoders.
    static const Tables t = makeTables();
    return t;
}

// Natural position -> zigzag position.
struct ZigzagOf {
    uint8_t v[64];
    constexpr ZigzagOf() : v{}
    {
        for (int z = 0; z < 64; ++z)
            v[kNaturalOrder[z]] = uint8_t(z);
    }
    constexpr uint8_t operator[](int i) const { return v[i]; }
};
constexpr ZigzagOf kZigzagOf;

constexpr uint8_t kApp0[18] = {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01,
                               0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
constexpr uint8_t kSos[14] = {0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00};

typedef float v8f __attribute__((vector_size(32)));
typedef int32_t v8i __attribute__((vector_size(32)));

// One float AAN pass over eight lines at once: r[i] holds element i of each line.
__attribute__((always_inline)) inline void aanPass(v8f* r)
{
    // Sums of mirrored inputs feed the even outputs and differences feed the odd ones. Everything
    // is read into temporaries first because r is overwritten in place.
    const v8f tmp0 = r[0] + r[7];
    const v8f tmp7 = r[0] - r[7];
    const v8f tmp1 = r[1] + r[6];
    const v8f tmp6 = r[1] - r[6];
    const v8f tmp2 = r[2] + r[5];
    const v8f tmp5 = r[2] - r[5];
    const v8f tmp3 = r[3] + r[4];
    const v8f tmp4 = r[3] - r[4];

    v8f tmp10 = tmp0 + tmp3;
    const v8f tmp13 = tmp0 - tmp3;
    v8f tmp11 = tmp1 + tmp2;
    v8f tmp12 = tmp1 - tmp2;
    r[0] = tmp10 + tmp11;
    r[4] = tmp10 - tmp11;
    // Even part: 0.7071 is cos(pi/4). The outputs stay unnormalised, and the reciprocal table
    // corrects them later.
    const v8f z1 = (tmp12 + tmp13) * 0.707106781f;
    r[2] = tmp13 + z1;
    r[6] = tmp13 - z1;

    tmp10 = tmp4 + tmp5;
    tmp11 = tmp5 + tmp6;
    tmp12 = tmp6 + tmp7;
    // Odd part: z5 is a rotation term shared by z2 and z4, which saves a multiplication.
    const v8f z5 = (tmp10 - tmp12) * 0.382683433f;
    const v8f z2 = 0.541196100f * tmp10 + z5;
    const v8f z4 = 1.306562965f * tmp12 + z5;
    const v8f z3 = tmp11 * 0.707106781f;
    const v8f z11 = tmp7 + z3;
    const v8f z13 = tmp7 - z3;
    r[5] = z13 + z2;
    r[3] = z13 - z2;
    r[1] = z11 + z4;
    r[7] = z11 - z4;
}

// r[i][j] <- r[j][i], in registers: pairs of rows interleaved, then pairs of
// pairs, then the 128-bit halves swapped.
__attribute__((always_inline)) inline void transpose(v8f* r)
{
    // Indices 0 to 7 select from the first operand and 8 to 15 from the second. The first two
    // stages stay within 128-bit halves: u[0] holds column 0 of rows 0 to 3, then column 4 of the
    // same rows. The last stage joins it with u[4] to form columns 0 and 4.
    const v8i lo2 = {0, 8, 1, 9, 4, 12, 5, 13}, hi2 = {2, 10, 3, 11, 6, 14, 7, 15};
    const v8i lo4 = {0, 1, 8, 9, 4, 5, 12, 13}, hi4 = {2, 3, 10, 11, 6, 7, 14, 15};
    const v8i lo8 = {0, 1, 2, 3, 8, 9, 10, 11}, hi8 = {4, 5, 6, 7, 12, 13, 14, 15};
    v8f t[8], u[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = __builtin_shuffle(r[i], r[i + 1], lo2);
        t[i + 1] = __builtin_shuffle(r[i], r[i + 1], hi2);
    }
    for (int i = 0; i < 8; i += 4) {
        u[i] = __builtin_shuffle(t[i], t[i + 2], lo4);
        u[i + 1] = __builtin_shuffle(t[i], t[i + 2], hi4);
        u[i + 2] = __builtin_shuffle(t[i + 1], t[i + 3], lo4);
        u[i + 3] = __builtin_shuffle(t[i + 1], t[i + 3], hi4);
    }
    for (int i = 0; i < 4; ++i) {
        r[i] = __builtin_shuffle(u[i], u[i + 4], lo8);
        r[i + 4] = __builtin_shuffle(u[i], u[i + 4], hi8);
    }
}

// Forward DCT of the rows r[0..7] (row pass, then column pass), quantised to q
// (natural order); returns the mask of non-zero coefficients (bit = natural position).
__attribute__((always_inline)) inline uint64_t dctQuantise(v8f* r, const float* recip, int* q)
{
    // aanPass combines element i of eight lines held in r[i], so the rows must be turned into
    // columns first. The second transpose restores the layout for the column pass and leaves r[i]
    // as coefficient row i, matching recip.
    transpose(r);
    aanPass(r);  // rows
    transpose(r);
    aanPass(r);  // columns
    uint64_t mask = 0;
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < 8; ++i) {
        v8f rec;
        std::memcpy(&rec, recip + 8 * i, sizeof rec);
        const v8f t = r[i] * rec;
        // Conversion truncates toward zero, so the bias makes the value positive first and the
        // result rounds to nearest: -2.6 becomes 16381.9, then 16381, then -3. This relies on t
        // staying above -16384.5.
        const v8i v = __builtin_convertvector(t + 16384.5f, v8i) - 16384;
        std::memcpy(q + 8 * i, &v, sizeof v);
        __m128i lo, hi;
        std::memcpy(&lo, q + 8 * i, 16);
        std::memcpy(&hi, q + 8 * i + 4, 16);
        const int zeros = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(lo, zero)))
            | (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(hi, zero))) << 4);
        // zeros has a bit set for each zero coefficient. It is inverted, and the 0xFF drops the
        // upper ones that inversion creates before the byte moves to its row's place.
        mask |= uint64_t(~zeros & 0xFF) << (8 * i);
    }
    return mask;
}

// Number of bits in the magnitude of v, as JPEG size categories need: 0 gives 0, 1 gives 1, -5
// gives 3. Zero is handled apart because __builtin_clz(0) is undefined.
inline int category(int v)
{
    const unsigned a = unsigned(v < 0 ? -v : v);
    return a ? 32 - __builtin_clz(a) : 0;
}

// Bit writer: most significant bit first, 0xFF followed by a stuffed 0x00.
struct BitWriter {
    // The caller must provide room at out, since no write is checked. The low `bits` bits of acc
    // are pending; bits above them were already written and are stale. Fewer than 32 are pending
    // between calls to put.
    uint8_t* out;
    uint64_t acc = 0;
    int bits = 0;

    // code must have no bits set above size, or they would corrupt pending bits. With at most 31
    // pending and sizes up to 27, acc cannot overflow, and one flush is enough.
    inline void put(uint32_t code, int size)
    {
        acc = (acc << size) | code;
        bits += size;
        if (bits >= 32)
            flush32();
    }
    inline void emit(uint8_t b)
    {
        *out++ = b;
        if (b == 0xFF)
            *out++ = 0;
    }
    inline void flush32()
    {
        // The shift brings the oldest 32 pending bits to the bottom, and the cast discards the
        // stale bits above them.
        const uint32_t word = uint32_t(acc >> (bits - 32));
        bits -= 32;
        // Fast path when no byte of the word is 0xFF (zero byte of ~word).
        const uint32_t inv = ~word;
        // Subtracting 1 from each byte borrows into its top bit when that byte of inv is zero, so
        // a non-zero result means word contains 0xFF and needs stuffing.
        if (((inv - 0x01010101u) & word & 0x80808080u) == 0) {
            out[0] = uint8_t(word >> 24);
            out[1] = uint8_t(word >> 16);
            out[2] = uint8_t(word >> 8);
            out[3] = uint8_t(word);
            out += 4;
        } else {
            emit(uint8_t(word >> 24));
            emit(uint8_t(word >> 16));
            emit(uint8_t(word >> 8));
            emit(uint8_t(word));
        }
    }
    inline void finish()
    {
        // Fewer than 32 bits remain, so at most three whole bytes go out here.
        while (bits >= 8) {
            emit(uint8_t(acc >> (bits - 8)));
            bits -= 8;
        }
        if (bits > 0) {
            // The last byte is filled with ones, as JPEG requires: pending bits 101 become
            // 10111111.
            const int pad = 8 - bits;
            emit(uint8_t(((acc << pad) | ((1u << pad) - 1)) & 0xFF));
            bits = 0;
        }
    }
};

__attribute__((always_inline)) inline void encodeBlock(BitWriter& w, v8f* rows, const float* recip, const HuffCode& dc, const HuffCode& ac,
                        int& predictor)
{
    int q[64];
    // Bit 0 is the DC coefficient, which is coded separately as a difference, so it must not enter
    // the AC run lengths.
    const uint64_t natural = dctQuantise(rows, recip, q) & ~uint64_t(1);
    // Non-zero AC coefficients in zigzag order.
    uint64_t nonZero = 0;
    for (uint64_t m = natural; m; m &= m - 1)
        nonZero |= uint64_t(1) << kZigzagOf[__builtin_ctzll(m)];

    // DC is coded relative to the previous block of the same component, so blocks must be coded in
    // scan order with one predictor per component.
    const int diff = q[0] - predictor;
    predictor = q[0];
    {
        const int c = category(diff);
        // Negative values are sent as the low c bits of v - 1: -5 has c = 3, and -6 masked with 7
        // gives 010, the complement of 101. A leading 0 thus tells the decoder the sign.
        const uint32_t v = uint32_t(diff < 0 ? diff - 1 : diff) & ((1u << c) - 1);
        w.put((uint32_t(dc.code[c]) << c) | v, dc.size[c] + c);
    }
    // Position 0 belongs to DC, so a first non-zero coefficient at k = 5 has a run of 4.
    int previous = 0;
    while (nonZero) {
        const int k = __builtin_ctzll(nonZero);
        nonZero &= nonZero - 1;
        int run = k - previous - 1;
        previous = k;
        // The symbol has four bits for the run, so longer runs are split: 35 zeros become two 0xF0
        // codes of 16 zeros each, and a run of 3.
        while (run >= 16) {
            w.put(ac.code[0xF0], ac.size[0xF0]);
            run -= 16;
        }
        const int v = q[kNaturalOrder[k]];
        const int c = category(v);
        // Run 3 followed by -5 (category 3) gives symbol 0x33.
        const int sym = (run << 4) | c;
        const uint32_t bitsV = uint32_t(v < 0 ? v - 1 : v) & ((1u << c) - 1);
        w.put((uint32_t(ac.code[sym]) << c) | bitsV, ac.size[sym] + c);
    }
    // The end-of-block code stands for the remaining zeros and is left out when position 63 was
    // itself coded.
    if (previous != 63)
        w.put(ac.code[0x00], ac.size[0x00]);
}

// Converts `count` pixels of a top-down picture row (B, G, R) to signed Y, Cb, Cr samples.
__attribute__((always_inline)) inline void convertRow(const uint8_t* p, int count, int8_t* y, int8_t* cb, int8_t* cr)
{
    for (int i = 0; i < count; ++i) {
        const int B = p[3 * i], G = p[3 * i + 1], R = p[3 * i + 2];
        // 16.16 fixed point with luma weights summing to 65536, so white gives 255 - 128 = 127 and
        // black -128. The chroma weights nearly cancel, so greys give 0 without an offset, and the
        // extremes still fit int8_t.
        y[i] = int8_t(((19595 * R + 38470 * G + 7471 * B) >> 16) - 128);
        cb[i] = int8_t((-11058 * R - 21708 * G + 32768 * B) >> 16);
        cr[i] = int8_t((32768 * R - 27438 * G - 5328 * B) >> 16);
    }
}

__attribute__((always_inline)) inline void loadRows(const int8_t* plane, size_t stride, v8f* rows)
{
    for (int r = 0; r < 8; ++r) {
        // stride is the picture width, so a block crossing the right edge continues into the next
        // row: at width 10, the block at x = 8 takes two pixels of its own row and six of the
        // following one.
        const int8_t* s = plane + size_t(r) * stride;
        for (int c = 0; c < 8; ++c)
            rows[r][c] = float(s[c]);
    }
}

// A clone's resolver runs while the library is relocated, before
// ThreadSanitizer's run time is ready: a thread-sanitized build has one version.
#if defined(__SANITIZE_THREAD__)
#define ZVJ_CLONES
#else
#define ZVJ_CLONES __attribute__((target_clones("avx2", "default")))
#endif

// Converts one block row (8 picture rows and the 8 pixels after them) into the
// strip and codes its blocks. Built for AVX2 too; the results are the same.
ZVJ_CLONES void encodeBlockRow(
    BitWriter& bw, const Tables& t, const uint8_t* pixels, int width, int height, size_t y, int8_t* strip,
    size_t stripPixels, const int8_t* black, int* preds)
{
    // Input rows are read as tightly packed, three bytes a pixel, with no alignment padding.
    const size_t rowBytes = size_t(width) * 3;
    // The strip holds three planes of stripPixels samples one after another: Y, Cb, Cr.
    int8_t* sy = strip;
    int8_t* scb = strip + stripPixels;
    int8_t* scr = strip + 2 * stripPixels;
    // Fill the strip: linear pixel indices y*width .. y*width + stripPixels.
    for (size_t done = 0; done < stripPixels;) {
        // Splits the linear range at row ends. A narrow picture makes the 8 extra pixels span
        // several rows: at width 3 the 32 samples reach row y + 10, hence the height test for each
        // piece.
        const size_t row = y + done / size_t(width);
        const size_t col = done % size_t(width);
        const size_t n = std::min(size_t(width) - col, stripPixels - done);
        if (row < size_t(height)) {
            // The input is stored bottom row first, so picture row 0 is the last one in memory.
            convertRow(pixels + (size_t(height) - 1 - row) * rowBytes + col * 3, int(n), sy + done, scb + done,
                       scr + done);
        } else {
            std::memset(sy + done, black[0], n);
            std::memset(scb + done, black[1], n);
            std::memset(scr + done, black[2], n);
        }
        done += n;
    }
    // Blocks are interleaved Y, Cb, Cr without subsampling, as the frame header declares; changing
    // this order would break decoding.
    for (size_t x = 0; x < size_t(width); x += 8) {
        v8f rows[8];
        loadRows(sy + x, size_t(width), rows);
        encodeBlock(bw, rows, t.reciprocal[0], t.dcLum, t.acLum, preds[0]);
        loadRows(scb + x, size_t(width), rows);
        encodeBlock(bw, rows, t.reciprocal[1], t.dcChr, t.acChr, preds[1]);
        loadRows(scr + x, size_t(width), rows);
        encodeBlock(bw, rows, t.reciprocal[1], t.dcChr, t.acChr, preds[2]);
    }
}

} // namespace

ZVJPegEnc::ZVJPegEnc() = default;

ZVJPegEnc::~ZVJPegEnc()
{
    freeOutput();
}

// Also invalidates pointers handed out into the buffer. Clearing the fields makes repeated calls
// harmless and lets reserve start afresh.
void ZVJPegEnc::freeOutput()
{
    std::free(output_);
    output_ = nullptr;
    length_ = 0;
    capacity_ = 0;
}

// Ensures room for extra bytes past length_, doubling the capacity from 4096: with 4000 bytes used
// and 5000 more wanted it becomes 16384. The buffer may move, so raw pointers into it must be
// derived again afterwards. On failure the old buffer and its contents remain.
bool ZVJPegEnc::reserve(size_t extra)
{
    if (length_ + extra <= capacity_)
        return true;
    size_t want = capacity_ ? capacity_ : 4096;
    while (want < length_ + extra)
        want *= 2;
    auto* grown = static_cast<uint8_t*>(std::realloc(output_, want));
    if (!grown)
        return false;
    output_ = grown;
    capacity_ = want;
    return true;
}

// Returns 64 steps in zigzag order, from the shared static tables; the caller must not free them.
const uint8_t* ZVJPegEnc::luminanceQuantTable()
{
    return tables().quantZigzag[0];
}

const uint8_t* ZVJPegEnc::chrominanceQuantTable()
{
    return tables().quantZigzag[1];
}

// Discards the previous result before checking arguments, so a failed call leaves no output
// behind. input must start with kHeaderBytes bytes, which are skipped, followed by the pixels.
bool ZVJPegEnc::encode(int width, int height, const uint8_t* input)
{
    freeOutput();
    if (!input || width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension)
        return false;
    const Tables* tp;
    try {
        tp = &tables();
    } catch (const std::bad_alloc&) {
        return false;
    }
    const Tables& t = *tp;
    frameWidth_ = width;
    frameHeight_ = height;

    // Rounds the width up to whole blocks: 10 becomes 16.
    const size_t w8 = (size_t(width) + 7) & ~size_t(7);
    const uint8_t* pixels = input + kHeaderBytes;
    // Blocks read the picture as one run of pixels (width a row, top row first):
    // edge blocks take the following pixels, and past the last row a zero-filled
    // working picture, i.e. black. A strip holds the samples of one block row:
    // 8 picture rows and the 8 pixels after them.
    const size_t stripPixels = 8 * size_t(width) + 8;
    int8_t* strip = static_cast<int8_t*>(std::malloc(3 * stripPixels));
    if (!strip)
        return false;
    int8_t black[3];
    {
        const uint8_t zero[3] = {0, 0, 0};
        // Sending a zero pixel through convertRow keeps the padding identical to real black: Y
        // -128, Cb and Cr 0.
        convertRow(zero, 1, &black[0], &black[1], &black[2]);
    }

    // Headers.
    const size_t headerSize = 2 + sizeof kApp0 + 134 + 19 + sizeof t.dht + sizeof kSos;
    // Covers the headers, which are written below without further checks, plus a guess of 3 bits a
    // pixel for the scan. The guess only saves reallocations; the loop reserves its own worst
    // case.
    if (!reserve(headerSize + w8 * size_t(height) * 3 / 8 + 4096)) {
        std::free(strip);
        freeOutput();
        return false;
    }
    uint8_t* o = output_;
    *o++ = 0xFF;
    *o++ = 0xD8;
    std::memcpy(o, kApp0, sizeof kApp0);
    o += sizeof kApp0;
    *o++ = 0xFF;
    *o++ = 0xDB;
    *o++ = 0x00;
    *o++ = 0x84;
    *o++ = 0x00;
    std::memcpy(o, t.quantZigzag[0], 64);
    o += 64;
    *o++ = 0x01;
    std::memcpy(o, t.quantZigzag[1], 64);
    o += 64;
    // Height comes before width, high byte first: 640 is stored as 0x02, 0x80.
    const uint8_t sof[19] = {0xFF, 0xC0, 0x00, 0x11, 0x08,
                             uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width),
                             0x03, 0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
    std::memcpy(o, sof, sizeof sof);
    o += sizeof sof;
    std::memcpy(o, t.dht, sizeof t.dht);
    o += sizeof t.dht;
    std::memcpy(o, kSos, sizeof kSos);
    o += sizeof kSos;
    // Must be set before the next reserve, which measures free space from length_.
    length_ = size_t(o - output_);

    // Worst case of one block row: 3 blocks a column, each at most 64 x 27 bits, doubled by stuffing.
    const size_t blockRowWorst = (w8 / 8) * 3 * (64 * 27 / 8 + 8) * 2 + 64;
    // Predictors and the writer's pending bits carry over from one block row to the next, since
    // the scan is one continuous bit stream.
    int preds[3] = {0, 0, 0};
    BitWriter bw{nullptr};
    for (size_t y = 0; y < size_t(height); y += 8) {
        if (!reserve(blockRowWorst)) {
            std::free(strip);
            freeOutput();
            return false;
        }
        // Reserving may have moved the buffer, so the write position is recomputed for each block
        // row.
        bw.out = output_ + length_;
        encodeBlockRow(bw, t, pixels, width, height, y, strip, stripPixels, black, preds);
        length_ = size_t(bw.out - output_);
    }
    std::free(strip);
    // Enough for the tail: up to 31 pending bits make 4 bytes, 8 with stuffing, and the end marker
    // adds 2.
    if (!reserve(16)) {
        freeOutput();
        return false;
    }
    bw.out = output_ + length_;
    // Pending bits must be flushed before the marker, which is written directly so that its 0xFF
    // is not stuffed.
    bw.finish();
    *bw.out++ = 0xFF;
    *bw.out++ = 0xD9;
    length_ = size_t(bw.out - output_);
    return true;
}

bool ZVJPegEnc::writeComment(const char* text)
{
    if (!text)
        return false;
    const size_t n = std::strlen(text);
    // The 16-bit segment length counts its own two bytes, so text is limited to 65533 bytes. The
    // terminating zero is not stored.
    if (n + 2 > 0xFFFF || !reserve(n + 4))
        return false;
    output_[length_++] = 0xFF;
    output_[length_++] = 0xFE;
    output_[length_++] = uint8_t((n + 2) >> 8);
    output_[length_++] = uint8_t(n + 2);
    std::memcpy(output_ + length_, text, n);
    length_ += n;
    return true;
}

bool ZVJPegEnc::appendByte(uint8_t value)
{
    // If growing fails, the existing output and length_ stay as they were.
    if (!reserve(1))
        return false;
    output_[length_++] = value;
    return true;
}

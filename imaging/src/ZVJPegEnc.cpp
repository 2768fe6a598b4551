// Baseline JPEG encoder.
#include <imaging/ZVJPegEnc.h>

#include "JpegTables.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using namespace jpegtables;

struct HuffCode {
    uint16_t code[256];
    uint8_t size[256];
};

// Constant tables, built once.
struct Tables {
    uint8_t quantZigzag[2][64];  // DQT payload, zigzag order
    float reciprocal[2][64];     // natural order, DCT scaling folded in
    HuffCode dcLum, acLum, dcChr, acChr;
    uint8_t dht[418 + 2];
    uint8_t headerBytes[2 + 18 + 134 + 19];  // SOI, APP0, DQT, SOF0 without size
};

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
            int v = (bases[c][i] * 50 + 50) / 100;
            if (v <= 0)
                v = 1;
            if (v > 255)
                v = 255;
            // natural position i is stored at its zigzag position
            for (int z = 0; z < 64; ++z)
                if (kNaturalOrder[z] == i)
                    t.quantZigzag[c][z] = uint8_t(v);
            const int row = i >> 3, col = i & 7;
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
    static const Tables t = makeTables();
    return t;
}

constexpr uint8_t kApp0[18] = {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01,
                               0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
constexpr uint8_t kSos[14] = {0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00};

// Float AAN forward DCT in place (rows, then columns).
inline void forwardDct(float* d)
{
    for (int pass = 0; pass < 2; ++pass) {
        const int step = pass == 0 ? 1 : 8;   // element step inside a line
        const int next = pass == 0 ? 8 : 1;   // step between lines
        for (int line = 0; line < 8; ++line) {
            float* p = d + line * next;
            const float tmp0 = p[0 * step] + p[7 * step];
            const float tmp7 = p[0 * step] - p[7 * step];
            const float tmp1 = p[1 * step] + p[6 * step];
            const float tmp6 = p[1 * step] - p[6 * step];
            const float tmp2 = p[2 * step] + p[5 * step];
            const float tmp5 = p[2 * step] - p[5 * step];
            const float tmp3 = p[3 * step] + p[4 * step];
            const float tmp4 = p[3 * step] - p[4 * step];

            float tmp10 = tmp0 + tmp3;
            const float tmp13 = tmp0 - tmp3;
            float tmp11 = tmp1 + tmp2;
            float tmp12 = tmp1 - tmp2;
            p[0 * step] = tmp10 + tmp11;
            p[4 * step] = tmp10 - tmp11;
            const float z1 = (tmp12 + tmp13) * 0.707106781f;
            p[2 * step] = tmp13 + z1;
            p[6 * step] = tmp13 - z1;

            tmp10 = tmp4 + tmp5;
            tmp11 = tmp5 + tmp6;
            tmp12 = tmp6 + tmp7;
            const float z5 = (tmp10 - tmp12) * 0.382683433f;
            const float z2 = 0.541196100f * tmp10 + z5;
            const float z4 = 1.306562965f * tmp12 + z5;
            const float z3 = tmp11 * 0.707106781f;
            const float z11 = tmp7 + z3;
            const float z13 = tmp7 - z3;
            p[5 * step] = z13 + z2;
            p[3 * step] = z13 - z2;
            p[1 * step] = z11 + z4;
            p[7 * step] = z11 - z4;
        }
    }
}

inline int category(int v)
{
    const unsigned a = unsigned(v < 0 ? -v : v);
    return a ? 32 - __builtin_clz(a) : 0;
}

// Bit writer: most significant bit first, 0xFF followed by a stuffed 0x00.
struct BitWriter {
    uint8_t* out;
    uint64_t acc = 0;
    int bits = 0;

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
        const uint32_t word = uint32_t(acc >> (bits - 32));
        bits -= 32;
        // Fast path when no byte of the word is 0xFF (zero byte of ~word).
        const uint32_t inv = ~word;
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
        while (bits >= 8) {
            emit(uint8_t(acc >> (bits - 8)));
            bits -= 8;
        }
        if (bits > 0) {
            const int pad = 8 - bits;
            emit(uint8_t(((acc << pad) | ((1u << pad) - 1)) & 0xFF));
            bits = 0;
        }
    }
};

inline void encodeBlock(BitWriter& w, float* samples, const float* recip, const HuffCode& dc,
                        const HuffCode& ac, int& predictor)
{
    forwardDct(samples);
    int q[64];
    for (int i = 0; i < 64; ++i) {
        const float t = samples[i] * recip[i];
        q[i] = int(t + 16384.5f) - 16384;
    }
    int zz[64];
    for (int i = 0; i < 64; ++i)
        zz[i] = q[kNaturalOrder[i]];

    const int diff = zz[0] - predictor;
    predictor = zz[0];
    {
        const int c = category(diff);
        const uint32_t v = uint32_t(diff < 0 ? diff - 1 : diff) & ((1u << c) - 1);
        w.put((uint32_t(dc.code[c]) << c) | v, dc.size[c] + c);
    }
    int last = 63;
    while (last > 0 && zz[last] == 0)
        --last;
    int run = 0;
    for (int k = 1; k <= last; ++k) {
        const int v = zz[k];
        if (v == 0) {
            ++run;
            continue;
        }
        while (run >= 16) {
            w.put(ac.code[0xF0], ac.size[0xF0]);
            run -= 16;
        }
        const int c = category(v);
        const int sym = (run << 4) | c;
        const uint32_t bitsV = uint32_t(v < 0 ? v - 1 : v) & ((1u << c) - 1);
        w.put((uint32_t(ac.code[sym]) << c) | bitsV, ac.size[sym] + c);
        run = 0;
    }
    if (last != 63)
        w.put(ac.code[0x00], ac.size[0x00]);
}

} // namespace

ZVJPegEnc::ZVJPegEnc() = default;

ZVJPegEnc::~ZVJPegEnc()
{
    freeOutput();
}

void ZVJPegEnc::freeOutput()
{
    std::free(output_);
    output_ = nullptr;
    length_ = 0;
    capacity_ = 0;
}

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

const uint8_t* ZVJPegEnc::luminanceQuantTable()
{
    return tables().quantZigzag[0];
}

const uint8_t* ZVJPegEnc::chrominanceQuantTable()
{
    return tables().quantZigzag[1];
}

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

    const size_t w8 = (size_t(width) + 7) & ~size_t(7);
    const size_t h8 = (size_t(height) + 7) & ~size_t(7);
    const size_t rowBytes = size_t(width) * 3;
    // Top-down working copy; zero-filled so that edge blocks read defined samples.
    auto* work = static_cast<uint8_t*>(std::calloc(w8 * h8 * 3 + kHeaderBytes, 1));
    if (!work)
        return false;
    const uint8_t* pixels = input + kHeaderBytes;
    for (int k = 0; k < height; ++k)
        std::memcpy(work + size_t(height - 1 - k) * rowBytes, pixels + size_t(k) * rowBytes, rowBytes);

    // Headers.
    const size_t headerSize = 2 + sizeof kApp0 + 134 + 19 + sizeof t.dht + sizeof kSos;
    if (!reserve(headerSize + w8 * 3 + 4096)) {
        std::free(work);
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
    const uint8_t sof[19] = {0xFF, 0xC0, 0x00, 0x11, 0x08,
                             uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width),
                             0x03, 0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
    std::memcpy(o, sof, sizeof sof);
    o += sizeof sof;
    std::memcpy(o, t.dht, sizeof t.dht);
    o += sizeof t.dht;
    std::memcpy(o, kSos, sizeof kSos);
    o += sizeof kSos;
    length_ = size_t(o - output_);

    // Worst case of one block row: 3 blocks a column, each at most 64 x 27 bits, doubled by stuffing.
    const size_t blockRowWorst = (w8 / 8) * 3 * (64 * 27 / 8 + 8) * 2 + 64;
    int predY = 0, predCb = 0, predCr = 0;
    float ys[64], cbs[64], crs[64];
    BitWriter bw{nullptr};
    for (size_t y = 0; y < size_t(height); y += 8) {
        if (!reserve(blockRowWorst)) {
            std::free(work);
            freeOutput();
            return false;
        }
        bw.out = output_ + length_;
        for (size_t x = 0; x < size_t(width); x += 8) {
            for (int r = 0; r < 8; ++r) {
                const uint8_t* p = work + ((y + size_t(r)) * size_t(width) + x) * 3;
                for (int c = 0; c < 8; ++c, p += 3) {
                    const int B = p[0], G = p[1], R = p[2];
                    ys[r * 8 + c] = float(int8_t(((19595 * R + 38470 * G + 7471 * B) >> 16) - 128));
                    cbs[r * 8 + c] = float(int8_t((-11058 * R - 21708 * G + 32768 * B) >> 16));
                    crs[r * 8 + c] = float(int8_t((32768 * R - 27438 * G - 5328 * B) >> 16));
                }
            }
            encodeBlock(bw, ys, t.reciprocal[0], t.dcLum, t.acLum, predY);
            encodeBlock(bw, cbs, t.reciprocal[1], t.dcChr, t.acChr, predCb);
            encodeBlock(bw, crs, t.reciprocal[1], t.dcChr, t.acChr, predCr);
        }
        length_ = size_t(bw.out - output_);
    }
    std::free(work);
    if (!reserve(16)) {
        freeOutput();
        return false;
    }
    bw.out = output_ + length_;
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
    if (!reserve(1))
        return false;
    output_[length_++] = value;
    return true;
}

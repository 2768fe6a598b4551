// RLE4 and RLE8 decoding with every read and write bounds-checked.
#include "RleDecoder.h"

namespace rle {
namespace {

struct Writer {
    uint8_t* dst;
    uint32_t rowBytes;
    uint32_t width;
    uint32_t height;
    bool four;
    uint32_t x = 0;
    uint32_t y = 0;

    // False when the pixel lies above the last row.
    bool put(uint8_t value)
    {
        if (y >= height)
            return false;
        if (x < width) {
            uint8_t* row = dst + size_t(y) * rowBytes;
            if (four) {
                uint8_t& b = row[x >> 1];
                b = (x & 1u) ? uint8_t((b & 0xF0) | (value & 0x0F)) : uint8_t((b & 0x0F) | (value << 4));
            } else {
                row[x] = value;
            }
            ++x;  // beyond the width the position stays put: those pixels are dropped
        }
        return true;
    }
};

Result decode(const uint8_t* src, size_t srcSize, Writer w)
{
    size_t i = 0;
    for (;;) {
        if (srcSize - i < 2)
            return Result::Truncated;
        const uint8_t count = src[i];
        const uint8_t code = src[i + 1];
        i += 2;
        if (count > 0) {
            // Encoded run: count pixels from one byte (4 bits: its two nibbles in turn).
            for (uint32_t k = 0; k < count; ++k) {
                const uint8_t v = w.four ? uint8_t((k & 1u) ? (code & 0x0F) : (code >> 4)) : code;
                if (!w.put(v))
                    return Result::Corrupt;
            }
            continue;
        }
        switch (code) {
        case 0:  // end of line
            w.x = 0;
            ++w.y;
            break;
        case 1:  // end of bitmap
            return Result::Ok;
        case 2: {  // delta
            if (srcSize - i < 2)
                return Result::Truncated;
            const uint32_t dx = src[i];
            const uint32_t dy = src[i + 1];
            i += 2;
            w.x = w.x + dx > w.width ? w.width : w.x + dx;
            w.y += dy;
            if (w.y > w.height || (w.y == w.height && w.x > 0))
                return Result::Corrupt;
            break;
        }
        default: {  // absolute run of `code` pixels, padded to a 16-bit boundary
            const size_t bytes = w.four ? (size_t(code) + 1) / 2 : size_t(code);
            const size_t padded = bytes + (bytes & 1u);
            if (srcSize - i < bytes)
                return Result::Truncated;
            for (uint32_t k = 0; k < code; ++k) {
                const uint8_t b = src[i + (w.four ? k / 2 : k)];
                const uint8_t v = w.four ? uint8_t((k & 1u) ? (b & 0x0F) : (b >> 4)) : b;
                if (!w.put(v))
                    return Result::Corrupt;
            }
            if (srcSize - i < padded)
                return Result::Truncated;
            i += padded;
            break;
        }
        }
    }
}

} // namespace

Result decode8(const uint8_t* src, size_t srcSize, uint8_t* dst, uint32_t rowBytes, uint32_t width,
               uint32_t height)
{
    if (!src || !dst)
        return Result::Corrupt;
    return decode(src, srcSize, Writer{dst, rowBytes, width, height, false});
}

Result decode4(const uint8_t* src, size_t srcSize, uint8_t* dst, uint32_t rowBytes, uint32_t width,
               uint32_t height)
{
    if (!src || !dst)
        return Result::Corrupt;
    return decode(src, srcSize, Writer{dst, rowBytes, width, height, true});
}

} // namespace rle

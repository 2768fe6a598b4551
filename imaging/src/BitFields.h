/*
 * Turns packed 16- or 32-bit pixels into blue, green, red bytes. Masks builds a Channel from each
 * mask, which works out its shift and bit count once, and unpackRow then assembles each pixel and
 * asks the three channels for their bytes.
 */
#pragma once
// Channel masks of 16- and 32-bit pixels, widened to 8 bits by repeating the channel's bits.
#include <cstddef>
#include <cstdint>

namespace bitfields {

struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(uint32_t m) : mask(m)
    {
        if (!m)
            return;
        while (!((m >> shift) & 1u))
            ++shift;
        // Counts the lowest unbroken run of ones; the test against 32 comes first so that the
        // shift stays below the word size.
        while (bits + shift < 32 && ((m >> (shift + bits)) & 1u))
            ++bits;
    }

    uint8_t value(uint32_t pixel) const
    {
        if (bits == 0)
            return 0;
        const uint32_t v = (pixel >> shift) & ((bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1u));
        if (bits >= 8)
            return uint8_t(v >> (bits - 8));
        // The bits go to the top of the byte and are copied downwards, so full scale gives 255:
        // five bits 10110 become 10110000, then 10110101 (181).
        uint32_t r = v << (8 - bits);
        for (int filled = bits; filled < 8; filled *= 2)
            r |= r >> filled;
        return uint8_t(r);
    }
};

struct Masks {
    Channel red, green, blue;
    Masks(uint32_t bpp, uint32_t r, uint32_t g, uint32_t b)
        : red(r || g || b ? r : (bpp == 16 ? 0x7C00u : 0xFF0000u)),
          green(r || g || b ? g : (bpp == 16 ? 0x03E0u : 0x00FF00u)),
          blue(r || g || b ? b : (bpp == 16 ? 0x001Fu : 0x0000FFu))
    {
    }
};

// One row of `width` 16- or 32-bit little-endian pixels to blue, green, red bytes.
inline void unpackRow(const uint8_t* src, uint8_t* dst, uint32_t width, uint32_t bpp, const Masks& m)
{
    for (uint32_t x = 0; x < width; ++x, dst += 3) {
        uint32_t p;
        if (bpp == 16) {
            p = uint32_t(src[2 * x]) | (uint32_t(src[2 * x + 1]) << 8);
        } else {
            const uint8_t* s = src + 4 * size_t(x);
            p = uint32_t(s[0]) | (uint32_t(s[1]) << 8) | (uint32_t(s[2]) << 16) | (uint32_t(s[3]) << 24);
        }
        dst[0] = m.blue.value(p);
        dst[1] = m.green.value(p);
        dst[2] = m.red.value(p);
    }
}

} // namespace bitfields

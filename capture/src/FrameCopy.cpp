/*
 * Copies frames of tightly packed 3-byte pixels into a buffer with its own row stride, optionally
 * exchanging the first and third byte of each pixel and reversing the row order. copyFramePixels
 * picks between one block copy, row copies and swapRow, which uses SSSE3 where the processor has
 * it.
 */
#include "capture/FrameCopy.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CAPTURE_HAVE_SSSE3_PATH 1
#endif

namespace capture {

namespace {

// The buffers must not be the same: dst[0] is written before src[0] is read.
void swapRowPlain(const uint8_t* src, uint8_t* dst, int width)
{
    for (int x = 0; x < width; ++x) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
        src += 3;
        dst += 3;
    }
}

#ifdef CAPTURE_HAVE_SSSE3_PATH
// Four pixels per shuffle: 16-byte loads and stores 12 bytes apart; the 4 bytes
// beyond each group are rewritten by the next store (or by the plain tail).
__attribute__((target("ssse3"))) void swapRowShuffle(const uint8_t* src, uint8_t* dst, int width)
{
    const __m128i mask = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 12, 13, 14, 15);
    const size_t rowBytes = size_t(width) * 3;
    size_t offset = 0;
    int x = 0;
    // The condition keeps every 16-byte access inside the row. Six pixels are 18 bytes: one step
    // handles four, and the plain tail does the other two.
    while (offset + 16 <= rowBytes) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + offset));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + offset), _mm_shuffle_epi8(v, mask));
        offset += 12;
        x += 4;
    }
    swapRowPlain(src + offset, dst + offset, width - x);
}

// swapRowShuffle may run only after this check, since its instructions fault on processors without
// SSSE3.
bool haveSsse3()
{
    static const bool yes = __builtin_cpu_supports("ssse3");
    return yes;
}
#endif

inline void swapRow(const uint8_t* src, uint8_t* dst, int width)
{
#ifdef CAPTURE_HAVE_SSSE3_PATH
    if (haveSsse3()) {
        swapRowShuffle(src, dst, width);
        return;
    }
#endif
    swapRowPlain(src, dst, width);
}

}  // namespace

void copyFramePixels(const uint8_t* src, uint8_t* dst, int width, int height, size_t dstStride,
                     bool swapRedBlue, bool flipVertical)
{
    if (!src || !dst || width <= 0 || height <= 0) return;
    const size_t row = size_t(width) * 3;
    if (!swapRedBlue && !flipVertical && dstStride == row) {
        std::memcpy(dst, src, row * size_t(height));
        return;
    }
    for (int r = 0; r < height; ++r) {
        // When flipping a frame of height 3, destination row 0 reads source row 2.
        const uint8_t* s = src + size_t(flipVertical ? height - 1 - r : r) * row;
        uint8_t* d = dst + size_t(r) * dstStride;
        if (swapRedBlue)
            swapRow(s, d, width);
        else
            std::memcpy(d, s, row);
    }
}

}  // namespace capture

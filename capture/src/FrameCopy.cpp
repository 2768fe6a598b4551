#include "capture/FrameCopy.h"

#include <cstring>

namespace capture {

namespace {

inline void swapRow(const uint8_t* src, uint8_t* dst, int width)
{
    for (int x = 0; x < width; ++x) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
        src += 3;
        dst += 3;
    }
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
        const uint8_t* s = src + size_t(flipVertical ? height - 1 - r : r) * row;
        uint8_t* d = dst + size_t(r) * dstStride;
        if (swapRedBlue)
            swapRow(s, d, width);
        else
            std::memcpy(d, s, row);
    }
}

}  // namespace capture

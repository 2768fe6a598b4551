// Building from row pointers and bit-field pixels, grey ordering, column copies.
#include <imaging/RasterImage.h>

#include "BitFields.h"

#include <cstdlib>
#include <cstring>

// Builds images from caller memory and moves single columns in and out. The two builders check
// their arguments, allocate this image directly and then fill it row by row, so the old content is
// not kept if a later step fails. The column copies use stored row order and tightly packed
// buffers, and need whole-byte pixels of 8 or 24 bits. The remaining helpers order pixels by grey
// value and release a malloc block.
bool RasterImage::fromRowPointers(const uint8_t* const* rows, uint32_t width, uint32_t height, uint32_t bpp,
                                  bool flip)
{
    if (!rows || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
        return false;
    if (!allocate(width, height, bpp, 0))
        return false;
    // Depths below 24 hold palette indexes, so the rows are taken as grey levels.
    if (bpp < 24)
        setGreyPalette();
    if (bpp == 32) {
        createAlpha();
        if (!alpha_)
            return false;
    }
    // Only the pixel bytes: the caller's rows need not carry the padding.
    const size_t lineBytes = (size_t(width) * bpp + 7) / 8;
    for (uint32_t i = 0; i < height; ++i) {
        const uint8_t* src = rows[i];
        // A null row pointer is allowed and leaves that row as allocate made it.
        if (!src)
            continue;
        // With flip and a height of 10, source row 0 lands in stored row 9.
        const uint32_t row = flip ? height - 1 - i : i;
        copyRowIn(row, src, bpp, lineBytes);
    }
    return true;
}

bool RasterImage::fromBitFields(const uint8_t* source, size_t sourceBytes, uint32_t width, uint32_t height,
                                uint32_t bpp, uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
{
    if (!source || (bpp != 16 && bpp != 32) || width == 0 || height == 0)
        return false;
    // Source rows are padded to 4 bytes: 3 pixels of 16 bits are 48 bits, which round up to 8
    // bytes. The caller's buffer has to hold height such rows.
    const uint64_t srcRow = ((uint64_t(width) * bpp + 31) >> 5) * 4;
    if (srcRow * height > sourceBytes)
        return false;
    if (!allocate(width, height, 24, imageType()))
        return false;
    const bitfields::Masks masks(bpp, redMask, greenMask, blueMask);
    for (uint32_t y = 0; y < height; ++y)
        bitfields::unpackRow(source + size_t(srcRow) * y, pixelBits(y), width, bpp, masks);
    return true;
}

// Has the signature qsort expects and returns -1, 0 or 1. The elements are blue, green, red bytes.
int RasterImage::compareGrey24(const void* a, const void* b)
{
    const auto* p = static_cast<const uint8_t*>(a);
    const auto* q = static_cast<const uint8_t*>(b);
    // The weights add up to 1024, so the shift by 10 brings the grey back to 0..255; white gives
    // exactly 255.
    const int gp = (117 * p[0] + 601 * p[1] + 306 * p[2]) >> 10;
    const int gq = (117 * q[0] + 601 * q[1] + 306 * q[2]) >> 10;
    return (gp > gq) - (gp < gq);
}

// The block must come from malloc, calloc or realloc, since it goes to std::free.
void RasterImage::freeBlock(void* block)
{
    if (block)
        std::free(block);
}

bool RasterImage::copyColumnTo(int32_t x, uint8_t* buffer, size_t bufferBytes) const
{
    const uint16_t bpp = bitsPerPixel();
    if (!dib_ || !buffer || (bpp != 8 && bpp != 24) || x < 0 || x >= width())
        return false;
    const size_t step = bpp / 8;
    const size_t h = size_t(height());
    // The buffer carries no padding: a 24-bit column of 100 rows needs 300 bytes.
    if (bufferBytes < step * h)
        return false;
    const uint8_t* src = pixelBits(0) + step * size_t(x);
    // The image side advances by a padded row, the buffer by one pixel, beginning with stored row
    // 0.
    for (size_t y = 0; y < h; ++y, src += info_.rowBytes, buffer += step)
        std::memcpy(buffer, src, step);
    return true;
}

// Counterpart of copyColumnTo with the same layout and limits. It replaces pixel bytes alone, so
// 8-bit data must already be indexes into this image's palette.
bool RasterImage::copyColumnFrom(int32_t x, const uint8_t* buffer, size_t bufferBytes)
{
    const uint16_t bpp = bitsPerPixel();
    if (!dib_ || !buffer || (bpp != 8 && bpp != 24) || x < 0 || x >= width())
        return false;
    const size_t step = bpp / 8;
    const size_t h = size_t(height());
    if (bufferBytes < step * h)
        return false;
    uint8_t* dst = pixelBits(0) + step * size_t(x);
    for (size_t y = 0; y < h; ++y, dst += info_.rowBytes, buffer += step)
        std::memcpy(dst, buffer, step);
    return true;
}

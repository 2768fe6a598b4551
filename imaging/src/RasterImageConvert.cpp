// Depth and tone conversions.
#include <imaging/RasterImage.h>

#include <cstring>

using dib::RGBQUAD;

namespace {
// The weights add up to 1024, so the shift by 10 divides by their sum and white stays exactly 255.
// The fraction is cut off: pure red gives 78030 / 1024, stored as 76.
inline uint8_t greyOf(const RGBQUAD& c)
{
    return uint8_t((117 * c.rgbBlue + 601 * c.rgbGreen + 306 * c.rgbRed) >> 10);
}
} // namespace

bool RasterImage::toGreyscale()
{
    // the result takes over the planes, which a ghost does not own
    if (!dib_ || info_.ghostOf)
        return false;
    // Such an image already holds its grey values as indices, so nothing is rebuilt.
    if (bitsPerPixel() == 8 && isGreyPalette())
        return true;
    const int32_t W = width();
    const int32_t H = height();
    RasterImage work(0);
    work.copyInfoFrom(*this);
    if (!work.allocate(uint32_t(W), uint32_t(H), 8, imageType()))
        return false;
    work.setGreyPalette();

    if (isIndexed()) {
        // Each palette entry is converted once and pixels are then looked up. Indices at or beyond
        // biClrUsed keep the initial 0 and turn black.
        uint8_t map[256] = {};
        for (uint32_t i = 0; i < header_.biClrUsed; ++i)
            map[i] = greyOf(paletteEntry(i));
        for (int32_t y = 0; y < H; ++y) {
            uint8_t* d = work.pixelBits(uint32_t(y));
            for (int32_t x = 0; x < W; ++x)
                d[x] = map[indexAtUnchecked(x, y)];
        }
        // In the new grey ramp an index is its own grey value, so the background index has to go
        // through the same map as the pixels.
        if (info_.backgroundIndex >= 0)
            work.info_.backgroundIndex = map[info_.backgroundIndex & 0xFF];
    } else {
        for (int32_t y = 0; y < H; ++y) {
            const uint8_t* s = pixelBits(uint32_t(y));
            uint8_t* d = work.pixelBits(uint32_t(y));
            // Same weights as greyOf, applied directly to the stored blue, green, red bytes.
            for (int32_t x = 0; x < W; ++x, s += 3)
                d[x] = uint8_t((117 * s[0] + 601 * s[1] + 306 * s[2]) >> 10);
        }
    }
    return takeOverKeepingPlanes(work);
}

// Works on the grey version of the image, so if the 1-bit allocation fails afterwards, the image
// stays converted to grey.
bool RasterImage::toTwoLevel(uint8_t level)
{
    if (!toGreyscale())
        return false;
    const int32_t W = width();
    const int32_t H = height();
    RasterImage work(0);
    work.copyInfoFrom(*this);
    if (!work.allocate(uint32_t(W), uint32_t(H), 1, imageType()))
        return false;
    const RGBQUAD bw[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    work.setPaletteEntries(bw, 2);
    for (int32_t y = 0; y < H; ++y) {
        const uint8_t* s = pixelBits(uint32_t(y));
        // With the grey ramp the index is the grey value. The comparison is strict: at level 128,
        // grey 128 is black and 129 is white, and level 255 makes the whole image black. Only
        // white pixels are written, so black relies on new pixels starting at index 0.
        for (int32_t x = 0; x < W; ++x)
            if (s[x] > level)
                work.setIndexAt(x, y, 1);
    }
    // The background index is a grey value by now and is thresholded like a pixel; a negative one
    // means none is set.
    if (info_.backgroundIndex >= 0)
        work.info_.backgroundIndex = info_.backgroundIndex > level ? 1 : 0;
    return takeOverKeepingPlanes(work);
}

bool RasterImage::widenBitDepth(uint32_t bpp)
{
    if (!dib_ || info_.ghostOf || (bpp != 4 && bpp != 8 && bpp != 24) || bpp < bitsPerPixel())
        return false;
    if (bpp == bitsPerPixel())
        return true;
    const int32_t W = width();
    const int32_t H = height();
    RasterImage work(0);
    work.copyInfoFrom(*this);
    if (!work.allocate(uint32_t(W), uint32_t(H), bpp, imageType()))
        return false;
    if (bpp < 24) {
        // Palette and indices are both copied unchanged, so each pixel keeps its colour and only
        // the storage per index grows.
        work.setPaletteEntries(paletteEntries(), header_.biClrUsed);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                work.setIndexAt(x, y, indexAtUnchecked(x, y));
    } else {
        for (int32_t y = 0; y < H; ++y) {
            uint8_t* d = work.pixelBits(uint32_t(y));
            for (int32_t x = 0; x < W; ++x, d += 3) {
                const RGBQUAD c = paletteEntry(indexAtUnchecked(x, y));
                d[0] = c.rgbBlue;
                d[1] = c.rgbGreen;
                d[2] = c.rgbRed;
            }
        }
        // 24-bit pixels have no index, so the background is carried over as a colour, read from
        // the old palette before work replaces it.
        if (info_.backgroundIndex >= 0) {
            RGBQUAD bg = paletteEntry(uint32_t(info_.backgroundIndex));
            bg.rgbReserved = 0;
            work.info_.backgroundColour = bg;
        }
    }
    return takeOverKeepingPlanes(work);
}

bool RasterImage::negative()
{
    if (!dib_)
        return false;
    // An indexed image is inverted through its palette, which affects every pixel using an entry;
    // the selection is therefore not consulted here, unlike in the 24-bit loop below.
    if (isIndexed()) {
        RGBQUAD* pal = paletteEntries();
        for (uint32_t i = 0; i < header_.biClrUsed; ++i) {
            pal[i].rgbBlue = uint8_t(255 - pal[i].rgbBlue);
            pal[i].rgbGreen = uint8_t(255 - pal[i].rgbGreen);
            pal[i].rgbRed = uint8_t(255 - pal[i].rgbRed);
        }
        // The palette was changed in place, so anything cached from its former colours no longer
        // holds.
        info_.cacheValid = false;
        return true;
    }
    for (int32_t y = 0; y < height(); ++y) {
        for (int32_t x = 0; x < width(); ++x) {
            if (!isSelected(x, y))
                continue;
            uint8_t* p = pixelAddress24(x, y);
            p[0] = uint8_t(255 - p[0]);
            p[1] = uint8_t(255 - p[1]);
            p[2] = uint8_t(255 - p[2]);
        }
    }
    return true;
}

// Lowering the depth, dithering, channel split and combine.
#include <imaging/RasterImage.h>

#include <algorithm>
#include <cstring>
#include <vector>

using dib::RGBQUAD;

// Maps each pixel to the nearest entry of a new palette, without dithering. The palette is the
// given one, black and white for 1 bit, or the default one for 4 and 8 bits.
bool RasterImage::lowerBitDepth(uint32_t bpp, const RGBQUAD* palette, uint32_t count)
{
    if (!dib_ || info_.ghostOf || (bpp != 1 && bpp != 4 && bpp != 8) || bpp > bitsPerPixel())
        return false;
    // At equal depth there is work to do only if a palette is given; the pixels are then matched
    // to it anew.
    if (bpp == bitsPerPixel() && !palette)
        return true;
    RasterImage work(0);
    work.copyInfoFrom(*this);
    if (!work.allocate(uint32_t(width()), uint32_t(height()), bpp, imageType()))
        return false;
    if (palette && count) {
        work.setPaletteEntries(palette, count);
        // The important count is capped at what the depth can address: 300 entries at 8 bits count
        // as 256.
        work.setClrImportant(std::min(count, uint32_t(1) << bpp));
    } else if (bpp == 1) {
        const RGBQUAD bw[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        work.setPaletteEntries(bw, 2);
    } else {
        work.fillDefaultPalette();
    }
    for (int32_t y = 0; y < height(); ++y)
        for (int32_t x = 0; x < width(); ++x) {
            RGBQUAD c = colourAt(x, y, false);
            c.rgbReserved = 0;
            // The search runs on the palette of work, which must therefore be set before this
            // loop.
            work.setIndexAt(x, y, work.nearestIndex(c));
        }
    // The old index refers to the old palette, so it is dropped.
    work.info_.backgroundIndex = -1;
    return takeOverKeepingPlanes(work);
}

bool RasterImage::splitRGB(RasterImage* red, RasterImage* green, RasterImage* blue) const
{
    if (!dib_)
        return false;
    // The order blue, green, red must agree with the tests on c in the loop below. Channels are
    // finished one at a time, so if a later one fails, the earlier ones are already filled.
    RasterImage* planes[3] = {blue, green, red};
    for (int c = 0; c < 3; ++c) {
        if (!planes[c])
            continue;
        if (planes[c] == this || !planes[c]->allocate(uint32_t(width()), uint32_t(height()), 8, 0))
            return false;
        planes[c]->setGreyPalette();
        for (int32_t y = 0; y < height(); ++y) {
            uint8_t* d = planes[c]->pixelBits(uint32_t(y));
            for (int32_t x = 0; x < width(); ++x) {
                const RGBQUAD q = colourAt(x, y, false);
                d[x] = c == 0 ? q.rgbBlue : (c == 1 ? q.rgbGreen : q.rgbRed);
            }
        }
    }
    return true;
}

bool RasterImage::combineRGB(const RasterImage& red, const RasterImage& green, const RasterImage& blue)
{
    if (!red.hasPixels() || !green.hasPixels() || !blue.hasPixels() || &red == this || &green == this
        || &blue == this)
        return false;
    const uint32_t W = uint32_t(red.width()), H = uint32_t(red.height());
    // Only green and blue are copied, as only they may need scaling; red sets the size and is read
    // directly.
    RasterImage g(green, true, false, false), b(blue, true, false, false);
    if (!g.rescale(W, H, 1) || !b.rescale(W, H, 1))
        return false;
    RasterImage work(W, H, 24, 0);
    if (!work.hasPixels())
        return false;
    for (int32_t y = 0; y < int32_t(H); ++y) {
        uint8_t* d = work.pixelBits(uint32_t(y));
        for (int32_t x = 0; x < int32_t(W); ++x, d += 3) {
            d[0] = b.greyAt(x, y);
            d[1] = g.greyAt(x, y);
            d[2] = red.greyAt(x, y);
        }
    }
    // The image is replaced only here, after all inputs have been read.
    return takeOver(work);
}

const char* RasterImage::versionText()
{
    return "RasterImage 1.0";
}

uint32_t RasterImage::versionNumber()
{
    return 100;
}

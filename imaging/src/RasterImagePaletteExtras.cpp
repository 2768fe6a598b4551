// Further palette and pixel operations: entries by colour, whole palettes from
// arrays, blending, negative and hue palettes, transparency and lines by COLORREF.
#include <imaging/RasterImage.h>

#include <algorithm>
#include <cmath>

using dib::RGBQUAD;

// Edits palettes in place and answers colour and transparency questions about single pixels. The
// bulk palette operations take the live table from paletteEntries(), which is null without a DIB
// or for an image that is not indexed, and return false in that case. Code that writes entries
// directly clears info_.cacheValid, because nearestIndex() remembers its last answer and would
// otherwise return an index found in the old palette. The COLORREF forms convert through
// quadFromColorRef() and hand over to the RGBQUAD forms.
void RasterImage::setPaletteEntry(uint8_t index, RGBQUAD colour)
{
    // The reserved byte travels as the alpha argument; the five-argument overload does the range
    // check and the cache reset.
    setPaletteEntry(index, colour.rgbRed, colour.rgbGreen, colour.rgbBlue, colour.rgbReserved);
}

void RasterImage::setPaletteEntryRef(uint8_t index, dib::COLORREF colorRef)
{
    setPaletteEntry(index, quadFromColorRef(colorRef));
}

// On false the three outputs are left untouched, so callers must test the result before using
// them.
bool RasterImage::paletteRgb(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) const
{
    const RGBQUAD* pal = paletteEntries();
    if (!pal || index >= header_.biClrUsed)
        return false;
    red = pal[index].rgbRed;
    green = pal[index].rgbGreen;
    blue = pal[index].rgbBlue;
    return true;
}

bool RasterImage::setPaletteFromArrays(const uint8_t* red, const uint8_t* green, const uint8_t* blue, uint32_t count)
{
    RGBQUAD* pal = paletteEntries();
    if (!red || !green || !blue || !pal)
        return false;
    // Surplus input is ignored and a short input leaves the remaining entries as they were; both
    // cases still return true.
    const uint32_t n = std::min(count, header_.biClrUsed);
    for (uint32_t i = 0; i < n; ++i)
        pal[i] = RGBQUAD{blue[i], green[i], red[i], 0};
    info_.cacheValid = false;
    return true;
}

bool RasterImage::setPaletteFromTriples(const uint8_t* rgb, uint32_t count)
{
    RGBQUAD* pal = paletteEntries();
    if (!rgb || !pal)
        return false;
    const uint32_t n = std::min(count, header_.biClrUsed);
    // Triples are packed red, green, blue, so entry 2 is read from bytes 6, 7 and 8 and stored in
    // the blue-first order of RGBQUAD.
    for (uint32_t i = 0; i < n; ++i)
        pal[i] = RGBQUAD{rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 0};
    info_.cacheValid = false;
    return true;
}

bool RasterImage::blendPalette(RGBQUAD colour, int percent)
{
    RGBQUAD* pal = paletteEntries();
    if (!pal || percent < 0 || percent > 100)
        return false;
    // Adding 50 before dividing rounds to nearest: mixing 10 and 11 at 50 percent gives (500 + 550
    // + 50) / 100 = 11, where plain truncation would give 10. At 0 percent the entry stays, at 100
    // it becomes the given colour. The reserved byte is not mixed.
    auto mixChannel = [percent](uint8_t a, uint8_t b) {
        return uint8_t((a * (100 - percent) + b * percent + 50) / 100);
    };
    for (uint32_t i = 0; i < header_.biClrUsed; ++i) {
        pal[i].rgbBlue = mixChannel(pal[i].rgbBlue, colour.rgbBlue);
        pal[i].rgbGreen = mixChannel(pal[i].rgbGreen, colour.rgbGreen);
        pal[i].rgbRed = mixChannel(pal[i].rgbRed, colour.rgbRed);
    }
    info_.cacheValid = false;
    return true;
}

bool RasterImage::negativePalette()
{
    if (!paletteEntries())
        return false;
    return negative();
}

bool RasterImage::setHuePalette()
{
    RGBQUAD* pal = paletteEntries();
    if (!pal)
        return false;
    const uint32_t n = header_.biClrUsed;
    // Dividing by n rather than n - 1 keeps the last hue short of 255, which would sit next to hue
    // 0 on the colour circle. With 256 entries, entry 128 gets 127.5 rounded to 128 and entry 255
    // gets 254.
    for (uint32_t i = 0; i < n; ++i) {
        // hue on the 0..255 scale of rgbToHsl/hslToRgb
        const uint8_t hue = uint8_t(std::lround(255.0 * i / n));
        // The quad carries HSL here, not a colour: hue in the red slot, full saturation in green
        // and middle lightness in blue.
        pal[i] = hslToRgb(RGBQUAD{128, 255, hue, 0});
        pal[i].rgbReserved = 0;
    }
    info_.cacheValid = false;
    return true;
}

// Makes no checks: the caller must have a DIB and pass a point inside it. With an alpha plane, its
// value replaces the reserved byte that came from the palette.
RGBQUAD RasterImage::colourAtUnchecked(int32_t x, int32_t y) const
{
    if (isIndexed()) {
        RGBQUAD c = paletteEntries()[indexAtUnchecked(x, y)];
        if (alpha_)
            c.rgbReserved = alphaAtUnchecked(x, y);
        return c;
    }
    const uint8_t* p = info_.pixels + size_t(y) * info_.rowBytes + size_t(x) * 3;
    return RGBQUAD{p[0], p[1], p[2], alpha_ ? alphaAtUnchecked(x, y) : uint8_t(0)};
}

bool RasterImage::isTransparent(int32_t x, int32_t y) const
{
    if (!dib_ || !isInside(x, y))
        return false;
    // A zero in the alpha plane settles the matter; any other alpha value falls through to the
    // background test.
    if (alpha_ && alphaAtUnchecked(x, y) == 0)
        return true;
    // A negative index switches background transparency off for 24-bit images too, even though
    // they compare against backgroundColour and not the index.
    if (info_.backgroundIndex < 0)
        return false;
    if (isIndexed())
        return indexAtUnchecked(x, y) == uint32_t(info_.backgroundIndex);
    const uint8_t* p = pixelAddress24(x, y);
    const RGBQUAD& bg = info_.backgroundColour;
    return p[0] == bg.rgbBlue && p[1] == bg.rgbGreen && p[2] == bg.rgbRed;
}

void RasterImage::drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, dib::COLORREF colorRef)
{
    drawLine(x0, y0, x1, y1, quadFromColorRef(colorRef));
}

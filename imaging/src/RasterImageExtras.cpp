// Alpha, selection, pixel and palette extras.
#include <imaging/RasterImage.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using dib::RGBQUAD;

// Works on an image's alpha plane, selection mask, pixels and palette. The two shape and colour
// selectors pass each hit to selectPixel, which creates the mask on first use and widens the
// bounding box, so a new selection adds to the one already there. alphaStrip and blendPixel use
// the same rounded integer mix of two colours. Coordinates count stored rows, which run upward, so
// selectEllipse, whose rectangle counts down from the top, has to turn its y round.
bool RasterImage::alphaStrip()
{
    if (!dib_ || isIndexed())
        return false;
    // Without an alpha plane there is nothing to blend, and that counts as success.
    if (!alpha_)
        return true;
    const RGBQUAD bg = info_.backgroundColour;
    for (int32_t y = 0; y < height(); ++y)
        for (int32_t x = 0; x < width(); ++x) {
            const int a = alphaAtUnchecked(x, y);
            uint8_t* p = pixelAddress24(x, y);
            // Alpha 255 keeps the pixel and 0 gives the background. Adding 127 before the division
            // rounds to nearest: 200 over 100 at alpha 128 gives (25600 + 12700 + 127) / 255 =
            // 150.
            p[0] = uint8_t((p[0] * a + bg.rgbBlue * (255 - a) + 127) / 255);
            p[1] = uint8_t((p[1] * a + bg.rgbGreen * (255 - a) + 127) / 255);
            p[2] = uint8_t((p[2] * a + bg.rgbRed * (255 - a) + 127) / 255);
        }
    // The plane may go only now, since the loop reads it for each pixel.
    deleteAlpha();
    return true;
}

bool RasterImage::alphaSplit(RasterImage& destination) const
{
    if (!alpha_ || &destination == this)
        return false;
    if (!destination.allocate(uint32_t(width()), uint32_t(height()), 8, 0))
        return false;
    destination.setGreyPalette();
    // The alpha plane is packed at width() bytes a row, while destination rows can be longer, so
    // the copy goes row by row.
    for (int32_t y = 0; y < height(); ++y)
        std::memcpy(destination.pixelBits(uint32_t(y)), alpha_ + size_t(y) * size_t(width()), size_t(width()));
    return true;
}

bool RasterImage::selectEllipse(const dib::RECT& rect)
{
    if (!selection_ && !createSelection())
        return false;
    // Corners may come in either order; right and bottom are exclusive.
    const int32_t left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
    const int32_t top = std::min(rect.top, rect.bottom), bottom = std::max(rect.top, rect.bottom);
    if (left >= right || top >= bottom)
        return false;
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
    bool any = false;
    // Only the loops are clipped to the image. Centre and radii come from the full rectangle, so
    // an ellipse hanging over the edge keeps its shape.
    for (int32_t py = std::max(top, 0); py < std::min(bottom, height()); ++py)
        for (int32_t px = std::max(left, 0); px < std::min(right, width()); ++px) {
            // Tests the pixel's centre. In a 4 x 4 rectangle pixel (0, 0) gives 0.5625 + 0.5625 =
            // 1.125 and stays out, while (1, 0) gives 0.0625 + 0.5625 and is taken.
            const double dx = (px + 0.5 - cx) / rx, dy = (py + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) {
                selectPixel(px, height() - 1 - py);
                any = true;
            }
        }
    return any;
}

bool RasterImage::selectColour(RGBQUAD colour)
{
    if (!selection_ && !createSelection())
        return false;
    for (int32_t y = 0; y < height(); ++y)
        for (int32_t x = 0; x < width(); ++x) {
            const RGBQUAD c = colourAt(x, y, false);
            if (c.rgbBlue == colour.rgbBlue && c.rgbGreen == colour.rgbGreen && c.rgbRed == colour.rgbRed)
                selectPixel(x, y);
        }
    return true;
}

bool RasterImage::selectPixel(int32_t x, int32_t y)
{
    if (!isInside(x, y) || (!selection_ && !createSelection()))
        return false;
    selection_[size_t(y) * size_t(width()) + size_t(x)] = 255;
    dib::RECT& box = info_.selectionBox;
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x + 1);
    // In this box top is the exclusive upper edge and bottom the inclusive lower one: selecting
    // row 5 lifts top to at least 6 and lowers bottom to at most 5.
    box.top = std::max(box.top, y + 1);
    box.bottom = std::min(box.bottom, y);
    return true;
}

void RasterImage::blendPixel(int32_t x, int32_t y, RGBQUAD colour, int opacity)
{
    if (!dib_ || !isInside(x, y))
        return;
    const int a = std::clamp(opacity, 0, 255);
    const RGBQUAD c = colourAt(x, y, false);
    RGBQUAD mixed = c;
    mixed.rgbBlue = uint8_t((colour.rgbBlue * a + c.rgbBlue * (255 - a) + 127) / 255);
    mixed.rgbGreen = uint8_t((colour.rgbGreen * a + c.rgbGreen * (255 - a) + 127) / 255);
    mixed.rgbRed = uint8_t((colour.rgbRed * a + c.rgbRed * (255 - a) + 127) / 255);
    setColourAt(x, y, mixed, false);
}

void RasterImage::drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, RGBQUAD colour)
{
    if (!dib_)
        return;
    const int64_t dx = std::llabs(int64_t(x1) - x0), dy = -std::llabs(int64_t(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Bresenham's error term, with dy kept negative. From (0, 0) to (3, 1) it starts at 2 and
    // plots (0, 0), (1, 0), (2, 1), (3, 1). The 64-bit values keep differences of extreme 32-bit
    // coordinates from overflowing.
    int64_t err = dx + dy;
    int64_t x = x0, y = y0;
    for (;;) {
        // Clips pixel by pixel while still walking the whole line, so the visible part follows the
        // same path as the unclipped line.
        if (x >= 0 && x < width() && y >= 0 && y < height())
            setColourAt(int32_t(x), int32_t(y), colour, false);
        if (x == x1 && y == y1)
            break;
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void RasterImage::swapRedBlue(uint8_t* pixels24, size_t count)
{
    if (!pixels24)
        return;
    for (size_t i = 0; i < count; ++i)
        std::swap(pixels24[3 * i], pixels24[3 * i + 2]);
}

// Exchanges two colours and renumbers the pixels that use them, so the picture looks the same
// afterwards.
bool RasterImage::swapPaletteEntries(uint8_t a, uint8_t b)
{
    RGBQUAD* pal = paletteEntries();
    if (!pal || a >= header_.biClrUsed || b >= header_.biClrUsed)
        return false;
    std::swap(pal[a], pal[b]);
    for (int32_t y = 0; y < height(); ++y)
        for (int32_t x = 0; x < width(); ++x) {
            const uint8_t i = indexAtUnchecked(x, y);
            if (i == a)
                setIndexAt(x, y, b);
            else if (i == b)
                setIndexAt(x, y, a);
        }
    info_.cacheValid = false;
    return true;
}

bool RasterImage::paletteEquals(const RasterImage& other) const
{
    const RGBQUAD* a = paletteEntries();
    const RGBQUAD* b = other.paletteEntries();
    if (!a || !b || header_.biClrUsed != other.header_.biClrUsed)
        return false;
    // Compares raw bytes, so entries that differ only in their fourth byte count as different.
    return std::memcmp(a, b, paletteBytes()) == 0;
}

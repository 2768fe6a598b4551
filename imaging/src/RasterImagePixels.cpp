// Palette, pixel, alpha and selection access; building from a caller's buffer.
#include <imaging/RasterImage.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using dib::RGBQUAD;

// ---- info accessors ----

bool RasterImage::hasValidBackgroundIndex() const
{
    // The sign test must come first, since -1 cast to unsigned would be a huge number. With
    // biClrUsed at 0 no index is valid.
    return info_.backgroundIndex >= 0 && uint32_t(info_.backgroundIndex) < header_.biClrUsed;
}

// Below 24 bits a set index takes precedence over the stored colour, so the result follows later
// palette changes.
RGBQUAD RasterImage::backgroundColour() const
{
    if (header_.biBitCount < 24 && info_.backgroundIndex >= 0)
        return paletteEntry(uint32_t(info_.backgroundIndex));
    return info_.backgroundColour;
}

void RasterImage::setBackgroundColour(RGBQUAD colour)
{
    // colourAt() can hand this colour out as it stands, so the reserved byte is cleared to keep
    // stray alpha out of the result.
    colour.rgbReserved = 0;
    info_.backgroundColour = colour;
}

// With lowWordOnly the upper 16 bits become zero rather than keeping their old value: 0x12345 is
// stored as 0x2345.
void RasterImage::setFlags(uint32_t value, bool lowWordOnly)
{
    info_.flags = lowWordOnly ? (value & 0xFFFFu) : value;
}

void RasterImage::setOffset(int32_t x, int32_t y)
{
    info_.xOffset = x;
    info_.yOffset = y;
}

// The alpha plane is tested first, so an indexed image that has one reports 4 and not 1.
uint32_t RasterImage::storageKind() const
{
    if (alpha_)
        return 4;
    return header_.biBitCount <= 8 ? 1 : 2;
}

// Type 0 stands for the image's own type. The table has 18 slots, so types from 18 up read as 0
// here and are refused by setCodecOption().
uint32_t RasterImage::codecOption(uint32_t type) const
{
    if (type == 0)
        type = info_.imageType;
    return type < 18 ? info_.codecOptions[type] : 0;
}

bool RasterImage::setCodecOption(uint32_t option, uint32_t type)
{
    if (type == 0)
        type = info_.imageType;
    if (type >= 18)
        return false;
    info_.codecOptions[type] = option;
    return true;
}

// Zero, or a count above 256, stores 0, which nearestIndex() reads as "search all used entries".
// Smaller counts are capped at what the depth can address, so 20 on a 4-bit image becomes 16.
void RasterImage::setClrImportant(uint32_t count)
{
    if (count == 0 || count > 256) {
        header_.biClrImportant = 0;
    } else if (header_.biBitCount == 1) {
        header_.biClrImportant = std::min<uint32_t>(count, 2);
    } else if (header_.biBitCount == 4) {
        header_.biClrImportant = std::min<uint32_t>(count, 16);
    } else {
        header_.biClrImportant = count;
    }
    // header_ is a member separate from the header inside the DIB block, so the change has to be
    // written through.
    writeHeaderCopy();
    // The count limits the search in nearestIndex(), so an answer found under the old limit may no
    // longer hold.
    info_.cacheValid = false;
}

// ---- palette ----

RGBQUAD* RasterImage::paletteEntries() const
{
    if (!dib_ || !isIndexed())
        return nullptr;
    // The colour table directly follows the info header in the DIB block. The pointer is writable
    // even though the method is const; whoever changes a colour through it must also clear
    // info_.cacheValid.
    return reinterpret_cast<RGBQUAD*>(static_cast<uint8_t*>(dib_) + sizeof(dib::BITMAPINFOHEADER));
}

// The index wraps at 256, so 257 reads entry 1. An entry at or past biClrUsed, or a missing
// palette, gives black with a zero reserved byte.
RGBQUAD RasterImage::paletteEntry(uint32_t index) const
{
    RGBQUAD result{0, 0, 0, 0};
    const RGBQUAD* pal = paletteEntries();
    index &= 0xFF;
    if (pal && index < header_.biClrUsed)
        result = pal[index];
    return result;
}

void RasterImage::setPaletteEntries(const RGBQUAD* entries, uint32_t count)
{
    RGBQUAD* pal = paletteEntries();
    if (!entries || !pal)
        return;
    // Each entry takes four bytes; the cap at paletteBytes() stops a large count from running on
    // into the pixels.
    const size_t bytes = std::min<size_t>(size_t(count) * 4, paletteBytes());
    // memmove allows the source to overlap this palette, for instance when entries are shifted
    // within it.
    std::memmove(pal, entries, bytes);
    info_.cacheValid = false;
}

void RasterImage::setPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    RGBQUAD* pal = paletteEntries();
    if (!pal || index >= header_.biClrUsed)
        return;
    pal[index] = RGBQUAD{blue, green, red, alpha};
    info_.cacheValid = false;
}

// Entry i becomes grey i * step, and the reserved bytes keep their values. isGreyPalette() repeats
// the same formula, so the two must change together.
void RasterImage::setGreyPalette()
{
    RGBQUAD* pal = paletteEntries();
    if (!pal)
        return;
    const uint32_t n = header_.biClrUsed;
    // Integer division: 16 entries give step 17 and end at 255, while 100 entries give step 2 and
    // end at 198. A single entry would divide by zero, hence the guard.
    const uint32_t step = n > 1 ? 255 / (n - 1) : 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t v = uint8_t(i * step);
        pal[i].rgbBlue = v;
        pal[i].rgbGreen = v;
        pal[i].rgbRed = v;
    }
    info_.cacheValid = false;
}

// Accepts just the exact ramp that setGreyPalette() writes. Greys in another order or with another
// spacing return false.
bool RasterImage::isGreyPalette() const
{
    const RGBQUAD* pal = paletteEntries();
    if (!pal)
        return false;
    const uint32_t n = header_.biClrUsed;
    const uint32_t step = n > 1 ? 255 / (n - 1) : 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t v = i * step;
        if (pal[i].rgbBlue != v || pal[i].rgbGreen != v || pal[i].rgbRed != v)
            return false;
    }
    return true;
}

void RasterImage::fillDefaultPalette()
{
    static const uint8_t kStandard16[16][3] = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    };
    RGBQUAD* pal = paletteEntries();
    if (!pal || (header_.biBitCount != 4 && header_.biBitCount != 8))
        return;
    for (int i = 0; i < 16; ++i)
        pal[i] = RGBQUAD{kStandard16[i][2], kStandard16[i][1], kStandard16[i][0], 0};
    // The 8-bit palette is filled completely: 16 standard colours, 6 * 6 * 6 = 216 cube colours
    // and 24 greys make 256.
    if (header_.biBitCount == 8) {
        int k = 16;
        // Six levels spaced 51 apart span 0 to 255. Blue varies fastest, so red r, green g, blue b
        // lands at 16 + 36r + 6g + b; pure red (5, 0, 0) is entry 196.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    pal[k++] = RGBQUAD{uint8_t(b * 51), uint8_t(g * 51), uint8_t(r * 51), 0};
        // The greys run from 8 to 238 in steps of 10, leaving out black and white, which the first
        // 16 entries already hold.
        for (int i = 0; i < 24; ++i) {
            const uint8_t v = uint8_t(8 + i * 10);
            pal[k++] = RGBQUAD{v, v, v, 0};
        }
    }
    info_.cacheValid = false;
}

// Finds the entry with the smallest squared RGB distance; the reserved byte plays no part in the
// distance. The last query is cached, which pays off when runs of equal pixels are written through
// setColourAt(). Without a palette the result is 0.
uint8_t RasterImage::nearestIndex(RGBQUAD colour)
{
    const RGBQUAD* pal = paletteEntries();
    if (!pal)
        return 0;
    // This holds only while the palette and biClrImportant are unchanged, which is why their
    // setters clear cacheValid.
    if (info_.cacheValid && info_.cachedColour == colour)
        return info_.cachedIndex;
    info_.cachedColour = colour;
    info_.cacheValid = true;

    // biClrImportant, when set, restricts the search to the leading entries; the next line keeps
    // it within the used ones.
    uint32_t n = header_.biClrImportant ? header_.biClrImportant : header_.biClrUsed;
    n = std::min(n, header_.biClrUsed);
    // Larger than any possible distance, 3 * 255 * 255 = 195075, so the first entry examined
    // always replaces it.
    int32_t best = 200000;
    uint8_t bestIndex = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t db = int32_t(pal[i].rgbBlue) - colour.rgbBlue;
        const int32_t dg = int32_t(pal[i].rgbGreen) - colour.rgbGreen;
        const int32_t dr = int32_t(pal[i].rgbRed) - colour.rgbRed;
        const int32_t d = db * db + dg * dg + dr * dr;
        if (d == 0) {
            bestIndex = uint8_t(i);
            break;
        }
        // The strict comparison lets the lowest index win when two entries are equally near.
        if (d < best) {
            best = d;
            bestIndex = uint8_t(i);
        }
    }
    info_.cachedIndex = bestIndex;
    return bestIndex;
}

// ---- pixels ----

uint8_t RasterImage::indexAtUnchecked(int32_t x, int32_t y) const
{
    const uint8_t* row = info_.pixels + size_t(y) * info_.rowBytes;
    switch (header_.biBitCount) {
    case 8:
        return row[x];
    case 4: {
        const uint8_t b = row[x >> 1];
        // Two pixels share a byte with the left one in the high half: x = 4 reads the high four
        // bits of byte 2, x = 5 the low four.
        return (x & 1) ? (b & 0x0F) : uint8_t(b >> 4);
    }
    case 1:
        // The leftmost pixel is the top bit: x = 10 reads byte 1 shifted right by 5.
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    default:
        return 0;
    }
}

uint8_t RasterImage::indexAt(int32_t x, int32_t y) const
{
    if (!dib_ || !isIndexed())
        return 0;
    if (!isInside(x, y)) {
        // Outside the image the background index answers if one is set, otherwise the pixel at (0,
        // 0), which lies in the first stored row.
        if (info_.backgroundIndex != -1)
            return uint8_t(info_.backgroundIndex);
        return indexAtUnchecked(0, 0);
    }
    return indexAtUnchecked(x, y);
}

void RasterImage::setIndexAt(int32_t x, int32_t y, uint8_t index)
{
    if (!dib_ || !isIndexed() || !isInside(x, y))
        return;
    uint8_t* row = info_.pixels + size_t(y) * info_.rowBytes;
    switch (header_.biBitCount) {
    case 8:
        row[x] = index;
        break;
    case 4: {
        // The byte also holds the neighbouring pixel, so just one half is replaced; index bits
        // above the low four are dropped.
        uint8_t& b = row[x >> 1];
        if (x & 1)
            b = uint8_t((b & 0xF0) | (index & 15));
        else
            b = uint8_t((b & 0x0F) | ((index & 15) << 4));
        break;
    }
    case 1: {
        // Must match the bit order in indexAtUnchecked(): x = 10 gives mask 0x20 in byte 1. Only
        // the lowest bit of index counts.
        const uint8_t mask = uint8_t(0x80 >> (x & 7));
        uint8_t& b = row[x >> 3];
        b = (index & 1) ? uint8_t(b | mask) : uint8_t(b & ~mask);
        break;
    }
    default:
        break;
    }
}

// Inside the image this reads the pixel; outside it falls back to the background and then to pixel
// (0, 0), so callers may sample past the edges.
RGBQUAD RasterImage::colourAt(int32_t x, int32_t y, bool withAlpha) const
{
    // For a 24-bit pixel the three colour bytes are overwritten below, but the reserved byte keeps
    // the background's value unless alpha is requested and present.
    RGBQUAD c = info_.backgroundColour;
    if (dib_ && isInside(x, y)) {
        if (isIndexed()) {
            c = paletteEntry(indexAt(x, y));
        } else {
            const uint8_t* p = pixelAddress24(x, y);
            c.rgbBlue = p[0];
            c.rgbGreen = p[1];
            c.rgbRed = p[2];
        }
        if (withAlpha && alpha_)
            c.rgbReserved = alphaAt(x, y);
        return c;
    }
    if (info_.backgroundIndex != -1) {
        if (header_.biBitCount < 24)
            return paletteEntry(uint32_t(info_.backgroundIndex));
        return info_.backgroundColour;
    }
    // Recurses once, since (0, 0) lies inside an image that has pixels and so takes the first
    // branch.
    if (dib_)
        return colourAt(0, 0, true);
    return info_.backgroundColour;
}

void RasterImage::setColourAt(int32_t x, int32_t y, RGBQUAD colour, bool setAlpha)
{
    if (!dib_ || !isInside(x, y))
        return;
    if (isIndexed()) {
        // An indexed image cannot store an arbitrary colour, so the nearest palette entry is
        // written and the palette stays as it is.
        setIndexAt(x, y, nearestIndex(colour));
        return;
    }
    uint8_t* p = pixelAddress24(x, y);
    p[0] = colour.rgbBlue;
    p[1] = colour.rgbGreen;
    p[2] = colour.rgbRed;
    if (setAlpha)
        setAlphaAt(x, y, colour.rgbReserved);
}

void RasterImage::setColourRefAt(int32_t x, int32_t y, dib::COLORREF colorRef)
{
    setColourAt(x, y, quadFromColorRef(colorRef), false);
}

RGBQUAD RasterImage::quadFromColorRef(dib::COLORREF colorRef)
{
    // COLORREF keeps red in the lowest byte: 0x00FF8000 becomes blue 255, green 128, red 0.
    // colorRefFromQuad() is the inverse, apart from the reserved byte, which neither direction
    // carries.
    return RGBQUAD{uint8_t(colorRef >> 16), uint8_t(colorRef >> 8), uint8_t(colorRef), 0};
}

dib::COLORREF RasterImage::colorRefFromQuad(RGBQUAD colour)
{
    return dib::COLORREF(colour.rgbRed) | (dib::COLORREF(colour.rgbGreen) << 8)
        | (dib::COLORREF(colour.rgbBlue) << 16);
}

// Does not check x and y; callers test isInside() first. Pixels are three bytes each, blue first.
uint8_t* RasterImage::pixelAddress24(int32_t x, int32_t y) const
{
    if (isIndexed() || !info_.pixels)
        return nullptr;
    return info_.pixels + size_t(y) * info_.rowBytes + size_t(x) * 3;
}

uint8_t RasterImage::greyAt(int32_t x, int32_t y) const
{
    const RGBQUAD c = colourAt(x, y, false);
    // Integer luma weights that add up to 1024, so the shift by 10 brings white back to exactly
    // 255. Green contributes most, blue least.
    return uint8_t((306 * c.rgbRed + 601 * c.rgbGreen + 117 * c.rgbBlue) >> 10);
}

// ---- alpha plane ----

void RasterImage::createAlpha()
{
    // a ghost cannot own a plane of its own
    if (alpha_ || !dib_ || info_.ghostOf)
        return;
    // One byte per pixel with no row padding, unlike the pixel rows. The plane starts fully
    // opaque; if the allocation fails alpha_ stays null, which callers have to test.
    const size_t n = size_t(width()) * size_t(height());
    alpha_ = static_cast<uint8_t*>(std::malloc(n));
    if (alpha_)
        std::memset(alpha_, 255, n);
}

void RasterImage::deleteAlpha()
{
    // a ghost only lets go of the shared plane
    if (!info_.ghostOf)
        std::free(alpha_);
    alpha_ = nullptr;
}

// A result of 0 can mean a transparent pixel, a missing plane or a point outside, so test alpha_
// where the difference matters.
uint8_t RasterImage::alphaAt(int32_t x, int32_t y) const
{
    if (alpha_ && isInside(x, y))
        return alpha_[size_t(x) + size_t(y) * size_t(width())];
    return 0;
}

uint8_t RasterImage::alphaAtUnchecked(int32_t x, int32_t y) const
{
    return alpha_[size_t(x) + size_t(y) * size_t(width())];
}

void RasterImage::setAlphaAt(int32_t x, int32_t y, uint8_t value)
{
    if (alpha_ && isInside(x, y))
        alpha_[size_t(x) + size_t(y) * size_t(width())] = value;
}

void RasterImage::fillAlpha(uint8_t value)
{
    if (alpha_)
        std::memset(alpha_, value, size_t(width()) * size_t(height()));
}

void RasterImage::invertAlpha()
{
    if (!alpha_)
        return;
    const size_t n = size_t(width()) * size_t(height());
    for (size_t i = 0; i < n; ++i)
        alpha_[i] = uint8_t(255 - alpha_[i]);
}

// ---- selection plane ----

bool RasterImage::createSelection()
{
    if (!dib_)
        return false;
    // An existing plane is cleared and reused; a new one starts zeroed through calloc. A ghost may
    // clear a plane it already has but cannot allocate one.
    if (!selection_) {
        if (info_.ghostOf)
            return false;
        selection_ = static_cast<uint8_t*>(std::calloc(size_t(width()) * size_t(height()), 1));
    } else
        std::memset(selection_, 0, size_t(width()) * size_t(height()));
    // An inverted, empty box: left at the width, right at 0, top at 0, bottom at the height. The
    // first min and max in selectRect() then turn it into the real bounds without a special case.
    info_.selectionBox = dib::RECT{width(), 0, 0, height()};
    return selection_ != nullptr;
}

void RasterImage::deleteSelection()
{
    if (!info_.ghostOf)
        std::free(selection_);
    selection_ = nullptr;
    info_.selectionBox = dib::RECT{width(), 0, 0, height()};
}

// Adds a rectangle, given in picture coordinates from the top, to what is already selected.
// Corners may come in any order, and right and bottom are exclusive. A rectangle with nothing
// inside the image returns false, though an empty plane may have been created by then.
bool RasterImage::selectRect(const dib::RECT& rect)
{
    if (!selection_ && !createSelection())
        return false;
    const int32_t left = std::clamp(std::min(rect.left, rect.right), 0, width());
    const int32_t right = std::clamp(std::max(rect.left, rect.right), 0, width());
    const int32_t top = std::clamp(std::min(rect.top, rect.bottom), 0, height());
    const int32_t bottom = std::clamp(std::max(rect.top, rect.bottom), 0, height());
    if (left >= right || top >= bottom)
        return false;
    // Picture rows top..bottom-1 are stored rows height-bottom..height-top-1.
    for (int32_t y = height() - bottom; y < height() - top; ++y)
        std::memset(selection_ + size_t(y) * size_t(width()) + size_t(left), 255, size_t(right - left));
    dib::RECT& box = info_.selectionBox;
    box.left = std::min(box.left, left);
    box.right = std::max(box.right, right);
    // The box counts stored rows from the bottom, so top is the larger value. At height 10,
    // picture rows 2 to 4 (top 2, bottom 5) are stored rows 5 to 7, giving box top 8 and bottom 5.
    box.top = std::max(box.top, height() - top);
    box.bottom = std::min(box.bottom, height() - bottom);
    return true;
}

// Without a plane every point counts as selected, even one outside the image; with a plane,
// outside points are not selected.
bool RasterImage::isSelected(int32_t x, int32_t y) const
{
    if (!selection_)
        return true;
    return isInside(x, y) && selection_[size_t(x) + size_t(y) * size_t(width())] != 0;
}

void RasterImage::invertSelection()
{
    if (!selection_)
        return;
    const size_t n = size_t(width()) * size_t(height());
    // Any non-zero value counts as selected and becomes 0, so inverting twice turns partial values
    // into 255.
    for (size_t i = 0; i < n; ++i)
        selection_[i] = selection_[i] ? 0 : 255;
}

// ---- building from a buffer ----

void RasterImage::copyRowIn(uint32_t row, const uint8_t* src, uint32_t bpp, size_t bytes)
{
    uint8_t* dst = pixelBits(row);
    // Other depths already match the stored layout and are copied as they are, with bytes limiting
    // the length.
    if (bpp != 32) {
        std::memcpy(dst, src, bytes);
        return;
    }
    // 32 bits: the first three bytes are the colour, the fourth goes to the alpha plane.
    const uint32_t w = uint32_t(width());
    // Needs an existing alpha plane, which fromRawBuffer() creates beforehand. This branch reads
    // four bytes per pixel across the full width and does not consult bytes.
    uint8_t* a = alpha_ + size_t(row) * w;
    for (uint32_t x = 0; x < w; ++x) {
        dst[3 * x] = src[4 * x];
        dst[3 * x + 1] = src[4 * x + 1];
        dst[3 * x + 2] = src[4 * x + 2];
        a[x] = src[4 * x + 3];
    }
}

// Buffer row 0 becomes stored row 0, the bottom of the picture, so a top-down buffer needs flip.
// The image is already reallocated when a later step fails, so false does not mean the old content
// survived.
bool RasterImage::fromRawBuffer(const uint8_t* buffer, uint32_t width, uint32_t height, uint32_t bpp,
                                uint32_t stride, bool flip)
{
    if (!buffer || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
        return false;
    if (!allocate(width, height, bpp, 0))
        return false;
    // A raw buffer brings no colours, so its indexes are shown as a grey ramp.
    if (bpp < 24)
        setGreyPalette();
    if (bpp == 32) {
        createAlpha();
        if (!alpha_)
            return false;
    }
    const uint8_t* src = buffer;
    for (uint32_t i = 0; i < height; ++i, src += stride) {
        // With flip and height 4, buffer rows 0, 1, 2, 3 go to stored rows 3, 2, 1, 0.
        const uint32_t row = flip ? height - 1 - i : i;
        // The smaller length keeps the copy inside both rows: with a stride of 9 and stored rows
        // of 12 bytes, 9 bytes are copied.
        copyRowIn(row, src, bpp, std::min(info_.rowBytes, stride));
    }
    return true;
}

// Record, allocation, copying, take-over and release.
#include <imaging/RasterImage.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// Largest dib block (header + palette + rows) accepted: the 32-bit size fields must hold it.
constexpr uint64_t kMaxBlockBytes = 0x7FFFFFFFu;
}

// Sets defaults without allocating a pixel block. The resolution setters come after the clearing
// because they write into both header_ and info_.
RasterImage::RasterImage(uint32_t type)
{
    std::memset(&header_, 0, sizeof header_);
    std::memset(&info_, 0, sizeof info_);
    info_.imageType = type;
    info_.backgroundIndex = -1;
    info_.quality = 90;
    info_.alphaMax = 255;
    info_.enabled = true;
    setXDpi(96);
    setYDpi(96);
}

// A failed allocation does not throw: the image is left without a block and the reason is in
// info_.lastError.
RasterImage::RasterImage(uint32_t width, uint32_t height, uint32_t bpp, uint32_t type)
    : RasterImage(type)
{
    allocate(width, height, bpp, type);
}

RasterImage::RasterImage(const RasterImage& source, bool copyPixels, bool copySelection, bool copyAlpha)
    : RasterImage(source.imageType())
{
    assignFrom(source, copyPixels, copySelection, copyAlpha);
}

// Starts as an image without storage, then takes the other's pointers; no pixels are copied.
RasterImage::RasterImage(RasterImage&& other) noexcept
    : RasterImage(other.imageType())
{
    takeOver(other);
}

// A ghost frees nothing here, because releasePixels refuses to touch borrowed storage.
RasterImage::~RasterImage()
{
    releasePixels();
}

RasterImage& RasterImage::operator=(const RasterImage& source)
{
    if (&source != this)
        assignFrom(source, true, true, true);
    return *this;
}

void RasterImage::setLastError(const char* text)
{
    std::strncpy(info_.lastError, text, sizeof info_.lastError - 1);
    // strncpy adds no terminator when the text fills the field, so a longer text is cut and ended
    // here.
    info_.lastError[sizeof info_.lastError - 1] = '\0';
}

// The block begins with its own copy of header_, which pixelBits relies on to find the pixels.
void RasterImage::writeHeaderCopy()
{
    if (dib_)
        std::memcpy(dib_, &header_, sizeof header_);
}

// Gives the image a new cleared block. The old pixels, selection and alpha are released first, so
// they are gone even when a later check fails. A ghost gets null and keeps its view.
void* RasterImage::allocate(uint32_t width, uint32_t height, uint32_t bpp, uint32_t type)
{
    if (!releasePixels())
        return nullptr;
    if (width == 0 || height == 0) {
        setLastError("error38");
        return nullptr;
    }
    // Depths are rounded up to 1, 4, 8 or 24 bits: 5 becomes 8, and 16 or 32 becomes 24.
    if (bpp <= 1)
        bpp = 1;
    else if (bpp <= 4)
        bpp = 4;
    else if (bpp <= 8)
        bpp = 8;
    else
        bpp = 24;

    // Rows are padded to four bytes: 10 pixels at 24 bits are 240 bits, which gives 8 words or 32
    // bytes.
    const uint64_t rowBytes = ((uint64_t(width) * bpp + 31) >> 5) * 4;
    const uint32_t colours = bpp == 24 ? 0 : (1u << bpp);
    // The 1024 covers the largest palette, 256 entries of four bytes. Once rowBytes is within the
    // limit, its product with a 32-bit height cannot wrap in 64 bits.
    const uint64_t total = rowBytes * height + sizeof(dib::BITMAPINFOHEADER) + 1024;
    // Sides must also fit the signed 32-bit header fields (a 1-bit row of 3e9 pixels is small).
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu || rowBytes > kMaxBlockBytes || total > kMaxBlockBytes) {
        setLastError("error39");
        return nullptr;
    }

    header_.biClrUsed = colours;
    info_.rowBytes = uint32_t(rowBytes);
    header_.biWidth = int32_t(width);
    info_.imageType = type;
    header_.biPlanes = 1;
    header_.biBitCount = uint16_t(bpp);
    header_.biSize = sizeof(dib::BITMAPINFOHEADER);
    header_.biHeight = int32_t(height);
    header_.biCompression = 0;
    header_.biSizeImage = uint32_t(rowBytes * height);
    header_.biClrImportant = 0;

    // Zero-filled: palette and pixels start cleared.
    dib_ = std::calloc(imageBytes(), 1);
    if (!dib_) {
        setLastError("error40");
        info_.pixels = nullptr;
        return nullptr;
    }
    info_.cacheValid = false;
    // Must come before pixelBits, which reads the header size from the block; in the cleared block
    // that would still be 0.
    writeHeaderCopy();
    info_.pixels = pixelBits(0);
    return dib_;
}

// Returns false, with nothing freed, for a ghost: its pointers belong to another image. Otherwise
// the sub-images are owned and deleted with the rest.
bool RasterImage::releasePixels()
{
    if (info_.ghostOf)
        return false;
    if (subImages_) {
        for (int32_t i = 0; i < info_.subImageCount; ++i)
            delete subImages_[i];
        std::free(subImages_);
        subImages_ = nullptr;
    }
    std::free(selection_);
    selection_ = nullptr;
    std::free(alpha_);
    alpha_ = nullptr;
    std::free(dib_);
    dib_ = nullptr;
    info_.pixels = nullptr;
    return true;
}

// Moves ownership of all storage. The pixel pointer stays valid because the block itself does not
// move. If other is a ghost, this image becomes a ghost of the same owner.
bool RasterImage::takeOver(RasterImage& other)
{
    if (&other == this)
        return true;
    if (!releasePixels())
        return false;
    header_ = other.header_;
    info_ = other.info_;
    dib_ = other.dib_;
    selection_ = other.selection_;
    alpha_ = other.alpha_;
    subImages_ = other.subImages_;

    // Clearing the pointers prevents a double free. The other image ends up all zero, not with the
    // constructor's defaults.
    std::memset(&other.header_, 0, sizeof other.header_);
    std::memset(&other.info_, 0, sizeof other.info_);
    other.dib_ = nullptr;
    other.selection_ = nullptr;
    other.alpha_ = nullptr;
    other.subImages_ = nullptr;
    return true;
}

// Does nothing once the image has a block, since info_ would then no longer describe it. header_
// is not copied.
void RasterImage::copyInfoFrom(const RasterImage& other)
{
    if (dib_ || &other == this)
        return;
    info_ = other.info_;
    // The copy owns its own storage: it is neither a ghost nor pointing into the other image.
    info_.ghostOf = nullptr;
    info_.pixels = nullptr;
}

// Borrows the other's storage without copying. The other image must outlive the ghost and keep its
// block, or these pointers dangle.
void RasterImage::makeGhost(const RasterImage& other)
{
    if (&other == this)
        return;
    // A ghost being pointed elsewhere owns nothing, so its old pointers are simply overwritten.
    if (!info_.ghostOf)
        releasePixels();
    header_ = other.header_;
    info_ = other.info_;
    dib_ = other.dib_;
    selection_ = other.selection_;
    alpha_ = other.alpha_;
    subImages_ = other.subImages_;
    info_.ghostOf = const_cast<RasterImage*>(&other);
}

void RasterImage::assignFrom(const RasterImage& source, bool copyPixels, bool copySelection, bool copyAlpha)
{
    if (&source == this || info_.ghostOf)
        return;
    info_ = source.info_;
    // A source that is itself a ghost would pass on its mark, and allocate would then refuse to
    // work.
    info_.ghostOf = nullptr;
    info_.pixels = nullptr;
    allocate(uint32_t(source.width()), uint32_t(source.height()), source.bitsPerPixel(), source.imageType());

    // With equal block sizes one copy brings header, palette and rows together. Otherwise only the
    // palette is taken over and the pixels stay zero.
    if (copyPixels && dib_ && source.dib_ && imageBytes() == source.imageBytes()) {
        std::memcpy(dib_, source.dib_, imageBytes());
    } else if (source.paletteEntries()) {
        setPaletteEntries(source.paletteEntries(), source.header_.biClrUsed);
    }

    const bool sameGeometry = dib_ && width() == source.width() && height() == source.height();
    // One byte per pixel for selection and alpha. Zero after a failed allocation, which skips both
    // copies.
    const size_t n = sameGeometry ? size_t(height()) * size_t(width()) : 0;
    if (copySelection && source.selection_ && n) {
        std::free(selection_);
        selection_ = static_cast<uint8_t*>(std::malloc(n));
        if (selection_)
            std::memcpy(selection_, source.selection_, n);
    }
    if (copyAlpha && source.alpha_ && n) {
        std::free(alpha_);
        alpha_ = static_cast<uint8_t*>(std::malloc(n));
        if (alpha_)
            std::memcpy(alpha_, source.alpha_, n);
    }
}

// Fills bytes, not colours: 1-bit images treat every nonzero value as 1, and at 4 bits the value
// is doubled up for the two pixels in a byte, so 3 becomes 51 (0x33).
void RasterImage::clear(uint8_t value)
{
    if (!dib_)
        return;
    uint8_t fill = value;
    if (header_.biBitCount == 1)
        fill = value ? 0xFF : 0;
    else if (header_.biBitCount == 4)
        fill = uint8_t((value & 15) * 17);
    std::memset(pixelBits(0), fill, header_.biSizeImage);
}

// Rows are counted in stored order after the header and palette. Returns null without a block or
// for a row past the end.
uint8_t* RasterImage::pixelBits(uint32_t row) const
{
    if (!dib_ || row >= uint32_t(header_.biHeight))
        return nullptr;
    uint32_t headerSize;
    std::memcpy(&headerSize, dib_, sizeof headerSize);
    return static_cast<uint8_t*>(dib_) + headerSize + paletteBytes() + size_t(row) * info_.rowBytes;
}

bool RasterImage::isInside(int32_t x, int32_t y) const
{
    return y >= 0 && y < header_.biHeight && x >= 0 && x < header_.biWidth;
}

// An inch is 0.0254 m, so 96 dpi gives 3779.53, rounded to 3780.
static int32_t pelsPerMeter(int32_t dpi)
{
    return int32_t(std::floor(double(dpi) * 10000.0 / 254.0 + 0.5));
}

// Zero or negative values become 96. The resolution is kept as dpi in info_ and per metre in
// header_, so both are set together.
void RasterImage::setXDpi(int32_t dpi)
{
    if (dpi <= 0)
        dpi = 96;
    info_.xDpi = dpi;
    header_.biXPelsPerMeter = pelsPerMeter(dpi);
}

void RasterImage::setYDpi(int32_t dpi)
{
    if (dpi <= 0)
        dpi = 96;
    info_.yDpi = dpi;
    header_.biYPelsPerMeter = pelsPerMeter(dpi);
}

// Packed DIBs: copy into a movable block, and build from one (RLE, bit fields, top-down).
#include <imaging/RasterImage.h>

#include "BitFields.h"
#include "RleDecoder.h"

#include <cmath>
#include <cstring>

namespace {
// Values of biCompression as the DIB format defines them. fromPackedDib accepts no others.
constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;

// Puts the little-endian word together byte by byte, so p needs no alignment and the byte order of
// the host does not matter.
uint32_t readU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int32_t dpiFromPelsPerMeter(int32_t ppm)
{
    // An inch is 0.0254 m: 3780 pixels per metre give 96.012, rounded to 96. Zero or negative
    // values, meaning no usable resolution, become 0.
    return ppm > 0 ? int32_t(std::floor(double(ppm) * 254.0 / 10000.0 + 0.5)) : 0;
}
} // namespace

MovableBlock RasterImage::copyToMovableBlock() const
{
    if (!dib_)
        return MovableBlock();
    MovableBlock block(imageBytes());
    uint8_t* p = block.lock();
    if (!p)
        return block;
    // The header as it stands now (the DPI may have changed since allocation).
    std::memcpy(p, &header_, sizeof header_);
    // Palette and pixels follow the header in one piece, so a single copy covers both.
    std::memcpy(p + sizeof header_, static_cast<const uint8_t*>(dib_) + sizeof header_,
                imageBytes() - sizeof header_);
    block.unlock();
    return block;
}

bool RasterImage::fromMovableBlock(const MovableBlock& block)
{
    const uint8_t* p = block.lock();
    if (!p) {
        setLastError("Invalid DIB: empty block");
        return false;
    }
    // The block stays locked while it is parsed and is unlocked on success and failure alike.
    const bool ok = fromPackedDib(p, block.size());
    block.unlock();
    return ok;
}

// Reads a DIB that begins at its info header. Every size is checked before the bytes behind it are
// used, and the result is built in work, so a rejected DIB sets the last error and leaves the
// present pixels in place.
bool RasterImage::fromPackedDib(const uint8_t* data, size_t size)
{
    if (!data || size < sizeof(dib::BITMAPINFOHEADER)) {
        setLastError("Invalid DIB: header too short");
        return false;
    }
    dib::BITMAPINFOHEADER h;
    // Copied out because data may not be aligned for the structure.
    std::memcpy(&h, data, sizeof h);
    // Longer headers are accepted. Since biSize cannot exceed size, size - offset below does not
    // wrap.
    if (h.biSize < sizeof h || h.biSize > size) {
        setLastError("Invalid DIB: bad header size");
        return false;
    }
    const uint32_t bpp = h.biBitCount;
    const uint32_t comp = h.biCompression;
    // INT32_MIN has no positive counterpart, so negating it for a top-down image would overflow.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) {
        setLastError("Invalid DIB: bad dimensions");
        return false;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        setLastError("Unsupported DIB: bit count");
        return false;
    }
    const bool topDown = h.biHeight < 0;
    const uint32_t W = uint32_t(h.biWidth);
    const uint32_t H = topDown ? uint32_t(-h.biHeight) : uint32_t(h.biHeight);
    const bool okComp = comp == kRgb || (comp == kRle8 && bpp == 8) || (comp == kRle4 && bpp == 4)
                        || (comp == kBitFields && (bpp == 16 || bpp == 32));
    if (!okComp) {
        setLastError("Unsupported DIB: compression");
        return false;
    }
    if (topDown && (comp == kRle8 || comp == kRle4)) {
        setLastError("Invalid DIB: run-length data must be bottom-up");
        return false;
    }

    // Masks: inside a longer header, or three words behind a 40-byte one.
    size_t offset = h.biSize;
    uint32_t masks[3] = {0, 0, 0};
    if (comp == kBitFields) {
        // The masks start right behind the 40 basic header bytes in both layouts. With a 40-byte
        // header they are extra data and move the palette offset by 12; a longer header must reach
        // at least 52 bytes to contain them.
        const uint8_t* m = data + sizeof h;
        if (h.biSize == sizeof h) {
            if (size - offset < 12) {
                setLastError("Invalid DIB: truncated colour masks");
                return false;
            }
            offset += 12;
        } else if (h.biSize < sizeof h + 12) {
            setLastError("Invalid DIB: bad header size");
            return false;
        }
        masks[0] = readU32(m);
        masks[1] = readU32(m + 4);
        masks[2] = readU32(m + 8);
        if (!masks[0] && !masks[1] && !masks[2]) {
            setLastError("Invalid DIB: empty colour masks");
            return false;
        }
    }

    // Zero means a full palette up to 8 bits, for instance 16 entries at 4 bits. At higher depths
    // a palette is merely stepped over to reach the pixels.
    uint64_t colours = h.biClrUsed;
    if (bpp <= 8) {
        if (colours == 0)
            colours = 1u << bpp;
        if (colours > (1u << bpp)) {
            setLastError("Invalid DIB: too many palette entries");
            return false;
        }
    } else if (colours > 256) {
        setLastError("Invalid DIB: too many palette entries");
        return false;
    }
    if (colours * 4 > size - offset) {
        setLastError("Invalid DIB: truncated palette");
        return false;
    }
    const uint8_t* palette = data + offset;
    offset += size_t(colours) * 4;
    const uint8_t* bits = data + offset;
    size_t bitsSize = size - offset;

    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, rounded up to 16 bytes. The
    // 64-bit type holds both this product and srcRow * H for the largest dimensions.
    const uint64_t srcRow = ((uint64_t(W) * bpp + 31) >> 5) * 4;
    if (comp == kRgb || comp == kBitFields) {
        if (srcRow * H > bitsSize) {
            setLastError("Invalid DIB: truncated pixel data");
            return false;
        }
    } else if (h.biSizeImage != 0 && h.biSizeImage < bitsSize) {
        // The length of run-length data does not follow from the dimensions, so biSizeImage may
        // shorten the input but not extend it past the buffer.
        bitsSize = h.biSizeImage;
    }

    RasterImage work(imageType());
    if (!work.allocate(W, H, bpp, imageType())) {
        setLastError(work.lastError());
        return false;
    }
    if (bpp <= 8)
        work.setPaletteEntries(reinterpret_cast<const dib::RGBQUAD*>(palette), uint32_t(colours));

    if (comp == kRle8 || comp == kRle4) {
        // Run-length data is bottom-up, like the rows of work, so it is decoded straight from row
        // 0 on.
        const rle::Result r = comp == kRle8
            ? rle::decode8(bits, bitsSize, work.pixelBits(0), work.rowBytes(), W, H)
            : rle::decode4(bits, bitsSize, work.pixelBits(0), work.rowBytes(), W, H);
        if (r != rle::Result::Ok) {
            setLastError(r == rle::Result::Truncated ? "Invalid DIB: truncated run-length data"
                                                     : "Invalid DIB: corrupt run-length data");
            return false;
        }
    } else {
        const bitfields::Masks m(bpp, masks[0], masks[1], masks[2]);
        for (uint32_t i = 0; i < H; ++i) {
            const uint8_t* src = bits + size_t(srcRow) * i;
            // Row 0 of work is the bottom row, so top-down input is flipped: with H = 3, source
            // row 0 goes to row 2.
            uint8_t* dst = work.pixelBits(topDown ? H - 1 - i : i);
            if (bpp == 16 || bpp == 32)
                bitfields::unpackRow(src, dst, W, bpp, m);
            else
                std::memcpy(dst, src, work.rowBytes());
        }
    }
    work.setXDpi(dpiFromPelsPerMeter(h.biXPelsPerMeter));
    work.setYDpi(dpiFromPelsPerMeter(h.biYPelsPerMeter));
    // Comes after the DPI setters so that the copied header includes their values.
    work.writeHeaderCopy();
    return takeOver(work);
}

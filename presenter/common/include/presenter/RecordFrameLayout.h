#pragma once
// Shape of a packed bitmap frame as a BITMAPINFOHEADER describes it: rows
// padded to 4 bytes, bottom-up for a positive height.

#include "imaging/DibTypes.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace recording {

struct FrameLayout {
    int width = 0;
    int height = 0;  // always positive; bottomUp tells the row order
    int bitsPerPixel = 0;
    bool bottomUp = true;
    size_t stride = 0;  // bytes per row, a multiple of 4
    size_t bytes = 0;   // stride x height

    // Invalid (valid() false) unless the width is above 0, the height not 0,
    // the depth 24 or 32 bits, and biSizeImage is 0 or holds every row.
    static FrameLayout of(const dib::BITMAPINFOHEADER& header);
    bool valid() const { return bytes > 0; }
};

// Bytes of one padded row: ((width x bits + 31) / 32) x 4.
size_t paddedRowBytes(int width, int bitsPerPixel);

// Header of a bottom-up 24-bit frame of this size (no compression, image size filled).
dib::BITMAPINFOHEADER bottomUpBgrHeader(int width, int height);

// Writes the picture into a frame of this layout: BGR (or BGRA) bytes in the
// layout's row order and padding. A picture of another size is cut or padded
// with black at the right and bottom. False when the layout is invalid or the
// target is smaller than layout.bytes.
bool copyImageToFrame(const QImage& picture, const FrameLayout& layout, uint8_t* target, size_t targetBytes);

// The frame as a top-down picture (RGB888), for checks and previews.
QImage frameToImage(const FrameLayout& layout, const uint8_t* frame);

}  // namespace recording

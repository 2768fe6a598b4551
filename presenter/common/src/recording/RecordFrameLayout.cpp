/*
 * Works out how an uncompressed 24- or 32-bit bitmap lies in memory and copies pictures between
 * that form and QImage. A layout derived from a header carries the stride, total size and row
 * direction, and both copy functions rely on it instead of reading the header again. Unsupported
 * headers yield a default layout, which callers must test with valid().
 */
#include "presenter/RecordFrameLayout.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace recording {

size_t paddedRowBytes(int width, int bitsPerPixel)
{
    if (width <= 0 || bitsPerPixel <= 0)
        return 0;
    // Rows are rounded up to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4
    // gives 16 bytes for 15 used.
    return (size_t(width) * size_t(bitsPerPixel) + 31) / 32 * 4;
}

FrameLayout FrameLayout::of(const dib::BITMAPINFOHEADER& header)
{
    FrameLayout layout;
    // The smallest int32_t is refused because negating it below would overflow.
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == std::numeric_limits<int32_t>::min()
        || (header.biBitCount != 24 && header.biBitCount != 32))
        return layout;
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const size_t stride = paddedRowBytes(header.biWidth, header.biBitCount);
    // Keeps the total within 32 bits, the width of biSizeImage, and divides so that the test
    // itself cannot overflow.
    if (stride > std::numeric_limits<uint32_t>::max() / size_t(height))
        return layout;
    const size_t bytes = stride * size_t(height);
    // Zero is accepted as "not stated"; a stated size too small for the rows is refused.
    if (header.biSizeImage != 0 && header.biSizeImage < bytes)
        return layout;
    layout.width = header.biWidth;
    layout.height = height;
    layout.bitsPerPixel = header.biBitCount;
    layout.bottomUp = header.biHeight > 0;
    layout.stride = stride;
    layout.bytes = bytes;
    return layout;
}

dib::BITMAPINFOHEADER bottomUpBgrHeader(int width, int height)
{
    dib::BITMAPINFOHEADER header{};
    header.biSize = sizeof(dib::BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = 0;
    header.biSizeImage = uint32_t(paddedRowBytes(width, 24) * size_t(std::max(height, 0)));
    return header;
}

bool copyImageToFrame(const QImage& picture, const FrameLayout& layout, uint8_t* target, size_t targetBytes)
{
    if (!layout.valid() || !target || targetBytes < layout.bytes)
        return false;
    const QImage::Format format = layout.bitsPerPixel == 32 ? QImage::Format_ARGB32 : QImage::Format_BGR888;
    // A picture of another size is not scaled: it is cut at the right and bottom, or extended
    // there with empty pixels.
    QImage source = picture.size() == QSize(layout.width, layout.height)
        ? picture.convertToFormat(format)
        : picture.copy(0, 0, layout.width, layout.height).convertToFormat(format);
    // A null picture still produces a frame, a black one.
    if (source.isNull()) {
        source = QImage(layout.width, layout.height, format);
        source.fill(Qt::black);
    }
    const size_t rowBytes = size_t(layout.width) * size_t(layout.bitsPerPixel / 8);
    for (int y = 0; y < layout.height; ++y) {
        uint8_t* row = target + layout.stride * size_t(layout.bottomUp ? layout.height - 1 - y : y);
        std::memcpy(row, source.constScanLine(y), rowBytes);
        // Clears the row padding so that no old bytes of the target stay in the frame.
        std::memset(row + rowBytes, 0, layout.stride - rowBytes);
    }
    return true;
}

QImage frameToImage(const FrameLayout& layout, const uint8_t* frame)
{
    if (!layout.valid() || !frame)
        return QImage();
    const QImage::Format format = layout.bitsPerPixel == 32 ? QImage::Format_ARGB32 : QImage::Format_BGR888;
    QImage image(layout.width, layout.height, format);
    const size_t rowBytes = size_t(layout.width) * size_t(layout.bitsPerPixel / 8);
    for (int y = 0; y < layout.height; ++y)
        std::memcpy(image.scanLine(y), frame + layout.stride * size_t(layout.bottomUp ? layout.height - 1 - y : y),
                    rowBytes);
    return image.convertToFormat(QImage::Format_RGB888);
}

}  // namespace recording

// Pictures, pixmaps and icons as input (the bitmap and icon bridges).
#include <imaging/RasterImage.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>

// Turns Qt images, pixmaps and icons into the pixels of this object. Each path fills a local image
// called work and hands it to takeOver as its last step, so a failure before that leaves the
// current pixels alone and sets at most the last error. The pixmap form converts to QImage and
// goes on through the image form, which can also map the result to a caller's palette. The two
// icon forms write 24-bit colour plus an alpha plane, which has to exist before the pixel loop
// stores alpha.
bool RasterImage::fromBitmap(const QImage& bitmap, const dib::RGBQUAD* palette, uint32_t count)
{
    RasterImage work(imageType());
    if (bitmap.isNull() || !work.fromQImage(bitmap)) {
        setLastError("GetDIBits failed");
        return false;
    }
    if (palette && count) {
        const uint32_t n = std::min<uint32_t>(count, 256);
        // Picks the smallest indexed depth that holds n entries: 2 give 1 bit, 16 give 4 bits, 17
        // give 8 bits.
        const uint32_t bpp = n <= 2 ? 1 : n <= 16 ? 4 : 8;
        // An indexed picture is widened to 24 bits first; if that fails, lowerBitDepth is not
        // called.
        if ((work.isIndexed() && !work.widenBitDepth(24)) || !work.lowerBitDepth(bpp, palette, n)) {
            setLastError("GetDIBits failed");
            return false;
        }
    }
    return takeOver(work);
}

bool RasterImage::fromBitmap(const QPixmap& bitmap, const dib::RGBQUAD* palette, uint32_t count)
{
    if (bitmap.isNull()) {
        setLastError("GetDIBits failed");
        return false;
    }
    return fromBitmap(bitmap.toImage(), palette, count);
}

bool RasterImage::fromIcon(const QIcon& icon, int width, int height)
{
    if (icon.isNull() || width <= 0 || height <= 0) {
        setLastError("Invalid icon");
        return false;
    }
    // QIcon may return a pixmap smaller than the size asked for, so everything below takes its
    // dimensions from picture, not from width and height.
    const QImage picture = icon.pixmap(QSize(width, height)).toImage().convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) {
        setLastError("Invalid icon");
        return false;
    }
    RasterImage work(imageType());
    if (!work.allocate(uint32_t(picture.width()), uint32_t(picture.height()), 24, imageType())) {
        setLastError(work.lastError());
        return false;
    }
    // The call's outcome is read from alpha_ afterwards.
    work.createAlpha();
    if (!work.alpha_)
        return false;
    const int H = picture.height();
    for (int y = 0; y < H; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        // QImage counts rows from the top while stored rows run upward: with H = 32, row 0 goes to
        // stored row 31.
        const int32_t sy = H - 1 - y;
        for (int x = 0; x < picture.width(); ++x) {
            work.setColourAt(x, sy, dib::RGBQUAD{uint8_t(qBlue(s[x])), uint8_t(qGreen(s[x])), uint8_t(qRed(s[x])),
                                                 uint8_t(qAlpha(s[x]))}, true);
        }
    }
    return takeOver(work);
}

bool RasterImage::fromIconBitmaps(const QImage& colour, const QImage& mask)
{
    // The sizes must agree because one x and y index both pictures below.
    if (colour.isNull() || mask.isNull() || mask.size() != colour.size()) {
        setLastError("Invalid icon");
        return false;
    }
    const QImage picture = colour.convertToFormat(QImage::Format_ARGB32);
    // Both conversions give 32 bits per pixel, so scan lines can be read as QRgb whatever the
    // depth of the inputs; a monochrome mask becomes black or white.
    const QImage bits = mask.convertToFormat(QImage::Format_RGB32);
    RasterImage work(imageType());
    if (!work.allocate(uint32_t(picture.width()), uint32_t(picture.height()), 24, imageType())) {
        setLastError(work.lastError());
        return false;
    }
    work.createAlpha();
    if (!work.alpha_)
        return false;
    const int H = picture.height();
    for (int y = 0; y < H; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const QRgb* m = reinterpret_cast<const QRgb*>(bits.constScanLine(y));
        const int32_t sy = H - 1 - y;
        for (int x = 0; x < picture.width(); ++x) {
            // A set (white) mask pixel lets the background show through.
            const uint8_t a = qGray(m[x]) >= 128 ? 0 : uint8_t(qAlpha(s[x]));
            work.setColourAt(x, sy, dib::RGBQUAD{uint8_t(qBlue(s[x])), uint8_t(qGreen(s[x])), uint8_t(qRed(s[x])), a},
                             true);
        }
    }
    return takeOver(work);
}

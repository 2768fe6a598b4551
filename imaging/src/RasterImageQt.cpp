// Conversion to and from QImage (top-down).
#include <imaging/RasterImage.h>

#include <QImage>
#include <QVector>

#include <cmath>
#include <cstring>

using dib::RGBQUAD;

// Converts between this bottom-up, blue-first storage and QImage, whose rows run from the top.
// Both directions therefore map row y to H - 1 - y and reorder the colour bytes of 24-bit pixels.
// Depths up to 8 bits stay indexed and carry their palette as a colour table, while 24-bit images
// use RGB888, or ARGB32 when there is an alpha plane. Resolution is passed along in dots per metre
// on export and turned into DPI on import. Export yields a null QImage when there is no DIB or Qt
// cannot allocate; import returns false on failure.
QImage RasterImage::toQImage() const
{
    if (!dib_)
        return QImage();
    const int W = width();
    const int H = height();
    const int bpp = bitsPerPixel();

    if (bpp == 24) {
        if (alpha_) {
            // ARGB32 is the non-premultiplied format, so colour bytes are copied unscaled beside
            // their alpha.
            QImage img(W, H, QImage::Format_ARGB32);
            if (img.isNull())
                return img;
            for (int y = 0; y < H; ++y) {
                const int sy = H - 1 - y;
                // The alpha plane is stored bottom-up like the pixels, so both reads use sy.
                const uint8_t* s = pixelBits(uint32_t(sy));
                QRgb* d = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < W; ++x, s += 3)
                    d[x] = qRgba(s[2], s[1], s[0], alphaAtUnchecked(x, sy));
            }
            img.setDotsPerMeterX(header_.biXPelsPerMeter);
            img.setDotsPerMeterY(header_.biYPelsPerMeter);
            return img;
        }
        QImage img(W, H, QImage::Format_RGB888);
        if (img.isNull())
            return img;
        for (int y = 0; y < H; ++y) {
            const uint8_t* s = pixelBits(uint32_t(H - 1 - y));
            uint8_t* d = img.scanLine(y);
            for (int x = 0; x < W; ++x, s += 3, d += 3) {
                // RGB888 keeps red in the first byte, while the DIB keeps blue there.
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
        }
        img.setDotsPerMeterX(header_.biXPelsPerMeter);
        img.setDotsPerMeterY(header_.biYPelsPerMeter);
        return img;
    }

    QVector<QRgb> table;
    for (uint32_t i = 0; i < header_.biClrUsed; ++i) {
        const RGBQUAD c = paletteEntry(i);
        // qRgb() sets alpha to 255, so the table is opaque whatever the reserved bytes hold.
        table.append(qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue));
    }
    // QImage has no 4-bit indexed format, so 4-bit images are widened to one byte per pixel.
    QImage img(W, H, bpp == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
    if (img.isNull())
        return img;
    img.setColorTable(table);
    for (int y = 0; y < H; ++y) {
        const int sy = H - 1 - y;
        uint8_t* d = img.scanLine(y);
        if (bpp == 1) {
            // Both sides put the leftmost pixel in the top bit, so whole bytes can be copied. A
            // width of 10 needs (10 + 7) / 8 = 2 bytes.
            std::memcpy(d, pixelBits(uint32_t(sy)), size_t((W + 7) / 8));
        } else if (bpp == 8) {
            std::memcpy(d, pixelBits(uint32_t(sy)), size_t(W));
        } else {
            // Unpacks one index per pixel; x and sy stay within the image, so the unchecked read
            // is sufficient.
            for (int x = 0; x < W; ++x)
                d[x] = indexAtUnchecked(x, sy);
        }
    }
    img.setDotsPerMeterX(header_.biXPelsPerMeter);
    img.setDotsPerMeterY(header_.biYPelsPerMeter);
    return img;
}

bool RasterImage::fromQImage(const QImage& image)
{
    if (image.isNull())
        return false;
    const int W = image.width();
    const int H = image.height();
    const QImage::Format fmt = image.format();

    if (fmt == QImage::Format_Mono || fmt == QImage::Format_MonoLSB || fmt == QImage::Format_Indexed8) {
        const bool mono = fmt != QImage::Format_Indexed8;
        // MonoLSB keeps the leftmost pixel in the lowest bit; converting first gives the bit order
        // that the row copy below relies on.
        const QImage src = fmt == QImage::Format_MonoLSB ? image.convertToFormat(QImage::Format_Mono) : image;
        if (!allocate(uint32_t(W), uint32_t(H), mono ? 1 : 8, 0))
            return false;
        const QVector<QRgb> table = src.colorTable();
        // Bounded by both tables, so a colour table longer than the allocated palette is cut off.
        for (int i = 0; i < table.size() && i < int(header_.biClrUsed); ++i)
            setPaletteEntry(uint8_t(i), uint8_t(qRed(table[i])), uint8_t(qGreen(table[i])),
                            uint8_t(qBlue(table[i])));
        for (int y = 0; y < H; ++y)
            std::memcpy(pixelBits(uint32_t(H - 1 - y)), src.constScanLine(y), mono ? size_t((W + 7) / 8) : size_t(W));
    } else {
        const bool withAlpha = image.hasAlphaChannel();
        // Reducing all other formats to two layouts keeps the loops simple. ARGB32 also undoes
        // premultiplied colours.
        const QImage src = image.convertToFormat(withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
        if (src.isNull() || !allocate(uint32_t(W), uint32_t(H), 24, 0))
            return false;
        if (withAlpha) {
            // The plane must exist before the loop, which writes to alpha_ directly. On failure
            // the image is already reallocated, so its previous content is gone.
            createAlpha();
            if (!alpha_)
                return false;
        }
        for (int y = 0; y < H; ++y) {
            const int sy = H - 1 - y;
            uint8_t* d = pixelBits(uint32_t(sy));
            if (withAlpha) {
                const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
                for (int x = 0; x < W; ++x, d += 3) {
                    d[0] = uint8_t(qBlue(s[x]));
                    d[1] = uint8_t(qGreen(s[x]));
                    d[2] = uint8_t(qRed(s[x]));
                    // Indexed with sy, so that alpha lands on the same stored row as the colour
                    // bytes.
                    alpha_[size_t(sy) * size_t(W) + size_t(x)] = uint8_t(qAlpha(s[x]));
                }
            } else {
                const uint8_t* s = src.constScanLine(y);
                for (int x = 0; x < W; ++x, s += 3, d += 3) {
                    d[0] = s[2];
                    d[1] = s[1];
                    d[2] = s[0];
                }
            }
        }
    }
    // One inch is 0.0254 m: 3780 dots per metre gives 96.01, rounded to 96 DPI. A value of zero or
    // less is not passed on.
    if (image.dotsPerMeterX() > 0)
        setXDpi(int32_t(std::lround(image.dotsPerMeterX() * 0.0254)));
    if (image.dotsPerMeterY() > 0)
        setYDpi(int32_t(std::lround(image.dotsPerMeterY() * 0.0254)));
    return true;
}

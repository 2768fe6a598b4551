/*
 * Reads barcodes from a QImage with zbar. GetQR brings the picture into a 32-bit format, wraps it
 * in a BarcodeImage, converts that to greyscale and scans it. BarcodeImage lends the picture's
 * pixels to zbar without copying them, so it keeps its own QImage alive for as long as the zbar
 * image exists.
 */
#include "presenter/BarcodeImage.h"

#include <imaging/RasterImage.h>

#include <zbar.h>
#include <zbar/Exception.h>

namespace presenter {

using namespace zbar;

namespace {
bool isBgr4Format(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}
// Does nothing because the pixels belong to picture_; zbar must not free them.
void keepPixels(zbar_image_t *) {}
}  // namespace

BarcodeImage::BarcodeImage(const QImage &image)
    : image_(zbar_image_create()), picture_(image), raster_(std::make_unique<RasterImage>(0u))
{
    try {
        if (!isBgr4Format(picture_.format()))
            throw zbar::FormatError();
        const unsigned bpl = unsigned(picture_.bytesPerLine());
        // The width comes from the row length: 400 bytes make 100 pixels. A row of 402 bytes also
        // gives 100, and the check below rejects it because 100 * 4 is not 402.
        const unsigned width = bpl / 4;
        const unsigned height = unsigned(picture_.height());
        zbar_image_set_size(image_, width, height);
        zbar_image_set_format(image_, zbar_fourcc('B', 'G', 'R', '4'));
        const unsigned long bytes = static_cast<unsigned long>(picture_.sizeInBytes());
        zbar_image_set_data(image_, picture_.constBits(), bytes, keepPixels);
        if (width * 4 != bpl || static_cast<unsigned long long>(width) * height * 4 > bytes)
            throw zbar::FormatError();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the zbar image has to be released
        // here.
        zbar_image_set_data(image_, nullptr, 0, nullptr);
        zbar_image_destroy(image_);
        image_ = nullptr;
        throw;
    }
}

BarcodeImage::~BarcodeImage()
{
    if (image_) {
        // Detaches the borrowed pixels first; picture_ still owns them and is destroyed after this
        // body.
        zbar_image_set_data(image_, nullptr, 0, nullptr);
        zbar_image_destroy(image_);
    }
}

QString GetQR(const QImage &picture)
{
    if (picture.isNull())
        return QString();
    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    // ZBAR_NONE applies the setting to every symbology, so other barcodes than QR codes are read
    // too.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);

    QImage source = picture;
    if (!isBgr4Format(source.format()))
        source = source.convertToFormat(QImage::Format_RGB32);

    QString result;
    {
        BarcodeImage image(source);
        zbar_image_scanner_recycle_image(scanner, image.handle());
        // The scanner works on greyscale only. A failed conversion gives null, and the result
        // stays empty.
        zbar_image_t *grey = zbar_image_convert(image.handle(), zbar_fourcc('Y', '8', '0', '0'));
        if (grey) {
            if (zbar_scan_image(scanner, grey) > 0) {
                const zbar_symbol_set_t *symbols = zbar_image_get_symbols(grey);
                for (const zbar_symbol_t *s = zbar_symbol_set_first_symbol(symbols); s; s = zbar_symbol_next(s)) {
                    const char *data = zbar_symbol_get_data(s);
                    const unsigned len = zbar_symbol_get_data_length(s);
                    // Each symbol replaces the one before, so with several codes in the picture
                    // the last of the set is returned.
                    result = QString::fromUtf8(data, int(len));
                }
            }
            zbar_image_destroy(grey);
        }
    }
    zbar_image_scanner_destroy(scanner);
    return result;
}

}  // namespace presenter

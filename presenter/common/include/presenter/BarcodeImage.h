#pragma once
// Barcode and QR code reading with zbar. BarcodeImage presents a 32-bit
// QImage to zbar as "BGR4" without copying its pixels; GetQR returns the text
// of the last symbol zbar reports.

#include <QImage>
#include <QString>

#include <memory>

namespace zbar {
struct zbar_image_s;
}
class RasterImage;

namespace presenter {

class BarcodeImage {
public:
    // Formats RGB32, ARGB32 and ARGB32 premultiplied; throws
    // zbar::FormatError for any other format or a row stride that is not
    // width x 4.
    explicit BarcodeImage(const QImage &image);
    ~BarcodeImage();
    BarcodeImage(const BarcodeImage &) = delete;
    BarcodeImage &operator=(const BarcodeImage &) = delete;

    zbar::zbar_image_s *handle() const { return image_; }

private:
    zbar::zbar_image_s *image_ = nullptr;
    QImage picture_;  // keeps the pixels alive while zbar reads them
    std::unique_ptr<RasterImage> raster_;
};

// The data of the last symbol zbar finds in `picture` (all symbologies), as
// UTF-8 text; empty when there is none.
QString GetQR(const QImage &picture);

}  // namespace presenter

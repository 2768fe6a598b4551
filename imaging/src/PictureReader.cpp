/*
 * Decodes a picture file after judging its size from the header alone, so an oversized picture is
 * turned away before memory is spent on its pixels. readPicture refuses pictures above one pixel
 * limit and has the reader scale down those above a separate decoding budget, which decodedSize
 * turns into a target size.
 */
#include "imaging/PictureReader.h"

#include <QCoreApplication>
#include <QImageReader>

#include <cmath>

namespace picturefile {

QSize decodedSize(const QSize &size, qint64 maxPixels)
{
    if (!size.isValid() || maxPixels <= 0 || qint64(size.width()) * size.height() <= maxPixels)
        return size;
    // Both sides shrink by the square root of the area ratio, which keeps the proportions: 4000 x
    // 3000 with a budget of 3,000,000 gives 0.5, so 2000 x 1500.
    const double factor = std::sqrt(double(maxPixels) / (double(size.width()) * double(size.height())));
    QSize out(qMax(1, int(std::floor(size.width() * factor))), qMax(1, int(std::floor(size.height() * factor))));
    // A side held at one pixel (or rounding) may leave too many: the longer
    // side gives way.
    if (qint64(out.width()) * out.height() > maxPixels) {
        // For 10000 x 1 and a budget of 100 the factor 0.1 gives 1000 x 1, still too many, so the
        // width becomes 100.
        if (out.width() >= out.height())
            out.setWidth(int(qMax<qint64>(1, maxPixels / out.height())));
        else
            out.setHeight(int(qMax<qint64>(1, maxPixels / out.width())));
    }
    return out;
}

QString tooLargeText(const QSize &size, qint64 maxPixels)
{
    return QCoreApplication::translate("picturefile",
                                       "The picture is too large to open: %1 x %2 pixels (at most %3 million pixels).")
        .arg(size.width())
        .arg(size.height())
        .arg(double(maxPixels) / 1e6, 0, 'g', 4);
}

PictureRead readPicture(const QString &path, qint64 maxDecodedPixels, bool autoTransform, qint64 maxPixels)
{
    PictureRead out;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(autoTransform);
    out.fullSize = reader.size();  // from the header only
    if (!out.fullSize.isValid()) {
        out.error = reader.canRead() ? QCoreApplication::translate("picturefile", "The picture's size cannot be read.")
                                     : reader.errorString();
        return out;
    }
    if (qint64(out.fullSize.width()) * out.fullSize.height() > maxPixels) {
        out.tooLarge = true;
        out.error = tooLargeText(out.fullSize, maxPixels);
        return out;
    }
    const QSize wanted = decodedSize(out.fullSize, maxDecodedPixels);
    if (wanted != out.fullSize) {
        reader.setScaledSize(wanted);
        out.scaled = true;
    }
    if (!reader.read(&out.image)) {
        // A failed read may leave part of a picture behind; callers get a null image instead.
        out.image = QImage();
        out.error = reader.errorString();
    }
    return out;
}

}  // namespace picturefile

#pragma once
// Opening a picture the user picked: the header is read first, a picture over
// the suite's pixel limit is refused undecoded with a reason, and one larger
// than the caller needs is decoded scaled down.

#include <QImage>
#include <QSize>
#include <QString>

namespace picturefile {

// The most pixels a picture may have to be opened at all (10000 x 10000).
constexpr qint64 kMaxPicturePixels = 100LL * 1000 * 1000;

struct PictureRead {
    QImage image;      // null when refused or unreadable
    QSize fullSize;    // the size the header gives (invalid when unreadable)
    bool scaled = false;
    bool tooLarge = false;  // refused: more pixels than the limit
    QString error;     // why there is no picture
};

// Reads the picture at `path`. More than `maxPixels` pixels: refused. More
// than `maxDecodedPixels` (0: no bound): decoded scaled down, aspect ratio
// kept, to at most that many pixels. `autoTransform` applies the picture's
// own orientation.
PictureRead readPicture(const QString &path, qint64 maxDecodedPixels = 0, bool autoTransform = false,
                        qint64 maxPixels = kMaxPicturePixels);

// The size a picture of `size` is decoded at to hold at most `maxPixels`
// pixels (its own size when it already does; 0: no bound).
QSize decodedSize(const QSize &size, qint64 maxPixels);

// The message for a refused picture.
QString tooLargeText(const QSize &size, qint64 maxPixels = kMaxPicturePixels);

}  // namespace picturefile

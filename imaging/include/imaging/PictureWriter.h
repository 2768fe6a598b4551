#pragma once
// The one picture-file writer of the suite. Every write goes into a temporary
// file in the target's folder and replaces the target only when complete, so a
// failed or interrupted write leaves an existing file as it was.
//
// JPEG, BMP, PNG and TIFF are encoded by Qt's writers; GIF (LZW, one frame,
// at most 256 colours) and TGA (uncompressed true colour) by this library.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace picturefile {

enum class Format { Unknown, Jpeg, Bmp, Png, Tiff, Gif, Tga };

// The format a file suffix names, case-insensitive: jpg/jpeg, bmp, png,
// tif/tiff, gif, tga; Unknown for anything else.
Format formatForSuffix(const QString &suffix);
// The format of a path's last suffix.
Format formatForPath(const QString &path);

// A one-frame GIF: pictures with a colour table (grey, one-bit, at most 256
// colours) keep their colours exactly, others are reduced to the 256 colours
// that keep them closest (no dithering).
// Alpha is dropped. Empty (with `error` set) for a null picture or a side
// beyond 65535.
QByteArray encodeGif(const QImage &image, QString *error = nullptr);

// An uncompressed true-colour TGA, rows top-down: 24 bits a pixel, 32 when
// the picture has an alpha channel. Empty (with `error` set) for a null
// picture or a side beyond 65535.
QByteArray encodeTga(const QImage &image, QString *error = nullptr);

// The encoded bytes of any format, as writePicture would store them.
QByteArray encodePicture(const QImage &image, Format format, int quality = -1, QString *error = nullptr);

// Writes `image` to `path` in `format` (JPEG quality `quality`, -1 for the
// writer's default). False, with `error` set and the target untouched, for a
// null picture, an unknown format, a failed write or a target the user made
// read-only (FileReplacement.h).
bool writePicture(const QString &path, const QImage &image, Format format, int quality = -1,
                  QString *error = nullptr);
// The same with the format of the path's suffix.
bool writePicture(const QString &path, const QImage &image, int quality = -1, QString *error = nullptr);

// Replaces `target` by the complete file `source` (same folder) in one rename.
// False, with `error` set, when the target is read-only (FileReplacement.h)
// or the rename fails; `source` is then removed.
bool replaceFile(const QString &source, const QString &target, QString *error = nullptr);

}  // namespace picturefile

#pragma once
// Writing a picture file safely: into a temporary file in the same folder,
// renamed over the target only when complete, so a failed or interrupted
// write never leaves a half-written picture.

#include <QImage>
#include <QString>

// Writes `image` to `path` in the format of its extension (jpg, bmp, png, tif,
// gif, tga; JPEG quality `quality`, -1 for the default) through the suite's
// picture writer. False, with the target untouched and `error` set, when the
// format is unknown or the file cannot be written.
bool writePictureFile(const QString &path, const QImage &image, int quality = -1, QString *error = nullptr);

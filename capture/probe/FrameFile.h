#pragma once
// Frames written to disk by the probe.

#include <QImage>
#include <QString>

// Writes `image` as PNG through a temporary file in the target's folder that
// replaces `path` only once complete and flushed. False with `error` set when
// anything fails (full disk, missing folder...); an earlier file is kept then.
bool writePngFile(const QImage& image, const QString& path, QString* error);

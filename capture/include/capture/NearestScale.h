#pragma once
// Nearest-pixel shrinking, pixel for pixel as QImage::scaled does it with
// Qt::FastTransformation, without a painter: a gather of whole pixels.

#include <QImage>
#include <QSize>

#include <cstddef>
#include <vector>

namespace capture {

// For each of `to` pixels along an axis `from` pixels long (0 < to <=
// from), the index of the source pixel Qt's fast scaling takes: its 16.16
// fixed-point steps from the first pixel's centre. Empty when out of range.
std::vector<int> nearestIndices(int from, int to);

// `picture` scaled to `size` with Qt::FastTransformation, as RGB32. An RGB32
// picture made no larger is gathered directly; anything else is scaled by Qt
// and converted (ARGB32 is kept as it is).
QImage scaledNearest(const QImage &picture, const QSize &size);

// The grey levels (QImageToGrayIplImage's) of the pixels scaledNearest takes,
// written to `grey` in rows `stride` bytes apart. False, writing nothing,
// unless `picture` is RGB32 and `size` is no larger on either axis.
bool greyNearest(const QImage &picture, const QSize &size, unsigned char *grey, std::size_t stride);

}  // namespace capture

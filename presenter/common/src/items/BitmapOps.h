#pragma once
// One-bit bitmap helpers of the shape items. A bitmap of a size below 1 is
// null; painting on it is skipped.

#include <QBitmap>
#include <QPoint>

#include <memory>

namespace BitmapOps {

// A width x height bitmap with every pixel Qt::color0 (null below 1 x 1).
std::unique_ptr<QBitmap> blank(int width, int height);

// Sets in `target` every pixel that is set in `source` placed at `offset`.
void drawSetPixels(QBitmap &target, const QBitmap &source, QPoint offset);

// True when some pixel is Qt::color1.
bool hasSetPixel(const QBitmap &bitmap);

} // namespace BitmapOps

#pragma once
// Test pictures and counts over their pixels.

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

namespace suite_test {

// Four coloured quarters: red, green / blue, yellow.
QImage quarters(int w, int h);

// Writes a white 8-bit grey PNG of w x h pixels straight to `path`, a row at
// a time, so that a picture far larger than memory would hold once decoded
// costs only its small file. False when it cannot be written.
bool writeLargePng(const QString &path, int w, int h);

// Some pixel of the picture is darker than middle grey.
bool hasDarkPixel(const QImage &image);

// Share of the points of `area`, every `step`-th pixel across and down, for
// which `test(x, y)` holds; points inside `skip` count in neither sum. Zero
// for an empty area.
double pointShare(const QRect &area, int step, const std::function<bool(int x, int y)> &test,
                  const QRect &skip = QRect());

// Share of the pixels of `area` whose colour passes `test`.
double pixelShare(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &test, int step = 1);

// Colours among the pixels of `area` (every `step`-th across and down, the
// part inside the image), each ANDed with `mask` first.
int distinctColours(const QImage &image, const QRect &area, int step = 1, QRgb mask = 0xffffffffu);

}  // namespace suite_test

/*
 * Draws the preview's simple elements straight into a QImage: a flat background, centred text, a
 * centred rectangle, a smoothed line and an overall dimming. Null images are left alone, and the
 * functions that return a bool report false for input they do not handle. The line is drawn pixel
 * by pixel through a blending helper, which also does the clipping, while the text and the
 * rectangle go through QPainter.
 */
#include "capture/PreviewDrawing.h"

#include <QPainter>

#include <cstdint>
#include <cstdlib>

namespace capture {

QRgb previewBackground() { return qRgb(192, 192, 192); }

void fillPreviewBackground(QImage& target) {
  if (!target.isNull()) target.fill(QColor(previewBackground()));
}

bool drawCentredText(QImage& target, const QString& text) {
  if (target.isNull()) return false;
  fillPreviewBackground(target);
  QPainter p(&target);
  p.setPen(QColor(255, 0, 0));
  p.drawText(target.rect(), Qt::AlignCenter, text);
  return true;
}

void fillCentredRect(QImage& target, QPoint centre, QSize size, QColor colour) {
  if (target.isNull() || size.isEmpty()) return;
  // The halves round down: a width of 5 around x = 10 covers 8 to 12, a width of 4 covers 8 to 11.
  const QRect r(centre - QPoint(size.width() / 2, size.height() / 2), size);
  QPainter p(&target);
  p.fillRect(r, colour);
}

namespace {

// Blends one pixel toward `colour` by w of `top` levels.
void blendPixel(QImage& target, int x, int y, QRgb colour, int w, int top) {
  if (w <= 0 || x < 0 || y < 0 || x >= target.width() || y >= target.height()) return;
  const QRgb bg = target.pixel(x, y);
  // Adding top / 2 rounds to nearest: 192 toward 0 with w = 5 of 15 gives 1927 / 15 = 128. At w =
  // top the result is exactly the new colour.
  auto mix = [&](int b, int c) { return (b * (top - w) + c * w + top / 2) / top; };
  target.setPixel(x, y,
                  qRgba(mix(qRed(bg), qRed(colour)), mix(qGreen(bg), qGreen(colour)),
                        mix(qBlue(bg), qBlue(colour)), qAlpha(bg)));
}

}  // namespace

bool drawAntialiasedLine(QImage& target, QPoint from, QPoint to, QColor colour, int levels) {
  // Indexed images are refused because setPixel takes a palette index there, not a colour. At
  // least two levels keep top, the divisor in the blend, above zero.
  if (target.isNull() || target.depth() < 16 || levels < 2 || levels > 256) return false;
  const QRgb c = colour.rgb();
  const int top = levels - 1;
  const int dx = to.x() - from.x(), dy = to.y() - from.y();
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int64_t major = xMajor ? std::abs(dx) : std::abs(dy);
  const int64_t minor = xMajor ? std::abs(dy) : std::abs(dx);
  const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  // A line of one point would divide by zero below.
  if (major == 0) {
    blendPixel(target, from.x(), from.y(), c, top, top);
    return true;
  }
  for (int64_t i = 0; i <= major; ++i) {
    // Exact position: minor offset i * minor / major, remainder r of major.
    const int64_t n = i * minor;
    const int64_t q = n / major, r = n % major;
    // From (0,0) to (4,1) with top = 4, step 1 has q = 0 and r = 1, so far = 12 / 8 = 1: the pixel
    // at y = 0 gets 3 parts and the one at y = 1 gets 1.
    const int far = int((2 * r * top + major) / (2 * major));  // rounded share of the next pixel
    const int a = int(i) * majorStep;
    const int b = int(q) * minorStep;
    const int x1 = from.x() + (xMajor ? a : b), y1 = from.y() + (xMajor ? b : a);
    const int x2 = xMajor ? x1 : x1 + minorStep, y2 = xMajor ? y1 + minorStep : y1;
    blendPixel(target, x1, y1, c, top - far, top);
    blendPixel(target, x2, y2, c, far, top);
  }
  return true;
}

bool dimByLevel(QImage& image, int level) {
  if (image.isNull() || level < 0 || level > 10) return false;
  int bytes = 0;
  switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: bytes = 4; break;
    case QImage::Format_RGB888: bytes = 3; break;
    default: return false;
  }
  if (level == 10) return true;
  // Level 0 halves the colours and level 5 keeps three quarters, so 200 becomes 100 or 150. A
  // fourth byte, where there is one, stays unchanged.
  const double factor = 0.5 + level / 20.0;
  uint8_t table[256];
  for (int v = 0; v < 256; ++v) table[v] = uint8_t(int(v * factor));
  for (int y = 0; y < image.height(); ++y) {
    uchar* p = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x, p += bytes) {
      // Colour bytes: b, g, r of a 32-bit pixel; r, g, b of RGB888.
      p[0] = table[p[0]];
      p[1] = table[p[1]];
      p[2] = table[p[2]];
    }
  }
  return true;
}

}  // namespace capture

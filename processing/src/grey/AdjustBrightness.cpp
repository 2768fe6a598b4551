/*
 * Gives each pixel a new brightness in place while keeping its colour differences. The weighted
 * luma of the pixel is replaced by the level from the brightness image, and green is solved so
 * that the weighted sum meets that level. The arguments are checked before the first write, so a
 * throw leaves the image unchanged.
 */
#include "imageproc/AdjustBrightness.h"

#include <algorithm>
#include <stdexcept>

namespace imageproc {

void adjustBrightness(QImage& rgbImage, const QImage& brightness, double wr, double wb) {
  if (rgbImage.format() != QImage::Format_RGB32 && rgbImage.format() != QImage::Format_ARGB32) {
    throw std::invalid_argument("adjustBrightness: not (A)RGB32");
  }
  if (brightness.format() != QImage::Format_Indexed8 || !brightness.allGray()) {
    throw std::invalid_argument("adjustBrightness: brightness not grayscale");
  }
  if (rgbImage.size() != brightness.size()) {
    throw std::invalid_argument("adjustBrightness: image and brightness have different sizes");
  }
  // The three weights add up to 1. wr, wb and their sum must stay below 1, or the reciprocals
  // below are not finite and positive.
  const double wg = (1.0 - wr) - wb;
  const double invR = 1.0 / (1.0 - wr);
  const double invB = 1.0 / (1.0 - wb);
  const double invG = 1.0 / wg;
  auto toByte = [](double v) -> uint32_t {
    const double r = v + 0.5;
    if (!(r > 0.0)) return 0;  // also NaN
    if (r >= 255.0) return 255;
    return static_cast<uint32_t>(static_cast<int>(r));
  };
  const int w = rgbImage.width(), h = rgbImage.height();
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(rgbImage.scanLine(y));
    const uchar* bl = brightness.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = line[x];
      const double r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      const double l = bl[x];
      const double luma = g * wg + r * wr + b * wb;
      const double r2 = ((r - luma) * invR) * (1.0 - wr) + l;
      const double b2 = ((b - luma) * invB) * (1.0 - wb) + l;
      // Uses the unclamped r2 and b2. With weights 0.34375 and 0.15625, the pixel (96, 50, 64) has
      // luma 68; for l = 78 it becomes (106, 60, 74), each channel up by 10.
      const double g2 = ((l - r2 * wr) - b2 * wb) * invG;
      line[x] = (p & 0xFF000000u) | (toByte(r2) << 16) | (toByte(g2) << 8) | toByte(b2);
    }
  }
}

void adjustBrightnessByGreyWeights(QImage& rgbImage, const QImage& brightness) {
  adjustBrightness(rgbImage, brightness, 0.34375, 0.15625);
}

void adjustBrightnessByLumaWeights(QImage& rgbImage, const QImage& brightness) {
  adjustBrightness(rgbImage, brightness, 0.299, 0.114);
}

}  // namespace imageproc

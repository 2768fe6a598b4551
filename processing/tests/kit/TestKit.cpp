/*
 * Supplies test images, tables of sizes and conversions to and from cv::Mat. Pixels are read and
 * written straight in the packed words, so that a check does not depend on the library code it is
 * checking. Random helpers draw from the engine they are given, or from a new one made from a
 * seed, and the same sequence of calls gives the same data. Binary images deliberately get random
 * bits after the last column, which shows up code that lets padding leak into its result.
 */
#include "TestKit.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <sstream>

namespace testkit {

// Built on first use and kept until the program ends, so callers may hold on to the reference.
const std::vector<int>& kitWidths() {
  static const std::vector<int> v{1, 2, 31, 32, 33, 63, 64, 65, 95, 100, 130};
  return v;
}

const std::vector<int>& kitHeights() {
  static const std::vector<int> v{1, 2, 3, 17};
  return v;
}

const std::vector<double>& kitDensities() {
  static const std::vector<double> v{0.05, 0.5, 0.95};
  return v;
}

const std::vector<QSize>& degenerateSizes() {
  static const std::vector<QSize> v{QSize(0, 0), QSize(1, 1), QSize(1, 7), QSize(7, 1),
                                    QSize(1000, 1)};
  return v;
}

// Ones for the pixels in the last word of a row, zeros for the padding. Width 33 gives 0x80000000,
// width 32 gives all ones. The width must be at least 1.
static uint32_t wordMaskForWidth(int width) { return ~uint32_t(0) << (31 - ((width - 1) & 31)); }

// The leftmost pixel is the highest bit, so x = 33 is bit 30 of word 1. Coordinates are not
// checked, and the caller must keep them inside the image.
bool pixel(const BinaryImage& image, int x, int y) {
  const uint32_t* line = image.data() + static_cast<size_t>(y) * image.wordsPerLine();
  return (line[x / 32] >> (31 - x % 32)) & 1u;
}

void setPixel(BinaryImage& image, int x, int y, bool black) {
  uint32_t* line = image.data() + static_cast<size_t>(y) * image.wordsPerLine();
  const uint32_t bit = uint32_t(1) << (31 - x % 32);
  if (black) {
    line[x / 32] |= bit;
  } else {
    line[x / 32] &= ~bit;
  }
}

void scramblePadding(BinaryImage& image, Rng& rng) {
  // A width that is a multiple of 32 has no padding to fill.
  if (image.isNull() || image.width() % 32 == 0) return;
  const uint32_t keep = wordMaskForWidth(image.width());
  uint32_t* words = image.data();
  const int wpl = image.wordsPerLine();
  for (int y = 0; y < image.height(); ++y) {
    uint32_t& last = words[static_cast<size_t>(y) * wpl + wpl - 1];
    // Pixels stay as they are and only the bits outside the mask change. One number is drawn per
    // row, which moves the caller's engine on.
    last = (last & keep) | (static_cast<uint32_t>(rng()) & ~keep);
  }
}

BinaryImage randomBinaryImage(int width, int height, double density, Rng& rng) {
  BinaryImage img(width, height);
  uint32_t* words = img.data();
  const size_t n = static_cast<size_t>(img.wordsPerLine()) * height;
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (size_t i = 0; i < n; ++i) {
    uint32_t w = 0;
    // The first draw ends up in the highest bit, the leftmost pixel of the word.
    for (int b = 0; b < 32; ++b) w = (w << 1) | (u(rng) < density ? 1u : 0u);
    words[i] = w;
  }
  // The loop filled the padding at the same density as the pixels. This makes it evenly random, so
  // that even an image of density 0.05 has plenty of set bits there.
  scramblePadding(img, rng);
  return img;
}

BinaryImage randomBinaryImage(int width, int height, double density, uint32_t seed) {
  Rng rng(seed);
  return randomBinaryImage(width, height, density, rng);
}

// The padding is scrambled before drawing, and block() clips to the image, so the shapes leave it
// alone. An unknown kind gives a white image. Width and height must be at least 1 for the position
// draws.
BinaryImage structuredImage(int width, int height, const std::string& kind, uint32_t seed) {
  Rng rng(seed);
  BinaryImage img(width, height, imageproc::WHITE);
  scramblePadding(img, rng);
  // Both corners are inclusive; parts outside the image are dropped.
  auto block = [&](int x0, int y0, int x1, int y1) {
    for (int y = std::max(0, y0); y <= std::min(height - 1, y1); ++y) {
      for (int x = std::max(0, x0); x <= std::min(width - 1, x1); ++x) setPixel(img, x, y, true);
    }
  };
  std::uniform_int_distribution<int> ux(0, width - 1), uy(0, height - 1);
  if (kind == "blocks") {
    for (int i = 0; i < 6; ++i) {
      const int x = ux(rng), y = uy(rng);
      block(x, y, x + 1 + ux(rng) / 3, y + 1 + uy(rng) / 3);
    }
  } else if (kind == "lines") {
    for (int i = 0; i < 4; ++i) {
      const int y = uy(rng);
      block(0, y, width - 1, y);
      const int x = ux(rng);
      block(x, 0, x, height - 1);
    }
  } else if (kind == "ushapes") {
    for (int i = 0; i < 4; ++i) {
      // The side s is 3 to 10 px. Left, right and bottom bars are drawn, which leaves the top
      // open.
      const int x = ux(rng), y = uy(rng), s = 3 + ux(rng) % 8;
      block(x, y, x, y + s);
      block(x + s, y, x + s, y + s);
      block(x, y + s, x + s, y + s);
    }
  } else if (kind == "spiral") {
    int x0 = 0, y0 = 0, x1 = width - 1, y1 = height - 1;
    while (x0 <= x1 && y0 <= y1) {
      // Each turn is a frame with a gap at (x0, y0 + 1). The short bar at y0 + 2 joins it to the
      // next frame, two pixels further in, and closes the white lane behind it, so the lane has to
      // run once around before it enters the next turn.
      block(x0, y0, x1, y0);
      block(x1, y0, x1, y1);
      block(x0, y1, x1, y1);
      block(x0, y0 + 2, x0, y1);
      block(x0, y0 + 2, x0 + 2, y0 + 2);
      x0 += 2;
      y0 += 2;
      x1 -= 2;
      y1 -= 2;
    }
  }
  return img;
}

GreyPlane randomGreyPlane(int width, int height, Rng& rng, int lo, int hi) {
  GreyPlane p(QSize(width, height));
  // Needs lo <= hi, and both within 0 to 255 to survive the cast.
  std::uniform_int_distribution<int> u(lo, hi);
  for (int y = 0; y < height; ++y) {
    uchar* line = p.scanLine(y);
    for (int x = 0; x < width; ++x) line[x] = static_cast<uchar>(u(rng));
  }
  return p;
}

GreyPlane noisyBimodalPlane(int width, int height, Rng& rng) {
  GreyPlane p(QSize(width, height));
  std::normal_distribution<double> noise(0.0, 24.0);
  std::uniform_int_distribution<int> ux(0, std::max(0, width - 1)), uy(0, std::max(0, height - 1));
  std::vector<QRect> blobs;
  for (int i = 0; i < 5; ++i) {
    // A block may run past the edge; that does no harm, as it is only asked whether it contains a
    // pixel.
    blobs.emplace_back(ux(rng), uy(rng), 1 + width / 5, 1 + height / 6);
  }
  for (int y = 0; y < height; ++y) {
    uchar* line = p.scanLine(y);
    for (int x = 0; x < width; ++x) {
      bool dark = false;
      for (const QRect& r : blobs) dark = dark || r.contains(x, y);
      // Dark pixels centre on 80, light ones on a ramp from 165 to just under 185. With a
      // deviation of 24 the tails of the two groups meet.
      const double base = dark ? 80.0 : 165.0 + 20.0 * x / std::max(1, width);
      line[x] = static_cast<uchar>(std::clamp(base + noise(rng), 0.0, 255.0));
    }
  }
  return p;
}

QImage randomRgbImage(int width, int height, QImage::Format format, Rng& rng) {
  QImage img(width, height, format);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(img.scanLine(y));
    for (int x = 0; x < width; ++x) {
      uint32_t p = static_cast<uint32_t>(rng());
      // The top byte of RGB32 is expected to be 0xFF.
      if (format == QImage::Format_RGB32) p |= 0xFF000000u;
      if (format == QImage::Format_ARGB32_Premultiplied) {
        const uint32_t a = p >> 24;
        // Premultiplied colours may not exceed alpha, so each one is scaled: 200 at alpha 128
        // becomes 100.
        const uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255,
                       b = (p & 0xFF) * a / 255;
        p = (a << 24) | (r << 16) | (g << 8) | b;
      }
      line[x] = p;
    }
  }
  return img;
}

bool samePixels(const BinaryImage& a, const BinaryImage& b) { return firstDifference(a, b).empty(); }

std::string firstDifference(const BinaryImage& a, const BinaryImage& b) {
  std::ostringstream os;
  // A null image differs from one that is not null, and the sizes must match before pixels are
  // compared, as b is read at a's coordinates.
  if (a.isNull() != b.isNull() || a.width() != b.width() || a.height() != b.height()) {
    os << "sizes " << a.width() << "x" << a.height() << (a.isNull() ? " (null)" : "") << " vs "
       << b.width() << "x" << b.height() << (b.isNull() ? " (null)" : "");
    return os.str();
  }
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (pixel(a, x, y) != pixel(b, x, y)) {
        os << "pixel (" << x << ", " << y << "): " << pixel(a, x, y) << " vs " << pixel(b, x, y);
        return os.str();
      }
    }
  }
  return std::string();
}

std::vector<uint32_t> rawWords(const BinaryImage& image) {
  // A null image gives an empty vector.
  if (image.isNull()) return {};
  const uint32_t* p = image.data();
  return std::vector<uint32_t>(p, p + static_cast<size_t>(image.wordsPerLine()) * image.height());
}

cv::Mat toMat(const BinaryImage& image) {
  if (image.isNull()) return cv::Mat();
  cv::Mat m(image.height(), image.width(), CV_8U);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = m.ptr<uchar>(y);
    for (int x = 0; x < image.width(); ++x) row[x] = pixel(image, x, y) ? 255 : 0;
  }
  return m;
}

BinaryImage binaryFromMat(const cv::Mat& mat) {
  if (mat.empty()) return BinaryImage();
  CV_Assert(mat.type() == CV_8U);
  // Starts white, so only non-zero Mat pixels need to be written.
  BinaryImage img(mat.cols, mat.rows, imageproc::WHITE);
  for (int y = 0; y < mat.rows; ++y) {
    const auto* row = mat.ptr<uchar>(y);
    for (int x = 0; x < mat.cols; ++x) {
      if (row[x]) setPixel(img, x, y, true);
    }
  }
  return img;
}

cv::Mat wrapMat(const GreyPlane& plane) {
  if (plane.isNull()) return cv::Mat();
  // cv::Mat takes a non-const pointer, hence the cast; treat the result as read-only. The stride
  // is passed on because rows may be longer than the width.
  return cv::Mat(plane.height(), plane.width(), CV_8U, const_cast<uchar*>(plane.bits()),
                 static_cast<size_t>(plane.stride()));
}

// The clone owns its pixels, so it can be changed and can outlive the plane.
cv::Mat toMat(const GreyPlane& plane) { return wrapMat(plane).clone(); }

GreyPlane greyFromMat(const cv::Mat& mat) {
  if (mat.empty()) return GreyPlane();
  CV_Assert(mat.type() == CV_8U);
  GreyPlane p(QSize(mat.cols, mat.rows));
  // Copied row by row, since the two sides may pad their rows differently.
  for (int y = 0; y < mat.rows; ++y) std::copy_n(mat.ptr<uchar>(y), mat.cols, p.scanLine(y));
  return p;
}

cv::Mat toMatBgra(const QImage& image) {
  // These two formats already hold four bytes per pixel in the order wanted on a little-endian
  // machine; others are converted first.
  const QImage img = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                         ? image
                         : image.convertToFormat(QImage::Format_ARGB32);
  cv::Mat m(img.height(), img.width(), CV_8UC4);
  for (int y = 0; y < img.height(); ++y) {
    std::copy_n(img.constScanLine(y), static_cast<size_t>(img.width()) * 4, m.ptr<uchar>(y));
  }
  return m;
}

// Works in layers on one image: paper, then text, then noise, then specks. The layers share one
// engine, so their order is part of what a seed means.
QImage syntheticPage(int width, int height, uint32_t seed) {
  Rng rng(seed);
  QImage img(width, height, QImage::Format_RGB32);
  // Paper with vignetting: bright centre, darker corners.
  const double cx = width * 0.45, cy = height * 0.4;
  const double r2max = cx * cx + cy * cy + 1.0;
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(img.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r2max;
      // No corner is more than 1.5 times as far away as the top left one in either direction, so
      // d2 stays below 2.25 and v does not fall below 78.
      const int v = static_cast<int>(236.0 - 70.0 * d2);
      line[x] = qRgb(v, std::max(0, v - 3), std::max(0, v - 9));
    }
  }
  // Pseudo-text: strokes, dots and blocks in lines.
  {
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    const int lineH = std::max(6, height / 55);
    const int margin = width / 12;
    // The max() calls keep the range valid for small text: lineH 6 gives 1 to 4, lineH 20 gives 5
    // to 13.
    std::uniform_int_distribution<int> glyphW(std::max(1, lineH / 4), std::max(2, lineH * 2 / 3));
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> ink(25, 70);
    for (int top = height / 10; top + lineH < height * 9 / 10; top += lineH * 2) {
      int x = margin;
      // The quotient grows by 2 per line, so one line in five meets the condition and ends a third
      // of the width early.
      const int end = width - margin - (top / lineH % 5 == 4 ? width / 3 : 0);
      while (x < end) {
        const int gw = glyphW(rng);
        const int k = kind(rng);
        const int c = ink(rng);
        const QColor col(c, c, c + 10);
        const int stroke = std::max(1, lineH / 7);
        if (k == 9) {
          x += gw;  // word gap
          continue;
        }
        if (k < 4) {
          p.fillRect(QRect(x, top, stroke, lineH), col);
          p.fillRect(QRect(x, top + lineH - stroke, gw, stroke), col);
        } else if (k < 6) {
          p.fillRect(QRect(x, top + lineH / 3, gw, lineH * 2 / 3), col);
        } else if (k < 8) {
          p.fillRect(QRect(x, top + lineH / 3, stroke, lineH * 2 / 3), col);
          // Placed two strokes above the stem and one stroke high, which leaves a gap of one
          // stroke.
          p.fillRect(QRect(x, top + lineH / 3 - 2 * stroke, stroke, stroke), col);
        } else {
          p.fillRect(QRect(x, top + lineH / 3, gw, stroke), col);
          p.fillRect(QRect(x + gw - stroke, top + lineH / 3, stroke, lineH * 2 / 3), col);
        }
        x += gw + stroke + 1;
      }
    }
  }
  // Noise and specks.
  std::uniform_int_distribution<int> noise(-7, 7);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(img.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // One value for all three channels, so noise changes the brightness and not the tint, except
      // where a channel is clamped.
      const int n = noise(rng);
      const QRgb c = line[x];
      line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                     std::clamp(qBlue(c) + n, 0, 255));
    }
  }
  std::uniform_int_distribution<int> ux(0, width - 1), uy(0, height - 1), us(1, 2);
  // One speck per 20000 pixels, 24 for 600 x 800, and at least one on tiny pages.
  const int specks = std::max(1, width * height / 20000);
  for (int i = 0; i < specks; ++i) {
    const int x = ux(rng), y = uy(rng), s = us(rng);
    // Specks are cut off at the right and bottom edges. Drawn after the noise, they keep their
    // exact level of 30.
    for (int yy = y; yy < std::min(height, y + s); ++yy) {
      for (int xx = x; xx < std::min(width, x + s); ++xx) img.setPixel(xx, yy, qRgb(30, 30, 30));
    }
  }
  return img;
}

}  // namespace testkit

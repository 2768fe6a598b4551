// Conversions from QImage to BinaryImage.
#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "PixelPacking.h"
#include "imageproc/BinaryImage.h"

namespace imageproc {

namespace {

// The weights 11, 16 and 5 add up to 32, so the shift by 5 keeps the result within 0..255: white
// gives 8160 >> 5 = 255.
inline int greyOf(QRgb c) { return (11 * qRed(c) + 16 * qGreen(c) + 5 * qBlue(c)) >> 5; }

// Must match the branches of fromThresholded(): a format accepted here without a branch there
// passes the constructor's check and ends in that method's final throw.
bool isThresholdedFormat(QImage::Format f) {
  switch (f) {
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB16:
      return true;
    default:
      return false;
  }
}

bool isSupportedFormat(QImage::Format f) {
  return f == QImage::Format_Mono || f == QImage::Format_MonoLSB || isThresholdedFormat(f);
}

// Reads the 32 pixels starting at byte 4 * index of a Mono row, most
// significant byte first; bytes at or beyond rowBytes read as 0.
inline uint32_t monoWord(const uchar* row, int index, int rowBytes) {
  const int b = index * 4;
  if (b + 4 <= rowBytes) {
    return (uint32_t(row[b]) << 24) | (uint32_t(row[b + 1]) << 16) | (uint32_t(row[b + 2]) << 8) |
           uint32_t(row[b + 3]);
  }
  // Reached when the word lies partly or wholly past the row's end, as when fromMono() asks for
  // the word to the right of the last one.
  uint32_t w = 0;
  for (int i = 0; i < 4; ++i) {
    w <<= 8;
    if (b + i < rowBytes) w |= row[b + i];
  }
  return w;
}

}  // namespace

// A null QImage gives a null BinaryImage. Mono formats are decided by their colour table, so
// threshold has no effect on them.
BinaryImage::BinaryImage(const QImage& image, ThresholdLevel threshold)
    : m_buffer(nullptr), m_width(0), m_height(0), m_wpl(0) {
  if (image.isNull()) return;
  if (!isSupportedFormat(image.format())) throw std::runtime_error("Unsupported QImage format");
  init(image.width(), image.height());
  try {
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
      fromMono(image, image.rect());
    } else {
      fromThresholded(image, image.rect(), threshold.toInt());
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the buffer must be
    // released by hand before rethrowing.
    release(m_buffer);
    throw;
  }
}

BinaryImage::BinaryImage(const QImage& image, const QRect& rect, ThresholdLevel threshold)
    : m_buffer(nullptr), m_width(0), m_height(0), m_wpl(0) {
  // Tested before anything else, so an empty rect gives a null image whatever the source is; a
  // non-empty rect on a null source fails the next test.
  if (rect.isEmpty()) return;
  if (!image.rect().contains(rect)) {
    throw std::invalid_argument("BinaryImage: rect exceedes the QImage");
  }
  if (!isSupportedFormat(image.format())) throw std::runtime_error("Unsupported QImage format");
  init(rect.width(), rect.height());
  try {
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
      fromMono(image, rect);
    } else {
      fromThresholded(image, rect, threshold.toInt());
    }
  } catch (...) {
    release(m_buffer);
    throw;
  }
}

void BinaryImage::fromMono(const QImage& source, const QRect& rect) {
  QImage mono = source;
  // monoWord() expects the leftmost pixel in a byte's top bit, so the opposite bit order is
  // converted first.
  if (mono.format() == QImage::Format_MonoLSB) {
    mono = source.convertToFormat(QImage::Format_Mono);
    if (mono.isNull()) throw std::bad_alloc();
  }
  // Set bits mean black in the result. Source bits are copied unchanged only if colour 0 is
  // lighter than colour 1; otherwise they are flipped, so that a dark colour 0 comes out as 1.
  uint32_t invert = ~uint32_t(0);
  if (mono.colorCount() >= 2 && greyOf(mono.color(0)) > greyOf(mono.color(1))) invert = 0;

  const int rowBytes = mono.bytesPerLine();
  const int x0 = rect.left();
  // Output words start at x0, which need not be a word boundary. With x0 = 37, firstSrc is 1 and
  // shift is 5: output word 0 takes the low 27 bits of source word 1 and the top 5 bits of word 2.
  const int shift = x0 & 31;
  const int firstSrc = x0 >> 5;
  const uint32_t lastMask = lastWordMask();
  uint32_t* out = data();
  for (int y = 0; y < m_height; ++y, out += m_wpl) {
    const uchar* row = mono.constScanLine(rect.top() + y);
    for (int k = 0; k < m_wpl; ++k) {
      const int wanted = std::min(32, m_width - k * 32);
      uint32_t w = monoWord(row, firstSrc + k, rowBytes) << shift;
      // The right-hand word is read only if the output still needs pixels from it. The test for
      // shift 0 also prevents a shift by 32, which is undefined.
      if (shift != 0 && wanted > 32 - shift) {
        w |= monoWord(row, firstSrc + k + 1, rowBytes) >> (32 - shift);
      }
      out[k] = w ^ invert;
    }
    // Has to follow the inversion, which can turn the zero padding bits into ones.
    out[m_wpl - 1] &= lastMask;
  }
}

void BinaryImage::fromThresholded(const QImage& image, const QRect& rect, int threshold) {
  const int x0 = rect.left();
  const int w = m_width;
  uint32_t* out = data();
  const QImage::Format f = image.format();

  // With one byte per pixel there are just 256 possible decisions, so they are made once up front
  // and looked up per pixel.
  if (f == QImage::Format_Indexed8 || f == QImage::Format_Grayscale8) {
    uint8_t black[256];
    if (f == QImage::Format_Grayscale8) {
      for (int i = 0; i < 256; ++i) black[i] = i < threshold ? 1 : 0;
    } else {
      const QVector<QRgb> table = image.colorTable();
      const int n = std::min(256, table.size());
      for (int i = 0; i < 256; ++i) {
        // Indices beyond the colour table count as grey 0, so they are black for any positive
        // threshold.
        const int g = i < n ? greyOf(table[i]) : 0;
        black[i] = g < threshold ? 1 : 0;
      }
    }
    const ByteClassifier cls(black);
    for (int y = 0; y < m_height; ++y, out += m_wpl) {
      packBytes(image.constScanLine(rect.top() + y) + x0, w, cls, out);
    }
    return;
  }

  if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32) {
    // Clamping meets packRgb32()'s range for t without changing the result: greys span 0..255, so
    // 0 already makes nothing black and 256 everything.
    const int t = std::max(0, std::min(256, threshold));
    for (int y = 0; y < m_height; ++y, out += m_wpl) {
      const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(rect.top() + y)) + x0;
      packRgb32(row, w, t, out);
    }
    return;
  }

  if (f == QImage::Format_ARGB32_Premultiplied) {
    // The threshold is not clamped here, so the products are kept in 64 bits.
    const int64_t t32 = int64_t(32) * threshold;
    for (int y = 0; y < m_height; ++y, out += m_wpl) {
      const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(rect.top() + y)) + x0;
      packPixels(w, out, [row, t32](int x) -> uint32_t {
        const uint32_t p = row[x];
        const int64_t a = p >> 24;
        // Fully transparent pixels are black at any threshold; the comparison below would be 0 < 0
        // and make them white.
        if (a == 0) return 1;
        const int64_t s = 11 * int64_t((p >> 16) & 0xFF) + 16 * int64_t((p >> 8) & 0xFF) +
                          5 * int64_t(p & 0xFF);
        // Compares the un-premultiplied grey without dividing by alpha. Channels of 64 at alpha
        // 128 give s = 2048 and 255 * s = 522240; threshold 128 gives 524288, so the pixel is
        // black, while 127 gives 520192 and white.
        return 255 * s < t32 * a ? 1 : 0;
      });
    }
    return;
  }

  if (f == QImage::Format_RGB16) {
    const int t = std::max(0, std::min(256, threshold));
    for (int y = 0; y < m_height; ++y, out += m_wpl) {
      const auto* row = reinterpret_cast<const uint16_t*>(image.constScanLine(rect.top() + y)) + x0;
      packPixels(w, out, [row, t](int x) -> uint32_t {
        const uint32_t p = row[x];
        const uint32_t r5 = p >> 11, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
        // Repeating the top bits in the low ones stretches each channel to the full 0..255: a
        // 5-bit 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
        const uint32_t r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4),
                       b = (b5 << 3) | (b5 >> 2);
        return int(11 * r + 16 * g + 5 * b) < 32 * t ? 1 : 0;
      });
    }
    return;
  }
  throw std::runtime_error("Unsupported QImage format");
}

}  // namespace imageproc

/*
 * Turns QImages into 8-bit grey planes and creates, fills, scans and remaps such planes.
 * toGreyPlane() is the centre: the QImage constructor, darkestLevel() and stretchGreyRange() all
 * pass their input through it. Planes allocated here are Format_Indexed8 images with the 256-entry
 * palette of greyPalette(), so a stored byte is the grey level itself. A null image converts to a
 * null plane, while a failed image allocation throws std::bad_alloc.
 */
#include "imageproc/GreyPlane.h"

#include <algorithm>
#include <new>

#include "imageproc/GrayscaleHistogram.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace imageproc {

namespace {

// Throws instead of returning a null image, so callers can write to its rows without checking. The
// pixels start out uninitialised.
QImage newGreyImage(int width, int height) {
  QImage img(width, height, QImage::Format_Indexed8);
  if (img.isNull()) throw std::bad_alloc();
  img.setColorTable(greyPalette());
  return img;
}

// Grey of raw (A)RGB32 words; alpha ignored.
void greyRowRgb32(const uint32_t* src, int width, uchar* dst) {
  // The SSE2 loop takes 16 pixels at a time and the scalar loop finishes the row. Both compute (11
  // R + 16 G + 5 B) >> 5, so a pixel's grey does not depend on its column.
  int x = 0;
#if defined(__SSE2__)
  const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
  // With the other bytes masked off, a 32-bit lane holds blue in its low half and red in its high
  // half, so one multiply-add yields 11 R + 5 B.
  const __m128i kBR = _mm_set1_epi32((11 << 16) | 5);
  // The high half of each lane is 0, which removes the alpha that sits above green after the shift
  // by 8.
  const __m128i kG = _mm_set1_epi32(16);
  auto four = [&](const uint32_t* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i br = _mm_and_si128(v, lowBytes);
    const __m128i ga = _mm_and_si128(_mm_srli_epi32(v, 8), lowBytes);
    return _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(br, kBR), _mm_madd_epi16(ga, kG)), 5);
  };
  for (; x + 16 <= width; x += 16) {
    // The sums are at most 255 after the shift, so neither saturating pack changes a value.
    const __m128i a = _mm_packs_epi32(four(src + x), four(src + x + 4));
    const __m128i b = _mm_packs_epi32(four(src + x + 8), four(src + x + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(a, b));
  }
#endif
  for (; x < width; ++x) {
    const uint32_t p = src[x];
    dst[x] = static_cast<uchar>((11 * ((p >> 16) & 0xFF) + 16 * ((p >> 8) & 0xFF) + 5 * (p & 0xFF)) >> 5);
  }
}

}  // namespace

// Built on the first call and shared from then on. Entry i is opaque grey i, for instance
// 0xFF808080 for 128.
const QVector<QRgb>& greyPalette() {
  static const QVector<QRgb> palette = [] {
    QVector<QRgb> p(256);
    for (int i = 0; i < 256; ++i) p[i] = 0xFF000000u + uint32_t(i) * 0x010101u;
    return p;
  }();
  return palette;
}

// A size with a side below 1 leaves the plane null and does not throw.
GreyPlane::GreyPlane(QSize size) {
  if (size.width() >= 1 && size.height() >= 1) m_image = newGreyImage(size.width(), size.height());
}

GreyPlane::GreyPlane(const QImage& image) : GreyPlane(toGreyPlane(image)) {}

void GreyPlane::fill(uchar level) {
  if (!m_image.isNull()) m_image.fill(uint(level));
}

GreyPlane toGreyPlane(const QImage& src) {
  GreyPlane out;
  if (src.isNull()) return out;
  const int w = src.width(), h = src.height();
  const QImage::Format f = src.format();

  if (f == QImage::Format_Mono || f == QImage::Format_MonoLSB) {
    QImage dst = newGreyImage(w, h);
    // Only the order of the two palette greys matters, not their values: entries of grey 60 and
    // 200 still become 0 and 255.
    const bool oneIsBlack = src.colorCount() >= 2 && greyLevel(src.color(0)) > greyLevel(src.color(1));
    const uchar one = oneIsBlack ? 0 : 255;
    const uchar zero = oneIsBlack ? 255 : 0;
    const bool msbFirst = f == QImage::Format_Mono;
    for (int y = 0; y < h; ++y) {
      const uchar* s = src.constScanLine(y);
      uchar* d = dst.scanLine(y);
      for (int x = 0; x < w; ++x) {
        // Format_Mono keeps the leftmost pixel in bit 7, Format_MonoLSB in bit 0. Pixel 10 is in
        // byte 1, at bit 5 or bit 2 respectively.
        const int bit = msbFirst ? (s[x >> 3] >> (7 - (x & 7))) & 1 : (s[x >> 3] >> (x & 7)) & 1;
        d[x] = bit ? one : zero;
      }
    }
    dst.setDotsPerMeterX(src.dotsPerMeterX());
    dst.setDotsPerMeterY(src.dotsPerMeterY());
    out.m_image = dst;
    return out;
  }

  // For Indexed8, isGrayscale() means that palette entry i is grey i, so the bytes are already
  // levels. A full palette lets the image be shared without copying pixels; a shorter one is
  // replaced on a copy, which leaves the source as it was.
  if (f == QImage::Format_Indexed8 && src.isGrayscale()) {
    if (src.colorCount() == 256) {
      out.m_image = src;
    } else {
      QImage copy = src.copy();
      if (copy.isNull()) throw std::bad_alloc();
      copy.setColorTable(greyPalette());
      out.m_image = copy;
    }
    return out;
  }

  QImage dst = newGreyImage(w, h);
  switch (f) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      for (int y = 0; y < h; ++y) {
        greyRowRgb32(reinterpret_cast<const uint32_t*>(src.constScanLine(y)), w, dst.scanLine(y));
      }
      break;
    case QImage::Format_Grayscale8:
      for (int y = 0; y < h; ++y) std::copy_n(src.constScanLine(y), w, dst.scanLine(y));
      break;
    case QImage::Format_Indexed8: {
      uchar table[256];
      const QVector<QRgb> colours = src.colorTable();
      for (int i = 0; i < 256; ++i) {
        // Indices beyond the palette become 0, so the loop below can look up any byte value.
        table[i] = i < colours.size() ? static_cast<uchar>(greyLevel(colours[i])) : 0;
      }
      for (int y = 0; y < h; ++y) {
        const uchar* s = src.constScanLine(y);
        uchar* d = dst.scanLine(y);
        for (int x = 0; x < w; ++x) d[x] = table[s[x]];
      }
      break;
    }
    default:
      for (int y = 0; y < h; ++y) {
        uchar* d = dst.scanLine(y);
        for (int x = 0; x < w; ++x) d[x] = static_cast<uchar>(greyLevel(src.pixel(x, y)));
      }
      break;
  }
  dst.setDotsPerMeterX(src.dotsPerMeterX());
  dst.setDotsPerMeterY(src.dotsPerMeterY());
  out.m_image = dst;
  return out;
}

// The first and last rows are all border, the others only at both ends. A plane no more than 2
// pixels wide or high is border throughout.
GreyPlane createFramedGreyPlane(QSize size, uchar inner, uchar border) {
  GreyPlane plane(size);
  if (plane.isNull()) return plane;
  const int w = plane.width(), h = plane.height();
  for (int y = 0; y < h; ++y) {
    uchar* line = plane.scanLine(y);
    if (y == 0 || y == h - 1) {
      std::fill(line, line + w, border);
    } else {
      std::fill(line, line + w, inner);
      line[0] = border;
      line[w - 1] = border;
    }
  }
  return plane;
}

uchar darkestLevel(const QImage& image) {
  const GreyPlane grey = toGreyPlane(image);
  // Starts at the lightest level, which is also the result when there are no pixels to visit.
  uchar m = 255;
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* line = grey.scanLine(y);
    for (int x = 0; x < grey.width(); ++x) m = std::min(m, line[x]);
  }
  return m;
}

GreyPlane stretchGreyRange(const QImage& image, double darkFraction, double lightFraction) {
  const GreyPlane src = toGreyPlane(image);
  if (src.isNull()) return src;
  const GrayscaleHistogram hist(src);
  const int64_t total = int64_t(src.width()) * src.height();
  const int64_t darkCount = qRound64(darkFraction * double(total));
  const int64_t lightCount = qRound64(lightFraction * double(total));
  // Stops at the first level where the running count exceeds darkCount, so at most darkCount
  // pixels lie below low. With darkCount = 10 and counts 4, 5, 3 for levels 0 to 2, the sums are
  // 4, 9, 12 and low is 2. The search for high mirrors this from 255 down.
  int low = 0;
  for (int64_t acc = 0; low < 255; ++low) {
    acc += hist[low];
    if (acc > darkCount) break;
  }
  int high = 255;
  for (int64_t acc = 0; high > 0; --high) {
    acc += hist[high];
    if (acc > lightCount) break;
  }
  uchar map[256];
  // The ends can meet or cross, as in an image of one level, and the scaling below would then
  // divide by 0 or a negative range. A hard split replaces it: low 120 and high 80 give mid 100,
  // so 100 maps to 0 and 101 to 255.
  if (high <= low) {
    const int mid = (low + high) / 2;
    for (int i = 0; i < 256; ++i) map[i] = i <= mid ? 0 : 255;
  } else {
    const int range = high - low;
    for (int i = 0; i < 256; ++i) {
      if (i <= low) {
        map[i] = 0;
      } else if (i >= high) {
        map[i] = 255;
      } else {
        // Adding half the range rounds to nearest: low 50, high 150 and level 75 give (25 * 255 +
        // 50) / 100 = 64.
        map[i] = static_cast<uchar>(((i - low) * 255 + range / 2) / range);
      }
    }
  }
  GreyPlane dst(src.size());
  for (int y = 0; y < src.height(); ++y) {
    const uchar* s = src.scanLine(y);
    uchar* d = dst.scanLine(y);
    for (int x = 0; x < src.width(); ++x) d[x] = map[s[x]];
  }
  return dst;
}

}  // namespace imageproc

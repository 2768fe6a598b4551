/*
 * Counts how many pixels of a QImage fall on each of 256 grey levels, over the whole image or only
 * where a BinaryImage mask has its bit set. The constructors zero the bins and then call one of
 * two fill routines, which only ever add to the bins and so depend on that zeroing. Each routine
 * chooses its path by pixel format: bit counting for 1-bit images, direct reads for 8-bit grey and
 * 32-bit RGB, and QImage::pixel() for the rest.
 */
#include "imageproc/GrayscaleHistogram.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "binary/BitOps.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/GreyPlane.h"

namespace imageproc {

namespace {

struct MonoColours {
  int zeroBin;
  int oneBin;
};

// Bins for bit values 0 and 1. They come from the first two palette entries; without two entries a
// 0 bit counts as white and a 1 bit as black.
MonoColours monoColours(const QImage& image) {
  if (image.colorCount() >= 2) return {greyLevel(image.color(0)), greyLevel(image.color(1))};
  return {255, 0};
}

// Joins the bytes most significant first on any host, so pixel 0 of a Format_Mono row lands in the
// top bit. The mask words use the same order, which lets the two be ANDed directly.
inline uint32_t monoWordBE(const uchar* row, int index) {
  const uchar* p = row + index * 4;
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline bool isGreyIndexed(const QImage& image) {
  return image.format() == QImage::Format_Indexed8 && image.isGrayscale();
}

inline bool isRawRgb32(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
         f == QImage::Format_ARGB32_Premultiplied;
}

// The weights 11, 16 and 5 add up to 32, so the shift by 5 is the division and the result stays
// within 0..255. Pure red gives 11 * 255 >> 5 = 87.
inline int greyOfWord(uint32_t p) {
  return int((11 * ((p >> 16) & 0xFF) + 16 * ((p >> 8) & 0xFF) + 5 * (p & 0xFF)) >> 5);
}

}  // namespace

GrayscaleHistogram::GrayscaleHistogram() { std::memset(m_bins, 0, sizeof(m_bins)); }

GrayscaleHistogram::GrayscaleHistogram(const QImage& image) : GrayscaleHistogram() {
  if (!image.isNull()) fromImage(image);
}

GrayscaleHistogram::GrayscaleHistogram(const QImage& image, const BinaryImage& mask)
    : GrayscaleHistogram() {
  // A null image returns before the size check, so it gives an empty histogram with a mask of any
  // size.
  if (image.isNull()) return;
  if (mask.width() != image.width() || mask.height() != image.height()) {
    throw std::invalid_argument("GrayscaleHistogram: img and mask have different sizes");
  }
  fromImageMasked(image, mask);
}

void GrayscaleHistogram::fromImage(const QImage& image) {
  const int w = image.width(), h = image.height();
  const QImage::Format f = image.format();

  if (f == QImage::Format_Mono || f == QImage::Format_MonoLSB) {
    const int fullBytes = w >> 3;
    const int rest = w & 7;
    uchar lastMask = 0;
    if (rest) {
      // Selects the pixels in the partly used last byte, since padding bits must not be counted.
      // With rest = 3 this is 0xE0 for Format_Mono and 0x07 for Format_MonoLSB.
      lastMask = f == QImage::Format_Mono ? uchar(0xFF << (8 - rest)) : uchar(0xFF >> (8 - rest));
    }
    uint64_t ones = 0;
    for (int y = 0; y < h; ++y) {
      const uchar* line = image.constScanLine(y);
      for (int i = 0; i < fullBytes; ++i) ones += bitCountTable[line[i]];
      if (rest) ones += bitCountTable[line[fullBytes] & lastMask];
    }
    const uint64_t total = uint64_t(w) * uint64_t(h);
    const MonoColours c = monoColours(image);
    // Both lines add instead of assigning because the two colours may share a grey level; that bin
    // then ends up with the full pixel count.
    m_bins[c.zeroBin] += static_cast<uint32_t>(total - ones);
    m_bins[c.oneBin] += static_cast<uint32_t>(ones);
    return;
  }

  if (isGreyIndexed(image) || f == QImage::Format_Grayscale8 || isRawRgb32(f)) {
    // Four partial tables keep repeated levels from stalling on one counter.
    uint32_t part[4][256];
    std::memset(part, 0, sizeof(part));
    for (int y = 0; y < h; ++y) {
      if (isRawRgb32(f)) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        int x = 0;
        for (; x + 4 <= w; x += 4) {
          ++part[0][greyOfWord(line[x])];
          ++part[1][greyOfWord(line[x + 1])];
          ++part[2][greyOfWord(line[x + 2])];
          ++part[3][greyOfWord(line[x + 3])];
        }
        for (; x < w; ++x) ++part[0][greyOfWord(line[x])];
      } else {
        const uchar* line = image.constScanLine(y);
        int x = 0;
        for (; x + 4 <= w; x += 4) {
          ++part[0][line[x]];
          ++part[1][line[x + 1]];
          ++part[2][line[x + 2]];
          ++part[3][line[x + 3]];
        }
        for (; x < w; ++x) ++part[0][line[x]];
      }
    }
    for (int i = 0; i < 256; ++i) m_bins[i] += part[0][i] + part[1][i] + part[2][i] + part[3][i];
    return;
  }

  // Slow path for the other formats, including Indexed8 with a coloured palette, where the byte is
  // an index and not a level.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) ++m_bins[greyLevel(image.pixel(x, y))];
  }
}

// Expects a mask of the same size as the source; the constructor checks this before calling.
void GrayscaleHistogram::fromImageMasked(const QImage& source, const BinaryImage& mask) {
  const int w = source.width(), h = source.height();
  const uint32_t* maskLine = mask.data();
  const int mwpl = mask.wordsPerLine();

  if (source.format() == QImage::Format_Mono || source.format() == QImage::Format_MonoLSB) {
    QImage image = source;
    // The word loop needs pixel 0 in the top bit, as in the mask, so LSB-first rows are converted
    // first.
    if (image.format() == QImage::Format_MonoLSB) {
      image = source.convertToFormat(QImage::Format_Mono);
      if (image.isNull()) throw std::bad_alloc();
    }
    const uint32_t lastMask = mask.lastWordMask();
    const int fullWords = w >> 5;
    const int restBits = w & 31;
    uint64_t ones = 0, zeros = 0;
    for (int y = 0; y < h; ++y, maskLine += mwpl) {
      const uchar* line = image.constScanLine(y);
      for (int i = 0; i < fullWords; ++i) {
        const uint32_t word = monoWordBE(line, i);
        ones += countBits(word & maskLine[i]);
        // Pixels outside the mask are cleared in both terms, so they count neither as ones nor as
        // zeros.
        zeros += countBits(~word & maskLine[i]);
      }
      if (restBits) {
        // The row holds (w + 7) / 8 bytes; read only those.
        uint32_t word = 0;
        const int bytes = (restBits + 7) >> 3;
        // Bytes past the row are shifted in as 0 to keep the word left-aligned: restBits = 10
        // reads 2 bytes into the top half. The mask word is cut by lastMask before counting,
        // because those filler bits would otherwise look like zero pixels.
        for (int b = 0; b < 4; ++b) {
          word <<= 8;
          if (b < bytes) word |= line[fullWords * 4 + b];
        }
        const uint32_t m = maskLine[fullWords] & lastMask;
        ones += countBits(word & m);
        zeros += countBits(~word & m);
      }
    }
    // Uses the palette of the image whose bits were counted, which may be the converted one.
    const MonoColours c = monoColours(image);
    m_bins[c.zeroBin] += static_cast<uint32_t>(zeros);
    m_bins[c.oneBin] += static_cast<uint32_t>(ones);
    return;
  }

  const QImage::Format f = source.format();
  const bool bytes = isGreyIndexed(source) || f == QImage::Format_Grayscale8;
  const bool raw = isRawRgb32(f);
  for (int y = 0; y < h; ++y, maskLine += mwpl) {
    const uchar* line = source.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      if (!(maskLine[x >> 5] & (uint32_t(0x80000000) >> (x & 31)))) continue;
      int level;
      if (bytes) {
        level = line[x];
      } else if (raw) {
        level = greyOfWord(reinterpret_cast<const uint32_t*>(line)[x]);
      } else {
        level = greyLevel(source.pixel(x, y));
      }
      ++m_bins[level];
    }
  }
}

}  // namespace imageproc

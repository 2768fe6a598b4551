/*
 * Counts the black pixels in each row or column of an area of a BinaryImage. Both constructors end
 * in compute(), which appends one count per slice, from top to bottom or left to right. A null
 * image or empty area leaves the histogram empty.
 */
#include "imageproc/SlicedHistogram.h"

#include <cstdint>
#include <stdexcept>

#include "BitOps.h"

namespace imageproc {

SlicedHistogram::SlicedHistogram(const BinaryImage& image, SliceKind kind) {
  compute(image, QRect(0, 0, image.width(), image.height()), kind);
}

SlicedHistogram::SlicedHistogram(const BinaryImage& image, const QRect& area, SliceKind kind) {
  if (!image.rect().contains(area)) throw std::invalid_argument("SlicedHistogram: area exceeds the image");
  compute(image, area, kind);
}

void SlicedHistogram::compute(const BinaryImage& image, const QRect& area, SliceKind kind) {
  if (image.isNull() || area.isEmpty()) return;
  const uint32_t* data = image.data();
  const size_t wpl = static_cast<size_t>(image.wordsPerLine());
  const int left = area.left(), right = area.right();
  const int firstWord = left >> 5, lastWord = right >> 5;
  // The masks cut the edge words to the area. For left 35 and right 70, firstMask drops 3 pixels
  // of word 1 and lastMask keeps the first 7 of word 2.
  uint32_t firstMask = ~uint32_t(0) >> (left & 31);
  const uint32_t lastMask = ~uint32_t(0) << (31 - (right & 31));
  // With a single word the lastMask step below is skipped, so both cuts must be in firstMask.
  if (firstWord == lastWord) firstMask &= lastMask;

  if (kind == Rows) {
    m_data.reserve(static_cast<size_t>(area.height()));
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const uint32_t* line = data + static_cast<size_t>(y) * wpl;
      int count = countBits(line[firstWord] & firstMask);
      if (lastWord != firstWord) {
        for (int i = firstWord + 1; i < lastWord; ++i) count += countBits(line[i]);
        count += countBits(line[lastWord] & lastMask);
      }
      m_data.push_back(count);
    }
  } else if (kind == Columns) {
    m_data.reserve(static_cast<size_t>(area.width()));
    for (int x = left; x <= right; ++x) {
      const uint32_t* word = data + (x >> 5);
      // Word and shift stay fixed down a column; only the row offset changes.
      const int shift = 31 - (x & 31);
      int count = 0;
      for (int y = area.top(); y <= area.bottom(); ++y) {
        count += static_cast<int>((word[static_cast<size_t>(y) * wpl] >> shift) & 1u);
      }
      m_data.push_back(count);
    }
  }
}

}  // namespace imageproc

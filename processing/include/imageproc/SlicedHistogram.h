#ifndef IMAGEPROC_SLICEDHISTOGRAM_H_
#define IMAGEPROC_SLICEDHISTOGRAM_H_

#include <QRect>
#include <cstddef>
#include <vector>

#include "imageproc/BinaryImage.h"

namespace imageproc {

// Black pixel counts per row or per column of an area of a one-bit image.
class SlicedHistogram {
 public:
  enum SliceKind { Rows = 0, Columns = 1 };

  SlicedHistogram() = default;
  // Over the whole image.
  SlicedHistogram(const BinaryImage& image, SliceKind kind);
  // Over an area inside the image; throws std::invalid_argument
  // "SlicedHistogram: area exceeds the image" otherwise. Any other kind
  // value gives an empty histogram.
  SlicedHistogram(const BinaryImage& image, const QRect& area, SliceKind kind);

  size_t size() const { return m_data.size(); }
  int operator[](size_t i) const { return m_data[i]; }
  const std::vector<int>& values() const { return m_data; }

 private:
  void compute(const BinaryImage& image, const QRect& area, SliceKind kind);

  std::vector<int> m_data;
};

}  // namespace imageproc

#endif

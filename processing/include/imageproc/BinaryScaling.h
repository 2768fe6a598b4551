#ifndef IMAGEPROC_BINARYSCALING_H_
#define IMAGEPROC_BINARYSCALING_H_

#include <QSize>

#include "imageproc/BinaryImage.h"

namespace imageproc {

// Halves an image in each direction: a result pixel is black when at least
// `threshold` (1..4) of its 2 x 2 source pixels are. Reductions chain:
// ReduceThreshold(img).reduce(1).reduce(2).image().
class ReduceThreshold {
 public:
  explicit ReduceThreshold(const BinaryImage& image) : m_image(image) {}

  ReduceThreshold& reduce(int threshold);
  const BinaryImage& image() const { return m_image; }

 private:
  BinaryImage m_image;
};

// Enlarges src by the integer factors dstSize / src.size(); the rest of the
// result is the padding colour. A null src gives an image of padding.
BinaryImage upscaleIntegerTimes(const BinaryImage& src, const QSize& dstSize, BitColour padding);

// Enlarges src by the given factors.
BinaryImage upscaleIntegerTimes(const BinaryImage& src, int xscale, int yscale);

}  // namespace imageproc

#endif

#ifndef IMAGEPROC_BINARIZE_H_
#define IMAGEPROC_BINARIZE_H_

#include <QImage>
#include <QSize>

#include "imageproc/BinaryImage.h"

namespace imageproc {

// Wolf's local binarisation (k = 0.3) over a window of the given size: levels
// below lower are black, above upper white, the rest compared with the local
// threshold.
BinaryImage binarizeWolf(const QImage& image, QSize windowSize, unsigned char lowerBound,
                         unsigned char upperBound);

// Sauvola's local binarisation (k = 0.34, R = 128).
BinaryImage binarizeSauvola(const QImage& image, QSize windowSize);

}  // namespace imageproc

#endif

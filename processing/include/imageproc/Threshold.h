#ifndef IMAGEPROC_THRESHOLD_H_
#define IMAGEPROC_THRESHOLD_H_

#include <QImage>

#include "imageproc/BinaryImage.h"
#include "imageproc/GrayscaleHistogram.h"
#include "imageproc/ThresholdLevel.h"

namespace imageproc {

// Otsu's threshold of the image's grey histogram; 0 when no split exists.
ThresholdLevel thresholdByOtsu(const QImage& image);
ThresholdLevel thresholdByOtsu(const GrayscaleHistogram& histogram);

// Threshold from the grey level pairs across edges (pixel and the darkest
// pixel within maxEdgeWidth); 128 when no edge is strong enough.
ThresholdLevel mokjiThreshold(const QImage& image, unsigned maxEdgeWidth, unsigned minEdgeMagnitude);

BinaryImage binarizeByOtsu(const QImage& image);
BinaryImage binarizeByMokji(const QImage& image, unsigned maxEdgeWidth, unsigned minEdgeMagnitude);

}  // namespace imageproc

#endif

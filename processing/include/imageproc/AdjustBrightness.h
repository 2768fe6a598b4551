#ifndef IMAGEPROC_ADJUSTBRIGHTNESS_H_
#define IMAGEPROC_ADJUSTBRIGHTNESS_H_

#include <QImage>

namespace imageproc {

// Gives every pixel of an (A)RGB32 image the luminance of the grey byte at
// the same position of brightness, keeping its chroma. wr and wb are the red
// and blue luminance weights.
void adjustBrightness(QImage& rgbImage, const QImage& brightness, double wr, double wb);

// Weights of the library's grey formula: 11/32 and 5/32.
void adjustBrightnessByGreyWeights(QImage& rgbImage, const QImage& brightness);

// Luma weights 0.299 and 0.114.
void adjustBrightnessByLumaWeights(QImage& rgbImage, const QImage& brightness);

}  // namespace imageproc

#endif

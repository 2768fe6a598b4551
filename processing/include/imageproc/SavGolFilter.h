#ifndef IMAGEPROC_SAVGOLFILTER_H_
#define IMAGEPROC_SAVGOLFILTER_H_

#include <QImage>
#include <QSize>

namespace imageproc {

// Two-dimensional Savitzky-Golay smoothing: each output pixel is the value,
// at that pixel, of the least-squares polynomial of the given degrees
// through its window. Pixels the centred window does not fit around use the
// window pushed inside the picture. Any format is converted to grey first;
// the result is 8-bit grey (grey palette). A picture smaller than the window
// comes back unchanged (as grey).
// Throws std::invalid_argument: "savGolFilter: invalid polynomial degree",
// "savGolFilter: invalid window size", "savGolFilter: order is too big for
// that window", and the kernel's own errors.
QImage savGolFilter(const QImage& src, const QSize& window, int horDegree, int vertDegree);

// The same on a grey source.
QImage savGolFilterGreyPlane(const QImage& src, const QSize& window, int horDegree, int vertDegree);

}  // namespace imageproc

#endif

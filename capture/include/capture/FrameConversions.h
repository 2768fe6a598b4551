#pragma once
// Conversions between OpenCV's IplImage, QImage and grey levels.

#include <QImage>

#include <opencv2/core/types_c.h>

namespace capture {

// A QImage of the IplImage's size: Indexed8 with a 256-grey table for one
// channel, RGB32 otherwise. 8U (1 and 3 channels), 16U, 32F and 64F (1 channel).
// Float images map [minimum, maximum] onto 0..255; when minimum == maximum a
// value above the minimum gives 255, any other 0. Unsupported formats are
// reported on Qt's debug output and give a zero-filled picture of the right
// size. A null source gives a null QImage.
QImage IplImageToQImage(const IplImage* image, double minimum = 0.0, double maximum = 0.0);

// The same; when `data` is given it receives the first pixel row of the result
// (valid while the returned image is alive and not modified).
QImage IplImageToQImage(const IplImage* image, uchar** data, double minimum, double maximum);

// New 8-bit one-channel image (release with cvReleaseImage), grey =
// (11 R + 16 G + 5 B) >> 5 per pixel. Null for a null QImage or when OpenCV
// cannot allocate.
IplImage* QImageToGrayIplImage(const QImage& image);

// Otsu's threshold of an 8-bit image, in place: bytes above the threshold
// become 255, the others 0. Every channel's bytes are counted but normalised by
// width x height, so pass one-channel images. The threshold starts at 20 and is
// replaced only by a level of strictly larger between-class variance.
// Returns the threshold, or -1 (image unchanged) for a null or non-8-bit image.
int otsuBinarizeIplImage(IplImage* image);

// The scanner's name for the same routine.
inline int imageMeanLevel(IplImage* image) { return otsuBinarizeIplImage(image); }

}  // namespace capture

#pragma once
// The page outline of a camera frame and the two picture conversions into
// OpenCV images that the outline search and the motion test use.

#include <QImage>
#include <QPoint>
#include <QSize>

#include <opencv2/core/types_c.h>

namespace scanner {

// A new IplImage of the picture's size (release with cvReleaseImage): kind 1
// three channels in blue, green, red order; any other kind one grey channel of
// (11 R + 16 G + 5 B) >> 5. Null for a null picture.
IplImage *QImageToIplImage(const QImage &picture, int kind);

// A new one-channel grey IplImage with every channel boosted first:
// v' = floor((v - 127 + 25) * 8.0) + 127 clamped to 0..255 (up to 86 becomes
// 0, from 118 on 255), grey = (11 R' + 16 G' + 5 B') >> 5. Null for a null
// picture.
IplImage *QImageToEnhancedGrayIplImage(const QImage &picture);

// The boosted value of one channel byte.
int enhancedChannel(int value);

// The size the search scales a frame into, keeping its aspect ratio: inside
// 1024 x 768 when wider than high, otherwise inside 768 x 1024.
QSize outlineSearchSize(const QSize &frame);

// The outline of the page lying in the picture: corners in the picture's
// pixels, the one of smallest x * y first and the others in cyclic order; the
// angle of the outline's minimum-area rectangle in [-90, 0). The contrast
// step first (a page on a dark desk); where it finds no page (a light desk
// saturates with the paper) the capture library's paper steps. Only a
// page-shaped outline counts: never the whole frame, a desk pattern or a page
// under a hand. A page seen square-on gets its rectangle's corners, a
// keystone its own four corners. False (corners and angle unchanged) for a
// null picture or when no page is found. `fill` receives how much of the
// rectangle the outline fills.
bool findDocumentOutline(const QImage &picture, QPoint corners[4], float *angle, double *fill = nullptr);

}  // namespace scanner

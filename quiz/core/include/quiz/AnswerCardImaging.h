#pragma once
// Picture operations of the answer-card recognizer. Pictures are 8-bit
// cv::Mat (one channel unless stated); "in place" operations write back into
// the given picture's pixels.

#include <QImage>
#include <QPoint>

#include <opencv2/core.hpp>

#include <vector>

namespace quiz {

// Outline of the largest bright area: the picture scaled to width 1024
// (nearest), grey (11R + 16G + 5B) >> 5, thresholded at `threshold`; the
// largest outer contour's minimum-area rectangle gives the angle, in [-90, 0),
// and four corners scaled back to the picture (truncating), the corner of the
// smallest x * y first. False (outputs untouched) when there is no contour, or
// when the picture is more than 64 times as high as wide.
bool findCardOutline(const QImage& picture, QPoint corners[4], float* angle, double threshold);
// The same on an 8-bit picture of one, three (BGR) or four (BGRA) channels.
bool findCardOutline(const cv::Mat& picture, QPoint corners[4], float* angle, double threshold);

// Index of the contour of strictly largest absolute area (the first of equal
// ones); -1 for an empty list.
int largestContour(const std::vector<std::vector<cv::Point>>& contours);

// True when more than w * h * fraction pixels are non-zero in the w x h box
// whose top-left is (x - w/2, y - h/2); pixels outside the picture count as 0.
bool isCellFilled(const cv::Mat& picture, int x, int y, int w, int h, double fraction);

// Non-zero pixels in columns x0..x1 and rows y0..y1 (inclusive), clipped to the picture.
int countSetPixels(const cv::Mat& picture, int x0, int y0, int x1, int y1);

// Per channel, with M the channel's mean over the source: level <= -255 -> M;
// -254..0 -> p + (p - M) * level / 255; 1..254 -> p + (p - M) * L / 255 with
// L = 65025 / (255 - level) - 255 (integer); >= 255 -> 255 when p > M, else 0.
// Rounded to nearest (ties to even) and clamped to 0..255. Source and
// destination may be the same picture; they must have the same size and type.
void adjustContrast(const cv::Mat& source, cv::Mat& destination, int level);
// One value of that table: p of a channel whose mean is `mean`.
uchar contrastValue(int p, double mean, int level);

// Contrast-limited adaptive histogram equalisation, in place. One channel:
// the given clip limit and (width / 100) x (height / 100) tiles, at least one
// each way. Three channels (RGB): clip 3.0 and 8 x 8 tiles on the Y of YUV.
// Other pictures are left unchanged.
void equalizeContrast(cv::Mat& picture, double clipLimit);

// Adds `amount` to every byte, clamped to 0..255, in place.
void brightenImage(cv::Mat& picture, int amount);

// Mode 0: the picture becomes the unscaled 2 x 2 box sum of itself (saturated).
// Other modes: every outer contour whose absolute area less that of its first
// hole is below `minimumArea` is filled with 0.
void removeDirt(cv::Mat& picture, double minimumArea, int mode);

// How sharp the edges of a picture are: the strongest gradients (the 99.8th
// percentile of the Sobel magnitude, over 8) against the picture's contrast
// (its 99th less its 1st percentile), on a grey copy scaled to width 1024.
// About 1 for a crisp print; a Gaussian blur of sigma s (at that width)
// brings it near 0.4 / s. 0 for an empty or flat picture.
double edgeSharpness(const cv::Mat& picture);

// 90: a clockwise quarter turn; -90: counter-clockwise; 180: a half turn; a
// new picture. Any other angle gives an empty picture.
cv::Mat rotateImage90(const cv::Mat& picture, int angle);

// Rotation that brings a rectangle of the given [-90, 0) angle upright:
// -90 - angle when angle < -45, else -angle (degrees, positive clockwise).
double uprightRotation(float angle);

// The picture turned clockwise by `degrees` about its centre (bilinear),
// into the bounding box of the turned picture; uncovered pixels are 0.
cv::Mat rotatePicture(const cv::Mat& picture, double degrees);

// The affine map of rotatePicture and the size of its result.
cv::Matx23d rotationMatrix(const cv::Size& size, double degrees, cv::Size* turnedSize);

}  // namespace quiz

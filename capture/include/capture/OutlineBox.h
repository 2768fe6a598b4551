#pragma once
// The contour step shared by the page-outline searches.

#include <opencv2/core.hpp>

#include <vector>

namespace capture {

// Otsu threshold of an 8-bit grey picture (pixels above the level become 200),
// one erosion with the 3x3 element, outer contours with simple chains, and the
// minimum-area rectangle (angle in [-90, 0)) of the first contour whose |area|
// is strictly larger than every one before it; `area` receives that |area|.
// False when there is no contour.
bool largestOutlineBox(const cv::Mat& grey, cv::RotatedRect* box, double* area = nullptr);
// The same step's contour itself (the first of largest |area|); false when
// there is none.
bool largestOutlineContour(const cv::Mat& grey, std::vector<cv::Point>* contour);

// The rectangle's four corners rounded to whole pixels, in the box's order.
void roundedBoxCorners(const cv::RotatedRect& box, int corners[8]);

// Turns the cyclic order of four corners (x0, y0, ... x3, y3) so that the
// first corner of smallest x * y comes first.
void startAtSmallestProduct(int corners[8]);

}  // namespace capture

#pragma once
// Pictures of the virtual camera: the synthetic document page and the picture
// adjustments its controls make.

#include <opencv2/core.hpp>

#include <array>

namespace capture {

// Page corners (top-left, top-right, bottom-right, bottom-left), top-down pixels.
std::array<cv::Point2d, 4> virtualPageCorners(int width, int height, double angleDegrees);

// The page on its desk, BGR top-down.
cv::Mat renderVirtualPage(int width, int height, double angleDegrees);

// The desk of the default scene: one colour with a faint vertical gradient.
cv::Mat renderPlainDesk(int width, int height, const cv::Scalar& bgr);

// A printed page with these corners; `page` picks the pile page's line pattern.
void drawVirtualPage(cv::Mat& img, const std::array<cv::Point2d, 4>& corners, int page);

// Picture adjustments, each given as a fraction of its neutral setting:
// brightness adds `offset` levels, contrast scales around 128, saturation scales
// the distance from grey. Works in place on a BGR picture.
void adjustVirtualPicture(cv::Mat& bgr, double offset, double contrast, double saturation);

// A small frame number, drawn into the desk's top-left corner.
void stampFrameNumber(cv::Mat& bgr, long number);

}  // namespace capture

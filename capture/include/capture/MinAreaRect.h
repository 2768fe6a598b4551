#pragma once
// Minimum-area rectangle with the angle convention of the older OpenCV releases.

#include <opencv2/core/types.hpp>

#include <vector>

namespace capture {

// cv::minAreaRect reports angles in (0, 90]; this returns the same rectangle
// described with an angle in [-90, 0) (width and height swapped where needed),
// the convention the outline and recognition code was tuned for.
cv::RotatedRect legacyMinAreaRect(const std::vector<cv::Point>& points);
cv::RotatedRect legacyMinAreaRect(const std::vector<cv::Point2f>& points);

// The conversion alone, for a rectangle from cv::minAreaRect / cvMinAreaRect2.
cv::RotatedRect toLegacyAngle(const cv::RotatedRect& box);

}  // namespace capture

#pragma once
// Whether a shape lies on the desk or on a sheet: a sheet's desk runs on
// out to the frame's border; a block printed on a page (a dark picture) is
// ringed by paper that ends, on every side, in print or in the page's edge.

#include <opencv2/core.hpp>

#include <array>

namespace capture {

// `level`: the picture's grey levels (CV_32F), read as 255 less each level
// when `negative`. True when, beyond at least one of the shape's sides
// (corners cyclic, in `level`'s pixels), the surroundings run out to the
// picture's border, a tenth of the shape's diagonal or more, with no sharp
// step darker (print, a page's edge onto the desk, a cover) on most of the
// looks along it.
bool deskReachesOut(const cv::Mat &level, const std::array<cv::Point2d, 4> &corners, bool negative);

}  // namespace capture

#pragma once
// Whether the sheet goes on past a side of an outline: a line of print or a
// picture's edge across the page, taken for the page's edge, has more of
// the same paper beyond it, print and all.

#include <opencv2/core.hpp>

#include <array>

namespace capture {

// Whether, beyond some side of the outline `q` (cyclic corners in `bgr`'s
// pixels, BGR), there is paper with print along a good part of that side:
// at three distances out as light as the paper within the outline (its
// lightest in a window of two or three lines of print), with print at
// two of them (the lines of a column go on; a board's edge is one line). A
// desk as light as the paper has no print on it.
bool paperGoesOnBeyondASide(const cv::Mat &bgr, const std::array<cv::Point2f, 4> &q);

}  // namespace capture

#pragma once
// What lies beyond an outline's sides: the one desk all round a sheet.

#include <opencv2/core.hpp>

#include <array>

namespace capture {

// Whether beyond every side of an outline (cyclic corners in `bgr`'s
// pixels) lies the same desk as beyond the others. Beyond a sheet's edge is
// desk all round: on a desk of no colour, a side with a clearly coloured
// area beyond it lies along a picture's edge inside the sheet, and one with
// an area far darker than the desk beyond the others (darker than a soft
// shadow leaves it) along a dark picture's. On a coloured desk (cloth, wood)
// colour tells nothing and only the darkness counts. Sides beyond which too
// little is in view are not judged.
bool deskBeyondEverySide(const cv::Mat &bgr, const std::array<cv::Point2f, 4> &corners);

}  // namespace capture

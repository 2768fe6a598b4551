#pragma once
// What lies beyond an outline's sides: the one desk all round a sheet.

#include <opencv2/core.hpp>

#include <array>

namespace capture {

// Whether beyond every side of an outline (cyclic corners in `bgr`'s
// pixels) lies desk, or another sheet, as beyond the others. A side with a
// clearly coloured area beyond it, where the desk beyond every other side
// has no colour, lies along a picture's edge inside the sheet; so does one
// with an area beyond it far darker than beyond any other side (darker than
// a soft shadow leaves a desk); and where the sheet is tinted (a cream or
// recycled paper), one with an area beyond it tinted more like the sheet
// than like the desk lies inside the sheet. On a coloured desk (cloth, wood)
// colour tells nothing and only the darkness counts. Sides beyond which too little
// is in view are not judged.
bool deskBeyondEverySide(const cv::Mat &bgr, const std::array<cv::Point2f, 4> &corners);

}  // namespace capture

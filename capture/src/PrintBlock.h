#pragma once
// The block of a sheet's print on a light desk, its pictures included: where
// the sheet's edges are looked for when its print alone does not show them.

#include <opencv2/core.hpp>

#include <array>

namespace capture {

// The print's block in a BGR picture as four rough corners, widened by a
// margin, and how far either way of them the sheet's sides are looked for.
// Print is the small dark marks a closing takes away, and any picture on the
// sheet: a clearly coloured area on a desk of no colour, or one far darker
// than the desk and the paper. A thin line the closing leaves alone (a
// scratch, a sheet's shaded edge) is no print. False when no block of print
// covers at least a hundredth of the picture.
bool printBlockWithPictures(const cv::Mat &bgr, std::array<cv::Point2f, 4> *corners, double *reach);

}  // namespace capture

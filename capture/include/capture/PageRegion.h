#pragma once
// The page found as a region of paper. On a white desk barely darker than
// the sheet, or on a woven or printed cloth, the page's edges may be too
// faint, or too crowded by the print's and the pattern's lines, for the edge
// finder; but the sheet is still the one large area that is bright in all
// channels, colourless and flat once its print is closed over, where a
// cloth is patterned and a desk darker. That area's outline gives the four
// sides roughly, and each side is then fitted to the step from desk to
// paper that runs along it.

#include <opencv2/core.hpp>

#include <array>

namespace capture {

struct PageQuad;

// Whether four corners (cyclic, in `bgr`'s pixels) are a page's outline on a
// desk: a page's shape as a camera tilted a few degrees sees it, inside the
// picture and not along its border, and on every side paper within and a
// desk of another colour or brightness, or patterned, beyond, at two distances (a line of print or a
// picture's edge inside the sheet has paper again beyond it).
bool pageSidesHold(const cv::Mat &bgr, const std::array<cv::Point2f, 4> &corners);

// The page in a BGR picture as its largest region of paper, its sides fitted
// on `detail` (the same view at a higher resolution, or empty to fit on
// `bgr`). The corners come in `bgr`'s pixels. False when no region passes
// every check: no outline is better than a wrong one.
bool findPageQuadByRegion(const cv::Mat &bgr, PageQuad *quad, const cv::Mat &detail = cv::Mat());

}  // namespace capture

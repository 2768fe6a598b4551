#pragma once
// The page found as a region of paper. On a white desk barely darker than
// the sheet, or on a woven or printed cloth, the page's edges may be too
// faint, or too crowded by the print's and the pattern's lines, for the edge
// finder; but the sheet is still a region apart: on a cloth the one large
// area that stays flat once its print is closed over, on a light desk the
// paper around the one cluster of print. That region gives the four sides
// roughly; each side is then fitted, as a whole straight line, to the step
// from desk to paper along it, first on the search picture, then closely on
// a finer one.

#include <opencv2/core.hpp>

#include <array>

namespace capture {

struct PageQuad;

// Whether four corners (cyclic, in `bgr`'s pixels) are a page's outline on a
// desk: a page's shape as a camera tilted a few degrees sees it (corners
// within 15 degrees of square, opposite sides alike), neither the whole
// picture nor running along its border, and on most of every side bare
// paper within and, at three distances beyond, a desk changed from the
// paper toward the desk's colour or patterned (a line of print or a
// picture's edge inside the sheet has paper again beyond it).
bool pageSidesHold(const cv::Mat &bgr, const std::array<cv::Point2f, 4> &corners);

// The page in a BGR picture (the search picture, about 512 px wide) as its
// largest region of paper whose fitted sides hold (pageSidesHold), each side
// also seen along its whole length (a hand across it stops the edge). The
// sides are fitted closely on `detail` (the same view at a higher
// resolution; empty: on `bgr`). The corners come in `bgr`'s pixels. False
// when nothing holds: no outline is better than a wrong one.
bool findPageQuadByRegion(const cv::Mat &bgr, PageQuad *quad, const cv::Mat &detail = cv::Mat());

}  // namespace capture

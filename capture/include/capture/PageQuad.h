#pragma once
// The page as a four-cornered shape: whether an outline is a page at all (not
// the whole frame, not a desk pattern, not a page under a hand), its four
// corners (a tilted camera sees a keystone, not a rectangle), and the steps
// that separate paper from a light or textured desk.

#include <opencv2/core.hpp>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace capture {

struct PageQuad {
    std::array<cv::Point2f, 4> corners;  // cyclic order, in the picture's pixels
    cv::RotatedRect box;                 // the outline's minimum-area rectangle (angle in [-90, 0))
    double area = 0.0;                   // the outline's own area
    bool rectangular = false;            // the outline fills its rectangle: the box corners are the page's
};

// Whether an outer contour in a picture of `size` is a page: big enough (up
// to the whole frame) and not running along the frame's edges, four
// corners with roughly right angles, and the outline filling that
// four-cornered shape (a hand over an edge or a patterned desk does not).
bool pageQuadOfContour(const std::vector<cv::Point> &contour, const cv::Size &size, PageQuad *quad);

// The hull's points farthest out along the box's four diagonals, in the box's
// cyclic order: a four-cornered outline's corners.
std::array<cv::Point2f, 4> diagonalExtremes(const std::vector<cv::Point> &hull, const cv::RotatedRect &box);

// The largest page-shaped outer contour among the largest few of a binary
// picture (non-zero is foreground).
bool pageQuadInBinary(const cv::Mat &binary, PageQuad *quad);

// The paper map of a BGR picture: the least channel less the colour's spread,
// so white paper stands out from a light grey, a wooden or a coloured desk
// and from skin.
cv::Mat paperMap(const cv::Mat &bgr);

// The least of a BGR picture's three channels: paper is bright in all three,
// a wooden, a coloured or a grey desk and skin are not. Empty for anything
// but an 8-bit BGR picture.
cv::Mat leastChannel(const cv::Mat &bgr);

// The page on a desk where a plain threshold does not find it: its four
// straight edges on the colour picture (PageEdges.h) or its region of paper
// (PageRegion.h), then the paper map thresholded by Otsu. `detail`, when
// given, is the same view at a higher resolution, where the region's sides
// are fitted; the corners always come in `bgr`'s pixels. False when nothing
// shows a page.
bool findPageQuadOnDesk(const cv::Mat &bgr, PageQuad *quad, const cv::Mat &detail = cv::Mat());

class RegionBeside;

// findPageQuadOnDesk begun ahead of being asked: where there is a second
// core, the region step's maps (and the region step itself where it is
// likely wanted) are made from construction on, beside whatever the caller
// does before find(). The answer is findPageQuadOnDesk's. `bgr` and `detail`
// are kept by reference until the search is destroyed; one never asked
// (the page was found otherwise) stops its work there.
class DeskSearch {
public:
    DeskSearch(const cv::Mat &bgr, const cv::Mat &detail = cv::Mat());
    ~DeskSearch();
    DeskSearch(const DeskSearch &) = delete;
    DeskSearch &operator=(const DeskSearch &) = delete;

    // findPageQuadOnDesk(bgr, quad, detail); false when asked again, and
    // given up between its steps (false) once `cancel`, when given, is set.
    bool find(PageQuad *quad, const std::atomic<bool> *cancel = nullptr);

private:
    const cv::Mat &bgr_;
    std::unique_ptr<RegionBeside> region_;
    bool asked_ = false;
};

}  // namespace capture

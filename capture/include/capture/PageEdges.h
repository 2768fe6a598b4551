#pragma once
// The page found by its four straight edges. On a light or textured desk the
// paper may be only a few grey levels brighter than the desk, too little for
// a threshold to part them, but each of the page's edges is a long straight
// step from the darker desk to the brighter paper; the desk's own patterns,
// the print on the page and soft shadows make no such four.

#include <opencv2/core.hpp>

namespace capture {

struct PageQuad;

// The page in a one-channel 8-bit picture where paper is brighter than the
// desk (the paper map, PageQuad.h): four long straight edges, each brighter
// toward the page along most of its length and darker outside, meeting in a
// page-shaped four-cornered shape that lies inside the picture. The corners
// are fitted to the edges with sub-pixel precision. False when no such four
// edges are seen.
bool findPageQuadByEdges(const cv::Mat &paper, PageQuad *quad);

}  // namespace capture

#pragma once
// The page found by its four straight edges. On a light or textured desk the
// paper may be only a few grey levels brighter than the desk, too little for
// a threshold to part them, but each of the page's edges is a long straight
// step from the darker desk to the brighter paper; the desk's own patterns,
// the print on the page and soft shadows make no such four.

#include <opencv2/core.hpp>

#include <atomic>

namespace capture {

struct PageQuad;

// The page in an 8-bit picture, one channel where paper is brighter than the
// desk (the paper map, PageQuad.h) or BGR (an edge is read in the channel
// where it is steepest: a warm paper on a cool desk differs in red and hardly
// in blue): four long straight edges, each brighter toward the page along
// most of its length, meeting in a page-shaped four-cornered shape that lies
// inside the picture (a corner may touch its border). Every side is checked
// against what lies on both sides of it: no paper as bright as the inside
// beyond it (a line of print), its neighbours ending at its corners (a
// picture's or a shadow's edge across the sheet), no hand across it; and
// the shape must hold paper, not a desk's checks. On a plain desk a sheet
// darker than the desk (grey or recycled paper on a white laminate) is looked
// for too, on the picture's negative, and must hold one even level darker
// than the desk around it (a block of print or a picture on a page does not).
// The corners are fitted to
// the edges with sub-pixel precision. False when no such four edges are
// seen: no outline is better than a wrong one. Given up between its steps
// (false) once `cancel`, when given, is set.
bool findPageQuadByEdges(const cv::Mat &paper, PageQuad *quad, const std::atomic<bool> *cancel = nullptr);

}  // namespace capture

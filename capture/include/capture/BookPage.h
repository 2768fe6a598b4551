#pragma once
// An open book's page: the page rises out of the gutter at its spine, so the
// two sides that meet the spine bow outward near it, and their corners lie
// where the bow ends, not on a line fitted along the bow. On a light desk the
// shade of the gutter ends where the paper ends.

#include <opencv2/core.hpp>

#include <array>

namespace capture {

// Looks for that bow along the outline `corners` (cyclic order, in
// `picture`'s pixels, already fitted to the page's steps): two opposite
// sides bowed outward toward the same end. Where it is found, those two
// sides become the chords under their bows, the spine side moves to the
// step where the paper ends, and the four corners move to where the sides
// meet. `picture`: 8-bit, one, three or four channels. Returns true when the
// outline was moved (false for a page that is not a book's, or bad
// arguments).
bool fitBookPage(const cv::Mat &picture, std::array<cv::Point2d, 4> &corners);

}  // namespace capture

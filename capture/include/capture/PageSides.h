#pragma once
// A page's outline found on a small copy of the frame, brought to the
// frame's own precision: each side is fitted again on the step from desk to
// paper in the full picture, in a narrow band along where it was found.

#include <opencv2/core.hpp>

#include <array>

namespace capture {

// Refits each side of the four-cornered outline `corners` (cyclic order, in
// `picture`'s pixels, the centre of the top-left pixel at 0,0) on the step
// across it in `picture` (8-bit, one, three or four channels; the step is
// read in the channel where it is steepest, up or down toward the page),
// looking no further than `band` pixels either side of the side. A side
// without a clear straight step along most of its length (a hand over it)
// keeps its place. Each corner moves to where its two sides meet, each
// fitted near it (a book's page bows toward its spine), and only by up to
// 1.5 bands. Returns how many sides were refitted (0 for bad arguments).
int refinePageSides(const cv::Mat &picture, std::array<cv::Point2d, 4> &corners, double band);

}  // namespace capture

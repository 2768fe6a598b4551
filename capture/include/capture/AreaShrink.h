#pragma once
// A grey picture shrunk by area averaging, in exact integer sums.

#include <opencv2/core.hpp>

namespace capture {

// `grey` (8-bit, one channel) shrunk to `size` by area averaging: each
// output pixel the mean of the input pixels it covers, weighted by their
// overlap with it, rounded to the nearest level. The same values as
// cv::resize with INTER_AREA, computed as exact integer sums, several times
// faster for the frame-to-search-picture ratios. Done only where `size` is
// smaller on both axes, not by whole numbers on both, and every exact mean
// lies clearly away from a rounding tie (the overlaps' common denominator
// odd and small); otherwise false and `out` is left as it was: resize
// instead.
bool shrinkByArea(const cv::Mat &grey, const cv::Size &size, cv::Mat *out);

}  // namespace capture

#pragma once
// A page laid on another page: both sheets form one bright area, and an
// outline of that area takes in a strip of the sheet below. The top sheet's
// own edge runs across the area as a faint line or shadow, straight, from
// one end of a side over most of its length, with a blank margin inside it
// and another sheet's paper (a little lighter or darker) beyond it. Print,
// rules and a picture's edge stop at the page's margins and have the same
// sheet on both sides; a book's gutter shades gradually.

#include <opencv2/core.hpp>

#include <array>

namespace capture {

// Moves sides of the outline `corners` (cyclic, in the pixels of the 8-bit
// grey picture `grey`) in to the top sheet's edge where one runs straight
// across the outline, roughly along the side, over its whole length or from
// one end over most of it. Returns whether the outline changed; leaves it
// as it was when no side has such an edge inside it.
bool cutToTopSheet(const cv::Mat &grey, std::array<cv::Point2f, 4> &corners);

}  // namespace capture

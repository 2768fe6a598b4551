// Smoothing of the edges of a black-and-white page: single-pixel bumps are
// cleared and single-pixel notches filled, in all four orientations.
#ifndef IMAGEPROC_EDGESMOOTHING_H_
#define IMAGEPROC_EDGESMOOTHING_H_

#include <string>

#include "imageproc/BinaryImage.h"

namespace imageproc {

class TaskStatus;

// A w x h pattern (row by row) turned a quarter clockwise or
// counter-clockwise (h x w), or half a turn (w x h).
std::string turnPatternClockwise(const char* pattern, int w, int h);
std::string turnPatternCounterClockwise(const char* pattern, int w, int h);
std::string turnPatternHalf(const char* pattern, int w, int h);

// hitMissReplace (white outside) with the pattern as given, then turned
// clockwise, half a turn and counter-clockwise.
void hitMissReplaceRotated(BinaryImage& image, const char* pattern, int w, int h);

// The six edge patterns in their order, each in four orientations;
// checkStop after each of the first five.
void smoothEdgesInPlace(BinaryImage& image, const TaskStatus& status);

}  // namespace imageproc

#endif

#ifndef IMAGEPROC_HITMISS_H_
#define IMAGEPROC_HITMISS_H_

#include <QPoint>

#include "imageproc/BinaryImage.h"
#include "imageproc/BitColour.h"

namespace imageproc {

// Patterns are width x height characters, row by row: 'X' black, ' ' white,
// '?' any; in replacement patterns also '-' (black, becomes white) and '+'
// (white, becomes black).

// Black wherever the pattern, with its origin cell on that pixel, matches.
// Pixels beyond the image have the outside colour.
BinaryImage hitMissMatch(const BinaryImage& src, BitColour outside, const char* pattern,
                         int patternWidth, int patternHeight, const QPoint& patternOrigin);

// Applies the pattern's '-' and '+' cells at every match, all matches being
// found on the unchanged image. A pattern with neither leaves the image as
// it is.
void hitMissReplace(BinaryImage& image, BitColour outside, const char* pattern,
                    int patternWidth, int patternHeight);

// Copying form of the above.
BinaryImage hitMissReplace(const BinaryImage& src, BitColour outside, const char* pattern,
                           int patternWidth, int patternHeight);

}  // namespace imageproc

#endif

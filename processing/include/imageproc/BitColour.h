#ifndef IMAGEPROC_BITCOLOUR_H_
#define IMAGEPROC_BITCOLOUR_H_

namespace imageproc {

// Value of a one-bit pixel: a set bit is black.
enum BitColour { WHITE = 0, BLACK = 1 };

}  // namespace imageproc

#endif

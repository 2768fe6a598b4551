#ifndef IMAGEPROC_CONNECTIVITY_H_
#define IMAGEPROC_CONNECTIVITY_H_

namespace imageproc {

// Neighbourhood of a pixel: the four edge neighbours, or those and the four
// diagonal ones.
enum Connectivity { FourConnected = 0, EightConnected = 1 };

}  // namespace imageproc

#endif

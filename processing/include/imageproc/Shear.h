#ifndef IMAGEPROC_SHEAR_H_
#define IMAGEPROC_SHEAR_H_

#include "imageproc/BinaryImage.h"
#include "imageproc/BitColour.h"

namespace imageproc {

// Shifts column x down by floor(v(x)) whole pixels, v(0) = (0.5 - xOrigin)
// * shear + 0.5 and v(x + 1) = v(x) + shear; vacated pixels take the
// background colour. dst may be src itself. Throws std::invalid_argument
// "Can't shear a null image" or "Can't shear when dst.size() != src.size()".
void shearVertically(const BinaryImage& src, BinaryImage& dst, double shear, double xOrigin,
                     BitColour background);
BinaryImage shearVertically(const BinaryImage& src, double shear, double xOrigin, BitColour background);
void shearVerticallyInPlace(BinaryImage& image, double shear, double xOrigin, BitColour background);

// The same with rows shifted to the right.
void shearHorizontally(const BinaryImage& src, BinaryImage& dst, double shear, double yOrigin,
                       BitColour background);
BinaryImage shearHorizontally(const BinaryImage& src, double shear, double yOrigin, BitColour background);
void shearHorizontallyInPlace(BinaryImage& image, double shear, double yOrigin, BitColour background);

}  // namespace imageproc

#endif

#ifndef IMAGEPROC_SPECKLEREMOVAL_H_
#define IMAGEPROC_SPECKLEREMOVAL_H_

#include <cstdint>

#include "imageproc/BinaryImage.h"
#include "imageproc/Dpi.h"

namespace imageproc {

class DebugImages;
class TaskStatus;

// Thresholds of one strength at one resolution.
struct SpeckleSettings {
  double minRatio = 0;  // an attached component weighs at least this share of the attaching one
  uint32_t reach = 0;   // squared distance reached per pixel of weight
  int bigSize = 0;      // a box this wide or high makes a component an anchor
};

// Strength 0, 1 or 2 at the smaller of the resolution's two values; other
// strengths give all zeros (nothing is removed).
SpeckleSettings speckleSettings(const DotsPerInch& dpi, int strength);

// Removes small black components (8-connected) that are not attached,
// directly or through other small ones, to a large one: a component reaches
// its neighbours (by a label-propagating distance transform) up to a squared
// distance of reach x its pixel count, and attaches to one that weighs at
// least minRatio x its own count. A component whose neighbours are all too
// light gets a second look with every other component frozen, so that it can
// reach one beyond them. Pages wider or higher than 32765 pixels
// are left unchanged (the distance vectors are 16-bit).
// Debug pictures: "big_components_unified", "voronoi", "voronoi_special".
void removeSpecklesInPlace(BinaryImage& image, const DotsPerInch& dpi, int strength, const TaskStatus& status,
                           DebugImages* dbg = nullptr);

// The same on a copy.
BinaryImage removeSpeckles(const BinaryImage& image, const DotsPerInch& dpi, int strength,
                           const TaskStatus& status, DebugImages* dbg = nullptr);

}  // namespace imageproc

#endif

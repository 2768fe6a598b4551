#ifndef IMAGEPROC_GRIDSIZE_H_
#define IMAGEPROC_GRIDSIZE_H_

#include <cstddef>
#include <limits>
#include <new>

namespace imageproc {

// Number of cells of a (width + 2) x (height + 2) grid with a one-cell frame,
// computed without wrapping; throws std::bad_alloc when it cannot be held.
inline size_t framedCellCount(int width, int height) {
  const size_t w = static_cast<size_t>(width) + 2;
  const size_t h = static_cast<size_t>(height) + 2;
  if (h != 0 && w > std::numeric_limits<size_t>::max() / 16 / h) throw std::bad_alloc();
  return w * h;
}

}  // namespace imageproc

#endif

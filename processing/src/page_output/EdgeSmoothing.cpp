/*
 * Smooths the outlines of a black-and-white image by matching small edge patterns and repainting
 * their marked cells. The patterns are written for one orientation, and the turning functions
 * derive the other three. The passes run in place one after another, so a later pattern sees what
 * earlier ones changed.
 */
#include "imageproc/EdgeSmoothing.h"

#include <cstring>

#include "imageproc/HitMiss.h"
#include "imageproc/TaskStatus.h"

namespace imageproc {

namespace {

// Cells are stored row by row without separators, so a 3 x 6 pattern takes 18 characters; '-'
// marks a pixel to clear, '+' one to fill.
struct EdgePattern {
  const char* cells;
  int width;
  int height;
};

// Bumps of one, two and three pixels cleared; notches of three, two and
// one filled.
const EdgePattern kEdgePatterns[] = {
    {"XXX"
     " - "
     "   ",
     3, 3},
    {"X ?"
     "X  "
     "X- "
     "X- "
     "X  "
     "X ?",
     3, 6},
    {"X ?"
     "X ?"
     "X  "
     "X- "
     "X- "
     "X- "
     "X  "
     "X ?"
     "X ?",
     3, 9},
    {"XX?"
     "XX?"
     "XX "
     "X+ "
     "X+ "
     "X+ "
     "XX "
     "XX?"
     "XX?",
     3, 9},
    {"XX?"
     "XX "
     "X+ "
     "X+ "
     "XX "
     "XX?",
     3, 6},
    {"   "
     "X+X"
     "XXX",
     3, 3},
};

}  // namespace

// Cell (x, y) moves to row x, column h - 1 - y of a result h wide and w high: in a 3 x 6 pattern
// the top left cell lands at index 5, the top right.
std::string turnPatternClockwise(const char* pattern, int w, int h) {
  std::string out(static_cast<size_t>(w) * static_cast<size_t>(h), ' ');
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) out[static_cast<size_t>(x * h + (h - 1 - y))] = pattern[y * w + x];
  }
  return out;
}

std::string turnPatternCounterClockwise(const char* pattern, int w, int h) {
  std::string out(static_cast<size_t>(w) * static_cast<size_t>(h), ' ');
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) out[static_cast<size_t>((w - 1 - x) * h + y)] = pattern[y * w + x];
  }
  return out;
}

std::string turnPatternHalf(const char* pattern, int w, int h) {
  std::string out(pattern, static_cast<size_t>(w) * static_cast<size_t>(h));
  return std::string(out.rbegin(), out.rend());
}

void hitMissReplaceRotated(BinaryImage& image, const char* pattern, int w, int h) {
  hitMissReplace(image, WHITE, pattern, w, h);
  // Quarter turns swap the sides, hence h before w.
  hitMissReplace(image, WHITE, turnPatternClockwise(pattern, w, h).c_str(), h, w);
  hitMissReplace(image, WHITE, turnPatternHalf(pattern, w, h).c_str(), w, h);
  hitMissReplace(image, WHITE, turnPatternCounterClockwise(pattern, w, h).c_str(), h, w);
}

void smoothEdgesInPlace(BinaryImage& image, const TaskStatus& status) {
  const int n = static_cast<int>(sizeof(kEdgePatterns) / sizeof(kEdgePatterns[0]));
  for (int i = 0; i < n; ++i) {
    const EdgePattern& p = kEdgePatterns[i];
    hitMissReplaceRotated(image, p.cells, p.width, p.height);
    if (i < n - 1) status.checkStop();
  }
}

}  // namespace imageproc

#ifndef IMAGEPROC_COMPONENTERASER_H_
#define IMAGEPROC_COMPONENTERASER_H_

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

#include "imageproc/BinaryImage.h"
#include "imageproc/Connectivity.h"

namespace imageproc {

// One connected component: its first pixel in raster order, bounding box
// and pixel count. Null when bounds is null.
struct ComponentRecord {
  QPoint seed;
  QRect bounds;
  int pixelCount = 0;

  bool isNull() const { return bounds.isNull(); }
};

// Hands out the black components of an image one at a time, in the raster
// order of their first pixels, erasing each from a private copy with a
// scan-line fill. The caller's image is never changed.
class ComponentEraser {
 public:
  ComponentEraser(const BinaryImage& image, Connectivity connectivity);
  // Holds a pointer into its own working copy.
  ComponentEraser(const ComponentEraser&) = delete;
  ComponentEraser& operator=(const ComponentEraser&) = delete;

  // The next component, or the null record when none is left.
  ComponentRecord nextComponent();

 protected:
  BinaryImage m_image;  // working copy

 private:
  struct FillSegment {
    uint32_t* line;
    int x1;
    int x2;
    int y;
    int dy;
    int lineStep;
  };

  bool findNext();
  ComponentRecord erase(int x, int y);
  void push(int y, int x1, int x2, int dy);

  uint32_t* m_line;
  int m_width;
  int m_height;
  int m_wordsPerLine;
  Connectivity m_connectivity;
  std::vector<FillSegment> m_segments;
  int m_x;
  int m_y;
};

// A ComponentEraser that can also give the exact pixels of the component it
// reported last.
class ComponentEraserExt : public ComponentEraser {
 public:
  ComponentEraserExt(const BinaryImage& image, Connectivity connectivity);

  ComponentRecord nextComponent();

  // The last component's pixels in an image of its bounding box's size;
  // null when the last record is null.
  BinaryImage componentMask() const;
  // The same over the box with its left edge rounded down to a multiple of
  // 32; the rectangle used is stored in usedRect when given.
  BinaryImage componentMask(QRect* usedRect) const;

 private:
  BinaryImage extract(const QRect& rect) const;

  BinaryImage m_before;  // the image before the last component was erased
  ComponentRecord m_last;
};

}  // namespace imageproc

#endif

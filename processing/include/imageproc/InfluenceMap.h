#ifndef IMAGEPROC_INFLUENCEMAP_H_
#define IMAGEPROC_INFLUENCEMAP_H_

#include <QImage>
#include <QSize>
#include <cstdint>
#include <vector>

#include "imageproc/BinaryImage.h"

namespace imageproc {

class ConnectivityMap;

// One cell of an influence map. The vector is the source pixel's position
// minus the cell's own; 32-bit so that images of any size fit.
struct InfluenceCell {
  uint32_t label;       // 0: none
  uint32_t distanceSq;  // 0xFFFFFFFF: reachable but not reached yet
  int32_t vx;
  int32_t vy;
};

// Zones of influence: the labels of a connectivity map grown over the
// unlabelled pixels (or those black in a mask), each pixel taking the label
// of a nearby component with its squared distance and offset to it.
// Distances are exact for a single source; squared distances that do not
// fit 32 bits are held at 0xFFFFFFFE.
class InfluenceMap {
 public:
  InfluenceMap();
  explicit InfluenceMap(const ConnectivityMap& cmap);
  InfluenceMap(const ConnectivityMap& cmap, const BinaryImage& mask);

  InfluenceMap(const InfluenceMap& other) = default;
  InfluenceMap& operator=(InfluenceMap other) {
    swap(other);
    return *this;
  }
  void swap(InfluenceMap& other) noexcept;

  QSize size() const { return m_size; }
  int stride() const { return m_stride; }
  uint32_t maxLabel() const { return m_maxLabel; }

  InfluenceCell* firstCell() { return m_cells.empty() ? nullptr : m_cells.data() + m_stride + 1; }
  const InfluenceCell* firstCell() const {
    return m_cells.empty() ? nullptr : m_cells.data() + m_stride + 1;
  }
  InfluenceCell* paddedData() { return m_cells.empty() ? nullptr : m_cells.data(); }
  const InfluenceCell* paddedData() const { return m_cells.empty() ? nullptr : m_cells.data(); }

  // Transparent white, every labelled pixel in its label's hue.
  QImage toColourImage() const;

 private:
  void init(const ConnectivityMap& cmap, const BinaryImage* mask);

  std::vector<InfluenceCell> m_cells;
  QSize m_size;
  int m_stride;
  uint32_t m_maxLabel;
};

inline void swap(InfluenceMap& a, InfluenceMap& b) noexcept { a.swap(b); }

}  // namespace imageproc

#endif

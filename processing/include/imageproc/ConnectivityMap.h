#ifndef IMAGEPROC_CONNECTIVITYMAP_H_
#define IMAGEPROC_CONNECTIVITYMAP_H_

#include <QColor>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <vector>

#include "imageproc/BinaryImage.h"
#include "imageproc/Connectivity.h"

namespace imageproc {

class InfluenceMap;

// Labels of the connected black components of a BinaryImage: 1, 2, ... in
// the raster order of each component's first pixel, 0 for white pixels.
// The grid has a frame of one cell on every side, so the cell of pixel
// (x, y) is firstCell()[y * stride() + x] and neighbours need no bounds
// tests. A map whose width or height is below 1 has no cells.
class ConnectivityMap {
 public:
  ConnectivityMap();
  // All labels 0.
  explicit ConnectivityMap(const QSize& size);
  ConnectivityMap(const BinaryImage& image, Connectivity connectivity);
  // Labels of the influence map's cells, frame included.
  explicit ConnectivityMap(const InfluenceMap& map);

  ConnectivityMap(const ConnectivityMap& other) = default;
  ConnectivityMap& operator=(const ConnectivityMap& other) = default;
  ConnectivityMap& operator=(const InfluenceMap& map);
  void swap(ConnectivityMap& other) noexcept;

  QSize size() const { return m_size; }
  int stride() const { return m_stride; }
  uint32_t maxLabel() const { return m_maxLabel; }

  // Cell of pixel (0, 0); null when empty.
  uint32_t* firstCell() { return m_labels.empty() ? nullptr : m_labels.data() + m_stride + 1; }
  const uint32_t* firstCell() const {
    return m_labels.empty() ? nullptr : m_labels.data() + m_stride + 1;
  }
  // First cell of the framed grid; null when empty.
  uint32_t* paddedData() { return m_labels.empty() ? nullptr : m_labels.data(); }
  const uint32_t* paddedData() const { return m_labels.empty() ? nullptr : m_labels.data(); }

  // Adds the black pixels of an image of the map's size as label
  // maxLabel() + 1.
  void addComponent(const BinaryImage& image);

  // Every component in its own hue over the background colour (its RGB
  // multiplied by its alpha); null for an empty map.
  QImage toColourImage(const QColor& background) const;

  // Hue, in [0, 0.99], that toColourImage gives a label.
  static double hueOfLabel(uint32_t label);

 private:
  void label(const BinaryImage& image, Connectivity connectivity);
  void copyFrom(const InfluenceMap& map);

  std::vector<uint32_t> m_labels;
  QSize m_size;
  int m_stride;
  uint32_t m_maxLabel;
};

inline void swap(ConnectivityMap& a, ConnectivityMap& b) noexcept { a.swap(b); }

}  // namespace imageproc

#endif

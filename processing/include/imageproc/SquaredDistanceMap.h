#ifndef IMAGEPROC_SQUAREDDISTANCEMAP_H_
#define IMAGEPROC_SQUAREDDISTANCEMAP_H_

#include <QSize>
#include <cstdint>
#include <vector>

#include "imageproc/BinaryImage.h"

namespace imageproc {

class ConnectivityMap;

// Squared Euclidean distance of every pixel to the nearest pixel of a chosen
// colour, and optionally to chosen image borders, computed exactly by a
// column pass and a lower-envelope row pass. The grid has a frame of one
// cell on each side standing for the positions just outside the image;
// the cell of pixel (x, y) is firstCell()[y * stride() + x].
class SquaredDistanceMap {
 public:
  enum DistanceTarget { ToWhite = 0, ToBlack = 1 };
  enum Border { NoBorders = 0, TopBorder = 1, LeftBorder = 2, RightBorder = 4, BottomBorder = 8 };
  // Value of a cell that no source reaches. Distances that do not fit below
  // it (sources more than 65 535 pixels away) are held at InfiniteDistance - 1.
  static const uint32_t InfiniteDistance = 0xFFFFFFFEu;

  // borders: Border bits or-ed together.
  SquaredDistanceMap(const BinaryImage& image, DistanceTarget target, int borders);
  // Sources are the labelled pixels; every cell of cmap, frame included, is
  // changed to the label of its nearest labelled pixel.
  explicit SquaredDistanceMap(ConnectivityMap& cmap);

  SquaredDistanceMap(const SquaredDistanceMap& other) = default;
  SquaredDistanceMap& operator=(const SquaredDistanceMap& other) = default;
  void swap(SquaredDistanceMap& other) noexcept;

  QSize size() const { return m_size; }
  int stride() const { return m_stride; }
  uint32_t* firstCell() { return m_cells.empty() ? nullptr : m_cells.data() + m_stride + 1; }
  const uint32_t* firstCell() const {
    return m_cells.empty() ? nullptr : m_cells.data() + m_stride + 1;
  }
  const uint32_t* paddedData() const { return m_cells.empty() ? nullptr : m_cells.data(); }

  // Black where a pixel equals the largest value of its 3 x 3 neighbourhood
  // (frame cells included).
  BinaryImage localMaxima() const;
  // Black at the regional maxima. Changes the map: cells around the local
  // maxima grow by one.
  BinaryImage regionalMaxima();

 private:
  void initGrid(const QSize& size);
  void computeDistances(uint32_t* labels);

  std::vector<uint32_t> m_cells;
  QSize m_size;
  int m_stride;
};

inline void swap(SquaredDistanceMap& a, SquaredDistanceMap& b) noexcept { a.swap(b); }

}  // namespace imageproc

#endif

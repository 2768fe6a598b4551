/*
 * Spreads the labels of a connectivity map into the unlabelled pixels around them, so that a
 * reached cell holds a label, the vector back to the pixel the label came from, and that vector's
 * squared length. The cells form a grid with a one-cell frame, laid out like the padded label data
 * they are copied from. The constructors run init, which grows the labels through a queue,
 * confined by a mask if there is one; toColourImage then just reads the result. For an empty map
 * the cell array stays empty.
 */
#include "imageproc/InfluenceMap.h"

#include <QColor>
#include <stdexcept>
#include <utility>

#include "ChunkedQueue.h"
#include "GridSize.h"
#include "imageproc/ConnectivityMap.h"

namespace imageproc {

InfluenceMap::InfluenceMap() : m_size(-1, -1), m_stride(0), m_maxLabel(0) {}

InfluenceMap::InfluenceMap(const ConnectivityMap& cmap)
    : m_size(-1, -1), m_stride(0), m_maxLabel(0) {
  init(cmap, nullptr);
}

InfluenceMap::InfluenceMap(const ConnectivityMap& cmap, const BinaryImage& mask)
    : m_size(-1, -1), m_stride(0), m_maxLabel(0) {
  init(cmap, &mask);
}

void InfluenceMap::swap(InfluenceMap& other) noexcept {
  m_cells.swap(other.m_cells);
  std::swap(m_size, other.m_size);
  std::swap(m_stride, other.m_stride);
  std::swap(m_maxLabel, other.m_maxLabel);
}

// Relies on the empty state set by the constructors, which an empty cmap leaves untouched; the
// mask size is not checked in that case.
void InfluenceMap::init(const ConnectivityMap& cmap, const BinaryImage* mask) {
  const QSize size = cmap.size();
  const bool empty = size.width() < 1 || size.height() < 1;
  if (mask && !empty && mask->size() != size) {
    throw std::invalid_argument("InfluenceMap: cmap and mask have different sizes");
  }
  if (empty) return;

  const int w = size.width(), h = size.height();
  m_size = size;
  m_stride = w + 2;
  m_maxLabel = cmap.maxLabel();
  const size_t cells = framedCellCount(w, h);
  m_cells.resize(cells);
  const uint32_t* labels = cmap.paddedData();
  ChunkedQueue<InfluenceCell*, 1024> queue;
  // Distance 0 closes a cell, because no unsigned candidate is smaller. Sources thus keep their
  // own label, and the frame stops the growth at the image edge without bounds checks.
  for (size_t i = 0; i < cells; ++i) m_cells[i] = InfluenceCell{labels[i], 0, 0, 0};
  InfluenceCell* first = firstCell();
  // Only pixel cells grow: a labelled frame cell has no neighbours beyond it.
  for (int y = 0; y < h; ++y) {
    InfluenceCell* row = first + static_cast<ptrdiff_t>(y) * m_stride;
    for (int x = 0; x < w; ++x) {
      if (row[x].label) queue.push(&row[x]);
    }
  }
  const uint32_t* words = mask ? mask->constData() : nullptr;
  const int wpl = mask ? mask->wordsPerLine() : 0;
  for (int y = 0; y < h; ++y) {
    InfluenceCell* row = first + static_cast<ptrdiff_t>(y) * m_stride;
    const uint32_t* line = words ? words + static_cast<size_t>(y) * wpl : nullptr;
    for (int x = 0; x < w; ++x) {
      if (row[x].label) continue;
      // Pixel 0 of a word is its top bit, so x = 33 tests 0x40000000 in word 1. Pixels with a
      // clear mask bit stay at distance 0 and are never entered.
      if (!line || (line[x >> 5] & (0x80000000u >> (x & 31)))) row[x].distanceSq = 0xFFFFFFFFu;
    }
  }

  const ptrdiff_t s = m_stride;
  struct Step {
    ptrdiff_t offset;
    int ox, oy;
  };
  const Step steps[8] = {{-s - 1, -1, -1}, {-s, 0, -1}, {-s + 1, 1, -1}, {1, 1, 0},
                         {s + 1, 1, 1},    {s, 0, 1},   {s - 1, -1, 1},  {-1, -1, 0}};
  // A cell is queued again when a shorter vector reaches it later. The queue holds pointers into
  // m_cells, so the array must not be resized here.
  while (!queue.empty()) {
    const InfluenceCell* c = queue.pop();
    const InfluenceCell cur = *c;
    for (const Step& st : steps) {
      InfluenceCell* n = const_cast<InfluenceCell*>(c) + st.offset;
      // The vector points from the neighbour back to the source: two steps right give vx = -2 and
      // d = 4, and a further step down gives vy = -1 and d = 5.
      const int64_t vx = int64_t(cur.vx) - st.ox, vy = int64_t(cur.vy) - st.oy;
      const int64_t d64 = vx * vx + vy * vy;
      // The cap lies one below the open marker, so a still open cell accepts even a capped
      // distance.
      const uint32_t d = d64 >= 0xFFFFFFFF ? 0xFFFFFFFEu : static_cast<uint32_t>(d64);
      // On a tie the earlier label stays; the strict comparison also makes the loop end, since
      // each write lowers a distance.
      if (d < n->distanceSq) {
        *n = InfluenceCell{cur.label, d, static_cast<int32_t>(vx), static_cast<int32_t>(vy)};
        queue.push(n);
      }
    }
  }
}

QImage InfluenceMap::toColourImage() const {
  if (m_cells.empty()) return QImage();
  QImage img(m_size, QImage::Format_ARGB32);
  if (img.isNull()) throw std::bad_alloc();
  // Alpha is 0 here, so cells without a label stay transparent.
  img.fill(0x00FFFFFFu);
  const InfluenceCell* first = firstCell();
  for (int y = 0; y < m_size.height(); ++y) {
    const InfluenceCell* row = first + static_cast<ptrdiff_t>(y) * m_stride;
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < m_size.width(); ++x) {
      if (row[x].label) {
        line[x] = QColor::fromHsvF(ConnectivityMap::hueOfLabel(row[x].label), 1.0, 1.0, 1.0).rgba();
      }
    }
  }
  return img;
}

}  // namespace imageproc

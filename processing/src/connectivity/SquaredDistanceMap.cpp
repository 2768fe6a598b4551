/*
 * Computes squared Euclidean distances to the nearest source cell on a grid with a one-cell frame,
 * and finds the maxima of the result. Sources start at 0 and other cells at kInf; one constructor
 * takes them from pixels and chosen borders, the other from labels. computeDistances then runs a
 * pass over the columns followed by one over the rows, carrying labels along if given.
 * regionalMaxima raises some cells by one and does not restore them, so read exact distances
 * before calling it.
 */
#include "imageproc/SquaredDistanceMap.h"

#include <algorithm>
#include <utility>

#include "GridSize.h"
#include "imageproc/Brick.h"
#include "imageproc/ConnectivityMap.h"
#include "imageproc/Morphology.h"
#include "imageproc/RasterOp.h"
#include "imageproc/SeedFill.h"

namespace imageproc {

namespace {

const uint32_t kInf = SquaredDistanceMap::InfiniteDistance;

// Squared distances are formed in 64 bits and stored below kInf.
inline uint32_t stored(uint64_t v) { return v >= kInf ? kInf - 1 : static_cast<uint32_t>(v); }

// Vertical pass over one column of n cells step cells apart.
void columnPass(uint32_t* c, ptrdiff_t step, int n, uint32_t* labels) {
  // Consecutive squares differ by 1, 3, 5 and so on, so adding d and raising it by 2 turns 0, inf,
  // inf into 0, 1, 4. This counts from a zero cell, so the column may hold only 0 and kInf on
  // entry.
  uint64_t d = 1;
  for (int i = 1; i < n; ++i) {
    uint32_t& lower = c[i * step];
    const uint32_t upper = c[(i - 1) * step];
    if (upper != kInf && upper + d < lower) {
      lower = stored(upper + d);
      if (labels) labels[i * step] = labels[(i - 1) * step];
      d += 2;
    } else {
      d = 1;
    }
  }
  // The upward sweep replaces a value only if the source below is strictly nearer; on a tie the
  // label from above stays.
  d = 1;
  for (int i = n - 2; i >= 0; --i) {
    uint32_t& upper = c[i * step];
    const uint32_t lower = c[(i + 1) * step];
    if (lower != kInf && lower + d < upper) {
      upper = stored(lower + d);
      if (labels) labels[i * step] = labels[(i + 1) * step];
      d += 2;
    } else {
      d = 1;
    }
  }
}

struct RowScratch {
  std::vector<int> s, t;
  std::vector<uint32_t> f, lab;
};

// Lower envelope of the parabolas f(i) + (x - i)^2 over one row.
void rowPass(uint32_t* row, int n, uint32_t* labels, RowScratch& w) {
  // The row and its labels are overwritten in place below, while the envelope still needs the old
  // values of other columns, hence the copies.
  w.f.assign(row, row + n);
  if (labels) w.lab.assign(labels, labels + n);
  const uint32_t* f = w.f.data();
  auto F = [f](int64_t x, int64_t i) -> uint64_t {
    if (f[i] == kInf) return kInf;
    return uint64_t(f[i]) + uint64_t((x - i) * (x - i));
  };
  // s[k] is the column whose parabola is the k-th piece of the envelope, and t[k] is the first x
  // where that piece applies. t[0] stays 0, so the pieces cover the whole row.
  int* s = w.s.data();
  int* t = w.t.data();
  int k = 0;
  s[0] = 0;
  t[0] = 0;
  for (int u = 1; u < n; ++u) {
    while (k >= 0 && F(t[k], s[k]) > F(t[k], u)) --k;
    // The new parabola beats all earlier pieces, including a leading kInf one, and takes over from
    // x = 0.
    if (k < 0) {
      k = 0;
      s[0] = u;
    } else if (f[u] != kInf && f[s[k]] != kInf) {
      const int64_t su = s[k];
      // This is the last x where the older parabola is no worse. With f = 0 at columns 0 and 4 it
      // is 16 / 8 = 2, so the new piece starts at 3. The popping above ensures that sep is not
      // below t[k], so the numerator is not negative and the division rounds down.
      const int64_t sep = (int64_t(u) * u - su * su + int64_t(f[u]) - int64_t(f[su])) / (2 * (u - su));
      // A piece that would start beyond the row's end is not stored.
      if (sep + 1 < n) {
        ++k;
        s[k] = u;
        t[k] = static_cast<int>(sep + 1);
      }
    }
  }
  // Reads the envelope from right to left, stepping to the previous piece once x reaches the start
  // of the current one.
  for (int x = n - 1; x >= 0; --x) {
    const uint64_t v = F(x, s[k]);
    row[x] = v == kInf ? kInf : stored(v);
    // Without a strictly smaller distance the cell keeps the label from the column pass.
    if (labels && v < f[x]) labels[x] = w.lab[s[k]];
    if (x == t[k]) --k;
  }
}

}  // namespace

SquaredDistanceMap::SquaredDistanceMap(const BinaryImage& image, DistanceTarget target,
                                       int borders)
    : m_size(image.size()), m_stride(0) {
  if (image.isNull()) return;
  initGrid(image.size());
  const int w = m_size.width(), h = m_size.height();
  const ptrdiff_t s = m_stride;
  uint32_t* grid = m_cells.data();
  // Selected borders become sources in the frame, corners included; the other frame cells start at
  // kInf and get distances like pixels do.
  if (borders & TopBorder) std::fill(grid, grid + s, 0u);
  if (borders & BottomBorder) std::fill(grid + (h + 1) * s, grid + (h + 2) * s, 0u);
  for (int y = 0; y < h + 2; ++y) {
    if (borders & LeftBorder) grid[y * s] = 0;
    if (borders & RightBorder) grid[y * s + w + 1] = 0;
  }
  const uint32_t* words = image.constData();
  const int wpl = image.wordsPerLine();
  const bool toBlack = target == ToBlack;
  uint32_t* first = firstCell();
  for (int y = 0; y < h; ++y) {
    const uint32_t* line = words + static_cast<size_t>(y) * wpl;
    uint32_t* row = first + y * s;
    for (int x = 0; x < w; ++x) {
      const bool black = (line[x >> 5] >> (31 - (x & 31))) & 1;
      if (black == toBlack) row[x] = 0;
    }
  }
  computeDistances(nullptr);
}

// Overwrites the padded labels of cmap: a cell that gets its distance from a source also takes
// that source's label. Labelled frame cells count as sources too.
SquaredDistanceMap::SquaredDistanceMap(ConnectivityMap& cmap) : m_size(cmap.size()), m_stride(0) {
  if (m_size.width() < 1 || m_size.height() < 1) return;
  initGrid(m_size);
  uint32_t* labels = cmap.paddedData();
  const size_t cells = m_cells.size();
  for (size_t i = 0; i < cells; ++i) {
    if (labels[i]) m_cells[i] = 0;
  }
  computeDistances(labels);
}

void SquaredDistanceMap::swap(SquaredDistanceMap& other) noexcept {
  m_cells.swap(other.m_cells);
  std::swap(m_size, other.m_size);
  std::swap(m_stride, other.m_stride);
}

void SquaredDistanceMap::initGrid(const QSize& size) {
  m_stride = size.width() + 2;
  m_cells.assign(framedCellCount(size.width(), size.height()), kInf);
}

// The column pass must come first, as it needs the initial 0 and kInf cells; the row pass accepts
// arbitrary column distances.
void SquaredDistanceMap::computeDistances(uint32_t* labels) {
  const int n = m_size.width() + 2, rows = m_size.height() + 2;
  const ptrdiff_t s = m_stride;
  uint32_t* grid = m_cells.data();
  for (int x = 0; x < n; ++x) columnPass(grid + x, s, rows, labels ? labels + x : nullptr);
  RowScratch scratch;
  scratch.s.resize(static_cast<size_t>(n));
  scratch.t.resize(static_cast<size_t>(n));
  for (int y = 0; y < rows; ++y) {
    rowPass(grid + y * s, n, labels ? labels + y * s : nullptr, scratch);
  }
}

// Marks pixels equal to the maximum of their 3 x 3 neighbourhood, taken first across and then
// down. All pixels of a flat area can qualify, even if the area touches a higher one elsewhere,
// and frame cells take part in the comparison.
BinaryImage SquaredDistanceMap::localMaxima() const {
  if (m_cells.empty()) return BinaryImage();
  const int n = m_size.width() + 2, rows = m_size.height() + 2;
  const ptrdiff_t s = m_stride;
  std::vector<uint32_t> across(m_cells.size()), around(m_cells.size());
  for (int y = 0; y < rows; ++y) {
    const uint32_t* in = m_cells.data() + y * s;
    uint32_t* out = across.data() + y * s;
    for (int x = 0; x < n; ++x) {
      uint32_t v = in[x];
      if (x > 0) v = std::max(v, in[x - 1]);
      if (x < n - 1) v = std::max(v, in[x + 1]);
      out[x] = v;
    }
  }
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < n; ++x) {
      uint32_t v = across[y * s + x];
      if (y > 0) v = std::max(v, across[(y - 1) * s + x]);
      if (y < rows - 1) v = std::max(v, across[(y + 1) * s + x]);
      around[y * s + x] = v;
    }
  }
  const int w = m_size.width(), h = m_size.height();
  BinaryImage out(m_size, WHITE);
  uint32_t* words = out.data();
  const int wpl = out.wordsPerLine();
  for (int y = 0; y < h; ++y) {
    const ptrdiff_t base = (y + 1) * s + 1;
    uint32_t* line = words + static_cast<size_t>(y) * wpl;
    for (int x = 0; x < w; ++x) {
      if (m_cells[base + x] == around[base + x]) line[x >> 5] |= 0x80000000u >> (x & 31);
    }
  }
  return out;
}

// Keeps the plateaus of local maxima that have no equal neighbour outside the plateau. Adjacent
// local maxima must be equal, so an 8-connected group in p is one plateau and can be kept or
// removed as a whole.
BinaryImage SquaredDistanceMap::regionalMaxima() {
  if (m_size.width() < 1 || m_size.height() < 1 || m_cells.empty()) return BinaryImage();
  const int w = m_size.width(), h = m_size.height();
  const BinaryImage p = localMaxima();
  // Ring of 8-neighbours around the local maxima, frame included.
  BinaryImage ring = dilateBrick(p, Brick(QSize(3, 3)), QRect(-1, -1, w + 2, h + 2), WHITE);
  // The dilation contains p, so the XOR subtracts it. The ring uses grid coordinates with the
  // frame, hence the offset of 1.
  rasterOp<RopXor<RopSrc, RopDst>>(ring, QRect(1, 1, w, h), p, QPoint(0, 0));
  const uint32_t* words = ring.constData();
  const int wpl = ring.wordsPerLine();
  const ptrdiff_t s = m_stride;
  for (int y = 0; y < h + 2; ++y) {
    const uint32_t* line = words + static_cast<size_t>(y) * wpl;
    uint32_t* row = m_cells.data() + y * s;
    for (int x = 0; x < w + 2; ++x) {
      // In a row 3 3 4 the middle cell is raised to 4, and the left 3 stops being a maximum. A
      // neighbour that was lower by one merely draws level and does no harm. The check on the
      // largest value prevents a wrap to 0.
      if (((line[x >> 5] >> (31 - (x & 31))) & 1) && row[x] != 0xFFFFFFFFu) ++row[x];
    }
  }
  BinaryImage changed = localMaxima();
  rasterOp<RopXor<RopSrc, RopDst>>(changed, p);
  BinaryImage result = p;
  // Raised ring cells may show up in changed as well, but they lie outside p and seedFill ignores
  // them. The plateaus that lost a pixel are filled completely and removed.
  rasterOp<RopXor<RopSrc, RopDst>>(result, seedFill(changed, p, EightConnected));
  return result;
}

}  // namespace imageproc

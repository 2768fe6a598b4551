/*
 * Gives each connected component of a binary image its own number, in a grid with a one-cell
 * frame, and can paint the result in colour. label() hands out provisional numbers per run, lowers
 * them to the smallest number in each component through two passes and a queue, then closes the
 * gaps. While it works, background is the highest value; in the finished map it is 0. A map can
 * also be copied from an InfluenceMap or extended by addComponent(), which continues from
 * m_maxLabel.
 */
#include "imageproc/ConnectivityMap.h"

#include <algorithm>
#include <stdexcept>

#include "ChunkedQueue.h"
#include "GridSize.h"
#include "binary/BitOps.h"
#include "imageproc/InfluenceMap.h"

namespace imageproc {

namespace {

const uint32_t kBackground = 0xFFFFFFFFu;
// Both markers lie above the provisional labels, so std::min() prefers a real label over either of
// them.
const uint32_t kUnlabelled = 0xFFFFFFFEu;

// a > b on value + 1, so that the background marker is never greater.
inline bool greater(uint32_t a, uint32_t b) { return a + 1 > b + 1; }

// Mirrors each byte through the table and swaps the byte positions; the table is built once, on
// the first call.
uint32_t reverseBits(uint32_t v) {
  static const auto table = [] {
    std::vector<uint8_t> t(256);
    for (int i = 0; i < 256; ++i) {
      int r = 0;
      for (int b = 0; b < 8; ++b) r |= ((i >> b) & 1) << (7 - b);
      t[i] = static_cast<uint8_t>(r);
    }
    return t;
  }();
  return (uint32_t(table[v & 0xFF]) << 24) | (uint32_t(table[(v >> 8) & 0xFF]) << 16) |
         (uint32_t(table[(v >> 16) & 0xFF]) << 8) | uint32_t(table[v >> 24]);
}

}  // namespace

ConnectivityMap::ConnectivityMap() : m_size(-1, -1), m_stride(0), m_maxLabel(0) {}

ConnectivityMap::ConnectivityMap(const QSize& size) : m_size(size), m_stride(0), m_maxLabel(0) {
  if (size.width() < 1 || size.height() < 1) return;
  m_stride = size.width() + 2;
  m_labels.assign(framedCellCount(size.width(), size.height()), 0);
}

ConnectivityMap::ConnectivityMap(const BinaryImage& image, Connectivity connectivity)
    : m_size(image.size()), m_stride(0), m_maxLabel(0) {
  label(image, connectivity);
}

ConnectivityMap::ConnectivityMap(const InfluenceMap& map)
    : m_size(-1, -1), m_stride(0), m_maxLabel(0) {
  copyFrom(map);
}

ConnectivityMap& ConnectivityMap::operator=(const InfluenceMap& map) {
  copyFrom(map);
  return *this;
}

void ConnectivityMap::swap(ConnectivityMap& other) noexcept {
  m_labels.swap(other.m_labels);
  std::swap(m_size, other.m_size);
  std::swap(m_stride, other.m_stride);
  std::swap(m_maxLabel, other.m_maxLabel);
}

void ConnectivityMap::copyFrom(const InfluenceMap& map) {
  const QSize size = map.size();
  if (size.width() < 1 || size.height() < 1) {
    m_labels.clear();
    m_size = size;
    m_stride = 0;
    m_maxLabel = map.maxLabel();
    return;
  }
  const size_t cells = framedCellCount(size.width(), size.height());
  // Same size: overwrite in place.
  if (size != m_size || m_labels.size() != cells) m_labels.assign(cells, 0);
  const InfluenceCell* src = map.paddedData();
  // Both grids have the same framed layout, so one running index covers the frame too.
  for (size_t i = 0; i < cells; ++i) m_labels[i] = src[i].label;
  m_size = size;
  m_stride = size.width() + 2;
  m_maxLabel = map.maxLabel();
}

void ConnectivityMap::label(const BinaryImage& image, Connectivity connectivity) {
  const int w = image.width(), h = image.height();
  if (w < 1 || h < 1) return;
  m_stride = w + 2;
  const ptrdiff_t stride = m_stride;
  // The frame is background as well, so neighbour reads at the image edge need no bounds checks.
  m_labels.assign(framedCellCount(w, h), kBackground);
  uint32_t* first = firstCell();

  const uint32_t* words = image.constData();
  const int wpl = image.wordsPerLine();
  for (int y = 0; y < h; ++y) {
    const uint32_t* line = words + static_cast<size_t>(y) * wpl;
    uint32_t* cell = first + y * stride;
    for (int k = 0; k < wpl; ++k) {
      uint32_t word = line[k];
      // Without the mask, stray padding bits would mark cells in the frame or the next row.
      if (k == wpl - 1) word &= image.lastWordMask();
      while (word) {
        const int bit = countLeadingZeros(word);
        cell[k * 32 + bit] = kUnlabelled;
        word &= ~(0x80000000u >> bit);
      }
    }
  }

  // Provisional labels at the start of every run.
  uint32_t next = 0;
  for (int y = 0; y < h; ++y) {
    uint32_t* cell = first + y * stride;
    for (int x = 0; x < w; ++x) {
      // The other cells of a run stay kUnlabelled until the forward pass carries the label along
      // from the left.
      if (cell[x] == kUnlabelled && cell[x - 1] == kBackground) cell[x] = ++next;
    }
  }

  const bool eight = connectivity == EightConnected;
  // Forward pass.
  for (int y = 0; y < h; ++y) {
    uint32_t* c = first + y * stride;
    for (int x = 0; x < w; ++x, ++c) {
      if (*c == kBackground) continue;
      // In a U shape whose arms start as 1 and 2, the bottom row becomes 1 here, but the right arm
      // above it keeps 2 until the backward pass lowers it.
      uint32_t v = std::min({*c, c[-1], c[-stride]});
      if (eight) v = std::min({v, c[-stride - 1], c[-stride + 1]});
      *c = v;
    }
  }

  // Backward pass, queueing cells whose neighbours can still fall.
  ChunkedQueue<uint32_t*, 1024> queue;
  const ptrdiff_t fwd4[] = {1, stride};
  const ptrdiff_t fwd8[] = {1, stride + 1, stride, stride - 1};
  const ptrdiff_t* back = eight ? fwd8 : fwd4;
  const int backCount = eight ? 4 : 2;
  for (int y = h - 1; y >= 0; --y) {
    uint32_t* c = first + y * stride + w - 1;
    for (int x = w - 1; x >= 0; --x, --c) {
      if (*c == kBackground) continue;
      uint32_t g = kBackground;
      for (int i = 0; i < backCount; ++i) g = std::min(g, c[back[i]]);
      // The cell already holds the smallest label among itself and these neighbours.
      if (g >= *c) continue;
      *c = g;
      for (int i = 0; i < backCount; ++i) {
        // These neighbours were visited earlier in this pass and will not be seen again, so the
        // queue must carry the lower label to them.
        if (greater(c[back[i]], g)) {
          queue.push(c);
          break;
        }
      }
    }
  }

  const ptrdiff_t around4[] = {-stride, 1, stride, -1};
  const ptrdiff_t around8[] = {-stride, -stride + 1, 1, stride + 1, stride, stride - 1, -1, -stride - 1};
  const ptrdiff_t* around = eight ? around8 : around4;
  const int aroundCount = eight ? 8 : 4;
  while (!queue.empty()) {
    uint32_t* c = queue.pop();
    const uint32_t a = *c;
    for (int i = 0; i < aroundCount; ++i) {
      uint32_t* n = c + around[i];
      // Background never compares as greater, so the spread stops at component edges and at the
      // frame. Each write lowers a label, so the loop ends, with one label per component.
      if (greater(*n, a)) {
        *n = a;
        queue.push(n);
      }
    }
  }

  // Number the surviving provisional labels in increasing order.
  std::vector<uint32_t> renumber(static_cast<size_t>(next) + 1, 0);
  for (uint32_t& v : m_labels) {
    if (v != kBackground) renumber[v] = 1;
  }
  uint32_t n = 0;
  for (size_t i = 1; i < renumber.size(); ++i) {
    if (renumber[i]) renumber[i] = ++n;
  }
  for (uint32_t& v : m_labels) v = v == kBackground ? 0 : renumber[v];
  m_maxLabel = n;
}

// Set pixels overwrite whatever label was there. The new number is used up even if the image has
// no set pixels.
void ConnectivityMap::addComponent(const BinaryImage& image) {
  if (image.size() != m_size) {
    throw std::invalid_argument("ConnectivityMap::addComponent: sizes dont match");
  }
  if (m_labels.empty()) return;
  const uint32_t label = m_maxLabel + 1;
  const int w = m_size.width(), h = m_size.height(), wpl = image.wordsPerLine();
  const uint32_t* words = image.constData();
  uint32_t* first = firstCell();
  for (int y = 0; y < h; ++y) {
    const uint32_t* line = words + static_cast<size_t>(y) * wpl;
    uint32_t* cell = first + static_cast<ptrdiff_t>(y) * m_stride;
    for (int x = 0; x < w; ++x) {
      if (line[x >> 5] & (0x80000000u >> (x & 31))) cell[x] = label;
    }
  }
  m_maxLabel = label;
}

double ConnectivityMap::hueOfLabel(uint32_t label) {
  // Also keeps label 0 from the shift by 32 that n = 0 would cause below.
  if (label == 0) return 0.0;
  const int n = 32 - countLeadingZeros(label);
  // Reversing the n significant bits puts neighbouring labels far apart: 4, 5 and 6 become 1, 5
  // and 3 out of 7, giving hues of about 0.14, 0.71 and 0.42.
  const uint32_t r = reverseBits(label) >> (32 - n);
  // The factor 0.99 stays below 1.0, where the hue circle returns to the red of 0.
  return static_cast<double>(r) / static_cast<double>((uint64_t(1) << n) - 1) * 0.99;
}

QImage ConnectivityMap::toColourImage(const QColor& background) const {
  if (m_labels.empty()) return QImage();
  const QColor bg = background.toRgb();
  const qreal a = bg.alphaF();
  const QColor fill = QColor::fromRgbF(bg.redF() * a, bg.greenF() * a, bg.blueF() * a, a);
  QImage img(m_size, QImage::Format_ARGB32);
  if (img.isNull()) throw std::bad_alloc();
  img.fill(fill);
  std::vector<QRgb> colours;
  // The cap limits the memory claimed up front when m_maxLabel is huge; the list can still grow
  // past it.
  colours.reserve(std::min<size_t>(m_maxLabel, 1u << 20));
  auto colourOf = [&](uint32_t l) {
    // Colours are computed up to the highest label met so far; label l sits at index l - 1, so 0
    // must not be passed in.
    if (l > colours.size()) {
      for (uint32_t i = static_cast<uint32_t>(colours.size()) + 1; i <= l; ++i) {
        colours.push_back(QColor::fromHsvF(hueOfLabel(i), 1.0, 1.0, 1.0).rgba());
      }
    }
    return colours[l - 1];
  };
  const uint32_t* first = firstCell();
  for (int y = 0; y < m_size.height(); ++y) {
    const uint32_t* cell = first + static_cast<ptrdiff_t>(y) * m_stride;
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < m_size.width(); ++x) {
      // Cells labelled 0 keep the background fill.
      if (cell[x]) line[x] = colourOf(cell[x]);
    }
  }
  return img;
}

}  // namespace imageproc

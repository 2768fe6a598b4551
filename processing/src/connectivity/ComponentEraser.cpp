/*
 * Takes connected components out of a private copy of an image, one per call, and reports each
 * one's seed, bounds and pixel count. nextComponent() lets findNext() move a persistent scan
 * position to the next set pixel, then erase() clears everything connected to it, so no component
 * is met twice. ComponentEraserExt also keeps the picture from before the latest erasure; the
 * difference between the two is that component's mask.
 */
#include "imageproc/ComponentEraser.h"

#include <algorithm>

#include "binary/BitOps.h"
#include "imageproc/RasterOp.h"

namespace imageproc {

namespace {

inline bool isBlack(const uint32_t* line, int x) { return (line[x >> 5] >> (31 - (x & 31))) & 1; }
inline void clearPixel(uint32_t* line, int x) { line[x >> 5] &= ~(0x80000000u >> (x & 31)); }

}  // namespace

ComponentEraser::ComponentEraser(const BinaryImage& image, Connectivity connectivity)
    : m_image(image),
      m_line(nullptr),
      m_width(image.width()),
      m_height(image.height()),
      m_wordsPerLine(image.wordsPerLine()),
      m_connectivity(connectivity),
      m_x(0),
      m_y(0) {}

ComponentRecord ComponentEraser::nextComponent() {
  if (m_image.isNull() || m_width < 1 || m_height < 1) return ComponentRecord();
  if (!m_line) m_line = m_image.data() + static_cast<size_t>(m_y) * m_wordsPerLine;
  if (!findNext()) return ComponentRecord();
  return erase(m_x, m_y);
}

bool ComponentEraser::findNext() {
  const uint32_t lastMask = m_image.lastWordMask();
  const int last = m_wordsPerLine - 1;
  int k = m_x >> 5;
  // Pixels left of m_x in this row were already passed or erased, so the first word is masked to
  // start at m_x.
  uint32_t word = m_line[k] & (~uint32_t(0) >> (m_x & 31));
  for (;;) {
    // Padding bits past the width must not be taken for pixels.
    if (k == last) word &= lastMask;
    if (word) {
      m_x = (k << 5) + countLeadingZeros(word);
      return true;
    }
    if (++k > last) {
      if (m_y + 1 >= m_height) {
        // Parks the position at the last pixel, so further calls look at the final word alone and
        // report the end again.
        m_x = m_width - 1;
        return false;
      }
      ++m_y;
      m_line += m_wordsPerLine;
      k = 0;
    }
    word = m_line[k];
  }
}

// Queues row y for scanning below or above the span x1..x2, which lies in row y - dy; dy is the
// direction of travel.
void ComponentEraser::push(int y, int x1, int x2, int dy) {
  uint32_t* base = m_image.data();
  m_segments.push_back(FillSegment{base + static_cast<size_t>(y) * m_wordsPerLine, x1, x2, y, dy,
                                   dy * m_wordsPerLine});
}

ComponentRecord ComponentEraser::erase(int x, int y) {
  const bool four = m_connectivity == FourConnected;
  const int w = m_width, h = m_height;
  int left = x, right = x, top = y, bottom = y;
  int count = 0;
  // Segments are popped last in, first out, so the seed's own row is handled first, with the row
  // below as its nominal parent.
  if (y + 1 < h) push(y + 1, x, x, +1);
  push(y, x, x, -1);

  while (!m_segments.empty()) {
    const FillSegment seg = m_segments.back();
    m_segments.pop_back();
    uint32_t* line = seg.line;
    const int sy = seg.y, dy = seg.dy, x1 = seg.x1, x2 = seg.x2;
    // Eight-connectivity also reaches one pixel diagonally beyond each end of the parent span.
    // That makes s = -1 possible, hence the test before reading.
    const int s = four ? x1 : x1 - 1;
    const int e = four ? std::min(x2, w - 1) : std::min(x2 + 1, w - 1);
    const bool backInside = sy - dy >= 0 && sy - dy < h;
    const bool onInside = sy + dy >= 0 && sy + dy < h;

    int l, col;
    if (s >= 0 && isBlack(line, s)) {
      int c = s;
      while (c >= 0 && isBlack(line, c)) {
        clearPixel(line, c);
        ++count;
        --c;
      }
      l = c + 1;
      // A run reaching left past the parent span may touch more pixels in the row it came from, so
      // that part is scanned backwards. With four-connectivity, x1 - 1 there is known to be clear,
      // so an overhang of one pixel needs no push.
      if (backInside && l < (four ? x1 - 1 : x1)) push(sy - dy, l, x1 - 1, -dy);
      col = four ? x1 + 1 : x1;
    } else {
      col = s + 1;
      while (col <= e && !isBlack(line, col)) ++col;
      if (col > e) continue;
      l = col;
    }
    for (;;) {
      while (col < w && isBlack(line, col)) {
        clearPixel(line, col);
        ++count;
        ++col;
      }
      const int r = col - 1;
      left = std::min(left, l);
      right = std::max(right, r);
      top = std::min(top, sy);
      bottom = std::max(bottom, sy);
      if (onInside) push(sy + dy, l, r, dy);
      // The same for an overhang to the right of the parent span.
      if (backInside && (four ? r > x2 : r >= x2)) push(sy - dy, x2 + 1, r, -dy);
      // Pixel r + 1 ended the run, so the search for another run under the same parent span
      // resumes one further on.
      col = r + 2;
      while (col <= e && !isBlack(line, col)) ++col;
      if (col > e) break;
      l = col;
    }
  }
  ComponentRecord rec;
  rec.seed = QPoint(x, y);
  rec.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
  rec.pixelCount = count;
  return rec;
}

ComponentEraserExt::ComponentEraserExt(const BinaryImage& image, Connectivity connectivity)
    : ComponentEraser(image, connectivity), m_before(image) {}

ComponentRecord ComponentEraserExt::nextComponent() {
  // Done on the next call rather than right after erasing, so that m_before still shows the last
  // component while masks are requested.
  if (!m_last.isNull()) {
    // Only the words under the last box changed: carry them over.
    const int wpl = m_image.wordsPerLine();
    const uint32_t* src = static_cast<const BinaryImage&>(m_image).data();
    uint32_t* dst = m_before.data();
    const int k0 = m_last.bounds.left() >> 5, k1 = m_last.bounds.right() >> 5;
    for (int y = m_last.bounds.top(); y <= m_last.bounds.bottom(); ++y) {
      const size_t base = static_cast<size_t>(y) * wpl;
      std::copy(src + base + k0, src + base + k1 + 1, dst + base + k0);
    }
  }
  m_last = ComponentEraser::nextComponent();
  return m_last;
}

// XOR leaves just the pixels that changed in the last erasure; other components inside rect are
// equal in both images and cancel out.
BinaryImage ComponentEraserExt::extract(const QRect& rect) const {
  BinaryImage mask(rect.size());
  rasterOp<RopSrc>(mask, mask.rect(), m_image, rect.topLeft());
  rasterOp<RopXor<RopSrc, RopDst>>(mask, mask.rect(), m_before, rect.topLeft());
  return mask;
}

BinaryImage ComponentEraserExt::componentMask() const {
  if (m_last.isNull()) return BinaryImage();
  return extract(m_last.bounds);
}

BinaryImage ComponentEraserExt::componentMask(QRect* usedRect) const {
  if (m_last.isNull()) {
    if (usedRect) *usedRect = QRect();
    return BinaryImage();
  }
  QRect r = m_last.bounds;
  // Moves the left edge back to a word boundary, for example from 70 to 64; usedRect tells the
  // caller where the wider mask lies.
  r.setLeft(r.left() & ~31);
  if (usedRect) *usedRect = r;
  return extract(r);
}

}  // namespace imageproc

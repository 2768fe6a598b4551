/*
 * Finds white rectangles in a binary image by best-first splitting. A summed-area table, built
 * once in the constructor, gives the black count of a rectangle in constant time, and a priority
 * storage holds the candidate regions. Each step of next() pops one region and returns it if it
 * has neither obstacles nor black pixels; otherwise it is split around an obstacle or a black
 * patch, and the parts go back into the storage. Found rectangles and late obstacles share one
 * list, which a region catches up with when popped.
 */
#include "imageproc/WhitespaceSearch.h"

#include <limits>
#include <new>

namespace imageproc {

using max_whitespace_finder::AreaCompare;
using max_whitespace_finder::PriorityStorage;
using max_whitespace_finder::PriorityStorageImpl;

namespace {

QRect corners(int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); }

QPoint centreOf(const QRect& r) { return QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2); }

// Midway between an inner rectangle and an outer one that contains it.
QRect midway(const QRect& inner, const QRect& outer) {
  // Left and top round inwards, right and bottom outwards. With a gap of one pixel on both sides
  // the result takes inner's left and outer's right, so it still differs from both and the
  // bisections keep making progress.
  return corners(outer.left() + (inner.left() - outer.left() + 1) / 2,
                 outer.top() + (inner.top() - outer.top() + 1) / 2,
                 outer.right() - (outer.right() - inner.right()) / 2,
                 outer.bottom() - (outer.bottom() - inner.bottom()) / 2);
}

bool moreThanOneBigger(const QRect& outer, const QRect& inner) {
  return outer.width() - inner.width() > 1 || outer.height() - inner.height() > 1;
}

}  // namespace

WhitespaceSearch::WhitespaceSearch(const BinaryImage& image, int minWidth, int minHeight)
    : WhitespaceSearch(image, std::make_unique<PriorityStorageImpl<AreaCompare>>(), minWidth, minHeight) {}

WhitespaceSearch::WhitespaceSearch(const BinaryImage& image, std::unique_ptr<PriorityStorage> storage,
                                   int minWidth, int minHeight)
    : m_storage(std::move(storage)), m_minWidth(minWidth), m_minHeight(minHeight) {
  buildTable(image);
  if (!image.isNull() && image.width() > 0 && image.height() > 0) {
    Region whole(0, corners(0, 0, image.width() - 1, image.height() - 1));
    m_storage->push(whole);
  }
}

WhitespaceSearch::~WhitespaceSearch() = default;

void WhitespaceSearch::buildTable(const BinaryImage& image) {
  const size_t w = image.isNull() ? 0 : static_cast<size_t>(image.width());
  const size_t h = image.isNull() ? 0 : static_cast<size_t>(image.height());
  // The extra row and column of zeros spare blackCount a special case at the left and top edges.
  m_stride = w + 1;
  if (h + 1 > std::numeric_limits<size_t>::max() / m_stride) throw std::bad_alloc();
  m_integral.assign(m_stride * (h + 1), 0u);
  if (w == 0 || h == 0) return;
  const size_t wpl = static_cast<size_t>(image.wordsPerLine());
  const uint32_t* line = image.data();
  for (size_t y = 0; y < h; ++y, line += wpl) {
    const uint32_t* above = &m_integral[y * m_stride];
    uint32_t* row = &m_integral[(y + 1) * m_stride];
    uint32_t running = 0;
    for (size_t x = 0; x < w; ++x) {
      // The leftmost pixel is the highest bit: x = 33 reads word 1 with a shift of 30.
      running += (line[x >> 5] >> (31 - (x & 31))) & 1u;
      row[x + 1] = above[x + 1] + running;
    }
  }
}

// r must be non-empty and lie inside the image, as its corners index the table directly. Unsigned
// wraparound in the partial results cancels out in the sum.
uint32_t WhitespaceSearch::blackCount(const QRect& r) const {
  const size_t x1 = static_cast<size_t>(r.left()), y1 = static_cast<size_t>(r.top());
  const size_t x2 = static_cast<size_t>(r.right()) + 1, y2 = static_cast<size_t>(r.bottom()) + 1;
  return m_integral[y2 * m_stride + x2] - m_integral[y2 * m_stride + x1] - m_integral[y1 * m_stride + x2] +
         m_integral[y1 * m_stride + x1];
}

bool WhitespaceSearch::allBlack(const QRect& r) const {
  const uint64_t area = uint64_t(r.width()) * uint64_t(r.height());
  return blackCount(r) == static_cast<uint32_t>(area);
}

// p must be a black pixel inside bounds. Bisection keeps inner all black and outer not all black,
// so the result is a black rectangle around p, though not necessarily the largest.
QRect WhitespaceSearch::growBlackRect(const QPoint& p, const QRect& bounds) const {
  if (allBlack(bounds)) return bounds;
  QRect inner(p, p), outer = bounds;
  while (moreThanOneBigger(outer, inner)) {
    const QRect mid = midway(inner, outer);
    if (allBlack(mid)) {
      inner = mid;
    } else {
      outer = mid;
    }
  }
  return inner;
}

// bounds must contain a black pixel. Each round grows a white rectangle from the centre until
// outer is at most one pixel larger, then moves to a border strip that holds black. Strips are one
// pixel thick, so later rounds work along a line and end at a black pixel.
QPoint WhitespaceSearch::findBlackPixel(const QRect& bounds) const {
  QRect area = bounds;
  for (;;) {
    const QPoint c = centreOf(area);
    if (!allWhite(QRect(c, c)) || (area.width() == 1 && area.height() == 1)) return c;
    QRect inner(c, c), outer = area;
    while (moreThanOneBigger(outer, inner)) {
      const QRect mid = midway(inner, outer);
      if (allWhite(mid)) {
        inner = mid;
      } else {
        outer = mid;
      }
    }
    // The black pixel lies in outer's one-pixel border outside inner.
    const QRect left = corners(outer.left(), outer.top(), outer.left(), outer.bottom());
    const QRect right = corners(outer.right(), outer.top(), outer.right(), outer.bottom());
    const QRect top = corners(outer.left(), outer.top(), outer.right(), outer.top());
    const QRect bottom = corners(outer.left(), outer.bottom(), outer.right(), outer.bottom());
    if (outer.left() < inner.left() && !allWhite(left)) {
      area = left;
    } else if (outer.right() > inner.right() && !allWhite(right)) {
      area = right;
    } else if (outer.top() < inner.top() && !allWhite(top)) {
      area = top;
    } else {
      area = bottom;
    }
  }
}

// The parts span the parent's full width or height and so overlap at the corners. With columns 0
// to 99, a pivot on 40 to 59 and a minimum width of 30, the left part is 0 to 39 and the right
// part 60 to 99.
void WhitespaceSearch::subdivide(const Region& parent, const QRect& pivot) {
  const QRect& b = parent.bounds;
  // The parent has already absorbed the list up to here, so the parts inherit its clipped
  // obstacles and later read only newer entries.
  const int index = static_cast<int>(m_foundRects.size());
  auto pushPart = [&](const QRect& bounds) {
    Region part(index, bounds);
    for (const QRect& o : parent.obstacles) {
      const QRect clipped = o.intersected(bounds);
      if (!clipped.isEmpty()) part.obstacles.push_back(clipped);
    }
    m_storage->push(part);
  };
  if (pivot.top() - b.top() >= m_minHeight) pushPart(corners(b.left(), b.top(), b.right(), pivot.top() - 1));
  if (b.bottom() - pivot.bottom() >= m_minHeight) {
    pushPart(corners(b.left(), pivot.bottom() + 1, b.right(), b.bottom()));
  }
  if (pivot.left() - b.left() >= m_minWidth) pushPart(corners(b.left(), b.top(), pivot.left() - 1, b.bottom()));
  if (b.right() - pivot.right() >= m_minWidth) {
    pushPart(corners(pivot.right() + 1, b.top(), b.right(), b.bottom()));
  }
}

// Pops at most maxSteps regions; the rest stay stored, so a later call resumes. A null rectangle
// means that the steps or the regions ran out.
QRect WhitespaceSearch::next(int mode, int maxSteps) {
  for (; maxSteps > 0; --maxSteps) {
    if (m_storage->empty()) break;
    Region region;
    {
      Region& top = m_storage->top();
      region.newObstacleIndex = top.newObstacleIndex;
      region.bounds = top.bounds;
      region.obstacles.swap(top.obstacles);
      m_storage->pop();
    }
    for (size_t i = static_cast<size_t>(region.newObstacleIndex); i < m_foundRects.size(); ++i) {
      const QRect clipped = m_foundRects[i].intersected(region.bounds);
      if (!clipped.isEmpty()) region.obstacles.push_back(clipped);
    }

    if (!region.obstacles.empty()) {
      const QPoint c = centreOf(region.bounds);
      const QRect* pivot = nullptr;
      int64_t best = 0;
      for (const QRect& o : region.obstacles) {
        const QPoint oc = centreOf(o);
        const int64_t dx = int64_t(oc.x()) - c.x(), dy = int64_t(oc.y()) - c.y();
        const int64_t d = dx * dx + dy * dy;
        // The obstacle nearest the centre becomes the pivot; on equal distance the later one wins.
        if (!pivot || d <= best) {
          pivot = &o;
          best = d;
        }
      }
      subdivide(region, *pivot);
      continue;
    }
    if (allWhite(region.bounds)) {
      // In mode 0 the result becomes an obstacle for the regions still stored, so later results
      // cannot overlap it. Other modes do not record it.
      if (mode == 0) m_foundRects.push_back(region.bounds);
      return region.bounds;
    }
    const QPoint black = findBlackPixel(region.bounds);
    subdivide(region, growBlackRect(black, region.bounds));
  }
  return QRect();
}

void WhitespaceSearch::addObstacle(const QRect& obstacle) {
  // A sole region can take the obstacle at once; otherwise the shared list delivers it to each
  // region when popped.
  if (m_storage->size() == 1) {
    Region& only = m_storage->top();
    const QRect clipped = obstacle.intersected(only.bounds);
    if (!clipped.isEmpty()) only.obstacles.push_back(clipped);
  } else {
    m_foundRects.push_back(obstacle);
  }
}

}  // namespace imageproc

#ifndef IMAGEPROC_WHITESPACESEARCH_H_
#define IMAGEPROC_WHITESPACESEARCH_H_

#include <QPoint>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "imageproc/BinaryImage.h"

namespace imageproc {

namespace max_whitespace_finder {
class PriorityStorage;
}

// Hands out, one per request, rectangles of a one-bit image that hold no
// black pixel and no earlier answer. With the area comparator the first
// answer is a largest white rectangle of the image.
class WhitespaceSearch {
 public:
  // A candidate area and the obstacles known to lie in it (clipped to it).
  struct Region {
    Region() = default;
    Region(int newObstacleIndex, const QRect& bounds) : newObstacleIndex(newObstacleIndex), bounds(bounds) {}

    int newObstacleIndex = 0;  // found rectangles from here on are not yet in `obstacles`
    QRect bounds;
    std::vector<QRect> obstacles;
  };

  // Candidates narrower than minWidth or lower than minHeight are dropped.
  WhitespaceSearch(const BinaryImage& image, int minWidth = 1, int minHeight = 1);
  // The same with another candidate order (see max_whitespace_finder).
  WhitespaceSearch(const BinaryImage& image, std::unique_ptr<max_whitespace_finder::PriorityStorage> storage,
                   int minWidth = 1, int minHeight = 1);
  ~WhitespaceSearch();
  WhitespaceSearch(const WhitespaceSearch&) = delete;
  WhitespaceSearch& operator=(const WhitespaceSearch&) = delete;

  // The next white rectangle, or the null rectangle (0, 0, -1, -1) when no
  // candidate is left or maxSteps candidates were examined without one.
  // Mode 0 records the answer as an obstacle for later requests; other modes
  // do not.
  QRect next(int mode = 0, int maxSteps = 1000);

  // Adds an obstacle: to the single waiting candidate when there is exactly
  // one, else to the recorded rectangles.
  void addObstacle(const QRect& obstacle);

 private:
  void buildTable(const BinaryImage& image);
  uint32_t blackCount(const QRect& r) const;
  bool allWhite(const QRect& r) const { return blackCount(r) == 0; }
  bool allBlack(const QRect& r) const;
  QPoint findBlackPixel(const QRect& bounds) const;
  QRect growBlackRect(const QPoint& p, const QRect& bounds) const;
  void subdivide(const Region& parent, const QRect& pivot);

  std::vector<uint32_t> m_integral;  // (width + 1) x (height + 1), modulo 2^32
  size_t m_stride = 0;
  std::unique_ptr<max_whitespace_finder::PriorityStorage> m_storage;
  std::vector<QRect> m_foundRects;
  int m_minWidth;
  int m_minHeight;
};

namespace max_whitespace_finder {

using Region = WhitespaceSearch::Region;

// Candidate regions, best on top.
class PriorityStorage {
 public:
  virtual ~PriorityStorage() = default;
  virtual bool empty() const = 0;
  virtual size_t size() const = 0;
  virtual Region& top() = 0;
  // Takes the region's obstacle list.
  virtual void push(Region& region) = 0;
  virtual void pop() = 0;
};

// Binary max-heap in a deque under Compare (less-than: "worse than").
template <typename Compare>
class PriorityStorageImpl : public PriorityStorage {
 public:
  explicit PriorityStorageImpl(Compare compare = Compare()) : m_less(compare) {}

  bool empty() const override { return m_heap.empty(); }
  size_t size() const override { return m_heap.size(); }
  Region& top() override { return m_heap.front(); }

  void push(Region& region) override {
    m_heap.push_back(Region());
    Region& slot = m_heap.back();
    slot.newObstacleIndex = region.newObstacleIndex;
    slot.bounds = region.bounds;
    slot.obstacles.swap(region.obstacles);
    siftUp(m_heap.size() - 1);
  }

  void pop() override {
    const size_t n = m_heap.size();
    if (n == 0) return;
    if (n == 1) {
      m_heap.pop_back();
      return;
    }
    std::swap(m_heap.front(), m_heap.back());
    // The former last region waits outside while the hole sinks to the bottom
    // of the heap without the last slot.
    Region moving = std::move(m_heap.front());
    const size_t heapSize = n - 1;
    size_t hole = 0;
    for (;;) {
      const size_t first = 2 * hole + 1;
      if (first >= heapSize) break;
      size_t better = first;
      if (first + 1 < heapSize && m_less(m_heap[first], m_heap[first + 1])) better = first + 1;
      m_heap[hole] = std::move(m_heap[better]);
      hole = better;
    }
    m_heap[hole] = std::move(moving);
    siftUp(hole);
    m_heap.pop_back();
  }

 private:
  void siftUp(size_t i) {
    while (i > 0) {
      const size_t parent = (i - 1) / 2;
      if (!m_less(m_heap[parent], m_heap[i])) break;
      std::swap(m_heap[parent], m_heap[i]);
      i = parent;
    }
  }

  Compare m_less;
  std::deque<Region> m_heap;
};

inline int64_t regionWidth(const Region& r) { return int64_t(r.bounds.right()) - r.bounds.left() + 1; }
inline int64_t regionHeight(const Region& r) { return int64_t(r.bounds.bottom()) - r.bounds.top() + 1; }

// Larger area is better.
struct AreaCompare {
  bool operator()(const Region& a, const Region& b) const {
    return regionWidth(a) * regionHeight(a) < regionWidth(b) * regionHeight(b);
  }
};

// Larger width^2 * height is better.
struct PreferHorizontal {
  bool operator()(const Region& a, const Region& b) const {
    return regionWidth(a) * regionWidth(a) * regionHeight(a) < regionWidth(b) * regionWidth(b) * regionHeight(b);
  }
};

// Larger width * height^2 is better.
struct PreferVertical {
  bool operator()(const Region& a, const Region& b) const {
    return regionWidth(a) * regionHeight(a) * regionHeight(a) < regionWidth(b) * regionHeight(b) * regionHeight(b);
  }
};

}  // namespace max_whitespace_finder

}  // namespace imageproc

#endif

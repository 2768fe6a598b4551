#include "imageproc/SpeckleRemoval.h"

#include <QColor>
#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "imageproc/ConnectivityMap.h"
#include "imageproc/DebugImages.h"
#include "imageproc/TaskStatus.h"

namespace imageproc {

namespace {

constexpr uint32_t kStays = 0x80000000u;     // the component stays
constexpr uint32_t kTooLight = 0x40000000u;  // found only a too-light neighbour
constexpr uint32_t kTags = kStays | kTooLight;
constexpr int kMaxSide = 32765;  // the frame's far vectors must stay positive
constexpr int16_t kFar = 32767;

// From a cell to the nearest black pixel found so far.
struct Vec {
  int16_t dx;
  int16_t dy;
};

// The cell of a black pixel that the second propagation must not touch.
constexpr Vec kFrozen{kFar, kFar};

inline bool isFrozen(Vec v) { return v.dx == kFar && v.dy == kFar; }
inline bool isZero(Vec v) { return v.dx == 0 && v.dy == 0; }

// dx^2 + 4 dy^2 modulo 2^32: a vertical step counts twice.
inline uint32_t lengthOf(Vec v) {
  return static_cast<uint32_t>(int32_t(v.dx) * v.dx) + 4u * static_cast<uint32_t>(int32_t(v.dy) * v.dy);
}

// Candidates taken from a neighbour: its vector one step longer, and its
// squared length updated incrementally (exact, modulo 2^32).
inline Vec fromLeft(Vec v) { return Vec{int16_t(v.dx - 1), v.dy}; }
inline uint32_t fromLeftLength(uint32_t len, Vec v) { return len - 2u * static_cast<uint32_t>(int32_t(v.dx)) + 1u; }
inline Vec fromRight(Vec v) { return Vec{int16_t(v.dx + 1), v.dy}; }
inline uint32_t fromRightLength(uint32_t len, Vec v) { return len + 2u * static_cast<uint32_t>(int32_t(v.dx)) + 1u; }
inline Vec fromAbove(Vec v) { return Vec{v.dx, int16_t(v.dy - 1)}; }
inline uint32_t fromAboveLength(uint32_t len, Vec v) { return len - 8u * static_cast<uint32_t>(int32_t(v.dy)) + 4u; }
inline Vec fromBelow(Vec v) { return Vec{v.dx, int16_t(v.dy + 1)}; }
inline uint32_t fromBelowLength(uint32_t len, Vec v) { return len + 8u * static_cast<uint32_t>(int32_t(v.dy)) + 4u; }

// The label-propagating distance transform over the framed grid of W x H
// cells. Labels travel with the vectors they came from. The second form
// works on a prepared grid: frozen cells neither change nor serve as
// candidates, and nothing counts as black.
class Propagation {
 public:
  Propagation(Vec* vecs, uint32_t* labels, int W, int H)
      : m_v(vecs), m_l(labels), m_w(W), m_h(H), m_rowA(static_cast<size_t>(W)), m_rowB(static_cast<size_t>(W)) {}

  void run(bool second) {
    uint32_t* prev = m_rowA.data();
    uint32_t* cur = m_rowB.data();
    const int W = m_w;
    const Vec leftFar{kFar, 0};
    const Vec rightFar{int16_t(kFar - (W - 1)), 0};
    const uint32_t leftFarLength = lengthOf(leftFar);
    const uint32_t rightFarLength = lengthOf(rightFar);

    m_v[0] = leftFar;
    prev[0] = leftFarLength;
    for (int x = 1; x < W; ++x) {
      m_v[x] = fromLeft(m_v[x - 1]);
      prev[x] = fromLeftLength(prev[x - 1], m_v[x - 1]);
    }

    for (int y = 1; y < m_h; ++y) {
      Vec* row = m_v + static_cast<size_t>(y) * W;
      uint32_t* lab = m_l + static_cast<size_t>(y) * W;
      const Vec* up = row - W;
      const uint32_t* labUp = lab - W;
      row[0] = leftFar;
      cur[0] = leftFarLength;
      row[W - 1] = rightFar;
      cur[W - 1] = rightFarLength;
      if (!second) {
        for (int x = 1; x < W - 1; ++x) {
          if (lab[x] != 0) {
            row[x] = Vec{0, 0};
            cur[x] = 0;
            continue;
          }
          const uint32_t ll = fromLeftLength(cur[x - 1], row[x - 1]);
          const uint32_t ul = fromAboveLength(prev[x], up[x]);
          if (ll < ul) {
            row[x] = fromLeft(row[x - 1]);
            cur[x] = ll;
            lab[x] = lab[x - 1];
          } else {
            row[x] = fromAbove(up[x]);
            cur[x] = ul;
            lab[x] = labUp[x];
          }
        }
      } else {
        for (int x = 1; x < W - 1; ++x) {
          if (isFrozen(row[x])) continue;
          uint32_t len = lengthOf(row[x]);
          if (!isFrozen(row[x - 1])) {
            const uint32_t ll = fromLeftLength(cur[x - 1], row[x - 1]);
            if (ll < len) {
              row[x] = fromLeft(row[x - 1]);
              len = ll;
              lab[x] = lab[x - 1];
            }
          }
          if (!isFrozen(up[x])) {
            const uint32_t ul = fromAboveLength(prev[x], up[x]);
            if (ul < len) {
              row[x] = fromAbove(up[x]);
              len = ul;
              lab[x] = labUp[x];
            }
          }
          cur[x] = len;
        }
      }
      for (int x = W - 2; x >= 1; --x) {
        if (second && (isFrozen(row[x]) || isFrozen(row[x + 1]))) continue;
        const uint32_t rl = fromRightLength(cur[x + 1], row[x + 1]);
        if (rl < cur[x]) {
          row[x] = fromRight(row[x + 1]);
          cur[x] = rl;
          lab[x] = lab[x + 1];
        }
      }
      std::swap(prev, cur);
    }

    // prev now holds the lengths of the bottom row.
    for (int y = m_h - 2; y >= 1; --y) {
      Vec* row = m_v + static_cast<size_t>(y) * W;
      uint32_t* lab = m_l + static_cast<size_t>(y) * W;
      const Vec* down = row + W;
      const uint32_t* labDown = lab + W;
      row[0] = leftFar;
      cur[0] = leftFarLength;
      row[W - 1] = rightFar;
      cur[W - 1] = rightFarLength;
      for (int x = W - 2; x >= 1; --x) {
        if (second && isFrozen(row[x])) continue;
        uint32_t len = lengthOf(row[x]);
        if (!(second && isFrozen(row[x + 1]))) {
          const uint32_t rl = fromRightLength(cur[x + 1], row[x + 1]);
          if (rl < len) {
            row[x] = fromRight(row[x + 1]);
            len = rl;
            lab[x] = lab[x + 1];
          }
        }
        if (!(second && isFrozen(down[x]))) {
          const uint32_t dl = fromBelowLength(prev[x], down[x]);
          if (dl < len) {
            row[x] = fromBelow(down[x]);
            len = dl;
            lab[x] = labDown[x];
          }
        }
        cur[x] = len;
      }
      for (int x = 1; x < W - 1; ++x) {
        if (second && (isFrozen(row[x]) || isFrozen(row[x - 1]))) continue;
        const uint32_t ll = fromLeftLength(cur[x - 1], row[x - 1]);
        if (ll < cur[x]) {
          row[x] = fromLeft(row[x - 1]);
          cur[x] = ll;
          lab[x] = lab[x - 1];
        }
      }
      std::swap(prev, cur);
    }
  }

 private:
  Vec* m_v;
  uint32_t* m_l;
  int m_w;
  int m_h;
  std::vector<uint32_t> m_rowA;
  std::vector<uint32_t> m_rowB;
};

// Ordered map from a label pair (a < b) to the smallest squared distance
// seen between the two components. Entries are collected, then sorted; a
// small direct-mapped cache folds the many repeats of a pair on the way.
class NeighbourTable {
 public:
  struct Entry {
    uint64_t key;  // a << 32 | b
    uint32_t distance;
    uint32_t first() const { return static_cast<uint32_t>(key >> 32); }
    uint32_t second() const { return static_cast<uint32_t>(key); }
  };

  NeighbourTable() : m_cache(size_t(1) << kCacheBits) { clearCache(); }

  void add(uint32_t a, uint32_t b, uint32_t distance) {
    const uint64_t key = a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a);
    Slot& slot = m_cache[static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kCacheBits))];
    if (slot.key == key) {
      Entry& e = m_entries[slot.index];
      if (distance < e.distance) e.distance = distance;
      return;
    }
    slot.key = key;
    slot.index = m_entries.size();
    m_entries.push_back(Entry{key, distance});
  }

  // Sorts by pair and keeps the smallest distance of each.
  void finish() {
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& x, const Entry& y) {
      return x.key < y.key || (x.key == y.key && x.distance < y.distance);
    });
    m_entries.erase(std::unique(m_entries.begin(), m_entries.end(),
                                [](const Entry& x, const Entry& y) { return x.key == y.key; }),
                    m_entries.end());
    clearCache();
  }

  const std::vector<Entry>& entries() const { return m_entries; }
  void clear() {
    std::vector<Entry>().swap(m_entries);
    clearCache();
  }

 private:
  static constexpr int kCacheBits = 12;
  struct Slot {
    uint64_t key;
    size_t index;
  };
  void clearCache() {
    // a == b never occurs as a key.
    for (Slot& s : m_cache) s = Slot{~uint64_t(0), 0};
  }

  std::vector<Entry> m_entries;
  std::vector<Slot> m_cache;
};

// Adds the pair of every two 4-neighbouring cells of different nonzero
// labels, at the squared length of the difference of their vectors. For the
// second look, frozen cells are the black pixels they are, and cells the
// second propagation did not reach (their vectors point off the image)
// carry no distance.
void collectNeighbours(const Vec* vecs, const uint32_t* labels, int W, int width, int height, bool second,
                       NeighbourTable& table) {
  auto usable = [&](int x, int y, Vec& v) {
    if (!second) return true;
    if (isFrozen(v)) {
      v = Vec{0, 0};
      return true;
    }
    const int tx = x + v.dx, ty = y + v.dy;
    return tx >= 0 && tx < width && ty >= 0 && ty < height;
  };
  const int offsets[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
  for (int y = 0; y < height; ++y) {
    const size_t rowStart = static_cast<size_t>(y + 1) * W + 1;
    for (int x = 0; x < width; ++x) {
      const size_t c = rowStart + x;
      const uint32_t label = labels[c];
      bool checked = false;
      Vec v = vecs[c];
      for (const auto& o : offsets) {
        const size_t n = static_cast<size_t>(static_cast<ptrdiff_t>(c) + o[1] * W + o[0]);
        const uint32_t other = labels[n];
        if (other == 0 || other == label) continue;
        if (!checked) {
          if (!usable(x, y, v)) break;
          checked = true;
        }
        Vec w = vecs[n];
        if (!usable(x + o[0], y + o[1], w)) continue;
        const int64_t ddx = int64_t(v.dx) - w.dx;
        const int64_t ddy = int64_t(v.dy) - w.dy;
        const uint64_t d = static_cast<uint64_t>(ddx * ddx + ddy * ddy);
        table.add(label, other, d > 0xffffffffull ? 0xffffffffu : static_cast<uint32_t>(d));
      }
    }
  }
}

void keepMap(DebugImages* dbg, const ConnectivityMap& map, const char* label) {
  if (dbg) dbg->keep(map.toColourImage(QColor(Qt::black)), QString::fromLatin1(label));
}

}  // namespace

SpeckleSettings speckleSettings(const DotsPerInch& dpi, int strength) {
  const double f = std::min(dpi.horizontal(), dpi.vertical()) / 300.0;
  SpeckleSettings s;
  switch (strength) {
    case 0:
      s.minRatio = 0.125 * f;
      s.reach = 100;
      s.bigSize = roundHalfUp(7.0 * f);
      break;
    case 1:
      s.minRatio = 0.175 * f;
      s.reach = 42;
      s.bigSize = roundHalfUp(12.0 * f);
      break;
    case 2:
      s.minRatio = 0.225 * f;
      s.reach = 12;
      s.bigSize = roundHalfUp(17.0 * f);
      break;
    default:
      break;
  }
  return s;
}

void removeSpecklesInPlace(BinaryImage& image, const DotsPerInch& dpi, int strength, const TaskStatus& status,
                           DebugImages* dbg) {
  const int width = image.width();
  const int height = image.height();
  if (image.isNull() || width > kMaxSide || height > kMaxSide) return;

  const SpeckleSettings settings = speckleSettings(dpi, strength);
  const double r = settings.minRatio;
  const uint32_t K = settings.reach;
  const int B = settings.bigSize;

  ConnectivityMap map(image, EightConnected);
  if (map.maxLabel() == 0) return;
  const int W = map.stride();
  const int H = height + 2;
  uint32_t* const grid = map.paddedData();
  uint32_t* const cells = map.firstCell();

  // Pixel counts and bounding boxes, label 0 (white) included.
  status.checkStop();
  const uint32_t n = map.maxLabel();
  struct Box {
    int top, left, bottom, right;
  };
  std::vector<uint32_t> counts(static_cast<size_t>(n) + 1, 0);
  std::vector<Box> boxes(static_cast<size_t>(n) + 1, Box{height, width, -1, -1});
  uint32_t blackPixels = 0;
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = cells + static_cast<size_t>(y) * W;
    for (int x = 0; x < width; ++x) {
      const uint32_t l = row[x];
      if (l == 0) continue;
      ++blackPixels;
      ++counts[l];
      Box& b = boxes[l];
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
    }
  }
  counts[0] = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) - blackPixels;

  // Small components keep their own number; the big ones become one anchor.
  status.checkStop();
  std::vector<uint32_t> renumber(static_cast<size_t>(n) + 1, 0);
  std::vector<uint32_t> weights(1, counts[0]);
  uint32_t anchor = 0;
  for (uint32_t l = 1; l <= n; ++l) {
    const Box& b = boxes[l];
    if (b.right - b.left + 1 < B && b.bottom - b.top + 1 < B) {
      renumber[l] = static_cast<uint32_t>(weights.size());
      weights.push_back(counts[l]);
    } else if (anchor == 0) {
      anchor = static_cast<uint32_t>(weights.size());
      renumber[l] = anchor;
      weights.push_back(static_cast<uint32_t>(width) * static_cast<uint32_t>(height));
    } else {
      renumber[l] = anchor;
    }
  }
  std::vector<uint32_t>().swap(counts);
  std::vector<Box>().swap(boxes);
  for (int y = 0; y < height; ++y) {
    uint32_t* row = cells + static_cast<size_t>(y) * W;
    for (int x = 0; x < width; ++x) {
      if (row[x]) row[x] = renumber[row[x]];
    }
  }
  std::vector<uint32_t>().swap(renumber);
  keepMap(dbg, map, "big_components_unified");

  // Every white cell learns its nearest component.
  status.checkStop();
  // Every cell is written by the first propagation.
  std::unique_ptr<Vec[]> vecs(new Vec[static_cast<size_t>(W) * H]);
  Propagation propagation(vecs.get(), grid, W, H);
  propagation.run(false);
  keepMap(dbg, map, "voronoi");

  status.checkStop();
  NeighbourTable table;
  collectNeighbours(vecs.get(), grid, W, width, height, false, table);
  table.finish();

  // Tag: bit 31 for a label that reaches a heavy enough neighbour, bit 30 for
  // one that reaches only lighter ones. The whole words take part, tags
  // included, and the reach product wraps modulo 2^32.
  status.checkStop();
  auto tag = [&](uint32_t first, uint32_t second, uint32_t d) {
    const uint32_t w = weights[first];
    if ((w & kStays) || d > w * K) return;
    weights[first] |= (double(weights[second]) >= double(w) * r) ? kStays : kTooLight;
  };
  for (const NeighbourTable::Entry& e : table.entries()) {
    tag(e.first(), e.second(), e.distance);
    tag(e.second(), e.first(), e.distance);
  }
  weights[anchor] |= kStays;

  // Second look for labels that found only too-light neighbours: everything
  // else is frozen or pushed far away, and their regions grow over it.
  const bool anyTooLight = std::any_of(weights.begin(), weights.end(),
                                       [](uint32_t w) { return (w & kTags) == kTooLight; });
  if (anyTooLight) {
    status.checkStop();
    for (int y = 0; y < height; ++y) {
      const size_t rowStart = static_cast<size_t>(y + 1) * W + 1;
      for (int x = 0; x < width; ++x) {
        const size_t c = rowStart + x;
        if ((weights[grid[c]] & kTags) == kTooLight) continue;
        vecs[c] = isZero(vecs[c]) ? kFrozen : Vec{int16_t(32766 - x), 0};
      }
    }
    // The bottom frame row takes part in the sweeps like an image row: its
    // old vectors would lead back to frozen pixels.
    const size_t bottom = static_cast<size_t>(H - 1) * W;
    for (int gx = 1; gx < W - 1; ++gx) {
      if ((weights[grid[bottom + gx]] & kTags) != kTooLight) vecs[bottom + gx] = Vec{int16_t(32767 - gx), 0};
    }
    propagation.run(true);
    keepMap(dbg, map, "voronoi_special");
    status.checkStop();
    collectNeighbours(vecs.get(), grid, W, width, height, true, table);
    table.finish();
  }

  status.checkStop();
  vecs.reset();
  for (uint32_t& w : weights) w &= ~kTags;

  // Links (anchor, attached): a label attaches to a neighbour it reaches and
  // that weighs enough.
  std::vector<std::pair<uint32_t, uint32_t>> links;
  for (const NeighbourTable::Entry& e : table.entries()) {
    const uint32_t a = e.first(), b = e.second(), d = e.distance;
    const uint32_t wa = weights[a], wb = weights[b];
    if (d <= wa * K && double(wb) >= double(wa) * r) links.emplace_back(b, a);
    if (d <= wb * K && double(wa) >= double(wb) * r) links.emplace_back(a, b);
  }
  table.clear();
  std::sort(links.begin(), links.end());

  // Everything reachable from the anchor stays.
  status.checkStop();
  std::deque<uint32_t> queue{anchor};
  while (!queue.empty()) {
    const uint32_t l = queue.front();
    queue.pop_front();
    if (weights[l] & kStays) continue;
    weights[l] |= kStays;
    auto it = std::lower_bound(links.begin(), links.end(), std::make_pair(l, uint32_t(0)));
    for (; it != links.end() && it->first == l; ++it) queue.push_back(it->second);
  }

  status.checkStop();
  const int wpl = image.wordsPerLine();
  uint32_t* words = image.data();
  for (int y = 0; y < height; ++y) {
    uint32_t* line = words + static_cast<size_t>(y) * wpl;
    const uint32_t* row = cells + static_cast<size_t>(y) * W;
    for (int i = 0; i < wpl; ++i) {
      uint32_t word = line[i];
      if (!word) continue;
      const int x0 = i * 32;
      for (int bit = 0; bit < 32 && x0 + bit < width; ++bit) {
        const uint32_t mask = 0x80000000u >> bit;
        if ((word & mask) && !(weights[row[x0 + bit]] & kStays)) word &= ~mask;
      }
      line[i] = word;
    }
  }
}

BinaryImage removeSpeckles(const BinaryImage& image, const DotsPerInch& dpi, int strength, const TaskStatus& status,
                           DebugImages* dbg) {
  BinaryImage copy(image);
  removeSpecklesInPlace(copy, dpi, strength, status, dbg);
  return copy;
}

}  // namespace imageproc

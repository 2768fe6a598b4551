#include "imageproc/SeedFill.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "ChunkedQueue.h"

namespace imageproc {

namespace {

// g spreads along black mask bits inside the word.
inline uint32_t spreadInWord(uint32_t g, uint32_t m) {
  for (;;) {
    const uint32_t n = m & (g | (g << 1) | (g >> 1));
    if (n == g) return g;
    g = n;
  }
}

inline uint32_t neighbours8(const uint32_t* n, int k, int L) {
  const uint32_t a = n[k];
  uint32_t v = a | (a << 1) | (a >> 1);
  if (k > 0) v |= n[k - 1] << 31;
  if (k < L) v |= n[k + 1] >> 31;
  return v;
}

// Grows the fill r inside the mask m word by word (pixel x of a row is bit
// 31 - x % 32 of word x / 32). A word that gains bits walks on down and up
// its column while the words there gain bits too, so lines along a column
// are followed in one loop; the words beside it, and the one behind the
// walk, are queued only when the new bits reach an unfilled mask pixel of
// theirs. A queued word is grown from all its neighbours. The result does
// not depend on the visiting order.
class WordFill {
 public:
  WordFill(uint32_t* r, const uint32_t* m, int wpl, int height, uint32_t lm, bool eight)
      : m_r(r), m_m(m), m_wpl(wpl), m_h(height), m_last(wpl - 1), m_lm(lm), m_eight(eight),
        m_queued(static_cast<size_t>(wpl) * static_cast<size_t>(height), 0) {}

  // r holds the seed pixels inside the mask.
  void run() {
    std::vector<size_t> seeds;
    for (size_t i = 0, n = m_queued.size(); i < n; ++i) {
      if (m_r[i] != 0) seeds.push_back(i);
    }
    for (const size_t i : seeds) {
      const int y = static_cast<int>(i / static_cast<size_t>(m_wpl));
      const int k = static_cast<int>(i - static_cast<size_t>(y) * static_cast<size_t>(m_wpl));
      const uint32_t mk = maskAt(i, k);
      const uint32_t g = spreadInWord(m_r[i], mk);
      m_r[i] = g;
      offerSides(y, k, g);
      walk(y, k, g);
      drain();
    }
  }

 private:
  size_t index(int y, int k) const {
    return static_cast<size_t>(y) * static_cast<size_t>(m_wpl) + static_cast<size_t>(k);
  }
  uint32_t maskAt(size_t i, int k) const { return k == m_last ? m_m[i] & m_lm : m_m[i]; }
  // Bits of the word above or below that new bits c reach.
  uint32_t reach(uint32_t c) const { return m_eight ? c | (c << 1) | (c >> 1) : c; }
  // Whether bits b of word i are unfilled mask pixels.
  bool open(size_t i, int k, uint32_t b) const { return (b & maskAt(i, k) & ~m_r[i]) != 0; }

  void push(size_t i) {
    if (!m_queued[i]) {
      m_queued[i] = 1;
      m_stack.push_back(i);
    }
  }

  // Queues the words to the left and right (and, eight-connected, diagonally)
  // that the new bits c of word (y, k) reach.
  void offerSides(int y, int k, uint32_t c) {
    const int y0 = m_eight ? std::max(y - 1, 0) : y, y1 = m_eight ? std::min(y + 1, m_h - 1) : y;
    if (k > 0 && (c >> 31)) {
      for (int yy = y0; yy <= y1; ++yy) {
        const size_t j = index(yy, k - 1);
        if (open(j, k - 1, 1u)) push(j);
      }
    }
    if (k < m_last && (c & 1u)) {
      for (int yy = y0; yy <= y1; ++yy) {
        const size_t j = index(yy, k + 1);
        if (open(j, k + 1, 0x80000000u)) push(j);
      }
    }
  }

  // Word (y, k) gained bits c: follows the column down, then up.
  void walk(int y, int k, uint32_t c) {
    for (int dir = 1; dir >= -1; dir -= 2) {
      uint32_t cc = c;
      for (int yy = y + dir; yy >= 0 && yy < m_h; yy += dir) {
        const size_t i = index(yy, k);
        const uint32_t mk = maskAt(i, k);
        const uint32_t in = reach(cc) & mk & ~m_r[i];
        if (in == 0) break;
        const uint32_t g = spreadInWord(m_r[i] | in, mk);
        cc = g & ~m_r[i];
        m_r[i] = g;
        offerSides(yy, k, cc);
        // The word the walk came from may be reached back through the new bits.
        const size_t back = index(yy - dir, k);
        if (open(back, k, reach(cc))) push(back);
      }
    }
  }

  // Grows the queued words from all their neighbours.
  void drain() {
    while (!m_stack.empty()) {
      const size_t i = m_stack.back();
      m_stack.pop_back();
      m_queued[i] = 0;
      const int y = static_cast<int>(i / static_cast<size_t>(m_wpl));
      const int k = static_cast<int>(i - static_cast<size_t>(y) * static_cast<size_t>(m_wpl));
      const uint32_t mk = maskAt(i, k);
      uint32_t g = m_r[i];
      if (k > 0) g |= m_r[i - 1] << 31;
      if (k < m_last) g |= m_r[i + 1] >> 31;
      if (m_eight) {
        if (y > 0) g |= neighbours8(m_r + i - m_wpl - k, k, m_last);
        if (y < m_h - 1) g |= neighbours8(m_r + i + m_wpl - k, k, m_last);
      } else {
        if (y > 0) g |= m_r[i - m_wpl];
        if (y < m_h - 1) g |= m_r[i + m_wpl];
      }
      g = spreadInWord(g & mk, mk);
      const uint32_t c = g & ~m_r[i];
      if (c == 0) continue;
      m_r[i] = g;
      offerSides(y, k, c);
      walk(y, k, c);
    }
  }

  uint32_t* m_r;
  const uint32_t* m_m;
  int m_wpl, m_h, m_last;
  uint32_t m_lm;
  bool m_eight;
  std::vector<uint8_t> m_queued;
  std::vector<size_t> m_stack;
};

// Position of a grey pixel for the propagation queue.
struct GreyEntry {
  uint8_t* s;
  const uint8_t* m;
  int x;
  int y;
};

inline uint8_t limited(uint8_t m, uint8_t s, uint8_t v) {
  const uint8_t spread = s < v ? s : v;
  return m > spread ? m : spread;
}

class GreyFill {
 public:
  GreyFill(QImage& seed, const QImage& mask)
      : m_s(seed.bits()),
        m_m(mask.constBits()),
        m_ss(seed.bytesPerLine()),
        m_ms(mask.bytesPerLine()),
        m_w(seed.width()),
        m_h(seed.height()) {
    // Edge tables: a missing neighbour is the pixel itself.
    m_west.resize(static_cast<size_t>(m_w));
    m_east.resize(static_cast<size_t>(m_w));
    for (int x = 0; x < m_w; ++x) {
      m_west[x] = x > 0 ? -1 : 0;
      m_east[x] = x < m_w - 1 ? 1 : 0;
    }
    m_north.resize(static_cast<size_t>(m_h));
    m_south.resize(static_cast<size_t>(m_h));
    for (int y = 0; y < m_h; ++y) {
      m_north[y] = y > 0;
      m_south[y] = y < m_h - 1;
    }
  }

  void run4() {
    for (int y = 0; y < m_h; ++y) {
      uint8_t* s = row(y);
      const uint8_t* up = y > 0 ? row(y - 1) : s;
      const uint8_t* m = mrow(y);
      for (int x = 0; x < m_w; ++x) {
        uint8_t v = std::min(s[x], up[x]);
        if (x > 0) v = std::min(v, s[x - 1]);
        s[x] = std::max(m[x], v);
      }
    }
    for (int y = m_h - 1; y >= 0; --y) {
      for (int x = m_w - 1; x >= 0; --x) {
        const Nb e = at(x, y, m_east[x], 0), so = at(x, y, 0, m_south[y]);
        uint8_t* p = row(y) + x;
        const uint8_t v = std::max(mrow(y)[x], std::min({*p, *e.s, *so.s}));
        if (v == *p) continue;
        *p = v;
        offer(e, v);
        offer(so, v);
      }
    }
    while (!m_queue.empty()) {
      const GreyEntry q = m_queue.pop();
      const uint8_t v = *q.s;
      offer(at(q.x, q.y, m_west[q.x], 0), v);
      offer(at(q.x, q.y, m_east[q.x], 0), v);
      offer(at(q.x, q.y, 0, -m_north[q.y]), v);
      offer(at(q.x, q.y, 0, m_south[q.y]), v);
    }
  }

  void run8() {
    if (m_w == 1 || m_h == 1) {
      runLine();
      return;
    }
    for (int y = 0; y < m_h; ++y) {
      uint8_t* s = row(y);
      const uint8_t* m = mrow(y);
      if (y == 0) {
        s[0] = std::max(m[0], s[0]);
        for (int x = 1; x < m_w; ++x) s[x] = std::max(m[x], std::min(s[x], s[x - 1]));
        continue;
      }
      const uint8_t* up = row(y - 1);
      for (int x = 0; x < m_w; ++x) {
        const int w = m_west[x], e = m_east[x];
        uint8_t v = std::min({s[x], up[x + w], up[x], up[x + e]});
        if (x > 0) v = std::min(v, s[x - 1]);
        s[x] = std::max(m[x], v);
      }
    }
    for (int y = m_h - 1; y >= 0; --y) {
      for (int x = m_w - 1; x >= 0; --x) {
        const int e = m_east[x], w = m_west[x], sy = m_south[y];
        const Nb ne = at(x, y, e, 0), nse = at(x, y, e, sy), ns = at(x, y, 0, sy),
                 nsw = at(x, y, w, sy);
        uint8_t* p = row(y) + x;
        const uint8_t v =
            std::max(mrow(y)[x], std::min({*p, *ne.s, *nse.s, *ns.s, *nsw.s}));
        if (v == *p) continue;
        *p = v;
        offer(ne, v);
        offer(nse, v);
        offer(ns, v);
        offer(nsw, v);
      }
    }
    while (!m_queue.empty()) {
      const GreyEntry q = m_queue.pop();
      const uint8_t v = *q.s;
      const int w = m_west[q.x], e = m_east[q.x], n = -m_north[q.y], s = m_south[q.y];
      offer(at(q.x, q.y, 0, n), v);
      offer(at(q.x, q.y, w, n), v);
      offer(at(q.x, q.y, e, n), v);
      offer(at(q.x, q.y, e, 0), v);
      offer(at(q.x, q.y, w, 0), v);
      offer(at(q.x, q.y, 0, s), v);
      offer(at(q.x, q.y, e, s), v);
      offer(at(q.x, q.y, w, s), v);
    }
  }

 private:
  struct Nb {
    uint8_t* s;
    const uint8_t* m;
    int x;
    int y;
  };

  uint8_t* row(int y) { return m_s + static_cast<ptrdiff_t>(y) * m_ss; }
  const uint8_t* mrow(int y) const { return m_m + static_cast<ptrdiff_t>(y) * m_ms; }
  Nb at(int x, int y, int dx, int dy) {
    return Nb{row(y + dy) + x + dx, mrow(y + dy) + x + dx, x + dx, y + dy};
  }

  void offer(const Nb& q, uint8_t v) {
    const uint8_t nv = limited(*q.m, *q.s, v);
    if (nv == *q.s) return;
    *q.s = nv;
    m_queue.push(GreyEntry{q.s, q.m, q.x, q.y});
  }

  // Single row or column: one pass each way.
  void runLine() {
    const int n = m_w == 1 ? m_h : m_w;
    const ptrdiff_t ss = m_w == 1 ? m_ss : 1, ms = m_w == 1 ? m_ms : 1;
    auto S = [&](int k) -> uint8_t& { return m_s[k * ss]; };
    auto M = [&](int k) { return m_m[k * ms]; };
    S(0) = std::max(S(0), M(0));
    for (int k = 1; k < n; ++k) S(k) = std::max(M(k), std::min(S(k), S(k - 1)));
    for (int k = n - 2; k >= 0; --k) S(k) = std::max(M(k), std::min(S(k), S(k + 1)));
  }

  uint8_t* m_s;
  const uint8_t* m_m;
  ptrdiff_t m_ss;
  ptrdiff_t m_ms;
  int m_w;
  int m_h;
  std::vector<int> m_west, m_east, m_north, m_south;
  ChunkedQueue<GreyEntry, 256> m_queue;
};

}  // namespace

BinaryImage seedFill(const BinaryImage& seed, const BinaryImage& mask, Connectivity connectivity) {
  if (seed.size() != mask.size()) {
    throw std::invalid_argument("seedFill: seed and mask have different sizes");
  }
  if (seed.isNull() || mask.isNull()) return BinaryImage();

  const int wpl = seed.wordsPerLine(), h = seed.height();
  const size_t words = static_cast<size_t>(wpl) * static_cast<size_t>(h);
  const uint32_t lm = mask.lastWordMask();
  const uint32_t* m = mask.constData();
  const uint32_t* s = seed.constData();
  BinaryImage result(seed.size());
  uint32_t* r = result.data();
  // Seed pixels outside the mask are never sources.
  for (size_t i = 0; i < words; ++i) r[i] = s[i] & m[i];
  for (int y = 0; y < h; ++y) r[static_cast<size_t>(y) * wpl + wpl - 1] &= lm;
  WordFill(r, m, wpl, h, lm, connectivity == EightConnected).run();
  return result;
}

void seedFillGrayInPlace(QImage& seed, const QImage& mask, Connectivity connectivity) {
  if (seed.size() != mask.size()) {
    throw std::invalid_argument("seedFillGrayInPlace: seed and mask have different sizes");
  }
  if (seed.isNull() || seed.width() < 1 || seed.height() < 1) return;
  GreyFill fill(seed, mask);
  if (connectivity == FourConnected) {
    fill.run4();
  } else {
    fill.run8();
  }
}

QImage seedFillGray(const QImage& seed, const QImage& mask, Connectivity connectivity) {
  QImage result(seed);
  seedFillGrayInPlace(result, mask, connectivity);
  return result;
}

QImage seedFillGraySlow(const QImage& seed, const QImage& mask, Connectivity connectivity) {
  if (seed.size() != mask.size()) {
    throw std::invalid_argument("seedFillGraySlow: seed and mask have different sizes");
  }
  QImage img(seed);
  if (img.isNull()) return img;
  const int w = img.width(), h = img.height();
  const bool eight = connectivity == EightConnected;
  // Left and right neighbours beyond the image count as 255, upper and
  // lower ones as the pixel itself.
  auto side = [&](const uint8_t* line, int x) -> uint8_t { return x >= 0 && x < w ? line[x] : 255; };
  bool changed = true;
  while (changed) {
    changed = false;
    for (int y = 0; y < h; ++y) {
      uint8_t* s = img.scanLine(y);
      const uint8_t* up = y > 0 ? img.constScanLine(y - 1) : nullptr;
      const uint8_t* m = mask.constScanLine(y);
      for (int x = 0; x < w; ++x) {
        uint8_t v = std::min(s[x], side(s, x - 1));
        if (up) {
          v = std::min(v, up[x]);
          if (eight) v = std::min({v, side(up, x - 1), side(up, x + 1)});
        }
        v = std::max(m[x], v);
        if (v != s[x]) {
          s[x] = v;
          changed = true;
        }
      }
    }
    for (int y = h - 1; y >= 0; --y) {
      uint8_t* s = img.scanLine(y);
      const uint8_t* down = y < h - 1 ? img.constScanLine(y + 1) : nullptr;
      const uint8_t* m = mask.constScanLine(y);
      for (int x = w - 1; x >= 0; --x) {
        uint8_t v = std::min(s[x], side(s, x + 1));
        if (down) {
          v = std::min(v, down[x]);
          if (eight) v = std::min({v, side(down, x - 1), side(down, x + 1)});
        }
        v = std::max(m[x], v);
        if (v != s[x]) {
          s[x] = v;
          changed = true;
        }
      }
    }
  }
  return img;
}

}  // namespace imageproc

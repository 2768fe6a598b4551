#include "imageproc/SeedFill.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "ChunkedQueue.h"

namespace imageproc {

namespace {

// Scan-line fill on the words: every black run of the mask that the fill
// reaches is set once, then the rows above and below are searched, over the
// run's span (widened by one pixel each side for eight-connectivity), for
// mask pixels not yet filled. Pixel x of a row is bit 31 - x % 32 of word
// x / 32. The result does not depend on the visiting order.
class RunFill {
 public:
  RunFill(uint32_t* r, const uint32_t* m, int wpl, int width, int height, uint32_t lm, bool eight)
      : m_r(r), m_m(m), m_wpl(wpl), m_w(width), m_h(height), m_lm(lm), m_eight(eight) {}

  // Fills from every seed pixel inside the mask.
  void run(const uint32_t* seed) {
    for (int y = 0; y < m_h; ++y) {
      for (int k = 0; k < m_wpl; ++k) {
        const size_t i = index(y, k);
        for (uint32_t w = seed[i] & maskWord(y, k) & ~m_r[i]; w != 0; w = seed[i] & maskWord(y, k) & ~m_r[i]) {
          fillRun(y, k * 32 + __builtin_clz(w));
          drain();
        }
      }
    }
  }

 private:
  struct Run {
    int y, a, b;
  };

  size_t index(int y, int k) const { return static_cast<size_t>(y) * static_cast<size_t>(m_wpl) + static_cast<size_t>(k); }
  uint32_t maskWord(int y, int k) const {
    const uint32_t v = m_m[index(y, k)];
    return k == m_wpl - 1 ? v & m_lm : v;
  }

  // Last pixel of the mask run holding x.
  int runEnd(int y, int x) const {
    int k = x >> 5;
    uint32_t w = ~maskWord(y, k) & (~0u >> (x & 31));
    while (w == 0) {
      if (++k == m_wpl) return m_w - 1;
      w = ~maskWord(y, k);
    }
    return std::min(m_w - 1, k * 32 + __builtin_clz(w) - 1);
  }

  // First pixel of the mask run holding x.
  int runStart(int y, int x) const {
    int k = x >> 5;
    uint32_t w = ~maskWord(y, k) & (~0u << (31 - (x & 31)));
    while (w == 0) {
      if (k == 0) return 0;
      w = ~maskWord(y, --k);
    }
    return k * 32 + 32 - __builtin_ctz(w);
  }

  void setRange(int y, int a, int b) {
    uint32_t* line = m_r + index(y, 0);
    const int ka = a >> 5, kb = b >> 5;
    const uint32_t first = ~0u >> (a & 31), last = ~0u << (31 - (b & 31));
    if (ka == kb) {
      line[ka] |= first & last;
      return;
    }
    line[ka] |= first;
    for (int k = ka + 1; k < kb; ++k) line[k] = ~0u;
    line[kb] |= last;
  }

  // First mask pixel in [a, b] not yet filled, or -1.
  int unfilled(int y, int a, int b) const {
    const uint32_t* line = m_r + index(y, 0);
    const int kb = b >> 5;
    int k = a >> 5;
    uint32_t w = maskWord(y, k) & ~line[k] & (~0u >> (a & 31));
    for (;;) {
      if (k == kb) {
        w &= ~0u << (31 - (b & 31));
        return w != 0 ? k * 32 + __builtin_clz(w) : -1;
      }
      if (w != 0) return k * 32 + __builtin_clz(w);
      ++k;
      w = maskWord(y, k) & ~line[k];
    }
  }

  int fillRun(int y, int x) {
    const int a = runStart(y, x), b = runEnd(y, x);
    setRange(y, a, b);
    m_stack.push_back(Run{y, a, b});
    return b;
  }

  void drain() {
    while (!m_stack.empty()) {
      const Run run = m_stack.back();
      m_stack.pop_back();
      const int lo = m_eight ? std::max(run.a - 1, 0) : run.a;
      const int hi = m_eight ? std::min(run.b + 1, m_w - 1) : run.b;
      for (int ny = run.y - 1; ny <= run.y + 1; ny += 2) {
        if (ny < 0 || ny >= m_h) continue;
        // The pixel after a run is white in the mask, so the search goes on two further.
        for (int x = lo, c; x <= hi && (c = unfilled(ny, x, hi)) >= 0;) x = fillRun(ny, c) + 2;
      }
    }
  }

  uint32_t* m_r;
  const uint32_t* m_m;
  int m_wpl, m_w, m_h;
  uint32_t m_lm;
  bool m_eight;
  std::vector<Run> m_stack;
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
  BinaryImage result(seed.size());
  uint32_t* r = result.data();
  std::fill(r, r + words, 0u);
  RunFill(r, m, wpl, seed.width(), h, lm, connectivity == EightConnected).run(seed.constData());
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

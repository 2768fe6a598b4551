/*
 * Smooths a grey image with a Savitzky-Golay filter, which fits a polynomial to the window around
 * a pixel and takes its value there. savGolFilter() checks the arguments and converts to grey;
 * savGolFilterGreyPlane() then filters in two parts that write separate pixels and both read the
 * unmodified source. Border pixels use a full two-dimensional kernel whose key point moves within
 * the window, while the interior takes a horizontal and then a vertical pass, with the rows
 * between them kept in a ring.
 */
#include "imageproc/SavGolFilter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "AlignedFloats.h"
#include "SavGolKernel.h"
#include "imageproc/GreyPlane.h"

namespace imageproc {

namespace {

inline uint8_t truncateToByte(float v) {
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(static_cast<int>(v));
}

QImage asIndexedGrey(const QImage& src) {
  // Indexed bytes are grey levels only when the colour table is the grey one; other images are
  // converted.
  if (src.format() == QImage::Format_Indexed8 && src.colorTable() == greyPalette()) return src;
  return toGreyPlane(src).image();
}

// Border pixels through the full kernel, the window pushed inside.
void filterBorders(const QImage& src, QImage& dst, const QSize& window, int hd, int vd) {
  const int W = src.width(), H = src.height();
  const int kw = window.width(), kh = window.height();
  const int cx = kw / 2, cy = kh / 2;
  // Even windows are lopsided: a width of 4 leaves 2 border columns on the left and 1 on the
  // right.
  const int right = kw - cx - 1, bottom = kh - cy - 1;
  const int sbpl = src.bytesPerLine(), dbpl = dst.bytesPerLine();
  const uint8_t* s = src.constBits();
  uint8_t* d = dst.bits();
  auto srcAt = [&](int x, int y) { return s + static_cast<ptrdiff_t>(y) * sbpl + x; };
  auto dstAt = [&](int x, int y) { return d + static_cast<ptrdiff_t>(y) * dbpl + x; };

  SavGolKernel kernel(window, QPoint(0, 0), hd, vd);
  QPoint key(0, 0);
  // Calls setKeyPoint only when the key changes; the band loops are ordered to keep it constant
  // over long runs.
  auto setKey = [&](int kx, int ky) {
    const QPoint k(kx, ky);
    if (k != key) {
      kernel.setKeyPoint(k);
      key = k;
    }
  };

  // Top rows: left corner, band, right corner.
  for (int y = 0; y < cy; ++y) {
    for (int x = 0; x < cx; ++x) {
      setKey(x, y);
      kernel.applyAt(dstAt(x, y), srcAt(0, 0), sbpl);
    }
    setKey(cx, y);
    for (int x = cx; x < W - right; ++x) kernel.applyAt(dstAt(x, y), srcAt(x - cx, 0), sbpl);
    for (int x = W - right; x < W; ++x) {
      // The window stays at the right edge while the key moves in it: with W = 10 and kw = 5 it
      // starts at column 5, and pixel 8 has key 3.
      setKey(x - (W - kw), y);
      kernel.applyAt(dstAt(x, y), srcAt(W - kw, 0), sbpl);
    }
  }
  // Left and right bands, a column at a time.
  for (int x = 0; x < cx; ++x) {
    // In the side bands the key depends on the column alone, hence the outer loop over x.
    setKey(x, cy);
    for (int y = cy; y < H - bottom; ++y) kernel.applyAt(dstAt(x, y), srcAt(0, y - cy), sbpl);
  }
  for (int x = W - right; x < W; ++x) {
    setKey(x - (W - kw), cy);
    for (int y = cy; y < H - bottom; ++y) kernel.applyAt(dstAt(x, y), srcAt(W - kw, y - cy), sbpl);
  }
  // Bottom rows.
  for (int y = H - bottom; y < H; ++y) {
    const int ky = y - (H - kh);
    for (int x = 0; x < cx; ++x) {
      setKey(x, ky);
      kernel.applyAt(dstAt(x, y), srcAt(0, H - kh), sbpl);
    }
    setKey(cx, ky);
    for (int x = cx; x < W - right; ++x) kernel.applyAt(dstAt(x, y), srcAt(x - cx, H - kh), sbpl);
    for (int x = W - right; x < W; ++x) {
      setKey(x - (W - kw), ky);
      kernel.applyAt(dstAt(x, y), srcAt(W - kw, H - kh), sbpl);
    }
  }
}

// Interior through a horizontal and a vertical one-dimensional kernel. The
// loops run along x, so wider vectors give the same sums in the same order:
// every output adds its taps in window order, starting from tap 0.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) \
    && !defined(__SANITIZE_THREAD__)
#define SAVGOL_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define SAVGOL_CLONES
#endif

// out[p] = sum over i of in[p + i] * w[i], for a window of K taps (K = 0: any width, tap by tap).
template <int K>
SAVGOL_CLONES void horizontalPass(const float* __restrict in, float* __restrict out, const float* w, int kw,
                                  size_t positions) {
  // A fixed width finishes one output at a time with the tap loop unrolled; the general form makes
  // one pass over the row per tap.
  if constexpr (K > 0) {
    for (size_t p = 0; p < positions; ++p) {
      float s = in[p] * w[0];
#pragma GCC unroll 16
      for (int i = 1; i < K; ++i) s += in[p + i] * w[i];
      out[p] = s;
    }
  } else {
    for (size_t p = 0; p < positions; ++p) out[p] = in[p] * w[0];
    for (int i = 1; i < kw; ++i) {
      const float wi = w[i];
      const float* shifted = in + i;
      for (size_t p = 0; p < positions; ++p) out[p] += shifted[p] * wi;
    }
  }
}

// The vertical sum over K ring rows, truncated into bytes (K = 0: any height, through acc).
template <int K>
SAVGOL_CLONES void verticalPass(const float* const* rows, const float* v, int kh, float* __restrict acc,
                                uint8_t* __restrict dst, size_t positions) {
  // acc serves only the general form; a fixed height keeps its running sum in s.
  if constexpr (K > 0) {
    const float* r[K];
    for (int i = 0; i < K; ++i) r[i] = rows[i];
    for (size_t p = 0; p < positions; ++p) {
      float s = r[0][p] * v[0];
#pragma GCC unroll 16
      for (int i = 1; i < K; ++i) s += r[i][p] * v[i];
      // truncateToByte in integers, which widen: the sums stay far inside the int range,
      // and a sum in (-1, 0] truncates to 0 as well.
      const int t = static_cast<int>(s);
      dst[p] = static_cast<uint8_t>(t < 0 ? 0 : t > 255 ? 255 : t);
    }
  } else {
    for (size_t p = 0; p < positions; ++p) acc[p] = rows[0][p] * v[0];
    for (int i = 1; i < kh; ++i) {
      const float vi = v[i];
      const float* bi = rows[i];
      for (size_t p = 0; p < positions; ++p) acc[p] += bi[p] * vi;
    }
    for (size_t p = 0; p < positions; ++p) dst[p] = truncateToByte(acc[p]);
  }
}

using HorizontalPass = void (*)(const float*, float*, const float*, int, size_t);
using VerticalPass = void (*)(const float* const*, const float*, int, float*, uint8_t*, size_t);

// The fixed versions ignore kw, so each case must name the instance of its own width.
HorizontalPass horizontalFor(int kw) {
  switch (kw) {
    case 3: return horizontalPass<3>;
    case 5: return horizontalPass<5>;
    case 7: return horizontalPass<7>;
    default: return horizontalPass<0>;
  }
}

VerticalPass verticalFor(int kh) {
  switch (kh) {
    case 3: return verticalPass<3>;
    case 5: return verticalPass<5>;
    case 7: return verticalPass<7>;
    default: return verticalPass<0>;
  }
}

SAVGOL_CLONES void toFloats(const uint8_t* __restrict line, float* __restrict out, int n) {
  for (int x = 0; x < n; ++x) out[x] = line[x];
}

void filterInterior(const QImage& src, QImage& dst, const QSize& window, int hd, int vd) {
  const int W = src.width(), H = src.height();
  const int kw = window.width(), kh = window.height();
  const int cx = kw / 2, cy = kh / 2;
  // The key stays at the window's centre, so one pair of kernels serves the whole interior. The
  // split relies on the two-dimensional kernel being their product.
  const SavGolKernel hk(QSize(kw, 1), QPoint(cx, 0), hd, 0);
  const SavGolKernel vk(QSize(1, kh), QPoint(0, cy), 0, vd);
  std::vector<float> hw(static_cast<size_t>(kw)), vw(static_cast<size_t>(kh));
  for (int i = 0; i < kw; ++i) hw[static_cast<size_t>(i)] = hk[static_cast<size_t>(i)];
  for (int i = 0; i < kh; ++i) vw[static_cast<size_t>(i)] = vk[static_cast<size_t>(i)];
  const HorizontalPass horizontal = horizontalFor(kw);
  const VerticalPass vertical = verticalFor(kh);

  // The number of places where the window fits across a row; at least one, as the caller has ruled
  // out kw > W.
  const size_t positions = static_cast<size_t>(W - kw + 1);
  // Rounded up to a multiple of four floats, 16 bytes, so that each ring row starts aligned: 9
  // positions take 12 floats.
  const size_t rowFloats = (positions + 3) & ~size_t(3);
  // The last kh rows of the horizontal pass, in a ring.
  AlignedFloats ring(rowFloats * static_cast<size_t>(kh));
  AlignedFloats srcRow(static_cast<size_t>(W));
  AlignedFloats acc(positions);
  auto ringRow = [&](int y) { return ring.data() + static_cast<size_t>(y % kh) * rowFloats; };
  std::vector<const float*> rows(static_cast<size_t>(kh));

  for (int r = 0; r < H; ++r) {
    toFloats(src.constScanLine(r), srcRow.data(), W);
    horizontal(srcRow.data(), ringRow(r), hw.data(), kw, positions);
    // The first kh - 1 rows only fill the ring, as no window is complete yet.
    if (r < kh - 1) continue;
    // Vertical pass for the interior row whose window ends here, truncated.
    const int first = r - kh + 1;
    // Puts the ring rows back into window order to match the vertical weights. With kh = 3 and r =
    // 4, rows 2, 3 and 4 sit in slots 2, 0 and 1, and the result goes to row 3.
    for (int i = 0; i < kh; ++i) rows[static_cast<size_t>(i)] = ringRow(first + i);
    vertical(rows.data(), vw.data(), kh, acc.data(), dst.scanLine(first + cy) + cx, positions);
  }
}

}  // namespace

QImage savGolFilter(const QImage& src, const QSize& window, int horDegree, int vertDegree) {
  if (horDegree < 0 || vertDegree < 0) {
    throw std::invalid_argument("savGolFilter: invalid polynomial degree");
  }
  if (window.width() < 1 || window.height() < 1) {
    throw std::invalid_argument("savGolFilter: invalid window size");
  }
  // The window must hold at least as many pixels as the polynomial has terms: 3 by 3 pixels just
  // allow degrees 2 and 2. long long keeps the int products from overflowing.
  if (static_cast<long long>(window.width()) * window.height() <
      (horDegree + 1LL) * (vertDegree + 1LL)) {
    throw std::invalid_argument("savGolFilter: order is too big for that window");
  }
  return savGolFilterGreyPlane(toGreyPlane(src), window, horDegree, vertDegree);
}

// Expects degrees and a window that pass the checks in savGolFilter().
QImage savGolFilterGreyPlane(const QImage& source, const QSize& window, int horDegree, int vertDegree) {
  const QImage src = asIndexedGrey(source);
  const int W = src.width(), H = src.height();
  // No position could hold the whole window, so the image comes back in grey but unfiltered. Both
  // helpers below depend on the window fitting.
  if (window.width() > W || window.height() > H) return src;

  QImage dst = GreyPlane(src.size()).image();
  filterBorders(src, dst, window, horDegree, vertDegree);
  filterInterior(src, dst, window, horDegree, vertDegree);
  return dst;
}

}  // namespace imageproc

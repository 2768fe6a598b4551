/*
 * Resamples an image through an affine transform by area averaging. Each destination pixel centre
 * is mapped back into the source, in units of 1/32 pixel, and a rectangular footprint of fixed
 * size around it is averaged with integer weights. The entry points filter the input, choose grey
 * or 32-bit pixels and work out the mapping and footprint size once. resample() then turns each
 * centre into two Axis records and picks a plain copy, a small interior average or a general
 * clipped average.
 */
#include "imageproc/Transform.h"

#include <QPointF>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace imageproc {

namespace {

// Exact (n + d / 2) / d for a divisor that stays the same over many pixels.
class RoundingDivider {
 public:
  // Needs a non-zero d, and has to be called before the first division. Repeated calls with the
  // same d cost only the comparison.
  void set(uint64_t d) {
    if (d == m_d) return;
    m_d = d;
    // Multiply-high reciprocal, exact for 32-bit numerators and divisors.
    m_m = (d > 1 && d < (uint64_t(1) << 32)) ? ~uint64_t(0) / d + 1 : 0;
  }
  // Adding half the divisor first rounds halves up: with d = 1024 a sum of 1536 gives 2048 / 1024
  // = 2, while 1535 gives 1. Numerators of 2^32 or more, and d = 1, take the plain division.
  uint32_t operator()(uint64_t sum) const {
    const uint64_t n = sum + m_d / 2;
    if (m_m != 0 && n < (uint64_t(1) << 32)) {
      return static_cast<uint32_t>((static_cast<unsigned __int128>(m_m) * n) >> 64);
    }
    return static_cast<uint32_t>(n / m_d);
  }

 private:
  uint64_t m_d = 0;
  uint64_t m_m = 0;
};

// Source pixels: grey bytes or (A)RGB32 words, averaged per channel.
// Footprint weights are separable: a row's pixels are summed with their
// column weights, then the row sum is scaled by the row weight.
struct GreyPixels {
  using Pixel = uint8_t;
  struct Sum {
    uint64_t v = 0;
  };
  static Pixel at(const uchar* row, int x) { return row[x]; }
  // With a single column wFirst already holds the whole width and wLast is ignored. Otherwise
  // pixels 100, 50, 200 with end weights 10 and 22 give 1000 + 1600 + 4400 = 7000, for a width of
  // 64 units.
  static uint64_t rowSum(const uchar* row, int first, int last, uint32_t wFirst, uint32_t wLast) {
    if (first == last) return uint64_t(wFirst) * row[first];
    uint64_t middle = 0;
    for (int x = first + 1; x < last; ++x) middle += row[x];
    return uint64_t(wFirst) * row[first] + 32 * middle + uint64_t(wLast) * row[last];
  }
  static void addRow(Sum& s, uint64_t row, uint32_t wy) { s.v += row * wy; }
  static void addOutside(Sum& s, uint64_t area, uint32_t colour) { s.v += area * colour; }
  static Pixel finish(const Sum& s, const RoundingDivider& div, Pixel) {
    return static_cast<Pixel>(div(s.v));
  }
};

// (A)RGB32: two 32-bit lanes per 64-bit word (blue | red << 32, green |
// alpha << 32) while a footprint's sums fit them, 64-bit channels otherwise.
template <bool kAlpha>
struct RgbPixels {
  using Pixel = uint32_t;
  static Pixel at(const uchar* row, int x) { return reinterpret_cast<const uint32_t*>(row)[x]; }
};

// Moves bytes 0 and 2 into the low ends of two 32-bit lanes: 0x00200010 becomes
// 0x0000002000000010. Callers pass v >> 8 to get bytes 1 and 3 the same way.
inline uint64_t spread(uint32_t v) {
  const uint64_t e = v & 0x00FF00FFu;
  return (e | (e << 16)) & 0x000000FF000000FFull;
}

struct Geometry {
  const uchar* src;
  ptrdiff_t srcStride;
  int w, h;
  uchar* dst;
  ptrdiff_t dstStride;
  int dw, dh;
};

// Footprints beyond this many 1/32 units (half a million pixels) are cut, which
// keeps every sum below 2^64.
constexpr double kMaxFootprint = double(1 << 24);
// Adding a footprint of up to 2^24 units to this still stays far below 2^63, so axisOf() can't
// overflow.
constexpr double kMaxCoord = 1e15;

// Keeps centres of degenerate transformations inside int64 range.
inline double saneCoord(double v) {
  if (v != v) return 0.0;
  return v > kMaxCoord ? kMaxCoord : v < -kMaxCoord ? -kMaxCoord : v;
}

// One direction of a footprint: [start, start + K) in 1/32 units, clipped
// to the source.
struct Axis {
  int64_t extent;  // clipped length in 1/32 units
  int first, last;
  // With first == last both weights hold the whole clipped length. Otherwise the pixels between
  // the two ends weigh 32 each.
  uint32_t wFirst, wLast;
  int nearest;  // pixel copied when the footprint misses the source
  // When this is set, first, last, extent and the weights don't describe a usable range, so it
  // must be tested before they are read. nearest stays valid.
  bool outside;
  bool inside;  // nothing clipped
};

// Example: centre 100, k 64 and half 32 give [68, 132), which covers pixels 2 to 4. Pixel 2 weighs
// 32 - 4 = 28, pixel 3 weighs 32 and pixel 4 weighs 132 - 128 = 4, together 64 = k.
inline Axis axisOf(double centre, int64_t k, int64_t half, int64_t n) {
  Axis a;
  int64_t lo = static_cast<int64_t>(centre) - half;
  int64_t hi = lo + k;
  // Using hi - 1 keeps a footprint that ends on a pixel border out of the next pixel: [64, 96)
  // covers pixel 2 alone.
  int64_t first = lo >> 5, last = (hi - 1) >> 5;
  a.outside = last < 0 || first >= n;
  a.inside = first >= 0 && last < n;
  a.nearest = static_cast<int>(std::max<int64_t>(0, std::min((first + last) >> 1, n - 1)));
  // Clipping moves the end itself as well as the index, because the weights and the extent are
  // computed from lo and hi. [-8, 40) becomes [0, 40): weights 32 and 8, extent 40.
  if (first < 0) {
    lo = 0;
    first = 0;
  }
  if (last >= n) {
    hi = 32 * n;
    last = n - 1;
  }
  a.extent = hi - lo;
  a.first = static_cast<int>(first);
  a.last = static_cast<int>(last);
  if (first == last) {
    a.wFirst = a.wLast = static_cast<uint32_t>(hi - lo);
  } else {
    a.wFirst = static_cast<uint32_t>(32 - (lo & 31));
    a.wLast = static_cast<uint32_t>(hi - 32 * last);
  }
  return a;
}

// The test for the first row has to come first: when one row is covered, wFirst is its full
// clipped height.
inline uint32_t rowWeight(const Axis& a, int y) { return y == a.first ? a.wFirst : y == a.last ? a.wLast : 32; }

template <typename Px>
struct Resampler;

template <>
struct Resampler<GreyPixels> {
  static uint8_t average(const Geometry& g, const Axis& ax, const Axis& ay, uint64_t outside,
                         uint32_t colour, const RoundingDivider& div) {
    // The missing area counts as pixels of the given colour. div must already be set to the
    // covered area plus outside, or the result isn't an average.
    uint64_t sum = outside * colour;
    for (int y = ay.first; y <= ay.last; ++y) {
      sum += GreyPixels::rowSum(g.src + y * g.srcStride, ax.first, ax.last, ax.wFirst, ax.wLast) *
             rowWeight(ay, y);
    }
    return static_cast<uint8_t>(div(sum));
  }
};

template <bool kAlpha>
struct Resampler<RgbPixels<kAlpha>> {
  static uint32_t average(const Geometry& g, const Axis& ax, const Axis& ay, uint64_t outside,
                          uint32_t colour, const RoundingDivider& div) {
    // This equals the sum of all weights, so it bounds the channel sums and decides whether two
    // channels can share a 64-bit word without a carry from the lower lane into the upper one.
    const uint64_t area = uint64_t(ax.extent) * uint64_t(ay.extent) + outside;
    uint64_t c[4];
    if (area < (uint64_t(1) << 24)) {
      // Lane sums stay below 255 * 2^24 < 2^32.
      uint64_t br = outside * spread(colour), ga = outside * spread(colour >> 8);
      for (int y = ay.first; y <= ay.last; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(g.src + y * g.srcStride);
        uint64_t rbr, rga;
        if (ax.first == ax.last) {
          rbr = ax.wFirst * spread(row[ax.first]);
          rga = ax.wFirst * spread(row[ax.first] >> 8);
        } else {
          uint64_t mbr = 0, mga = 0;
          for (int x = ax.first + 1; x < ax.last; ++x) {
            mbr += spread(row[x]);
            mga += spread(row[x] >> 8);
          }
          rbr = ax.wFirst * spread(row[ax.first]) + 32 * mbr + ax.wLast * spread(row[ax.last]);
          rga = ax.wFirst * spread(row[ax.first] >> 8) + 32 * mga + ax.wLast * spread(row[ax.last] >> 8);
        }
        const uint32_t wy = rowWeight(ay, y);
        br += rbr * wy;
        ga += rga * wy;
      }
      c[0] = br & 0xFFFFFFFFu;
      c[2] = br >> 32;
      c[1] = ga & 0xFFFFFFFFu;
      c[3] = ga >> 32;
    } else {
      // Here each channel has its own 64-bit sum, with index i standing for the byte at bit 8 * i,
      // the same order in which the lanes are unpacked above.
      for (int i = 0; i < 4; ++i) c[i] = outside * ((colour >> (8 * i)) & 0xFF);
      for (int y = ay.first; y <= ay.last; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(g.src + y * g.srcStride);
        const uint64_t wy = rowWeight(ay, y);
        for (int x = ax.first; x <= ax.last; ++x) {
          const uint64_t w = wy * (x == ax.first ? ax.wFirst : x == ax.last ? ax.wLast : 32);
          const uint32_t p = row[x];
          for (int i = 0; i < 4; ++i) c[i] += w * ((p >> (8 * i)) & 0xFF);
        }
      }
    }
    const uint32_t a = kAlpha ? div(c[3]) : 0xFFu;
    return (a << 24) | (div(c[2]) << 16) | (div(c[1]) << 8) | div(c[0]);
  }
};

// Footprints of at most 4 x 4 pixels wholly inside the source: the divisor
// is the full footprint area S; sums stay below 255 * 96 * 96.
// The full footprint area S of the interior averages and its reciprocal.
struct InteriorArea {
  // The area must not be zero; mappingArea() ensures this by returning at least 1 for both sides.
  explicit InteriorArea(uint64_t area) : s(area), inverse(1.0 / double(area)), nudge(0.5 / double(area)) {}
  uint64_t s;
  double inverse, nudge;
};

template <typename Px>
struct Interior;

template <>
struct Interior<GreyPixels> {
  static uint8_t average(const Geometry& g, const Axis& ax, const Axis& ay, const InteriorArea& area) {
    const uint64_t s = area.s;
    // Four entries are enough: 96 units starting 31 units into a pixel end at 127, inside the
    // fourth pixel. With a single column n is 0 and wx[0] is overwritten by wLast, which is then
    // equal to wFirst.
    uint32_t wx[4] = {ax.wFirst, 32, 32, 32};
    const int n = ax.last - ax.first;
    wx[n] = ax.wLast;
    uint32_t sum = 0;
    for (int y = ay.first; y <= ay.last; ++y) {
      const uchar* row = g.src + y * g.srcStride + ax.first;
      uint32_t r = wx[0] * row[0];
      for (int i = 1; i <= n; ++i) r += wx[i] * row[i];
      sum += r * rowWeight(ay, y);
    }
    return static_cast<uint8_t>((sum + uint32_t(s / 2)) / uint32_t(s));
  }
};

template <bool kAlpha>
struct Interior<RgbPixels<kAlpha>> {
  static uint32_t average(const Geometry& g, const Axis& ax, const Axis& ay, const InteriorArea& area) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const int n = ax.last - ax.first;
    __m128i acc;
    if (n == 1 && ay.last == ay.first + 1) {
      // Two by two pixels, the common footprint of small turns: both pixels of a
      // row at once, then the row halves added.
      const __m128i wx = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(ax.wFirst)),
                                            _mm_set1_epi16(static_cast<short>(ax.wLast)));
      // Returns the four channel sums of one row as 32-bit lanes. The lower half of wx weighs the
      // left pixel and the upper half the right one; shifting by 8 bytes brings the right products
      // under the left ones. A sum is at most 64 * 255 = 16320, so 16 bits hold it.
      auto rowSum = [&](int y) {
        const uchar* row = g.src + y * g.srcStride + ax.first * 4;
        const __m128i p = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)), zero);
        const __m128i r = _mm_mullo_epi16(p, wx);
        return _mm_unpacklo_epi16(_mm_add_epi16(r, _mm_srli_si128(r, 8)), zero);
      };
      acc = _mm_add_epi32(_mm_madd_epi16(rowSum(ay.first), _mm_set1_epi32(static_cast<int>(ay.wFirst))),
                          _mm_madd_epi16(rowSum(ay.last), _mm_set1_epi32(static_cast<int>(ay.wLast))));
    } else {
      __m128i wx[4];
      wx[0] = _mm_set1_epi16(static_cast<short>(ax.wFirst));
      for (int i = 1; i < n; ++i) wx[i] = _mm_set1_epi16(32);
      wx[n] = _mm_set1_epi16(static_cast<short>(ax.wLast));
      acc = zero;
      for (int y = ay.first; y <= ay.last; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(g.src + y * g.srcStride) + ax.first;
        // Channel sums of the row in 16-bit lanes (at most 96 * 255).
        __m128i r = zero;
        for (int i = 0; i <= n; ++i) {
          const __m128i p = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row[i])), zero);
          r = _mm_add_epi16(r, _mm_mullo_epi16(p, wx[i]));
        }
        const __m128i wy = _mm_set1_epi32(static_cast<int>(rowWeight(ay, y)));
        // madd multiplies signed 16-bit values, which works because a row sum is at most 24480,
        // below 32768. The upper half of each lane is zero in both operands, so each lane yields
        // just row sum times wy.
        acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi16(r, zero), wy));
      }
    }
    // Exact rounded quotients floor(num / S): num (1 / S) is within 2^-44 of
    // num / S, whose fraction is a multiple of 1 / S, so adding half of 1 / S
    // before truncating lands on the right side of every integer.
    const __m128i num = _mm_add_epi32(acc, _mm_set1_epi32(static_cast<int>(area.s / 2)));
    const __m128d inv = _mm_set1_pd(area.inverse), nudge = _mm_set1_pd(area.nudge);
    // Two doubles are converted at a time, so the upper two channels follow separately through the
    // shuffle. For S = 2304 and a channel of 255 throughout, num is 587520 + 1152 = 588672, the
    // quotient 255.5, and truncation gives 255.
    const __m128i lo = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(num), inv), nudge));
    const __m128i hi =
        _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(num, 0xEE)), inv), nudge));
    const __m128i q = _mm_unpacklo_epi64(lo, hi);
    // The quotients lie between 0 and 255, so the saturating packs only narrow them and keep the
    // channel order.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(q, zero), zero);
    const uint32_t v = static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
    return kAlpha ? v : (v | 0xFF000000u);
#else
    // Without SSE2 the general average does the same job: nothing lies outside an interior
    // footprint, so the outside area and its colour are 0.
    RoundingDivider div;
    div.set(area.s);
    return Resampler<RgbPixels<kAlpha>>::average(g, ax, ay, 0, 0, div);
#endif
  }
};

// K and L are the footprint's width and height in 1/32 units and must be at least 1. t has to map
// destination coordinates to the same units. Rows and columns are taken at pixel centres, hence
// the 0.5 offsets.
template <typename Px>
void resample(const Geometry& g, const QTransform& t, int64_t K, int64_t L, int flags,
              uint32_t outsideColour) {
  using Pixel = typename Px::Pixel;
  const bool useColour = flags & OutsideFill::UseColour;
  const bool ignoreOutside = flags & OutsideFill::IgnoreOutside;
  const int64_t hk = K / 2, hl = L / 2;
  const uint64_t fullArea = uint64_t(K) * uint64_t(L);
  Pixel outsidePixel;
  if (std::is_same<Px, GreyPixels>::value) {
    outsidePixel = static_cast<Pixel>(outsideColour);
  } else {
    outsidePixel = static_cast<Pixel>(std::is_same<Px, RgbPixels<true>>::value ? outsideColour
                                                                              : outsideColour | 0xFF000000u);
  }
  const double m11 = t.m11(), m12 = t.m12(), m21 = t.m21(), m22 = t.m22(), dx = t.dx(), dy = t.dy();
  RoundingDivider divider;
  const InteriorArea interiorArea(fullArea);

  const bool smallFootprint = K <= 96 && L <= 96;
  // The order of the cases matters. Interior footprints need no clipping, and those that miss the
  // source must be handled before the extents and weights are used, since these are meaningless
  // for them.
  auto produce = [&](const Axis& ax, const Axis& ay) __attribute__((always_inline)) -> Pixel {
    if (ax.inside && ay.inside) {
      // All the weight lies on one pixel, so the average would be that pixel.
      if (ax.first == ax.last && ay.first == ay.last) return Px::at(g.src + ay.first * g.srcStride, ax.first);
      if (smallFootprint) return Interior<Px>::average(g, ax, ay, interiorArea);
    }
    // With no overlap there is nothing to average: the result is the outside colour when UseColour
    // is set, and otherwise the nearest source pixel.
    if (ax.outside || ay.outside) {
      if (useColour) return outsidePixel;
      return Px::at(g.src + ay.nearest * g.srcStride, ax.nearest);
    }
    const uint64_t inside = uint64_t(ax.extent) * uint64_t(ay.extent);
    // Example for a 32 x 32 footprint that hangs 8 units over the left border: inside is 24 * 32 =
    // 768 and outside 256. A grey pixel of 200 with outside colour 0 gives (153600 + 512) / 1024 =
    // 150. With IgnoreOutside the missing part doesn't count and the pixel is copied as 200.
    const uint64_t outside = ignoreOutside ? 0 : fullArea - inside;
    if (ax.first == ax.last && ay.first == ay.last && outside == 0) {
      return Px::at(g.src + ay.first * g.srcStride, ax.first);
    }
    divider.set(inside + outside);
    return Resampler<Px>::average(g, ax, ay, outside, outsideColour, divider);
  };

  if (m12 == 0.0 && m21 == 0.0) {
    // Axis-aligned: footprint columns depend on x only, rows on y only.
    std::vector<Axis> columns(static_cast<size_t>(g.dw));
    for (int x = 0; x < g.dw; ++x) {
      columns[x] = axisOf(saneCoord(m11 * (x + 0.5) + m21 * 0.5 + dx), K, hk, g.w);
    }
    for (int y = 0; y < g.dh; ++y) {
      Pixel* out = reinterpret_cast<Pixel*>(g.dst + y * g.dstStride);
      const Axis ay = axisOf(saneCoord(m12 * 0.5 + m22 * (y + 0.5) + dy), L, hl, g.h);
      for (int x = 0; x < g.dw; ++x) out[x] = produce(columns[x], ay);
    }
    return;
  }
  // With rotation or shear both source coordinates depend on x and y, so neither axis can be
  // reused across a row or column.
  for (int y = 0; y < g.dh; ++y) {
    Pixel* out = reinterpret_cast<Pixel*>(g.dst + y * g.dstStride);
    const double fy = y + 0.5;
    for (int x = 0; x < g.dw; ++x) {
      const double fx = x + 0.5;
      const Axis ax = axisOf(saneCoord(m11 * fx + m21 * fy + dx), K, hk, g.w);
      const Axis ay = axisOf(saneCoord(m12 * fx + m22 * fy + dy), L, hl, g.h);
      out[x] = produce(ax, ay);
    }
  }
}

// T maps destination pixel coordinates to source coordinates in 1/32 units.
QTransform sourceMapping(const QTransform& xform, const QRect& dstRect) {
  // Qt multiplies points from the left, so the steps apply in this order: shift by the corner of
  // dstRect, undo xform, scale to 1/32 units. With an identity xform and left = 10, x = 0.5 maps
  // to 10.5 * 32 = 336.
  QTransform t = QTransform().translate(dstRect.left(), dstRect.top());
  t *= xform.inverted();
  t *= QTransform().scale(32, 32);
  return t;
}

// Footprint width and height (K, L) in 1/32 source units.
void mappingArea(const QTransform& t, const QSizeF& minArea, int64_t* k, int64_t* l) {
  // These are the midpoints of a destination pixel's sides, and their bounding box gives the
  // footprint. A turn by 45 degrees without scaling gives about 22.6 units, rounded to 23, unless
  // minArea asks for more; an identity gives 32.
  const QPointF corners[4] = {t.map(QPointF(0.5, 0.0)), t.map(QPointF(1.0, 0.5)),
                              t.map(QPointF(0.5, 1.0)), t.map(QPointF(0.0, 0.5))};
  double minX = corners[0].x(), maxX = minX, minY = corners[0].y(), maxY = minY;
  for (const QPointF& p : corners) {
    minX = std::min(minX, p.x());
    maxX = std::max(maxX, p.x());
    minY = std::min(minY, p.y());
    maxY = std::max(maxY, p.y());
  }
  double fw = std::max(maxX - minX, 32.0 * minArea.width());
  double fh = std::max(maxY - minY, 32.0 * minArea.height());
  // Written as a negated comparison so that NaN is cut to the limit too. The lower bound of 1
  // below keeps the area, a divisor later, from being zero.
  if (!(fw < kMaxFootprint)) fw = kMaxFootprint;
  if (!(fh < kMaxFootprint)) fh = kMaxFootprint;
  *k = std::max<int64_t>(1, qRound64(fw));
  *l = std::max<int64_t>(1, qRound64(fh));
}

// QImage calls this once its data is no longer needed; memory from posix_memalign has to go back
// through free.
void freeBuffer(void* buffer) { std::free(buffer); }

// A 32-bit image. A large one gets a buffer aligned to 2 MiB that the system
// may back with huge pages: writing a page-sized result then takes a few page
// faults instead of one per 4 KiB.
QImage newImage(QSize size, QImage::Format format) {
  constexpr size_t kHugePage = size_t(1) << 21;
  const size_t stride = size_t(std::max(0, size.width())) * 4;
  const size_t bytes = stride * size_t(std::max(0, size.height()));
  // The special buffer starts at 4 MiB: 1024 x 1024 pixels qualify, 1000 x 1000 don't. The upper
  // limits keep the stride and the rounded size in range. If the allocation fails, the ordinary
  // QImage below is used.
  if (size.width() > 0 && size.height() > 0 && size.width() < (1 << 24) && bytes >= 2 * kHugePage &&
      bytes < (size_t(1) << 40)) {
    const size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void* buffer = nullptr;
    if (posix_memalign(&buffer, kHugePage, rounded) == 0) {
#if defined(MADV_HUGEPAGE)
      madvise(buffer, rounded, MADV_HUGEPAGE);  // a hint: refusal changes nothing
#endif
      QImage img(static_cast<uchar*>(buffer), size.width(), size.height(), qsizetype(stride), format, freeBuffer,
                 buffer);
      if (!img.isNull()) return img;
      std::free(buffer);
    }
  }
  QImage img(size, format);
  if (img.isNull()) throw std::bad_alloc();
  return img;
}

GreyPlane resampleGrey(const GreyPlane& src, const QTransform& xform, const QRect& dstRect,
                       const OutsideFill& outside, const QSizeF& minArea) {
  const QTransform t = sourceMapping(xform, dstRect);
  int64_t k, l;
  mappingArea(t, minArea, &k, &l);
  GreyPlane dst(dstRect.size());
  if (dst.isNull()) throw std::bad_alloc();
  const Geometry g{src.bits(), src.stride(), src.width(), src.height(),
                   dst.bits(), dst.stride(), dst.width(), dst.height()};
  resample<GreyPixels>(g, t, k, l, outside.flags, static_cast<uint32_t>(greyLevel(outside.colour)));
  return dst;
}

}  // namespace

QImage transform(const QImage& src, const QTransform& xform, const QRect& dstRect, OutsideFill outside,
                 const QSizeF& minMappingArea) {
  if (src.isNull() || dstRect.isEmpty()) return QImage();
  if (xform.type() == QTransform::TxProject) {
    throw std::invalid_argument("transform: only affine transformations are supported");
  }
  // Grey images stay at one byte per pixel, and the outside colour is reduced to a grey level for
  // them.
  if (src.format() == QImage::Format_Indexed8 && src.allGray()) {
    return resampleGrey(GreyPlane(src), xform, dstRect, outside, minMappingArea).image();
  }
  const QTransform t = sourceMapping(xform, dstRect);
  int64_t k, l;
  mappingArea(t, minMappingArea, &k, &l);
  // A translucent outside colour forces an alpha channel even for an opaque source, because it can
  // be blended into the border pixels.
  const bool alpha = src.hasAlphaChannel() || qAlpha(outside.colour) != 255;
  const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  // This image must live until resample() returns, since Geometry holds only raw pointers into it.
  const QImage source = src.convertToFormat(format);
  if (source.isNull()) throw std::bad_alloc();
  QImage dst = newImage(dstRect.size(), format);
  const Geometry g{source.constBits(), source.bytesPerLine(), source.width(), source.height(),
                   dst.bits(), dst.bytesPerLine(), dst.width(), dst.height()};
  if (alpha) {
    resample<RgbPixels<true>>(g, t, k, l, outside.flags, outside.colour);
  } else {
    resample<RgbPixels<false>>(g, t, k, l, outside.flags, outside.colour);
  }
  return dst;
}

GreyPlane transformToGray(const QImage& src, const QTransform& xform, const QRect& dstRect,
                          OutsideFill outside, const QSizeF& minMappingArea) {
  if (src.isNull() || dstRect.isEmpty()) return GreyPlane();
  if (xform.type() == QTransform::TxProject) {
    throw std::invalid_argument("transformToGray: only affine transformations are supported");
  }
  return resampleGrey(GreyPlane(src), xform, dstRect, outside, minMappingArea);
}

}  // namespace imageproc

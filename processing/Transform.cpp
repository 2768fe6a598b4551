/*
 * Resamples an image through an affine transformation by area mapping: a destination pixel becomes
 * the weighted mean of an upright source rectangle, its footprint, measured in 1/32 pixels.
 * transform and transformToGray check their input, sourceMapping builds the way back to the
 * source, mappingArea sizes the footprint, and resample does the pixels for grey or RGB. One
 * footprint size serves the whole picture because an affine map stretches alike everywhere, which
 * is why projective ones are refused.
 */
#include "Transform.h"

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

namespace imageproc {

namespace {

// Exact (n + d / 2) / d for a divisor that stays the same over many pixels.
class RoundingDivider {
 public:
  // Neighbouring pixels mostly share one area, so the costly division for the reciprocal is done
  // only when the divisor changes. The divisor must not be zero.
  void set(uint64_t d) {
    if (d == m_d) return;
    m_d = d;
    // Multiply-high reciprocal, exact for 32-bit numerators and divisors.
    m_m = (d > 1 && d < (uint64_t(1) << 32)) ? ~uint64_t(0) / d + 1 : 0;
  }
  // A sum of 10 over 4 gives n = 12; the reciprocal is 2^62, and 12 * 2^62 shifted down by 64 is
  // 3, so 2.5 rounds up.
  uint32_t operator()(uint64_t sum) const {
    const uint64_t n = sum + m_d / 2;
    // Larger numerators, and divisors for which m_m is 0, take the plain division.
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
struct GreyPixels {
  using Pixel = uint8_t;
  // resample reaches pixels only through these members, and RgbPixels offers the same names, so
  // both must change together.
  static constexpr int kChannels = 1;
  static Pixel at(const uchar* row, int x) { return row[x]; }
  static void add(uint64_t* acc, Pixel p, uint32_t weight) { acc[0] += uint64_t(p) * weight; }
  // The colour passed for grey is already a grey level.
  static uint32_t channel(uint32_t colour, int) { return colour; }
  static Pixel assemble(const uint32_t* v) { return static_cast<Pixel>(v[0]); }
};

template <bool kAlpha>
struct RgbPixels {
  using Pixel = uint32_t;
  static constexpr int kChannels = kAlpha ? 4 : 3;
  // Rows must be aligned to four bytes, as the lines of a QImage are.
  static Pixel at(const uchar* row, int x) { return reinterpret_cast<const uint32_t*>(row)[x]; }
  static void add(uint64_t* acc, Pixel p, uint32_t weight) {
    acc[0] += uint64_t(p & 0xFF) * weight;
    acc[1] += uint64_t((p >> 8) & 0xFF) * weight;
    acc[2] += uint64_t((p >> 16) & 0xFF) * weight;
    if (kAlpha) acc[3] += uint64_t(p >> 24) * weight;
  }
  // Channels count from the low byte: for 0xFF112233, channel 0 is 0x33 (blue) and channel 3 is
  // 0xFF (alpha).
  static uint32_t channel(uint32_t colour, int c) { return (colour >> (8 * c)) & 0xFF; }
  static Pixel assemble(const uint32_t* v) {
    // Without alpha only three channels are summed, and v[3] is not read.
    const uint32_t a = kAlpha ? v[3] : 0xFF;
    return (a << 24) | (v[2] << 16) | (v[1] << 8) | v[0];
  }
};

// Bare pointers into images that the caller keeps alive; strides are in bytes, the sizes in
// pixels.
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
// Far below the int64 limit of about 9.2e18, which leaves room for adding a footprint.
constexpr double kMaxCoord = 1e15;

// Keeps centres of degenerate transformations inside int64 range.
inline double saneCoord(double v) {
  // Only NaN differs from itself; casting it to an integer would be undefined.
  if (v != v) return 0.0;
  return v > kMaxCoord ? kMaxCoord : v < -kMaxCoord ? -kMaxCoord : v;
}

template <typename Px>
void resample(const Geometry& g, const QTransform& t, int64_t K, int64_t L, int flags,
              uint32_t outsideColour) {
  using Pixel = typename Px::Pixel;
  const bool useColour = flags & OutsideFill::UseColour;
  const bool ignoreOutside = flags & OutsideFill::IgnoreOutside;
  const int64_t hk = K / 2, hl = L / 2;
  const int64_t w = g.w, h = g.h;
  const int64_t w32 = 32 * w, h32 = 32 * h;
  const Pixel outsidePixel = [&] {
    uint32_t v[4];
    // Fills all four entries, whichever of them assemble reads.
    for (int c = 0; c < 4; ++c) v[c] = Px::channel(outsideColour, c);
    return Px::assemble(v);
  }();
  const double m11 = t.m11(), m12 = t.m12(), m21 = t.m21(), m22 = t.m22(), dx = t.dx(), dy = t.dy();
  RoundingDivider divider;

  for (int y = 0; y < g.dh; ++y) {
    Pixel* out = reinterpret_cast<Pixel*>(g.dst + y * g.dstStride);
    // Pixels are mapped by their centres, hence the half.
    const double fy = y + 0.5;
    for (int x = 0; x < g.dw; ++x) {
      const double fx = x + 0.5;
      const double cx = saneCoord(m11 * fx + m21 * fy + dx);
      const double cy = saneCoord(m12 * fx + m22 * fy + dy);
      // At scale 1 the footprint K is 32. Pixel 0 has its centre at 16, so left is 0 and right is
      // 32, just source pixel 0.
      int64_t left = static_cast<int64_t>(cx) - hk;
      int64_t right = left + K;
      int64_t top = static_cast<int64_t>(cy) - hl;
      int64_t bottom = top + L;
      // The right and bottom edges are exclusive: right = 32 ends in pixel 0, not 1. The shift
      // rounds down, so a left of -1 falls in pixel -1 and counts as outside.
      int64_t l = left >> 5, r = (right - 1) >> 5, tp = top >> 5, b = (bottom - 1) >> 5;

      if (b < 0 || r < 0 || l >= w || tp >= h) {
        if (useColour) {
          out[x] = outsidePixel;
        } else {
          // Without a fill colour a footprint wholly outside takes the nearest source pixel, its
          // middle being clamped to the picture.
          const int64_t nx = std::max<int64_t>(0, std::min((l + r) >> 1, w - 1));
          const int64_t ny = std::max<int64_t>(0, std::min((tp + b) >> 1, h - 1));
          out[x] = Px::at(g.src + ny * g.srcStride, static_cast<int>(nx));
        }
        continue;
      }

      // Rows are cut first at full width, then columns at the height that is left, so corners
      // count once. A 32x32 footprint from (-8, -8) gives 8 * 32 + 8 * 24 = 448 outside and 24 *
      // 24 = 576 inside, together 1024.
      uint64_t outside = 0;
      if (tp < 0) {
        outside += uint64_t(-top) * uint64_t(right - left);
        top = 0;
        tp = 0;
      }
      if (b >= h) {
        outside += uint64_t(bottom - h32) * uint64_t(right - left);
        bottom = h32;
        b = h - 1;
      }
      if (l < 0) {
        outside += uint64_t(-left) * uint64_t(bottom - top);
        left = 0;
        l = 0;
      }
      if (r >= w) {
        outside += uint64_t(right - w32) * uint64_t(bottom - top);
        right = w32;
        r = w - 1;
      }
      // The mean is then that of the inside part alone. Otherwise the outside colour blends in at
      // the edges, even without UseColour.
      if (ignoreOutside) outside = 0;

      // The mean of a single pixel is the pixel itself, so sums and division are skipped.
      if (tp == b && l == r && outside == 0) {
        out[x] = Px::at(g.src + tp * g.srcStride, static_cast<int>(l));
        continue;
      }

      uint64_t acc[4] = {0, 0, 0, 0};
      if (outside) {
        // The outside part counts as one large pixel of the fill colour.
        for (int c = 0; c < Px::kChannels; ++c) acc[c] = outside * Px::channel(outsideColour, c);
      }
      // For left = 40 and right = 100 the pixels are 1 to 3, with weights 24, 32 and 4, together
      // the width of 60. A footprint within one column has its whole width as the weight.
      const uint32_t wl = l == r ? uint32_t(right - left) : uint32_t(32 - (left & 31));
      const uint32_t wr = uint32_t(right - 32 * r);
      const uint32_t wt = tp == b ? uint32_t(bottom - top) : uint32_t(32 - (top & 31));
      const uint32_t wb = uint32_t(bottom - 32 * b);
      for (int64_t py = tp; py <= b; ++py) {
        // The top row is tested first, since with a single row wt already holds the full height.
        const uint32_t wy = py == tp ? wt : py == b ? wb : 32;
        const uchar* row = g.src + py * g.srcStride;
        Px::add(acc, Px::at(row, static_cast<int>(l)), wl * wy);
        for (int64_t px = l + 1; px < r; ++px) Px::add(acc, Px::at(row, static_cast<int>(px)), 32 * wy);
        // Without the check a single column would be counted twice.
        if (r > l) Px::add(acc, Px::at(row, static_cast<int>(r)), wr * wy);
      }
      // Equals the sum of all weights, so a mean cannot exceed 255. It is at least 1, because
      // footprints wholly outside have left the loop above.
      const uint64_t area = uint64_t(right - left) * uint64_t(bottom - top) + outside;
      divider.set(area);
      uint32_t v[4];
      for (int c = 0; c < Px::kChannels; ++c) v[c] = divider(acc[c]);
      out[x] = Px::assemble(v);
    }
  }
}

// T maps destination pixel coordinates to source coordinates in 1/32 units.
QTransform sourceMapping(const QTransform& xform, const QRect& dstRect) {
  // Qt applies the factors from left to right: shift by the corner of dstRect, undo xform, then
  // scale to 1/32 units. For a singular xform, inverted() gives the identity.
  QTransform t = QTransform().translate(dstRect.left(), dstRect.top());
  t *= xform.inverted();
  t *= QTransform().scale(32, 32);
  return t;
}

// Footprint width and height (K, L) in 1/32 source units.
void mappingArea(const QTransform& t, const QSizeF& minArea, int64_t* k, int64_t* l) {
  // Maps the middles of the four edges of a destination pixel and takes their bounding box.
  // Shrinking to half gives 64 units; a turn by 45 degrees gives about 23, where the corners would
  // give 45.
  const QPointF corners[4] = {t.map(QPointF(0.5, 0.0)), t.map(QPointF(1.0, 0.5)),
                              t.map(QPointF(0.5, 1.0)), t.map(QPointF(0.0, 0.5))};
  double minX = corners[0].x(), maxX = minX, minY = corners[0].y(), maxY = minY;
  for (const QPointF& p : corners) {
    minX = std::min(minX, p.x());
    maxX = std::max(maxX, p.x());
    minY = std::min(minY, p.y());
    maxY = std::max(maxY, p.y());
  }
  // The minimum is in source pixels: 1.0 keeps at least 32 units, so enlarging does not shrink the
  // footprint below one pixel.
  double fw = std::max(maxX - minX, 32.0 * minArea.width());
  double fh = std::max(maxY - minY, 32.0 * minArea.height());
  // Written as a negation so that NaN is cut as well. The lower bound of 1 that follows keeps the
  // area above zero.
  if (!(fw < kMaxFootprint)) fw = kMaxFootprint;
  if (!(fh < kMaxFootprint)) fh = kMaxFootprint;
  *k = std::max<int64_t>(1, qRound64(fw));
  *l = std::max<int64_t>(1, qRound64(fh));
}

QImage newImage(QSize size, QImage::Format format) {
  QImage img(size, format);
  // QImage reports a failed allocation by being null, which becomes an exception here.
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
  // The fill colour is reduced to its grey level, as a grey plane holds nothing else.
  resample<GreyPixels>(g, t, k, l, outside.flags, static_cast<uint32_t>(greyLevel(outside.colour)));
  return dst;
}

}  // namespace

QImage transform(const QImage& src, const QTransform& xform, const QRect& dstRect, OutsideFill outside,
                 const QSizeF& minMappingArea) {
  // Nothing to map is not an error and gives a null image; a projective xform, by contrast,
  // throws.
  if (src.isNull() || dstRect.isEmpty()) return QImage();
  if (xform.type() == QTransform::TxProject) {
    throw std::invalid_argument("transform: only affine transformations are supported");
  }
  // Grey pictures stay grey, and so does the fill: a red outside colour comes out as its grey
  // level.
  if (src.format() == QImage::Format_Indexed8 && src.allGray()) {
    return resampleGrey(GreyPlane(src), xform, dstRect, outside, minMappingArea).image();
  }
  const QTransform t = sourceMapping(xform, dstRect);
  int64_t k, l;
  mappingArea(t, minMappingArea, &k, &l);
  // A translucent fill colour needs an alpha channel even if the source has none.
  const bool alpha = src.hasAlphaChannel() || qAlpha(outside.colour) != 255;
  const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  // Must live until resample returns, since g holds only pointers into it.
  const QImage source = src.convertToFormat(format);
  if (source.isNull()) throw std::bad_alloc();
  QImage dst = newImage(dstRect.size(), format);
  const Geometry g{source.constBits(), source.bytesPerLine(), source.width(), source.height(),
                   dst.bits(), dst.bytesPerLine(), dst.width(), dst.height()};
  // The choice is made once here, so the pixel loop is compiled separately for three and four
  // channels.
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
  // Colours become grey before the averaging, so one channel is summed instead of three.
  return resampleGrey(GreyPlane(src), xform, dstRect, outside, minMappingArea);
}

}  // namespace imageproc

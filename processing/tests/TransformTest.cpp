/*
 * Checks affine image transforms against a slow reference, OpenCV's area resize and values worked
 * out by hand. The reference maps a target pixel's centre back into the source, lays a rectangle
 * in 1/32 pixel units around it and averages the source by overlap. The flags decide what the part
 * beyond the source contributes. Most comparisons demand a difference of 0, so the reference must
 * follow the same truncation and rounding as the tested code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "TestKit.h"
#include "imageproc/Transform.h"

using namespace imageproc;
using namespace testkit;

namespace {

// Independent footprint reference in double precision: the footprint is a
// K x L rectangle of 1/32 units around the mapped centre; every source pixel
// weighs its overlap; the part outside the source weighs the colour.
struct Ref {
  // Factors apply from left to right: target pixel to transformed coordinates, back through the
  // inverse to the source, then into 1/32 units. The order must stay, as the offset of dr belongs
  // to transformed space.
  static QTransform mapping(const QTransform& xform, const QRect& dr) {
    return QTransform::fromTranslate(dr.left(), dr.top()) * xform.inverted() * QTransform::fromScale(32, 32);
  }
};

std::vector<double> refPixel(const std::vector<std::vector<double>>& chans, int w, int h, const QTransform& t, int K,
                             int L, int x, int y, int flags, const std::vector<double>& colour) {
  const QPointF c = t.map(QPointF(x + 0.5, y + 0.5));
  // The centre is truncated towards zero and K / 2 is an integer division, so an odd size gets its
  // extra unit on the right: K = 33 reaches 16 units left of the centre and 17 right.
  const double left = std::trunc(c.x()) - K / 2, top = std::trunc(c.y()) - L / 2;
  const double right = left + K, bottom = top + L;
  const size_t nc = chans.size();
  std::vector<double> sums(nc, 0.0);
  double inside = 0;
  // The right and bottom edges are exclusive, hence the - 1. floor() matters left of the source:
  // -8 / 32 must give pixel -1, where a bare cast would give 0.
  const int l = static_cast<int>(std::floor(left / 32)), r = static_cast<int>(std::floor((right - 1) / 32));
  const int tp = static_cast<int>(std::floor(top / 32)), b = static_cast<int>(std::floor((bottom - 1) / 32));
  if (b < 0 || r < 0 || l >= w || tp >= h) {
    if (flags & OutsideFill::UseColour) return colour;
    // The middle of the footprint, clamped to the source, picks the nearest edge pixel.
    const int nx = std::clamp((l + r) >> 1, 0, w - 1), ny = std::clamp((tp + b) >> 1, 0, h - 1);
    std::vector<double> v(nc);
    for (size_t k = 0; k < nc; ++k) v[k] = chans[k][size_t(ny) * w + nx];
    return v;
  }
  for (int py = std::max(0, tp); py <= std::min(h - 1, b); ++py)
    for (int px = std::max(0, l); px <= std::min(w - 1, r); ++px) {
      const double ox = std::min(right, 32.0 * px + 32) - std::max(left, 32.0 * px);
      const double oy = std::min(bottom, 32.0 * py + 32) - std::max(top, 32.0 * py);
      if (ox <= 0 || oy <= 0) continue;
      inside += ox * oy;
      for (size_t k = 0; k < nc; ++k) sums[k] += ox * oy * chans[k][size_t(py) * w + px];
    }
  // Unless IgnoreOutside is set, the area beyond the source weighs in with the colour, even under
  // UseNearest, which matters only for footprints wholly outside. With IgnoreOutside the divisor
  // shrinks to the covered area.
  double outside = (flags & OutsideFill::IgnoreOutside) ? 0.0 : double(K) * L - inside;
  for (size_t k = 0; k < nc; ++k) sums[k] += outside * colour[k];
  const double s = inside + outside;
  std::vector<double> v(nc);
  // Rounds halves up as integer code would, by adding half the divisor before dividing: a sum of
  // 181760 over 1024 units gives 182272 / 1024 = 178.
  for (size_t k = 0; k < nc; ++k) v[k] = std::floor((sums[k] + std::floor(s / 2)) / s);
  return v;
}

// Measures the extent of a target pixel in the source from the midpoints of its four sides, not
// its corners. A pure rotation by 45 degrees therefore spans about 22.6 units instead of 45.3.
void footprintSize(const QTransform& t, int* K, int* L) {
  double xs[4], ys[4];
  const QPointF pts[4] = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
  for (int i = 0; i < 4; ++i) {
    xs[i] = t.map(pts[i]).x();
    ys[i] = t.map(pts[i]).y();
  }
  // The floor of 28.8 units keeps enlargements from sampling less than about one source pixel: at
  // scale 2 the raw extent is 16, but the footprint becomes 29. At half scale it is 64.
  const double fw = std::max(*std::max_element(xs, xs + 4) - *std::min_element(xs, xs + 4), 32 * 0.9);
  const double fh = std::max(*std::max_element(ys, ys + 4) - *std::min_element(ys, ys + 4), 32 * 0.9);
  *K = std::max(1, qRound(fw));
  *L = std::max(1, qRound(fh));
}

GreyPlane refGrey(const GreyPlane& src, const QTransform& xform, const QRect& dr, int flags, int colour) {
  const QTransform t = Ref::mapping(xform, dr);
  int K, L;
  footprintSize(t, &K, &L);
  std::vector<std::vector<double>> chans(1);
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) chans[0].push_back(src.scanLine(y)[x]);
  GreyPlane out(dr.size());
  for (int y = 0; y < dr.height(); ++y)
    for (int x = 0; x < dr.width(); ++x)
      out.scanLine(y)[x] = static_cast<uchar>(
          refPixel(chans, src.width(), src.height(), t, K, L, x, y, flags, {double(colour)})[0]);
  return out;
}

QImage refRgb(const QImage& src, const QTransform& xform, const QRect& dr, int flags, QRgb colour, bool alpha) {
  const QTransform t = Ref::mapping(xform, dr);
  int K, L;
  footprintSize(t, &K, &L);
  const int nc = alpha ? 4 : 3;
  std::vector<std::vector<double>> chans(nc);
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      const QRgb p = src.pixel(x, y);
      // Channels are averaged independently in the order blue, green, red, alpha, with no
      // weighting of colour by alpha. The fill colour below must use the same order.
      chans[0].push_back(qBlue(p));
      chans[1].push_back(qGreen(p));
      chans[2].push_back(qRed(p));
      if (alpha) chans[3].push_back(qAlpha(p));
    }
  std::vector<double> col{double(qBlue(colour)), double(qGreen(colour)), double(qRed(colour))};
  if (alpha) col.push_back(qAlpha(colour));
  QImage out(dr.size(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < dr.height(); ++y)
    for (int x = 0; x < dr.width(); ++x) {
      const std::vector<double> v = refPixel(chans, src.width(), src.height(), t, K, L, x, y, flags, col);
      out.setPixel(x, y, qRgba(int(v[2]), int(v[1]), int(v[0]), alpha ? int(v[3]) : 255));
    }
  return out;
}

int maxDiff(const QImage& a, const QImage& b) {
  // Larger than any byte difference, so a size mismatch cannot pass as a small deviation.
  if (a.size() != b.size()) return 1000;
  int m = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (a.depth() == 8) {
        m = std::max(m, std::abs(a.constScanLine(y)[x] - b.constScanLine(y)[x]));
      } else {
        // Anything not 8 bits deep is read as 32-bit pixels. All four bytes count, so the top byte
        // of an RGB32 image must match too.
        const QRgb p = reinterpret_cast<const QRgb*>(a.constScanLine(y))[x];
        const QRgb q = reinterpret_cast<const QRgb*>(b.constScanLine(y))[x];
        for (int s = 0; s < 32; s += 8) m = std::max(m, std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF)));
      }
    }
  return m;
}

const OutsideFill kWhite(OutsideFill::UseColour, 0xFFFFFFFFu);

}  // namespace

TEST(Transform, IdentityCopies) {
  Rng rng(1);
  // Under the identity a footprint is 32 x 32 units and lies exactly on one source pixel, so
  // neither the fill nor the rounding can alter a value.
  const GreyPlane g = randomGreyPlane(23, 17, rng);
  EXPECT_EQ(maxDiff(transformToGray(g, QTransform(), g.rect(), kWhite), g), 0);
  EXPECT_EQ(maxDiff(transform(g, QTransform(), g.rect(), kWhite), g), 0);
  const QImage rgb = randomRgbImage(19, 11, QImage::Format_RGB32, rng);
  const QImage out = transform(rgb, QTransform(), rgb.rect(), kWhite);
  EXPECT_EQ(out.format(), QImage::Format_RGB32);
  EXPECT_EQ(maxDiff(out, rgb), 0);
  const QImage argb = randomRgbImage(19, 11, QImage::Format_ARGB32, rng);
  const QImage aout = transform(argb, QTransform(), argb.rect(), kWhite);
  EXPECT_EQ(aout.format(), QImage::Format_ARGB32);
  EXPECT_EQ(maxDiff(aout, argb), 0);
}

TEST(Transform, HalfScaleEqualsAreaResize) {
  cv::setNumThreads(1);
  Rng rng(2);
  const GreyPlane g = randomGreyPlane(64, 38, rng);
  const GreyPlane half = transformToGray(g, QTransform::fromScale(0.5, 0.5), QRect(0, 0, 32, 19), kWhite);
  cv::Mat ref;
  // At half scale a footprint covers four whole source pixels of 1024 units each, which makes it a
  // plain 2 x 2 mean with halves rounded up.
  cv::resize(wrapMat(g), ref, cv::Size(32, 19), 0, 0, cv::INTER_AREA);
  EXPECT_EQ(maxDiff(half, greyFromMat(ref)), 0);
  EXPECT_EQ(half.scanLine(0)[0], (1024 * (g.scanLine(0)[0] + g.scanLine(0)[1] + g.scanLine(1)[0] +
                                           g.scanLine(1)[1]) + 2048) / 4096);
  const QImage rgb = randomRgbImage(64, 38, QImage::Format_ARGB32, rng);
  const QImage rhalf = transform(rgb, QTransform::fromScale(0.5, 0.5), QRect(0, 0, 32, 19), kWhite);
  cv::Mat rref;
  cv::resize(toMatBgra(rgb), rref, cv::Size(32, 19), 0, 0, cv::INTER_AREA);
  QImage rrefImg(32, 19, QImage::Format_ARGB32);
  // Copied row by row because the two images may pad their rows differently.
  for (int y = 0; y < 19; ++y) std::copy_n(rref.ptr<uchar>(y), 32 * 4, rrefImg.scanLine(y));
  EXPECT_EQ(maxDiff(rhalf, rrefImg), 0);
}

TEST(Transform, RandomAffineAgainstFootprintReference) {
  Rng rng(3);
  std::uniform_real_distribution<double> angle(-20, 20), scale(0.3, 2.5), shift(-15, 15);
  for (int rep = 0; rep < 24; ++rep) {
    const GreyPlane g = randomGreyPlane(20 + rep, 15 + rep / 2, rng);
    QTransform x;
    x.translate(shift(rng), shift(rng));
    x.rotate(rep % 3 == 0 ? 0.0 : angle(rng));
    x.scale(scale(rng), scale(rng));
    if (rep % 4 == 1) x.shear(0.2, -0.1);
    // The margin around the mapped source makes sure that partly and wholly outside footprints
    // occur, which is where the flags differ.
    const QRect dr = x.mapRect(QRectF(g.rect())).toAlignedRect().adjusted(-3, -2, 4, 3);
    const int flags = rep % 3 == 0 ? OutsideFill::UseColour
                      : rep % 3 == 1 ? OutsideFill::UseNearest | OutsideFill::IgnoreOutside
                                     : OutsideFill::UseNearest;
    const OutsideFill fill(flags, qRgb(40, 40, 40));
    EXPECT_EQ(maxDiff(transformToGray(g, x, dr, fill), refGrey(g, x, dr, flags, 40)), 0) << rep;
    if (rep < 8) {
      const QImage rgb = randomRgbImage(g.width(), g.height(), rep % 2 ? QImage::Format_RGB32 : QImage::Format_ARGB32, rng);
      const QRgb colour = rep % 4 == 2 ? qRgba(10, 20, 30, 100) : qRgb(200, 100, 50);
      // The result needs alpha if the source has it or the fill colour is not opaque. Even
      // repetitions use ARGB32 sources, odd ones RGB32.
      const bool alpha = rep % 2 == 0 || qAlpha(colour) != 255;
      const QImage ours = transform(rgb, x, dr, OutsideFill(flags, colour));
      EXPECT_EQ(ours.format(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
      EXPECT_EQ(maxDiff(ours, refRgb(rgb.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32),
                                     x, dr, flags, colour, alpha)),
                0)
          << rep;
    }
  }
}

// A result of several MiB lives in its own aligned buffer: the same pixels as
// small results cut from it, and a copy written to detaches from it.
TEST(Transform, LargeResultsMatchTheirTiles) {
  Rng rng(9);
  const QImage rgb = randomRgbImage(1100, 1000, QImage::Format_RGB32, rng);
  QTransform x;
  x.rotate(3.0);
  const QRect dr = x.mapRect(QRectF(rgb.rect())).toAlignedRect();
  const QImage big = transform(rgb, x, dr, kWhite);
  ASSERT_EQ(big.size(), dr.size());
  // Guards the premise of the test: the result must reach 4 MiB.
  ASSERT_GE(size_t(big.bytesPerLine()) * size_t(big.height()), size_t(4) << 20);
  for (const QRect tile : {QRect(0, 0, 40, 30), QRect(500, 480, 64, 64), QRect(dr.width() - 50, dr.height() - 20, 50, 20)}) {
    // The tile is relative to the large image, while the target rectangle is in transformed
    // coordinates, hence the shift by dr's corner.
    const QImage small = transform(rgb, x, tile.translated(dr.topLeft()), kWhite);
    EXPECT_EQ(maxDiff(small, big.copy(tile)), 0) << tile.x() << "," << tile.y();
  }
  QImage copy = big;
  copy.setPixel(7, 7, qRgb(1, 2, 3));
  // The rotation moves the source's lower left corner to about x = -52, so pixel (7, 7) lies
  // beyond the source and is white in the large image. It must stay so after the copy is changed.
  EXPECT_NE(big.pixel(7, 7), copy.pixel(7, 7));
  EXPECT_EQ(copy.pixel(7, 7), qRgb(1, 2, 3));
}

TEST(Transform, OutsideHandling) {
  GreyPlane g(QSize(4, 4));
  g.fill(100);
  // Shift by half a pixel: the left column's footprints are half outside.
  const QTransform shift = QTransform::fromTranslate(0.5, 0);
  const QRect dr(0, 0, 4, 4);
  // The footprint runs from -16 to 16, so 512 units are source and 512 are fill, which gives 178.
  // Ignoring the outside leaves only source pixels and thus 100.
  EXPECT_EQ(transformToGray(g, shift, dr, OutsideFill(OutsideFill::UseColour, qRgb(255, 255, 255))).scanLine(0)[0],
            (100 * 16 * 32 + 255 * 16 * 32 + 512) / 1024);
  EXPECT_EQ(transformToGray(g, shift, dr, OutsideFill(OutsideFill::IgnoreOutside, 0)).scanLine(0)[0], 100);
  // Wholly outside: colour, or the nearest edge pixel.
  g.scanLine(2)[0] = 7;
  // Target columns 0 to 2 map to source columns -10 to -8. Clamping changes only the column, so
  // row 2 finds the 7 stored at its left edge.
  const QTransform far = QTransform::fromTranslate(10, 0);
  EXPECT_EQ(transformToGray(g, far, QRect(0, 0, 3, 4), OutsideFill(OutsideFill::UseColour, qRgb(9, 9, 9))).scanLine(2)[0], 9);
  EXPECT_EQ(transformToGray(g, far, QRect(0, 0, 3, 4), OutsideFill(OutsideFill::UseNearest, 0)).scanLine(2)[0], 7);
}

TEST(Transform, LargeFootprintsDoNotOverflow) {
  // A 400 x 400 white page squeezed into 2 x 2: footprints of 200 x 200
  // source pixels (sum 255 * 6400^2 > 2^32).
  GreyPlane g(QSize(400, 400));
  g.fill(255);
  // The weighted sum is 10444800000, so it needs more than 32 bits. Adding half the divisor gives
  // 255.5, which still truncates to 255.
  const GreyPlane small = transformToGray(g, QTransform::fromScale(0.005, 0.005), QRect(0, 0, 2, 2), kWhite);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(small.scanLine(y)[x], 255);
  QImage rgb(400, 400, QImage::Format_RGB32);
  rgb.fill(0xFFFFFFFFu);
  const QImage rs = transform(rgb, QTransform::fromScale(0.005, 0.005), QRect(0, 0, 2, 2), kWhite);
  EXPECT_EQ(rs.pixel(1, 1), 0xFFFFFFFFu);
}

TEST(Transform, FormatsErrorsAndNulls) {
  QImage rgb(5, 5, QImage::Format_RGB32);
  rgb.fill(0xFF102030u);
  // A fill colour that is not opaque turns the result into ARGB32, even though the identity never
  // uses the fill.
  EXPECT_EQ(transform(rgb, QTransform(), rgb.rect(), OutsideFill(OutsideFill::UseColour, 0x00FFFFFFu)).format(),
            QImage::Format_ARGB32);
  EXPECT_EQ(transform(rgb, QTransform(), rgb.rect(), kWhite).format(), QImage::Format_RGB32);
  QImage indexed(5, 5, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(0, 0, 0), qRgb(50, 50, 50)});
  indexed.fill(1u);
  const QImage gi = transform(indexed, QTransform(), indexed.rect(), kWhite);
  EXPECT_EQ(gi.format(), QImage::Format_Indexed8);
  // The result holds grey levels, not palette indices: index 1 stands for grey 50.
  EXPECT_EQ(gi.constScanLine(2)[2], 50);
  // The non-zero third element makes the mapping projective; the assertion confirms that Qt
  // classifies it so before the errors are tested.
  QTransform proj(1, 0, 0.001, 0, 1, 0, 0, 0, 1);
  ASSERT_EQ(proj.type(), QTransform::TxProject);
  auto text = [](auto f) {
    try {
      f();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  EXPECT_EQ(text([&] { transform(rgb, proj, rgb.rect(), kWhite); }),
            "transform: only affine transformations are supported");
  EXPECT_EQ(text([&] { transformToGray(rgb, proj, rgb.rect(), kWhite); }),
            "transformToGray: only affine transformations are supported");
  // An empty target wins over the unsupported transformation: the result is null and nothing is
  // thrown.
  EXPECT_TRUE(transform(rgb, proj, QRect(), kWhite).isNull());
  EXPECT_TRUE(transformToGray(rgb, proj, QRect(3, 3, 0, 2), kWhite).isNull());
  EXPECT_TRUE(transform(QImage(), QTransform(), QRect(0, 0, 3, 3), kWhite).isNull());
  // A non-invertible transformation is used as the identity.
  EXPECT_EQ(transform(rgb, QTransform::fromScale(0, 0), rgb.rect(), kWhite).pixel(1, 1), 0xFF102030u);
}

TEST(Transform, DegenerateInputs) {
  for (QSize s : degenerateSizes()) {
    // Source and fill share one value, so whatever mix of the two a footprint takes, the result
    // must be that value.
    for (uint v : {0xFF000000u, 0xFFFFFFFFu}) {
      QImage img;
      if (!s.isEmpty()) {
        img = QImage(s, QImage::Format_RGB32);
        img.fill(v);
      }
      for (const QTransform& x : {QTransform(), QTransform().rotate(3), QTransform::fromScale(0.5, 0.5),
                                  QTransform::fromScale(7, 3), QTransform::fromScale(1e12, 1e-12)}) {
        // Clipping keeps the target within 50 x 50 pixels, since the extreme scale would otherwise
        // ask for an enormous image. The clipped rectangle may be empty, which the loop below
        // expects to give a null image.
        const QRect dr = s.isEmpty() ? QRect(0, 0, 5, 5) : x.mapRect(QRectF(img.rect())).toAlignedRect() & QRect(-3, -3, 50, 50);
        for (int flags : {1, 2, 6}) {
          const QImage a = transform(img, x, dr, OutsideFill(flags, v));
          const GreyPlane b = transformToGray(img, x, dr, OutsideFill(flags, v));
          if (img.isNull() || dr.isEmpty()) {
            EXPECT_TRUE(a.isNull());
            continue;
          }
          ASSERT_EQ(a.size(), dr.size());
          EXPECT_EQ(a.pixel(0, 0), v);  // uniform source and colour
          EXPECT_EQ(b.scanLine(0)[0], v == 0xFFFFFFFFu ? 255 : 0);
        }
      }
    }
  }
}

/*
 * Tests several small helpers: quarter-turn geometry, copying one image area over another,
 * replacing an image's brightness, and building cache folder paths. Expected pixels are worked out
 * from copies taken before the call, since drawing and brightness adjustment change their first
 * argument in place. Several error tests pass arguments that break more than one rule, which pins
 * down the order of the checks as well as their texts. The last test runs the image helpers over
 * degenerate sizes, including null images.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "TestKit.h"
#include "imageproc/AdjustBrightness.h"
#include "imageproc/CachePaths.h"
#include "imageproc/DrawOver.h"
#include "imageproc/QuarterTurn.h"

using namespace imageproc;
using namespace testkit;

namespace {

// Returns the message of a std::invalid_argument, or a fixed text if nothing was thrown. Other
// exception types pass through and fail the test.
std::string errorText(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "no exception";
}

}  // namespace

TEST(QuarterTurn, MappingsKeepTheImageInPlace) {
  const QSizeF size(300, 200);
  // The y axis points down, so 90 degrees turns clockwise: the top left corner of a 300x200 image
  // moves to the top right of the 200x300 result.
  EXPECT_EQ(QuarterTurn(90).mapping(size).map(QPointF(0, 0)), QPointF(200, 0));
  EXPECT_EQ(QuarterTurn(90).mapping(size).map(QPointF(300, 200)), QPointF(0, 300));
  for (int a : {0, 90, 180, 270}) {
    const QuarterTurn q(a);
    for (QPointF p : {QPointF(0, 0), QPointF(17, 5), QPointF(300, 200), QPointF(120.5, 199)}) {
      QPointF e;
      // These are the expected positions after turning and shifting back to the origin. At 90
      // degrees, (17, 5) goes to (200 - 5, 17) = (195, 17).
      switch (a) {
        case 0: e = p; break;
        case 90: e = QPointF(200 - p.y(), p.x()); break;
        case 180: e = QPointF(300 - p.x(), 200 - p.y()); break;
        default: e = QPointF(p.y(), 300 - p.x()); break;
      }
      const QPointF m = q.mapPoint(p, size);
      EXPECT_NEAR(m.x(), e.x(), 1e-9) << a;
      EXPECT_NEAR(m.y(), e.y(), 1e-9) << a;
      // The inverse takes the size of the unrotated image, the same one that was given to
      // mapPoint.
      const QPointF u = q.unmapPoint(m, size);
      EXPECT_NEAR(u.x(), p.x(), 1e-9);
      EXPECT_NEAR(u.y(), p.y(), 1e-9);
    }
    // The rotated image's rectangle starts at the origin.
    const QRectF r = q.mapping(size).mapRect(QRectF(QPointF(0, 0), size));
    EXPECT_NEAR(r.left(), 0, 1e-9);
    EXPECT_NEAR(r.top(), 0, 1e-9);
    EXPECT_EQ(r.size(), q.mapSize(size));
  }
  // Stepping past either end wraps around, so the angle stays within 0 to 270.
  EXPECT_EQ(QuarterTurn(270).next().toDegrees(), 0);
  EXPECT_EQ(QuarterTurn(0).previous().toDegrees(), 270);
  EXPECT_EQ(QuarterTurn(90).next().toDegrees(), 180);
  EXPECT_EQ(QuarterTurn(90).mapSize(QSize(3, 5)), QSize(5, 3));
  EXPECT_EQ(QuarterTurn(180).mapSize(QSize(3, 5)), QSize(3, 5));
  // The axes scale separately, by 300 / 100 = 3 and 25 / 50 = 0.5.
  EXPECT_EQ(sizeScaling(QSizeF(100, 50), QSizeF(300, 25)).map(QPointF(10, 10)), QPointF(30, 5));
}

TEST(DrawOver, ByteFormatsCopyExactly) {
  Rng rng(3);
  for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888, QImage::Format_Indexed8}) {
    QImage src(40, 30, f), dst(50, 20, f);
    for (QImage* img : {&src, &dst})
      for (int y = 0; y < img->height(); ++y)
        for (int i = 0; i < img->bytesPerLine(); ++i) img->scanLine(y)[i] = static_cast<uchar>(rng());
    // copy() makes a deep copy, so it keeps the old bytes while dst is drawn on.
    const QImage before = dst.copy();
    const QRect sr(7, 3, 25, 14), dr(11, 5, 25, 14);
    drawOver(dst, dr, src, sr);
    // The comparison runs over raw bytes, alpha included, so a blending draw would fail where a
    // plain copy passes.
    const int bpp = f == QImage::Format_RGB888 ? 3 : f == QImage::Format_Indexed8 ? 1 : 4;
    for (int y = 0; y < dst.height(); ++y)
      for (int x = 0; x < dst.width(); ++x)
        for (int b = 0; b < bpp; ++b) {
          const uchar got = dst.constScanLine(y)[x * bpp + b];
          // Inside the target rectangle the byte comes from the matching source position; outside
          // it the old byte must survive.
          const uchar want = dr.contains(x, y) ? src.constScanLine(y - dr.top() + sr.top())[(x - dr.left() + sr.left()) * bpp + b]
                                               : before.constScanLine(y)[x * bpp + b];
          ASSERT_EQ(got, want) << f << " " << x << "," << y;
        }
  }
}

TEST(DrawOver, OverlappingWithinOneImage) {
  Rng rng(4);
  QImage img = randomRgbImage(20, 20, QImage::Format_RGB32, rng);
  const QImage before = img.copy();
  // Source and target overlap, shifted by (2, 3). A plain top-down copy would overwrite row 3
  // before reading it as a source row, so the result must look as if the source had been saved
  // first.
  drawOver(img, QRect(2, 3, 15, 15), img, QRect(0, 0, 15, 15));
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x) ASSERT_EQ(img.pixel(x + 2, y + 3), before.pixel(x, y));
}

TEST(DrawOver, MonoThroughBlackAndWhite) {
  Rng rng(5);
  QImage src = randomBinaryImage(70, 9, 0.5, rng).asQImage();
  QImage dst = randomBinaryImage(45, 7, 0.5, rng).asQImage();
  // With this table, copying raw bits would invert the picture, so drawing has to go by colour.
  dst.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});  // 1 bits white here
  // Both pictures are captured as black and white before the draw, because dst's bits and table
  // change afterwards.
  const BinaryImage srcBw(src, 128), dstBw(dst, 128);
  // The columns 30 and 3 sit at different bit positions within a byte and the width of 33 is no
  // multiple of 8, so whole bytes cannot simply be copied.
  drawOver(dst, QRect(3, 1, 33, 5), src, QRect(30, 2, 33, 5));
  EXPECT_EQ(dst.format(), QImage::Format_Mono);
  // The result has white first, the reverse of the table set above. Pixels outside the rectangle
  // therefore change their bits to keep their colour, which the loop below confirms.
  EXPECT_EQ(dst.colorTable(), (QVector<QRgb>{0xFFFFFFFFu, 0xFF000000u}));
  const BinaryImage out(dst, 128);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 45; ++x) {
      const bool want = QRect(3, 1, 33, 5).contains(x, y) ? pixel(srcBw, x - 3 + 30, y - 1 + 2) : pixel(dstBw, x, y);
      ASSERT_EQ(pixel(out, x, y), want) << x << "," << y;
    }
  QImage lsb = src.convertToFormat(QImage::Format_MonoLSB);
  QImage lsbDst = lsb.copy();
  drawOver(lsbDst, QRect(0, 0, 5, 5), lsb, QRect(10, 2, 5, 5));
  EXPECT_EQ(lsbDst.format(), QImage::Format_MonoLSB);
}

TEST(DrawOver, ChecksInOrder) {
  QImage a(10, 10, QImage::Format_RGB32), b(10, 10, QImage::Format_ARGB32), c(10, 10, QImage::Format_RGB32);
  // The formats differ here too, but the area sizes are reported first. In the next call the
  // target also lies off the image, yet the format is reported.
  EXPECT_EQ(errorText([&] { drawOver(a, QRect(0, 0, 5, 5), b, QRect(0, 0, 4, 5)); }),
            "drawOver: source and destination areas have different sizes");
  EXPECT_EQ(errorText([&] { drawOver(a, QRect(20, 0, 5, 5), b, QRect(0, 0, 5, 5)); }),
            "drawOver: source and destination have different formats");
  // Both areas reach column 10 of a 10-pixel-wide image; the destination is reported before the
  // source.
  EXPECT_EQ(errorText([&] { drawOver(a, QRect(6, 0, 5, 5), c, QRect(6, 0, 5, 5)); }),
            "drawOver: destination area exceeds the image");
  EXPECT_EQ(errorText([&] { drawOver(a, QRect(0, 0, 5, 5), c, QRect(0, 6, 5, 5)); }),
            "drawOver: source area exceeds the image");
}

TEST(AdjustBrightness, KeepsChromaTakesLuminance) {
  QImage rgb(4, 1, QImage::Format_ARGB32);
  rgb.setPixel(0, 0, qRgba(90, 90, 90, 77));
  rgb.setPixel(1, 0, qRgb(200, 40, 10));
  rgb.setPixel(2, 0, qRgb(0, 0, 255));
  rgb.setPixel(3, 0, qRgb(255, 255, 255));
  GreyPlane l(QSize(4, 1));
  const uchar levels[4] = {180, 120, 250, 3};
  std::copy_n(levels, 4, l.scanLine(0));
  QImage out = rgb;
  adjustBrightnessByGreyWeights(out, l);
  // A neutral pixel has no colour difference to keep, so all channels become the new level, while
  // alpha 77 stays.
  EXPECT_EQ(out.pixel(0, 0), qRgba(180, 180, 180, 77));
  EXPECT_EQ(out.pixel(3, 0), qRgb(3, 3, 3));
  // Reference: Y' = L; R - Y and B - Y kept, clamped.
  for (int x = 1; x < 3; ++x) {
    const QRgb p = rgb.pixel(x, 0);
    const double wr = 11.0 / 32, wb = 5.0 / 32, wg = 1 - wr - wb;
    const double y = wr * qRed(p) + wg * qGreen(p) + wb * qBlue(p);
    // Keeping R - Y and B - Y means adding L - Y to those channels. For (200, 40, 10), Y is 90.3
    // and L is 120, giving about (230, 70, 40).
    const double r = qRed(p) - y + levels[x], b = qBlue(p) - y + levels[x];
    // Green is solved from the unclamped red and blue, so that the weighted sum equals L. Clamping
    // comes last, as for the blue pixel, whose blue would reach about 465.
    const double g = (levels[x] - wr * r - wb * b) / wg;
    auto clamp = [](double v) { return std::clamp(static_cast<int>(std::floor(v + 0.5)), 0, 255); };
    EXPECT_NEAR(qRed(out.pixel(x, 0)), clamp(r), 1) << x;
    EXPECT_NEAR(qGreen(out.pixel(x, 0)), clamp(g), 1) << x;
    EXPECT_NEAR(qBlue(out.pixel(x, 0)), clamp(b), 1) << x;
  }
  QImage luma = rgb;
  adjustBrightnessByLumaWeights(luma, l);
  // A neutral pixel gives the same result under any weights that add up to one.
  EXPECT_EQ(luma.pixel(0, 0), qRgba(180, 180, 180, 77));
}

TEST(AdjustBrightness, ChecksInOrder) {
  QImage rgb888(3, 3, QImage::Format_RGB888), rgb(3, 3, QImage::Format_RGB32), greyRgb(3, 3, QImage::Format_RGB32);
  greyRgb.fill(0xFF808080u);
  QImage colourIndexed(3, 3, QImage::Format_Indexed8);
  colourIndexed.setColorTable({qRgb(255, 0, 0)});
  colourIndexed.fill(0u);
  GreyPlane l(QSize(3, 3)), l2(QSize(3, 4));
  // The brightness image is null as well, but the target's format is checked first.
  EXPECT_EQ(errorText([&] { adjustBrightness(rgb888, QImage(), 0.3, 0.1); }), "adjustBrightness: not (A)RGB32");
  // All pixels of this RGB32 image are grey, yet it is refused: the format counts, not the
  // content.
  EXPECT_EQ(errorText([&] { adjustBrightness(rgb, greyRgb, 0.3, 0.1); }), "adjustBrightness: brightness not grayscale");
  EXPECT_EQ(errorText([&] { adjustBrightness(rgb, colourIndexed, 0.3, 0.1); }),
            "adjustBrightness: brightness not grayscale");
  EXPECT_EQ(errorText([&] { adjustBrightness(rgb, l2, 0.3, 0.1); }),
            "adjustBrightness: image and brightness have different sizes");
  QImage null;
  // A null target is reported as a wrong format, not as a size mismatch.
  EXPECT_EQ(errorText([&] { adjustBrightness(null, l, 0.3, 0.1); }), "adjustBrightness: not (A)RGB32");
}

TEST(CachePaths, UnderTheOutputFolder) {
  EXPECT_EQ(cacheAutomaskPath("/tmp/out"), QString("/tmp/out/cache/automask"));
  // A trailing slash must not be doubled, and the relative path below is resolved against the
  // current folder.
  EXPECT_EQ(cachePredespecklePath("/tmp/out/"), QString("/tmp/out/cache/predespeckle"));
  EXPECT_EQ(cacheSpecklesPath("rel"), QDir::current().absoluteFilePath("rel/cache/speckles"));
}

TEST(Helpers, DegenerateInputs) {
  for (QSize s : degenerateSizes()) {
    for (uint v : {0xFF000000u, 0xFFFFFFFFu}) {
      QImage a, b;
      GreyPlane l(s);
      if (!s.isEmpty()) {
        a = QImage(s, QImage::Format_RGB32);
        a.fill(v);
        b = a.copy();
        // The new brightness equals the pixels' own level, so the adjustment must leave them as
        // they were.
        l.fill(v & 0xFF);
        adjustBrightnessByGreyWeights(a, l);
        EXPECT_EQ(a.pixel(0, 0), v);
      }
      // For null images both rectangles are empty, and the call must pass without an exception.
      drawOver(a, a.rect(), b, b.rect());
      EXPECT_EQ(a.size(), s.isEmpty() ? QSize(0, 0) : s);
      QImage m = a.isNull() ? QImage() : a.convertToFormat(QImage::Format_Mono);
      // This copy shares its pixels with m until the draw writes to m, so the source must remain
      // readable during that write.
      const QImage m2 = m;
      drawOver(m, m.rect(), m2, m2.rect());
      EXPECT_EQ(QuarterTurn(90).mapSize(s), s.transposed());
    }
  }
}

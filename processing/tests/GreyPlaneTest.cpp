/*
 * Checks conversion of images to 8-bit grey planes and the small helpers built around them: framed
 * planes, the darkest level and range stretching. Conversions are compared with a weighted sum
 * computed from QImage::pixel, except for one-bit images, which have black-and-white rules of
 * their own. A converted plane carries the full grey palette and the source's resolution, and an
 * image that already has that palette shares its pixels.
 */
#include <gtest/gtest.h>

#include "TestKit.h"
#include "imageproc/GreyPlane.h"

using namespace imageproc;
using namespace testkit;

namespace {

// Integer weights out of 32, with the fraction cut off: (40, 50, 60) gives 1540 / 32 = 48.
int greyRef(QRgb c) { return (11 * qRed(c) + 16 * qGreen(c) + 5 * qBlue(c)) / 32; }

QImage randomImage(QImage::Format f, int w, int h, Rng& rng) {
  QImage img(w, h, f);
  // The table has 200 entries, and the bytes below are reduced modulo 200 to match, so each index
  // has a colour.
  if (f == QImage::Format_Indexed8) {
    QVector<QRgb> t(200);
    for (QRgb& c : t) c = static_cast<QRgb>(rng());
    img.setColorTable(t);
  }
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < img.bytesPerLine(); ++i) img.scanLine(y)[i] = static_cast<uchar>(rng() % (f == QImage::Format_Indexed8 ? 200 : 256));
  return img;
}

}  // namespace

TEST(GreyPlane, PaletteAndSize) {
  const QVector<QRgb>& p = greyPalette();
  ASSERT_EQ(p.size(), 256);
  // Entry i is opaque with i in all three channels, so an index is its own grey level; entry 1 is
  // 0xFF010101.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(p[i], 0xFF000000u + uint32_t(i) * 0x010101u);
  EXPECT_TRUE(GreyPlane(QSize(0, 5)).isNull());
  EXPECT_TRUE(GreyPlane(QSize(5, -1)).isNull());
  const GreyPlane g(QSize(3, 2));
  EXPECT_EQ(g.image().format(), QImage::Format_Indexed8);
  EXPECT_EQ(g.image().colorTable(), greyPalette());
}

TEST(GreyPlane, EveryFormatMatchesPixelReference) {
  Rng rng(3);
  const QImage::Format formats[] = {
      QImage::Format_RGB32,  QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
      QImage::Format_RGB16,  QImage::Format_RGB888, QImage::Format_Indexed8,
      QImage::Format_Grayscale8, QImage::Format_RGBA8888, QImage::Format_ARGB4444_Premultiplied};
  for (QImage::Format f : formats) {
    for (int w : {1, 15, 16, 17, 33, 100}) {
      QImage img = randomImage(f, w, 3, rng);
      // The two resolutions differ so that swapped axes would be noticed.
      img.setDotsPerMeterX(5905);
      img.setDotsPerMeterY(3000);
      const GreyPlane g = toGreyPlane(img);
      ASSERT_EQ(g.size(), img.size());
      EXPECT_EQ(g.image().colorTable(), greyPalette());
      EXPECT_EQ(g.image().dotsPerMeterX(), 5905);
      EXPECT_EQ(g.image().dotsPerMeterY(), 3000);
      // Collects the result in one flag, giving one report per format and width instead of one per
      // pixel.
      bool ok = true;
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < w; ++x) ok = ok && g.scanLine(y)[x] == greyRef(img.pixel(x, y));
      EXPECT_TRUE(ok) << "format " << f << " width " << w;
    }
  }
}

TEST(GreyPlane, MonoTables) {
  for (QImage::Format f : {QImage::Format_Mono, QImage::Format_MonoLSB}) {
    QImage img(10, 1, f);
    img.fill(0u);
    img.setPixel(3, 0, 1);
    img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    GreyPlane g = toGreyPlane(img);
    EXPECT_EQ(g.scanLine(0)[3], 0);
    EXPECT_EQ(g.scanLine(0)[4], 255);
    img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    g = toGreyPlane(img);
    EXPECT_EQ(g.scanLine(0)[3], 255);
    EXPECT_EQ(g.scanLine(0)[4], 0);
    // Without a table a 1 bit becomes white in the plane, just as with black listed first.
    img.setColorTable({});
    g = toGreyPlane(img);
    EXPECT_EQ(g.scanLine(0)[3], 255);
    EXPECT_EQ(g.scanLine(0)[4], 0);
    // With two equal entries the table's level 100 does not appear: the 1 bit still becomes 255.
    // One-bit images end up as pure black and white, not as the table's greys.
    img.setColorTable({qRgb(100, 100, 100), qRgb(100, 100, 100)});
    g = toGreyPlane(img);
    EXPECT_EQ(g.scanLine(0)[3], 255);
  }
}

TEST(GreyPlane, GreyIndexedIsSharedOrRepaletted) {
  GreyPlane full(QSize(4, 2));
  full.fill(77);
  const GreyPlane same = toGreyPlane(full.image());
  // Reads through a const reference because non-const access to a shared QImage detaches it, which
  // would change the pointer being compared.
  EXPECT_EQ(same.bits(), static_cast<const GreyPlane&>(full).bits());

  QImage two(4, 2, QImage::Format_Indexed8);
  // The short table already maps each index to its own level, so the pixel values can stay and the
  // palette be extended to 256 entries.
  two.setColorTable({qRgb(0, 0, 0), qRgb(1, 1, 1)});
  two.fill(1u);
  two.scanLine(1)[2] = 0;
  const GreyPlane g = toGreyPlane(two);
  EXPECT_EQ(g.image().colorTable(), greyPalette());
  EXPECT_EQ(g.scanLine(0)[0], 1);
  EXPECT_EQ(g.scanLine(1)[2], 0);
  EXPECT_EQ(two.colorCount(), 2);  // source untouched
}

TEST(GreyPlane, FramedAndDarkest) {
  // A single pixel belongs entirely to the frame, so it takes the frame level 200, not the inner
  // 10.
  const GreyPlane one = createFramedGreyPlane(QSize(1, 1), 10, 200);
  EXPECT_EQ(one.scanLine(0)[0], 200);
  const GreyPlane f = createFramedGreyPlane(QSize(4, 3), 10, 200);
  const uchar expected[3][4] = {{200, 200, 200, 200}, {200, 10, 10, 200}, {200, 200, 200, 200}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(f.scanLine(y)[x], expected[y][x]);
  EXPECT_TRUE(createFramedGreyPlane(QSize(0, 3), 1, 2).isNull());

  QImage white(5, 5, QImage::Format_RGB32);
  white.fill(0xFFFFFFFFu);
  EXPECT_EQ(darkestLevel(white), 255);
  white.setPixel(2, 3, qRgb(40, 50, 60));
  EXPECT_EQ(darkestLevel(white), greyRef(qRgb(40, 50, 60)));
  // A null image has no pixels to lower the minimum, so the result is the same 255 as for a white
  // one.
  EXPECT_EQ(darkestLevel(QImage()), 255);
}

TEST(GreyPlane, StretchGreyRange) {
  // Levels 50..149, one pixel each: 10% dark and light cut at 59 and 140.
  GreyPlane p(QSize(100, 1));
  for (int x = 0; x < 100; ++x) p.scanLine(0)[x] = static_cast<uchar>(50 + x);
  const GreyPlane s = stretchGreyRange(p, 0.1, 0.1);
  EXPECT_EQ(s.scanLine(0)[0], 0);
  EXPECT_EQ(s.scanLine(0)[99], 255);
  // Stretching must keep the order of levels: a darker pixel may become equal to a lighter one but
  // not lighter than it.
  for (int x = 1; x < 100; ++x) EXPECT_LE(s.scanLine(0)[x - 1], s.scanLine(0)[x]);
  EXPECT_EQ(s.scanLine(0)[10], 0);          // level 60 = low
  EXPECT_EQ(s.scanLine(0)[89], 255);        // level 139 = high
  // Position 50 holds level 100, which is 40 above the low limit of 60. The range is 139 - 60 = 79
  // and 39 is half of it for rounding, so the result is 10239 / 79 = 129.
  EXPECT_EQ(s.scanLine(0)[50], (40 * 255 + 39) / 79);
  // Crossing limits: split at the midpoint.
  const GreyPlane c = stretchGreyRange(p, 0.7, 0.7);
  // Cutting 70% from both ends would put the low limit above the high one. The darkest and
  // lightest pixels must still reach 0 and 255.
  EXPECT_EQ(c.scanLine(0)[0], 0);
  EXPECT_EQ(c.scanLine(0)[99], 255);
}

TEST(GreyPlane, DegenerateInputs) {
  for (QSize s : degenerateSizes()) {
    for (uint v : {0u, 0xFFFFFFFFu}) {
      QImage img;
      if (!s.isEmpty()) {
        img = QImage(s, QImage::Format_RGB32);
        img.fill(v);
      }
      const GreyPlane g = toGreyPlane(img);
      EXPECT_EQ(g.size(), img.size());
      EXPECT_EQ(darkestLevel(img), s.isEmpty() ? 255 : (v ? 255 : 0));
      const GreyPlane st = stretchGreyRange(img, 0.01, 0.01);
      EXPECT_EQ(st.size(), img.size());
      const GreyPlane fr = createFramedGreyPlane(s, 1, 2);
      // Any empty size yields a null plane of size (0, 0), even when one side was not zero.
      EXPECT_EQ(fr.size(), s.isEmpty() ? QSize(0, 0) : s);
    }
  }
}

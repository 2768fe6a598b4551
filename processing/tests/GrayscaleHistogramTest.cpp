/*
 * Compares the grey histogram with a count made pixel by pixel through QImage's own accessors, for
 * several pixel formats, with and without a mask. levelRef turns a pixel into its expected level,
 * and expectHistogram counts those levels and compares all 256 bins. Separate tests cover one-bit
 * images without a colour table, mask size errors, null images and degenerate sizes.
 */
#include <gtest/gtest.h>

#include "TestKit.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/GrayscaleHistogram.h"
#include "imageproc/GreyPlane.h"

using namespace imageproc;
using namespace testkit;

namespace {

// The weights add up to 32, so a neutral colour keeps its own level: (70, 70, 70) gives 2240 / 32
// = 70. The division cuts off the fraction.
int greyRef(QRgb c) { return (11 * qRed(c) + 16 * qGreen(c) + 5 * qBlue(c)) / 32; }

// Mono images are counted with the histogram's own defaults (colour 0
// white, colour 1 black without a table).
int levelRef(const QImage& img, int x, int y) {
  if (img.depth() == 1) {
    const int idx = img.pixelIndex(x, y);
    // With fewer than two colours the index cannot be looked up reliably, so the defaults apply: 1
    // is black, 0 is white.
    if (img.colorCount() < 2) return idx ? 0 : 255;
    return greyRef(img.color(idx));
  }
  return greyRef(img.pixel(x, y));
}

// A null mask pointer means that the whole image counts; otherwise only pixels set in the mask do.
// A failed assertion leaves this helper but not the calling test, so later formats are still
// tried.
void expectHistogram(const QImage& img, const BinaryImage* mask, const char* what) {
  uint32_t ref[256] = {};
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (!mask || pixel(*mask, x, y)) ++ref[levelRef(img, x, y)];
  const GrayscaleHistogram h = mask ? GrayscaleHistogram(img, *mask) : GrayscaleHistogram(img);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(h[i], ref[i]) << what << " level " << i;
}

}  // namespace

TEST(GrayscaleHistogram, AllFormatsWholeAndMasked) {
  Rng rng(17);
  const QImage::Format formats[] = {QImage::Format_Mono, QImage::Format_MonoLSB,
                                    QImage::Format_Indexed8, QImage::Format_Grayscale8,
                                    QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                    QImage::Format_RGB16, QImage::Format_RGB888};
  // The tables are none, black first, white first, and two equal entries. In the last case both
  // indexes fall on level 70, so their counts must add up rather than one replacing the other.
  const QVector<QRgb> monoTables[] = {{}, {qRgb(0, 0, 0), qRgb(255, 255, 255)},
                                      {qRgb(255, 255, 255), qRgb(0, 0, 0)},
                                      {qRgb(70, 70, 70), qRgb(70, 70, 70)}};
  for (QImage::Format f : formats) {
    for (int w : kitWidths()) {
      const int h = 3;
      QImage img(w, h, f);
      // The random bytes also fill the padding at the end of a row, so a count running past the
      // width would show up.
      for (int y = 0; y < h; ++y)
        for (int i = 0; i < img.bytesPerLine(); ++i) img.scanLine(y)[i] = static_cast<uchar>(rng());
      const BinaryImage mask = randomBinaryImage(w, h, 0.5, rng);
      if (f == QImage::Format_Mono || f == QImage::Format_MonoLSB) {
        for (const auto& t : monoTables) {
          img.setColorTable(t);
          expectHistogram(img, nullptr, "mono");
          expectHistogram(img, &mask, "mono masked");
        }
        continue;
      }
      if (f == QImage::Format_Indexed8) {
        img.setColorTable(greyPalette());
        expectHistogram(img, nullptr, "grey indexed");
        expectHistogram(img, &mask, "grey indexed masked");
        // The bytes can hold any index up to 255, so the table needs all 256 entries. With random
        // colours the index no longer equals the level, unlike with the grey palette above.
        QVector<QRgb> t(256);
        for (QRgb& c : t) c = static_cast<QRgb>(rng());
        img.setColorTable(t);
      }
      expectHistogram(img, nullptr, "whole");
      expectHistogram(img, &mask, "masked");
    }
  }
}

TEST(GrayscaleHistogram, MonoDefaultsDifferFromConversion) {
  QImage img(8, 1, QImage::Format_Mono);
  // Clearing the table is what selects the defaults; a two-colour table would decide the levels
  // instead.
  img.setColorTable({});
  img.fill(0u);
  img.setPixel(0, 0, 1);
  img.setPixel(1, 0, 1);
  const GrayscaleHistogram h(img);
  EXPECT_EQ(h[0], 2u);  // the 1 bits count as black here
  EXPECT_EQ(h[255], 6u);
  EXPECT_EQ(toGreyPlane(img).scanLine(0)[0], 255);  // but become white in the plane
}

TEST(GrayscaleHistogram, MaskSizeAndNullImage) {
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(0xFF808080u);
  try {
    GrayscaleHistogram h(img, BinaryImage(4, 5, WHITE));
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "GrayscaleHistogram: img and mask have different sizes");
  }
  // A null mask object is a size mismatch, not a request to count everything.
  EXPECT_THROW(GrayscaleHistogram(img, BinaryImage()), std::invalid_argument);
  // A null image gives an all-zero histogram even though the mask's size differs, so that case
  // must be settled before the size check.
  const GrayscaleHistogram n(QImage(), BinaryImage(3, 3, BLACK));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(n[i], 0u);
  const GrayscaleHistogram all(img, BinaryImage(4, 4, BLACK));
  EXPECT_EQ(all[greyRef(0xFF808080u)], 16u);
}

TEST(GrayscaleHistogram, DegenerateInputs) {
  for (QSize s : degenerateSizes()) {
    for (uint v : {0u, 0xFFFFFFFFu}) {
      QImage img;
      BinaryImage mask;
      if (!s.isEmpty()) {
        img = QImage(s, QImage::Format_RGB32);
        img.fill(v);
        mask = BinaryImage(s, BLACK);
      }
      const GrayscaleHistogram h(img);
      const GrayscaleHistogram m(img, mask);
      // An empty size gives area 0, so both histograms of a null image must be empty.
      const uint32_t area = static_cast<uint32_t>(s.width() * s.height());
      EXPECT_EQ(h[v ? 255 : 0], area);
      EXPECT_EQ(m[v ? 255 : 0], area);
    }
  }
}

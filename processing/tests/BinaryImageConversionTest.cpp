/*
 * Tests the conversion of a QImage to a BinaryImage by threshold. makeImage builds random pictures
 * in a given format, reference works out the expected bits one pixel at a time through
 * QImage::pixel, and firstDifference compares them with what the constructor made. One-bit images
 * and the small hand-made cases are checked pixel by pixel instead. The remaining tests cover the
 * constructor that takes a rectangle, the order in which bad arguments are noticed, and images of
 * a single colour. Random data comes from generators with fixed seeds.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestKit.h"
#include "imageproc/BinaryImage.h"

using namespace imageproc;
using namespace testkit;

namespace {

// The weights add up to 32, so a neutral colour (v, v, v) keeps its level v. The division drops
// the remainder: pure red gives 11 * 255 / 32 = 87.
int greyRef(QRgb c) { return (11 * qRed(c) + 16 * qGreen(c) + 5 * qBlue(c)) / 32; }

// Reference through QImage::pixel for every thresholded format.
bool blackRef(const QImage& img, int x, int y, int t) {
  const QRgb p = img.pixel(x, y);
  // QImage::pixel returns the stored value for this format, so the channels are still multiplied
  // by alpha here.
  if (img.format() == QImage::Format_ARGB32_Premultiplied) {
    const int64_t a = qAlpha(p);
    // With zero alpha the inequality below would read 0 < 0 for an all-zero pixel and give white,
    // so transparent pixels are made black first, at any threshold.
    if (a == 0) return true;
    // Compares the un-premultiplied grey, 255 * sum / (32 * a), with t by cross-multiplying, so no
    // rounding creeps in. For channels of 64 and alpha 128 the grey is 127.5: white at t 127,
    // black at t 128.
    return 255 * int64_t(11 * qRed(p) + 16 * qGreen(p) + 5 * qBlue(p)) < 32 * int64_t(t) * a;
  }
  // The comparison is strict: t 0 makes no pixel black and t 256 makes all of them black, as grey
  // ends at 255.
  return greyRef(p) < t;
}

// The result has the size of r and its own origin, so pixel (0, 0) comes from the top left corner
// of r. The rectangle must lie inside img, as QImage::pixel needs valid coordinates.
BinaryImage reference(const QImage& img, const QRect& r, int t) {
  BinaryImage out(r.size(), WHITE);
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x) setPixel(out, x, y, blackRef(img, r.left() + x, r.top() + y, t));
  return out;
}

QImage makeImage(QImage::Format f, int w, int h, Rng& rng) {
  if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
      f == QImage::Format_ARGB32_Premultiplied) {
    return randomRgbImage(w, h, f, rng);
  }
  QImage img(w, h, f);
  if (f == QImage::Format_Indexed8) {
    QVector<QRgb> table(256);
    // All 256 entries are filled, so a random index byte cannot point past the end of the table.
    for (QRgb& c : table) c = static_cast<QRgb>(rng());
    img.setColorTable(table);
  }
  for (int y = 0; y < h; ++y) {
    uchar* line = img.scanLine(y);
    // A new QImage has uninitialised memory, so every byte of the row is written. That includes
    // the alignment bytes after the last pixel, which a correct conversion must not let through.
    for (int i = 0; i < img.bytesPerLine(); ++i) line[i] = static_cast<uchar>(rng());
  }
  return img;
}

// Values outside 0 to 255 are meant to work too: under greyRef's test, -5 behaves like 0 and 1000
// like 256.
const int kThresholds[] = {0, 1, 128, 255, 256, -5, 1000};

}  // namespace

TEST(BinaryImageConversion, ThresholdedFormatsAgainstPixelReference) {
  Rng rng(21);
  const QImage::Format formats[] = {QImage::Format_Indexed8, QImage::Format_Grayscale8,
                                    QImage::Format_RGB32,    QImage::Format_ARGB32,
                                    QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB16};
  for (QImage::Format f : formats) {
    for (int w : kitWidths()) {
      for (int h : {1, 3}) {
        const QImage img = makeImage(f, w, h, rng);
        for (int t : kThresholds) {
          const BinaryImage ours(img, t);
          EXPECT_EQ(firstDifference(ours, reference(img, img.rect(), t)), "")
              << "format " << f << " " << w << "x" << h << " t " << t;
          // Thresholded conversions leave zero padding.
          if (w % 32) {
            for (int y = 0; y < h; ++y) {
              // The complement of lastWordMask selects the unused bits of the row's last word. At
              // width 33 that is 31 bits of the second word; widths divisible by 32 have none.
              EXPECT_EQ(ours.data()[y * ours.wordsPerLine() + ours.wordsPerLine() - 1] & ~ours.lastWordMask(), 0u);
            }
          }
        }
      }
    }
  }
}

TEST(BinaryImageConversion, SmoothGreyAcrossAllThresholds) {
  // Every level 0..255 in a row of 256 plus odd widths: catches off-by-one cuts.
  for (QImage::Format f : {QImage::Format_Indexed8, QImage::Format_Grayscale8, QImage::Format_RGB32}) {
    // 293 columns hold every level at least once and leave the last word of each row partly used.
    QImage img(256 + 37, 2, f);
    if (f == QImage::Format_Indexed8) {
      QVector<QRgb> table(256);
      for (int i = 0; i < 256; ++i) table[i] = qRgb(i, i, i);
      img.setColorTable(table);
    }
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < img.width(); ++x) {
        // Shifting the second row by 7 puts each level at a different bit position than in the
        // first row.
        const int v = (x + y * 7) & 255;
        if (f == QImage::Format_RGB32) {
          img.setPixel(x, y, qRgb(v, v, v));
        } else {
          img.scanLine(y)[x] = static_cast<uchar>(v);
        }
      }
    // Both ends count: 0 must give an all-white image and 256 an all-black one.
    for (int t = 0; t <= 256; ++t) {
      EXPECT_EQ(firstDifference(BinaryImage(img, t), reference(img, img.rect(), t)), "")
          << f << " t " << t;
    }
  }
}

TEST(BinaryImageConversion, IndexBeyondColourTableIsGreyZero) {
  QImage img(5, 1, QImage::Format_Indexed8);
  img.setColorTable({qRgb(255, 255, 255), qRgb(200, 200, 200)});
  const uchar idx[5] = {0, 1, 2, 200, 1};
  std::copy_n(idx, 5, img.scanLine(0));
  // At threshold 1 only grey 0 turns black, so the indexes 2 and 200, which the two-entry table
  // does not cover, stand out from the light entries.
  const BinaryImage b(img, 1);
  EXPECT_FALSE(pixel(b, 0, 0));
  EXPECT_FALSE(pixel(b, 1, 0));
  EXPECT_TRUE(pixel(b, 2, 0));
  EXPECT_TRUE(pixel(b, 3, 0));
  EXPECT_FALSE(pixel(b, 4, 0));
}

TEST(BinaryImageConversion, PremultipliedTransparentIsAlwaysBlack) {
  QImage img(3, 1, QImage::Format_ARGB32_Premultiplied);
  auto* p = reinterpret_cast<uint32_t*>(img.scanLine(0));
  p[0] = 0x00000000u;
  p[1] = 0xFFFFFFFFu;
  p[2] = 0x80404040u;  // half-transparent grey 128 after un-premultiplying
  for (int t : {0, 1, 128, 255, 256}) {
    const BinaryImage b(img, t);
    EXPECT_TRUE(pixel(b, 0, 0)) << t;
    EXPECT_EQ(pixel(b, 1, 0), t >= 256) << t;
  }
  // 64 * 255 / 128 is 127.5, so 127 must give white and 129 black whichever way the value is
  // rounded.
  EXPECT_FALSE(pixel(BinaryImage(img, 127), 2, 0));
  EXPECT_TRUE(pixel(BinaryImage(img, 129), 2, 0));
}

TEST(BinaryImageConversion, MonoColourTables) {
  struct Case {
    QVector<QRgb> table;
    bool oneIsBlack;
  };
  // The darker entry decides which index is black, and index 0 wins a tie or an empty table. Red
  // against blue gives greys 87 and 39, so index 1 is black there.
  const Case cases[] = {
      {{}, false},
      {{qRgb(0, 0, 0), qRgb(255, 255, 255)}, false},
      {{qRgb(255, 255, 255), qRgb(0, 0, 0)}, true},
      {{qRgb(90, 90, 90), qRgb(90, 90, 90)}, false},
      {{qRgb(255, 0, 0), qRgb(0, 0, 255)}, true},
  };
  Rng rng(31);
  for (QImage::Format f : {QImage::Format_Mono, QImage::Format_MonoLSB}) {
    for (const Case& c : cases) {
      for (int w : kitWidths()) {
        QImage img(w, 3, f);
        img.setColorTable(c.table);
        for (int y = 0; y < 3; ++y)
          for (int i = 0; i < img.bytesPerLine(); ++i) img.scanLine(y)[i] = static_cast<uchar>(rng());
        // The extreme thresholds must not change the outcome, because one-bit images are converted
        // by comparing their two colours.
        for (int t : {0, 128, 256}) {
          const BinaryImage b(img, t);
          bool ok = true;
          // A pixel is black if its index is 1 and oneIsBlack holds, or if its index is 0 and it
          // does not.
          for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x) ok = ok && (pixel(b, x, y) == ((img.pixelIndex(x, y) == 1) == c.oneIsBlack));
          EXPECT_TRUE(ok) << "format " << f << " table " << c.table.size() << " w " << w;
        }
      }
    }
  }
}

TEST(BinaryImageConversion, RectangleFormAllFormats) {
  Rng rng(41);
  const QImage::Format formats[] = {QImage::Format_Mono, QImage::Format_MonoLSB,
                                    QImage::Format_Indexed8, QImage::Format_RGB32,
                                    QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB16};
  for (QImage::Format f : formats) {
    for (int rep = 0; rep < 40; ++rep) {
      const int w = 1 + static_cast<int>(rng() % 140), h = 1 + static_cast<int>(rng() % 6);
      QImage img = makeImage(f, w, h, rng);
      if (f == QImage::Format_Mono || f == QImage::Format_MonoLSB) {
        img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
      }
      const int x0 = static_cast<int>(rng() % w), y0 = static_cast<int>(rng() % h);
      // The size is limited by what is left beyond the corner, so the rectangle never leaves the
      // image: with w 140 and x0 100 the width is 1 to 40.
      const QRect r(x0, y0, 1 + static_cast<int>(rng() % (w - x0)), 1 + static_cast<int>(rng() % (h - y0)));
      const BinaryImage whole(img, 100);
      const BinaryImage part(img, r, 100);
      // Cutting the rectangle out of the full conversion must give the same bits as converting it
      // directly, wherever its left edge falls within a word.
      BinaryImage expected(r.size(), WHITE);
      for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) setPixel(expected, x, y, pixel(whole, r.left() + x, r.top() + y));
      EXPECT_EQ(firstDifference(part, expected), "") << "format " << f << " rect " << r.x() << "," << r.y()
                                                     << " " << r.width() << "x" << r.height() << " of " << w;
      if (f != QImage::Format_Mono && f != QImage::Format_MonoLSB) {
        EXPECT_EQ(firstDifference(part, reference(img, r, 100)), "");
      }
    }
  }
}

TEST(BinaryImageConversion, ErrorsAndOrder) {
  const QImage rgb(10, 10, QImage::Format_RGB32);
  try {
    // Columns 5 to 10 are asked for, one more than the image has.
    BinaryImage b(rgb, QRect(5, 5, 6, 1), 128);
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "BinaryImage: rect exceedes the QImage");
  }
  EXPECT_TRUE(BinaryImage(rgb, QRect(5, 5, 0, 3), 128).isNull());
  const QImage rgb888(4, 4, QImage::Format_RGB888);
  try {
    BinaryImage b(rgb888, 128);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unsupported QImage format");
  }
  try {
    BinaryImage b(rgb888, QRect(0, 0, 2, 2), 128);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unsupported QImage format");
  }
  // Empty rectangle first, then the bounds check, then the format.
  EXPECT_TRUE(BinaryImage(rgb888, QRect(), 128).isNull());
  // Both the rectangle and the format are wrong here; invalid_argument rather than runtime_error
  // shows that the bounds are looked at first.
  EXPECT_THROW(BinaryImage(rgb888, QRect(0, 0, 9, 9), 128), std::invalid_argument);
  EXPECT_TRUE(BinaryImage(QImage(), 128).isNull());
  EXPECT_THROW(BinaryImage(QImage(), QRect(0, 0, 1, 1), 128), std::invalid_argument);
}

TEST(BinaryImageConversion, DegenerateInputs) {
  for (QSize s : degenerateSizes()) {
    if (s.isEmpty()) continue;
    for (QImage::Format f : {QImage::Format_Mono, QImage::Format_MonoLSB, QImage::Format_Indexed8,
                             QImage::Format_Grayscale8, QImage::Format_RGB32, QImage::Format_ARGB32,
                             QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB16}) {
      for (uint fillValue : {0u, 0xFFFFFFFFu}) {
        QImage img(s, f);
        if (f == QImage::Format_Indexed8) img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        // QImage::fill takes a raw pixel value. Indexed images get 1 because their table has only
        // two entries, and index 255 would lie beyond it.
        img.fill(fillValue == 0 ? 0u : (img.depth() == 8 ? 1u : fillValue));
        const BinaryImage b(img, 128);
        EXPECT_EQ(b.size(), s);
        // A 1x1 rectangle on the bottom right pixel must agree with the conversion of the whole
        // image.
        const BinaryImage r(img, QRect(QPoint(s.width() - 1, s.height() - 1), QSize(1, 1)), 128);
        EXPECT_EQ(r.size(), QSize(1, 1));
        EXPECT_EQ(pixel(r, 0, 0), pixel(b, s.width() - 1, s.height() - 1));
      }
    }
  }
}

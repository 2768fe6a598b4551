/*
 * Checks preview drawing pixel by pixel: background and text, filled rectangles, antialiased lines
 * and dimming. Expected values are worked out in the tests from plain arithmetic, apart from the
 * text, which is judged by its colours and where its red pixels lie. Each fixture test first makes
 * sure that one shared GUI application exists. Refused input is covered too, by the false return
 * and in places by an unchanged image.
 */
#include "capture/PreviewDrawing.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

const QRgb kGrey = qRgb(192, 192, 192);

// Text needs a GUI application (fonts).
QGuiApplication& app() {
  // QGuiApplication keeps references to argc and argv, so they are static and outlive this call.
  // The application is static as well, built on the first call and reused by later tests.
  static int argc = 1;
  static char name[] = "capture_threads_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication a(argc, argv);
  return a;
}

class PreviewDrawing : public ::testing::Test {
 protected:
  void SetUp() override { app(); }
};

TEST_F(PreviewDrawing, BackgroundAndCentredText) {
  QImage img(200, 80, QImage::Format_RGB32);
  img.fill(Qt::black);
  capture::fillPreviewBackground(img);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ASSERT_EQ(img.pixel(x, y), kGrey);

  img.fill(Qt::black);
  // The image is black again at this point, so the red >= 192 check below also requires the text
  // call to paint the background itself.
  ASSERT_TRUE(capture::drawCentredText(img, QStringLiteral("No camera")));
  // Every pixel is grey or a shade between grey and red; the red ones sit
  // around the centre.
  long sumX = 0, sumY = 0, count = 0;
  int minX = img.width(), maxX = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      // Between grey (192, 192, 192) and red (255, 0, 0), green and blue fall together while red
      // rises, so unequal green and blue would mean a foreign colour.
      ASSERT_EQ(qGreen(c), qBlue(c)) << x << "," << y;
      ASSERT_GE(qRed(c), 192);
      if (qRed(c) > 230 && qGreen(c) < 60) {
        sumX += x;
        sumY += y;
        ++count;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
    }
  // Must stay fatal: with no red pixels the means below would divide by zero.
  ASSERT_GT(count, 20);
  EXPECT_NEAR(double(sumX) / count, 100.0, 8.0);
  EXPECT_NEAR(double(sumY) / count, 40.0, 6.0);
  // The midpoint of the extents has a tighter limit than the mean, which shifts with how the ink
  // is spread over the letters.
  EXPECT_NEAR((minX + maxX) / 2.0, 100.0, 3.0);
  QImage none;
  EXPECT_FALSE(capture::drawCentredText(none, QStringLiteral("x")));
}

TEST_F(PreviewDrawing, CentredRectangleCoversExactlyItsPixels) {
  struct Case {
    QPoint centre;
    QSize size;
  } cases[] = {{{10, 10}, {10, 10}}, {{20, 15}, {7, 3}}, {{0, 0}, {10, 10}},
               {{38, 28}, {9, 9}},   {{20, 20}, {1, 1}}, {{20, 20}, {0, 5}}};
  for (const Case& c : cases) {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    capture::fillCentredRect(img, c.centre, c.size, Qt::red);
    // Halves are cut, so width 10 at centre 10 covers 5 to 14 and width 7 at centre 20 covers 17
    // to 23. Cases over the border must be clipped: size 9 at x 38 starts at 34 and shows up to
    // 39. A zero width paints nothing.
    const int left = c.centre.x() - c.size.width() / 2, top = c.centre.y() - c.size.height() / 2;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const bool inside =
            x >= left && x < left + c.size.width() && y >= top && y < top + c.size.height();
        ASSERT_EQ(img.pixel(x, y), inside ? qRgb(255, 0, 0) : qRgb(255, 255, 255))
            << c.centre.x() << "," << c.centre.y() << " " << x << "," << y;
      }
  }
}

// Brute force: for every pixel, the line's exact position at the pixel's place
// along the longer axis and a coverage of 1 - distance along the shorter one;
// the drawn intensity must be a nearest level of that coverage.
void checkLine(QPoint a, QPoint b, int levels, QSize size = QSize(48, 40)) {
  const QRgb bg = qRgb(250, 240, 10), colour = qRgb(0, 20, 200);
  QImage img(size, QImage::Format_RGB32);
  img.fill(bg);
  ASSERT_TRUE(capture::drawAntialiasedLine(img, a, b, QColor(colour), levels));
  const int top = levels - 1;
  // Mixes in whole steps of 1 / (levels - 1), rounded to nearest. With 4 levels and w = 1, red
  // goes from 250 towards 0 as (250 * 2 + 0 + 1) / 3 = 167.
  auto blend = [&](int w) {
    auto mix = [&](int p, int c) { return (p * (top - w) + c * w + top / 2) / top; };
    return qRgb(mix(qRed(bg), qRed(colour)), mix(qGreen(bg), qGreen(colour)),
                mix(qBlue(bg), qBlue(colour)));
  };
  const int dx = b.x() - a.x(), dy = b.y() - a.y();
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      double coverage = 0.0;
      const int along = xMajor ? x : y, across = xMajor ? y : x;
      const int lo = std::min(xMajor ? a.x() : a.y(), xMajor ? b.x() : b.y());
      const int hi = std::max(xMajor ? a.x() : a.y(), xMajor ? b.x() : b.y());
      if (along >= lo && along <= hi) {
        double line;
        // A line whose ends coincide has no direction; this avoids 0 / 0 and expects one fully
        // covered pixel.
        if (dx == 0 && dy == 0) {
          line = a.y();
        } else {
          // From (20, 18) to (40, 25), x = 30 gives t = 0.5 and line = 21.5, so rows 21 and 22 are
          // each half covered. With 4 levels that is exactly 1.5, and weights 1 and 2 are both
          // accepted.
          const double t = xMajor ? double(x - a.x()) / dx : double(y - a.y()) / dy;
          line = xMajor ? a.y() + t * dy : a.x() + t * dx;
        }
        coverage = std::max(0.0, 1.0 - std::fabs(across - line));
      }
      const double exact = coverage * top;
      // Both neighbours of an exact half are nearest (the double may miss the tie).
      const std::set<int> allowed = {int(std::floor(exact + 0.5 - 1e-9)), int(std::floor(exact + 0.5 + 1e-9))};
      bool ok = false;
      for (int w : allowed) ok = ok || img.pixel(x, y) == blend(w);
      ASSERT_TRUE(ok) << "line " << a.x() << "," << a.y() << " -> " << b.x() << "," << b.y()
                      << " levels " << levels << " pixel " << x << "," << y << " coverage "
                      << coverage << " got " << std::hex << img.pixel(x, y);
    }
}

TEST_F(PreviewDrawing, AntialiasedLineMatchesCoverage) {
  const QPoint from(20, 18);
  // Four mostly horizontal and four mostly vertical slopes in every direction, then a horizontal,
  // a vertical, two exact diagonals, a single point and a nearly flat line to the last column.
  const QPoint ends[] = {{40, 25}, {40, 11}, {0, 25},  {0, 11},  {27, 38}, {13, 38}, {27, 0},
                         {13, 0},  {40, 18}, {20, 35}, {35, 33}, {5, 3},   {20, 18}, {47, 19}};
  for (int levels : {2, 3, 4, 16, 256})
    for (QPoint e : ends) {
      checkLine(from, e, levels);
      // A fatal assertion in checkLine leaves just that helper, so the loop has to stop itself.
      if (HasFatalFailure()) return;
    }
  // Clipped at the borders.
  checkLine(QPoint(-10, -4), QPoint(60, 30), 8);
  // The expected position still comes from the unclipped ends, so clipping must not shift the
  // line: at y = 15 it lies at x = 17.5.
  checkLine(QPoint(5, 50), QPoint(30, -20), 8);
}

TEST_F(PreviewDrawing, AntialiasedLineRefusals) {
  QImage img(10, 10, QImage::Format_RGB32);
  img.fill(Qt::white);
  const QImage before = img.copy();
  // Levels 1 and 257 lie just outside the range; 2 and 256 are drawn in the test above. One level
  // would leave no step between background and colour.
  EXPECT_FALSE(capture::drawAntialiasedLine(img, {0, 0}, {9, 4}, Qt::black, 1));
  EXPECT_FALSE(capture::drawAntialiasedLine(img, {0, 0}, {9, 4}, Qt::black, 257));
  EXPECT_EQ(img, before);
  QImage indexed(10, 10, QImage::Format_Indexed8);
  EXPECT_FALSE(capture::drawAntialiasedLine(indexed, {0, 0}, {9, 4}, Qt::black, 4));
}

TEST_F(PreviewDrawing, DimByLevelTable) {
  struct Case {
    int level;
    int in, out;
  } cases[] = {{0, 255, 127}, {0, 1, 0},     {1, 200, 110},  {5, 255, 191},
               {7, 99, 84},   {9, 255, 242}, {10, 255, 255}, {10, 3, 3}};
  // RGB888 rows here hold 9 bytes but are padded to 12, so the dimming has to follow the row
  // stride.
  for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888}) {
    for (const Case& c : cases) {
      QImage img(3, 2, f);
      img.fill(QColor(c.in, c.in / 2, 17, 200));
      // Alpha is read back, not assumed to be 200, because the formats without alpha report 255.
      const QRgb before = img.pixel(1, 1);
      ASSERT_TRUE(capture::dimByLevel(img, c.level));
      // Level 0 halves, level 10 leaves the colour alone, and fractions are cut: level 7 gives
      // 0.85, so 99 becomes 84.15 and then 84.
      const double factor = 0.5 + c.level / 20.0;
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
          const QRgb p = img.pixel(x, y);
          ASSERT_EQ(qRed(p), c.out) << f << " level " << c.level;
          ASSERT_EQ(qGreen(p), int(qGreen(before) * factor));
          ASSERT_EQ(qBlue(p), int(17 * factor));
          ASSERT_EQ(qAlpha(p), qAlpha(before));
        }
    }
  }
  QImage img(2, 2, QImage::Format_RGB32);
  img.fill(Qt::white);
  EXPECT_FALSE(capture::dimByLevel(img, 11));
  EXPECT_FALSE(capture::dimByLevel(img, -1));
  EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
  QImage grey(2, 2, QImage::Format_Grayscale8);
  EXPECT_FALSE(capture::dimByLevel(grey, 3));
}

}  // namespace

// The whole page output on generated pages, checked against the
// generator's ground truth (glyph, speck and paper masks).
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "PageGenerator.h"
#include "TestKit.h"
#include "imageproc/BackgroundEstimation.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/Brick.h"
#include "imageproc/Dpi.h"
#include "imageproc/Morphology.h"
#include "imageproc/OutputColourOptions.h"
#include "imageproc/PageGeometry.h"
#include "imageproc/PageOutputBuilder.h"
#include "imageproc/PageSource.h"
#include "imageproc/TaskStatus.h"

using namespace imageproc;
using namespace testkit;

namespace {

// A page as a 150-dpi capture of bold print: 18-pixel glyph bodies with
// 3-pixel strokes (2-pixel strokes come out a pixel thicker at corners
// after the 5 x 5 smoothing).
const GeneratedPage& page150() {
  // The lambda runs on the first call only; later calls return the same object. Five tests read
  // this page, so a change to the spec shifts the measured values behind all their thresholds, and
  // a test that needs a different image has to work on its own copy.
  static const GeneratedPage page = [] {
    PageSpec spec;
    spec.size = QSize(820, 1100);
    spec.glyphHeight = 18;
    spec.lineSpacing = 38;
    spec.paperLevel = 232;
    spec.vignetting = 0.3;
    spec.noise = 5;
    spec.specks = 60;
    spec.seed = 21;
    return generatePage(spec);
  }();
  return page;
}

// Runs one complete render with the geometry covering the whole image at 150 dpi for both input
// and output, which is why the tests can compare the result with the ground-truth masks pixel by
// pixel. When speckles is given, it receives the pixels that despeckling removed; the level
// matters to callers that compare a despeckled page with an untouched one.
QImage renderPage(const QImage& img, int colourMode, bool returnFlag, BinaryImage* speckles = nullptr,
                  SpeckleLevel level = SPECKLES_CAUTIOUS) {
  const TaskStatus status;
  const PageGeometry geometry(QRectF(img.rect()), DotsPerInch(150, 150));
  const PageOutputBuilder builder(DotsPerInch(150, 150), OutputColourOptions(colourMode), level, geometry);
  return builder.render(status, PageSource(img), returnFlag, speckles, nullptr);
}

// Intersection over union of the black pixels. With 97 pixels black in both images and 3 black in
// just one of them the result is 97 / 100 = 0.97. The lower limit of 1 on the divisor makes two
// blank images give 0 instead of dividing by zero.
double iou(const BinaryImage& a, const BinaryImage& b) {
  const cv::Mat ma = toMat(a), mb = toMat(b);
  cv::Mat both, either;
  cv::bitwise_and(ma, mb, both);
  cv::bitwise_or(ma, mb, either);
  return double(cv::countNonZero(both)) / std::max(1, cv::countNonZero(either));
}

// Distance (in pixels) from every pixel to the nearest glyph pixel.
cv::Mat distanceToGlyphs(const BinaryImage& glyphs) {
  // distanceTransform measures the distance to the nearest zero pixel, so the mask is inverted
  // first to make the glyph pixels the zeros. The result holds floats, and callers have to read it
  // with at<float>.
  cv::Mat notGlyph = 255 - toMat(glyphs), dist;
  cv::distanceTransform(notGlyph, dist, cv::DIST_L2, cv::DIST_MASK_PRECISE);
  return dist;
}

// Components of a mask with their boxes.
std::vector<cv::Rect> components(const BinaryImage& mask) {
  cv::Mat labels, stats, centroids;
  const int n = cv::connectedComponentsWithStats(toMat(mask), labels, stats, centroids, 8);
  std::vector<cv::Rect> out;
  // Label 0 is the background, so the boxes start at label 1. The 8-connectivity asked for above
  // keeps pixels that touch only at a corner in one component.
  for (int i = 1; i < n; ++i) {
    out.emplace_back(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                     stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
  }
  return out;
}

}  // namespace

TEST(PageOutputPipeline, BlackAndWhiteRecoversTheGlyphs) {
  const GeneratedPage& page = page150();
  const QImage out = renderPage(page.image, BLACK_AND_WHITE, false);
  ASSERT_EQ(out.format(), QImage::Format_Mono);
  ASSERT_EQ(out.size(), page.image.size());
  const BinaryImage bw(out, 128);
  // Specks are not glyphs; compare against glyphs plus whatever specks stayed.
  BinaryImage truth = page.glyphs;
  // Keeps the speck pixels that are still black in the output and clears the others. Added to the
  // truth below, they make a surviving speck pixel count as a match, while a removed one is in
  // neither image. If 3 pixels of a 4-pixel speck survive, those 3 join the truth and the fourth
  // is ignored, so the score measures glyphs alone.
  const BinaryImage specksKept = [&] {
    BinaryImage s = page.specks;
    for (int y = 0; y < s.height(); ++y) {
      for (int x = 0; x < s.width(); ++x) {
        if (pixel(s, x, y) && !pixel(bw, x, y)) setPixel(s, x, y, false);
      }
    }
    return s;
  }();
  for (int y = 0; y < truth.height(); ++y) {
    for (int x = 0; x < truth.width(); ++x) {
      if (pixel(specksKept, x, y)) setPixel(truth, x, y, true);
    }
  }
  EXPECT_GE(iou(bw, truth), 0.97);
}

TEST(PageOutputPipeline, IsolatedSpecksGoAndIDotsStay) {
  const GeneratedPage& page = page150();
  BinaryImage removed;
  // This render fills removed as well, and the comparison at the end of the test relies on both
  // images coming from the same run.
  const BinaryImage bw(renderPage(page.image, BLACK_AND_WHITE, false, &removed), 128);
  const cv::Mat dist = distanceToGlyphs(page.glyphs);

  int far = 0, farKept = 0;
  for (const cv::Rect& r : components(page.specks)) {
    double nearest = 1e9;
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) nearest = std::min<double>(nearest, dist.at<float>(y, x));
    }
    // Only specks at least 25 pixels from the nearest glyph have to vanish; the test makes no
    // demand on closer ones. The distance is the minimum over the whole box, so a box that passes
    // holds no glyph pixel and black found in it cannot be ink.
    if (nearest < 25) continue;
    ++far;
    if (bw.blackPixelCount(QRect(r.x, r.y, r.width, r.height)) > 0) ++farKept;
  }
  // Guards against an empty check: without enough distant specks, farKept would be 0 whatever the
  // despeckling did.
  ASSERT_GT(far, 10);
  EXPECT_EQ(farKept, 0);

  // i-dots: small glyph components right above a stem.
  int dots = 0, dotsKept = 0;
  for (const cv::Rect& r : components(page.glyphs)) {
    if (r.width > 3 || r.height > 3) continue;
    ++dots;
    const int black = bw.blackPixelCount(QRect(r.x, r.y, r.width, r.height));
    // A dot counts as kept when at least half of its box is black. For a 3 x 3 box, 5 black pixels
    // pass (10 >= 9) and 4 do not (8 < 9).
    if (black * 2 >= r.width * r.height) ++dotsKept;
  }
  ASSERT_GT(dots, 20);
  // The integer division rounds the limit down: 21 dots give 1995 / 100 = 19, so two may be lost.
  EXPECT_GE(dotsKept, dots * 95 / 100);

  // The speckle output holds exactly what despeckling took away: the page
  // without despeckling AND NOT the despeckled page.
  const BinaryImage before(renderPage(page.image, BLACK_AND_WHITE, false, nullptr, SPECKLES_OFF), 128);
  ASSERT_EQ(removed.size(), bw.size());
  // The pixel comparison below would also hold if despeckling had removed nothing, so some removal
  // is required first.
  EXPECT_GT(removed.blackPixelCount(), 0);
  for (int y = 0; y < bw.height(); ++y) {
    for (int x = 0; x < bw.width(); ++x) {
      ASSERT_EQ(pixel(removed, x, y), pixel(before, x, y) && !pixel(bw, x, y)) << x << "," << y;
    }
  }
}

TEST(PageOutputPipeline, GreyOutputEvensOutPaperAndKeepsInk) {
  const GeneratedPage& page = page150();
  // With returnFlag set, the page comes back as one byte per pixel, and the loop reads those bytes
  // directly as grey levels.
  const QImage grey = renderPage(page.image, COLOUR_OR_GREY, true);
  ASSERT_EQ(grey.format(), QImage::Format_Indexed8);
  ASSERT_EQ(grey.size(), page.image.size());
  long paper = 0, light = 0, ink = 0;
  double inkSum = 0;
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* line = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x) {
      if (pixel(page.glyphs, x, y)) {
        inkSum += line[x];
        ++ink;
      } else if (!pixel(page.specks, x, y)) {
        // Speck pixels fall through both branches, so they weigh neither on the paper share nor on
        // the ink mean.
        ++paper;
        light += line[x] >= 245;
      }
    }
  }
  EXPECT_GE(double(light) / paper, 0.99);
  EXPECT_LT(inkSum / ink, 70.0);
}

TEST(PageOutputPipeline, ColourOutputKeepsTheTintAndTheInk) {
  const GeneratedPage& page = page150();
  // A deep copy, because the shared page must stay unchanged for the other tests.
  QImage tinted = page.image.copy();
  for (int y = 0; y < tinted.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(tinted.scanLine(y));
    for (int x = 0; x < tinted.width(); ++x) {
      const int v = qRed(line[x]);
      // Blue is lowered most, which gives a warm paper tone: level 232 becomes (232, 217, 188).
      line[x] = qRgb(v, v * 15 / 16, v * 13 / 16);
    }
  }
  const QImage out = renderPage(tinted, COLOUR_OR_GREY, false);
  ASSERT_EQ(out.format(), QImage::Format_RGB32);
  ASSERT_EQ(out.size(), page.image.size());
  long paper = 0, warm = 0, ink = 0, darkInk = 0;
  double lumaSum = 0;
  for (int y = 0; y < out.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(out.constScanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb c = line[x];
      if (pixel(page.glyphs, x, y)) {
        ++ink;
        darkInk += qGray(c) < 90;
      } else if (!pixel(page.specks, x, y)) {
        ++paper;
        // Pure white fails this test because 255 is not above 265. Paper therefore has to get
        // lighter, as the luma mean demands, without each channel being pushed to full white.
        warm += qRed(c) > qBlue(c) + 10;
        lumaSum += greyLevel(c);
      }
    }
  }
  EXPECT_GE(double(darkInk) / ink, 0.95);
  EXPECT_GE(double(warm) / paper, 0.99);
  EXPECT_GT(lumaSum / paper, 240.0);
}

TEST(PageOutputPipeline, FlatteningAPageOnADarkTable) {
  PageSpec spec;
  spec.size = QSize(700, 900);
  spec.onTable = true;
  spec.angle = 3.0;
  spec.glyphHeight = 14;
  spec.lineSpacing = 30;
  spec.noise = 4;
  const GeneratedPage page = generatePage(spec);
  const TaskStatus status;
  QImage background;
  const GreyPlane flat = flattenIlluminationGrey(status, toGreyPlane(page.image).image(), page.page,
                                                 QTransform(), page.image.rect(), &background, nullptr);
  ASSERT_EQ(flat.size(), page.image.size());
  ASSERT_EQ(background.size(), page.image.size());
  // Paper well inside the page outline.
  const BinaryImage inside = erodeBrick(page.pageMask, Brick(QSize(9, 9)), WHITE);
  long paper = 0, light = 0, ink = 0;
  double inkSum = 0;
  for (int y = 0; y < flat.height(); ++y) {
    const uchar* line = flat.scanLine(y);
    for (int x = 0; x < flat.width(); ++x) {
      if (!pixel(inside, x, y)) continue;
      if (pixel(page.glyphs, x, y)) {
        inkSum += line[x];
        ++ink;
      } else if (!pixel(page.specks, x, y)) {
        ++paper;
        light += line[x] >= 245;
        // The estimate follows the noiseless paper level.
        if (y % 50 == 0 && x % 50 == 0) {
          EXPECT_NEAR(background.constScanLine(y)[x], page.paper.scanLine(y)[x], 8) << x << "," << y;
        }
      }
    }
  }
  EXPECT_GE(double(light) / paper, 0.99);
  EXPECT_LT(inkSum / ink, 70.0);
}

TEST(PageOutputPipeline, FitBackgroundFollowsThePaperOrFallsBackToWhite) {
  const GeneratedPage& page = page150();
  const TaskStatus status;
  const QImage grey = toGreyPlane(page.image).image();
  // Rendered at the size of the page, so the same x and y address the same spot in the fit and in
  // page.paper.
  const QImage fitted = fitBackground(grey, QPolygonF(), status).render(grey.size());
  // The grid does not skip glyphs, so the fit has to bridge the ink and still give the paper level
  // there, within 8 levels.
  for (int y = 0; y < grey.height(); y += 40) {
    for (int x = 0; x < grey.width(); x += 40) {
      EXPECT_NEAR(fitted.constScanLine(y)[x], page.paper.scanLine(y)[x], 8) << x << "," << y;
    }
  }
  // An all-black page has no paper to divide by: the estimate is white and
  // flattening leaves the page black.
  QImage black = GreyPlane(QSize(300, 200)).image();
  black.fill(0);
  // The render size is unrelated to the 300 x 200 page; a constant estimate has to be white at
  // whatever size it is drawn.
  const QImage white = fitBackground(black, QPolygonF(), status).render(QSize(3, 2));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(white.constScanLine(y)[x], 255);
  }
  QImage background;
  const GreyPlane flat = flattenIlluminationGrey(status, black, QPolygonF(QRectF(black.rect())), QTransform(),
                                                 black.rect(), &background, nullptr);
  EXPECT_EQ(flat.image(), black);
  EXPECT_EQ(background.constScanLine(100)[150], 255);
}

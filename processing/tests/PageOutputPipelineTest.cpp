// The whole page output on generated pages, checked against the
// generator's ground truth (glyph, speck and paper masks).
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "BackgroundEstimation.h"
#include "BinaryImage.h"
#include "Brick.h"
#include "Morphology.h"
#include "Dpi.h"
#include "OutputColourOptions.h"
#include "PageGenerator.h"
#include "PageGeometry.h"
#include "PageOutputBuilder.h"
#include "PageSource.h"
#include "TaskStatus.h"
#include "TestKit.h"

using namespace imageproc;
using namespace testkit;

namespace {

// A page as a 150-dpi capture of bold print: 18-pixel glyph bodies with
// 3-pixel strokes (2-pixel strokes come out a pixel thicker at corners
// after the 5 x 5 smoothing).
const GeneratedPage& page150() {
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

QImage renderPage(const QImage& img, int colourMode, bool returnFlag, BinaryImage* speckles = nullptr,
                  int level = 1) {
  const TaskStatus status;
  const PageGeometry geometry(QRectF(img.rect()), DotsPerInch(150, 150));
  const PageOutputBuilder builder(DotsPerInch(150, 150), OutputColourOptions(colourMode), level, geometry);
  return builder.render(status, PageSource(img), returnFlag, speckles, nullptr);
}

double iou(const BinaryImage& a, const BinaryImage& b) {
  const cv::Mat ma = toMat(a), mb = toMat(b);
  cv::Mat both, either;
  cv::bitwise_and(ma, mb, both);
  cv::bitwise_or(ma, mb, either);
  return double(cv::countNonZero(both)) / std::max(1, cv::countNonZero(either));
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

TEST(PageOutputPipeline, GreyOutputEvensOutPaperAndKeepsInk) {
  const GeneratedPage& page = page150();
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
  QImage tinted = page.image.copy();
  for (int y = 0; y < tinted.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(tinted.scanLine(y));
    for (int x = 0; x < tinted.width(); ++x) {
      const int v = qRed(line[x]);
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

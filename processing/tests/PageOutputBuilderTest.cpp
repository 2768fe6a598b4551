/*
 * Tests how a page picture is turned into its output: the settings and their XML form, single
 * pixel steps such as thresholding and speckle removal, then whole renders. A render takes a
 * picture wrapped in a page source and a builder made from resolution, colour options and
 * geometry; the helpers use one resolution throughout so that output pixels line up with source
 * pixels. Colour modes 0, 1 and 2 are the defined ones, and 7 stands for an unknown mode that
 * switches on no processing flags. The last tests cover empty and tiny pages, the debug pictures
 * and rendering on two threads.
 */
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QImage>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "TestKit.h"
#include "imageproc/AdjustBrightness.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/DebugImages.h"
#include "imageproc/Dpi.h"
#include "imageproc/GreyPlane.h"
#include "imageproc/OutputColourOptions.h"
#include "imageproc/PageGeometry.h"
#include "imageproc/PageOutputBuilder.h"
#include "imageproc/PageSource.h"
#include "imageproc/TaskStatus.h"

using namespace imageproc;
using testkit::pixel;

namespace {

// Levels count up along the rows and wrap at 256, so a 64 x 4 ramp holds each of the 256 levels
// exactly once.
QImage greyRamp(int w, int h) {
  GreyPlane g(QSize(w, h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) g.scanLine(y)[x] = uchar((x + y * w) % 256);
  }
  return g.image();
}

// Output and source get the same resolution, so the geometry does not scale and one output pixel
// stands for one source pixel. Of the picture only the rectangle is used.
PageOutputBuilder builderFor(const QImage& img, int colourMode, int adjustment = 0, int dpi = 150) {
  OutputColourOptions opt(colourMode);
  opt.setBinarisationOptions(BinarisationOptions(adjustment));
  return PageOutputBuilder(DotsPerInch(dpi, dpi), opt, 1,
                           PageGeometry(QRectF(img.rect()), DotsPerInch(dpi, dpi)));
}

// Builds the status, source and builder anew on each call, so two calls on different threads share
// no objects made here.
QImage render(const QImage& img, int colourMode, bool returnFlag = false, int dpi = 150) {
  const TaskStatus status;
  const PageSource source(img);
  return builderFor(img, colourMode, 0, dpi).render(status, source, returnFlag, nullptr, nullptr);
}

// A page with vignetted paper, dark ink and a touch of colour when asked.
QImage smallPage(bool colour) {
  QImage img(160, 120, QImage::Format_RGB32);
  for (int y = 0; y < 120; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < 160; ++x) {
      // Paper is 230 at the centre (80, 60) and darkens with the squared distance: at the corner
      // (0, 0) it is 230 - 10000/200 = 180, still far above the ink at 30.
      const int paper = 230 - ((x - 80) * (x - 80) + (y - 60) * (y - 60)) / 200;
      // Four rows out of every 20 carry dashes five pixels wide with gaps of four. That makes 24
      // rows of 67 pixels, or 1608 ink pixels on the page.
      const bool ink = (y % 20 > 8 && y % 20 < 13 && x > 20 && x < 140 && x % 9 < 5);
      const int v = ink ? 30 : paper;
      // The tint lowers green and blue in proportion, so paper at 230 becomes (230, 215, 172) and
      // ink at 30 becomes (30, 28, 22).
      line[x] = colour ? qRgb(v, v * 15 / 16, v * 3 / 4) : qRgb(v, v, v);
    }
  }
  return img;
}

// Reads one byte per pixel, so it is meant for 8-bit pictures; callers check the format first.
bool hasLevel(const QImage& img, int level) {
  for (int y = 0; y < img.height(); ++y) {
    const uchar* line = img.constScanLine(y);
    for (int x = 0; x < img.width(); ++x) {
      if (line[x] == level) return true;
    }
  }
  return false;
}

}  // namespace

TEST(OutputOptions, FlagsByColourMode) {
  // The values are sets of bits: mode 2 switches on 15, which includes the 6 of mode 0 and the 2
  // of mode 1. Modes outside 0 to 2 switch on nothing.
  const int table[][2] = {{0, 6}, {1, 2}, {2, 15}, {3, 0}, {-1, 0}, {7, 0}};
  for (const auto& row : table) EXPECT_EQ(OutputFlags::forColourMode(row[0]).bits(), row[1]) << row[0];
}

TEST(OutputOptions, XmlRoundTripAndReadingRules) {
  QDomDocument doc;
  OutputColourOptions opt(COLOUR_OR_GREY);
  opt.setColourModeOptions(ColourModeOptions(true, false));
  opt.setBinarisationOptions(BinarisationOptions(-17));
  const QDomElement el = opt.toXml(doc, "color-params");
  EXPECT_EQ(el.tagName(), "color-params");
  // The American spelling belongs to the stored format. Changing it on the writing side alone
  // would break the round trip checked below.
  EXPECT_EQ(el.attribute("colorMode"), "colorOrGray");
  EXPECT_EQ(el.firstChildElement("color-or-grayscale").attribute("whiteMargins"), "1");
  EXPECT_EQ(el.firstChildElement("color-or-grayscale").attribute("normalizeIllumination"), "0");
  EXPECT_EQ(el.firstChildElement("bw").attribute("thresholdAdj"), "-17");
  EXPECT_EQ(OutputColourOptions(el), opt);
  // Guards the check above: a reader that ignored the element and returned defaults would fail
  // here.
  EXPECT_NE(OutputColourOptions(el), OutputColourOptions());

  EXPECT_EQ(OutputColourOptions(5).toXml(doc, "x").attribute("colorMode"), "");
  // Unknown names such as "colour" and a missing attribute read as mode 0. A number followed by
  // other text ("1x") reads as 0 rather than 1, and the word "true" does not count as set, unlike
  // "1". A missing mode does not stop the child elements from being read.
  struct {
    const char* xml;
    int mode;
    bool white;
    int adj;
  } cases[] = {
      {"<o colorMode=\"bitonal\"/>", 0, false, 0},
      {"<o colorMode=\"mixed\"><bw thresholdAdj=\"12\"/></o>", 2, false, 12},
      {"<o colorMode=\"colour\"><bw thresholdAdj=\"1x\"/></o>", 0, false, 0},
      {"<o colorMode=\"colorOrGray\"><color-or-grayscale whiteMargins=\"true\"/></o>", 1, false, 0},
      {"<o><color-or-grayscale whiteMargins=\"1\"/></o>", 0, true, 0},
  };
  for (const auto& c : cases) {
    QDomDocument d;
    ASSERT_TRUE(d.setContent(QString::fromLatin1(c.xml)));
    const OutputColourOptions o(d.documentElement());
    EXPECT_EQ(o.colourMode(), c.mode) << c.xml;
    EXPECT_EQ(o.colourModeOptions().whiteMargins(), c.white) << c.xml;
    EXPECT_EQ(o.binarisationOptions().thresholdAdjustment(), c.adj) << c.xml;
  }
}

TEST(PageOutput, SmoothingWindowByResolution) {
  // Columns are the two resolutions, the window side and the degree. The lower axis decides, so
  // 1200 x 300 gets the same window as 201 x 300. Limits are inclusive: 200 still gives 5 and 201
  // gives 7, 400 gives 7 and 401 gives 11. Above 800 only the degree changes, from 4 to 2.
  const int table[][4] = {{150, 150, 5, 3}, {200, 600, 5, 3}, {201, 300, 7, 4}, {400, 400, 7, 4},
                          {401, 900, 11, 4}, {800, 800, 11, 4}, {801, 1200, 11, 2}, {1200, 300, 7, 4}};
  for (const auto& r : table) {
    const DotsPerInch dpi(r[0], r[1]);
    EXPECT_EQ(smoothingWindow(dpi), QSize(r[2], r[2])) << r[0] << "x" << r[1];
    EXPECT_EQ(smoothingDegree(dpi), r[3]) << r[0] << "x" << r[1];
  }
}

TEST(PageOutput, SpeckleStrengthByLevel) {
  // Level 0 gives -1, which keeps "off" distinct from the weakest strength 0. Levels outside the
  // known range, here 4 and -1, get the strength of level 2.
  const int table[][2] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 1}, {-1, 1}};
  for (const auto& r : table) EXPECT_EQ(speckleStrength(r[0]), r[1]) << r[0];
}

TEST(PageOutput, SpeckleOutputHoldsExactlyWhatWasRemoved) {
  // A 20 x 3 bar and a lone speck far from it, at 150 dpi: every level but
  // "off" removes the speck, and the speckle picture holds just that.
  BinaryImage page(80, 60, WHITE);
  page.fill(QRect(10, 30, 20, 3), BLACK);
  page.fill(QRect(65, 8, 1, 1), BLACK);
  const struct {
    SpeckleLevel level;
    bool speckGoes;
  } cases[] = {{SPECKLES_OFF, false}, {SPECKLES_CAUTIOUS, true}, {SPECKLES_NORMAL, true},
               {SPECKLES_AGGRESSIVE, true}, {9, true}};
  // The pixels stay unset because builderFor() needs only the size; the picture is not rendered.
  const QImage src(80, 60, QImage::Format_RGB32);
  const PageOutputBuilder b = builderFor(src, 0);
  const TaskStatus status;
  for (const auto& c : cases) {
    BinaryImage image = page;
    // Starts with the wrong size and all black, so the checks below hold only if the call replaces
    // both size and content.
    BinaryImage removed(3, 3, BLACK);
    b.removeSpeckles(image, b.outputRect(), b.outputRect().topLeft(), c.level, &removed, DotsPerInch(150, 150),
                     status, nullptr);
    ASSERT_EQ(removed.size(), QSize(80, 60)) << c.level;
    EXPECT_EQ(pixel(image, 65, 8), !c.speckGoes) << c.level;
    EXPECT_EQ(image.blackPixelCount(QRect(10, 30, 20, 3)), 60) << c.level;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 80; ++x) {
        // A pixel belongs in the speckle picture exactly when it was black before and is not black
        // now. With level "off" that leaves it blank but at full size.
        ASSERT_EQ(pixel(removed, x, y), pixel(page, x, y) && !pixel(image, x, y))
            << "level " << c.level << " at " << x << "," << y;
      }
    }
  }
}

TEST(PageOutput, NullResolutionPageIsNotBlank) {
  // A geometry at a null resolution has no page polygon; the page still
  // binarises over its whole work area.
  const QImage src = smallPage(false);
  const PageGeometry geometry(QRectF(src.rect()), DotsPerInch());
  // Precondition of the test: if the geometry had a page polygon after all, the comparison below
  // would prove nothing.
  ASSERT_TRUE(geometry.resultingPreCropArea().isEmpty());
  const PageOutputBuilder nullDpi(DotsPerInch(150, 150), OutputColourOptions(0), 1, geometry);
  const PageOutputBuilder square(DotsPerInch(150, 150), OutputColourOptions(0), 1,
                                 PageGeometry(QRectF(src.rect()), DotsPerInch(150, 150)));
  const TaskStatus status;
  const QImage got = nullDpi.render(status, PageSource(src));
  ASSERT_EQ(got.size(), src.size());
  const BinaryImage bw(got, 128);
  // The drawn ink covers 1608 pixels, so 1000 leaves room for smoothing and cleaning but still
  // rules out a blank page.
  EXPECT_GT(bw.blackPixelCount(), 1000);
  EXPECT_EQ(got, square.render(status, PageSource(src)));
}

TEST(PageOutput, ReserveBlackAndWhite) {
  GreyPlane g(QSize(3, 1));
  g.scanLine(0)[0] = 0;
  g.scanLine(0)[1] = 255;
  g.scanLine(0)[2] = 77;
  QImage grey = g.image();
  // Pure black and white each move one level inwards and other levels stay, so 0 and 255 no longer
  // occur in the picture.
  reserveBlackAndWhite(grey);
  EXPECT_EQ(grey.constScanLine(0)[0], 1);
  EXPECT_EQ(grey.constScanLine(0)[1], 254);
  EXPECT_EQ(grey.constScanLine(0)[2], 77);

  QImage argb(4, 1, QImage::Format_ARGB32);
  // The checks after the call read through this pointer again. That works because argb shares its
  // pixels with no other picture, so writing to it has no reason to move them.
  auto* p = reinterpret_cast<QRgb*>(argb.scanLine(0));
  p[0] = qRgba(0, 0, 0, 10);
  p[1] = qRgba(255, 255, 255, 0);
  p[2] = qRgba(255, 255, 254, 200);
  p[3] = qRgba(0, 0, 1, 255);
  // Alpha plays no part in the match: black with alpha 10 still counts as black and comes out as
  // opaque (1, 1, 1). A colour that is off in one channel, like (255, 255, 254), keeps even its
  // alpha.
  reserveBlackAndWhite(argb);
  EXPECT_EQ(p[0], qRgba(1, 1, 1, 255));
  EXPECT_EQ(p[1], qRgba(254, 254, 254, 255));
  EXPECT_EQ(p[2], qRgba(255, 255, 254, 200));
  EXPECT_EQ(p[3], qRgba(0, 0, 1, 255));

  QImage mono(8, 1, QImage::Format_Mono);
  mono.fill(0);
  const QImage before = mono.copy();
  // A one-bit picture has no level next to black or white to move to, so it must come back
  // unchanged.
  reserveBlackAndWhite(mono);
  EXPECT_EQ(mono, before);
}

TEST(PageOutput, ThresholdAdjustmentIsClamped) {
  const QImage ramp = greyRamp(64, 4);  // every level once
  // Reaches one pixel beyond the page on each side, so that the pixels along the edge count as
  // inside.
  const QPolygonF whole(QRectF(-1, -1, 66, 6));
  // Adjustments of +300 and -300 would push the threshold out of the grey range; it stops at 225
  // and 30 instead. Black means strictly below the threshold, so level 225 itself stays white in
  // the first case.
  for (auto [adj, level] : {std::pair{300, 225}, std::pair{-300, 30}}) {
    const PageOutputBuilder b = builderFor(ramp, 0, adj);
    EXPECT_EQ(b.thresholdWithin(ramp, whole, nullptr).toInt(), level);
    const BinaryImage bw = b.toBlackWhite(ramp, whole, nullptr);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 64; ++x) {
        ASSERT_EQ(pixel(bw, x, y), ramp.constScanLine(y)[x] < level) << adj << " " << x << "," << y;
      }
    }
  }
}

TEST(PageOutput, BinarisationWithinAMaskLooksOnlyUnderIt) {
  // Left half bimodal (40 / 200), right half all 100: under the mask the
  // threshold splits 40 from 200, and the right half stays white.
  GreyPlane g(QSize(40, 20));
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) g.scanLine(y)[x] = x >= 20 ? 100 : ((x + y) % 3 == 0 ? 40 : 200);
  }
  BinaryImage mask(40, 20, WHITE);
  mask.fill(QRect(0, 0, 20, 20), BLACK);
  const PageOutputBuilder b = builderFor(g.image(), 0);
  const int t = b.thresholdWithinMask(g.image(), mask).toInt();
  // Since only levels below the threshold turn black, it must be above 40 to catch the dark pixels
  // and may be at most 200 to keep the light ones white.
  EXPECT_GT(t, 40);
  EXPECT_LE(t, 200);
  const BinaryImage bw = b.binarizeWithinMask(g.image(), mask);
  // Level 100 could lie below the threshold, so these pixels stay white because of the mask and
  // not because of their level.
  EXPECT_EQ(bw.blackPixelCount(QRect(20, 0, 20, 20)), 0);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_EQ(pixel(bw, x, y), g.scanLine(y)[x] == 40);
  }
  // A polygon that leaves out the right half gives the same through the
  // eroded polygon area.
  const BinaryImage viaPolygon = b.toBlackWhite(g.image(), QPolygonF(QRectF(-5, -5, 25.5, 30)), nullptr);
  EXPECT_EQ(viaPolygon.blackPixelCount(QRect(20, 0, 20, 20)), 0);
  // The 19 columns hold 127 dark pixels. Asking for more than 100 allows for a few lost where the
  // polygon area is eroded.
  EXPECT_GT(viaPolygon.blackPixelCount(QRect(0, 0, 19, 20)), 100);
}

TEST(PageOutput, FormatAndSizeByColourMode) {
  // Both sources are RGB32 pictures, so the 8-bit results for the grey one show that the pixels
  // decide and not the stored format. Mode 0 gives one bit in either case, the return flag in mode
  // 1 gives grey even for a coloured page, and mode 7 keeps RGB32 even for a grey one.
  struct Case {
    int mode;
    bool returnFlag;
    bool colourSource;
    QImage::Format format;
  } cases[] = {
      {0, false, false, QImage::Format_Mono},   {0, false, true, QImage::Format_Mono},
      {1, false, false, QImage::Format_Indexed8}, {1, false, true, QImage::Format_RGB32},
      {1, true, false, QImage::Format_Indexed8},  {1, true, true, QImage::Format_Indexed8},
      {2, false, false, QImage::Format_Indexed8}, {2, false, true, QImage::Format_RGB32},
      {7, false, false, QImage::Format_RGB32},    {7, false, true, QImage::Format_RGB32},
  };
  for (const Case& c : cases) {
    const QImage src = smallPage(c.colourSource);
    const QImage out = render(src, c.mode, c.returnFlag);
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " return " << c.returnFlag << " colour "
                                    << c.colourSource);
    EXPECT_EQ(out.format(), c.format);
    EXPECT_EQ(out.size(), src.size());
    // The final picture of mode 1 must be free of pure black and white. The early return is left
    // out here, because it hands back the grey picture before those two levels are reserved.
    if (c.mode == 1 && !c.returnFlag) {
      if (out.format() == QImage::Format_Indexed8) {
        EXPECT_FALSE(hasLevel(out, 0));
        EXPECT_FALSE(hasLevel(out, 255));
      } else {
        for (int y = 0; y < out.height(); ++y) {
          const auto* line = reinterpret_cast<const QRgb*>(out.constScanLine(y));
          for (int x = 0; x < out.width(); ++x) {
            // The mask drops the alpha byte, so just the three colour channels are compared.
            ASSERT_NE(line[x] & 0xFFFFFF, 0xFFFFFFu);
            ASSERT_NE(line[x] & 0xFFFFFF, 0u);
          }
        }
      }
    }
    if (c.mode == 2 && out.format() == QImage::Format_Indexed8) {
      EXPECT_TRUE(hasLevel(out, 255));
    }
  }
}

TEST(PageOutput, TheBuildersGeometryMapsTheSource) {
  // The builder's geometry is a 300-dpi picture scaled to 150: the page and
  // the work area are half the picture's size.
  const QImage src = smallPage(false);
  PageGeometry geometry(QRectF(src.rect()), DotsPerInch(300, 300));
  // 150/300 halves the 160 x 120 picture, which gives the 80 x 60 expected for both rectangles.
  geometry.scaleToCommonDpi(DotsPerInch(150, 150));
  const PageOutputBuilder b(DotsPerInch(150, 150), OutputColourOptions(1), 1, geometry);
  EXPECT_EQ(b.outputRect(), QRect(0, 0, 80, 60));
  EXPECT_EQ(b.workArea(), QRect(0, 0, 80, 60));
  const TaskStatus status;
  const QImage grey = b.render(status, PageSource(src), true);
  EXPECT_EQ(grey.size(), QSize(80, 60));
  EXPECT_EQ(grey.format(), QImage::Format_Indexed8);
}

TEST(PageOutput, ACroppedPageIsCutFromItsWorkArea) {
  // Post-crop to 80 x 60 at (30, 20): the work area is that grown by 10 px.
  const QImage src = smallPage(true);
  PageGeometry geometry(QRectF(src.rect()), DotsPerInch(150, 150));
  geometry.setPostCropArea(QPolygonF(QRectF(30, 20, 80, 60)));
  const TaskStatus status;
  const PageSource source(src);
  auto build = [&](int mode) {
    return PageOutputBuilder(DotsPerInch(150, 150), OutputColourOptions(mode), 1, geometry);
  };
  EXPECT_EQ(build(1).outputRect(), QRect(0, 0, 80, 60));
  // Coordinates count from the corner of the crop, so a margin of 10 starts at -10 and adds 20 to
  // each side: 80 x 60 becomes 100 x 80.
  EXPECT_EQ(build(1).workArea(), QRect(-10, -10, 100, 80));

  // With the return flag set the result covers the whole work area including its margin, not just
  // the output rectangle.
  const QImage work = build(1).render(status, source, true);
  ASSERT_EQ(work.size(), QSize(100, 80));

  // Flags 0: the source pixels of the crop, black and white reserved.
  const QImage plain = build(7).render(status, source);
  ASSERT_EQ(plain.size(), QSize(80, 60));
  ASSERT_EQ(plain.format(), QImage::Format_RGB32);
  // A plain copy at the crop's corner can serve as the expected picture because source and output
  // resolution are equal and nothing is resampled.
  QImage expect = src.copy(30, 20, 80, 60);
  reserveBlackAndWhite(expect);
  EXPECT_EQ(plain, expect);

  // Colour: the tinted crop, brightness from the work area at offset 10.
  const QImage colour = build(1).render(status, source);
  ASSERT_EQ(colour.size(), QSize(80, 60));
  QImage tinted = src.copy(30, 20, 80, 60);
  // Cutting at (10, 10) removes the margin, so the grey weights lie over the right pixels. The
  // levels are reserved after this step, because the brightness change could produce pure black or
  // white again.
  adjustBrightnessByGreyWeights(tinted, work.copy(10, 10, 80, 60));
  reserveBlackAndWhite(tinted);
  EXPECT_EQ(colour, tinted);

  const QImage bw = build(0).render(status, source);
  EXPECT_EQ(bw.size(), QSize(80, 60));
  EXPECT_EQ(bw.format(), QImage::Format_Mono);
}

TEST(PageOutput, EmptyPageGivesOneWhitePixelInEveryMode) {
  const TaskStatus status;
  const PageSource source{QImage()};
  for (int mode : {0, 1, 2, 7}) {
    const PageOutputBuilder b(DotsPerInch(150, 150), OutputColourOptions(mode), 1,
                              PageGeometry(QRectF(), DotsPerInch(150, 150)));
    // An empty page has no pixels to return, so each mode gives the same 1 x 1 white one-bit
    // picture instead of a null one.
    const QImage out = b.render(status, source, false);
    ASSERT_EQ(out.size(), QSize(1, 1)) << mode;
    EXPECT_EQ(out.format(), QImage::Format_Mono);
    EXPECT_EQ(qGray(out.pixel(0, 0)), 255);
  }
}

TEST(PageOutput, DegeneratePagesInEveryMode) {
  const TaskStatus status;
  for (const QSize& s : testkit::degenerateSizes()) {
    // Level -1 asks for random grey noise, the other two for a flat black or white page.
    for (int level : {-1, 0, 255}) {
      QImage img;
      // For an empty size the picture stays null, and the loop below then checks only that
      // rendering does not throw.
      if (!s.isEmpty()) {
        img = QImage(s, QImage::Format_RGB32);
        // Seeded anew for each picture, so a failing size can be reproduced without running the
        // ones before it.
        testkit::Rng rng(7);
        for (int y = 0; y < s.height(); ++y) {
          for (int x = 0; x < s.width(); ++x) {
            const int v = level >= 0 ? level : int(rng() % 256);
            img.setPixel(x, y, qRgb(v, v, v));
          }
        }
      }
      for (int mode : {0, 1, 2, 7}) {
        for (bool ret : {false, true}) {
          SCOPED_TRACE(testing::Message() << s.width() << "x" << s.height() << " level " << level
                                          << " mode " << mode << " return " << ret);
          const PageSource source(img);
          const PageOutputBuilder b(DotsPerInch(150, 150), OutputColourOptions(mode), 1,
                                    PageGeometry(QRectF(img.rect()), DotsPerInch(150, 150)));
          QImage out;
          ASSERT_NO_THROW(out = b.render(status, source, ret));
          if (s.isEmpty()) continue;
          EXPECT_EQ(out.size(), s);
          if (level == 0 && mode == 0 && std::max(s.width(), s.height()) >= 4) {
            // A black page must not come out white (a single pixel is a
            // speck at 150 dpi and goes).
            EXPECT_EQ(qGray(out.pixel(0, 0)), 0);
          }
          if (level == 255 && mode == 0) {
            EXPECT_EQ(qGray(out.pixel(0, 0)), 255);
          }
        }
      }
    }
  }
}

// A flat page offers no contrast to tell ink from paper. A black one must still give 120 x 90 =
// 10800 black pixels and a white one none, and the early grey result must keep 0 and 255 exactly.
TEST(PageOutput, AllBlackAndAllWhitePagesKeepTheirTone) {
  for (int level : {0, 255}) {
    QImage img(120, 90, QImage::Format_RGB32);
    img.fill(qRgb(level, level, level));
    const QImage grey = render(img, 1, true);
    for (int y = 0; y < grey.height(); ++y) {
      for (int x = 0; x < grey.width(); ++x) ASSERT_EQ(grey.constScanLine(y)[x], level) << level;
    }
    const BinaryImage bw(render(img, 0), 128);
    EXPECT_EQ(bw.blackPixelCount(), level == 0 ? 120 * 90 : 0) << level;
  }
}

TEST(PageOutput, DebugPicturesAreLabelledWithTheirSizes) {
  const QImage src = smallPage(false);
  const TaskStatus status;
  DebugImages dbg;
  builderFor(src, 0).render(status, PageSource(src), false, nullptr, &dbg);
  QStringList labels;
  std::vector<QSize> sizes;
  while (!dbg.empty()) {
    QString label;
    // Each turn takes over one file, which is deleted when this holder goes out of scope, so the
    // picture has to be loaded within the same turn.
    TempFileHolder file = dbg.retrieveNext(&label);
    const QImage img(file.path());
    ASSERT_FALSE(img.isNull()) << label.toStdString();
    labels << label;
    sizes.push_back(img.size());
  }
  // The page is fitted into 300 x 225 with its shape kept: 160 and 120 both grow by 1.875. The
  // step labelled "downscaled" therefore enlarges a page as small as this.
  const QSize page(160, 120), fit(300, 225);
  const std::vector<std::pair<QString, QSize>> expected = {
      {"to_be_normalized", page}, {"downscaled", fit},      {"preproc_method1", fit},
      {"preproc_method2", fit},   {"raw_diff", fit},        {"approx_diff", fit},
      {"raw_vs_approx_diff", fit}, {"use_method", fit},     {"area_to_consider", fit},
      {"mask", fit},              {"eroded", fit},          {"lines_extended", fit},
      {"background", page},       {"normalized_illumination", page}, {"smoothed", page},
      {"binarized_and_cropped", page}, {"edges_smoothed", page}};
  // Stops the test before the loop could index past the end. More pictures may follow the expected
  // ones, and labels may carry a suffix, so only the start of each label and the final entry are
  // fixed.
  ASSERT_GE(labels.size(), int(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(labels[int(i)].startsWith(expected[i].first)) << i << " " << labels[int(i)].toStdString();
    EXPECT_EQ(sizes[i], expected[i].second) << labels[int(i)].toStdString();
  }
  EXPECT_EQ(labels.last(), "despeckled");
  EXPECT_EQ(sizes.back(), page);
}

TEST(PageOutput, TwoThreadsRenderTheSameAsOne) {
  const QImage a = smallPage(false), b = smallPage(true);
  const QImage wantA = render(a, 0), wantB = render(b, 1);
  // The explicit launch policy forces a separate thread; the default one may put the work off
  // until get() and run it on this thread. The reference pictures are finished by then, so the two
  // renders can overlap only with each other.
  auto fa = std::async(std::launch::async, [&] { return render(a, 0); });
  auto fb = std::async(std::launch::async, [&] { return render(b, 1); });
  EXPECT_EQ(fa.get(), wantA);
  EXPECT_EQ(fb.get(), wantB);
}

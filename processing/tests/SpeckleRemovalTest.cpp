#include <gtest/gtest.h>

#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <thread>
#include <vector>

#include "PageGenerator.h"
#include "TestKit.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/DebugImages.h"
#include "imageproc/Dpi.h"
#include "imageproc/RasterOp.h"
#include "imageproc/SpeckleLevel.h"
#include "imageproc/SpeckleRemoval.h"
#include "imageproc/TaskStatus.h"

using namespace imageproc;
using namespace testkit;

namespace {

const DotsPerInch k150(150, 150);
const DotsPerInch k300(300, 300);

BinaryImage despeckled(const BinaryImage& img, const DotsPerInch& dpi, int strength, DebugImages* dbg = nullptr) {
  return removeSpeckles(img, dpi, strength, TaskStatus(), dbg);
}

// Plain 8-connected labelling by breadth-first search.
struct Components {
  std::vector<int> label;  // per pixel, -1 white
  std::vector<std::vector<QPoint>> pixels;
  std::vector<QRect> boxes;
};

Components labelByBfs(const BinaryImage& img) {
  Components c;
  const int w = img.width(), h = img.height();
  c.label.assign(static_cast<size_t>(w) * h, -1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!pixel(img, x, y) || c.label[size_t(y) * w + x] >= 0) continue;
      const int id = static_cast<int>(c.pixels.size());
      c.pixels.emplace_back();
      QRect box(x, y, 1, 1);
      std::deque<QPoint> queue{QPoint(x, y)};
      c.label[size_t(y) * w + x] = id;
      while (!queue.empty()) {
        const QPoint p = queue.front();
        queue.pop_front();
        c.pixels[id].push_back(p);
        box |= QRect(p, QSize(1, 1));
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = p.x() + dx, ny = p.y() + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !pixel(img, nx, ny)) continue;
            int& l = c.label[size_t(ny) * w + nx];
            if (l < 0) {
              l = id;
              queue.emplace_back(nx, ny);
            }
          }
        }
      }
      c.boxes.push_back(box);
    }
  }
  return c;
}

// Smallest squared distance between two pixel sets.
long minSquaredDistance(const std::vector<QPoint>& a, const std::vector<QPoint>& b) {
  long best = -1;
  for (const QPoint& p : a) {
    for (const QPoint& q : b) {
      const long dx = p.x() - q.x(), dy = p.y() - q.y();
      const long d = dx * dx + dy * dy;
      if (best < 0 || d < best) best = d;
    }
  }
  return best;
}

bool kept(const BinaryImage& out, const std::vector<QPoint>& pixels) { return pixel(out, pixels[0].x(), pixels[0].y()); }

// Invariants that hold for every input, checked against the plain labelling:
// output within input; components kept or removed whole; components as large
// as the big size kept; every kept small component within reach (plus the
// one-cell slack of the distance transform) of a kept component that weighs
// enough.
void checkInvariants(const BinaryImage& in, const BinaryImage& out, const DotsPerInch& dpi, int strength,
                     const std::string& what) {
  ASSERT_EQ(in.size(), out.size()) << what;
  const SpeckleSettings s = speckleSettings(dpi, strength);
  const Components c = labelByBfs(in);
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x)
      if (pixel(out, x, y)) {
        ASSERT_TRUE(pixel(in, x, y)) << what << " new black pixel " << x << "," << y;
      }
  std::vector<bool> isKept(c.pixels.size());
  std::vector<bool> isBig(c.pixels.size());
  for (size_t i = 0; i < c.pixels.size(); ++i) {
    isKept[i] = kept(out, c.pixels[i]);
    for (const QPoint& p : c.pixels[i]) ASSERT_EQ(pixel(out, p.x(), p.y()), bool(isKept[i])) << what << " split";
    isBig[i] = c.boxes[i].width() >= s.bigSize || c.boxes[i].height() >= s.bigSize;
    if (isBig[i]) {
      EXPECT_TRUE(isKept[i]) << what << " big component removed at " << c.pixels[i][0].x() << ","
                             << c.pixels[i][0].y();
    }
  }
  for (size_t i = 0; i < c.pixels.size(); ++i) {
    if (!isKept[i] || isBig[i]) continue;
    const double weight = static_cast<double>(c.pixels[i].size());
    const double reach = std::sqrt(weight * s.reach) + 1.0;
    bool attached = false;
    for (size_t j = 0; j < c.pixels.size() && !attached; ++j) {
      if (j == i || !isKept[j]) continue;
      if (!isBig[j] && double(c.pixels[j].size()) < weight * s.minRatio) continue;
      attached = double(minSquaredDistance(c.pixels[i], c.pixels[j])) <= reach * reach;
    }
    EXPECT_TRUE(attached) << what << " small component kept without support at " << c.pixels[i][0].x() << ","
                          << c.pixels[i][0].y();
  }
}

BinaryImage blank(int w, int h) { return BinaryImage(w, h, WHITE); }

// Random page: bars and blocks of every size, specks and small blobs.
BinaryImage randomPage(int w, int h, uint32_t seed) {
  Rng rng(seed);
  BinaryImage img = blank(w, h);
  std::uniform_int_distribution<int> ux(0, w - 1), uy(0, h - 1), size(1, 12), small(1, 4), kind(0, 9);
  const int shapes = w * h / 150;
  for (int i = 0; i < shapes; ++i) {
    const int x = ux(rng), y = uy(rng);
    switch (kind(rng)) {
      case 0:
        img.fill(QRect(x, y, size(rng), 1 + small(rng) / 3), BLACK);
        break;
      case 1:
        img.fill(QRect(x, y, 1 + small(rng) / 3, size(rng)), BLACK);
        break;
      case 2:
      case 3:
        img.fill(QRect(x, y, small(rng), small(rng)), BLACK);
        break;
      default:
        setPixel(img, x, y, true);
        break;
    }
  }
  scramblePadding(img, rng);
  return img;
}

struct CountingStatus : TaskStatus {
  mutable int polls = 0;
  void checkStop() const override { ++polls; }
};

}  // namespace

TEST(SpeckleSettings, StrengthTableScalesWithResolution) {
  const struct {
    DotsPerInch dpi;
    int strength;
    double r;
    uint32_t K;
    int B;
  } cases[] = {
      {k150, 0, 0.0625, 100, 4},  // round(3.5) = 4
      {k150, 1, 0.0875, 42, 6},
      {k150, 2, 0.1125, 12, 9},   // round(8.5) = 9
      {k300, 0, 0.125, 100, 7},
      {k300, 1, 0.175, 42, 12},
      {k300, 2, 0.225, 12, 17},
      {DotsPerInch(300, 150), 0, 0.0625, 100, 4},  // the smaller value counts
      {DotsPerInch(600, 600), 2, 0.45, 12, 34},
      {k300, 3, 0, 0, 0},
      {k300, -1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const SpeckleSettings s = speckleSettings(c.dpi, c.strength);
    EXPECT_DOUBLE_EQ(s.minRatio, c.r) << c.dpi.horizontal() << " " << c.strength;
    EXPECT_EQ(s.reach, c.K) << c.dpi.horizontal() << " " << c.strength;
    EXPECT_EQ(s.bigSize, c.B) << c.dpi.horizontal() << " " << c.strength;
  }
}

TEST(SpeckleLevel, TextConversions) {
  EXPECT_EQ(speckleLevelFromString("off"), 0);
  EXPECT_EQ(speckleLevelFromString("cautious"), 1);
  EXPECT_EQ(speckleLevelFromString("normal"), 2);
  EXPECT_EQ(speckleLevelFromString("aggressive"), 3);
  EXPECT_EQ(speckleLevelFromString("Off"), 2);
  EXPECT_EQ(speckleLevelFromString(""), 2);
  const char* words[] = {"off", "cautious", "normal", "aggressive"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(speckleLevelToString(i), words[i]);
    EXPECT_EQ(speckleLevelFromString(speckleLevelToString(i)), i);
  }
  EXPECT_EQ(speckleLevelToString(4), QString());
  EXPECT_EQ(speckleLevelToString(-1), QString());
}

// At 150 dpi, strength 0: B = 4, r = 0.0625, K = 100.
TEST(SpeckleRemoval, CasesAt150DpiStrength0) {
  struct Case {
    const char* name;
    std::vector<QRect> black;
    std::vector<bool> stays;  // per rectangle
  };
  const QRect bar(10, 30, 30, 3);  // big: 30 wide
  const std::vector<Case> cases = {
      {"4x1 alone is big", {QRect(50, 50, 4, 1)}, {true}},
      {"1x4 alone is big", {QRect(50, 50, 1, 4)}, {true}},
      {"3x3 alone goes", {QRect(50, 50, 3, 3)}, {false}},
      {"speck 14 px right of the bar goes", {bar, QRect(53, 31, 1, 1)}, {true, false}},
      {"speck 7 px right of the bar stays", {bar, QRect(46, 31, 1, 1)}, {true, true}},
      // The distance between two components is that of their facing cells'
      // vectors: the white gap, one less than the coordinate difference.
      {"speck 11 px right stays (gap 10, d = 100)", {bar, QRect(50, 31, 1, 1)}, {true, true}},
      {"speck 12 px right goes (d = 121)", {bar, QRect(51, 31, 1, 1)}, {true, false}},
      {"speck 11 px below stays", {bar, QRect(20, 43, 1, 1)}, {true, true}},
      {"speck 12 px below goes", {bar, QRect(20, 44, 1, 1)}, {true, false}},
      {"i-dot 2 px over a stem stays", {QRect(30, 40, 2, 8), QRect(30, 37, 2, 2)}, {true, true}},
      {"3x3 dot 15 px from the bar stays (reach 900)", {bar, QRect(54, 30, 3, 3)}, {true, true}},
      {"speck linked through a 3x3 dot",
       {bar, QRect(54, 30, 3, 3), QRect(66, 31, 1, 1)},
       {true, true, true}},
      {"the same speck without the dot goes", {bar, QRect(66, 31, 1, 1)}, {true, false}},
      {"only small components: all go",
       {QRect(5, 5, 3, 3), QRect(10, 5, 3, 3), QRect(15, 5, 2, 1)},
       {false, false, false}},
  };
  for (const Case& c : cases) {
    BinaryImage img = blank(90, 70);
    for (const QRect& r : c.black) img.fill(r, BLACK);
    const BinaryImage out = despeckled(img, k150, 0);
    for (size_t i = 0; i < c.black.size(); ++i) {
      const QRect& r = c.black[i];
      EXPECT_EQ(out.blackPixelCount(r), c.stays[i] ? r.width() * r.height() : 0) << c.name << " #" << i;
    }
    EXPECT_EQ(out.blackPixelCount(), [&] {
      int n = 0;
      for (size_t i = 0; i < c.black.size(); ++i) n += c.stays[i] ? c.black[i].width() * c.black[i].height() : 0;
      return n;
    }()) << c.name;
    checkInvariants(img, out, k150, 0, c.name);
  }
}

TEST(SpeckleRemoval, BigSizeFollowsTheResolution) {
  // A 6 x 6 block is big at 150 dpi (B = 4) but small at 300 dpi (B = 7).
  BinaryImage img = blank(40, 40);
  img.fill(QRect(10, 10, 6, 6), BLACK);
  EXPECT_EQ(despeckled(img, k150, 0), img);
  EXPECT_EQ(despeckled(img, k300, 0).blackPixelCount(), 0);
  img.fill(QRect(10, 30, 7, 1), BLACK);  // big at 300 dpi, an anchor 14 px away (reach 36 x 100)
  EXPECT_EQ(despeckled(img, k300, 0), img);
  // Nothing is small for unknown strengths or a resolution too low for B > 1.
  const BinaryImage specks = randomPage(60, 40, 2);
  EXPECT_EQ(despeckled(specks, k300, 3), specks);
  EXPECT_EQ(despeckled(specks, k300, -5), specks);
  EXPECT_EQ(despeckled(specks, DotsPerInch(20, 20), 0), specks);  // B = round(0.47) = 0
  EXPECT_EQ(despeckled(specks, DotsPerInch(0, 0), 1), specks);
}

TEST(SpeckleRemoval, TooLightNeighbourGetsASecondLook) {
  // 300 dpi, strength 2: r = 0.225, B = 17, K = 12. On a page 3 rows high a
  // 16 x 3 block (weight 48, reach 576) has a 1-px speck (weight 1 < 0.225 x
  // 48) as its only neighbour: the speck's region spans the page. The 17 x 3
  // anchor lies beyond the speck.
  auto page = [](int anchorLeft) {
    BinaryImage img = blank(120, 3);
    img.fill(QRect(0, 0, 16, 3), BLACK);
    setPixel(img, 18, 1, true);  // gap 2: d = 4 <= 1 x 12, attached to the block
    if (anchorLeft > 0) img.fill(QRect(anchorLeft, 0, 17, 3), BLACK);
    return img;
  };
  {
    // Anchor 15 px from the block (gap 14, d = 196 <= 576): reached in the
    // second look, so the block stays, and the speck with it.
    const BinaryImage img = page(30);
    DebugImages dbg;
    const BinaryImage out = despeckled(img, k300, 2, &dbg);
    EXPECT_EQ(out, img);
    std::vector<QString> labels;
    QString label;
    for (TempFileHolder f = dbg.retrieveNext(&label); !f.isEmpty(); f = dbg.retrieveNext(&label)) {
      labels.push_back(label);
      EXPECT_EQ(QImageReader(f.path()).size(), QSize(120, 3)) << label.toStdString();
    }
    EXPECT_EQ(labels, (std::vector<QString>{"big_components_unified", "voronoi", "voronoi_special"}));
  }
  {
    // Anchor beyond the block's reach (gap 34, d = 1156 > 576): block and
    // speck go.
    const BinaryImage out = despeckled(page(50), k300, 2);
    EXPECT_EQ(out.blackPixelCount(QRect(0, 0, 50, 3)), 0);
    EXPECT_EQ(out.blackPixelCount(), 17 * 3);
  }
  // No anchor at all.
  EXPECT_EQ(despeckled(page(0), k300, 2).blackPixelCount(), 0);
  // Without the speck the block reaches the anchor in the first look.
  BinaryImage direct = page(30);
  setPixel(direct, 18, 1, false);
  DebugImages dbg;
  EXPECT_EQ(despeckled(direct, k300, 2, &dbg), direct);
  EXPECT_EQ(dbg.size(), 2u);
}

TEST(SpeckleRemoval, GeneratedPageKeepsTextAndLosesFarSpecks) {
  PageSpec spec;
  spec.size = QSize(420, 300);
  spec.specks = 40;
  spec.seed = 7;
  const GeneratedPage page = generatePage(spec);
  BinaryImage ink = page.glyphs;
  rasterOp<RopOr<RopSrc, RopDst>>(ink, page.specks);
  const BinaryImage out = despeckled(ink, k150, 0);
  // Every glyph pixel stays, i-dots and commas included.
  int lost = 0;
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) lost += pixel(page.glyphs, x, y) && !pixel(out, x, y);
  EXPECT_EQ(lost, 0);
  // Specks farther than the reach of their weight from all other ink go.
  const Components c = labelByBfs(ink);
  int farSpecks = 0;
  for (size_t i = 0; i < c.pixels.size(); ++i) {
    const QPoint p = c.pixels[i][0];
    if (!pixel(page.specks, p.x(), p.y())) continue;
    long nearest = -1;
    for (size_t j = 0; j < c.pixels.size(); ++j) {
      if (j == i) continue;
      const long d = minSquaredDistance(c.pixels[i], c.pixels[j]);
      if (nearest < 0 || d < nearest) nearest = d;
    }
    const double reach = std::sqrt(100.0 * c.pixels[i].size()) + 1.0;
    if (nearest < 0 || nearest > reach * reach) {
      ++farSpecks;
      EXPECT_FALSE(kept(out, c.pixels[i])) << p.x() << "," << p.y();
    }
  }
  EXPECT_GE(farSpecks, 10);
  checkInvariants(ink, out, k150, 0, "generated page");
}

TEST(SpeckleRemoval, InvariantsOnRandomPages) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    const BinaryImage img = randomPage(110, 80, seed);
    for (const DotsPerInch dpi : {k150, k300}) {
      BinaryImage previous;
      for (int strength = 0; strength <= 2; ++strength) {
        DebugImages dbg;
        const BinaryImage out = despeckled(img, dpi, strength, &dbg);
        const std::string what = "seed " + std::to_string(seed) + " dpi " + std::to_string(dpi.horizontal()) +
                                 " strength " + std::to_string(strength);
        checkInvariants(img, out, dpi, strength, what);
        // Padding bits are left as they were.
        const std::vector<uint32_t> a = rawWords(img), b = rawWords(out);
        const uint32_t pad = ~img.lastWordMask();
        for (int y = 0; y < img.height(); ++y) {
          const size_t last = size_t(y) * img.wordsPerLine() + img.wordsPerLine() - 1;
          EXPECT_EQ(a[last] & pad, b[last] & pad) << what;
        }
        // A stronger level removes at least what a weaker one removes, as
        // long as no second look (which can only add links) took place.
        if (!previous.isNull() && dbg.size() == 2) {
          for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
              if (pixel(out, x, y)) {
                ASSERT_TRUE(pixel(previous, x, y)) << what << " at " << x << "," << y;
              }
        }
        previous = out;
        // In place and on a copy agree.
        BinaryImage inPlace = img;
        removeSpecklesInPlace(inPlace, dpi, strength, TaskStatus());
        EXPECT_EQ(inPlace, out) << what;
      }
    }
  }
}

TEST(SpeckleRemoval, DegenerateImages) {
  for (const QSize& size : degenerateSizes()) {
    for (int fill = 0; fill < 3; ++fill) {
      BinaryImage img = size.isEmpty() ? BinaryImage() : BinaryImage(size, fill == 1 ? BLACK : WHITE);
      if (fill == 2 && !img.isNull()) img = randomBinaryImage(size.width(), size.height(), 0.3, 5);
      for (int strength = 0; strength <= 2; ++strength) {
        for (const DotsPerInch dpi : {k150, k300}) {
          DebugImages dbg;
          const BinaryImage out = despeckled(img, dpi, strength, &dbg);
          const std::string what = std::to_string(size.width()) + "x" + std::to_string(size.height()) + " fill " +
                                   std::to_string(fill);
          ASSERT_EQ(out.isNull(), img.isNull()) << what;
          if (img.isNull()) continue;
          checkInvariants(img, out, dpi, strength, what);
          if (fill == 0) {
            EXPECT_EQ(out, img) << what;
          }
          if (fill == 1) {
            // One component: it stays when B fits in the image, else it goes.
            const int B = speckleSettings(dpi, strength).bigSize;
            const bool big = size.width() >= B || size.height() >= B;
            EXPECT_EQ(out.blackPixelCount(), big ? size.width() * size.height() : 0) << what;
          }
        }
      }
    }
  }
}

TEST(SpeckleRemoval, PagesBeyondTheVectorRangeAreLeftAlone) {
  BinaryImage wide = blank(32766, 1);
  setPixel(wide, 100, 0, true);
  EXPECT_EQ(despeckled(wide, k150, 0), wide);
  BinaryImage widest = blank(32765, 1);
  setPixel(widest, 100, 0, true);
  setPixel(widest, 32764, 0, true);
  EXPECT_EQ(despeckled(widest, k150, 0).blackPixelCount(), 0);
  BinaryImage high = blank(1, 32766);
  setPixel(high, 0, 5, true);
  EXPECT_EQ(despeckled(high, k150, 0), high);
}

TEST(SpeckleRemoval, TallPageWhereTheFrameIsNearerThanTheInk) {
  // Far down a 3 x 30000 page the frame's virtual far point (about 32767
  // columns away) is nearer than the ink at the top: those cells keep label 0.
  BinaryImage img = blank(3, 30000);
  img.fill(QRect(0, 0, 1, 4), BLACK);  // big at 150 dpi
  setPixel(img, 2, 10, true);          // gap 5: stays
  setPixel(img, 1, 29990, true);       // alone at the bottom: goes
  const BinaryImage out = despeckled(img, k150, 0);
  EXPECT_EQ(out.blackPixelCount(), 5);
  EXPECT_TRUE(pixel(out, 2, 10));
  checkInvariants(img, out, k150, 0, "tall page");

  // Without the bottom speck the lower half is nearest to the far point.
  setPixel(img, 1, 29990, false);
  DebugImages dbg;
  EXPECT_EQ(despeckled(img, k150, 0, &dbg), img);
  QString label;
  TempFileHolder file = dbg.retrieveNext(&label);
  file = dbg.retrieveNext(&label);
  ASSERT_EQ(label, "voronoi");
  const QImage voronoi(file.path());
  ASSERT_EQ(voronoi.size(), QSize(3, 30000));
  EXPECT_NE(voronoi.pixel(1, 100) & 0xffffff, 0u);    // near the ink: a component's colour
  EXPECT_EQ(voronoi.pixel(1, 29000) & 0xffffff, 0u);  // label 0: the background colour
}

TEST(SpeckleRemoval, PollsTheStatusAndRunsOnManyThreads) {
  const BinaryImage img = randomPage(200, 150, 11);
  CountingStatus status;
  const BinaryImage expected = removeSpeckles(img, k150, 1, status);
  EXPECT_GE(status.polls, 7);

  std::vector<BinaryImage> results(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&, i] {
      BinaryImage mine = img;  // shares the pixels until written
      removeSpecklesInPlace(mine, k150, 1, TaskStatus());
      results[i] = mine;
    });
  }
  for (std::thread& t : threads) t.join();
  for (const BinaryImage& r : results) EXPECT_EQ(r, expected);
  EXPECT_EQ(img, randomPage(200, 150, 11));  // the shared source is untouched
}

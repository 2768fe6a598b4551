#include <gtest/gtest.h>

#include <QPainter>
#include <QTransform>
#include <QtGlobal>
#include <map>

#include "PageGenerator.h"
#include "TestKit.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/ContentBoxFinder.h"

using namespace imageproc;
using namespace imageproc::select_content;
using namespace testkit;

namespace {

struct CollectingSink : DebugSink {
  std::map<QString, QImage> images;
  std::vector<QString> order;
  void keep(const QImage& image, const QString& label) override {
    images[label] = image;
    order.push_back(label);
  }
};

ContentSource sourceOf(const QImage& image) {
  ContentSource s;
  s.image = image;
  s.pageRect = QRectF(image.rect());
  s.outline = QPolygonF(QRectF(image.rect()));
  return s;
}

// Black fraction of `image` over the pixels where `where` is black.
double blackShare(const QImage& image, const BinaryImage& where) {
  const BinaryImage bits(image, ThresholdLevel(128));
  int total = 0, black = 0;
  for (int y = 0; y < bits.height(); ++y)
    for (int x = 0; x < bits.width(); ++x)
      if (pixel(where, x, y)) {
        ++total;
        black += pixel(bits, x, y);
      }
  return total ? double(black) / total : 0.0;
}

QStringList g_warnings;
void captureWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtWarningMsg) g_warnings << text;
}

}  // namespace

TEST(ContentBox, PageOnADarkTableIsFoundInsideThePage) {
  for (double angle : {0.0, 0.6}) {
    PageSpec spec;
    spec.size = QSize(700, 900);
    spec.onTable = true;
    spec.angle = angle;
    spec.seed = 11;
    const GeneratedPage page = generatePage(spec);
    CollectingSink sink;
    const QRectF box = locateContent(sourceOf(page.image), &sink);
    ASSERT_FALSE(box.isEmpty()) << angle;
    const QRect b = box.toRect();
    // Inside the true page: every box pixel lies on the page.
    EXPECT_EQ(page.pageMask.whitePixelCount(b), 0) << angle;
    // Covers at least 95 % of it.
    EXPECT_GE(double(b.width()) * b.height(), 0.95 * page.pageMask.blackPixelCount()) << angle;
    // The shadow picture covers the table.
    ASSERT_TRUE(sink.images.count("shadows"));
    EXPECT_GE(blackShare(sink.images["shadows"], page.pageMask.inverted()), 0.95);
  }
}

TEST(ContentBox, DebugPicturesInOrder) {
  // A merged heading is a shadow away from the edge: every stage runs.
  PageSpec spec;
  spec.size = QSize(600, 700);
  spec.heading = true;
  spec.seed = 5;
  CollectingSink sink;
  locateContent(sourceOf(generatePage(spec).image), &sink);
  const std::vector<QString> expected = {"gray150", "bw150", "page_mask_applied", "hor_shadows_seed",
                                         "ver_shadows_seed", "shadows_seed", "dilated", "shadows_dilated",
                                         "shadows", "non_border_shadows", "shadows_no_holes", "ueps",
                                         "misclassified_shadows", "filtered_shadows"};
  EXPECT_EQ(QStringList(sink.order.begin(), sink.order.end()).join(' ').toStdString(),
            QStringList(expected.begin(), expected.end()).join(' ').toStdString());
  for (const auto& [label, img] : sink.images) EXPECT_EQ(img.size(), QSize(600, 700)) << label.toStdString();
}

TEST(ContentBox, PageWithoutDarkAreasGivesTheWholePage) {
  PageSpec spec;
  spec.size = QSize(500, 640);
  spec.seed = 3;
  const GeneratedPage page = generatePage(spec);
  EXPECT_EQ(locateContent(sourceOf(page.image)), QRectF(0, 0, 500, 640));
}

TEST(ContentBox, MergedHeadingIsTakenBackButASolidBarIsNot) {
  PageSpec spec;
  spec.size = QSize(600, 700);
  spec.heading = true;
  spec.seed = 5;
  const GeneratedPage page = generatePage(spec);
  EXPECT_EQ(locateContent(sourceOf(page.image)), QRectF(0, 0, 600, 700));

  // The same bar without letter holes, the text lines close under it, is a
  // shadow: the box avoids it.
  QImage solid = page.image;
  const QRect bar = page.glyphs.boundingBoxOf(BLACK).intersected(QRect(0, 0, 600, 80));
  ASSERT_GE(bar.width(), 300);
  QPainter(&solid).fillRect(bar, QColor(40, 40, 40));
  const QRectF box = locateContent(sourceOf(solid));
  ASSERT_FALSE(box.isEmpty());
  EXPECT_FALSE(box.toRect().intersects(bar));
}

// A page turned by 4 degrees on a dark desk (as the virtual camera shows it,
// at half size), its heading a solid blue bar on clean paper: the box keeps
// the heading and every text line.
TEST(ContentBox, SolidHeadingOfATurnedPageIsKept) {
  QImage picture(1296, 972, QImage::Format_RGB32);
  picture.fill(qRgb(78, 68, 62));
  const QRectF sheet(380, 100, 540, 760);
  QTransform turn;
  turn.translate(sheet.center().x(), sheet.center().y()).rotate(4.0).translate(-sheet.center().x(),
                                                                               -sheet.center().y());
  const QPolygonF heading = turn.map(QPolygonF(QRectF(sheet.left() + 60, sheet.top() + 45, 330, 30)));
  QRectF text;
  {
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(248, 247, 245));
    p.drawPolygon(turn.map(QPolygonF(sheet)));
    p.setBrush(QColor(30, 70, 160));
    p.drawPolygon(heading);
    p.setPen(QPen(QColor(40, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
    for (int row = 0; row < 18; ++row) {
      if (row % 7 == 6) continue;  // paragraph gap
      const double y = sheet.top() + 110 + 27 * row;
      const QLineF line = turn.map(QLineF(sheet.left() + 50, y, sheet.right() - 60 - 23 * (row * 37 % 7), y));
      p.drawLine(line);
      text |= QRectF(line.p1(), line.p2()).normalized();
    }
  }
  const QRectF box = locateContent(sourceOf(picture));
  ASSERT_FALSE(box.isEmpty());
  const auto where = [&box] {
    return QString("box %1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()).toStdString();
  };
  EXPECT_TRUE(box.contains(heading.boundingRect())) << where();
  EXPECT_TRUE(box.contains(text)) << where();
}

TEST(ContentBox, TextLikeShadowBands) {
  // A 28 x 16 block with letter holes: narrower than 2.5 x its band height,
  // so it is taken back without counting ridge pieces.
  auto holedBlock = [](int height) {
    BinaryImage mask(80, 60, WHITE);
    mask.fill(QRect(20, 20, 28, height), BLACK);
    for (int x = 22; x + 3 <= 46; x += 6) mask.fill(QRect(x, 20 + height / 4, 3, height / 2), WHITE);
    return mask;
  };
  BinaryImage tall = holedBlock(16);
  dropShadowAreas(tall);
  EXPECT_EQ(tall.blackPixelCount(), 0);
  // Fewer than 6 rows: never examined.
  BinaryImage low = holedBlock(4);
  const int before = low.blackPixelCount();
  dropShadowAreas(low);
  EXPECT_EQ(low.blackPixelCount(), before);
  // A solid block and a border shadow stay (the text test alone).
  BinaryImage solid(80, 60, WHITE);
  solid.fill(QRect(20, 20, 28, 16), BLACK);
  solid.fill(QRect(0, 0, 80, 5), BLACK);
  const BinaryImage solidBefore = solid;
  dropShadowAreas(solid);
  EXPECT_TRUE(solid == solidBefore);
  // The block is on clean paper: it is printed matter; the border shadow is
  // not; a block with a dark pixel 8 pixels off stays a shadow.
  BinaryImage page = solid;
  keepPrintedBlocks(solid, page);
  EXPECT_EQ(solid.blackPixelCount(), 80 * 5);
  BinaryImage nearDark = solidBefore;
  BinaryImage pageWithDot = solidBefore;
  pageWithDot.fill(QRect(55, 36, 1, 1), BLACK);  // 8 pixels right of the corner (47, 35)
  keepPrintedBlocks(nearDark, pageWithDot);
  EXPECT_TRUE(nearDark == solidBefore);
}

TEST(ContentBox, NullResolutionIsLoggedOnceAndTheSearchGoesOn) {
  PageSpec spec;
  spec.size = QSize(400, 500);
  spec.onTable = true;
  ContentSource source = sourceOf(generatePage(spec).image);
  source.nullResolution = true;
  g_warnings.clear();
  const QtMessageHandler old = qInstallMessageHandler(captureWarnings);
  const QRectF box = locateContent(source);
  qInstallMessageHandler(old);
  EXPECT_EQ(g_warnings, QStringList{"xform_150dpi.origDpi isNull "});
  EXPECT_FALSE(box.isEmpty());
}

TEST(ContentBox, FailuresGiveTheEmptyBox) {
  // Dark all over: every pixel is shadow, no rectangle is free.
  QImage dark(400, 400, QImage::Format_RGB32);
  dark.fill(qRgb(20, 20, 20));
  const QRectF none = locateContent(sourceOf(dark));
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(none, QRectF());
  // Empty page rectangle.
  ContentSource empty = sourceOf(dark);
  empty.pageRect = QRectF(10, 10, 0, 50);
  EXPECT_EQ(locateContent(empty), QRectF());
  EXPECT_EQ(locateContent(ContentSource()), QRectF());
  // Degenerate pictures do not crash.
  for (QSize s : degenerateSizes()) {
    if (s.isEmpty()) continue;
    for (QRgb c : {qRgb(255, 255, 255), qRgb(0, 0, 0)}) {
      QImage img(s, QImage::Format_RGB32);
      img.fill(c);
      const QRectF r = locateContent(sourceOf(img));
      EXPECT_TRUE(QRectF(img.rect()).contains(r) || r.isEmpty());
    }
  }
}

TEST(ContentBox, StopCheckIsPolledBetweenStages) {
  int calls = 0;
  QImage img(300, 320, QImage::Format_RGB32);
  img.fill(qRgb(230, 230, 230));
  locateContent(sourceOf(img), nullptr, [&] { ++calls; });
  EXPECT_EQ(calls, 7);
  struct Stop {};
  EXPECT_THROW(locateContent(sourceOf(img), nullptr, [] { throw Stop(); }), Stop);
}

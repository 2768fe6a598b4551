#include <gtest/gtest.h>

#include <QImageReader>
#include <map>
#include <stdexcept>

#include "PageGenerator.h"
#include "TestKit.h"
#include "imageproc/ContentBoxFinder.h"
#include "imageproc/DebugImages.h"
#include "imageproc/PageSource.h"
#include "imageproc/TaskStatus.h"

using namespace imageproc;
using namespace testkit;

namespace {

struct CountingStatus : TaskStatus {
  mutable int polls = 0;
  int throwAt = -1;
  void checkStop() const override {
    if (polls++ == throwAt) throw std::runtime_error("stop");
  }
};

}  // namespace

TEST(ContentBoxOfAPage, DeclaredThreeHundredDpiIsSearchedAtHalfSize) {
  PageSpec spec;
  spec.size = QSize(800, 1000);
  spec.onTable = true;
  spec.seed = 21;
  const GeneratedPage page = generatePage(spec);

  // As the presentation program calls it: a 300-dpi geometry over the picture.
  const PageSource plain(page.image);
  const PageSource source(plain, PageGeometry(QRectF(page.image.rect()), DotsPerInch(300, 300)));
  CountingStatus status;
  DebugImages dbg;
  const QRectF box = select_content::locateContent(status, source, &dbg);
  ASSERT_FALSE(box.isEmpty());
  EXPECT_GE(status.polls, 1);

  // Same answer as the finder given the half-size mapping directly.
  select_content::ContentSource direct;
  direct.image = plain.greyImage().image();
  direct.toPage = QTransform::fromScale(0.5, 0.5);
  direct.pageRect = QRectF(0, 0, 400, 500);
  direct.outline = QPolygonF(direct.pageRect);
  EXPECT_EQ(box, select_content::locateContent(direct));

  // Doubled, the box lies on the page and covers most of it.
  const QRect full(QPoint(int(2 * box.left()), int(2 * box.top())),
                   QPoint(int(2 * box.left() + 2 * box.width()) - 1, int(2 * box.top() + 2 * box.height()) - 1));
  EXPECT_LE(page.pageMask.whitePixelCount(full), full.width() + full.height());
  EXPECT_GE(double(full.width()) * full.height(), 0.9 * page.pageMask.blackPixelCount());

  // The intermediate pictures went to the collector at the working size.
  std::map<QString, QSize> sizes;
  QString label;
  for (TempFileHolder f = dbg.retrieveNext(&label); !f.isEmpty(); f = dbg.retrieveNext(&label)) {
    sizes[label] = QImageReader(f.path()).size();
  }
  for (const char* l : {"gray150", "bw150", "page_mask_applied", "shadows", "filtered_shadows"}) {
    ASSERT_TRUE(sizes.count(l)) << l;
    EXPECT_EQ(sizes[l], QSize(400, 500)) << l;
  }
}

TEST(ContentBoxOfAPage, StatusCanCancelAndNullPagesGiveTheEmptyBox) {
  PageSpec spec;
  spec.size = QSize(300, 400);
  const PageSource source(generatePage(spec).image);
  CountingStatus stopping;
  stopping.throwAt = 0;
  EXPECT_THROW(select_content::locateContent(stopping, source), std::runtime_error);

  const TaskStatus status;
  EXPECT_EQ(select_content::locateContent(status, PageSource(QImage())), QRectF());
  // A 96-dpi picture (QImage's default) is searched at 150 dpi: 1 x 7 -> 2 x 11.
  QImage tiny(1, 7, QImage::Format_RGB32);
  tiny.fill(Qt::white);
  QRectF box = select_content::locateContent(status, PageSource(tiny));
  EXPECT_TRUE(QRectF(0, 0, 2, 11).contains(box) && !box.isEmpty());
  // Unknown resolution: searched at the picture's own scale.
  tiny.setDotsPerMeterX(1);  // QImage ignores 0
  tiny.setDotsPerMeterY(1);
  box = select_content::locateContent(status, PageSource(tiny));
  EXPECT_TRUE(QRectF(0, 0, 1, 7).contains(box) && !box.isEmpty()) << box.x() << " " << box.y() << " " << box.width() << " " << box.height();
}

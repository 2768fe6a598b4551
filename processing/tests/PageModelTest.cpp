/*
 * Checks resolution values and their rounding, the chain of transforms between a source picture
 * and its page, the grey copy and geometry derived from a picture, the stop hooks of a task, and
 * who deletes temporary files. The geometry tests set links on a chain, then push points through
 * the combined transform and often back through the inverse, so a wrong link shows as a shifted
 * point. Setting an earlier link resets later ones, so the order of the setter calls matters. The
 * tests that touch the disk share a fixture that redirects the temporary folder, which lets them
 * compare the whole list of files left behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTransform>
#include <cmath>
#include <stdexcept>

#include "TestKit.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/DebugImages.h"
#include "imageproc/Dpi.h"
#include "imageproc/PageGeometry.h"
#include "imageproc/PageSource.h"
#include "imageproc/TaskStatus.h"
#include "imageproc/TempFileHolder.h"

using namespace imageproc;

namespace {

// The tolerance is absolute and per coordinate, because points that went through several
// multiplied matrices carry rounding errors and rarely match bit for bit.
void expectNear(const QPointF& a, const QPointF& b, const char* what) {
  EXPECT_NEAR(a.x(), b.x(), 1e-9) << what;
  EXPECT_NEAR(a.y(), b.y(), 1e-9) << what;
}

// Two opposite corners fix an axis-aligned rectangle, so a wrong width or height shows up in the
// second comparison even when the origins agree.
void expectSameRect(const QRectF& a, const QRectF& b, const char* what) {
  expectNear(a.topLeft(), b.topLeft(), what);
  expectNear(a.bottomRight(), b.bottomRight(), what);
}

// Gives four points, clockwise on a y-down picture, without repeating the first. Polygons compare
// point by point in order, so the EXPECT_EQ checks on crop areas also depend on this start corner
// and direction. The QPolygonF constructor that takes a rectangle adds a fifth closing point and
// would not match.
QPolygonF corners(const QRectF& r) {
  return QPolygonF() << r.topLeft() << r.topRight() << r.bottomRight() << r.bottomLeft();
}

// Points the tests map through a chain.
const QPointF kProbes[] = {{0, 0}, {1000, 0}, {1000, 800}, {0, 800}, {123.5, 456.25}, {999, 1}};

// Runs every test with the temporary folder pointing at a private one.
class PrivateTempDir : public ::testing::Test {
 protected:
  // The last assertion proves that the redirection took effect. On a platform where Qt does not
  // read TMPDIR the fixture stops here, instead of letting the tests look for files in the wrong
  // folder.
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    // Must be read before the variable is overwritten. The result is a null array if the variable
    // was not set, which TearDown() tells apart from one set to an empty string.
    m_oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    ASSERT_EQ(QDir::tempPath(), QDir(m_dir.path()).path());
  }
  void TearDown() override {
    // A variable that did not exist is removed again rather than set to an empty value, so later
    // tests in the same process see the environment they started with.
    if (m_oldTmp.isNull()) {
      qunsetenv("TMPDIR");
    } else {
      qputenv("TMPDIR", m_oldTmp);
    }
  }
  // Sorted by name and limited to plain files, so a test can compare the result with an exact list
  // whatever order the file system reports.
  QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }
  QString path(const QString& name) const { return m_dir.path() + "/" + name; }
  // A failed assertion leaves only this helper, not the calling test: the test is marked as failed
  // but carries on. The file is flushed and closed when f goes out of scope.
  static void touch(const QString& p) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }

  // Created with the fixture object, so before SetUp() changes TMPDIR, and deleted with its
  // contents after TearDown() has put the old value back.
  QTemporaryDir m_dir;
  QByteArray m_oldTmp;
};

}  // namespace

// Halves go towards positive infinity, so -2.5 gives -2 where std::round would give -3, while
// -2.5001 is past the half and gives -3. Values beyond the range of int stop at its limits.
TEST(Dpi, RoundingIsHalvesUpward) {
  const struct {
    double x;
    int expected;
  } cases[] = {{2.5, 3},   {-2.5, -2}, {2.4999, 2}, {-2.5001, -3}, {-0.5, 0}, {0.5, 1},
               {-1.49, -1}, {96.012, 96}, {0.0, 0},   {-7.0, -7},    {1e300, INT_MAX}, {-1e300, INT_MIN}};
  for (const auto& c : cases) EXPECT_EQ(roundHalfUp(c.x), c.expected) << c.x;
  // NaN compares false with every bound, so clamping alone does not catch it, and converting it to
  // int would be undefined. It has a result of its own.
  EXPECT_EQ(roundHalfUp(std::nan("")), 0);
}

// An inch is 0.0254 m, so 3780 dots per metre is 96.012 dpi and rounds to 96. One axis that rounds
// below 2 dpi is enough to make the whole value null, even if the other axis is fine.
TEST(Dpi, ConversionsAndNullness) {
  EXPECT_EQ(DotsPerInch(DotsPerMetre(3780, 3780)), DotsPerInch(96, 96));
  EXPECT_EQ(DotsPerInch(DotsPerMetre(11811, 5906)), DotsPerInch(300, 150));
  EXPECT_EQ(DotsPerMetre(DotsPerInch(300, 150)), DotsPerMetre(11811, 5906));  // 11811.02, 5905.51
  EXPECT_TRUE(DotsPerInch(DotsPerMetre(0, 0)).isNull());
  EXPECT_TRUE(DotsPerMetre(0, 0).isNull());
  // 59 dpm is 1.4986 dpi -> 1: null; 60 dpm is 1.524 -> 2: not null.
  EXPECT_TRUE(DotsPerMetre(59, 4000).isNull());
  EXPECT_FALSE(DotsPerMetre(60, 60).isNull());
  EXPECT_TRUE(DotsPerInch(1, 300).isNull());
  EXPECT_TRUE(DotsPerInch(300, -5).isNull());
  EXPECT_FALSE(DotsPerInch(2, 2).isNull());
  // Each null value becomes the same -1 x -1 pair, while a usable one passes through unchanged. 3
  // dots per metre is about 0.08 dpi, hence null too.
  EXPECT_EQ(DotsPerInch(1, 300).validated(), DotsPerInch(-1, -1));
  EXPECT_EQ(DotsPerInch(72, 96).validated(), DotsPerInch(72, 96));
  EXPECT_EQ(DotsPerMetre(3, 3).validated(), DotsPerMetre(-1, -1));
  EXPECT_NE(DotsPerInch(72, 96), DotsPerInch(96, 72));

  QImage img(4, 4, QImage::Format_RGB32);
  img.setDotsPerMeterX(3780);
  img.setDotsPerMeterY(11811);
  EXPECT_EQ(DotsPerInch(DotsPerMetre(img)), DotsPerInch(96, 300));
}

// The lower of the two axis resolutions becomes common to both: 200 x 100 gives 100 x 100, so x
// shrinks by 100/200 from 1000 to 500 and y stays at 800. The post-scaled resolution reads 0 x 0
// until a post-scale is set.
TEST(PageGeometry, PreScalesToTheSmallerResolution) {
  const PageGeometry g(QRectF(0, 0, 1000, 800), DotsPerInch(200, 100));
  EXPECT_EQ(g.preScaledDpi(), DotsPerInch(100, 100));
  EXPECT_EQ(g.postScaledDpi(), DotsPerInch(0, 0));
  expectSameRect(g.resultingRect(), QRectF(0, 0, 500, 800), "resulting");
  EXPECT_EQ(g.preCropArea(), corners(QRectF(0, 0, 500, 800)));
  EXPECT_EQ(g.resultingPreCropArea(), corners(QRectF(0, 0, 500, 800)));
  EXPECT_EQ(g.resultingPostCropArea(), corners(QRectF(0, 0, 500, 800)));
  expectNear(g.combinedTransform().map(QPointF(1000, 800)), QPointF(500, 800), "combined");
  for (const QPointF& p : kProbes) expectNear(g.inverseTransform().map(g.combinedTransform().map(p)), p, "inverse");
  EXPECT_EQ(g.sourceRect(), QRectF(0, 0, 1000, 800));
  EXPECT_EQ(g.sourceDpi(), DotsPerInch(200, 100));
}

TEST(PageGeometry, NullResolutionKeepsTheIdentity) {
  for (const DotsPerInch dpi : {DotsPerInch(0, 0), DotsPerInch(1, 300), DotsPerInch(300, 1)}) {
    PageGeometry g(QRectF(10, 20, 1000, 800), dpi);
    // The first pass looks at the fresh object, the second at the same object after
    // scaleToCommonDpi(), which must not have changed anything. The offset (10, 20) shows that the
    // source rectangle comes back unmoved.
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_TRUE(g.combinedTransform().isIdentity());
      EXPECT_TRUE(g.inverseTransform().isIdentity());
      EXPECT_TRUE(g.preCropArea().isEmpty());
      EXPECT_TRUE(g.postCropArea().isEmpty());
      EXPECT_TRUE(g.resultingPreCropArea().isEmpty());
      EXPECT_TRUE(g.resultingPostCropArea().isEmpty());
      EXPECT_EQ(g.resultingRect(), QRectF(10, 20, 1000, 800));
      EXPECT_EQ(g.preScaledDpi(), DotsPerInch(0, 0));
      g.scaleToCommonDpi(DotsPerInch(150, 150));  // no-op as well
    }
    g.postScaleToDpi(DotsPerInch(150, 150));  // never divides by the null resolution
    EXPECT_TRUE(g.postScaleTransform().isIdentity());
  }
  // A null target does nothing either.
  PageGeometry g(QRectF(0, 0, 600, 300), DotsPerInch(300, 300));
  const QTransform before = g.combinedTransform();
  // 1 x 150 counts as null because of its first axis, so the chain must stay exactly as it was.
  g.scaleToCommonDpi(DotsPerInch(1, 150));
  EXPECT_EQ(g.combinedTransform(), before);
}

TEST(PageGeometry, ScaleToCommonDpiHalvesA300DotPage) {
  PageGeometry g(QRectF(0, 0, 1000, 800), DotsPerInch(300, 300));
  expectSameRect(g.resultingRect(), QRectF(0, 0, 1000, 800), "before");
  g.scaleToCommonDpi(DotsPerInch(150, 150));
  EXPECT_EQ(g.preScaledDpi(), DotsPerInch(150, 150));
  expectSameRect(g.resultingRect(), QRectF(0, 0, 500, 400), "after");
  EXPECT_EQ(g.preCropArea(), corners(QRectF(0, 0, 500, 400)));
  EXPECT_EQ(g.resultingPreCropArea(), corners(QRectF(0, 0, 500, 400)));
  expectNear(g.combinedTransform().map(QPointF(1000, 800)), QPointF(500, 400), "combined");
}

TEST(PageGeometry, RescalingKeepsCropsAndRotationOnTheSource) {
  // A chain with every link set; rebasing on half the resolution must give
  // half the coordinates of the same source points.
  PageGeometry g(QRectF(0, 0, 1000, 800), DotsPerInch(300, 300));
  // A skewed quadrilateral instead of a rectangle, so that a rescale that handled only the
  // bounding box would move the probes.
  g.setPreCropArea(QPolygonF() << QPointF(100, 50) << QPointF(900, 80) << QPointF(880, 760) << QPointF(90, 700));
  g.setPostRotation(7.0);
  // Taken before the post-crop is set, since afterwards resultingRect() reports the box of that
  // crop.
  const QRectF rotated = g.resultingRect();
  g.setPostCropArea(corners(QRectF(40, 60, 600, 500)));
  const PageGeometry before = g;
  g.scaleToCommonDpi(DotsPerInch(150, 150));
  for (const QPointF& p : kProbes) {
    // Shifts must shrink along with the scale: the post-crop corner (40, 60) has to end up as (20,
    // 30), or the probes would be off by a constant.
    expectNear(g.combinedTransform().map(p), before.combinedTransform().map(p) * 0.5, "rescaled chain");
    expectNear(g.inverseTransform().map(g.combinedTransform().map(p)), p, "inverse");
  }
  expectSameRect(g.resultingRect(), QRectF(0, 0, 300, 250), "post-crop");
  // The post-rotation keeps the rotated area's box at the unrotated one's corner.
  EXPECT_NEAR(rotated.left(), 0, 1e-9);
  EXPECT_NEAR(rotated.top(), 0, 1e-9);
  EXPECT_GT(rotated.width(), 800);
}

TEST(PageGeometry, Setters) {
  // Quarter turn of a pre-scaled page lands at the origin: the turn works on
  // the pre-scaled 1000 x 400 picture, not on the 1000 x 800 source.
  PageGeometry g(QRectF(0, 0, 1000, 800), DotsPerInch(100, 200));
  g.setPreRotation(QuarterTurn(90));
  expectSameRect(g.resultingRect(), QRectF(0, 0, 400, 1000), "quarter turn");
  for (const QPointF& p : kProbes) {
    const QPointF q = g.combinedTransform().map(p);
    EXPECT_GE(q.x(), -1e-9);
    EXPECT_GE(q.y(), -1e-9);
    EXPECT_LE(q.x(), 400 + 1e-9);
    EXPECT_LE(q.y(), 1000 + 1e-9);
  }
  // The shift that brings a turned page back to the origin depends on the size being turned, so
  // the expected corner is computed with the pre-scaled 1000 x 400.
  expectNear(g.combinedTransform().map(QPointF(0, 0)), QuarterTurn(90).mapPoint(QPointF(0, 0), QSizeF(1000, 400)),
             "turned corner");

  // Post-rotation 0 and post-scaling below 2 are the identity links.
  g.setPostRotation(0.0);
  EXPECT_TRUE(g.postRotationTransform().isIdentity());
  g.postScaleToDpi(DotsPerInch(1, 1));
  EXPECT_TRUE(g.postScaleTransform().isIdentity());

  // Post-scaling to the source resolution undoes the pre-scale; to half of
  // the pre-scaled one halves the page.
  PageGeometry s(QRectF(0, 0, 1000, 800), DotsPerInch(300, 300));
  s.postScaleToDpi(DotsPerInch(150, 150));
  expectSameRect(s.resultingRect(), QRectF(0, 0, 500, 400), "post-scale");
  PageGeometry t(QRectF(0, 0, 1000, 800), DotsPerInch(200, 100));
  t.postScaleToDpi(DotsPerInch(100, 100));
  expectSameRect(t.resultingRect(), QRectF(0, 0, 500, 800), "post-scale at the pre-scaled dpi");

  // A pre-crop area moves to the origin; setting it resets the later links.
  s.setPreCropArea(corners(QRectF(100, 200, 300, 400)));
  // The page was post-scaled to half size just above. If that link survived the new pre-crop, the
  // box below would be 150 x 200 instead of 300 x 400.
  EXPECT_EQ(s.postScaledDpi(), DotsPerInch(0, 0));
  expectSameRect(s.resultingRect(), QRectF(0, 0, 300, 400), "pre-crop");
  expectNear(s.combinedTransform().map(QPointF(100, 200)), QPointF(0, 0), "pre-crop corner");
  s.setPostRotation(90.0);
  expectSameRect(s.resultingRect(), QRectF(0, 0, 400, 300), "post-rotation");
  s.setPostCropArea(corners(QRectF(10, 20, 30, 40)));
  expectSameRect(s.resultingRect(), QRectF(0, 0, 30, 40), "post-crop");

  // Single-link resets.
  s.resetPostCrop();
  // The links are taken off from the end of the chain backwards, so each check sees the state from
  // before the matching setter. Resetting the pre-crop brings back the full page polygon, not an
  // empty one.
  expectSameRect(s.resultingRect(), QRectF(0, 0, 400, 300), "reset post-crop");
  s.resetPostRotation();
  EXPECT_EQ(s.postRotation(), 0.0);
  EXPECT_TRUE(s.postRotationTransform().isIdentity());
  s.resetPostScale();
  EXPECT_TRUE(s.postScaleTransform().isIdentity());
  s.resetPreCropArea();
  EXPECT_TRUE(s.preCropTransform().isIdentity());
  EXPECT_EQ(s.preCropArea(), corners(QRectF(0, 0, 1000, 800)));
}

TEST(PageSource, BuildsGreyCopyAndGeometryFromThePicture) {
  QImage img(300, 200, QImage::Format_RGB32);
  img.fill(qRgb(200, 100, 50));
  img.setDotsPerMeterX(11811);
  img.setDotsPerMeterY(5906);
  const PageSource src(img);
  EXPECT_EQ(src.image().cacheKey(), img.cacheKey());  // shared, not copied
  ASSERT_EQ(src.greyImage().size(), QSize(300, 200));
  EXPECT_EQ(src.greyImage().scanLine(7)[9], greyLevel(qRgb(200, 100, 50)));
  EXPECT_EQ(src.geometry().sourceDpi(), DotsPerInch(300, 150));
  expectSameRect(src.geometry().resultingRect(), QRectF(0, 0, 150, 200), "pre-scaled to 150");

  const PageGeometry g(QRectF(img.rect()), DotsPerInch(300, 300));
  // Takes over both pictures of the existing source, as the equal cache keys show, but the given
  // geometry wins over the 300 x 150 stored in the picture.
  const PageSource copy(src, g);
  EXPECT_EQ(copy.image().cacheKey(), img.cacheKey());
  EXPECT_EQ(copy.greyImage().image().cacheKey(), src.greyImage().image().cacheKey());
  EXPECT_EQ(copy.geometry().sourceDpi(), DotsPerInch(300, 300));

  // The braces matter: with round ones this line would declare a function instead of an object.
  const PageSource none{QImage()};
  EXPECT_TRUE(none.greyImage().isNull());
  EXPECT_TRUE(none.geometry().sourceDpi().isNull());
}

TEST(TaskStatus, NeverStopsAndIsPolymorphic) {
  TaskStatus plain;
  plain.requestStop();
  EXPECT_FALSE(plain.stopRequested());
  EXPECT_NO_THROW(plain.checkStop());

  // Overrides all three hooks and is then queried through a const reference to the base, so the
  // test fails if one of the queries is not virtual.
  struct Cancelling : TaskStatus {
    bool stop = false;
    void requestStop() override { stop = true; }
    bool stopRequested() const override { return stop; }
    void checkStop() const override {
      if (stop) throw std::runtime_error("stopped");
    }
  } cancelling;
  const TaskStatus& base = cancelling;
  EXPECT_NO_THROW(base.checkStop());
  cancelling.requestStop();
  EXPECT_TRUE(base.stopRequested());
  EXPECT_THROW(base.checkStop(), std::runtime_error);
}

// Each block lets holders go out of scope and then looks at the disk. Moving empties the source,
// assigning or resetting deletes the file held before, and release() gives up the path without
// deleting it, so only b is left at the end.
TEST_F(PrivateTempDir, TempFileHolderOwnsExactlyOneFile) {
  touch(path("a"));
  touch(path("b"));
  touch(path("c"));
  touch(path("d"));
  {
    TempFileHolder a(path("a"));
  }
  EXPECT_FALSE(QFile::exists(path("a")));
  {
    TempFileHolder b(path("b"));
    EXPECT_EQ(b.release(), path("b"));
    EXPECT_TRUE(b.isEmpty());
  }
  EXPECT_TRUE(QFile::exists(path("b")));
  {
    TempFileHolder c(path("c"));
    TempFileHolder moved(std::move(c));
    EXPECT_TRUE(c.path().isEmpty());  // NOLINT: checking the moved-from state
    EXPECT_EQ(moved.path(), path("c"));
    TempFileHolder d(path("d"));
    d = std::move(moved);  // d's old file goes
    EXPECT_FALSE(QFile::exists(path("d")));
    EXPECT_TRUE(QFile::exists(path("c")));
    d.reset(path("b"));
    EXPECT_FALSE(QFile::exists(path("c")));
    d.release();
  }
  EXPECT_EQ(files(), QStringList{"b"});
}

TEST_F(PrivateTempDir, DebugImagesKeepsReadablePngsInOrder) {
  QImage colour(7, 5, QImage::Format_RGB32);
  // The fixed seed repeats the same picture on each run with one build. The order in which the
  // three draws are evaluated is up to the compiler, which is harmless as the picture is only
  // compared with its own saved copy.
  testkit::Rng rng(3);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) colour.setPixel(x, y, qRgb(rng() % 256, rng() % 256, rng() % 256));
  const BinaryImage bits = testkit::randomBinaryImage(33, 3, 0.5, 9);
  QString kept;
  {
    DebugImages dbg;
    dbg.keep(colour, "colour");
    dbg.keep(bits, "bits");
    dbg.keep(QImage(), "null");  // cannot be written: nothing kept, no file left
    ASSERT_EQ(dbg.size(), 2u);
    EXPECT_EQ(files().size(), 2);
    for (const QString& f : files()) {
      EXPECT_TRUE(f.startsWith("imageproc-dbg-")) << f.toStdString();
      EXPECT_TRUE(f.endsWith(".png")) << f.toStdString();
    }

    QString label;
    TempFileHolder first = dbg.retrieveNext(&label);
    EXPECT_EQ(label, "colour");
    QImageReader reader(first.path());
    EXPECT_EQ(reader.format(), "png");
    // The PNG reader chooses its own pixel format, and pictures of different formats do not
    // compare equal, so the result is converted first.
    const QImage back = reader.read().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(back, colour);

    TempFileHolder second = dbg.retrieveNext(&label);
    EXPECT_EQ(label, "bits");
    const BinaryImage bitsBack(QImage(second.path()), ThresholdLevel(128));
    EXPECT_EQ(testkit::firstDifference(bitsBack, bits), "");

    EXPECT_TRUE(dbg.retrieveNext(&label).isEmpty());
    // Three files exist when the block ends: the first goes with its holder, the second has just
    // been released, and the third is still in the queue.
    kept = second.release();
    dbg.keep(colour, "left in the queue");
  }
  // The queue's own file went with it; the released one stayed.
  EXPECT_EQ(files(), QStringList{QFileInfo(kept).fileName()});
}

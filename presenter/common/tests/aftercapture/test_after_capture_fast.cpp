// The quick Auto Process road (deskew passes on a grey copy turned by nearest
// pixels, the cut searched on the turned half-size picture, only the cut part
// of the capture turned) against the plain road it replaces: every pass on
// full colour turned copies, the whole capture turned, searched and cut.
#include "TestPage.h"
#include "presenter/AfterCapture.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

namespace {

using namespace aftercapture;

// The plain deskew plan: each pass turns the colour working copy with Qt.
DeskewPlan plainPlan(const QImage &picture, const SkewMeter &meter)
{
    DeskewPlan plan;
    imageproc::SkewResult measured = meter.measure(picture);
    if (measured.confidence < kMinConfidence || measured.angle == 0.0)
        return plan;
    QImage working = picture;
    double angle = measured.angle;
    for (;;) {
        plan.totalAngle -= angle;
        ++plan.rotations;
        working = rotatePicture(working, -angle, Qt::FastTransformation);
        if (plan.rotations >= kMaxRotations)
            break;
        measured = meter.measure(working);
        if (measured.confidence < kMinConfidence || std::abs(measured.angle) < kSettledAngle)
            break;
        angle = measured.angle;
    }
    return plan;
}

// The plain Auto Process: whole turned capture, content cut, grey background.
QImage plainAutoProcess(const QImage &picture, double *angle)
{
    const LibrarySkewMeter meter;
    const DeskewPlan plan = plainPlan(picture, meter);
    *angle = plan.totalAngle;
    QImage work = plan.rotations > 0 ? flattened(rotatePicture(picture, plan.totalAngle)) : picture;
    const QRect cut = findContentCut(work);
    if (cut.isEmpty())
        return QImage();
    return flattened(cleanBackground(work.copy(cut), AutoProcessAll));
}

// PSNR of the grey levels over the area both pictures cover (top-left aligned).
double psnr(const QImage &a, const QImage &b)
{
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    double squares = 0.0;
    long n = 0;
    for (int y = 0; y < std::min(ga.height(), gb.height()); ++y)
        for (int x = 0; x < std::min(ga.width(), gb.width()); ++x) {
            const double d = double(ga.constScanLine(y)[x]) - double(gb.constScanLine(y)[x]);
            squares += d * d;
            ++n;
        }
    if (n == 0)
        return 0.0;
    return squares == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 * n / squares);
}

// The best PSNR over shifts of up to `slack` pixels each way: the two roads
// may place the content cut a pixel or two apart.
double alignedPsnr(const QImage &a, const QImage &b, int slack)
{
    double best = 0.0;
    for (int dy = -slack; dy <= slack; ++dy)
        for (int dx = -slack; dx <= slack; ++dx) {
            const QRect inA = a.rect().intersected(b.rect().translated(dx, dy));
            if (inA.width() < 16 || inA.height() < 16)
                continue;
            best = std::max(best, psnr(a.copy(inA), b.copy(inA.translated(-dx, -dy))));
        }
    return best;
}

QImage textPhoto(double degrees, const QSize &desk)
{
    return testpage::photograph(testpage::renderPage(QSize(900, 1170), 22), degrees, desk);
}

}  // namespace

TEST(AutoProcessQuickRoad, SameAngleAndPicturesAsThePlainRoad)
{
    // Stated tolerance: the angle within 0.05 degree, the cut within 3 pixels
    // each way, the grey pictures at 40 dB PSNR or better once the cuts are
    // lined up.
    for (const double degrees : {2.5, -4.2, 0.0}) {
        const QImage photo = textPhoto(degrees, QSize(1300, 1500));
        double plainAngle = 0.0;
        const QImage plain = plainAutoProcess(photo, &plainAngle);
        const DeskewPlan plan = planDeskew(photo, LibrarySkewMeter());
        EXPECT_NEAR(plan.totalAngle, plainAngle, 0.05) << degrees;
        QImage quick = photo;
        ASSERT_EQ(autoProcess(AutoProcessAll, quick).outcome, Outcome::Done) << degrees;
        ASSERT_FALSE(plain.isNull()) << degrees;
        EXPECT_NEAR(quick.width(), plain.width(), 6) << degrees;
        EXPECT_NEAR(quick.height(), plain.height(), 6) << degrees;
        EXPECT_GE(alignedPsnr(quick, plain, 3), 40.0) << degrees << " " << quick.width() << "x" << quick.height() << " "
                                            << plain.width() << "x" << plain.height();
    }
}

TEST(AutoProcessQuickRoad, GreyCopyMeasuresAsTheColourPicture)
{
    const QImage photo = textPhoto(3.0, QSize(1100, 1300));
    const LibrarySkewMeter meter;
    const QImage grey = measuringCopy(photo);
    EXPECT_TRUE(grey.isGrayscale());
    const imageproc::SkewResult a = meter.measure(photo), b = meter.measure(grey);
    EXPECT_EQ(a.angle, b.angle);
    EXPECT_EQ(a.confidence, b.confidence);
    // Turned by nearest pixels, it measures as the colour copy Qt turns.
    const imageproc::SkewResult c = meter.measure(rotateNearest(grey, -a.angle));
    const imageproc::SkewResult d = meter.measure(rotatePicture(photo, -a.angle, Qt::FastTransformation));
    EXPECT_NEAR(c.angle, d.angle, 0.05);
}

TEST(AutoProcessQuickRoad, NearestTurnMatchesQtsPlacement)
{
    QImage grey(37, 23, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.scanLine(y)[x] = uchar(1 + (x * 7 + y * 13) % 250);
    for (const double degrees : {0.0, 1.3, -7.0, 30.0, 90.0}) {
        const QImage ours = rotateNearest(grey, degrees);
        const QImage qt = rotatePicture(grey.convertToFormat(QImage::Format_RGB32), degrees, Qt::FastTransformation);
        ASSERT_EQ(ours.size(), qt.size()) << degrees;
        EXPECT_EQ(ours.size(), rotatedSize(grey.size(), degrees)) << degrees;
        EXPECT_EQ(ours.format(), QImage::Format_Grayscale8);
        // Pixel for pixel but for a few on the edges, where the two round the
        // source position differently.
        int differ = 0, inside = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                inside += qGray(qt.pixel(x, y)) != 0;
                differ += ours.constScanLine(y)[x] != qRed(qt.pixel(x, y));
            }
        EXPECT_LE(differ, inside / 20 + 2) << degrees;
    }
    EXPECT_EQ(rotateNearest(grey, 0.0), grey);
    EXPECT_TRUE(rotateNearest(QImage(), 3.0).isNull());
    EXPECT_TRUE(rotateNearest(QImage(4, 4, QImage::Format_RGB32), 3.0).isNull());
}

TEST(AutoProcessQuickRoad, TurnedPartIsThePartOfTheTurnedPicture)
{
    const QImage photo = textPhoto(1.0, QSize(700, 800));
    for (const double degrees : {-2.5, 3.7}) {
        const QImage whole = rotatePicture(photo, degrees);
        EXPECT_EQ(whole.size(), rotatedSize(photo.size(), degrees));
        // Inside the turned picture the same pixels within rounding; over its
        // edge Qt smooths the border a little differently when it is clipped.
        const struct {
            QRect part;
            double psnr;
        } parts[] = {{QRect(40, 60, 300, 200), 50.0},
                     {QRect(0, 0, whole.width(), whole.height()), 50.0},
                     {QRect(650, 700, 60, 90), 30.0}};
        for (const auto &p : parts) {
            const QImage ours = rotatePart(photo, degrees, p.part);
            ASSERT_EQ(ours.size(), p.part.size());
            EXPECT_GE(psnr(ours, whole.copy(p.part)), p.psnr) << degrees << " " << p.part.x() << "," << p.part.y();
        }
    }
    EXPECT_TRUE(rotatePart(photo, 2.0, QRect()).isNull());
}

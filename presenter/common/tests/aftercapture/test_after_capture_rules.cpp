// Stage rules of the after-capture processing with scripted skew measurements.
#include "presenter/AfterCapture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>
#include <QTransform>
#include <QVector>

#include <cstdlib>
#include <stdexcept>
#include <vector>

using aftercapture::DeskewPlan;
using imageproc::SkewResult;

namespace {

// Answers the scripted results in turn, then the last one forever.
class ScriptedMeter : public aftercapture::SkewMeter {
public:
    // The script needs at least one entry, because measure() falls back to the last one.
    explicit ScriptedMeter(std::vector<SkewResult> script) : script_(std::move(script)) {}
    SkewResult measure(const QImage &picture) const override
    {
        sizes.push_back(picture.size());
        // The size is recorded first, so the first call has index 0. With two entries the third
        // call computes 2 and is held at 1.
        const size_t i = std::min(sizes.size() - 1, script_.size() - 1);
        return script_[i];
    }
    // Mutable because measure() is const. There is one entry a call, so the tests read both the
    // number of measurements and the size of the picture at each.
    mutable std::vector<QSize> sizes;

private:
    std::vector<SkewResult> script_;
};

// Serves two purposes: it makes a stage fail, and it shows that a run which ends without failure
// took no measurement.
class ThrowingMeter : public aftercapture::SkewMeter {
public:
    SkewResult measure(const QImage &) const override { throw std::runtime_error("measure failed"); }
};

// Black bars 4 pixels high start every 12 rows from y = 10, with white margins at both sides. A
// height of 20 or less leaves no room for a bar and gives a plain white picture.
QImage stripes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 10; y < h - 10; y += 12)
        p.fillRect(10, y, w - 20, 4, Qt::black);
    return image;
}

}  // namespace

TEST(DeskewPlan, ConfidenceDecidesWhetherThePictureTurns)
{
    struct Case {
        SkewResult first;
        int rotations;
        double total;
    };
    // The limit is inclusive: confidence 1.99 leaves the picture alone, 2.0 turns it. The total
    // has the opposite sign of the measured angle, since it is the turn that undoes the skew.
    const Case cases[] = {
        {{1.5, 1.99}, 0, 0.0},
        {{1.5, 2.0}, 1, -1.5},
        {{-0.75, 30.0}, 1, 0.75},
        {{0.0, 50.0}, 0, 0.0},  // exactly level: untouched at any confidence
        {{2.0, 0.0}, 0, 0.0},
    };
    for (const Case &c : cases) {
        // The second measurement is too weak to act on.
        ScriptedMeter meter({c.first, {0.5, 1.0}});
        const DeskewPlan plan = aftercapture::planDeskew(stripes(200, 160), meter);
        EXPECT_EQ(plan.rotations, c.rotations) << c.first.angle << " @ " << c.first.confidence;
        EXPECT_DOUBLE_EQ(plan.totalAngle, c.total) << c.first.angle << " @ " << c.first.confidence;
    }
}

TEST(DeskewPlan, PassesAddUpAndStopAtSixRotations)
{
    // The meter repeats one degree at confidence 5 however often the copy is turned, so the passes
    // never settle and only the cap ends them, at 6 x -1.0 = -6.0.
    ScriptedMeter meter({{1.0, 5.0}});
    const DeskewPlan plan = aftercapture::planDeskew(stripes(200, 160), meter);
    EXPECT_EQ(plan.rotations, 6);
    EXPECT_DOUBLE_EQ(plan.totalAngle, -6.0);
    // The first measurement plus one after each of the first five rotations.
    EXPECT_EQ(meter.sizes.size(), 6u);
    // Each pass measures the grown bounding rectangle of the working copy.
    for (size_t i = 1; i < meter.sizes.size(); ++i)
        EXPECT_GT(meter.sizes[i].width(), meter.sizes[i - 1].width());

    // A later angle within 0.2 degree settles the passes.
    ScriptedMeter settled({{1.0, 5.0}, {0.125, 9.0}});
    // Confidence 9 is well above the limit of 2, so it is the small angle alone that stops the
    // second pass.
    const DeskewPlan one = aftercapture::planDeskew(stripes(200, 160), settled);
    EXPECT_EQ(one.rotations, 1);
    EXPECT_DOUBLE_EQ(one.totalAngle, -1.0);

    // The second angle, 0.25, is above 0.2 and confident enough, so it is added: -1.0 - 0.25 =
    // -1.25. These fractions are exact in binary, which suits the exact comparison of totals.
    ScriptedMeter twoPasses({{1.0, 5.0}, {0.25, 3.0}, {0.125, 1.0}});
    const DeskewPlan two = aftercapture::planDeskew(stripes(200, 160), twoPasses);
    EXPECT_EQ(two.rotations, 2);
    EXPECT_DOUBLE_EQ(two.totalAngle, -1.25);  // the weak third angle is not applied
}

TEST(DeskewStage, TurnedPictureGrowsWithBlackCornersAndWeakOneStaysAsItWas)
{
    const QImage page = stripes(300, 200);

    QImage weak = page;
    // Just under the confidence limit. The stage still reports Done, because deciding not to turn
    // is a normal result and not a failure.
    ScriptedMeter weakMeter({{3.0, 1.99}});
    EXPECT_EQ(aftercapture::autoProcess(aftercapture::Deskew, weak, weakMeter).outcome,
              aftercapture::Outcome::Done);
    EXPECT_EQ(weak, page);

    QImage turned = page;
    // The second entry ends the passes after one turn. A 300 x 200 page turned by 3 degrees needs
    // a bounding rectangle of about 310 x 215, hence the growth checked below.
    ScriptedMeter meter({{3.0, 2.0}, {0.0, 0.0}});
    EXPECT_EQ(aftercapture::autoProcess(aftercapture::Deskew, turned, meter).outcome, aftercapture::Outcome::Done);
    EXPECT_GT(turned.width(), page.width());
    EXPECT_GT(turned.height(), page.height());
    EXPECT_FALSE(turned.hasAlphaChannel());
    // The turned page does not reach the corners of its bounding rectangle. They must be opaque
    // black, not transparent or white.
    for (const QPoint corner : {QPoint(0, 0), QPoint(turned.width() - 1, 0), QPoint(0, turned.height() - 1),
                                QPoint(turned.width() - 1, turned.height() - 1)})
        EXPECT_EQ(QColor(turned.pixel(corner)), QColor(Qt::black)) << corner.x() << "," << corner.y();
}

TEST(ContrastBoost, LevelTable)
{
    // The values fit 8 * level - 489 clamped to 0..255: 62 gives 496 - 489 = 7 and 92 gives 247,
    // while 61 would give -1 and becomes 0. The pairs sit on both sides of each end of the ramp.
    const int table[][2] = {{0, 0}, {61, 0}, {62, 7}, {77, 127}, {78, 135}, {92, 247}, {93, 255}, {255, 255}};
    for (const auto &row : table)
        EXPECT_EQ(aftercapture::boostLevel(row[0]), row[1]) << row[0];

    QImage grey(2, 1, QImage::Format_RGB32);
    // Unequal channels show that each one goes through the table by itself and keeps its place in
    // the pixel.
    grey.setPixel(0, 0, qRgb(61, 62, 92));
    grey.setPixel(1, 0, qRgb(93, 77, 0));
    const QImage boosted = aftercapture::boostContrast(grey);
    EXPECT_EQ(boosted.pixel(0, 0), qRgb(0, 7, 247));
    EXPECT_EQ(boosted.pixel(1, 0), qRgb(255, 127, 0));
}

TEST(ContentCut, DoubledBoxIncludesBothCornersAndStaysOnThePicture)
{
    struct Case {
        QRectF box;
        QSize picture;
        QRect cut;
    };
    // Both corners are doubled, the fraction is dropped, and the far corner counts as inside. In
    // the first case x runs from 20 to 2 * 110 = 220, which is 201 columns. In the second, 20.6
    // and 221.4 become 20 and 221, which is 202.
    const Case cases[] = {
        {{10, 20, 100, 50}, {1000, 1000}, {20, 40, 201, 101}},
        {{10.3, 20.7, 100.4, 50.2}, {1000, 1000}, {20, 41, 202, 101}},
        {{0, 0, 500, 400}, {1000, 800}, {0, 0, 1000, 800}},   // one past the edges: clamped
        {{250, 100, 250, 300}, {1000, 800}, {500, 200, 500, 600}},
        {{0, 0, 0, 0}, {1000, 800}, {}},                       // nothing found: no cut
        {{600, 10, 50, 50}, {1000, 800}, {}},                  // off the picture
    };
    for (const Case &c : cases)
        EXPECT_EQ(aftercapture::doubledContentCut(c.box, c.picture), c.cut)
            << c.box.x() << "," << c.box.y() << " " << c.box.width() << "x" << c.box.height();
}

TEST(AutoProcess, FailingStageLeavesThePictureAsItWas)
{
    const QImage page = stripes(300, 200);
    for (int mode : {aftercapture::Deskew, aftercapture::AutoProcessAll}) {
        QImage picture = page;
        const aftercapture::Result r = aftercapture::autoProcess(mode, picture, ThrowingMeter());
        EXPECT_EQ(r.outcome, aftercapture::Outcome::Failed);
        // The text of the exception must reach the caller through the result, and the exception
        // itself must not leave autoProcess.
        EXPECT_EQ(r.error, QStringLiteral("measure failed"));
        EXPECT_EQ(picture, page);
    }
    // The null check has to come before any measurement; otherwise the throwing meter would turn
    // the outcome into Failed.
    QImage null;
    EXPECT_EQ(aftercapture::autoProcess(aftercapture::AutoProcessAll, null, ThrowingMeter()).outcome,
              aftercapture::Outcome::NullPicture);
    // Unknown modes run no stage.
    QImage picture = page;
    EXPECT_EQ(aftercapture::autoProcess(9, picture, ThrowingMeter()).outcome, aftercapture::Outcome::Done);
    EXPECT_EQ(picture, page);
}

TEST(DeskewStage, PaintedRotationMatchesTransformedPictureThroughBmp)
{
    QImage picture = stripes(240, 180);
    {
        QPainter p(&picture);
        p.fillRect(30, 20, 60, 50, QColor(200, 40, 90));
    }
    for (double degrees : {2.5, -3.0, 0.5}) {
        // Reference: the transformed picture passed through BMP as a stage result.
        const QImage reference =
            aftercapture::throughBmp(picture.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation))
                .convertToFormat(QImage::Format_RGB32);
        const QImage ours = aftercapture::rotatePicture(picture, degrees);
        // Must stop the test on a mismatch, because the loops below read both pictures at the same
        // coordinates.
        ASSERT_EQ(ours.size(), reference.size()) << degrees;
        int far = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb a = ours.pixel(x, y), b = reference.pixel(x, y);
                // Tolerates small differences in smoothing: a pixel counts only if some channel is
                // off by more than 8, and fewer than one pixel in a hundred may be.
                far += std::abs(qRed(a) - qRed(b)) > 8 || std::abs(qGreen(a) - qGreen(b)) > 8 ||
                       std::abs(qBlue(a) - qBlue(b)) > 8;
            }
        EXPECT_LT(far, ours.width() * ours.height() / 100) << degrees;
    }
}

TEST(StageResult, FlatteningGivesTheSamePixelsAsTheBmpPassage)
{
    // The smooth turn leaves transparent corners and half-transparent edges, the pixels where
    // flattening has real work to do.
    QImage turned = stripes(120, 90).transformed(QTransform().rotate(7), Qt::SmoothTransformation);
    ASSERT_TRUE(turned.hasAlphaChannel());
    QImage grey(50, 40, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, i, i);
    grey.setColorTable(table);
    // For an indexed picture setPixel takes a table index, not a colour. The sum reaches 49 * 5 +
    // 39 * 3 = 362, so the remainder keeps it within the 256 entries.
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.setPixel(x, y, (x * 5 + y * 3) % 256);
    QImage mono = stripes(64, 48).convertToFormat(QImage::Format_Mono);
    for (const QImage &result : {turned, grey, mono, stripes(30, 20)}) {
        const QImage viaBmp = aftercapture::throughBmp(result);
        const QImage flat = aftercapture::flattened(result);
        ASSERT_FALSE(viaBmp.isNull());
        EXPECT_FALSE(flat.hasAlphaChannel());
        // The two ways may end in different formats, so both are brought to RGB32 and only the
        // colours are compared.
        EXPECT_EQ(flat.convertToFormat(QImage::Format_RGB32), viaBmp.convertToFormat(QImage::Format_RGB32))
            << result.format();
    }
}

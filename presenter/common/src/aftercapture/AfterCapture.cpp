/*
 * Straightens a captured picture, cuts it to its page and cleans its background, in that order, as
 * the mode asks. autoProcess drives the stages: planDeskew measures the tilt on a grey copy,
 * findContentCutHalf looks for the page on a half-size copy, and only then are the full-size
 * pixels turned, cut and handed to cleanBackground. The stages share no state beyond a working
 * picture. The caller's picture is replaced only after the last stage has succeeded, so a failure
 * or an empty page leaves it as it was.
 */
#include "presenter/AfterCapture.h"

#include "imageproc/BinaryImage.h"
#include "imageproc/ContentBoxFinder.h"
#include "imageproc/Dpi.h"
#include "imageproc/GreyPlane.h"
#include "imageproc/OutputColourOptions.h"
#include "imageproc/PageGeometry.h"
#include "imageproc/PageOutputBuilder.h"
#include "imageproc/PageSource.h"
#include "imageproc/SpeckleLevel.h"
#include "imageproc/TaskStatus.h"

#include <QBuffer>
#include <QPainter>
#include <QByteArray>
#include <QDebug>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

namespace aftercapture {

using namespace imageproc;

// The finder reads one-bit data, so whatever comes in is thresholded at kSkewThreshold first.
// planDeskew passes the original picture as well as its turned grey copies through here.
SkewResult LibrarySkewMeter::measure(const QImage &picture) const
{
    SkewFinder finder;
    finder.setAspectRatio(1.0);
    finder.setCoarseScale(2);
    finder.setFineScale(1);
    finder.setPrecision(0.1);
    BinaryImage bits(picture, ThresholdLevel(kSkewThreshold));
    return finder.measure(bits);
}

QImage rotatePicture(const QImage &picture, double degrees, Qt::TransformationMode filtering)
{
    if (picture.isNull())
        return picture;
    // Painted with bilinear filtering onto black: the uncovered corners come
    // out black, as a rotated picture does once its transparency is dropped.
    // The bounding rectangle of the turned picture, moved to the origin.
    const QTransform placed =
        QImage::trueMatrix(QTransform().rotate(degrees), picture.width(), picture.height());
    // toAlignedRect rounds outwards, so a fractional edge still gets a whole pixel row or column.
    // A 100 x 50 picture turned by 90 degrees gives a 50 x 100 result.
    const QRect bounds = placed.map(QPolygonF(QRectF(picture.rect()))).boundingRect().toAlignedRect();
    QImage rotated(bounds.size(), QImage::Format_RGB32);
    rotated.fill(qRgb(0, 0, 0));
    QPainter painter(&rotated);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, filtering == Qt::SmoothTransformation);
    painter.setTransform(placed);
    painter.drawImage(0, 0, picture);
    painter.end();
    return rotated;
}

// planDeskew turns this copy with rotateNearest, which gives back a null picture for anything that
// is not 8 bits deep.
QImage measuringCopy(const QImage &picture)
{
    if (picture.isNull())
        return picture;
    return toGreyPlane(picture).image();
}

// Walks over the output pixels and looks each one up in the source through the inverse transform.
// Going this way round leaves no holes, which pushing source pixels forward would.
QImage rotateNearest(const QImage &grey, double degrees)
{
    if (grey.isNull() || grey.depth() != 8)
        return QImage();
    const QTransform placed = QImage::trueMatrix(QTransform().rotate(degrees), grey.width(), grey.height());
    const QRect bounds = placed.map(QPolygonF(QRectF(grey.rect()))).boundingRect().toAlignedRect();
    QImage rotated(bounds.size(), grey.format());
    if (rotated.isNull())
        throw std::bad_alloc();
    // Indexed pixels are positions in a colour table; without the source's table the copied values
    // would have no grey assigned.
    if (grey.format() == QImage::Format_Indexed8)
        rotated.setColorTable(grey.colorTable());
    rotated.fill(0);
    const QTransform back = placed.inverted();
    const int w = grey.width(), h = grey.height(), outWidth = rotated.width();
    const uchar *source = grey.constBits();
    const qsizetype sourceLine = grey.bytesPerLine();
    // The transform is affine, so one step to the right always adds the same du and dv. Only the
    // start of each row needs the full calculation; its 0.5 terms aim at pixel centres.
    const double du = back.m11(), dv = back.m12();
    for (int y = 0; y < rotated.height(); ++y) {
        uchar *out = rotated.scanLine(y);
        // Source position of each pixel centre, stepped along the row.
        const double u0 = back.m11() * 0.5 + back.m21() * (y + 0.5) + back.dx();
        const double v0 = back.m12() * 0.5 + back.m22() * (y + 0.5) + back.dy();
        for (int x = 0; x < outWidth; ++x) {
            const double u = u0 + du * x, v = v0 + dv * x;
            // The range is tested before the casts because they cut towards zero: -0.3 would
            // become column 0 and smear the edge outwards. A position of u = 12.7, v = 3.2 takes
            // byte 12 of row 3.
            if (u >= 0.0 && v >= 0.0 && u < w && v < h)
                out[x] = source[static_cast<qsizetype>(v) * sourceLine + static_cast<int>(u)];
        }
    }
    return rotated;
}

// Gives the same area as turning the whole picture and then copying part out of it, without
// allocating the whole turned picture. part is in the coordinates of the turned picture.
QImage rotatePart(const QImage &picture, double degrees, const QRect &part)
{
    if (picture.isNull() || part.isEmpty())
        return QImage();
    // The turn applies first and the shift second. With part starting at (100, 40), the turned
    // pixel (100, 40) lands on (0, 0); swapping the factors would shift the unturned picture
    // instead.
    const QTransform placed =
        QImage::trueMatrix(QTransform().rotate(degrees), picture.width(), picture.height()) *
        QTransform::fromTranslate(-part.x(), -part.y());
    QImage rotated(part.size(), QImage::Format_RGB32);
    if (rotated.isNull())
        throw std::bad_alloc();
    rotated.fill(qRgb(0, 0, 0));
    QPainter painter(&rotated);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setTransform(placed);
    painter.drawImage(0, 0, picture);
    painter.end();
    return rotated;
}

// Uses the same matrix and rounding as rotatePicture, so the size matches what that would produce,
// without touching pixels.
QSize rotatedSize(const QSize &size, double degrees)
{
    const QTransform placed = QImage::trueMatrix(QTransform().rotate(degrees), size.width(), size.height());
    return placed.map(QPolygonF(QRectF(QRectF(QPointF(0, 0), QSizeF(size))))).boundingRect().toAlignedRect().size();
}

// Measures, turns a grey copy back by the angle found and measures again, adding up the
// corrections. Angles of 2.0 and then 0.3, if both are acted on, change the total by -2.3 in two
// rotations. The real picture is later turned once by that total, so its pixels are resampled only
// once.
DeskewPlan planDeskew(const QImage &picture, const SkewMeter &meter)
{
    DeskewPlan plan;
    if (picture.isNull())
        return plan;
    SkewResult measured = meter.measure(picture);
    // The first angle is dropped only when weak or exactly zero; kSettledAngle applies from the
    // second measurement on.
    if (measured.confidence < kMinConfidence || measured.angle == 0.0)
        return plan;
    // The working copy is only measured: its grey (the grey the one-bit
    // measuring copy is thresholded from), turned by nearest pixels.
    QImage working = measuringCopy(picture);
    double angle = measured.angle;
    for (;;) {
        plan.totalAngle -= angle;
        ++plan.rotations;
        working = rotateNearest(working, -angle);
        // Tested before measuring again, since a further angle could no longer be acted on.
        if (plan.rotations >= kMaxRotations)
            break;
        measured = meter.measure(working);
        // A weak measurement, or an angle below the finder's useful accuracy,
        // ends the passes.
        if (measured.confidence < kMinConfidence || std::abs(measured.angle) < kSettledAngle)
            break;
        angle = measured.angle;
    }
    return plan;
}

// Writes the picture as a BMP in memory and reads it back, so the result holds only what that
// format carries. It is null when either step fails.
QImage throughBmp(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    if (!picture.save(&buffer, "BMP", -1))
        return QImage();
    QImage back;
    back.loadFromData(bytes, "BMP");
    return back;
}

// A null picture passes through unchanged, which lets store recognise a stage that produced
// nothing.
QImage flattened(const QImage &picture)
{
    if (picture.isNull() || !picture.hasAlphaChannel())
        return picture;
    return picture.convertToFormat(QImage::Format_RGB32);
}

QImage deskewPicture(const QImage &picture, const SkewMeter &meter)
{
    const DeskewPlan plan = planDeskew(picture, meter);
    if (plan.rotations == 0)
        return picture;
    return rotatePicture(picture, plan.totalAngle);
}

// Works out as (c - 77) * 8 + 127, clamped to 0..255. Level 77 becomes 127, levels up to 61 become
// 0 and levels from 93 up become 255, so only a narrow band of greys survives.
int boostLevel(int c)
{
    const double boosted = std::floor((c - 127 + 50) * 8.0) + 127;
    return static_cast<int>(std::clamp(boosted, 0.0, 255.0));
}

// Each channel goes through the table on its own, so colours are pushed to extremes too: (100, 77,
// 50) becomes (255, 127, 0).
QImage boostContrast(const QImage &picture)
{
    if (picture.isNull())
        return picture;
    int table[256];
    for (int c = 0; c < 256; ++c)
        table[c] = boostLevel(c);
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgb(table[qRed(p)], table[qGreen(p)], table[qBlue(p)]);
        }
    }
    return out;
}

// Turns a box found on the half-size picture into full-size pixels. The corners are inclusive:
// left 10 and width 100 give columns 20 to 220, which is 201 columns. The intersection then trims
// this to the picture, so one 220 wide keeps columns 20 to 219.
QRect doubledContentCut(const QRectF &box, const QSize &pictureSize)
{
    if (box.isEmpty() || pictureSize.isEmpty())
        return QRect();
    const int x1 = static_cast<int>(std::trunc(2 * box.left()));
    const int y1 = static_cast<int>(std::trunc(2 * box.top()));
    const int x2 = static_cast<int>(std::trunc(2 * box.left() + 2 * box.width()));
    const int y2 = static_cast<int>(std::trunc(2 * box.top() + 2 * box.height()));
    const QRect cut(QPoint(x1, y1), QPoint(x2, y2));
    return cut.intersected(QRect(QPoint(0, 0), pictureSize));
}

namespace {

// Sides are halved as integers, so 101 becomes 50. A side of 1 would become 0 and give a null
// picture, hence the pass-through.
QImage halfSize(const QImage &picture)
{
    return picture.width() >= 2 && picture.height() >= 2
               ? picture.scaled(picture.width() / 2, picture.height() / 2, Qt::IgnoreAspectRatio,
                                Qt::SmoothTransformation)
               : picture;
}

}  // namespace

QRect findContentCut(const QImage &picture)
{
    if (picture.isNull())
        return QRect();
    // The finder sees the page at 150 dpi, half the 300 declared for the
    // picture: it is given the half-size picture declared at 150 dpi.
    return findContentCutHalf(halfSize(picture), picture.size());
}

// half is what gets searched, while pictureSize is the size of the full picture that the doubled
// box is clipped to. For a tilted picture both must already describe the turned state.
QRect findContentCutHalf(const QImage &half, const QSize &pictureSize)
{
    if (half.isNull() || pictureSize.isEmpty())
        return QRect();
    const QImage boosted = boostContrast(half);
    const PageSource source(boosted);
    const PageGeometry declared(QRectF(boosted.rect()), DotsPerInch(150, 150));
    const PageSource page(source, declared);
    const TaskStatus status;
    const QRectF box = select_content::locateContent(status, page);
    return doubledContentCut(box, pictureSize);
}

// Black-and-white mode selects one-bit output; the other modes share the colour-or-grey setting.
// What separates RemoveBackgroundColour from RemoveBackgroundGrey and AutoProcessAll is only the
// returnNormalised flag.
QImage cleanBackground(const QImage &picture, int mode)
{
    if (picture.isNull())
        return picture;
    const PageSource source(picture);
    OutputColourOptions options(mode == RemoveBackgroundBlackWhite ? BLACK_AND_WHITE : COLOUR_OR_GREY);
    options.setColourModeOptions(ColourModeOptions(false, false));
    options.setBinarisationOptions(BinarisationOptions(0));
    const bool returnNormalised = mode == RemoveBackgroundGrey || mode == AutoProcessAll;
    const PageOutputBuilder builder(DotsPerInch(150, 150), options, SPECKLES_CAUTIOUS, source.geometry());
    const PageGeometry geometry(QRectF(picture.rect()), DotsPerInch(150, 150));
    const PageSource page(source, geometry);
    const TaskStatus status;
    return builder.render(status, page, returnNormalised, nullptr, nullptr);
}

// Stops at the first pixel that differs, so the full scan is paid only by pictures that are
// uniform or nearly so. A null picture counts as uniform.
bool isUniform(const QImage &picture)
{
    if (picture.isNull())
        return true;
    const QImage image = picture.depth() == 32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = reinterpret_cast<const QRgb *>(image.constScanLine(0))[0];
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != first)
                return false;
    }
    return true;
}

namespace {

bool runsDeskew(int mode) { return mode == Deskew || mode == AutoProcessAll; }
bool runsFrame(int mode) { return mode == RemoveFrame || mode == AutoProcessAll; }
bool runsBackground(int mode)
{
    return mode == RemoveBackgroundBlackWhite || mode == RemoveBackgroundGrey || mode == RemoveBackgroundColour ||
           mode == AutoProcessAll;
}

// A stage result passed on as the next input; a null result is a failure.
void store(QImage &picture, const QImage &result, const char *stage)
{
    // The result is checked before the assignment, so a failed stage never overwrites the working
    // picture. The exception ends in autoProcess, which reports it as Outcome::Failed.
    QImage stored = flattened(result);
    if (stored.isNull())
        throw std::runtime_error(std::string(stage) + ": no picture came out");
    picture = stored;
}

}  // namespace

Result autoProcess(int mode, QImage &picture, const SkewMeter &meter)
{
    Result result;
    if (picture.isNull()) {
        result.outcome = Outcome::NullPicture;
        return result;
    }
    const bool anyStage = runsDeskew(mode) || runsFrame(mode) || runsBackground(mode);
    if (!anyStage)
        return result;
    // QImage shares its pixels until one side is written, so this costs little and keeps the
    // caller's picture intact while the stages run.
    QImage work = picture;
    try {
        // One colour all over: no page, nothing to straighten or clean.
        if (isUniform(work)) {
            result.outcome = Outcome::NoContent;
            return result;
        }
        // Stays without rotations when the mode does not deskew, and the branches below then use
        // the picture unturned.
        DeskewPlan plan;
        if (runsDeskew(mode))
            plan = planDeskew(work, meter);
        if (runsFrame(mode)) {
            // The cut is searched on the half-size picture turned by the plan;
            // only the part of the full picture inside the cut is turned.
            const QImage half = plan.rotations > 0 ? rotatePicture(halfSize(work), plan.totalAngle) : halfSize(work);
            const QSize turned = plan.rotations > 0 ? rotatedSize(work.size(), plan.totalAngle) : work.size();
            const QRect cut = findContentCutHalf(half, turned);
            if (cut.isEmpty()) {
                // No page found: nothing to cut, nor to clean.
                result.outcome = Outcome::NoContent;
                return result;
            }
            // Turning and cutting happen in one step here; cut already refers to the turned
            // picture, as rotatePart expects.
            if (plan.rotations > 0)
                store(work, rotatePart(work, plan.totalAngle, cut), "deskew");
            else
                work = work.copy(cut);
        } else if (plan.rotations > 0) {
            store(work, rotatePicture(work, plan.totalAngle), "deskew");
        }
        // Runs last, so the builder sees the picture already straightened and cut where the mode
        // asks for that.
        if (runsBackground(mode))
            store(work, cleanBackground(work, mode), "background");
    } catch (const std::exception &e) {
        result.outcome = Outcome::Failed;
        result.error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        result.outcome = Outcome::Failed;
        result.error = QStringLiteral("unknown failure");
    }
    if (result.outcome == Outcome::Failed) {
        qWarning().noquote() << "after-capture processing left the picture unchanged:" << result.error;
        return result;
    }
    // The only place where the caller's picture changes; the early returns above all leave it
    // alone.
    picture = work;
    return result;
}

Result autoProcess(int mode, QImage &picture)
{
    const LibrarySkewMeter meter;
    return autoProcess(mode, picture, meter);
}

}  // namespace aftercapture

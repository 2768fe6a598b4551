#include "presenter/AfterCapture.h"

#include "imageproc/BinaryImage.h"
#include "imageproc/ContentBoxFinder.h"
#include "imageproc/Dpi.h"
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

namespace aftercapture {

using namespace imageproc;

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

DeskewPlan planDeskew(const QImage &picture, const SkewMeter &meter)
{
    DeskewPlan plan;
    if (picture.isNull())
        return plan;
    SkewResult measured = meter.measure(picture);
    if (measured.confidence < kMinConfidence || measured.angle == 0.0)
        return plan;
    QImage working = picture;
    double angle = measured.angle;
    for (;;) {
        plan.totalAngle -= angle;
        ++plan.rotations;
        // The working copy is only measured: nearest-pixel turning is enough.
        working = rotatePicture(working, -angle, Qt::FastTransformation);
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

int boostLevel(int c)
{
    const double boosted = std::floor((c - 127 + 50) * 8.0) + 127;
    return static_cast<int>(std::clamp(boosted, 0.0, 255.0));
}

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

QRect findContentCut(const QImage &picture)
{
    if (picture.isNull())
        return QRect();
    // The finder sees the page at 150 dpi, half the 300 declared for the
    // picture: it is given the half-size picture declared at 150 dpi.
    const QImage half = picture.width() >= 2 && picture.height() >= 2
                            ? picture.scaled(picture.width() / 2, picture.height() / 2, Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation)
                            : picture;
    const QImage boosted = boostContrast(half);
    const PageSource source(boosted);
    const PageGeometry declared(QRectF(boosted.rect()), DotsPerInch(150, 150));
    const PageSource page(source, declared);
    const TaskStatus status;
    const QRectF box = select_content::locateContent(status, page);
    return doubledContentCut(box, picture.size());
}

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
    QImage work = picture;
    try {
        // One colour all over: no page, nothing to straighten or clean.
        if (isUniform(work)) {
            result.outcome = Outcome::NoContent;
            return result;
        }
        if (runsDeskew(mode)) {
            const DeskewPlan plan = planDeskew(work, meter);
            if (plan.rotations > 0)
                store(work, rotatePicture(work, plan.totalAngle), "deskew");
        }
        if (runsFrame(mode)) {
            const QRect cut = findContentCut(work);
            if (cut.isEmpty()) {
                // No page found: nothing to cut, nor to clean.
                result.outcome = Outcome::NoContent;
                return result;
            }
            work = work.copy(cut);
        }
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
    picture = work;
    return result;
}

Result autoProcess(int mode, QImage &picture)
{
    const LibrarySkewMeter meter;
    return autoProcess(mode, picture, meter);
}

}  // namespace aftercapture

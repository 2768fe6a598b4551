/*
 * Turns one camera frame into a page file and maps crops and outlines between picture sizes.
 * capturePage picks a name, joins the two sides if asked, resizes, applies the colour mode, then
 * writes a picture or a PDF. It keeps no state of its own: a kept front side lives in the caller's
 * TwoSidedScan, and the advanced counter goes back in the result for the next job to carry.
 */
#include "scanner_core/PageCapture.h"

#include "scanner_core/PageFinishing.h"
#include "scanner_core/PageWriter.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace scanner {

QRect clampedCropRect(const QRectF &crop, const QSize &scene)
{
    if (scene.isEmpty())
        return QRect();
    // int() cuts fractions towards zero. Edges are inclusive, hence the -1: x -10 and width 100
    // give -10 to 89, clamped to 0 to 89, so 90 columns remain.
    int left = int(crop.x());
    int top = int(crop.y());
    const int width = int(crop.width());
    const int height = int(crop.height());
    int right = left + width - 1;
    int bottom = top + height - 1;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, scene.width() - 1);
    bottom = std::min(bottom, scene.height() - 1);
    if (right < left || bottom < top)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Moves the corners into the cropped frame, then scales them to the page: with the crop at x 100,
// a frame 400 wide and a page 800 wide, x 150 becomes 100.
PageFound shownOutlineOnPage(const QPoint corners[4], bool shown, const QRect &crop, const QSize &croppedFrame,
                             const QSize &page)
{
    PageFound out;
    if (!shown || !corners || croppedFrame.isEmpty() || page.isEmpty())
        return out;
    const QPoint origin = crop.isEmpty() ? QPoint() : crop.topLeft();
    const QRect frame(QPoint(0, 0), croppedFrame);
    const double sx = double(page.width()) / croppedFrame.width();
    const double sy = double(page.height()) / croppedFrame.height();
    for (int i = 0; i < 4; ++i) {
        const QPoint p = corners[i] - origin;
        // One corner outside the crop rejects the whole outline; a fresh result drops the corners
        // already filled in.
        if (!frame.contains(p))
            return PageFound();
        out.corners[i] = QPoint(int(std::lround(p.x() * sx)), int(std::lround(p.y() * sy)));
    }
    out.found = true;
    return out;
}

PageCaptureResult capturePage(const PageCaptureJob &job, TwoSidedScan *sides, const ExistsFunction &exists)
{
    PageCaptureResult result;
    result.namingRule = job.namingRule;
    result.counter = job.counter;
    if (job.frame.isNull()) {
        result.error = QStringLiteral("no picture from the camera");
        return result;
    }
    const PageStem stem = nextPageStem(job.namingRule, job.counter, job.now);
    // Set before anything can fail, so a kept front side or a failed save also returns the
    // advanced counter.
    result.namingRule = stem.rule;
    result.counter = stem.counter;

    QImage page = job.frame;
    if (job.twoSided && sides) {
        if (!sides->active())
            sides->startTwoSidedScan();
        if (!sides->frontKept()) {
            // The deep copy keeps the stored front independent of the job's pixel buffer.
            sides->CapturePage1(job.frame.copy());
            result.outcome = PageCaptureResult::FrontKept;
            result.page = job.frame;
            return result;
        }
        page = composeTwoSidedPage(sides->firstSideImage(), job.frame, job.layout);
        // Ended only after the front has been read for the composition, and before saving, so a
        // failed write does not bring the front back.
        sides->endTwoSidedScan();
        result.twoSidedPage = true;
    }
    if (job.colourMode == ColourScanMode || job.colourMode == NegativeScanMode)
        page = toModelOutputSize(page, job.outputSizes, job.modelId, job.resolutionIndex);
    // Taken after joining and resizing but before the colour mode changes the pixels.
    result.captured = page;
    page = scanColourPage(page, job.colourMode);
    result.page = page;

    const QString extension = saveFormatExtension(job.format);
    const bool pdf = job.format == kPdfFormat;
    if (!QDir().mkpath(job.folder)) {
        result.error = QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(job.folder));
        return result;
    }
    result.path = pageFilePath(job.folder, job.prefix, stem.stem, extension, pdf && job.pdfByJob, exists);
    QString error;
    bool written = false;
    if (pdf && job.pdfByJob) {
        // A job PDF is only named here: the page goes to the JPEG twin, while result.path keeps
        // the PDF name.
        result.writtenPath = pendingJpegName(result.path);
        written = savePagePicture(result.writtenPath, page, job.quality, &error);
        result.pdfPending = written;
    } else if (pdf) {
        result.writtenPath = result.path;
        written = SaveImageToPDF(page, result.path, job.tempFolder, job.quality, &error);
    } else {
        result.writtenPath = result.path;
        written = savePagePicture(result.path, page, job.quality, &error);
    }
    result.outcome = written ? PageCaptureResult::Saved : PageCaptureResult::SaveFailed;
    result.error = error;
    return result;
}

}  // namespace scanner

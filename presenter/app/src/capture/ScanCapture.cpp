/*
 * Works out what a scan press should do and returns it as a plain value for the caller to carry
 * out. timedScanStep chooses between a single capture and a timed series; planScanCapture settles
 * which picture is shown, which is written and under what path.
 */
#include "pictor/ScanCapture.h"

#include "presenter/AppConfig.h"
#include "presenter/CaptureRules.h"
#include "presenter/ImageListRules.h"
#include "presenter/OcrTextName.h"

#include <QPainter>

namespace pictor {

// A two-sided scan captures at once even with the timer switched on.
TimedScanStep timedScanStep(bool timedCaptureOn, bool twoSided, bool seriesRunning)
{
    if (!timedCaptureOn || twoSided)
        return TimedScanStep::Capture;
    return seriesRunning ? TimedScanStep::CountAndCapture : TimedScanStep::StartSeries;
}

ScanCapturePlan planScanCapture(const ScanCaptureJob &job, const std::function<bool(const QString &)> &exists)
{
    ScanCapturePlan plan;
    plan.shown = job.picture;
    plan.toWrite = job.picture;
    if (job.colourMode == presenter::ColourScan && job.twoSided) {
        // The first side is only kept: the plan returns with no name and no write path, so nothing
        // is to be written yet.
        if (job.front.isNull()) {
            plan.step = ScanCapturePlan::KeepFront;
            return plan;
        }
        QPainter painter(&plan.toWrite);
        painter.drawImage(0, 0, job.front);
        painter.end();
        plan.shown = plan.toWrite;
        plan.twoSidedDone = true;
    } else if (job.colourMode == presenter::InvertedScan) {
        plan.toWrite = presenter::colourModePicture(job.picture, job.colourMode);
        plan.shown = plan.toWrite;
    } else if (job.colourMode == presenter::GreyScan || job.colourMode == presenter::BlackWhiteScan) {
        // Unlike the inverted scan, shown keeps the camera's colours here and only the written
        // picture is converted.
        plan.toWrite = presenter::colourModePicture(job.picture, job.colourMode);
    }

    const QString extension = GetImageFormatName(unsigned(job.format));
    // A capture at 14:05:09 is named with the cleaned prefix followed by 140509.
    plan.name = presenter::collisionFreePath(
        job.folder, presenter::cleanFileNameText(job.prefix) + job.now.toString(QStringLiteral("hhmmss")), extension,
        exists);
    plan.pdfPending = job.format == AppConfig::PdfFormat && job.autoProcess;
    plan.writePath = plan.pdfPending ? imagelist::pendingJpegPath(plan.name) : plan.name;
    return plan;
}

}  // namespace pictor

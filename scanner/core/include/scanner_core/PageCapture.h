#pragma once
// The plain part of capturing a page: the crop, the colour mode, two-sided
// pairing, the name and the save. The window wires the sound, the thumbnail,
// the animation and the status bar around it.

#include "scanner_core/AutoProcessing.h"
#include "scanner_core/ModelOutputSize.h"
#include "scanner_core/PageNaming.h"
#include "scanner_core/TwoSidedScan.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTime>

namespace scanner {

// The crop rectangle truncated to whole pixels, its left and top raised to 0
// and its right and bottom edges lowered to the scene's last column and row.
// Empty when nothing of it lies in the scene.
QRect clampedCropRect(const QRectF &crop, const QSize &scene);

// The outline drawn over the live frame, carried onto the page captured from
// it: moved with the crop rectangle (empty: none) and scaled from the cropped
// frame's size to the page's. Not found when none was shown, or when a corner
// lies outside the cropped frame.
PageFound shownOutlineOnPage(const QPoint corners[4], bool shown, const QRect &crop, const QSize &croppedFrame,
                             const QSize &page);

struct PageCaptureJob {
    QImage frame;           // the frame, cropped
    int colourMode = 0;     // 0 colour, 1 grey, 2 black and white, 3 negative
    bool twoSided = false;  // "Two Sided" is checked
    TwoSidedPairing layout = TwoSidedPairing::Stacked;
    QString folder;         // the folder the page is written into
    QString prefix;
    int format = 0;         // 0 jpg, 1 bmp, 2 png, 3 tif, 4 pdf
    int quality = 80;
    bool pdfByJob = false;  // the page's auto-process job writes the PDF
    int namingRule = 0;
    int counter = 0;
    QTime now;
    QString tempFolder;     // the PDF writer's scratch JPEG
    // Colour and negative pages of this model at this resolution index are
    // saved at the model's output size.
    QVector<ModelOutputSize> outputSizes;
    QString modelId;
    int resolutionIndex = 0;
};

struct PageCaptureResult {
    enum Outcome { FrontKept, Saved, SaveFailed };
    Outcome outcome = SaveFailed;
    QImage page;             // the page as saved (the front while it is kept)
    // The saved page before its colour mode: what the page's job cuts and
    // cleans before it applies the mode itself (null for a kept front).
    QImage captured;
    QString path;            // the page's name (".pdf" for PDF pages)
    QString writtenPath;     // the file written: the JPEG of a pending PDF page
    bool twoSidedPage = false;
    bool pdfPending = false;
    int namingRule = 0;      // the settings' values afterwards
    int counter = 0;
    QString error;
};

// One capture. Names the page (the counter advances also for a kept front),
// pairs the sides while two-sided scanning is on (the first capture keeps the
// front in `sides` and saves nothing), scales colour and negative pages to the
// model's output size, applies the colour mode and writes the
// page under a free name: never over an existing file. A failed write is
// reported as SaveFailed with its reason.
PageCaptureResult capturePage(const PageCaptureJob &job, TwoSidedScan *sides, const ExistsFunction &exists = {});

// A timed run: the first press starts it without a capture; each tick
// captures one page; the run ends when `pages` pages were taken.
class TimedScanRun {
public:
    void start(int pages)
    {
        active_ = true;
        count_ = 0;
        pages_ = pages;
    }
    // One tick's capture is counted; true when the run is then complete.
    bool countCapture()
    {
        ++count_;
        return count_ >= pages_;
    }
    void stop() { active_ = false; }
    bool active() const { return active_; }
    int count() const { return count_; }
    int pages() const { return pages_; }

private:
    bool active_ = false;
    int count_ = 0;
    int pages_ = 0;
};

}  // namespace scanner

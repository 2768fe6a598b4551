#pragma once
// The plain part of Pictor's scan-mode capture, as the scanner's capturePage
// is the scanner's: the timed series' step, two-sided pairing, the colour
// mode, the name and the file to write. The window gathers the picture (the
// scene's, turned, with the second camera's picture, cut to the page area)
// and wires the sound, the write, the thumbnail, the flight and the controls
// around it.

#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>

namespace pictor {

// What a capture command does while timed capture (Info22) may be on.
enum class TimedScanStep {
    Capture,           // no timed series: capture now
    StartSeries,       // the first press starts the series without a capture
    CountAndCapture,   // a running series counts this capture
};
// Timed capture is on and "Two Sided" not checked: the first press starts the
// series, every later one is counted; otherwise a plain capture.
TimedScanStep timedScanStep(bool timedCaptureOn, bool twoSided, bool seriesRunning);

struct ScanCaptureJob {
    QImage picture;              // the page as cut from the scene
    int colourMode = 0;          // presenter::CaptureColourMode
    bool twoSided = false;       // "Two Sided" is checked
    QImage front;                // the front side the scene keeps (null: none yet)
    QString folder;              // the capture folder
    QString prefix;              // the name prefix (Info2), cleaned here
    QDateTime now;
    int format = 0;              // AppConfig::Format (T2)
    bool autoProcess = false;    // after-capture processing on (Info19)
};

struct ScanCapturePlan {
    // KeepFront: the scene keeps `picture` as the front and nothing is
    // written; Write: `toWrite` goes to `writePath`.
    enum Step { KeepFront, Write };
    Step step = Write;
    QImage shown;                // the scene's picture afterwards
    QImage toWrite;
    QString name;                // the page's name (".pdf" for PDF pages)
    QString writePath;           // the file written: the JPEG of a PDF page its worker finishes
    bool pdfPending = false;     // the page's after-capture job writes the PDF
    bool twoSidedDone = false;   // the back was laid over the front: two-sided scanning ends
};

// One scan-mode capture: a colour capture with "Two Sided" keeps the first
// side and lays the front over the second; grey, black and white and
// negative pictures are written in their colour mode (the negative is also
// shown); the name is "<prefix><hhmmss>.<format>", the first free one in the
// folder; a PDF page whose after-capture job runs is written as its JPEG.
ScanCapturePlan planScanCapture(const ScanCaptureJob &job,
                                const std::function<bool(const QString &)> &exists = {});

}  // namespace pictor

#pragma once
// Rules of the scanner's camera scene as plain functions and small classes:
// frame-size lists, the stored resolution, the work-mode table, the video
// area, the page outline switch, the scanning status text, the recording
// mark and the frozen-camera watchdog.

#include "presenter/SettingsTypes.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

#include <cstdint>

namespace scanner {

// --- frame sizes -----------------------------------------------------------

// Document camera: sizes under 640 wide go; then, for each position from the
// first, every later entry with a strictly larger pixel count is exchanged
// into that position (largest first).
QVector<QSize> sortMainSizes(const QVector<QSize> &sizes);
// Second camera: the same exchange rule by height (tallest first); nothing
// is removed.
QVector<QSize> sortSecondSizes(const QVector<QSize> &sizes);
// The entry at the stored resolution index; an index outside the list falls
// back to the first entry, an empty list to `fallback`.
QSize resolutionAt(const QVector<QSize> &sizes, int index, QSize fallback);

// --- work modes ------------------------------------------------------------

// What switchMode does with the cameras and the background for a work mode.
struct SceneModeSteps {
    bool closeSecond = false;     // second camera closed first
    bool closeMain = false;       // document camera closed
    bool openMain = false;        // document camera opened again (live modes)
    bool whiteboard = false;      // picture = the desktop size, white
    bool pickPicture = false;     // open-file dialog, the file shown
    bool live = false;            // the frame is painted (modes 0 and 6)
};
// 0 scan, 1 manage, 2 edit, 4 whiteboard, 5 picture, 6 projection camera;
// any other mode (3 is not used) changes no camera.
SceneModeSteps sceneModeSteps(int mode);
// switchMode with the mode the scene is in returns at once, except mode 5,
// which always asks for a file again.
bool modeSwitchNeeded(int current, int requested);

// --- video area --------------------------------------------------------------

// The part of a W x H frame that is shown and captured: the whole frame for
// paper index 0, while the area is redefined and in projection-camera mode
// (6); page rectangle ps(index - 1) for 1..4; `previous` otherwise; always
// clamped to the frame.
QRect videoAreaFor(QSize frame, int paperIndex, bool redefining, int workMode, const PageRect pages[4],
                   const QRect &previous);
// The scene rectangle's size for an area: only in modes 0 and 6 (invalid
// otherwise), width and height exchanged at exactly +90 or -90 degrees.
QSize sceneSizeFor(const QRect &area, int workMode, double rotationAngle);
// True at exactly +90 or -90 degrees.
bool quarterTurned(double rotationAngle);
// The shown picture's angle after a quarter turn: one of -90, 0, 90, 180
// (-180 becomes 180 turning left, 270 becomes -90 turning right).
double quarterTurn(double rotationAngle, bool right);

// --- painting ----------------------------------------------------------------

struct OutlineSwitches {
    bool autoScan = false;       // A: "/Config/Info39"
    bool runActive = false;      // R: a scanning run is on
    bool autoProcess = false;    // P: "/Config/Info19"
    bool deskew = false;         // D: "/Config/Info17"
    bool boxRemoval = false;     // B: "/Config/Info18"
};
// The outline is looked up: (A and R) or (P and (D or B)).
bool outlineLookedUp(const OutlineSwitches &s);
// ... and drawn when one was found and (A or (P and B)).
bool outlineDrawn(const OutlineSwitches &s, bool hasOutline);

// The scanning-status label's text during a run; `count` pictures taken.
QString scanStatusText(bool timerScan, int count, int pages);

// The "Start Record" action's look while recording, by the clock's second.
struct RecordMark {
    QString icon;     // ":/images/rec_flash.png" on even, ":/images/rec.png" on odd seconds
    bool setText;     // "Recording" is set on odd seconds only
};
RecordMark recordMark(int second);

// --- recording ----------------------------------------------------------------

// The size the camera is opened at while it is recorded: of the camera's
// sizes those of its own shape (the shape of its largest size, within 1 %),
// `wanted` when it is one of them, else the one nearest to it (the smallest
// sum of the width and height gaps; the smaller size on a tie). `wanted`
// when the list is empty. A 4:3 camera is thus never recorded in a 16:9
// frame with black bars.
QSize recordCameraSize(const QVector<QSize> &cameraSizes, QSize wanted);
// Size of a recorded frame: the camera's frame, turned at exactly +/-90 degrees.
QSize recordFrameSize(QSize cameraFrame, double rotationAngle);
// A recorded picture: the shown frame with the second camera's picture
// scaled into `secondRect` (scene coordinates; nothing when it is empty or
// the picture is null). The frame itself is not changed.
QImage composeRecordPicture(const QImage &frame, const QImage &second, const QRectF &secondRect);

// The recorded frame rate shown while recording: frames counted since the
// window's start over the seconds it has run, restarted after 2000 ms.
class RecordRateWindow {
public:
    static constexpr int64_t kWindowMs = 2000;

    explicit RecordRateWindow(int64_t nowMs = 0) : startMs_(nowMs) {}
    void restart(int64_t nowMs)
    {
        startMs_ = nowMs;
        count_ = 0;
    }
    // One recorded frame: the rate with one decimal, "7.8" (empty
    // while no time has passed since the window's start).
    QString frameRecorded(int64_t nowMs);
    int count() const { return count_; }

private:
    int64_t startMs_;
    int count_ = 0;
};

// --- watchdog ------------------------------------------------------------------

// Reopens a document camera that stopped delivering: at each check, when more
// than the limit (2500 ms with MJPG, else 5000 ms) has passed since the last
// check and no frame came in between after a first one was shown, the camera
// is to be restarted. Every check past the limit starts a new period.
class FrameWatchdog {
public:
    static constexpr int64_t kMjpgLimitMs = 2500;
    static constexpr int64_t kLimitMs = 5000;

    explicit FrameWatchdog(int64_t nowMs = 0) : lastCheckMs_(nowMs) {}
    void frameSeen() { ++frames_; }
    // True when the camera is to be restarted now.
    bool check(int64_t nowMs, bool preferMjpg, bool firstFrameShown);
    // A new period from now (the camera was opened again).
    void restart(int64_t nowMs)
    {
        lastCheckMs_ = nowMs;
        frames_ = 0;
    }
    int framesSinceCheck() const { return frames_; }

private:
    int64_t lastCheckMs_;
    int frames_ = 0;
};

}  // namespace scanner

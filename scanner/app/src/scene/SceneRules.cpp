/*
 * Works out decisions for the scanner's scene from plain values: which camera sizes to offer and
 * record with, what a change of work mode closes and opens, how rotation swaps scene and frame
 * sides, and when the page outline is looked up and drawn. Two classes keep state between calls,
 * RecordRateWindow for the recording rate and FrameWatchdog for a camera that stops delivering.
 * Both take the time in milliseconds from the caller, so no clock is read here.
 */
#include "scanner/SceneRules.h"

#include "scanner/CameraWindowRules.h"

#include "presenter/CameraWindows.h"
#include "presenter/LiveSceneRules.h"
#include "presenter/WorkModes.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace scanner {

namespace {

// For each position from the first, every later entry that ranks strictly
// higher is exchanged into that position.
template <class Rank>
QVector<QSize> exchangeSort(QVector<QSize> sizes, Rank rank)
{
    // Entries of equal rank can still change their order, because an exchange carries an entry
    // past its equals: ranks 1a, 1b, 2 become 2, 1b, 1a.
    for (int i = 0; i < sizes.size(); ++i)
        for (int j = i + 1; j < sizes.size(); ++j)
            if (rank(sizes.at(j)) > rank(sizes.at(i)))
                std::swap(sizes[i], sizes[j]);
    return sizes;
}

}  // namespace

// Largest area first, without the sizes narrower than 640, so the result can be empty although the
// camera reported sizes. The area is computed in 64 bits to rule out overflow.
QVector<QSize> sortMainSizes(const QVector<QSize> &sizes)
{
    QVector<QSize> kept;
    for (const QSize &s : sizes)
        if (s.width() >= 640)
            kept << s;
    return exchangeSort(kept, [](const QSize &s) { return qint64(s.width()) * s.height(); });
}

// Ranks by height alone and drops nothing: 640 x 480 and 720 x 480 count as equal.
QVector<QSize> sortSecondSizes(const QVector<QSize> &sizes)
{
    return exchangeSort(sizes, [](const QSize &s) { return qint64(s.height()); });
}

// The fallback serves an empty list only. An index outside the list, such as a stored one from
// another camera, gives the first entry.
QSize resolutionAt(const QVector<QSize> &sizes, int index, QSize fallback)
{
    if (sizes.isEmpty())
        return fallback;
    if (index < 0 || index >= sizes.size())
        return sizes.first();
    return sizes.at(index);
}

// Flags are only raised here, so a mode without a case returns SceneModeSteps as constructed.
// Whiteboard and picture mode leave closeSecond alone, unlike the other listed modes.
SceneModeSteps sceneModeSteps(int mode)
{
    SceneModeSteps s;
    switch (mode) {
    case presenter::ScanMode:
        s.closeSecond = s.closeMain = s.openMain = s.live = true;
        break;
    case presenter::ManageMode:
    case presenter::EditMode:
        s.closeSecond = s.closeMain = true;
        break;
    case presenter::WhiteboardMode:
        s.closeMain = s.whiteboard = true;
        break;
    case presenter::PictureMode:
        s.closeMain = s.pickPicture = true;
        break;
    case presenter::CameraMode:
        s.closeMain = s.openMain = s.live = true;
        s.closeSecond = true;
        break;
    default:
        break;
    }
    return s;
}

// Asking for the current mode again does nothing, except for 5, which is run every time.
bool modeSwitchNeeded(int current, int requested)
{
    return requested != current || requested == 5;
}

QRect videoAreaFor(QSize frame, int paperIndex, bool redefining, int workMode, const PageRect pages[4],
                   const QRect &previous)
{
    // Mode 6 is the scanner's projection camera: the whole frame.
    return presenter::pageArea(frame.width(), frame.height(), paperIndex, redefining,
        workMode == presenter::CameraMode ? presenter::CameraMode : presenter::ScanMode,
                               pages, previous);
}

// Compares exactly and does not know 270, so angles must first be brought into range, as
// quarterTurn does.
bool quarterTurned(double rotationAngle)
{
    return rotationAngle == 90.0 || rotationAngle == -90.0;
}

// The rate is the average since the window began: 45 frames in 1500 ms give "30.0". With no time
// elapsed the text is empty, which avoids a division by zero. The text is made before the restart,
// so the frame that ends a window still reports that window.
QString RecordRateWindow::frameRecorded(int64_t nowMs)
{
    ++count_;
    const int64_t elapsed = nowMs - startMs_;
    const QString text = elapsed > 0 ? QString::number(count_ / (double(elapsed) / 1000.0), 'f', 1) : QString();
    if (elapsed > kWindowMs)
        restart(nowMs);
    return text;
}

// The result lies above -180 and up to 180: 180 turned right is 270 and becomes -90, and -90
// turned left is -180 and becomes 180.
double quarterTurn(double rotationAngle, bool right)
{
    double angle = rotationAngle + (right ? 90.0 : -90.0);
    // Any earlier angle comes back into the four quarter positions.
    angle = std::fmod(angle, 360.0);
    if (angle > 180.0)
        angle -= 360.0;
    if (angle <= -180.0)
        angle += 360.0;
    return angle;
}

// Other modes get an invalid size, which callers must tell apart from a real one.
QSize sceneSizeFor(const QRect &area, int workMode, double rotationAngle)
{
    if (workMode != presenter::ScanMode && workMode != presenter::CameraMode)
        return QSize();
    return quarterTurned(rotationAngle) ? QSize(area.height(), area.width()) : area.size();
}

bool outlineLookedUp(const OutlineSwitches &s)
{
    return (s.autoScan && s.runActive) || (s.autoProcess && (s.deskew || s.boxRemoval));
}

// Deskew alone needs the outline but does not show it. With autoScan also set it is drawn, even
// while no run is active.
bool outlineDrawn(const OutlineSwitches &s, bool hasOutline)
{
    return outlineLookedUp(s) && hasOutline && (s.autoScan || (s.autoProcess && s.boxRemoval));
}

// The count is of pages already done, so 0 of 10 asks for page 1 / 10.
QString scanStatusText(bool timerScan, int count, int pages)
{
    if (timerScan)
        return QCoreApplication::translate("DiagramScene", "Timer Scanning . . .  Please put the ( %1 / %2 ) page!")
            .arg(count + 1)
            .arg(pages);
    return QCoreApplication::translate("DiagramScene",
                                       "Auto Scanning . . .  Please use the black mat and change the page naturally!");
}

RecordMark recordMark(int second)
{
    if (second % 2 == 0)
        return {QStringLiteral(":/images/rec_flash.png"), false};
    return {QStringLiteral(":/images/rec.png"), true};
}

// Picks the camera size nearest to the wanted one among those shaped like the largest. With 3264 x
// 2448 as the largest and 1920 x 1080 wanted, 1600 x 1200 (gap 320 + 120 = 440) beats 2048 x 1536
// (128 + 456 = 584).
QSize recordCameraSize(const QVector<QSize> &cameraSizes, QSize wanted)
{
    QSize largest;
    for (const QSize &size : cameraSizes)
        if (!size.isEmpty() && (largest.isEmpty() || qint64(size.width()) * size.height() >
                                                         qint64(largest.width()) * largest.height()))
            largest = size;
    if (largest.isEmpty())
        return wanted;
    const double shape = double(largest.width()) / largest.height();
    QSize best;
    qint64 bestGap = 0;
    for (const QSize &size : cameraSizes) {
        // One percent of tolerance absorbs sizes rounded to whole pixels. The test stands before
        // the exact match, so a wanted size of another shape is not returned even if the camera
        // has it.
        if (size.isEmpty() || std::fabs(double(size.width()) / size.height() - shape) > 0.01 * shape)
            continue;
        if (size == wanted)
            return wanted;
        const qint64 gap = std::llabs(qint64(size.width()) - wanted.width()) +
                           std::llabs(qint64(size.height()) - wanted.height());
        const bool smaller = qint64(size.width()) * size.height() < qint64(best.width()) * best.height();
        // On equal gaps the smaller area wins. The largest size passes the shape test itself, so
        // best is filled by the end of the loop.
        if (best.isEmpty() || gap < bestGap || (gap == bestGap && smaller)) {
            best = size;
            bestGap = gap;
        }
    }
    return best;
}

QSize recordFrameSize(QSize cameraFrame, double rotationAngle)
{
    return quarterTurned(rotationAngle) ? cameraFrame.transposed() : cameraFrame;
}

// Without a second picture the frame comes back in its own format; otherwise the result is RGB888,
// with the second picture stretched into secondRect, given in frame pixels.
QImage composeRecordPicture(const QImage &frame, const QImage &second, const QRectF &secondRect)
{
    if (second.isNull() || secondRect.isEmpty() || frame.isNull())
        return frame;
    QImage picture = frame.convertToFormat(QImage::Format_RGB888);
    QPainter painter(&picture);
    painter.drawImage(secondRect, second);
    painter.end();
    return picture;
}

// Until more than the limit has passed it answers false and leaves the counter running. A full
// check then starts a new period whatever its result. A camera that has not shown a first frame is
// not called frozen.
bool FrameWatchdog::check(int64_t nowMs, bool preferMjpg, bool firstFrameShown)
{
    const int64_t limit = preferMjpg ? kMjpgLimitMs : kLimitMs;
    if (nowMs - lastCheckMs_ <= limit)
        return false;
    const bool frozen = frames_ < 1 && firstFrameShown;
    frames_ = 0;
    lastCheckMs_ = nowMs;
    return frozen;
}

namespace camerawin {

QRect captureButtonRect(QSize size)
{
    return QRect((size.width() - kButton) / 2, size.height() - 53, kButton, kButton);
}

// Corners are tried before the capture button and in a fixed order, so where they overlap in a
// small window the lower number wins.
int pressKind(QPoint p, QSize size, bool buttonsShown)
{
    const int w = size.width(), h = size.height();
    auto in = [p](int x, int y) { return QRect(x, y, kCorner, kCorner).contains(p); };
    if (in(0, 0))
        return 1;
    if (in(0, h - kCorner))
        return 2;
    if (in(w - kCorner, 0))
        return 3;
    if (in(w - kCorner, h - kCorner))
        return 4;
    if (buttonsShown && captureButtonRect(size).contains(p))
        return 5;
    return 0;
}

QRect dragGeometry(int kind, const QRect &g, QPoint d)
{
    return presenter::camerawindows::dragGeometry(kind, g, d);
}

}  // namespace camerawin

namespace zoom {

double stepFactor(double current, bool in)
{
    const double next = in ? current * kStep : current / kStep;
    return std::clamp(next, kMinFactor, kMaxFactor);
}

// The pen thins as the zoom grows but stays at 0.5 or more: base 0 gives 2 at factor 0.5, and at
// factor 4 the computed 0.25 becomes 0.5. The factor must not be zero.
double cropPenWidth(double baseWidth, double factor)
{
    return std::max(0.5, 1.0 / factor + baseWidth);
}

}  // namespace zoom
}  // namespace scanner

#pragma once
// After-capture processing of a page picture: deskew, frame removal and
// background cleaning with the image-processing library. Plain functions on
// QImage, usable off the GUI thread.

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include "imageproc/SkewFinder.h"

// Mode of MainWindow::AutoProcess.
using AUTO_PROCESS_MODE = int;

namespace aftercapture {

enum Mode : int {
    Deskew = 0,
    RemoveBackgroundBlackWhite = 1,  // "Remove BKG3"
    RemoveBackgroundGrey = 2,        // "Remove BKG1"
    RemoveBackgroundColour = 3,      // "Remove BKG2"
    RemoveFrame = 4,                 // "Remove Frame"
    AutoProcessAll = 5,              // "Auto Process"
};

constexpr double kMinConfidence = 2.0;
constexpr int kMaxRotations = 6;
constexpr int kSkewThreshold = 128;
// A later pass measuring less than this (degrees) leaves the angle as it is.
constexpr double kSettledAngle = 0.2;

// Measures the skew of a picture. The library's finder is the real one; tests
// put a scripted one in its place.
class SkewMeter {
public:
    virtual ~SkewMeter() = default;
    virtual imageproc::SkewResult measure(const QImage &picture) const = 0;
};

// SkewFinder with ratio 1.0, coarse 2, fine 1, accuracy 0.1 on the one-bit
// copy at threshold 128.
class LibrarySkewMeter : public SkewMeter {
public:
    imageproc::SkewResult measure(const QImage &picture) const override;
};

struct DeskewPlan {
    double totalAngle = 0.0;  // degrees to rotate the picture by
    int rotations = 0;        // passes that ran on the working copy
};

// Measures, and while the confidence stays at 2.0 or more rotates a working
// copy by minus the angle and measures again, at most six rotations; a later
// angle below 0.2 degree ends the passes.
// A first angle of exactly 0.0 or a low first confidence gives no rotation.
DeskewPlan planDeskew(const QImage &picture, const SkewMeter &meter);

// The picture rotated by `degrees` (bilinear filtering unless fast is asked
// for) into the bounding rectangle of the rotated picture; uncovered corners
// are black.
QImage rotatePicture(const QImage &picture, double degrees,
                     Qt::TransformationMode filtering = Qt::SmoothTransformation);

// The grey copy the deskew passes turn and measure: the grey levels the
// one-bit measuring copy is thresholded from, so a measure of it equals a
// measure of the picture (an Indexed8 grey picture).
QImage measuringCopy(const QImage &picture);

// An 8-bit picture turned by `degrees` into the bounding rectangle of the
// turned picture as rotatePicture places it, each pixel taking the source
// pixel under its centre (0 outside); same format and colour table.
QImage rotateNearest(const QImage &grey, double degrees);

// The part `part` (in the coordinates of rotatePicture's result) of the
// picture rotated bilinearly by `degrees`: rotatePicture(picture, degrees).copy(part)
// without turning the rest.
QImage rotatePart(const QImage &picture, double degrees, const QRect &part);

// Size of rotatePicture's result for a picture of `size`.
QSize rotatedSize(const QSize &size, double degrees);

// Deskews once by the planned total; the picture itself when no rotation is due.
QImage deskewPicture(const QImage &picture, const SkewMeter &meter);

// floor((c - 127 + 50) * 8.0) + 127, clamped to 0..255.
int boostLevel(int c);
// Every colour channel through boostLevel; 32-bit result.
QImage boostContrast(const QImage &picture);

// The content box of the 150-dpi search doubled into picture pixels, both
// corners included, clamped to the picture. Empty when the box is empty or
// lies outside the picture.
QRect doubledContentCut(const QRectF &box, const QSize &pictureSize);

// The cut rectangle of the picture found by the content search, the picture
// being taken as a 300-dpi page searched at 150 dpi (on its contrast-boosted
// half-size copy); empty when no content box was found.
QRect findContentCut(const QImage &picture);
// The same search on a given half-size picture, the cut being doubled into a
// picture of `pictureSize`. Auto Process gives it the half-size capture turned
// by the deskew angle, which needs no full-size turned picture.
QRect findContentCutHalf(const QImage &half, const QSize &pictureSize);

// The page output of the background stage for modes 1, 2, 3 and 5: one-bit
// page, evened-out grey, or colour following the evened-out grey.
QImage cleanBackground(const QImage &picture, int mode);

// True when every pixel has the same colour (a null picture too).
bool isUniform(const QImage &picture);

// The picture written as "BMP" into memory and read back (no transparency).
QImage throughBmp(const QImage &picture);
// The same pixels as throughBmp without the encoding: pictures with alpha
// flattened onto black as 32-bit RGB, others as they are.
QImage flattened(const QImage &picture);

enum class Outcome {
    Done,         // every stage of the mode ran (a stage may have had nothing to do)
    NullPicture,  // the picture was null: nothing ran
    NoContent,    // a picture of one colour, or no page found: the picture is as it was
    Failed,       // a library call failed: the picture is as it was
};

struct Result {
    Outcome outcome = Outcome::Done;
    QString error;  // what failed, for the log
};

// Runs the stages of `mode` on the picture in place: 0 deskew, 1/2/3
// background, 4 frame, 5 deskew + frame + grey background; other modes run
// nothing. On failure the picture keeps its value from before the call.
Result autoProcess(int mode, QImage &picture, const SkewMeter &meter);
Result autoProcess(int mode, QImage &picture);

}  // namespace aftercapture

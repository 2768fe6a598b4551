#pragma once
// Auto-processing of pages: straighten a page by its outline, cut it to the
// outline, clean its background through the page pipeline, and the after-scan
// job's picture work (rotation, two-sided halves and their composition,
// watermark). Plain functions on QImage, safe on any thread.

#include "scanner_core/TwoSidedScan.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace scanner {

// Values of the mode of MainWindow::AutoProcess.
enum PageProcessMode : int {
    ProcessDeskew = 0,      // "Deskew"
    ProcessBlackWhite = 1,  // "B/W Boost"
    ProcessGrey = 2,        // "Gray Boost"
    ProcessColour = 3,      // "Color Boost"
    ProcessAutoCut = 4,     // "Auto Cut": deskew, then cut
    ProcessAll = 5,         // "Auto Process": deskew, cut, grey background
};

bool runsDeskewStage(int mode);
bool runsCutStage(int mode);
bool runsBackgroundStage(int mode);

// The turn (degrees, clockwise on screen) that straightens a page whose
// outline rectangle has the angle `outlineAngle` in [-90, 0): -(90 + a) below
// -45, else -a; 0 for an angle of exactly 0.
double deskewTurnFor(double outlineAngle);

// The rectangle a page is cut to: the bounding rectangle of the outline's
// corners, or the whole picture without an outline; for half a two-sided page
// widened by height / 50 on every side (it may then reach past the picture).
QRect outlineCutRect(const QPoint corners[4], bool outlineFound, const QSize &picture, bool halfPage);

// The part of the picture under `rect`, as large as `rect`; what lies outside
// the picture is white. Null for a null picture or an empty rectangle.
QImage cutToRect(const QImage &picture, const QRect &rect);

// The halves of a two-sided page: stacked pages split into the upper and the
// lower half (h / 2 rows each, rounded down), side-by-side pages into the left
// and the right half.
struct PageHalves {
    QImage first;
    QImage second;
};
PageHalves splitTwoSidedPage(const QImage &page, TwoSidedPairing layout);

// Where the processed halves go. Stacked: a canvas 2 W wide (W the wider half)
// and h1 + 2 h2 high, each half centred in its half of the canvas. Side by
// side: the sum of the widths by the larger height, both vertically centred.
struct HalvesLayout {
    QSize canvas;
    QPoint first;
    QPoint second;
};
HalvesLayout halvesLayout(const QSize &first, const QSize &second, TwoSidedPairing layout);
// The halves drawn on a white canvas as halvesLayout places them.
QImage composeHalves(const QImage &first, const QImage &second, TwoSidedPairing layout);

// The page's outline found once on the picture as captured.
struct PageFound {
    bool found = false;
    QPoint corners[4];
    float angle = 0.0f;  // the outline rectangle's angle
};
PageFound findPage(const QImage &picture);

// How far a whole page's cut lies inside its outline on every side: 0.3 % of
// the shorter side, at least 2 pixels (none for a page of under 4 insets).
// The outline runs along the page's edge, whose pixels are part desk.
int pageEdgeInset(const QSize &page);

// The page inside its four corners, straightened to a rectangle as large as
// its mean sides (a keystone comes out square, a turned page upright; no
// turn of more than 45 degrees), less pageEdgeInset on every side. For half
// a two-sided page widened by height / 50 on every side instead; past the
// picture's edge it is white.
QImage straightenPage(const QImage &picture, const QPoint corners[4], bool halfPage);

enum class StageOutcome {
    Done,         // every stage of the mode ran (a stage may have found nothing to change)
    NullPicture,  // nothing ran
    Failed,       // the pipeline failed (out of memory): the picture is as it was
};

// The stages of `mode` on the picture, in place: the outline found once on
// the picture as given, then the cut to it, straightened (4, 5) or the turn
// alone (0), then background removal (1 black and white; 2, 3, 5 grey,
// colour, grey). `halfPage` widens the cut. On failure (std::bad_alloc from
// the pipeline included) the picture keeps its value from before the call.
// `shown`, when given and found, is the outline the user saw on this picture
// (in its coordinates): the cut takes it when the search on the picture
// itself finds none.
StageOutcome autoProcessPicture(int mode, QImage &picture, bool halfPage = false, const PageFound *shown = nullptr);

// The after-scan switches, taken once when a job starts.
struct PageJobSwitches {
    bool rotate = false;      // "Rotate"
    int angle = 0;            // its angle, degrees
    bool deskew = false;      // "Deskew"
    bool cut = false;         // "Auto Cut"
    bool background = false;  // "Color Boost"
    bool watermark = false;   // "Add Watermark"
    QString watermarkText;
    // The page's colour mode (ScanColourMode), applied after the cut and the
    // cleaning, when the job is given the page as captured: the outline is
    // found on the camera's colours, not on an inverted or binarised page.
    int colourMode = 0;
    // Whether the job writes the picture again.
    bool anyChange() const { return rotate || deskew || cut || background || watermark; }
};

// The outline the user saw on a picture, carried through its turn by
// `degrees` (as QImage::transformed turns it): the corners as they lie on the
// turned picture.
PageFound turnedOutline(const PageFound &shown, const QSize &picture, int degrees);

// The processing of one half or one whole page: rotate, then the cut
// (straightened) or deskew alone, then the colour background. `shown` is the
// outline the user saw on the picture before the rotation (see
// autoProcessPicture).
StageOutcome processPagePart(QImage &picture, const PageJobSwitches &switches, bool halfPage,
                             const PageFound *shown = nullptr);

// The picture work of one job: split a two-sided page, process each part,
// compose, apply the colour mode, add the watermark. Null (nothing to save)
// when a stage failed. `shown` (a whole page only) as for processPagePart.
QImage processScannedPage(const QImage &page, const PageJobSwitches &switches, bool twoSided,
                          TwoSidedPairing layout, const PageFound *shown = nullptr);

}  // namespace scanner

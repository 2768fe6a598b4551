#pragma once
// The work modes' bars as data: what each mode puts into the top, side, font,
// tools and pointer bars and into the status bar, and which status-bar
// widgets it shows, hides, enables and disables afterwards. Entries are the
// window's member names; "|" is a separator.

#include <QStringList>
#include <QVector>

#include <functional>

namespace pictor {

struct ModeBars {
    int mode = -1;
    // Modes 0 to 2 rebuild the top bar and show the mode bar; the others hide
    // both and use the drawing set for the floating bars.
    bool drawingSet = false;
    QStringList topBar;
    QStringList sideBar;
    // Added to the status bar in this order (after the common removals).
    QStringList statusBar;
    // Made visible right after it is added.
    QStringList visibleOnAdd;
    // Then, in this order: shown, hidden, enabled, disabled.
    QStringList shown;
    QStringList hidden;
    QStringList enabled;
    QStringList disabled;
};

// The table row of a mode; null for a value that is no work mode.
const ModeBars *modeBars(int mode);
// Every work mode, in ascending order.
QVector<int> workModes();

// The drawing set of the projection, compare, desktop and presentation modes.
QStringList drawingSetFontBar();
QStringList drawingSetToolsBar();
QStringList drawingSetPointerBar();

// Taken out of the status bar, in this order, at every mode change.
QStringList statusBarRemovals();
// The seven view buttons of the status bar.
QStringList viewButtons();
// The controls that two-sided capture disables.
QStringList twoSidedControls();

// Screens at least this wide get the large status-bar controls.
constexpr int kLargeScreenWidth = 3000;
bool isLargeScreen(int screenWidth);

// USB product ids of the document cameras whose live picture is turned right
// (not left) when the projection camera mode is entered.
const QVector<int> &turnRightProductIds();
// True: turn right; false: turn left.
bool startTurnsRight(int productId, const QVector<int> &turnRightIds = turnRightProductIds());

// The suite's own virtual camera (its default product id).
constexpr int kVirtualCameraProductId = 0x5643;
// USB product ids of the cameras whose picture comes upright: not turned at
// all when the projection camera mode is entered.
const QVector<int> &uprightProductIds();
enum class StartTurn { Left, Right, None };
// The turn of the live picture on entering the projection camera mode: none
// for an upright model, right for a listed one, left for any other.
StartTurn startTurn(int productId, const QVector<int> &turnRightIds = turnRightProductIds(),
                    const QVector<int> &uprightIds = uprightProductIds());

// The icon size of the side bar: the largest of 24, 20 and 16 pixels at
// which its tools need no more than `room` pixels (`heightAt` gives the bar's
// height for an icon size); 16 when none fits.
int sideBarIconSize(const std::function<int(int)> &heightAt, int room);

}  // namespace pictor

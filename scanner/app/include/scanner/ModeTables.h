#pragma once
// The work modes and the bars each one fills, as plain data. Entries are the
// object names of actions and tool-bar widgets; "|" is a separator.

#include "presenter/BarLooks.h"
#include "presenter/WorkModes.h"

#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <functional>
#include <vector>

namespace scanner {

// The modes the scanner knows, numbered as Pictor's.
using presenter::WorkMode;
using presenter::ScanMode;
using presenter::ManageMode;
using presenter::EditMode;
using presenter::WhiteboardMode;
using presenter::PictureMode;
using presenter::CameraMode;

bool isProjectionMode(int mode);

enum class DockPlace { Right, Bottom, Unchanged, Removed };

struct ModeLayout {
    int mode;
    QStringList mainBar;        // empty and hidden for the projection modes
    QStringList sideBar;
    bool sideDockShown;
    DockPlace imageList;
    DockPlace folderDock;
    bool statusBarShown;
    bool cameraControls;        // the camera controls come from the driver
    bool textWidgetsInStatusBar;
    bool changesBackground;
    QPalette::ColorRole background;
};

// The layout of a mode (0, 1, 2, 4, 5, 6); scan's for any other value.
ModeLayout modeLayout(int mode);

// The projection layouts' floating bars.
QStringList projectionFontBar();
QStringList projectionDrawBar();
QStringList projectionPointerBar();
// The whiteboard's background buttons, and the drawing bar of a projection
// mode: the whiteboard's also carries them.
QStringList whiteboardBackgroundButtons();
QStringList projectionDrawBarFor(int mode);
// The full-screen bar.
QStringList fullScreenBar();
// The bars built at construction (replaced by the first layout).
QStringList initialDrawBar();
QStringList initialPointerBar();
QStringList scanRunBar();

// The ten text and drawing widgets of edit mode, in status-bar order.
QStringList editStatusWidgets();
// The camera controls hidden by the manage and edit layouts.
QStringList cameraControlWidgets();
// The controls shown and hidden by the "Video Set" button.
QStringList videoSettingWidgets();
// The controls disabled while recording.
QStringList controlsDisabledWhileRecording();
// Scan actions disabled until the first camera frame is shown.
QStringList actionsNeedingAFrame();

// The main bar's looks, shared with Pictor's top bar.
using presenter::BarLook;
using presenter::firstFittingLook;
using presenter::mainBarLooks;
using presenter::twoLineText;
// The side bar's icon sizes, from the largest.
std::vector<int> sideBarIconSizes();
// The projection layouts' floating bars' icon sizes, from the largest: a bar
// taller than the screen's work area takes smaller icons.
std::vector<int> floatingBarIconSizes();

// The mode button checked for a mode; empty for the projection modes.
QString modeButtonFor(int mode);

// Where a dialog of `dialog` size opens: centred over its owner's frame and
// kept inside the screen's work area, the same place every time.
QPoint dialogPositionOver(const QRect &owner, const QSize &dialog, const QRect &screen);

}  // namespace scanner

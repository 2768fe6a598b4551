// The work modes' bars as data.
#include "pictor/ModeTables.h"
#include "presenter/WorkModes.h"

#include <algorithm>

namespace pictor {

namespace {

// Used three times: in the compare row's status bar, in its shown list and in statusBarRemovals().
// A pane count added here reaches all three at once.
QStringList compareButtons()
{
    return {"compare1Btn", "compare2Btn", "compare3Btn", "compare4Btn", "compare8Btn", "compare16Btn"};
}

// Appending a row copies it, so one variable can serve several modes by changing only its mode
// between appends. A list that a row does not set keeps whatever ModeBars gives it by default.
QVector<ModeBars> buildTable()
{
    QVector<ModeBars> table;

    ModeBars scan;
    scan.mode = presenter::ScanMode;
    scan.topBar = QStringList{"colorScanAct", "grayScanAct", "bwScanAct",   "negativeScanAct", "|", "secondCameraAct",
                   "|",            "selectAreaBarAct", "|",      "settingsBarAct",  "aboutAct"};
    scan.sideBar = QStringList{"zoomOutBarAct", "zoomInBarAct", "fitViewBarAct", "fullSizeBarAct", "turnLeftBarAct",
                    "turnRightBarAct"};
    scan.statusBar = QStringList{"statusInfoLabel", "videoSetBtn"};
    // The four colour actions and secondCameraAct are in this row's top bar too, so they are
    // placed and disabled at once. startRecordAct and twoSidedAct are in none of its bars and are
    // only disabled.
    scan.disabled = QStringList{"colorScanAct",   "grayScanAct", "bwScanAct",      "negativeScanAct",
                     "startRecordAct", "twoSidedAct", "secondCameraAct"};
    scan.shown = QStringList{"videoSetBtn"};
    scan.hidden = QStringList{"outputSizeCombo", "lockBtn", "captureBtn", "highDefinitionBtn", "highSpeedBtn"};
    table << scan;

    ModeBars manage;
    manage.mode = presenter::ManageMode;
    manage.topBar = QStringList{"zoomOutBarAct",   "zoomInBarAct", "fullSizeBarAct", "fitViewBarAct", "turnLeftBarAct",
                     "turnRightBarAct", "|",            "settingsBarAct", "aboutAct"};
    manage.sideBar = QStringList{"restoreAct"};
    manage.statusBar = QStringList{"statusInfoLabel"};
    manage.shown = QStringList{"statusInfoLabel"};
    table << manage;

    ModeBars edit;
    edit.mode = presenter::EditMode;
    edit.topBar = QStringList{"saveAct",       "saveAsAct",     "exportAct",      "printAct",   "|",
                   "deskewAct",     "removeFrameAct", "selectAreaBarAct", "cropAct", "removeBkg1Act",
                   "removeBkg2Act", "autoProcessAct", "|",              "restoreAct", "|",
                   "settingsBarAct", "aboutAct"};
    edit.sideBar = QStringList{"ellipseBarAct",  "rectBarAct",      "triangleBarAct", "freeHandBarAct", "textBarAct",
                    "eraserBarAct",   "eraseSizeBarAct", "moveToolAct",    "deleteItemAct",  "clearBarAct",
                    "|",              "turnLeftBarAct",  "turnRightBarAct", "fitViewBarAct", "fullSizeBarAct",
                    "zoomOutBarAct",  "zoomInBarAct",    "mirrorHAct",     "mirrorVAct"};
    edit.statusBar = QStringList{"fontCombo",    "fontSizeCombo", "textColorBtn", "boldBtn",     "italicBtn",
                      "underlineBtn", "lineColorBtn",  "fillColorBtn", "lineSizeBtn", "transparencyBtn"};
    // Copied from the bar so that the two lists cannot drift apart. It has to follow the
    // assignment above: taken earlier, the copy would be empty.
    edit.shown = edit.statusBar;
    edit.hidden = QStringList{"outputSizeCombo", "highDefinitionBtn", "lockBtn", "captureBtn", "videoSetBtn", "highSpeedBtn"};
    table << edit;

    // One row for the whiteboard, picture and camera modes: a change made here before the loop
    // reaches all three.
    ModeBars projection;
    projection.drawingSet = true;
    projection.sideBar = QStringList{"restoreAct"};
    // The image list's button leads from the live view to the pictures (a
    // thumbnail's double click opens the edit mode).
    projection.statusBar = QStringList{"imageListBtn", "spacerWidgetA", "videoSetBtn", "highSpeedBtn",  "outputSizeCombo", "highDefinitionBtn",
                            "zoomOutBtn",    "zoomSlider",  "zoomInBtn",     "fitViewBtn",      "fullSizeBtn",
                            "turnLeftBtn",   "rotateSlider", "turnRightBtn", "gapLabelA",       "lockBtn",
                            "deskewBtn",     "selectAreaBtn", "captureBtn",  "gapLabelB",       "pipBtn",
                            "switchCameraBtn", "fullScreenBtn", "spacerWidgetB"};
    // selectAreaBtn is in the status bar but in neither the shown nor the hidden list, so this
    // list is the only one that speaks of its visibility.
    projection.visibleOnAdd = QStringList{"selectAreaBtn"};
    projection.shown = viewButtons();
    projection.shown << "imageListBtn" << "zoomSlider" << "rotateSlider" << "outputSizeCombo" << "lockBtn" << "captureBtn"
                     << "highDefinitionBtn" << "videoSetBtn" << "deskewBtn" << "highSpeedBtn" << "spacerWidgetA"
                     << "spacerWidgetB" << "gapLabelA" << "gapLabelB";
    projection.hidden = QStringList{"statusInfoLabel"};
    projection.disabled = QStringList{"switchCameraBtn"};
    // Only the mode differs between the three rows. Each append stores its own copy, so the next
    // round does not change the rows already in the table.
    for (int mode : {presenter::WhiteboardMode, presenter::PictureMode, presenter::CameraMode}) {
        projection.mode = mode;
        table << projection;
    }

    ModeBars compare;
    compare.mode = presenter::CompareMode;
    compare.drawingSet = true;
    compare.sideBar = QStringList{"restoreAct"};
    // The bar holds more than the mode shows at first: videoSetBtn, highSpeedBtn, outputSizeCombo,
    // highDefinitionBtn, lockBtn and captureBtn stand here and in the hidden list below.
    compare.statusBar = QStringList{"imageListBtn", "spacerWidgetA", "compareImageBtn", "compareCaptureBtn",
                                    "compareCameraBtn", "gapLabelA", "videoSetBtn", "highSpeedBtn",
                                    "outputSizeCombo", "highDefinitionBtn", "zoomOutBtn", "zoomSlider",
                                    "zoomInBtn", "fitViewBtn", "fullSizeBtn", "turnLeftBtn", "rotateSlider",
                                    "turnRightBtn", "gapLabelB"}
                        + compareButtons()
                        + QStringList{"gapLabelC", "lockBtn", "captureBtn", "gapLabelD", "pipBtn", "switchCameraBtn",
                                      "fullScreenBtn", "spacerWidgetB"};
    compare.shown = viewButtons();
    compare.shown << "imageListBtn" << "compareImageBtn" << "compareCaptureBtn" << "compareCameraBtn"
                  << "zoomSlider" << "rotateSlider" << compareButtons() << "spacerWidgetA" << "spacerWidgetB"
                  << "gapLabelA" << "gapLabelB" << "gapLabelC";
    compare.hidden = QStringList{"statusInfoLabel",   "selectAreaBtn", "outputSizeCombo", "lockBtn",
                      "captureBtn",        "highDefinitionBtn", "videoSetBtn", "highSpeedBtn"};
    compare.enabled = QStringList{"compareImageBtn", "compareCaptureBtn", "compareCameraBtn"};
    compare.disabled = QStringList{"switchCameraBtn"};
    table << compare;

    // The desktop and presentation modes name no top or status bar entries of their own, just the
    // drawing set and the restore action.
    ModeBars away;
    away.drawingSet = true;
    away.sideBar = QStringList{"restoreAct"};
    for (int mode : {presenter::DesktopMode, presenter::PresentationMode}) {
        away.mode = mode;
        table << away;
    }
    return table;
}

// Built on the first call and kept until the program ends. The rows are never changed afterwards,
// which is why modeBars() can hand out pointers into them.
const QVector<ModeBars> &table()
{
    static const QVector<ModeBars> rows = buildTable();
    return rows;
}

}  // namespace

// Returns a pointer into the static table: the caller must not delete it and may keep it. A mode
// without a row gives nullptr, so the result needs a check before use.
const ModeBars *modeBars(int mode)
{
    for (const ModeBars &row : table())
        if (row.mode == mode)
            return &row;
    return nullptr;
}

QVector<int> workModes()
{
    QVector<int> modes;
    for (const ModeBars &row : table())
        modes << row.mode;
    // The table is in the order the rows were built, so the modes are sorted by their numeric
    // value for the caller.
    std::sort(modes.begin(), modes.end());
    return modes;
}

QStringList drawingSetFontBar()
{
    return {"fontComboBarAct", "fontSizeBarAct", "textColorBarAct", "boldBarAct", "italicBarAct", "underlineBarAct"};
}

// The trailing "|" is an entry like the others and part of the result: it closes this group, so
// that entries appended after it start a new one.
QStringList drawingSetToolsBar()
{
    return {"lineColorBarAct", "fillColorBarAct", "lineSizeBarAct", "transparencyBarAct", "|"};
}

// The first ten entries are the same tools as at the head of the edit mode's side bar, though in
// another order. A drawing tool added to one list does not appear in the other by itself.
QStringList drawingSetPointerBar()
{
    return {"ellipseBarAct", "rectBarAct",    "triangleBarAct", "freeHandBarAct",   "textBarAct",
            "eraserBarAct",  "eraseSizeBarAct", "deleteItemAct", "clearBarAct",     "moveToolAct",
            "|",             "mouseToolAct",  "|",              "saveToPictureAct", "folderAct",
            "extensionAct"};
}

// Names the edit mode's whole status bar, but it is not the sum of all rows: statusInfoLabel,
// videoSetBtn, selectAreaBtn, pipBtn and switchCameraBtn are used in the table and not listed
// here.
QStringList statusBarRemovals()
{
    return QStringList{"fontCombo",     "fontSizeCombo",   "textColorBtn",     "boldBtn",         "italicBtn",
                       "underlineBtn",  "lineColorBtn",    "fillColorBtn",     "lineSizeBtn",     "transparencyBtn",
                       "imageListBtn",  "compareCaptureBtn", "compareImageBtn", "compareCameraBtn", "zoomInBtn",
                       "zoomSlider",    "zoomOutBtn",      "fitViewBtn",       "fullSizeBtn",     "fullScreenBtn",
                       "turnLeftBtn",   "rotateSlider",    "turnRightBtn"}
           + compareButtons()
           + QStringList{"highSpeedBtn", "outputSizeCombo", "highDefinitionBtn", "lockBtn", "captureBtn",
                         "spacerWidgetA", "spacerWidgetB", "gapLabelA", "gapLabelB", "gapLabelC", "gapLabelD",
                         "deskewBtn"};
}

// The projection and compare rows start their shown lists from this one, so a button added here is
// shown in those four modes. The two sliders are not included; each row adds them itself.
QStringList viewButtons()
{
    return {"zoomInBtn", "zoomOutBtn", "fitViewBtn", "fullSizeBtn", "turnLeftBtn", "turnRightBtn", "fullScreenBtn"};
}

QStringList twoSidedControls()
{
    return {"startRecordAct",  "grayScanAct",      "bwScanAct",       "negativeScanAct",
            "turnLeftBarAct",  "turnRightBarAct",  "selectAreaBarAct", "fullScreenBarAct",
            "manageModeBtn",   "editModeBtn",      "settingsBarAct"};
}

// The limit itself already counts as large.
bool isLargeScreen(int screenWidth)
{
    return screenWidth >= kLargeScreenWidth;
}

// While this list is empty, startTurn() called with it can only answer None or Left.
const QVector<int> &turnRightProductIds()
{
    // No model of the current range is mounted the other way round.
    static const QVector<int> ids;
    return ids;
}

// Id 0 never turns right, even if the list were to contain a 0.
bool startTurnsRight(int productId, const QVector<int> &turnRightIds)
{
    return productId != 0 && turnRightIds.contains(productId);
}

const QVector<int> &uprightProductIds()
{
    static const QVector<int> ids = {kVirtualCameraProductId};
    return ids;
}

// The upright list is asked first, so an id that stands in both lists gets None. Left is the
// default: id 0 and ids in neither list end there.
StartTurn startTurn(int productId, const QVector<int> &turnRightIds, const QVector<int> &uprightIds)
{
    if (productId != 0 && uprightIds.contains(productId))
        return StartTurn::None;
    return startTurnsRight(productId, turnRightIds) ? StartTurn::Right : StartTurn::Left;
}

// Takes the largest of 24, 20 and 16 whose bar fits the room; an exact fit counts. With room 600
// and heights of 700 at size 24 and 580 at size 20, the answer is 20. Size 16 is the last resort
// and is returned unmeasured, so the bar may still be too high then. Without a measuring function
// the answer is 24.
int sideBarIconSize(const std::function<int(int)> &heightAt, int room)
{
    if (!heightAt)
        return 24;
    for (int size : {24, 20})
        if (heightAt(size) <= room)
            return size;
    return 16;
}

}  // namespace pictor

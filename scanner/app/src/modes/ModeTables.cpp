/*
 * Fixed tables of object names and sizes, looked up by mode, from which the window's bars and
 * docks can be arranged. modeLayout gives a mode's complete row, and the smaller functions give
 * single bars, groups of widgets or icon sizes. Most results are plain constants;
 * projectionDrawBarFor and videoSettingWidgets derive theirs from another list here, and
 * dialogPositionOver computes a position. Nothing is stored between calls, so the functions can be
 * called in any order. Names are bare strings, so a changed object name has to be changed in each
 * list that holds it.
 */
#include "scanner/ModeTables.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace scanner {

// The three modes accepted here are also those whose modeLayout row has an empty first list and
// for which modeButtonFor returns an empty string. A further projection mode has to be added in
// all three places.
bool isProjectionMode(int mode)
{
    return mode == WhiteboardMode || mode == PictureMode || mode == CameraMode;
}

ModeLayout modeLayout(int mode)
{
    // ScanMode has no case of its own: it and any unlisted value reach the default row. That row
    // carries ScanMode rather than the argument, so modeLayout(-1) reports ScanMode unless -1 is
    // one of the listed modes.
    switch (mode) {
    case ManageMode:
        // The values are matched to the fields by position. Several neighbours are plain bools, so
        // two swapped flags would still compile; check each row against the struct when fields
        // change.
        return {ManageMode,
                {"zoomOutAct", "zoomInAct", "fullSizeAct", "fitViewAct", "turnLeftAct", "turnRightAct", "|",
                 "scanSettingsAct", "helpAct", "aboutAct"},
                {"restoreAct"},
                false,
                DockPlace::Bottom,
                DockPlace::Right,
                true,
                false,
                false,
                true,
                QPalette::Dark};
    case EditMode:
        return {EditMode,
                {"saveAct", "saveAsAct", "exportAct", "printAct", "|", "deskewAct", "autoCutAct", "selectAct",
                 "cropAct", "grayBoostAct", "colorBoostAct", "bwBoostAct", "autoProcessAct", "watermarkAct", "colorSettingAct", "|", "restoreAct",
                 "|", "scanSettingsAct", "helpAct", "aboutAct"},
                {"ellipseButton", "rectButton", "triangleButton", "lineButton", "textButton", "eraserButton",
                 "eraseSizeButton", "moveAct", "deleteAct", "clearButton", "|", "turnLeftAct", "turnRightAct",
                 "fitViewAct", "fullSizeAct", "zoomOutAct", "zoomInAct", "mirrorHAct", "mirrorVAct"},
                true,
                DockPlace::Right,
                DockPlace::Removed,
                true,
                false,
                true,
                true,
                QPalette::Shadow};
    case WhiteboardMode:
    case PictureMode:
        // One row serves both modes, so the argument is passed through to keep them
        // distinguishable in the result.
        return {mode, {}, {"restoreAct"}, false, DockPlace::Unchanged, DockPlace::Unchanged, false, false, false,
                false, QPalette::Midlight};
    // Unlike the whiteboard and picture row, both dock places are Removed instead of Unchanged,
    // and two of the flags are true.
    case CameraMode:
        return {CameraMode, {}, {"restoreAct"}, false, DockPlace::Removed, DockPlace::Removed, false, true, false,
                true, QPalette::Light};
    default:
        return {ScanMode,
                {"colorScanAct", "grayScanAct", "bwScanAct", "negatScanAct", "|", "twoSidedAct", "|", "camera2Act",
                 "|", "startRecordAct", "|", "selectAct", "fullScreenAct", "|", "scanSettingsAct", "helpAct",
                 "aboutAct"},
                {"zoomOutAct", "zoomInAct", "fitViewAct", "fullSizeAct", "turnLeftAct", "turnRightAct"},
                true,
                DockPlace::Right,
                DockPlace::Removed,
                true,
                true,
                false,
                true,
                QPalette::Midlight};
    }
}

QStringList projectionFontBar()
{
    return {"fontCombo", "fontSizeCombo", "textColorButton", "boldButton", "italicButton", "underlineButton"};
}

QStringList projectionDrawBar()
{
    return {"lineColorButton", "fillColorButton", "lineSizeButton", "transparencyButton", "|", "zoomInAct",
            "zoomOutAct", "fitViewAct", "fullSizeAct", "fullScreenAct", "turnLeftAct", "turnRightAct", "|",
            "scanSettingsAct", "helpAct", "aboutAct", "exitAct"};
}

QStringList whiteboardBackgroundButtons()
{
    return {"blueGridButton", "whiteGridButton", "grayGridButton", "dotGridButton"};
}

QStringList projectionDrawBarFor(int mode)
{
    // Only the whiteboard gets the extra buttons; the other modes take the common bar as it is.
    QStringList bar = projectionDrawBar();
    if (mode != WhiteboardMode)
        return bar;
    // The backgrounds after the view commands, before the settings.
    const int at = bar.indexOf(QStringLiteral("scanSettingsAct")) - 1;
    // scanSettingsAct is entry 13 of the common bar, so the insertion point is 12, the separator
    // before it. The five new entries, a separator and four buttons, take places 12 to 16, and the
    // old separator moves to 17. This relies on scanSettingsAct being present with a separator
    // directly before it.
    QStringList board = whiteboardBackgroundButtons();
    board.prepend(QStringLiteral("|"));
    // Inserting at an index that grows with i keeps the board's own order; a fixed index would
    // reverse it.
    for (int i = 0; i < board.size(); ++i)
        bar.insert(at + i, board[i]);
    return bar;
}

QStringList projectionPointerBar()
{
    return {"ellipseButton", "rectButton", "triangleButton", "lineButton", "textButton", "eraserButton",
            "eraseSizeButton", "deleteAct", "clearButton", "|", "moveAct", "|", "lockScreenAct", "startRecordAct",
            "captureAct", "saveToPictureAct", "folderAct", "|", "whiteBoardModeAct", "pictureModeAct", "videoModeAct"};
}

QStringList fullScreenBar()
{
    return {"colorScanAct", "grayScanAct", "bwScanAct", "negatScanAct", "|", "selectAct", "|", "zoomOutAct",
            "zoomInAct", "fullSizeAct", "fitViewAct", "turnLeftAct", "turnRightAct", "|", "scanSettingsAct",
            "exitAct"};
}

QStringList initialDrawBar()
{
    // eraseSizeButton is in this bar, whereas in the projection bars it belongs to
    // projectionPointerBar. initialPointerBar therefore leaves it out.
    return {"lineColorButton", "fillColorButton", "lineSizeButton", "eraseSizeButton", "transparencyButton", "|",
            "zoomInAct", "zoomOutAct", "fitViewAct", "fullSizeAct", "turnLeftAct", "turnRightAct", "|",
            "idManagerAct", "scanSettingsAct", "helpAct", "aboutAct", "retractAct", "exitAct"};
}

QStringList initialPointerBar()
{
    return {"ellipseButton", "rectButton", "triangleButton", "lineButton", "textButton", "eraserButton",
            "deleteAct", "clearButton", "|", "whiteBoardModeAct", "pictureModeAct", "videoModeAct", "|",
            "startRecordAct", "captureAct", "|", "moveAct"};
}

QStringList scanRunBar()
{
    return {"continueAct", "pauseAct", "stopAct", "|", "scanRunLabel"};
}

QStringList editStatusWidgets()
{
    // The six names of projectionFontBar followed by the first four of projectionDrawBar, written
    // out again without separators. A change to those bars does not reach this list by itself.
    return {"fontCombo", "fontSizeCombo", "textColorButton", "boldButton", "italicButton", "underlineButton",
            "lineColorButton", "fillColorButton", "lineSizeButton", "transparencyButton"};
}

QStringList cameraControlWidgets()
{
    return {"exposureSlider", "autoExposureCheck", "exposureValueLabel", "exposureLabel", "autoLabel",
            "brightnessSlider", "contrastSlider", "saturationSlider", "brightnessIcon", "contrastIcon",
            "saturationIcon", "defaultButton", "speedCombo", "videoSetButton"};
}

QStringList videoSettingWidgets()
{
    // Derived from the full list, so a control added there appears here too. Only videoSetButton
    // is dropped, which leaves 13 of the 14 names.
    QStringList widgets = cameraControlWidgets();
    widgets.removeAll(QStringLiteral("videoSetButton"));
    return widgets;
}

QStringList controlsDisabledWhileRecording()
{
    // startRecordAct is not in this list, so applying the list leaves the recording command as it
    // was.
    return {"colorScanAct", "grayScanAct", "bwScanAct", "negatScanAct", "turnLeftAct", "turnRightAct",
            "selectAct", "fullScreenAct", "twoSidedAct", "scanSettingsAct", "manageModeButton", "editModeButton"};
}

QStringList actionsNeedingAFrame()
{
    // The four colour commands and twoSidedAct are also in controlsDisabledWhileRecording. Their
    // enabled state depends on both conditions, so enabling them by one list alone can undo the
    // other.
    return {"colorScanAct", "grayScanAct", "bwScanAct", "negatScanAct", "startRecordAct", "twoSidedAct",
            "camera2Act"};
}

QString modeButtonFor(int mode)
{
    switch (mode) {
    case ScanMode:
        return QStringLiteral("scanModeButton");
    case ManageMode:
        return QStringLiteral("manageModeButton");
    case EditMode:
        return QStringLiteral("editModeButton");
    default:
        // An empty name means that the mode has no button, as for the projection modes; check for
        // it before looking up a widget.
        return QString();
    }
}

std::vector<int> sideBarIconSizes()
{
    return {28, 24, 20, 16};
}

std::vector<int> floatingBarIconSizes()
{
    // Largest first, as in sideBarIconSizes, with 36 and 32 ahead of the same four sizes.
    return {36, 32, 28, 24, 20, 16};
}

QPoint dialogPositionOver(const QRect &owner, const QSize &dialog, const QRect &screen)
{
    // Centres the dialog on its owner. A dialog wider than the owner gets a negative offset: 300
    // over an owner of 200 at x 1700 starts at 1650.
    QPoint at(owner.x() + (owner.width() - dialog.width()) / 2, owner.y() + (owner.height() - dialog.height()) / 2);
    // Without a known screen there is nothing to clamp to, so the centred position stands.
    if (screen.isEmpty())
        return at;
    // The top-left corner stays on the screen when the dialog is larger.
    at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - dialog.width())));
    // QRect::bottom() and right() are the last pixel inside, hence the + 1. On a screen 1920 wide
    // from 0, a 300 wide dialog can start at 1620 at most, so 1650 becomes 1620. At a width of
    // 2000 the inner minimum gives -80 and the outer maximum brings it back to 0.
    at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - dialog.height())));
    return at;
}

}  // namespace scanner

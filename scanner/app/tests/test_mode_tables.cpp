// The bars of each work mode, exactly as the user sees them.
#include "scanner/ModeTables.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace scanner;

// Pins the layouts and bar lists of the work modes as literal values, without building a window.
// The window tests compare the window with these same functions, so an unintended change to a
// table shows here and not there. Each test stands alone: one goes through modeLayout mode by
// mode, the others cover the floating bars and control lists, the icon sizes and the placing of
// dialogs. In the bars "|" is a separator, and order counts.
TEST(ModeTables, MainAndSideBarsPerMode)
{
    // The rows below are filled by position, so a new field has to be added at the same place in
    // every row.
    struct Row {
        int mode;
        QStringList mainBar;
        QStringList sideBar;
        bool sideDock;
        DockPlace imageList;
        DockPlace folderDock;
        bool statusBar;
        bool camera;
        QPalette::ColorRole background;
    };
    // The three projection modes share this side list, although their side dock is hidden.
    const QStringList projectionSide{"restoreAct"};
    const Row rows[] = {
        {ScanMode,
         {"colorScanAct", "grayScanAct", "bwScanAct", "negatScanAct", "|", "twoSidedAct", "|", "camera2Act", "|",
          "startRecordAct", "|", "selectAct", "fullScreenAct", "|", "scanSettingsAct", "helpAct", "aboutAct"},
         {"zoomOutAct", "zoomInAct", "fitViewAct", "fullSizeAct", "turnLeftAct", "turnRightAct"},
         true, DockPlace::Right, DockPlace::Removed, true, true, QPalette::Midlight},
        {ManageMode,
         {"zoomOutAct", "zoomInAct", "fullSizeAct", "fitViewAct", "turnLeftAct", "turnRightAct", "|",
          "scanSettingsAct", "helpAct", "aboutAct"},
         {"restoreAct"}, false, DockPlace::Bottom, DockPlace::Right, true, false, QPalette::Dark},
        {EditMode,
         {"saveAct", "saveAsAct", "exportAct", "printAct", "|", "deskewAct", "autoCutAct", "selectAct", "cropAct",
          "grayBoostAct", "colorBoostAct", "bwBoostAct", "autoProcessAct", "watermarkAct", "colorSettingAct", "|", "restoreAct", "|",
          "scanSettingsAct", "helpAct", "aboutAct"},
         {"ellipseButton", "rectButton", "triangleButton", "lineButton", "textButton", "eraserButton",
          "eraseSizeButton", "moveAct", "deleteAct", "clearButton", "|", "turnLeftAct", "turnRightAct", "fitViewAct",
          "fullSizeAct", "zoomOutAct", "zoomInAct", "mirrorHAct", "mirrorVAct"},
         true, DockPlace::Right, DockPlace::Removed, true, false, QPalette::Shadow},
        {WhiteboardMode, {}, projectionSide, false, DockPlace::Unchanged, DockPlace::Unchanged, false, false,
         QPalette::Midlight},
        {PictureMode, {}, projectionSide, false, DockPlace::Unchanged, DockPlace::Unchanged, false, false,
         QPalette::Midlight},
        {CameraMode, {}, projectionSide, false, DockPlace::Removed, DockPlace::Removed, false, true, QPalette::Light},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.mode);
        const ModeLayout layout = modeLayout(row.mode);
        // An unknown mode falls back to scan mode, so this proves that the mode has a layout of
        // its own.
        EXPECT_EQ(layout.mode, row.mode);
        EXPECT_EQ(layout.mainBar, row.mainBar);
        EXPECT_EQ(layout.sideBar, row.sideBar);
        EXPECT_EQ(layout.sideDockShown, row.sideDock);
        EXPECT_EQ(layout.imageList, row.imageList);
        EXPECT_EQ(layout.folderDock, row.folderDock);
        EXPECT_EQ(layout.statusBarShown, row.statusBar);
        EXPECT_EQ(layout.cameraControls, row.camera);
        // Edit mode alone puts the text widgets into the status bar, so the expected value follows
        // from the mode.
        EXPECT_EQ(layout.textWidgetsInStatusBar, row.mode == EditMode);
        // Where the layout leaves the background alone, the colour role in the row is only a
        // filler and is not compared.
        if (layout.changesBackground) {
            EXPECT_EQ(layout.background, row.background);
        }
        // The projection modes are numbered from 4 upwards; renumbering the modes would break
        // this.
        EXPECT_EQ(isProjectionMode(row.mode), row.mode >= 4);
    }
    // The background of the whiteboard and picture layouts stays as it was.
    EXPECT_FALSE(modeLayout(WhiteboardMode).changesBackground);
    EXPECT_FALSE(modeLayout(PictureMode).changesBackground);
    // Unknown values lay out as scan mode.
    EXPECT_EQ(modeLayout(3).mode, ScanMode);
}

// Pins the bars entry by entry; of the longer widget lists only the size is checked, so a swapped
// name there would pass.
TEST(ModeTables, FloatingBarsAndControlLists)
{
    EXPECT_EQ(fullScreenBar(),
              (QStringList{"colorScanAct", "grayScanAct", "bwScanAct", "negatScanAct", "|", "selectAct", "|",
                           "zoomOutAct", "zoomInAct", "fullSizeAct", "fitViewAct", "turnLeftAct", "turnRightAct", "|",
                           "scanSettingsAct", "exitAct"}));
    EXPECT_EQ(projectionDrawBar(),
              (QStringList{"lineColorButton", "fillColorButton", "lineSizeButton", "transparencyButton", "|",
                           "zoomInAct", "zoomOutAct", "fitViewAct", "fullSizeAct", "fullScreenAct", "turnLeftAct",
                           "turnRightAct", "|", "scanSettingsAct", "helpAct", "aboutAct", "exitAct"}));
    EXPECT_EQ(projectionPointerBar(),
              (QStringList{"ellipseButton", "rectButton", "triangleButton", "lineButton", "textButton",
                           "eraserButton", "eraseSizeButton", "deleteAct", "clearButton", "|", "moveAct", "|",
                           "lockScreenAct", "startRecordAct", "captureAct", "saveToPictureAct", "folderAct", "|",
                           "whiteBoardModeAct", "pictureModeAct", "videoModeAct"}));
    // The whiteboard's drawing bar also offers its backgrounds, after the
    // view commands; the other projection modes keep the plain bar.
    EXPECT_EQ(projectionDrawBarFor(CameraMode), projectionDrawBar());
    EXPECT_EQ(projectionDrawBarFor(PictureMode), projectionDrawBar());
    // The plain bar with five entries put in before scanSettingsAct: four background buttons and a
    // separator.
    EXPECT_EQ(projectionDrawBarFor(WhiteboardMode),
              (QStringList{"lineColorButton", "fillColorButton", "lineSizeButton", "transparencyButton", "|",
                           "zoomInAct", "zoomOutAct", "fitViewAct", "fullSizeAct", "fullScreenAct", "turnLeftAct",
                           "turnRightAct", "|", "blueGridButton", "whiteGridButton", "grayGridButton",
                           "dotGridButton", "|", "scanSettingsAct", "helpAct", "aboutAct", "exitAct"}));
    EXPECT_EQ(scanRunBar(), (QStringList{"continueAct", "pauseAct", "stopAct", "|", "scanRunLabel"}));
    EXPECT_EQ(editStatusWidgets().size(), 10);
    EXPECT_EQ(cameraControlWidgets().size(), 14);
    EXPECT_EQ(videoSettingWidgets().size(), 13);
    // The window shows this button in scan mode while the camera controls are hidden, so it is not
    // one of the settings widgets.
    EXPECT_FALSE(videoSettingWidgets().contains("videoSetButton"));
    EXPECT_EQ(controlsDisabledWhileRecording().size(), 12);
    EXPECT_EQ(modeButtonFor(ScanMode), "scanModeButton");
    EXPECT_EQ(modeButtonFor(ManageMode), "manageModeButton");
    EXPECT_EQ(modeButtonFor(EditMode), "editModeButton");
    // Projection modes have no button to mark as checked, which the empty name says.
    EXPECT_TRUE(modeButtonFor(CameraMode).isEmpty());
}

TEST(ModeTables, SideBarIconSizesFromTheLargest)
{
    const std::vector<int> side = sideBarIconSizes();
    // An empty list would count as sorted and pass the next check.
    ASSERT_FALSE(side.empty());
    // Read backwards the sizes must not fall, so forwards they must not grow: 48, 32, 24 passes,
    // and equal neighbours do too.
    EXPECT_TRUE(std::is_sorted(side.rbegin(), side.rend()));
}

// The dialog is centred over its owner and then moved inside the screen.
TEST(ModeTables, DialogPositionCentredOverTheOwnerInsideTheScreen)
{
    const QRect screen(0, 0, 1024, 740);
    // First row: (1024 - 400) / 2 = 312 and (740 - 300) / 2 = 220. Third row: the centred place
    // 1000, 650 is limited to 1024 - 400 = 624 and 740 - 300 = 440. Fourth row: -400, -250 is
    // raised to 0, 0. In the last row the dialog is larger than the screen and the right limit
    // would be 1024 - 1200 = -176, so the left and top edges have to win.
    struct Row {
        QRect owner;
        QSize dialog;
        QPoint at;
    } rows[] = {
        {QRect(0, 0, 1024, 740), QSize(400, 300), QPoint(312, 220)},
        {QRect(100, 50, 600, 400), QSize(200, 100), QPoint(300, 200)},
        {QRect(900, 600, 600, 400), QSize(400, 300), QPoint(624, 440)},   // kept inside
        {QRect(-500, -300, 600, 400), QSize(400, 300), QPoint(0, 0)},
        {QRect(0, 0, 1024, 740), QSize(1200, 800), QPoint(0, 0)},         // larger: its corner stays
    };
    for (const Row &r : rows)
        EXPECT_EQ(dialogPositionOver(r.owner, r.dialog, screen), r.at) << r.owner.x() << "," << r.owner.y();
    // With an empty screen rectangle nothing is limited and the plain centre remains: (100 - 50) /
    // 2 = 25.
    EXPECT_EQ(dialogPositionOver(QRect(0, 0, 100, 100), QSize(50, 50), QRect()), QPoint(25, 25));
}

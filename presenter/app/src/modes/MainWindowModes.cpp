// MainWindow: the work modes and the slots that enter them, the two-sided
// scan switch and the delayed second opening of the document camera.
#include "pictor/MainWindow.h"
#include "presenter/PictorLog.h"

#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/ModeTables.h"
#include "pictor/NavigationDialog.h"
#include "pictor/QMyView.h"

#include "presenter/CameraSettingsRules.h"
#include "presenter/ImageListWin.h"
#include "presenter/QSettingDock.h"

#include "platform/WindowFlags.h"

#include "player/GraphicsItemRenderer.h"

#include <QAction>
#include <QPointer>
#include <QCheckBox>
#include <QDebug>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The scan buttons capture what the camera shows: they come on with the
// first picture of the scan mode's camera (the mode's bars start them grey).
void enableScanButtonsWithPicture(MainWindow &w)
{
    liveplay::GraphicsItemRenderer *renderer = w.activeScene() ? w.activeScene()->rendererItem() : nullptr;
    if (!renderer)
        return;
    // The lambda can run long after this function has returned, so it holds the window weakly and
    // checks the mode again: a frame that arrives after the scan mode was left enables nothing.
    QPointer<MainWindow> window(&w);
    const auto enable = [window] {
        if (!window || window->currentWorkMode() != presenter::ScanMode)
            return;
        for (QAction *action : {window->colorScanAct, window->grayScanAct, window->bwScanAct, window->negativeScanAct})
            if (action)
                action->setEnabled(true);
    };
    // With a frame already there the buttons come on at once; waiting for the next signal would
    // leave them grey over a visible picture.
    if (!renderer->GetCurrentFrame().isNull()) {
        enable();
        return;
    }
    // The slot has to disconnect itself, but its connection exists only once connect returns. The
    // shared handle is captured first and filled in afterwards, so later frames do not enable the
    // buttons again.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(renderer, &liveplay::GraphicsItemRenderer::frameUpdated, &w, [once, enable] {
        QObject::disconnect(*once);
        enable();
    });
}

}  // namespace

// Null is accepted and leaves the window without a central widget.
void MainWindow::placeCentralWidget(QWidget *widget)
{
    // Views and containers live on between modes: the window keeps the one
    // it takes out (hidden) instead of letting the main window delete it.
    QWidget *old = centralWidget();
    if (old == widget)
        return;
    if (old) {
        // setCentralWidget would delete the widget it replaces. takeCentralWidget hands it over
        // without a parent, so the window is made its parent again and still owns it.
        takeCentralWidget();
        old->setParent(this);
        old->hide();
    }
    if (widget) {
        setCentralWidget(widget);
        widget->show();
    }
}

// Used by the scan and edit modes. Both docks are taken out and only the image list returns, so
// the folder dock stays hidden until the manage mode adds it again.
void MainWindow::dockImageListRight()
{
    removeDockWidget(folderDock);
    removeDockWidget(imageListDock);
    imageListDock->SetSpan(true);
    imageListDock->setAllowedAreas(Qt::RightDockWidgetArea);
    imageListDock->setFloating(false);
    imageListDock->setFixedWidth(200);
    // Opens the height limits again, since the manage mode fixes the height at 136 and a column on
    // the right has to stretch.
    imageListDock->setMinimumHeight(0);
    imageListDock->setMaximumHeight(10000);
    imageListDock->SetLayoutMode(0);
    addDockWidget(Qt::RightDockWidgetArea, imageListDock);
    // removeDockWidget hides the dock, and adding it again does not show it.
    imageListDock->show();
}

void MainWindow::releasePanelModeButtons()
{
    // The panel names none of the picture modes: none of its mode buttons
    // stays checked, so "Presenter" and "Compare" lead back from them.
    if (navigationPanel)
        navigationPanel->UncheckModeButtons();
}

void MainWindow::EnterScanMode()
{
    // Unchecked before the save question, so that a cancelled question or a failed write does not
    // leave the button of a mode that was not entered checked. act_Save must also run before
    // workMode changes, because it asks only while the mode is still EditMode.
    scanModeBtn->setChecked(false);
    if (!act_Save())
        return;
    scanModeBtn->setChecked(true);
    manageModeBtn->setChecked(false);
    editModeBtn->setChecked(false);
    projectionModeBtn->setChecked(false);
    // Pressing the button of the running mode just sets the buttons right; camera, docks and
    // folder stay as they are.
    if (workMode == presenter::ScanMode)
        return;

    workMode = presenter::ScanMode;
    switchToolbars();
    releasePanelModeButtons();
    ShowViews(0);
    placeCentralWidget(currentView);
    dockImageListRight();
    currentView->setDragMode(QGraphicsView::NoDrag);

    // Scans are listed from the save folder, so a folder browsed to in another mode is left here.
    // When both are the same the list keeps its pictures and selection.
    if (workFolder != saveFolder) {
        workFolder = saveFolder;
        folderDock->PostionToWorkDir();
        imageListDock->LoadImages();
        imageListDock->SelectFirstImage();
    }
    currentScene->switchMode(presenter::ScanMode);
    currentView->setBackgroundRole(QPalette::Midlight);
    enableScanButtonsWithPicture(*this);

    // The tip appears on entering while Info5 is set and its box is not ticked.
    if (config.Info5 && !tipDialog.knowCheck->isChecked()) {
        tipDialog.setWindowIcon(QIcon(QStringLiteral(":/images/") + QStringLiteral("logo_KELVARO_ICO.png")));
        tipDialog.setWindowFlags(Qt::WindowStaysOnTopHint);
        const QPoint bar = statusBar->pos();
        // The tip's lower edge ends 20 pixels above the bar: with the bar at 900 and a tip 200
        // high, its top is at 680.
        tipDialog.move(bar.x(), bar.y() - tipDialog.height() - 20);
        tipDialog.setVisible(true);
        tipDialog.showNormal();
        tipDialog.show();
    }

    // Exposure, brightness, contrast and saturation from the settings.
    loadScanCameraControls();
    // The reset comes after the stored values were loaded, so it has the last word. All three must
    // be -1 to cause it; a single stored brightness, contrast or saturation is enough to keep the
    // settings.
    if (resetCameraSettings || (config.Info27 == -1 && config.Info28 == -1 && config.Info29 == -1))
        ResetVideoParam();
    // The request is used up here, so the next entry keeps the values.
    resetCameraSettings = false;
}

void MainWindow::EnterManageMode()
{
    // The same order as in EnterScanMode: uncheck, ask, then check, so a refusal leaves the mode
    // and its picture in place.
    manageModeBtn->setChecked(false);
    if (!act_Save())
        return;
    manageModeBtn->setChecked(true);
    scanModeBtn->setChecked(false);
    editModeBtn->setChecked(false);
    projectionModeBtn->setChecked(false);
    if (workMode == presenter::ManageMode)
        return;

    workMode = presenter::ManageMode;
    switchToolbars();
    releasePanelModeButtons();
    ShowViews(0);
    placeCentralWidget(currentView);
    folderDock->setMinimumWidth(200);
    folderDock->setMaximumWidth(200);

    removeDockWidget(folderDock);
    removeDockWidget(imageListDock);
    imageListDock->SetSpan(false);
    imageListDock->setAllowedAreas(Qt::BottomDockWidgetArea);
    imageListDock->setFloating(false);
    // Undoes the fixed width of 200 from dockImageListRight, so that the list can run along the
    // whole bottom edge.
    imageListDock->setMinimumWidth(0);
    imageListDock->setMaximumWidth(10000);
    imageListDock->setFixedHeight(136);
    addDockWidget(Qt::BottomDockWidgetArea, imageListDock);
    addDockWidget(Qt::RightDockWidgetArea, folderDock);
    imageListDock->SetLayoutMode(1);
    imageListDock->show();
    folderDock->show();

    currentScene->switchMode(presenter::ManageMode);
    imageListDock->ReselectCurrentImage();
    // Remembered before anything is reloaded: an empty list first clears the shown picture, and
    // further down the same value decides whether the work folder is read again and its first
    // picture selected.
    const bool empty = imageListDock->thumbnails.isEmpty();
    if (empty)
        DisplayImage(QString());
    currentView->setBackgroundRole(QPalette::Dark);
    if (empty) {
        folderDock->PostionToWorkDir();
        imageListDock->LoadImages();
        imageListDock->SelectFirstImage();
    }

    ShowProjectionLeftBar(false);
    pointerBar->hide();
    pointerBarDock.hide();

    // The flags go back before the window is minimised, because changing them hides a shown window
    // and may show it again.
    restoreSavedWindowFlags();
    // During construction just the state is noted, since showMinimized would already show the
    // window.
    if (constructing)
        setWindowState(Qt::WindowMinimized);
    else
        showMinimized();
    FitToView();
}

// Asks no save question; act_Save guards the ways out of this mode instead. The button is
// unchecked and checked again, so it ends checked even when the mode was already running.
void MainWindow::EnterEditMode()
{
    editModeBtn->setChecked(false);
    manageModeBtn->setChecked(false);
    scanModeBtn->setChecked(false);
    editModeBtn->setChecked(true);
    projectionModeBtn->setChecked(false);
    if (workMode == presenter::EditMode)
        return;

    // Must be set before the DisplayImage call below, which uses workMode to choose between
    // editScene and the current pane's scene.
    workMode = presenter::EditMode;
    switchToolbars();
    releasePanelModeButtons();
    ShowViews(0);
    editView->show();
    placeCentralWidget(editView);
    dockImageListRight();
    currentView->setDragMode(QGraphicsView::NoDrag);

    // Both scenes change mode: editScene holds the picture being edited, while currentScene
    // remains the pane the other commands use.
    editScene->switchMode(presenter::EditMode);
    currentScene->switchMode(presenter::EditMode);
    // Pictures copied into the folder meanwhile are listed here too.
    imageListDock->RefreshIfChanged();
    imageListDock->ReselectCurrentImage();
    // With no picture in the folder, an empty path clears the edit scene and the current file.
    if (imageListDock->thumbnails.isEmpty())
        DisplayImage(QString());

    imageListDock->resize(imageListDock->size());
    imageListDock->move(imageListDock->pos());
    editView->setBackgroundRole(QPalette::Shadow);
    currentView->setBackgroundRole(QPalette::Shadow);
}

void MainWindow::EnterDesktopMode()
{
    // The window hides and its edit scene is emptied: an edited picture is
    // saved or given up first, and Cancel keeps it in the edit mode.
    if (!act_Save())
        return;
    workMode = presenter::DesktopMode;
    switchToolbars();
    // The focus may have been in another pane, so scene and view both go back to the first one
    // before the mode is switched. They must change together, since later code uses them as a
    // pair.
    currentScene = paneScenes[0];
    currentView = paneViews[0];
    currentScene->switchMode(presenter::DesktopMode);
    pointerBar->hide();
    pointerBarDock.hide();
    ShowProjectionLeftBar(false);
    hide();
    ShowViewForDrawing(false);
}

// Like the desktop mode, this hides the window and draws over the screen, but it brings up the
// right bar. There is no early return for a repeated call: the whole switch runs again.
void MainWindow::EnterPPT()
{
    if (!act_Save())
        return;
    workMode = presenter::PresentationMode;
    switchToolbars();
    currentScene = paneScenes[0];
    currentView = paneViews[0];
    currentScene->switchMode(presenter::PresentationMode);
    ShowProjectionRightBar(true);
    ShowProjectionLeftBar(false);
    hide();
    ShowViewForDrawing(false);
}

void MainWindow::Enter_CompareMode()
{
    // act_Save returns true at once outside the edit mode, so a repeated call gets to the mode
    // test without a question.
    if (!act_Save())
        return;
    if (workMode == presenter::CompareMode)
        return;
    workMode = presenter::CompareMode;
    switchToolbars();
    // Comparing starts with two panes, and compare2Btn is checked to match.
    ShowViews(2);
    compare2Btn->setChecked(true);
    FocusToView1();

    removeDockWidget(folderDock);
    removeDockWidget(imageListDock);
    currentScene->switchMode(presenter::CompareMode);
    currentView->setBackgroundRole(QPalette::Light);

    showFramelessMaximized();
    ShowProjectionRightBar(true);
}

// Changes the number of panes within the compare mode: workMode stays as it is and no save
// question is asked. The focus returns to the first pane, since the one that had it may no longer
// be shown.
void MainWindow::enterComparePanes(int panes)
{
    ShowViews(panes);
    FocusToView1();
    ShowViewForDrawing(false);
}

void MainWindow::Enter_CompareMode_1() { enterComparePanes(1); }
void MainWindow::Enter_CompareMode_2() { enterComparePanes(2); }
void MainWindow::Enter_CompareMode_3() { enterComparePanes(3); }
void MainWindow::Enter_CompareMode_4() { enterComparePanes(4); }
void MainWindow::Enter_CompareMode_8() { enterComparePanes(8); }
void MainWindow::Enter_CompareMode_16() { enterComparePanes(16); }

void MainWindow::Enter_Projection_cameraMode()
{
    // Cleared before the question, so a refusal leaves neither this button nor the camera action
    // set by this call.
    projectionModeBtn->setChecked(false);
    if (!act_Save())
        return;
    whiteboardModeAct->setChecked(false);
    pictureModeAct->setChecked(false);
    videoModeAct->setChecked(true);
    if (workMode == presenter::CameraMode)
        return;

    workMode = presenter::CameraMode;
    switchToolbars();
    ShowViews(1);
    currentScene = paneScenes[0];
    currentView = paneViews[0];
    removeDockWidget(folderDock);
    removeDockWidget(imageListDock);

    DiagramScene *first = paneScenes[0];
    // The first pane closes just the camera it is showing, main or second. The panes from index 1
    // on close both, whichever they had open, so the cameras are free before the mode switch below
    // opens one.
    if (first->currentIndex() == first->mainIndex())
        first->closeCamara0();
    else
        first->closeCamara1();
    for (size_t i = 1; i < paneScenes.size(); ++i) {
        paneScenes[i]->closeCamara0();
        paneScenes[i]->closeCamara1();
    }

    currentView->setBackgroundRole(QPalette::Light);
    showFramelessMaximized();
    ShowProjectionRightBar(true);

    // A camera the listing lacks (the window was handed another camera
    // source) is not opened: the scene would only warn.
    if (currentScene->mainIndex() >= 0)
        currentScene->switchMode(presenter::CameraMode);
    FocusToView1();

    // Without a camera source the product is 0. The turn that startTurn picks is applied after the
    // mode switch, and FitToView comes last so that it fits the turned picture.
    const int product = services.cameras ? services.cameras->productId() : 0;
    switch (pictor::startTurn(product)) {
    case pictor::StartTurn::Right:
        turnRight();
        break;
    case pictor::StartTurn::Left:
        turnLeft();
        break;
    case pictor::StartTurn::None:
        break;
    }
    FitToView();
}

void MainWindow::Enter_Projection_pictureMode()
{
    // The action may already be checked from the click that led here, so a refusal takes the mark
    // back. The marks of the other two actions are not touched until the question is settled.
    if (!act_Save()) {
        pictureModeAct->setChecked(false);
        return;
    }
    whiteboardModeAct->setChecked(false);
    pictureModeAct->setChecked(true);
    videoModeAct->setChecked(false);
    workMode = presenter::PictureMode;
    switchToolbars();
    currentScene->switchMode(presenter::PictureMode);
}

void MainWindow::Enter_Projection_whiteBoardMode()
{
    if (!act_Save()) {
        whiteboardModeAct->setChecked(false);
        return;
    }
    whiteboardModeAct->setChecked(true);
    pictureModeAct->setChecked(false);
    videoModeAct->setChecked(false);
    // Tested after the marks are set: choosing the whiteboard again corrects the actions without
    // switching the scene a second time.
    if (workMode == presenter::WhiteboardMode)
        return;
    workMode = presenter::WhiteboardMode;
    switchToolbars();
    currentScene->switchMode(presenter::WhiteboardMode);
}

// Takes its direction from the action's checked state, so code that calls it directly must set the
// action first, as the image list's leaveTwoSided does.
void MainWindow::twoSidedMode()
{
    const bool on = twoSidedAct->isChecked();
    if (on)
        currentScene->startTwoSidedScan();
    else
        currentScene->endTwoSidedScan();
    // The table mixes actions and widgets, which share only QObject as a base, hence the two
    // casts. Leaving enables every listed control, whatever its state was before the scan.
    for (QObject *control : modeEntries(pictor::twoSidedControls())) {
        if (auto *action = qobject_cast<QAction *>(control))
            action->setEnabled(!on);
        else if (auto *widget = qobject_cast<QWidget *>(control))
            widget->setEnabled(!on);
    }
    // An area selection in progress is ended as well: the button is unchecked first and its slot
    // is then run by hand.
    if (on && selectAreaBtn->isChecked()) {
        selectAreaBtn->setChecked(false);
        act_SeletArea();
    }
}

void MainWindow::DoubleOpenCam0()
{
    // The delayed reopening belongs to the camera mode's start: a mode chosen
    // in the meantime keeps its own panes.
    if (workMode != presenter::CameraMode) {
        openCameraTimer.stop();
        return;
    }
    // A camera the listing lacks is never opened (the scene would only warn).
    if (currentScene->mainIndex() < 0) {
        openCameraTimer.stop();
        return;
    }
    // The first call finds the camera open, closes it and leaves the timer running; the next one
    // finds it closed, stops the timer and opens it again. Stopping the timer here would leave the
    // pane without a camera.
    if (currentScene->isCamera0Open()) {
        currentScene->closeCamara0();
        return;
    }
    qCDebug(lcPictor) << "DoubleOpenCam0-1";
    // Stopped before the camera opens, so that no further tick takes the fresh camera for the
    // first opening and closes it.
    openCameraTimer.stop();
    currentScene->openCamara0(false);
    if (auto *renderer = currentScene->rendererItem())
        renderer->show();
    statusBar->show();
    if (services.screen && pictor::isLargeScreen(services.screen->geometry().width()))
        placeNavigationPanel();
}

void MainWindow::loadScanCameraControls()
{
    if (!services.cameras)
        return;
    using Cam = presenter::CameraSource;
    using presenter::kControlExposure;
    using presenter::kFlagAuto;
    using presenter::kFlagManual;
    // The value is sent on to the camera only when loadCameraControl reports success. Info24
    // decides whether exposure goes out as automatic or manual.
    if (loadCameraControl(exposureSlider, Cam::CameraControl, kControlExposure, config.Info25))
        services.cameras->set(Cam::CameraControl, kControlExposure, config.Info25,
                              config.Info24 ? kFlagAuto : kFlagManual);
    // These three have no automatic setting here: each stored value is sent with the manual flag.
    const struct {
        long prop;
        QSlider *slider;
        int stored;
    } settings[] = {{presenter::kPropBrightness, brightnessSlider, config.Info27},
                    {presenter::kPropContrast, contrastSlider, config.Info28},
                    {presenter::kPropSaturation, saturationSlider, config.Info29}};
    for (const auto &s : settings)
        if (loadCameraControl(s.slider, Cam::VideoProcAmp, s.prop, s.stored))
            services.cameras->set(Cam::VideoProcAmp, s.prop, s.stored, kFlagManual);
}

// The counterpart of showFramelessMaximized: it puts back savedWindowFlags as a whole, which drops
// the frameless hint if they lack it.
void MainWindow::restoreSavedWindowFlags()
{
    // Changing the flags hides a shown window: show it again.
    const bool wasVisible = isVisible();
    platform::changeWindowFlags(this, savedWindowFlags);
    if (wasVisible && !constructing)
        show();
}

void MainWindow::showFramelessMaximized()
{
    // Read before the flags change, because the change itself hides the window and the answer
    // would then be false.
    const bool wasVisible = isVisible();
    platform::changeWindowFlags(this, windowFlags() | Qt::FramelessWindowHint);
    // While the constructor runs the window is not shown yet: main shows it.
    if (constructing && !wasVisible)
        setWindowState(Qt::WindowMaximized);
    else
        showMaximized();
}

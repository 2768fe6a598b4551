// MainWindow: the camera panel's buttons: resolution lists, freezing the
// picture, the second camera, swapping the cameras, property pages, and the
// timed-scan bar's Continue, Pause and Stop.
#include "pictor/MainWindow.h"

#include "presenter/CameraSettingsRules.h"
#include "pictor/DiagramScene.h"
#include "pictor/NavigationDialog.h"

#include "platform/Prompter.h"

#include "player/AVPlayer.h"

#include <QAbstractButton>
#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace {

// The player whose picture the scene shows.
liveplay::AVPlayer *shownPlayer(DiagramScene *scene)
{
    // A null scene gives a null player, so LockVideo can pass pane pointers without testing them
    // first.
    if (!scene)
        return nullptr;
    // The test for an index of at least 0 matters: with both indices at -1 the equality alone
    // would choose the second player.
    if (scene->currentIndex() >= 0 && scene->currentIndex() == scene->secondIndex())
        return scene->secondPlayer();
    return scene->mainPlayer();
}

void setChecked(QAbstractButton *button, bool on)
{
    if (button)
        button->setChecked(on);
}

}  // namespace

bool MainWindow::inDrawingLayer() const
{
    // With no current scene and no layer scene the two null pointers would compare equal, so the
    // first operand keeps the answer false.
    return currentScene && currentScene == layerScene;
}

QAbstractButton *MainWindow::navigationButton(const char *name) const
{
    QWidget *panel = navigationPanel;
    // The button is found by its object name among the panel's children. A missing panel or an
    // unknown name gives null, which setChecked accepts.
    return panel ? panel->findChild<QAbstractButton *>(QString::fromLatin1(name)) : nullptr;
}

void MainWindow::chooseResolutionList(bool highDefinition)
{
    // Both mode slots end here. The decision comes from resolutionStep, and this method only
    // carries it out on the clicked button and its partner.
    QToolButton *button = highDefinition ? highDefinitionBtn : highSpeedBtn;
    if (!button)
        return;
    // Without a scene the size stays 0, so resolutionStep sees an empty list.
    int listSize = 0;
    if (currentScene) {
        const bool second = currentScene->secondIndex() >= 0
                            && currentScene->currentIndex() == currentScene->secondIndex();
        const presenter::FormatLists &lists = second ? currentScene->secondFormats() : currentScene->mainFormats();
        listSize = highDefinition ? lists.raw.size() : lists.compressed.size();
    }
    switch (presenter::resolutionStep(highDefinition, inDrawingLayer(), config.Info34, listSize)) {
    case presenter::ResolutionStep::UndoClick:
        button->setChecked(!button->isChecked());
        break;
    case presenter::ResolutionStep::KeepChecked:
        button->setChecked(true);
        break;
    case presenter::ResolutionStep::Switch:
        // Info34 is the mode the next click is judged against. The two buttons are kept exclusive
        // by hand: one is checked here and its partner is cleared.
        config.Info34 = highDefinition;
        button->setChecked(true);
        setChecked(highDefinition ? highSpeedBtn : highDefinitionBtn, false);
        ResetOutputsizeCombo();
        break;
    case presenter::ResolutionStep::Refuse:
        button->setChecked(false);
        prompterOf(services).warning(nullptr, tr("Warnning"), presenter::resolutionWarning(highDefinition));
        break;
    }
}

void MainWindow::SetTo_HD_Mode()
{
    chooseResolutionList(true);
}

void MainWindow::SetTo_HS_Mode()
{
    chooseResolutionList(false);
}

void MainWindow::LockVideo()
{
    if (!lockBtn)
        return;
    // The button's state after the click is the command: checked means freeze, unchecked means
    // resume. The players are touched only in g_iWifiMode 1.
    if (lockBtn->isChecked()) {
        if (g_iWifiMode == 1)
            if (liveplay::AVPlayer *player = shownPlayer(paneScenes[0]))
                player->pause(true);
        lockBtn->setChecked(true);
        return;
    }
    if (g_iWifiMode == 1) {
        // The lock froze the first pane: it resumes with the current one.
        for (DiagramScene *scene : {paneScenes[0], currentScene})
            if (liveplay::AVPlayer *player = shownPlayer(scene))
                if (player->isPaused())
                    player->pause(false);
    }
    lockBtn->setChecked(false);
}

void MainWindow::PIP_switch()
{
    DiagramScene *main = paneScenes[0];
    if (!main)
        return;
    pictor::QSecCameraDialog &window = main->secondCameraWindow();
    // A visible window is closed first. In state 1 or 2 the method then carries on and reopens it
    // as picture in picture, unless it is still visible; in another state the click ends with the
    // window closed.
    if (window.isVisible()) {
        if (switchCameraBtn)
            switchCameraBtn->setEnabled(false);
        if (secondCameraAct)
            secondCameraAct->setChecked(false);
        setChecked(pipBtn, false);
        setChecked(navigationButton("btnPIP"), false);
        main->closeCurrentCamera();
        const int state = window.cameraWindowState();
        if (state != 1 && state != 2)
            return;
        setChecked(navigationButton("btnCompare"), false);
        setChecked(navigationButton("btnPIP"), true);
        if (window.isVisible())
            return;
    }
    // State 0 makes OnImageCaptured simply save the window's pictures, where 1 starts a drag and 2
    // fills the clipboard.
    window.setCameraWindowState(0);
    // The window gets the camera the main view does not show. Camera 0 goes with mainIndex and
    // camera 1 with secondIndex, as in switchCamera.
    if (main->currentIndex() == main->mainIndex())
        main->openCamara1();
    else
        main->openCamara0();
    window.showButtons(false);
    setChecked(navigationButton("btnPIP"), true);
    if (switchCameraBtn)
        switchCameraBtn->setEnabled((secondCameraAct && secondCameraAct->isChecked())
                                    || (pipBtn && pipBtn->isChecked()));
}

void MainWindow::switchCamera()
{
    DiagramScene *scene = currentScene ? currentScene : paneScenes[0];
    if (!scene || scene->mainIndex() < 0 || scene->secondIndex() < 0)
        return;
    const bool mainViewOnMain = scene->currentIndex() == scene->mainIndex();
    // Read before the two close calls below, because it decides whether the new main view is
    // opened again.
    const bool wasOpen = mainViewOnMain ? scene->isCamera0Open() : scene->isCamera1Open();
    scene->closeCamara0();
    scene->closeCamara1();
    // With main index 0, second index 1 and the view on 0, device becomes 1: camera 0 is opened
    // for the other role, and camera 1 follows only if camera 0 was open before.
    const int device = mainViewOnMain ? scene->secondIndex() : scene->mainIndex();
    for (DiagramScene *pane : paneScenes)
        if (pane)
            pane->setCurrentIndex(device);
    if (layerScene)
        layerScene->setCurrentIndex(device);
    config.Info23 = 0;
    ResetOutputsizeCombo();
    if (device == scene->mainIndex())
        scene->openCamara1();
    else
        scene->openCamara0();
    if (wasOpen) {
        if (device == scene->mainIndex())
            scene->openCamara0();
        else
            scene->openCamara1();
        FitToView();
    }
}

void MainWindow::act_VideoSet()
{
    if (inDrawingLayer() || !currentScene)
        return;
    currentScene->showCameraPropertyPage();
}

void MainWindow::CallbackScan()
{
    scanCallbackTimer.stop();
}

void MainWindow::act_Pause()
{
    // A paused series has timedScanRunning true and the timer inactive. The count is left alone,
    // so act_Play goes on where the series stopped.
    if (!timedScanRunning || !timedScanTimer.isActive())
        return;
    timedScanTimer.stop();
    if (continueAct)
        continueAct->setEnabled(true);
    if (pauseAct)
        pauseAct->setEnabled(false);
}

void MainWindow::act_Play()
{
    if (!timedScanRunning || timedScanTimer.isActive())
        return;
    // The full interval starts over: a 10-second series paused after 7 seconds waits another 10.
    timedScanTimer.start();  // with its last interval
    if (continueAct)
        continueAct->setEnabled(false);
    if (pauseAct)
        pauseAct->setEnabled(true);
}

void MainWindow::act_Stop()
{
    // Only timedScanRunning is tested, so a paused series can be stopped as well.
    if (!timedScanRunning)
        return;
    endTimedScan();
}

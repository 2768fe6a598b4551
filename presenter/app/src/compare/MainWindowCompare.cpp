// MainWindow: the compare commands. The focused pane takes a picture file or
// the live camera, or the second camera's window comes up in the middle of
// the window so that its picture can be dragged into a pane.
#include "pictor/MainWindow.h"

#include "presenter/CompareRules.h"
#include "pictor/DiagramScene.h"
#include "pictor/QSecCameraDialog.h"

#include "platform/Prompter.h"

#include "player/GraphicsItemRenderer.h"

#include <QComboBox>
#include <QDockWidget>
#include <QGraphicsPixmapItem>
#include <QToolButton>

namespace {

// The first pane's second-camera window is up for a compare capture or a
// capture into another program: its camera goes first.
void closeCaptureWindowCamera(DiagramScene *first)
{
    if (!first)
        return;
    pictor::QSecCameraDialog &window = first->secondCameraWindow();
    if (window.isVisible() && window.cameraWindowState() != 0)
        first->closeCurrentCamera();
}

}  // namespace

void MainWindow::CompareSelectImage()
{
    compareImageTimer.stop();
    closeCaptureWindowCamera(paneScenes[0]);
    const QString file = prompterOf(services).getOpenFileName(this, tr("Select a picture"), workFolder,
                                                              tr("image files(*.jpg *.bmp *.png *.tif)"));
    if (file.isEmpty() || !currentScene)
        return;
    if (!currentScene->showComparePicture(file))
        return;
    if (QDockWidget *dock = currentScene->paneToolBar())
        dock->hide();
    FitToView();
}

void MainWindow::CompareCaptureImage()
{
    DiagramScene *first = paneScenes[0];
    if (!first)
        return;
    pictor::QSecCameraDialog &window = first->secondCameraWindow();
    if (window.isVisible())
        return;
    window.setCameraWindowState(1);
    first->switchToOtherCamera();
    // Centred by the size of the window that moves.
    window.move(presenter::comparerules::centredPosition(size(), window.size()));
}

void MainWindow::CompareSelectCamera()
{
    DiagramScene *first = paneScenes[0];
    closeCaptureWindowCamera(first);
    if (g_iWifiMode == 1 && first) {
        // One live stream at a time: every pane lets go of its camera first.
        for (DiagramScene *scene : paneScenes) {
            if (!scene)
                continue;
            if (scene->currentIndex() == scene->mainIndex())
                scene->closeCamara0();
            else
                scene->closeCamara1();
        }
        for (size_t i = 1; i < paneScenes.size(); ++i)
            if (paneScenes[i])
                paneScenes[i]->deleteMainPlayer();

        if (DiagramScene *scene = currentScene) {
            if (QGraphicsItem *item = scene->shownItem())
                item->setRotation(0);
            if (scene->rendererItem())
                scene->rendererItem()->setRotation(0);
            if (scene->currentIndex() == scene->mainIndex()) {
                scene->setSceneCameraSize(first->sceneCameraSize());
                scene->openCamara0(false);
            } else {
                scene->setSceneCameraSize(first->windowCameraSize());
                scene->openCamara1();
            }
        }
    }
    for (QWidget *widget : std::initializer_list<QWidget *>{highSpeedBtn, highDefinitionBtn, outputSizeCombo,
                                                             lockBtn, captureBtn})
        if (widget)
            widget->show();
}

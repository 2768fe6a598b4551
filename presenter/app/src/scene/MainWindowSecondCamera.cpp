// MainWindow: the host of the floating second-camera windows of the pane
// scenes. Their Capture, Switch and Close and the press on the picture act
// on the first pane's scene and its players.
#include "pictor/MainWindow.h"

#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/QSecCameraDialog.h"

#include "presenter/AppConfig.h"

#include "player/AVPlayer.h"
#include "player/VideoCapture.h"
#include "platform/SoundPlayer.h"

#include <QAbstractButton>

namespace {

// Looks up the first pane's scene on each call and keeps no pointer to it, so a scene that has
// been deleted and set to null is noticed. Where there is no scene or player, the relays are null.
class MainWindowSecondCameraHost : public pictor::SecCameraHost {
public:
    explicit MainWindowSecondCameraHost(MainWindow &window) : w(window) {}

    int workMode() const override { return w.currentWorkMode(); }
    int wifiMode() const override { return g_iWifiMode; }
    // Takes the player of the camera that is not current in the pane. With main index 0, current
    // index 0 gives the second player and current index 1 the main player.
    liveplay::VideoCapture *pressCaptureRelay() const override
    {
        DiagramScene *first = w.paneScene(1);
        if (!first)
            return nullptr;
        liveplay::AVPlayer *player =
            first->currentIndex() == first->mainIndex() ? first->secondPlayer() : first->mainPlayer();
        return player ? player->videoCapture() : nullptr;
    }
    // Stays with the second player whichever camera is current, unlike pressCaptureRelay().
    liveplay::VideoCapture *secondPlayerRelay() const override
    {
        DiagramScene *first = w.paneScene(1);
        liveplay::AVPlayer *player = first ? first->secondPlayer() : nullptr;
        return player ? player->videoCapture() : nullptr;
    }
    void setSecondCameraPictureFlag() override { w.takeNextFrameFromSecondCamera(); }
    bool shutterSoundOn() const override { return w.config.Info12; }
    // The requested name is ignored, as the service's play() is called without one; with no sound
    // service it stays silent.
    void playSound(const QString &) override
    {
        if (w.services.sound)
            w.services.sound->play();
    }
    void switchCamera() override { w.switchCamera(); }
    void uncheckCaptureButtons() override
    {
        for (const char *name : {"btnCapturePicture", "btnPIP"})
            if (auto *button = w.findChild<QAbstractButton *>(QLatin1String(name)))
                button->setChecked(false);
    }
    void closeCurrentCamera() override
    {
        DiagramScene *first = w.paneScene(1);
        if (!first)
            return;
        first->closeCurrentCamera();
        // A window whose camera never opened goes too.
        first->secondCameraWindow().hide();
    }
    platform::DesktopWindows *desktop() const override { return w.services.desktop; }

private:
    MainWindow &w;
};

}  // namespace

// Can be called again: the host is made once and reused, and null scenes are skipped. The windows
// get a raw pointer, so secondCameraHost has to outlive them.
void MainWindow::connectSecondCameraWindows()
{
    if (!secondCameraHost)
        secondCameraHost = std::make_unique<MainWindowSecondCameraHost>(*this);
    for (DiagramScene *scene : paneScenes)
        if (scene)
            scene->secondCameraWindow().setHost(secondCameraHost.get());
    if (layerScene)
        layerScene->secondCameraWindow().setHost(secondCameraHost.get());
    if (editScene)
        editScene->secondCameraWindow().setHost(secondCameraHost.get());
}

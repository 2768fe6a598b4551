#pragma once
// What the camera scene needs of the main window.

class QAction;

namespace scanner {

class AppConfig;

class CameraSceneHost {
public:
    virtual ~CameraSceneHost();
    virtual AppConfig &settings() = 0;
    virtual int mode() const = 0;
    // The live picture stays still while "Lock Screen" is checked.
    virtual bool screenLocked() const = 0;
    // "HS" chosen in the resolution box: ask the camera for MJPG.
    virtual bool highSpeedChosen() const = 0;
    // The scene found another document camera than the settings record names.
    virtual void setCameraChanged(bool changed) = 0;
    // The document camera opened or closed: "Video Set" follows it.
    virtual void documentCameraOpened(bool open) = 0;
    // The first frame after opening was shown: the scan actions work now.
    virtual void firstFrameArrived() = 0;
    // The picture's size changed: refit the view.
    virtual void fitToView() = 0;
    virtual void secondCameraFailed() = 0;
};

}  // namespace scanner

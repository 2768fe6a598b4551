#pragma once
// What the camera scene needs of the main window.

#include <QString>

class QAction;
class QGraphicsView;
class QWidget;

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
    // The recording of the view: the view, the folder of the recordings, the
    // status text while it runs, and the parent of its messages.
    virtual QGraphicsView *recordView() = 0;
    virtual QString recordFolder() const = 0;
    virtual void setRecordStatusText(const QString &text) = 0;
    virtual QWidget *messageParent() = 0;
};

}  // namespace scanner

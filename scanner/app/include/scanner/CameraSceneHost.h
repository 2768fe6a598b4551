#pragma once
// What the camera scene needs of the main window. The scene hands the
// drawing tools' part on to the shared SceneHost of AnnotatingScene itself.

#include "presenter/SceneHost.h"

#include <QString>

class QAction;
class QGraphicsView;
class QMenu;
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
    // The recorded frames a second while recording; empty when it ends.
    virtual void setRecordRateText(const QString &text) = 0;
    virtual QWidget *messageParent() = 0;

    // The shown picture's accumulated turn in degrees (-90, 0, 90, 180).
    virtual double shownRotation() const = 0;
    virtual void setShownRotation(double degrees) = 0;
    // The window's work mode, set without its mode commands (the watchdog
    // passes through manage mode to reopen a frozen camera).
    virtual void setWorkMode(int mode) = 0;
    // A scanning run (timer or automatic) is on, and the pictures it took.
    virtual bool scanRunOn() const = 0;
    virtual int scanRunPictures() const = 0;
    // The "Crop" action is enabled (the picture can be edited): the wheel zooms.
    virtual bool cropEnabled() const = 0;
    // The scanning-status label (red) during a run.
    virtual void setScanStatusText(const QString &text) = 0;
    // The "Start Record" action's blinking mark; an empty text keeps the text.
    virtual void setRecordMark(const QString &icon, const QString &text) = 0;

    // The crop area and the drawing tools.
    // "Select" is checked.
    virtual bool selectChecked() const = 0;
    // A page area is being redefined (the right click offers "Save Area").
    virtual bool areaRedefining() const = 0;
    // "Cancel" or "Save Area" of a redefinition: the window leaves it (full
    // screen, "Select", the settings panel's paper size and dialog).
    virtual void endAreaRedefinition() = 0;
    virtual bool fullScreenShown() const = 0;
    virtual bool fullScreenBarVisible() const = 0;
    virtual void setFullScreenBarVisible(bool visible) = 0;
    // The crop rectangle's menu in edit mode ("&Rename").
    virtual QMenu *areaItemMenu() const = 0;
    // An undo step before a drawing press; back to the move tool after one.
    virtual void addEditStep() = 0;
    virtual void returnToMove() = 0;
    // The settings record's drawing values, read and written as a whole.
    virtual SceneDrawingSettings drawingValues() const = 0;
    virtual void storeDrawingValues(const SceneDrawingSettings &values) = 0;
};

}  // namespace scanner

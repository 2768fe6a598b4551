#pragma once
// What a live scene asks of the window that holds it, beyond what the
// drawing tools ask. The main window implements it; tests hand a fake.

#include "presenter/SceneHost.h"

#include <QImage>
#include <QPoint>

class AppConfig;
class DiagramScene;
class QWidget;

namespace platform {
class Prompter;
}

namespace pictor {

class LiveSceneHost : public SceneHost {
public:
    virtual ~LiveSceneHost();

    virtual AppConfig &sceneConfig() = 0;
    virtual platform::Prompter &scenePrompter() = 0;
    // Parent of the scene's boxes and dialogs; activated after camera changes.
    virtual QWidget *sceneWindow() = 0;

    virtual double sceneViewRotation() const = 0;
    virtual void setSceneViewRotation(double degrees) = 0;
    // Ends a page-area redefinition (areaSelecting() false again).
    virtual void setAreaSelection(bool on) = 0;

    // The document camera's requested size and whether captures are scaled
    // back up to it.
    virtual int orgCameraWidth() const = 0;
    virtual int orgCameraHeight() const = 0;
    virtual void setOrgCameraSize(int width, int height) = 0;
    virtual bool needScaled() const = 0;
    virtual void setNeedScaled(bool on) = 0;
    virtual void requestCameraSettingsReset() = 0;

    // The high-definition and high-speed buttons show the resolution mode.
    virtual void showResolutionMode(bool highDefinition) = 0;
    // No second camera: its action and the camera panel's button unchecked.
    virtual void uncheckSecondCamera() = 0;
    // The navigation panel's capture-picture and picture-in-picture buttons.
    virtual void uncheckPanelCameraButtons() = 0;

    virtual void FitToView() = 0;
    virtual void FocusToView(const QPoint &windowPos) = 0;
    virtual void startScanCallbackTimer(int ms) = 0;
    virtual void startRefreshTimer(int ms) = 0;
    virtual void startCompareImageTimer(int ms) = 0;
    // The navigation panel's compare button, clicked.
    virtual void clickCompareButton() = 0;
    virtual void compareCapture() = 0;
    virtual void compareSelectCamera() = 0;
    virtual void deleteAllItem() = 0;
    virtual void imageCaptured(const QImage &image) = 0;
    virtual DiagramScene *firstPaneScene() = 0;
    virtual void makeCurrentScene(DiagramScene *scene) = 0;

    // The recording mark of the start-record action.
    virtual bool isRecording(const DiagramScene *scene) const = 0;
    virtual void showRecordMark(bool flash) = 0;
    // Names the next picture by recognised text or barcode.
    virtual void nameByText(bool barcode) = 0;
    // End of a page-area redefinition: the settings panel comes back.
    virtual void endAreaRedefinition() = 0;
};

}  // namespace pictor

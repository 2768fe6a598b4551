#pragma once
// The view recorder's view of the scanner's scene: frames composed from the
// document camera at its own size, the folder and texts from the window, the
// scene's information box while the rest is saved.

#include "scanner/CameraSceneHost.h"
#include "scanner/DiagramScene.h"
#include "scanner/SceneRules.h"

#include "presenter/ViewRecorder.h"

class DiagramScene::RecorderAdapter : public recording::RecorderHost {
public:
    RecorderAdapter(DiagramScene &scene, scanner::CameraSceneHost &host) : scene_(scene), host_(host) {}
    QGraphicsView *recordView() override { return host_.recordView(); }
    QRect recordArea() override { return QRect(); }
    QString recordFolder() override { return host_.recordFolder(); }
    int recordExtensionIndex() override { return 0; }
    bool recordSound() override { return scene_.sound_ != nullptr; }
    void setRecordStatusText(const QString &text) override { host_.setRecordStatusText(text); }
    QWidget *recordDialogParent() override { return host_.messageParent(); }
    void showSavingInfo(const QString &text) override
    {
        scene_.infoBox.setText(text);
        scene_.infoBox.setWindowModality(Qt::ApplicationModal);
        scene_.infoBox.show();
    }
    void hideSavingInfo() override { scene_.infoBox.hide(); }
    QImage composeRecordFrame() override
    {
        // One frame a pacing tick: the rate display counts it.
        host_.setRecordRateText(scene_.recordRate_.frameRecorded(scene_.nowMs()));
        return scene_.composeRecordFrame();
    }
    QSize recordFrameSize() override
    {
        return scanner::recordFrameSize(scene_.mainResolution, host_.shownRotation());
    }

private:
    DiagramScene &scene_;
    scanner::CameraSceneHost &host_;
};

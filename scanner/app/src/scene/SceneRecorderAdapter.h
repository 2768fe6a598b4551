#pragma once
// The view recorder's view of the scene's host.

#include "scanner/CameraSceneHost.h"
#include "scanner/DiagramScene.h"

#include "presenter/ViewRecorder.h"

#include <QGraphicsView>

class DiagramScene::RecorderAdapter : public recording::RecorderHost {
public:
    explicit RecorderAdapter(scanner::CameraSceneHost &host) : host_(host) {}
    QGraphicsView *recordView() override { return host_.recordView(); }
    QRect recordArea() override { return QRect(); }
    QString recordFolder() override { return host_.recordFolder(); }
    int recordExtensionIndex() override { return 0; }
    // The microphone joins with the scanner's recorder settings.
    bool recordSound() override { return false; }
    void setRecordStatusText(const QString &text) override { host_.setRecordStatusText(text); }
    QWidget *recordDialogParent() override { return host_.messageParent(); }
    void showSavingInfo(const QString &) override {}
    void hideSavingInfo() override {}

private:
    scanner::CameraSceneHost &host_;
};

// The scene's recording of the view, on the shared view recorder.
#include "scanner/DiagramScene.h"

#include "scanner/CameraSceneHost.h"

#include "SceneRecorderAdapter.h"

#include "presenter/ViewRecorder.h"

#include <QGraphicsView>


bool DiagramScene::isRecording() const
{
    return recorder_ && recorder_->isRecording();
}

QString DiagramScene::lastRecordPath() const
{
    return recorder_ ? recorder_->lastRecordPath() : QString();
}

bool DiagramScene::startRecord()
{
    if (isRecording())
        return true;
    if (!recorder_) {
        recorderHost_ = std::make_unique<RecorderAdapter>(host_);
        recorder_ = std::make_unique<recording::ViewRecorder>(recorderHost_.get(), nullptr);
    }
    return recorder_->startRecord();
}

void DiagramScene::stopRecord()
{
    if (isRecording())
        recorder_->stopRecord();
}

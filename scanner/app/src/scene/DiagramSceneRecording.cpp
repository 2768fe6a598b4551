// The scene's recording of the document camera, on the shared view recorder.
#include "scanner/DiagramScene.h"

#include "SceneRecorderAdapter.h"

#include "scanner/CameraSceneHost.h"
#include "presenter/ScannerAppConfig.h"

#include "presenter/MicrophoneSoundSource.h"
#include "presenter/ViewRecorder.h"

#include <QGraphicsView>

namespace {
// The size a recording asks the camera for, in the camera's own shape.
const QSize kRecordSize(1280, 960);
}  // namespace

bool DiagramScene::isRecording() const
{
    return recorder_ && recorder_->isRecording();
}

QString DiagramScene::lastRecordPath() const
{
    return recorder_ ? recorder_->lastRecordPath() : QString();
}

// A null source is a choice too, since soundChosen_ then keeps startRecord from putting the
// microphone in its place. Call this before the first recording: the recorder is handed its source
// when it is built and is then kept.
void DiagramScene::setRecordSoundSource(recording::RecordSoundSource *source)
{
    sound_ = source;
    soundChosen_ = true;
}

// Needs an open, running main camera that has already shown a picture. The camera is reopened at
// the recording size before the recorder starts, and a failure after that point puts size, paper
// setting and camera back.
bool DiagramScene::startRecord()
{
    if (isRecording() || !cameraOpen || !cameraRunning[0] || !firstFrameShown)
        return false;
    if (!soundChosen_) {
        if (!microphone_)
            microphone_ = std::make_unique<recording::MicrophoneSoundSource>();
        sound_ = microphone_.get();
    }
    if (!recorder_) {
        recorderHost_ = std::make_unique<RecorderAdapter>(*this, host_);
        recorder_ = std::make_unique<recording::ViewRecorder>(recorderHost_.get(), sound_);
        connect(recorder_.get(), &recording::ViewRecorder::recordError, this, &DiagramScene::recordFailed);
    }
    // The whole frame at the recording size, in the camera's own shape.
    recordResolution = scanner::recordCameraSize(mainSizes, kRecordSize);
    // After the swap recordResolution keeps the normal size, so the same swap in
    // restoreAfterRecording brings it back.
    std::swap(mainResolution, recordResolution);
    scanner::AppConfig &config = host_.settings();
    savedPaperSize = config.Info15;
    config.Info15 = 0;
    ReCalVideoArea();
    closeCamara0();
    openCamara0();
    // Drops the last picture of an earlier recording, which composeRecordFrame could otherwise
    // return again if the size is the same.
    stagingFrame = QImage();
    // The recorder is not started at all if the camera failed to come back.
    if (!cameraRunning[0] || !recorder_->startRecord()) {
        restoreAfterRecording();
        return false;
    }
    return true;
}

void DiagramScene::stopRecord()
{
    if (!isRecording())
        return;
    // Returns once the file is closed.
    recorder_->stopRecord();
    host_.setRecordRateText(QString());
    // The camera is closed and reopened only after the recorder has finished its file.
    restoreAfterRecording();
}

// Call it exactly once for each swap made in startRecord, because a second call would bring the
// recording size back. While the scene is closing the camera stays closed.
void DiagramScene::restoreAfterRecording()
{
    std::swap(mainResolution, recordResolution);
    host_.settings().Info15 = savedPaperSize;
    ReCalVideoArea();
    closeCamara0();
    if (!closing_)
        openCamara0();
}

QImage DiagramScene::composeRecordFrame()
{
    const QSize size = scanner::recordFrameSize(mainResolution, host_.shownRotation());
    // Reading the flag also clears it, so each new frame is composed once. Until another one
    // arrives the same staging picture is returned, provided its size still fits.
    const bool fresh = g_newFrameSeen.exchange(false);
    if (!fresh && stagingFrame.size() == size)
        return stagingFrame;
    // A frame of another size is not recorded. A staging picture that already has the right size
    // is repeated, and black is made only when there is none.
    if (!firstFrameShown || frameImage.size() != size) {
        // Nothing of this size yet: black until the camera delivers.
        if (stagingFrame.size() != size) {
            stagingFrame = QImage(size, QImage::Format_RGB888);
            stagingFrame.fill(Qt::black);
        }
        return stagingFrame;
    }
    QRectF secondRect;
    QGraphicsView *view = firstView();
    if (cameraRunning[1] && secondCameraWin.isVisible() && view) {
        // The window's screen rectangle in scene coordinates.
        const QRect onScreen = secondCameraWin.frameGeometry();
        const QPoint origin = view->viewport()->mapToGlobal(QPoint(0, 0));
        // Screen to viewport to scene: a window at (500, 300) over a viewport at (100, 50) lies at
        // (400, 250) in the viewport before mapToScene. If the window is hidden, secondRect stays
        // empty.
        secondRect = view->mapToScene(onScreen.translated(-origin)).boundingRect();
    }
    stagingFrame = scanner::composeRecordPicture(frameImage, secondFrameImage, secondRect);
    return stagingFrame;
}

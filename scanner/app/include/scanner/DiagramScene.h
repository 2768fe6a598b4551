#pragma once
// The scanner's one scene: the document camera (and the second camera) through
// its own capture manager, the 30 ms frame pump, the live picture with the
// page outline and the scanning status in the camera modes, a picture file,
// a whiteboard or a placeholder in the others; the crop area and the drawing
// tools (on AnnotatingScene); the view recorder. One class over files:
//   DiagramScene.cpp           construction, cameras, work modes, pictures
//   DiagramSceneFrames.cpp     the frame pump, the watchdog and painting
//   DiagramSceneArea.cpp       the video area, the crop rectangle, the mouse
//   DiagramSceneRecording.cpp  the view recorder

#include "scanner/QSecCameraDialog.h"
#include "scanner/SceneRules.h"
#include "scanner/ShownFrame.h"

#include "capture/CaptureManager.h"
#include "presenter/AnnotatingScene.h"
#include "presenter/QInfoBox.h"
#include "presenter/WorkModes.h"

#include "presenter/CameraInventory.h"

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class QMenu;
class QTimer;

namespace platform {
class Prompter;
}

namespace scanner {
class CameraSceneHost;
class PageOutlineSource;
class TwoSidedScan;
enum class TwoSidedPairing;
}  // namespace scanner
namespace recording {
class RecordSoundSource;
class ViewRecorder;
}  // namespace recording

// A new frame of either camera was copied since the recorder took its last.
extern std::atomic<bool> g_newFrameSeen;

class DiagramScene : public AnnotatingScene {
    Q_OBJECT
public:
    // `cameras`: the capture library's listing, read once at start.
    DiagramScene(QMenu *itemMenu, scanner::CameraSceneHost &host, platform::Prompter &prompter,
                 const presenter::CameraInventory &cameras, QObject *parent = nullptr);
    ~DiagramScene() override;

    // The work mode: 0 scan, 1 manage, 2 edit, 4 whiteboard, 5 picture,
    // 6 projection camera.
    void switchMode(int mode);
    // Shows a picture file in the non-camera modes; an empty path shows none.
    void displayImage(const QString &path);
    void refreshPicture();
    void showCameraPropertyPages();
    bool isRecording() const;
    // The file of the last finished recording (empty before the first).
    QString lastRecordPath() const;

    // The crop rectangle (the area rectangle of the drawing tools), or null.
    DiagramItem *cropRectItem() const { return areaRect(); }
    // The page outline drawn over the live picture at the last paint, in the
    // frame's coordinates; false when none was drawn.
    bool shownOutline(QPoint corners[4]) const
    {
        for (int i = 0; outlineShown_ && i < 4; ++i)
            corners[i] = g_outlineCorners[i];
        return outlineShown_;
    }
    // The view's wheel zooms only without a scanning run and while the
    // picture can be edited.
    bool wheelZoomAllowed() const;
    // Area selection is on: the first view has no drag mode.
    bool areaSelectionOn() const;

    // The page-outline finder the frames go to (not owned; may be null).
    void setOutlineSource(scanner::PageOutlineSource *source) { outlineThread = source; }
    // The two-sided scan whose guidance is painted over the live picture
    // while it runs (not owned; may be null), in the variant's layout.
    void setTwoSidedGuidance(const scanner::TwoSidedScan *scan, scanner::TwoSidedPairing layout)
    {
        twoSidedScan_ = scan;
        twoSidedLayout_ = int(layout);
    }
    // The recording's sound (not owned); null records without sound. By
    // default the microphone. Takes effect before the first recording.
    void setRecordSoundSource(recording::RecordSoundSource *source);
    // Milliseconds of the watchdog's clock and the seconds of the recording
    // mark (tests set them).
    void setClock(std::function<qint64()> nowMs) { nowMs_ = std::move(nowMs); }
    // The desktop size (the whiteboard's size).
    static QSize screenSize();
    // Frames the document camera has delivered since it was last opened.
    int framesSinceOpen() const { return framesSinceOpen_; }
    // Shrunk copies of live frames made for painting (one per frame and view
    // size while the view shrinks the frame).
    int shownFrameScalings() const { return shownFrame_.scalings(); }
    // The second camera's window and the message box shown while a
    // recording is saved.
    QSecCameraDialog &secondCameraWindow() { return secondCameraWin; }
    presenter::QInfoBox &savingBox() { return infoBox; }
    // The picture a recorded frame shows now: the whole frame turned as the
    // view shows it, the second camera painted where its window lies.
    QImage composeRecordFrame();

    int mainCameraIndex = -1;
    int secondCameraIndex = -1;
    QSize mainResolution = QSize(1280, 960);
    QSize secondResolution = QSize(1600, 1200);
    QSize recordResolution = QSize(1280, 960);
    QString cameraModelIds[2];
    QStringList cameraNames;
    QVector<QSize> mainSizes;   // largest pixel count first
    QVector<QSize> secondSizes; // tallest first
    QImage frameImage;
    QImage secondFrameImage;
    QImage firstSideImage;
    QImage secondSideImage;
    QPixmap picture;
    QRect videoArea;
    bool preferMjpg = true;
    bool cameraOpen = false;
    bool firstFrameShown = false;
    bool cameraRunning[2] = {false, false};
    bool twoSidedScan = false;
    int sceneMode = presenter::WhiteboardMode;
    capture::CaptureManager capture;

public slots:
    void ChangeVideoSize(int index);
    void ChangeVideoArea();
    void ReCalVideoArea();
    void SavePagesize() override;
    void FSExit() override;
    void applySelectMode(bool on) override;
    void readFarme();
    void openCamara0();
    void closeCamara0();
    void openCamara1();
    void closeCamara1();
    // Records the view to <current folder>/record<hhmmss>.avi at 8 frames a
    // second; false when it could not start (the user was told).
    bool startRecord();
    void stopRecord();

signals:
    // A new document-camera frame was taken into frameImage.
    void frameArrived();
    // The second camera's window asks for a still of the second camera.
    void secondCameraCaptureRequested();
    // Writing the recording failed; it goes on to its end.
    void recordFailed(const QString &text);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

    // The scanner's differences from the drawing tools.
    bool onAreaPath() const override;
    bool startsAreaRect() const override;
    bool areaRectFollowsPointer() const override;
    QMenu *areaRectMenu() const override;
    QColor areaRectColour() const override;
    double areaRectDrawnWidth(double baseWidth) const override;
    void finishAreaDrag() override;
    void disposeErasedItem(DiagramItem *item) override;
    QLineF draggedLine(QPointF start, QPointF pos) const override;
    bool acceptsAllDrops() const override;

private:
    void findCameras(const presenter::CameraInventory &cameras);
    bool liveMode() const;
    qint64 nowMs() const;
    void takeMainFrame();
    void takeSecondFrame();
    void applyStoredControls();
    void drawOutline(QPainter *painter);
    void showScanStatus();
    void showRecordMark();
    void deleteAnnotations();
    void showPlaceholder(const QString &text);
    void restoreAfterRecording();

    std::unique_ptr<SceneHost> bridge_;  // the drawing tools' host
    scanner::CameraSceneHost &host_;
    platform::Prompter &prompter_;
    presenter::QInfoBox infoBox;
    scanner::PageOutlineSource *outlineThread = nullptr;
    const scanner::TwoSidedScan *twoSidedScan_ = nullptr;
    int twoSidedLayout_ = 0;
    QSecCameraDialog secondCameraWin;
    QTimer *frameTimer = nullptr;
    std::unique_ptr<QImage> mainFrameBuffer;
    std::unique_ptr<QImage> secondFrameBuffer;
    QImage spareFrame_;
    scanner::ShownFrame shownFrame_;
    QPoint g_outlineCorners[4];
    bool outlineShown_ = false;
    scanner::FrameWatchdog watchdog_;
    scanner::RecordRateWindow recordRate_;
    std::function<qint64()> nowMs_;
    int framesSinceOpen_ = 0;

    // Recording.
    class RecorderAdapter;
    std::unique_ptr<RecorderAdapter> recorderHost_;
    std::unique_ptr<recording::ViewRecorder> recorder_;
    std::unique_ptr<recording::RecordSoundSource> microphone_;
    recording::RecordSoundSource *sound_ = nullptr;
    bool soundChosen_ = false;
    int savedPaperSize = 0;
    bool closing_ = false;
    QImage stagingFrame;
};

#pragma once
// The scanner's one scene: the document camera (and the second camera) through
// its own capture manager, the 30 ms frame pump, the live picture in the
// camera modes and a picture file in the others.
//
// This holds what the window's shell needs: the cameras, their sizes, the
// frame pump and the modes. The page outline, the crop area, two-sided
// scanning and the recorder join it with the capture road.

#include "capture/CaptureManager.h"

#include "presenter/CameraInventory.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVector>

#include <memory>

class QMenu;
class QTimer;

namespace platform {
class Prompter;
}

namespace scanner {
class CameraSceneHost;
}
namespace recording {
class ViewRecorder;
}

class DiagramScene : public QGraphicsScene {
    Q_OBJECT
public:
    // `cameras`: the capture library's listing, read once at start.
    DiagramScene(QMenu *itemMenu, scanner::CameraSceneHost &host, platform::Prompter &prompter,
                 const presenter::CameraInventory &cameras, QObject *parent = nullptr);
    ~DiagramScene() override;

    // The work mode: 0 scan, 1 manage, 2 edit, 4, 5, 6 projection.
    void switchMode(int mode);
    int mode() const { return sceneMode; }
    // Shows a picture file in the non-camera modes; an empty path shows none.
    void displayImage(const QString &path);
    void refreshPicture();
    void showCameraPropertyPages();
    bool isRecording() const;
    // The file of the last finished recording (empty before the first).
    QString lastRecordPath() const;

    int mainCameraIndex = -1;
    int secondCameraIndex = -1;
    QSize mainResolution = QSize(1280, 960);
    QSize secondResolution = QSize(1600, 1200);
    QString cameraModelIds[2];
    QStringList cameraNames;
    QVector<QSize> mainSizes;   // largest pixel count first
    QVector<QSize> secondSizes; // tallest first
    QImage frameImage;
    QImage secondFrameImage;
    QPixmap picture;
    QRect videoArea;
    bool preferMjpg = true;
    bool cameraOpen = false;
    bool firstFrameShown = false;
    bool cameraRunning[2] = {false, false};
    int sceneMode = 4;
    capture::CaptureManager capture;

public slots:
    void ChangeVideoSize(int index);
    void ChangeVideoArea();
    void ReCalVideoArea();
    void readFarme();
    void openCamara0();
    void closeCamara0();
    void openCamara1();
    void closeCamara1();
    // Records the view to <current folder>/record<hhmmss>.avi; false when it
    // could not start (the user was told).
    bool startRecord();
    void stopRecord();

signals:
    // A new document-camera frame was taken into frameImage.
    void frameArrived();

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    void findCameras(const presenter::CameraInventory &cameras);
    bool liveMode() const;

    QMenu *itemMenu_;
    scanner::CameraSceneHost &host_;
    platform::Prompter &prompter_;
    QTimer *frameTimer_ = nullptr;
    class RecorderAdapter;
    std::unique_ptr<RecorderAdapter> recorderHost_;
    std::unique_ptr<recording::ViewRecorder> recorder_;
    std::unique_ptr<QImage> mainFrameBuffer_;
    std::unique_ptr<QImage> secondFrameBuffer_;
};

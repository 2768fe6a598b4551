#pragma once
// The edit pane's scene: the picture being edited painted as the background,
// with the annotations drawn over it. In the camera modes it paints the
// newest frame of its own capture manager instead, pulled every 30 ms, with a
// watchdog that restarts a camera that stopped delivering. One class spread
// over files by area:
//   DiagramScene2.cpp         construction, teardown, drawing-tool policy
//   DiagramScene2Modes.cpp    work modes, pictures, page area, painting
//   DiagramScene2Cameras.cpp  opening and closing cameras, the frame pump

#include "pictor/QSecCameraDialog.h"

#include "pictor/PageAreaScene.h"
#include "presenter/WorkModes.h"

#include "capture/CaptureManager.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QVector>

#include <functional>
#include <memory>

class QTimer;

namespace pictor {
class EditSceneHost;
}

class DiagramScene2 : public pictor::PageAreaScene {
    Q_OBJECT

public:
    // The watchdog restarts a camera silent for longer than this.
    static constexpr int kWatchdogMs = 2000;
    static constexpr int kPumpMs = 30;

    DiagramScene2(QMenu *itemMenu, QObject *parent, pictor::EditSceneHost *host);
    ~DiagramScene2() override;

    // --- cameras (none unless the window assigns device numbers) ---------
    void setDeviceIndexes(int mainIndex, int secondIndex);
    int mainIndex() const { return m_mainIndex; }
    int secondIndex() const { return m_secondIndex; }
    void openCamara0();
    void openCamara1();
    void closeCamara0();
    void closeCamara1();
    void showCameraPropertyPage();
    bool isCamera0Open() const { return m_camera0Open; }
    bool isCamera1Open() const { return m_camera1Open; }
    bool pumpActive() const { return m_pumpActive; }
    bool firstFrameShown() const { return m_firstFrameShown; }
    QSize mainFrameSize() const { return QSize(camera1_w, camera1_h); }
    QSize secondFrameSize() const { return QSize(camera2_w, camera2_h); }
    // Main-camera restarts made by the watchdog.
    int watchdogRestarts() const { return m_watchdogRestarts; }
    // When the watchdog last looked (the scene's clock).
    qint64 watchdogCheckedAt() const { return m_lastCheck; }
    QTimer *frameTimer() const { return m_frameTimer; }
    capture::CaptureManager &captureManager() { return m_capture; }
    pictor::QSecCameraDialog &secondCameraWindow() { return m_secondWindow; }

    // --- modes and pictures ----------------------------------------------
    void switchMode(int workMode);
    bool showPicture(const QString &path) override;
    void fitSceneToPicture();
    int sceneMode() const { return m_sceneMode; }
    QPixmap backgroundPixmap() const { return m_picture; }
    // The picture as the pane shows it: the drawn items painted in.
    QPixmap pictureAsShown();
    // The picture the edit commands change (then fitSceneToPicture).
    void setBackgroundPixmap(const QPixmap &pixmap) { m_picture = pixmap; }
    // Adopts an item as the page-area rectangle (the scene owns it).
    void setAreaItem(DiagramItem *item) { areaRect_ = item; }
    QImage frameImage() const { return m_frame; }
    QVector<QSize> sizeList() const { return m_sizeList; }

    // Clocks: milliseconds for the watchdog, the seconds of the time of day for
    // the blinking outline (tests set them).
    void setClock(std::function<qint64()> clock);
    void setSecondsClock(std::function<int()> clock) { m_secondsClock = std::move(clock); }

    bool startRecord();

    // Nothing blocks this scene's input.
    void setInputBlocked(bool blocked) = delete;

signals:
    void CaptureTik2();
    void Record_Finish();

public slots:
    void ChangeVideoSize(int index);
    void readFarme();
    void RecordWriteToBuff();
    void stopRecord();
    void FinishRecording();
    void applySelectMode(bool on) override;

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

    bool onAreaPath() const override;
    bool startsAreaRect() const override;
    bool areaRectFollowsPointer() const override;
    double areaRectDrawnWidth(double baseWidth) const override;
    void finishAreaDrag() override;
    void afterRelease() override;
    bool acceptsAllDrops() const override;

private:
    bool viewDrawsArea() const;
    QPixmap placeholder(const QString &text) const;
    void paintGuidance(QPainter *painter);
    int currentSecond() const;
    void applyRecordedControls();
    qint64 now() const;

    pictor::EditSceneHost *m_host;
    pictor::QSecCameraDialog m_secondWindow;
    capture::CaptureManager m_capture;

    int m_mainIndex = -1;
    int m_secondIndex = -1;
    int camera2_w = 640, camera2_h = 480;
    QVector<QSize> m_sizeList;
    int m_sizeIndex = 0;
    QTimer *m_frameTimer = nullptr;
    bool m_camera0Open = false;
    bool m_camera1Open = false;
    std::unique_ptr<QImage> m_mainBuffer;
    std::unique_ptr<QImage> m_secondBuffer;
    bool m_pumpActive = false;
    bool m_firstFrameShown = false;
    int m_freshFrames = 0;
    qint64 m_lastCheck = 0;
    int m_watchdogRestarts = 0;
    int m_rateCount = 0;
    qint64 m_rateStart = 0;

    int m_sceneMode = presenter::WhiteboardMode;
    QImage m_frame;

    std::function<qint64()> m_clock;
    std::function<int()> m_secondsClock;
    QElapsedTimer m_elapsed;
};

#pragma once
// The live scene behind each pane: the document camera or the second camera
// played into a renderer item, or a still picture, with the annotations drawn
// over it. One class spread over files by area:
//   DiagramScene.cpp          construction and teardown
//   DiagramSceneCameras.cpp   opening, closing, swapping, resizing, controls
//   DiagramSceneModes.cpp     work modes, pictures, compare panes, page area

#include "presenter/LiveSceneRules.h"
#include "pictor/QSecCameraDialog.h"
#include "presenter/WorkModes.h"

#include "pictor/PageAreaScene.h"
#include "presenter/DiagramItem.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>

#include <functional>

class QDockWidget;
class QGraphicsPixmapItem;
class QGraphicsProxyWidget;
class QMenu;
class QToolBar;
class QToolButton;

namespace liveplay {
class AVError;
class AVPlayer;
class GraphicsItemRenderer;
}  // namespace liveplay

namespace pictor {
class LiveSceneHost;
}

namespace capture {
class CameraControls;
}

class QFileDialog;

// Process-wide camera link mode: 1 (a USB camera) for the whole run.
extern int g_iWifiMode;

class DiagramScene : public pictor::PageAreaScene {
    Q_OBJECT

public:
    // `inventory` is the camera listing the scene chooses from (the main
    // window reads it once for all its scenes).
    DiagramScene(QMenu *itemMenu, QObject *parent, pictor::LiveSceneHost *host,
                 const presenter::CameraInventory &inventory);
    ~DiagramScene() override;

    // --- cameras ---------------------------------------------------------
    void openCamara0(bool unused = false);
    void openCamara1();
    void closeCamara0();
    void closeCamara1();
    void closeCurrentCamera();
    void switchToOtherCamera();
    int warnNoCamera();
    void showCameraPropertyPage();

    // Camera and picture controls of the document camera (DirectShow
    // property numbers, flags 1 automatic / 2 manual). The getters are false
    // when the camera does not report the property or did not load within
    // the bound; the setters give 0 or the error code of the failed step.
    bool getCameraControl(long property, long *min, long *max, long *step, long *value, long *flags,
                          long *defaultValue);
    bool getVideoProcAmp(long property, long *min, long *max, long *step, long *value, long *flags,
                         long *defaultValue);
    int setCameraControl(long property, long value, long flags, bool automatic);
    int setVideoSetting(long property, long value, long flags, bool automatic);
    bool readCameraRegister1005(uchar *out);
    bool readCameraRegister1700(uchar *out);
    bool initCameraKeys();
    // How long the controls wait for the document camera to load.
    static constexpr int kLoadWaitMs = 3000;

    // --- modes and pictures ----------------------------------------------
    void switchMode(int workMode);
    bool showPicture(const QString &path) override;
    // False when the file is refused: the pane keeps its picture or camera
    // and its buttons.
    bool showComparePicture(const QString &path);
    void ShowImage(const QImage &image);
    // Shows a picture taken from the floating camera window in this pane; the
    // window and its camera stay as they are.
    void showCapture(const QImage &image);
    void fitSceneToPicture();

    // --- state the window and the commands read -----------------------------
    int mainIndex() const { return m_mainIndex; }
    int secondIndex() const { return m_secondIndex; }
    int currentIndex() const { return m_currentIndex; }
    int savedIndex() const { return m_savedIndex; }
    // The camera the scene shows (the main or the second camera's index).
    void setCurrentIndex(int index) { m_currentIndex = index; }
    QString mainProductId() const { return m_mainProductId; }
    QString secondProductId() const { return m_secondProductId; }
    QString mainVendorId() const { return m_mainVendorId; }
    QString mainMediaUrl() const { return m_mainUrl; }
    QString secondMediaUrl() const { return m_secondUrl; }
    QStringList cameraNames() const { return m_cameraNames; }
    bool isCamera0Open() const { return m_camera0Open; }
    bool isCamera1Open() const { return m_camera1Open; }
    QSize sceneCameraSize() const { return QSize(camera1_w, camera1_h); }
    // The size the scene asks of its camera when it opens it next.
    void setSceneCameraSize(const QSize &size)
    {
        camera1_w = size.width();
        camera1_h = size.height();
    }
    QSize windowCameraSize() const { return QSize(camera2_w, camera2_h); }
    const presenter::FormatLists &mainFormats() const { return m_mainFormats; }
    const presenter::FormatLists &secondFormats() const { return m_secondFormats; }
    // The options last given to the players (empty before the first open).
    QString mainOptionsText() const { return m_mainOptionsText; }
    QString secondOptionsText() const { return m_secondOptionsText; }
    liveplay::AVPlayer *mainPlayer() const { return m_player; }
    liveplay::AVPlayer *secondPlayer() const { return m_player2; }
    liveplay::GraphicsItemRenderer *rendererItem() const { return m_renderer; }
    QGraphicsPixmapItem *pictureItem() const { return m_pictureItem; }
    QGraphicsItem *shownItem() const { return m_shownItem; }
    QDockWidget *paneToolBar() const { return m_paneDock; }
    pictor::QSecCameraDialog &secondCameraWindow() { return m_secondWindow; }
    QImage *secondFrameBuffer() const { return m_secondFrame; }
    // A further renderer the document camera also plays into (not owned).
    void setExtraRenderer(liveplay::GraphicsItemRenderer *renderer);

    int sceneMode() const { return m_sceneMode; }
    QPixmap storedPicture() const { return m_picture; }
    // The picture the view and edit commands change (then fitSceneToPicture).
    void setStoredPicture(const QPixmap &pixmap) { m_picture = pixmap; }
    // Closes the document camera and deletes its player (none afterwards).
    void deleteMainPlayer()
    {
        if (m_camera0Open)
            closeCamara0();
        releasePlayer(m_player);
    }
    // Adopts an item as the page-area rectangle (the scene owns it).
    void setAreaItem(DiagramItem *item) { areaRect_ = item; }

    // The seconds clock of the recording mark (tests set it).
    void setSecondsClock(std::function<int()> clock) { m_secondsClock = std::move(clock); }
    // The scene's own file dialog, read by SelectedImage.
    QFileDialog *fileDialog();
    // The desktop size the last scene construction read.
    static QSize desktopSize();

signals:
    void CaptureTik2();
    void Record_Finish();

public slots:
    void ChangeVideoSize(int index);
    void SelectedImage();
    void ShowSelection();
    void CompareSelectImage();
    void CompareCaptureImage();
    void CompareSelectCamera();
    void readFarme();
    void UrlLoadFinish(bool ok);
    void UrloadTimeOut();
    void onAVPlayerError(const liveplay::AVError &error);
    void onAVPause(bool paused);
    void onSecondPlayerError(const liveplay::AVError &error);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    // Shows `still` in the pane instead of the camera or the empty pane's bar.
    void showStill(const QPixmap &still);
    void buildPaneToolBar();
    // Stops, unloads and deletes a player; the pointer is cleared.
    void releasePlayer(liveplay::AVPlayer *&player);
    void configurePlayer(liveplay::AVPlayer *player, const QVariantHash &options);
    QVariantHash optionsFor(int width, int height, const presenter::FormatRows &compressed,
                            const presenter::FormatRows &raw, bool highDefinition, bool rateFromCompressed,
                            QString *text);
    // The document camera's controls once it loaded (bounded wait); null otherwise.
    capture::CameraControls *loadedControls();
    void showPaneToolBar();

    pictor::LiveSceneHost *m_host;
    QMenu *m_itemMenu;

    int m_mainIndex = -1;
    int m_secondIndex = -1;
    int m_currentIndex = -1;
    int m_savedIndex = -1;
    // The pane showed the live camera before the window took it.
    bool m_liveBeforeWindow = false;
    QString m_mainVendorId, m_mainProductId, m_secondVendorId, m_secondProductId;
    QString m_mainDeviceName, m_secondDeviceName, m_savedSecondDeviceName;
    QString m_mainUrl, m_secondUrl;
    QString m_mainNode, m_mainName;
    QStringList m_cameraNames;
    int camera2_w = 1600, camera2_h = 1200;
    int m_savedSecond_w = 0, m_savedSecond_h = 0;
    presenter::FormatLists m_mainFormats;
    presenter::FormatLists m_secondFormats;
    QString m_mainOptionsText, m_secondOptionsText;
    bool m_camera0Open = false;
    bool m_camera1Open = false;
    int m_openedTime = -1, m_mainStartedTime = -1, m_secondStartedTime = -1;
    QImage *m_secondFrame = nullptr;
    quint64 m_mainGeneration = 0, m_secondGeneration = 0;

    liveplay::AVPlayer *m_player = nullptr;
    liveplay::AVPlayer *m_player2 = nullptr;
    liveplay::GraphicsItemRenderer *m_renderer = nullptr;
    liveplay::GraphicsItemRenderer *m_extraRenderer = nullptr;
    QPointer<QObject> m_extraRendererAlive;
    QGraphicsPixmapItem *m_pictureItem = nullptr;
    QGraphicsItem *m_shownItem = nullptr;
    QDockWidget *m_paneDock = nullptr;
    QToolBar *m_paneBar = nullptr;
    QGraphicsProxyWidget *m_paneProxy = nullptr;
    pictor::QSecCameraDialog m_secondWindow;

    int m_sceneMode = presenter::WhiteboardMode;
    std::function<int()> m_secondsClock;
    QFileDialog *m_fileDialog = nullptr;  // made on demand
};

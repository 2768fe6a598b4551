// The scanner's scene: construction, cameras, work modes and pictures.
#include "scanner/DiagramScene.h"

#include "SceneHostBridge.h"
#include "SceneRecorderAdapter.h"

#include "presenter/WorkModes.h"
#include "scanner/CameraSceneHost.h"
#include "scanner/PageOutlineSource.h"
#include "presenter/ScannerAppConfig.h"

#include "platform/Prompter.h"
#include "presenter/ViewRecorder.h"

#include <imaging/PictureReader.h>

#include <QDateTime>
#include <QDebug>
#include <QFont>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

std::atomic<bool> g_newFrameSeen{false};

namespace scanner {
PageOutlineSource::~PageOutlineSource() = default;
}

namespace {
// At 30 ms the timer fires about 33 times a second (1000 / 30) at most, whatever rate a camera
// delivers.
constexpr int kFrameIntervalMs = 30;

// The frame sizes of a camera's formats, once each.
QVector<QSize> listedSizes(const QVector<presenter::ReportedFormat> &formats)
{
    // Cameras report a size once per pixel format: 1600 by 1200 in two formats gives one entry.
    // The order of first appearance is kept.
    QVector<QSize> sizes;
    for (const presenter::ReportedFormat &f : formats)
        if (!sizes.contains(QSize(f.width, f.height)))
            sizes << QSize(f.width, f.height);
    return sizes;
}

}  // namespace

// The base class is built first and receives the new bridge; `bridge_` then gets it back through
// host(), so both use the same object.
DiagramScene::DiagramScene(QMenu *itemMenu, scanner::CameraSceneHost &host, platform::Prompter &prompter,
                           const presenter::CameraInventory &cameras, QObject *parent)
    : AnnotatingScene(itemMenu, new scanner::SceneHostBridge(host), parent),
      bridge_(AnnotatingScene::host()),
      host_(host),
      prompter_(prompter),
      infoBox(host.messageParent()),
      secondCameraWin(host.messageParent()),
      watchdog_(QDateTime::currentMSecsSinceEpoch())
{
    infoBox.hide();
    // A right click on an item selects it alone and opens its menu.
    DiagramItem::setSelectingContextMenus(true);
    connect(&secondCameraWin, &QSecCameraDialog::captureRequested, this,
            &DiagramScene::secondCameraCaptureRequested);
    findCameras(cameras);
    frameTimer = new QTimer(this);
    connect(frameTimer, &QTimer::timeout, this, &DiagramScene::readFarme);
    // A quarter of the main size each way: 2048 by 1536 gives 512 by 384. findCameras must have
    // run before, as it sets mainResolution.
    secondCameraWin.resize(mainResolution / 4);
    secondCameraWin.move(0, 0);
    secondCameraWin.hide();
    QPalette p = palette();
    p.setBrush(QPalette::Window, Qt::white);
    setPalette(p);
}

DiagramScene::~DiagramScene()
{
    // A recording in progress is finished; the camera is not reopened.
    closing_ = true;
    stopRecord();
    recorder_.reset();
    closeCamara1();
    closeCamara0();
    secondCameraWin.hide();
    // The items go while the drawing tools' host still lives.
    removeAreaRect();
    clear();
}

QSize DiagramScene::screenSize()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

// A clock set in `nowMs_` takes the place of the system time.
qint64 DiagramScene::nowMs() const
{
    return nowMs_ ? nowMs_() : QDateTime::currentMSecsSinceEpoch();
}

// The first device listed becomes the main camera and the second one the second camera; further
// devices only add their names. Nothing is opened here.
void DiagramScene::findCameras(const presenter::CameraInventory &cameras)
{
    capture.setPreferMjpg(false);
    capture::CaptureManager::setUseCallback(true);
    for (int i = 0; i < cameras.devices.size(); ++i) {
        const presenter::CameraDevice &device = cameras.devices.at(i);
        // The index keeps two cameras of the same name apart: "Doc" at index 0 becomes
        // "Doccamera0".
        cameraNames << device.name + QStringLiteral("camera") + QString::number(i);
        const QString model = presenter::productIdOfPath(device.path);
        if (mainCameraIndex == -1) {
            mainCameraIndex = i;
            cameraModelIds[0] = model;
            scanner::AppConfig &config = host_.settings();
            // The model is remembered in the settings; the host hears of a change only when
            // another model than last time is found.
            if (config.Info30 != model) {
                config.Info30 = model;
                host_.setCameraChanged(true);
            }
        } else if (secondCameraIndex == -1) {
            secondCameraIndex = i;
            cameraModelIds[1] = model;
        }
    }
    if (mainCameraIndex == -1) {
        prompter_.warning(nullptr, tr("Warnning"), tr("No scanner device! Or scanner device invalid!"));
        return;
    }
    mainSizes = scanner::sortMainSizes(listedSizes(cameras.devices.at(mainCameraIndex).formats));
    // Info23 is a position in the sorted list, the same that ChangeVideoSize stores. Another sort
    // order would make a saved setting mean another size.
    mainResolution = scanner::resolutionAt(mainSizes, host_.settings().Info23, mainResolution);
    if (secondCameraIndex != -1) {
        secondSizes = scanner::sortSecondSizes(listedSizes(cameras.devices.at(secondCameraIndex).formats));
        // Without any listed size the second camera keeps its preset resolution.
        if (!secondSizes.isEmpty())
            secondResolution = secondSizes.first();
    }
}

bool DiagramScene::liveMode() const
{
    return sceneMode == presenter::ScanMode || sceneMode == presenter::CameraMode;
}

void DiagramScene::deleteAnnotations()
{
    removeAreaRect();
    // The scanner deletes its items (the text being edited among them).
    clearSelection();
    // This deletes every item still in the scene, so item pointers kept from before must not be
    // used afterwards.
    clear();
}

// Drops the old mode's items and picture, closes the cameras the new mode does not use, then sets
// up the new content. Asking for a mode that needs no switch returns before anything is deleted.
void DiagramScene::switchMode(int mode)
{
    if (!scanner::modeSwitchNeeded(sceneMode, mode))
        return;
    const scanner::SceneModeSteps steps = scanner::sceneModeSteps(mode);
    applySelectMode(false);
    deleteAnnotations();
    // Set before the content is loaded, because displayImage asks liveMode() whether it may resize
    // the scene.
    sceneMode = mode;
    // A single white pixel replaces the old picture, so that the last page or frame does not
    // linger while the new mode starts. It also stays when the file dialog is cancelled.
    QPixmap blank(1, 1);
    blank.fill(Qt::white);
    picture = blank;
    update();
    if (steps.closeSecond)
        closeCamara1();
    if (steps.closeMain) {
        closeCamara0();
        host_.fitToView();
    }
    if (steps.openMain) {
        // Size and area are settled before the opening, which asks the camera for mainResolution.
        // openCamara0 returns at once when the camera already runs.
        mainResolution = scanner::resolutionAt(mainSizes, host_.settings().Info23, mainResolution);
        ReCalVideoArea();
        if (host_.mode() == 0)
            host_.fitToView();
        openCamara0();
        closeCamara1();
    } else if (steps.whiteboard) {
        QPixmap board(screenSize());
        board.fill(Qt::white);
        picture = board;
        refreshPicture();
    } else if (steps.pickPicture) {
        const QString file = prompter_.getOpenFileName(
            host_.messageParent(), QString(), QString(),
            QStringLiteral("jpeg files(*.jpg);;bmp  files(*.bmp);;png  files(*.png);;tiff files(*.tif)"));
        if (!file.isEmpty())
            displayImage(file);
        else
            refreshPicture();
    } else if (!steps.live) {
        refreshPicture();
    }
    // Fitted at the end, when the scene rectangle of the new content is known; the shown rotation
    // starts again from zero.
    host_.fitToView();
    host_.setShownRotation(0);
}

// Only replaces the picture. The callers set the scene rectangle themselves, openCamara0 directly
// and displayImage through refreshPicture.
void DiagramScene::showPlaceholder(const QString &text)
{
    QGraphicsView *view = firstView();
    QSize size = view ? view->viewport()->size() - QSize(2, 2) : QSize(640, 480);
    // A view not laid out yet can have no usable size, and a pixmap of that size would be null.
    if (size.width() <= 0 || size.height() <= 0)
        size = QSize(640, 480);
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    if (!text.isEmpty()) {
        QPainter painter(&pixmap);
        QFont font = painter.font();
        font.setPointSize(16);
        font.setWeight(75);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    }
    picture = pixmap;
}

void DiagramScene::displayImage(const QString &path)
{
    // PDF pages are not drawn; a white page stands in, with a text that depends on the host's mode
    // and stays empty in modes other than 1 and 2.
    if (path.endsWith(QStringLiteral(".PDF"), Qt::CaseInsensitive)) {
        QString text;
        if (host_.mode() == 2)
            text = tr("Can't edit !");
        else if (host_.mode() == 1)
            text = tr("Can't display !");
        showPlaceholder(text);
    } else if (path.isEmpty()) {
        picture = QPixmap();
    } else {
        // The header first: a picture over the suite's pixel limit is refused
        // before anything is decoded. The page is kept whole below it, as it
        // is edited and saved back.
        const picturefile::PictureRead read = picturefile::readPicture(path);
        // An unreadable file ends as an empty picture. Only the one that is too large brings up a
        // warning here.
        picture = read.image.isNull() ? QPixmap() : QPixmap::fromImage(read.image);
        if (read.tooLarge)
            prompter_.warning(host_.messageParent(), tr("Warnning"), read.error);
    }
    // In the live modes the scene rectangle belongs to the camera frames, so a loaded picture must
    // not change it.
    if (host_.mode() != 0 && !liveMode())
        refreshPicture();
}

void DiagramScene::refreshPicture()
{
    // The rectangle matches the picture pixel for pixel, so rendering the scene keeps the page's
    // size. For an empty picture it is null, and Qt then falls back to the bounds of the items.
    setSceneRect(0, 0, picture.width(), picture.height());
    update();
}

void DiagramScene::showCameraPropertyPages()
{
    if (mainCameraIndex != -1 && cameraRunning[0])
        capture.openPropertyPages(mainCameraIndex);
}

// Stores the size and its index, then restarts the camera where it is in use. An index outside the
// list changes nothing.
void DiagramScene::ChangeVideoSize(int index)
{
    if (index < 0 || index >= mainSizes.size())
        return;
    mainResolution = mainSizes.at(index);
    host_.settings().Info23 = index;
    ReCalVideoArea();
    // A new size is only asked for at opening, and openCamara0 does nothing on a running camera,
    // so it has to be closed first. In other modes it stays closed and switchMode later opens it
    // at the stored size.
    closeCamara0();
    if (host_.mode() == 0 || host_.mode() == 6) {
        openCamara0();
        host_.fitToView();
    }
}

void DiagramScene::ChangeVideoArea()
{
    ReCalVideoArea();
    if (host_.mode() == 0)
        host_.fitToView();
}

// Shows the placeholder, opens the device, then adopts the size really delivered. If the opening
// fails, the user is warned, the placeholder stays and the camera still counts as closed.
void DiagramScene::openCamara0()
{
    if (mainCameraIndex == -1) {
        prompter_.warning(host_.messageParent(), tr("Warnning"), tr("Can't find the main camera!"));
        return;
    }
    if (cameraRunning[0])
        return;
    // Until the first frame: the placeholder.
    showPlaceholder(tr("Initializing video,  please wait ..."));
    frameImage = picture.toImage();
    setSceneRect(0, 0, frameImage.width(), frameImage.height());
    host_.fitToView();
    update();

    // The device is stopped even though it is not marked as running, so that the opening starts
    // from a stopped one.
    capture.stopDevice(mainCameraIndex);
    preferMjpg = host_.highSpeedChosen();
    // Has to come before openCamera, as the preference is set on the manager and not passed with
    // the call.
    capture.setPreferMjpg(preferMjpg);
    capture::CaptureManager::setUseCallback(true);
    capture::CaptureManager::setConsoleLogging(true);
    qDebug().noquote() << QStringLiteral("OpenCamera0 cam=%1 w=%2 pid=%3")
                              .arg(mainCameraIndex)
                              .arg(mainResolution.width())
                              .arg(cameraModelIds[0]);
    if (!capture.openCamera(mainCameraIndex, mainResolution.width(), mainResolution.height())) {
        prompter_.warning(host_.messageParent(), tr("Warnning"), tr("Can't find the main camera!"));
        return;
    }
    // A camera may settle on another size: asked for 2592 by 1944 and delivering 2048 by 1536, it
    // makes mainResolution 2048 by 1536. The frame buffer is made after this so that it fits. A
    // reported size of zero keeps the asked one.
    const QSize delivered(capture.frameWidth(mainCameraIndex), capture.frameHeight(mainCameraIndex));
    if (delivered.width() > 0 && delivered.height() > 0)
        mainResolution = delivered;
    mainFrameBuffer = std::make_unique<QImage>(mainResolution, QImage::Format_RGB888);
    mainFrameBuffer->fill(Qt::black);
    cameraRunning[0] = true;
    framesSinceOpen_ = 0;
    recordRate_.restart(nowMs());
    // The delivered size may differ from the asked one.
    ReCalVideoArea();
    // One timer serves both cameras; starting it while it already runs for the second one merely
    // restarts the interval.
    frameTimer->start(kFrameIntervalMs);
    cameraOpen = true;
    firstFrameShown = false;
    // The host is told last, when the flags, the buffer and the timer are already in place.
    host_.documentCameraOpened(true);
}

void DiagramScene::closeCamara0()
{
    if (!cameraRunning[0])
        return;
    capture.stopDevice(mainCameraIndex);
    cameraRunning[0] = false;
    // The second camera needs the shared timer too, so it stops only when neither camera runs. The
    // frame buffer is released after the device was stopped.
    if (!cameraRunning[1]) {
        cameraOpen = false;
        frameTimer->stop();
    }
    mainFrameBuffer.reset();
    shownFrame_.clear();
    host_.documentCameraOpened(false);
}

// Works like openCamara0 but without a placeholder. Both ways of failing also tell the host
// through secondCameraFailed, while an already running camera returns quietly.
void DiagramScene::openCamara1()
{
    if (secondCameraIndex == -1) {
        prompter_.warning(host_.messageParent(), tr("Warnning"), tr("Can't find the second camera!"));
        host_.secondCameraFailed();
        return;
    }
    if (cameraRunning[1])
        return;
    capture.stopDevice(secondCameraIndex);
    capture.setPreferMjpg(true);
    // The result is kept and checked later, so that the main camera's preference is put back after
    // a failed opening too.
    const bool opened = capture.openCamera(secondCameraIndex, secondResolution.width(), secondResolution.height());
    // The document camera's own preference stays with it.
    capture.setPreferMjpg(preferMjpg);
    if (!opened) {
        prompter_.warning(host_.messageParent(), tr("Warnning"), tr("Can't find the second camera!"));
        host_.secondCameraFailed();
        return;
    }
    const QSize delivered(capture.frameWidth(secondCameraIndex), capture.frameHeight(secondCameraIndex));
    if (delivered.width() > 0 && delivered.height() > 0)
        secondResolution = delivered;
    secondFrameBuffer = std::make_unique<QImage>(secondResolution, QImage::Format_RGB888);
    cameraRunning[1] = true;
    secondCameraWin.show();
    // Showing the camera window can take the focus, so the main window is activated again.
    if (QWidget *window = host_.messageParent())
        window->activateWindow();
    frameTimer->start(kFrameIntervalMs);
    cameraOpen = true;
}

// The counterpart of closeCamara0: the timer goes on while the main camera still runs. Calling it
// on a closed camera does nothing, which lets switchMode and the destructor call it without asking
// first.
void DiagramScene::closeCamara1()
{
    if (!cameraRunning[1])
        return;
    capture.stopDevice(secondCameraIndex);
    cameraRunning[1] = false;
    secondCameraWin.hide();
    if (!cameraRunning[0]) {
        cameraOpen = false;
        frameTimer->stop();
    }
    secondFrameBuffer.reset();
}

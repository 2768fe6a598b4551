// The scanner's scene: cameras, frame pump, modes and painting.
#include "scanner/DiagramScene.h"

#include "SceneRecorderAdapter.h"

#include "scanner/CameraSceneHost.h"
#include "presenter/ScannerAppConfig.h"

#include "platform/Prompter.h"
#include "presenter/ViewRecorder.h"

#include <QFont>
#include <QGraphicsView>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kFrameIntervalMs = 30;

// The frame sizes of a camera's formats, once each; sizes with a width under
// 640 go; the rest by pixel count (or height), largest first.
QVector<QSize> sortedSizes(const QVector<presenter::ReportedFormat> &formats, bool byHeight)
{
    QVector<QSize> sizes;
    for (const presenter::ReportedFormat &f : formats)
        if (f.width >= 640 && !sizes.contains(QSize(f.width, f.height)))
            sizes << QSize(f.width, f.height);
    std::stable_sort(sizes.begin(), sizes.end(), [byHeight](const QSize &a, const QSize &b) {
        return byHeight ? a.height() > b.height() : qint64(a.width()) * a.height() > qint64(b.width()) * b.height();
    });
    return sizes;
}

}  // namespace

DiagramScene::DiagramScene(QMenu *itemMenu, scanner::CameraSceneHost &host, platform::Prompter &prompter,
                           const presenter::CameraInventory &cameras, QObject *parent)
    : QGraphicsScene(parent), itemMenu_(itemMenu), host_(host), prompter_(prompter)
{
    findCameras(cameras);
    frameTimer_ = new QTimer(this);
    connect(frameTimer_, &QTimer::timeout, this, &DiagramScene::readFarme);
    QPalette p = palette();
    p.setBrush(QPalette::Window, Qt::white);
    setPalette(p);
}

DiagramScene::~DiagramScene()
{
    stopRecord();
    recorder_.reset();
    closeCamara1();
    closeCamara0();
}

void DiagramScene::findCameras(const presenter::CameraInventory &cameras)
{
    capture.setPreferMjpg(false);
    capture::CaptureManager::setUseCallback(true);
    for (int i = 0; i < cameras.devices.size(); ++i) {
        const presenter::CameraDevice &device = cameras.devices.at(i);
        cameraNames << device.name + QStringLiteral("camera") + QString::number(i);
        const QString model = presenter::productIdOfPath(device.path);
        if (mainCameraIndex == -1) {
            mainCameraIndex = i;
            cameraModelIds[0] = model;
            scanner::AppConfig &config = host_.settings();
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
        prompter_.warning(nullptr, QStringLiteral("Warnning"),
                          QStringLiteral("No scanner device! Or scanner device invalid!"));
        return;
    }
    mainSizes = sortedSizes(cameras.devices.at(mainCameraIndex).formats, false);
    const int stored = host_.settings().Info23;
    if (stored >= 0 && stored < mainSizes.size())
        mainResolution = mainSizes.at(stored);
    else if (!mainSizes.isEmpty() && !mainSizes.contains(mainResolution))
        mainResolution = mainSizes.first();
    if (secondCameraIndex != -1) {
        secondSizes = sortedSizes(cameras.devices.at(secondCameraIndex).formats, true);
        if (!secondSizes.isEmpty())
            secondResolution = secondSizes.first();
    }
}

bool DiagramScene::liveMode() const
{
    return sceneMode == 0 || sceneMode == 6;
}

void DiagramScene::switchMode(int mode)
{
    sceneMode = mode;
    if (liveMode()) {
        openCamara0();
    } else {
        closeCamara0();
        refreshPicture();
    }
    update();
}

void DiagramScene::displayImage(const QString &path)
{
    picture = path.isEmpty() ? QPixmap() : QPixmap(path);
    if (!liveMode())
        refreshPicture();
}

void DiagramScene::refreshPicture()
{
    setSceneRect(0, 0, picture.width(), picture.height());
    update();
}

void DiagramScene::showCameraPropertyPages()
{
    if (mainCameraIndex != -1 && cameraRunning[0])
        capture.openPropertyPages(mainCameraIndex);
}

void DiagramScene::ChangeVideoSize(int index)
{
    if (index < 0 || index >= mainSizes.size())
        return;
    mainResolution = mainSizes.at(index);
    host_.settings().Info23 = index;
    ReCalVideoArea();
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

void DiagramScene::ReCalVideoArea()
{
    videoArea = QRect(QPoint(0, 0), mainResolution);
    if (liveMode())
        setSceneRect(videoArea);
}

void DiagramScene::openCamara0()
{
    if (mainCameraIndex == -1) {
        prompter_.warning(nullptr, QStringLiteral("Warnning"), QStringLiteral("Can't find the main camera!"));
        return;
    }
    if (cameraRunning[0])
        return;
    capture.stopDevice(mainCameraIndex);
    preferMjpg = host_.highSpeedChosen();
    capture.setPreferMjpg(preferMjpg);
    capture::CaptureManager::setConsoleLogging(true);
    if (!capture.openCamera(mainCameraIndex, mainResolution.width(), mainResolution.height())) {
        prompter_.warning(nullptr, QStringLiteral("Warnning"), QStringLiteral("Can't find the main camera!"));
        return;
    }
    const QSize delivered(capture.frameWidth(mainCameraIndex), capture.frameHeight(mainCameraIndex));
    if (delivered.width() > 0)
        mainResolution = delivered;
    mainFrameBuffer_ = std::make_unique<QImage>(mainResolution, QImage::Format_RGB888);
    cameraRunning[0] = true;
    cameraOpen = true;
    firstFrameShown = false;
    ReCalVideoArea();
    frameTimer_->start(kFrameIntervalMs);
    host_.documentCameraOpened(true);
}

void DiagramScene::closeCamara0()
{
    if (!cameraRunning[0])
        return;
    capture.stopDevice(mainCameraIndex);
    cameraRunning[0] = false;
    if (!cameraRunning[1]) {
        cameraOpen = false;
        frameTimer_->stop();
    }
    mainFrameBuffer_.reset();
    host_.documentCameraOpened(false);
}

void DiagramScene::openCamara1()
{
    if (secondCameraIndex == -1) {
        prompter_.warning(nullptr, QStringLiteral("Warnning"), QStringLiteral("Can't find the second camera!"));
        host_.secondCameraFailed();
        return;
    }
    if (cameraRunning[1])
        return;
    capture.stopDevice(secondCameraIndex);
    if (!capture.openCamera(secondCameraIndex, secondResolution.width(), secondResolution.height())) {
        host_.secondCameraFailed();
        return;
    }
    const QSize delivered(capture.frameWidth(secondCameraIndex), capture.frameHeight(secondCameraIndex));
    if (delivered.width() > 0)
        secondResolution = delivered;
    secondFrameBuffer_ = std::make_unique<QImage>(secondResolution, QImage::Format_RGB888);
    cameraRunning[1] = true;
    cameraOpen = true;
    frameTimer_->start(kFrameIntervalMs);
}

void DiagramScene::closeCamara1()
{
    if (!cameraRunning[1])
        return;
    capture.stopDevice(secondCameraIndex);
    cameraRunning[1] = false;
    secondFrameBuffer_.reset();
    if (!cameraRunning[0]) {
        cameraOpen = false;
        frameTimer_->stop();
    }
}

void DiagramScene::readFarme()
{
    if (cameraRunning[0] && mainFrameBuffer_ && !host_.screenLocked() && capture.hasFreshFrame(mainCameraIndex)
        && capture.copyLatestFrame(mainCameraIndex, mainFrameBuffer_->bits(),
                                   size_t(mainFrameBuffer_->bytesPerLine()), size_t(mainFrameBuffer_->sizeInBytes()),
                                   false, false)) {
        // The library delivers BGR rows bottom-up.
        frameImage = mainFrameBuffer_->rgbSwapped().mirrored(false, true);
        const bool first = !firstFrameShown;
        firstFrameShown = true;
        update();
        emit frameArrived();
        if (first)
            host_.firstFrameArrived();
    }
    if (cameraRunning[1] && secondFrameBuffer_ && capture.hasFreshFrame(secondCameraIndex)
        && capture.copyLatestFrame(secondCameraIndex, secondFrameBuffer_->bits(),
                                   size_t(secondFrameBuffer_->bytesPerLine()),
                                   size_t(secondFrameBuffer_->sizeInBytes()), false, false))
        secondFrameImage = secondFrameBuffer_->rgbSwapped().mirrored(false, true);
}

void DiagramScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, backgroundBrush());
    if (liveMode()) {
        if (frameImage.isNull()) {
            QFont font = painter->font();
            font.setPointSize(16);
            font.setWeight(75);
            painter->setFont(font);
            painter->fillRect(sceneRect(), Qt::white);
            painter->drawText(sceneRect(), Qt::AlignCenter, tr("Initializing video,  please wait ..."));
            return;
        }
        painter->drawImage(videoArea.isEmpty() ? QRectF(frameImage.rect()) : QRectF(videoArea), frameImage,
                           videoArea.isEmpty() ? QRectF(frameImage.rect()) : QRectF(videoArea));
        return;
    }
    if (!picture.isNull())
        painter->drawPixmap(QPointF(0, 0), picture);
}

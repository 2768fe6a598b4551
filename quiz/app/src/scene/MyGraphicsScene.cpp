/*
 * Shows live camera pictures as the background of a graphics scene and passes frames to a handler.
 * The constructor picks the first camera and orders its sizes; openMainCamera opens it and starts
 * a worker thread, which grabs a frame, emits it for display and then calls the handler. Display
 * crosses to the scene's own thread through a queued signal. stopCapture ends the worker before it
 * stops the device and drops the picture buffer, after which the camera can be opened again.
 */
#include "quizapp/MyGraphicsScene.h"

#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QFont>
#include <QGraphicsView>
#include <QMutexLocker>
#include <QPainter>

namespace {

// Sizes a model delivers beyond those it reports, and the size it is opened
// at for a chosen one; keyed by the USB product id.
struct ModelSizes {
    // Compared with the result of modelKeyOf, which is lower case, so letters in a key must be
    // lower case too.
    const char *key;
    QSize extra;
    QSize chosen;
    QSize openAt;
};
const ModelSizes kModelSizes[] = {
    {"5643", QSize(2592, 1944), QSize(2592, 1944), QSize(2592, 1944)},
};

}  // namespace

void DoTestThread::run()
{
    if (!scene_)
        return;
    while (!stop) {
        if (scene_->opened_) {
            const QImage frame = scene_->grabFrame();
            if (!frame.isNull()) {
                // Kept between rounds: when a later grab fails, the handler gets the last good
                // frame again.
                current_ = frame;
                emit scene_->frameShown(current_);
            }
        }
        // A stop may arrive during the grab; testing again avoids starting another handler call
        // that endThread would have to wait for.
        if (stop)
            break;
        if (scene_->handler_)
            scene_->handler_(current_);
    }
    stop = false;
}

MyGraphicsScene::MyGraphicsScene() : QGraphicsScene(nullptr), thread_(this)
{
    manager_.setPreferMjpg(false);
    const int found = capture::CaptureManager::enumerateCameras(true);
    // Frame delivery is chosen once per process, before any device is set up.
    static const bool callbackChosen = [] {
        capture::CaptureManager::setUseCallback(true);
        return true;
    }();
    Q_UNUSED(callbackChosen);
    if (found > 0 && capture::CaptureManager::cameraPath(0)) {
        documentCamera_ = 0;
        modelKey_ = modelKeyOf(QString::fromUtf8(capture::CaptureManager::cameraPath(0)));
    }
    if (documentCamera_ < 0)
        platform::prompter().warning(nullptr, MyGraphicsScene::tr("Warnning"), MyGraphicsScene::tr("No scanner device! Or scanner device invalid!"));
    connect(&frameTimer_, &QTimer::timeout, this, &MyGraphicsScene::readFrame);
    // The signal is emitted on the worker thread. Queuing it makes showFrame touch the scene on
    // the thread the scene lives in.
    connect(this, &MyGraphicsScene::frameShown, this, &MyGraphicsScene::showFrame, Qt::QueuedConnection);
    if (documentCamera_ < 0)
        return;
    QVector<QSize> reported;
    if (manager_.querySupportedSizes(documentCamera_) >= 0) {
        const capture::SizeList list = manager_.copySupportedSizes(documentCamera_);
        for (int i = 0; i < list.count && i < capture::kMaxSizes; ++i)
            reported << QSize(list.sizes[i][0], list.sizes[i][1]);
    }
    QVector<QSize> extra;
    for (const ModelSizes &row : kModelSizes)
        if (modelKey_ == QLatin1String(row.key))
            extra << row.extra;
    sizes_ = orderSizes(reported, extra);
    // orderSizes puts the tallest size first, so that one becomes the default.
    if (!sizes_.isEmpty())
        captureSize_ = sizes_.first();
}

MyGraphicsScene::~MyGraphicsScene()
{
    // The worker reads from the device, so it has to end before the device is stopped.
    endThread();
    if (opened_)
        manager_.stopDevice(documentCamera_);
}

QString MyGraphicsScene::modelKeyOf(const QString &devicePath)
{
    return devicePath.mid(21, 4).toLower();
}

// Drops sizes narrower than 640, sizes without height and duplicates, then sorts by height,
// tallest first. For 640x480, 1920x1080 and 2592x1944 the result is 2592x1944, 1920x1080, 640x480.
QVector<QSize> MyGraphicsScene::orderSizes(const QVector<QSize> &reported, const QVector<QSize> &extra)
{
    QVector<QSize> sizes;
    for (const QSize &s : reported + extra)
        if (s.width() >= 640 && s.height() > 0 && !sizes.contains(s))
            sizes << s;
    // Exchange sort: a later entry moves forward only when strictly taller.
    for (int i = 0; i < sizes.size(); ++i)
        for (int j = i + 1; j < sizes.size(); ++j)
            if (sizes[j].height() > sizes[i].height())
                std::swap(sizes[i], sizes[j]);
    return sizes;
}

void MyGraphicsScene::openMainCamera(QWidget *warningParent)
{
    if (documentCamera_ < 0) {
        platform::prompter().warning(warningParent, MyGraphicsScene::tr("Warnning"), MyGraphicsScene::tr("Can't find the main camera!"));
        return;
    }
    if (opened_)
        return;
    manager_.stopDevice(documentCamera_);
    manager_.setPreviewTarget(documentCamera_, capture::WindowHandle(0), 0);
    if (!views().isEmpty())
        manager_.resizePreviewWindow(documentCamera_, views().first()->width(), views().first()->height());
    manager_.setPreferMjpg(true);
    QSize openAt = captureSize_;
    for (const ModelSizes &row : kModelSizes)
        if (modelKey_ == QLatin1String(row.key) && captureSize_ == row.chosen)
            openAt = row.openAt;
    if (!manager_.openCamera(documentCamera_, openAt.width(), openAt.height()))
        qWarning("Quizmark: the camera did not open at %dx%d", openAt.width(), openAt.height());
    // The camera may deliver another size than the one asked for. The buffer and scene below are
    // built from the actual size, because the checked copy refuses frames that don't fit the
    // buffer.
    const QSize real(manager_.frameWidth(documentCamera_), manager_.frameHeight(documentCamera_));
    if (real.width() > 0 && real.height() > 0)
        captureSize_ = real;
    {
        QMutexLocker lock(&frameLock_);
        framePicture_ = std::make_unique<QImage>(captureSize_, QImage::Format_RGB888);
        framePicture_->fill(Qt::white);
        QPainter painter(framePicture_.get());
        QFont font = painter.font();
        font.setPointSize(36);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(framePicture_->rect(), Qt::AlignCenter, MyGraphicsScene::tr("Initializing video,  please wait ..."));
        // Makes the waiting text the background until the first frame arrives.
        live_ = *framePicture_;
    }
    setSceneRect(0, 0, captureSize_.width(), captureSize_.height());
    update();
    // Set before the thread starts, since run grabs frames only while this is true.
    opened_ = true;
    thread_.stop = false;
    thread_.start();
}

QImage MyGraphicsScene::grabFrame()
{
    if (!framePicture_)
        return QImage();
    QImage &picture = *framePicture_;
    bool copied = false;
    // The checked copy refuses a frame that does not fit the picture (a camera
    // that came back at another size).
    for (int i = 0; i < 2; ++i)
        copied = manager_.copyLatestFrame(documentCamera_, picture.bits(), size_t(picture.bytesPerLine()),
                                          size_t(picture.sizeInBytes()), false, false) ||
                 copied;
    // A null image tells the callers that there is nothing new to show; they keep the previous
    // picture.
    if (!copied)
        return QImage();
    // Swaps red and blue and flips the picture top to bottom. The result is a separate image, so
    // the next grab can overwrite the buffer.
    return picture.rgbSwapped().mirrored(false, true);
}

// The order matters: the flag ends the loop, the stop request tells the handler's side to give up,
// and only then does wait block. Waiting first would hang on a loop that has not been told to end.
void MyGraphicsScene::endThread()
{
    if (thread_.isRunning()) {
        thread_.stop = true;
        if (stopRequest_)
            stopRequest_();
        thread_.wait();
        thread_.quit();
    }
}

void MyGraphicsScene::stopCapture()
{
    if (!opened_)
        return;
    endThread();
    manager_.stopDevice(documentCamera_);
    opened_ = false;
    frameTimer_.stop();
    QMutexLocker lock(&frameLock_);
    framePicture_.reset();
}

// The timer's way to the screen. It can call showFrame directly, because the timer fires on the
// scene's own thread.
void MyGraphicsScene::readFrame()
{
    if (!opened_ || !manager_.hasFreshFrame(documentCamera_))
        return;
    QImage frame;
    {
        QMutexLocker lock(&frameLock_);
        frame = grabFrame();
    }
    if (!frame.isNull())
        showFrame(frame);
}

void MyGraphicsScene::showFrame(const QImage &frame)
{
    live_ = frame;
    // The scene follows the frame's size, so one scene unit stays one picture pixel.
    setSceneRect(0, 0, frame.width(), frame.height());
    update();
}

void MyGraphicsScene::drawBackground(QPainter *painter, const QRectF &)
{
    if (!live_.isNull())
        painter->drawImage(QPointF(0, 0), live_);
}

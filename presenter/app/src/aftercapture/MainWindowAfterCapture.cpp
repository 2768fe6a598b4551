// The after-capture commands of the main window: deskew, frame removal and
// background cleaning of a handed-in picture or of the scene's picture.
#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/MainWindow.h"

#include "player/GraphicsItemRenderer.h"
#include "presenter/WorkModes.h"

#include <QAction>
#include <QDebug>
#include <QEventLoop>
#include <QPixmap>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

// The processing on a worker thread while this thread keeps painting (user
// input waits until it is done).
aftercapture::Result processOffGuiThread(int mode, QImage &image)
{
    aftercapture::Result result;
    QImage work = image;
    std::unique_ptr<QThread> thread(QThread::create([&result, &work, mode] {
        result = aftercapture::autoProcess(mode, work);
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the application quits: the result is still awaited.
    thread->wait();
    image = work;
    return result;
}

// Waits `ms` milliseconds while this thread keeps painting.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void MainWindow::AutoProcess(AUTO_PROCESS_MODE mode, QPixmap *picture)
{
    // Without a handed-in picture: the one the commands work on (the edit
    // scene's in the edit mode); the result goes back where it came from
    // unless the mode or the scene changed meanwhile.
    const int startMode = workMode;
    QPointer<QGraphicsScene> scene;
    if (!picture)
        scene = startMode == presenter::EditMode ? static_cast<QGraphicsScene *>(editScene) : currentScene;
    QImage image;
    if (picture)
        image = picture->toImage();
    else if (scene)
        image = commandPicture().toImage();
    if (image.isNull())
        return;

    aftercapture::Result result;
    QPointer<MainWindow> self(this);
    if (afterCaptureBusy) {
        // A command arriving while another one runs (a second worker's
        // step): done here and now rather than dropped.
        result = aftercapture::autoProcess(mode, image);
    } else {
        afterCaptureBusy = true;
        result = processOffGuiThread(mode, image);
        if (self)
            afterCaptureBusy = false;
    }
    if (result.outcome == aftercapture::Outcome::Failed) {
        qWarning().noquote() << "AutoProcess" << mode << "failed:" << result.error;
        return;
    }
    if (result.outcome != aftercapture::Outcome::Done)
        return;
    if (picture) {
        *picture = QPixmap::fromImage(image);
        return;
    }
    if (!self || !scene || workMode != startMode)
        return;
    const QGraphicsScene *now = workMode == presenter::EditMode
        ? static_cast<QGraphicsScene *>(editScene) : currentScene;
    if (now != scene)
        return;
    replaceCommandPicture(QPixmap::fromImage(image));
}

void MainWindow::act_Deskew(QPixmap *picture) { AutoProcess(aftercapture::Deskew, picture); }
void MainWindow::act_Remove_box(QPixmap *picture) { AutoProcess(aftercapture::RemoveFrame, picture); }
void MainWindow::act_Remove_BK2(QPixmap *picture) { AutoProcess(aftercapture::RemoveBackgroundColour, picture); }
void MainWindow::act_Remove_BK1() { AutoProcess(aftercapture::RemoveBackgroundGrey); }
void MainWindow::act_Remove_BK3() { AutoProcess(aftercapture::RemoveBackgroundBlackWhite); }
void MainWindow::act_Auto_proc() { AutoProcess(aftercapture::AutoProcessAll); }

void MainWindow::DeskewVideo()
{
    if (workMode != presenter::CameraMode || deskewingNextFrame())
        return;
    deskewNextFrame();
    DiagramScene *live = paneScenes[0];
    if (!live || !live->rendererItem())
        return;
    QPointer<MainWindow> self(this);
    QPixmap frame = live->rendererItem()->GetCurrentFrame();
    for (int attempt = 0; frame.isNull() && attempt < 10; ++attempt) {
        pause(200);
        if (!self || !paneScenes[0] || !paneScenes[0]->rendererItem())
            return;
        frame = paneScenes[0]->rendererItem()->GetCurrentFrame();
    }
    if (frame.isNull())
        return;  // the request stays pending for the next captured frame
    OnImageCaptured(frame.toImage());
}

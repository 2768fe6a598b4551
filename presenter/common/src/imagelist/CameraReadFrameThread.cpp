#include "presenter/CameraReadFrameThread.h"

#include <QMetaObject>

CameraReadFrameThread::CameraReadFrameThread(QObject *scene) : ownerScene(scene) {}

CameraReadFrameThread::~CameraReadFrameThread()
{
    stop();
}

void CameraReadFrameThread::stop()
{
    stopRequested = true;
    wait();
}

void CameraReadFrameThread::run()
{
    if (!ownerScene || ownerScene->metaObject()->indexOfMethod("readFarme()") < 0)
        return;
    while (!stopRequested) {
        // The scene's slot runs on the scene's thread; the loop never waits for it.
        QMetaObject::invokeMethod(ownerScene, "readFarme", Qt::QueuedConnection);
        msleep(10);
    }
}

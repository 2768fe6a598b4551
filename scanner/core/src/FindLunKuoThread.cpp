/*
 * Looks for a page outline in the newest camera frame on a thread of its own. setFrame overwrites
 * the waiting frame, so frames that arrive during a search are dropped except the last; run takes
 * it, searches with no lock held, stores the corners and signals. frameMutex_ guards the frame and
 * its flags, cornerMutex_ the corners, and sleepMutex_ the pause between passes.
 */
#include "scanner_core/FindLunKuoThread.h"

#include "scanner_core/OutlineSearch.h"

#include <QMutexLocker>

namespace scanner {

FindLunKuoThread::FindLunKuoThread(QObject *parent) : QThread(parent) {}

FindLunKuoThread::~FindLunKuoThread()
{
    // run uses the members, so they must outlive it.
    stopSearching(true);
}

void FindLunKuoThread::setFrame(const QImage &frame)
{
    QMutexLocker lock(&frameMutex_);
    frame_ = frame;
    newFrame_ = true;
}

bool FindLunKuoThread::outlineCorners(QPoint corners[4], float *angle) const
{
    if (!corners || !angle)
        return false;
    bool has = false;
    {
        QMutexLocker frameLock(&frameMutex_);
        has = hasOutline_;
    }
    QMutexLocker lock(&cornerMutex_);
    if (!has || !published_) {
        for (int i = 0; i < 4; ++i)
            corners[i] = QPoint(0, 0);
        *angle = 0.0f;
        return false;
    }
    for (int i = 0; i < 4; ++i)
        corners[i] = corners_[i];
    *angle = angle_;
    return true;
}

void FindLunKuoThread::startSearching()
{
    if (isRunning())
        return;
    stop_ = false;
    start(QThread::InheritPriority);
}

void FindLunKuoThread::stopSearching(bool wait)
{
    // The flag is set before the wake-up, and run tests it under sleepMutex_ before waiting, so
    // the wake-up cannot slip in between test and wait.
    stop_ = true;
    {
        QMutexLocker lock(&frameMutex_);
        hasOutline_ = false;
    }
    {
        QMutexLocker lock(&sleepMutex_);
        wake_.wakeAll();
    }
    // A thread cannot wait for its own end.
    if (wait && QThread::currentThread() != this)
        QThread::wait();
}

void FindLunKuoThread::run()
{
    AutoScanWatch watch;
    passes_ = 0;
    {
        QMutexLocker lock(&cornerMutex_);
        // hasOutline_ is set before the corners are stored, so this flag keeps outlineCorners from
        // handing out corners not yet written in this run.
        published_ = false;
    }
    while (!stop_) {
        QImage frame;
        {
            QMutexLocker lock(&frameMutex_);
            if (newFrame_) {
                frame = frame_;
                newFrame_ = false;
            }
        }
        if (!frame.isNull()) {
            const OutlinePass result = watch.pass(frame, motionTest_);
            const bool found = result.found;
            const QPoint *corners = result.corners;
            const float angle = result.angle;
            const bool snap = result.snap;
            {
                QMutexLocker lock(&frameMutex_);
                hasOutline_ = found;
            }
            if (found) {
                QMutexLocker lock(&cornerMutex_);
                for (int i = 0; i < 4; ++i)
                    corners_[i] = corners[i];
                angle_ = angle;
                published_ = true;
            }
            ++passes_;
            if (found)
                emit outlineChanged();
            if (snap && !stop_)
                emit snapRequested();
        }
        QMutexLocker lock(&sleepMutex_);
        // setFrame does not wake the thread; a new frame is picked up when this pause of at most
        // about 100 ms ends.
        if (!stop_)
            wake_.wait(&sleepMutex_, 100);
    }
    QMutexLocker lock(&frameMutex_);
    hasOutline_ = false;
    newFrame_ = false;
}

}  // namespace scanner

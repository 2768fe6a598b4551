#pragma once
// The outline thread: searches the page outline of the newest frame at most
// every 100 ms, publishes its corners, and during an automatic scanning run
// asks for a capture when the page has stood still.

#include "scanner_core/StillPageTrigger.h"

#include <QImage>
#include <QMutex>
#include <QPoint>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

namespace scanner {

class FindLunKuoThread : public QThread {
    Q_OBJECT
public:
    explicit FindLunKuoThread(QObject *parent = nullptr);
    ~FindLunKuoThread() override;

    // The newest frame (GUI thread, every frame): kept under the frame mutex
    // only for the copy, never for a search.
    void setFrame(const QImage &frame);
    // The published corners and angle; four (0, 0) and 0 while the last
    // search found no outline.
    bool outlineCorners(QPoint corners[4], float *angle) const;

    // The motion test runs while automatic scanning and a run are both on.
    void setMotionTest(bool on) { motionTest_ = on; }
    bool motionTest() const { return motionTest_; }

    // Clears the stop flag and starts the thread (a no-op while it runs).
    void startSearching();
    // Sets the stop flag and clears the outline; `wait` blocks until the
    // thread has ended.
    void stopSearching(bool wait = false);
    bool stopRequested() const { return stop_; }
    // Passes made since the thread started (for tests and the benchmark).
    int passes() const { return passes_; }

signals:
    // The page stood still: queued to the GUI thread, which captures it.
    void snapRequested();
    // A pass published a new outline.
    void outlineChanged();

protected:
    void run() override;

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> motionTest_{false};
    std::atomic<int> passes_{0};
    bool hasOutline_ = false;  // under frameMutex_ when written
    bool newFrame_ = false;
    mutable QMutex frameMutex_;
    mutable QMutex cornerMutex_;
    QMutex sleepMutex_;
    QWaitCondition wake_;
    QPoint corners_[4];
    float angle_ = 0.0f;
    bool published_ = false;
    QImage frame_;
};

}  // namespace scanner

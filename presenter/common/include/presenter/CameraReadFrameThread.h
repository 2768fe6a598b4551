#pragma once
// Frame-poll loop of a live scene: calls the scene's readFarme() slot on the
// scene's own thread every 10 ms until stopped. The scene owns it; the
// destructor stops it and waits (the loop never waits for the scene).

#include <QObject>
#include <QThread>

#include <atomic>

class CameraReadFrameThread : public QThread {
    Q_OBJECT

public:
    // `scene` must have a readFarme() slot; without one the loop ends at once.
    explicit CameraReadFrameThread(QObject *scene);
    ~CameraReadFrameThread() override;

    // Ends the loop and waits for it.
    void stop();

    std::atomic<bool> stopRequested{false};

protected:
    void run() override;

private:
    QObject *ownerScene;
};

#pragma once
// Quizmark's camera: chooses the document camera and its size, opens it for a
// test and runs the test thread, which hands each frame to the card check.
// The live picture reaches the scene from the test thread by a queued signal.

#include "capture/CaptureManager.h"

#include <QGraphicsScene>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QThread>
#include <QTimer>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class MyGraphicsScene;

class DoTestThread : public QThread {
    Q_OBJECT
public:
    explicit DoTestThread(MyGraphicsScene *scene) : scene_(scene) {}
    std::atomic<bool> stop{false};
    // The last frame handed to the card check (test thread only while it runs).
    QImage currentFrame() const { return current_; }

protected:
    void run() override;

private:
    MyGraphicsScene *scene_;
    QImage current_;
};

class MyGraphicsScene : public QGraphicsScene {
    Q_OBJECT
public:
    // Chooses the first camera; none: the "Warnning" box and documentCamera() -1.
    MyGraphicsScene();
    ~MyGraphicsScene() override;

    int documentCamera() const { return documentCamera_; }
    QString modelKey() const { return modelKey_; }
    QSize captureSize() const { return captureSize_; }
    QVector<QSize> supportedSizes() const { return sizes_; }
    bool isOpened() const { return opened_; }

    // Called on the test thread for every frame while a test runs.
    void setFrameHandler(std::function<void(const QImage &)> handler) { handler_ = std::move(handler); }
    // Called before the scene waits for the test thread, to end a wait of the
    // card check on the GUI thread.
    void setStopRequest(std::function<void()> request) { stopRequest_ = std::move(request); }

    void openMainCamera(QWidget *warningParent = nullptr);
    void stopCapture();
    // The newest live frame shown by the scene.
    QImage liveFrame() const { return live_; }

    // Reported sizes plus the model's extra ones; narrower than 640 dropped;
    // tallest first (a later entry moves forward only when strictly taller).
    static QVector<QSize> orderSizes(const QVector<QSize> &reported, const QVector<QSize> &extra);
    // The model key: characters 21..24 of a USB-style device path, lower case.
    static QString modelKeyOf(const QString &devicePath);

    capture::CaptureManager &manager() { return manager_; }

signals:
    void frameShown(const QImage &frame);

public slots:
    void readFrame();
    // Shows this frame as the live picture.
    void showFrame(const QImage &frame);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    friend class DoTestThread;
    // Test thread: the newest frame the right way up; null without one.
    QImage grabFrame();
    void endThread();

    capture::CaptureManager manager_;
    QString modelKey_;
    int documentCamera_ = -1;
    QSize captureSize_{1280, 960};
    QVector<QSize> sizes_;
    std::atomic<bool> opened_{false};
    std::unique_ptr<QImage> framePicture_;
    QTimer frameTimer_;
    QMutex frameLock_;
    DoTestThread thread_;
    std::function<void(const QImage &)> handler_;
    std::function<void()> stopRequest_;
    QImage live_;
};

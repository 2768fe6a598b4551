#pragma once
// After-capture worker: rotates, deskews, removes the background and the
// frame of a fresh capture as the switches say, saves it again, then writes
// the pending PDF or reloads the thumbnail.
//
// The worker never touches the thumbnail, the window or a pixmap on its own
// thread: it reads the file and rotates on an image, and hands every other
// step to the GUI thread, waiting for it. The thumbnail may go at any time:
// its destructor asks the worker to stop, which wakes a worker that waits for
// the GUI thread, and a started worker deletes itself when it has finished.
// The GUI thread never waits for a worker.

#include "presenter/SettingsTypes.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

class ImageListHost;
class ImageThumbnail;

class AutoProcessThread : public QThread {
    Q_OBJECT

public:
    AutoProcessThread(ImageThumbnail *thumbnail, ImageListHost *host);
    ~AutoProcessThread() override;

    // GUI thread: takes the switches, the thumbnail's path and its PDF mark
    // as they are now, then starts the thread (which deletes itself at its
    // end). A worker started through QThread::start does nothing.
    void start(Priority priority = InheritPriority);
    // GUI thread: the job ends at its next step; a step handed to the GUI
    // thread and not begun yet never runs. Returns at once.
    void requestStop();
    bool stopRequested() const;
    // Whether start() was called.
    bool wasStarted() const { return started_; }

    // The thumbnail served; GUI thread only.
    QPointer<ImageThumbnail> thumbnail;

protected:
    void run() override;
    // The job: Pictor's switches in their fixed order.
    virtual void runJob();

    // Runs `step` on the GUI thread and waits until it has run. False, without
    // running it, when the job was asked to stop (or the thumbnail has gone)
    // before the GUI thread reached it.
    bool onGuiThread(std::function<void(ImageThumbnail *)> step);

    ImageListHost *host;
    AfterCaptureSettings settings;
    QString filePath;  // the thumbnail's path when started
    bool pdfPending = false;

private slots:
    // GUI thread: runs the step the worker waits for.
    void runPendingStep();

private:
    struct HandOver;
    std::shared_ptr<HandOver> handOver_;
    bool started_ = false;
};

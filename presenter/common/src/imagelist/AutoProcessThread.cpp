#include "presenter/AutoProcessThread.h"

#include "presenter/ImageListHost.h"
#include "presenter/ImageListRules.h"
#include "presenter/ImageThumbnail.h"

#include <QMetaObject>
#include <QPixmap>
#include <QTransform>

#include <condition_variable>
#include <mutex>

// State the worker and the GUI thread share. `image` belongs to whichever side
// runs: the GUI thread only inside a step, the worker only between steps.
struct AutoProcessThread::HandOver {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool running = false;  // a step runs on the GUI thread
    bool ran = false;      // the last step ran
    quint64 posted = 0;
    quint64 done = 0;
    QPointer<ImageThumbnail> thumbnail;  // GUI thread only
    std::function<void(ImageThumbnail *)> step;  // handed to the GUI thread
    QImage image;
};

AutoProcessThread::AutoProcessThread(ImageThumbnail *t, ImageListHost *h)
    : thumbnail(t), host(h), handOver_(std::make_shared<HandOver>())
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void AutoProcessThread::start(Priority priority)
{
    if (started_)
        return;
    started_ = true;
    if (host)
        settings = host->afterCaptureSettings();
    if (thumbnail) {
        filePath = thumbnail->GetFilePath();
        pdfPending = thumbnail->pdfPending;
    }
    {
        std::lock_guard<std::mutex> lock(handOver_->mutex);
        handOver_->thumbnail = thumbnail;
        if (!thumbnail || !host)
            handOver_->stop = true;
    }
    QThread::start(priority);
}

void AutoProcessThread::requestStop()
{
    std::lock_guard<std::mutex> lock(handOver_->mutex);
    handOver_->stop = true;
    handOver_->wake.notify_all();
}

bool AutoProcessThread::stopRequested() const
{
    std::lock_guard<std::mutex> lock(handOver_->mutex);
    return handOver_->stop;
}

bool AutoProcessThread::onGuiThread(std::function<void(ImageThumbnail *)> step)
{
    const std::shared_ptr<HandOver> h = handOver_;
    quint64 ticket = 0;
    {
        std::lock_guard<std::mutex> lock(h->mutex);
        if (h->stop)
            return false;
        ticket = ++h->posted;
        h->step = std::move(step);
    }
    // This object lives on the GUI thread; the step travels under the mutex.
    QMetaObject::invokeMethod(this, "runPendingStep", Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(h->mutex);
    h->wake.wait(lock, [&] { return h->done >= ticket || (h->stop && !h->running); });
    return h->done >= ticket && h->ran;
}

void AutoProcessThread::runPendingStep()
{
    const std::shared_ptr<HandOver> h = handOver_;
    std::function<void(ImageThumbnail *)> step;
    quint64 ticket = 0;
    {
        std::lock_guard<std::mutex> lock(h->mutex);
        step.swap(h->step);
        ticket = h->posted;
        if (!h->stop && h->thumbnail.isNull())
            h->stop = true;
        if (h->stop || !step) {
            h->ran = false;
            h->done = ticket;
            h->wake.notify_all();
            return;
        }
        h->running = true;
    }
    step(h->thumbnail.data());
    std::lock_guard<std::mutex> lock(h->mutex);
    h->running = false;
    h->ran = true;
    h->done = ticket;
    h->wake.notify_all();
}

AutoProcessThread::~AutoProcessThread()
{
    // Normally deleted after `finished` (or never started), when the thread is
    // at most leaving QThread's own code. Deleted earlier, the job is told to
    // stop first, so this wait never waits for a step of the GUI thread.
    requestStop();
    wait();
    // runJob() ends under this lock: its last accesses come before the delete.
    std::lock_guard<std::mutex> lock(handOver_->mutex);
}

void AutoProcessThread::run()
{
    runJob();
    std::lock_guard<std::mutex> lock(handOver_->mutex);
}

void AutoProcessThread::runJob()
{
    if (stopRequested() || !settings.enabled)
        return;
    const QString path = pdfPending ? imagelist::pendingJpegPath(filePath) : filePath;
    QImage image(path);
    if (image.isNull() || stopRequested())
        return;
    if (settings.rotate)
        image = image.transformed(QTransform().rotate(settings.angle), Qt::FastTransformation);
    {
        std::lock_guard<std::mutex> lock(handOver_->mutex);
        handOver_->image = image;
    }

    // One processing step on the GUI thread, through a pixmap.
    using Hook = void (ImageListHost::*)(QPixmap *);
    const auto process = [this](Hook hook) {
        return onGuiThread([this, hook](ImageThumbnail *) {
            QPixmap picture = QPixmap::fromImage(handOver_->image);
            (host->*hook)(&picture);
            handOver_->image = picture.toImage();
        });
    };
    if (settings.deskew && !process(&ImageListHost::act_Deskew))
        return;
    if (settings.removeBackground && !process(&ImageListHost::act_Remove_BK2))
        return;
    if (settings.removeFrame && !process(&ImageListHost::act_Remove_box))
        return;

    const bool changed = settings.rotate || settings.deskew || settings.removeFrame || settings.removeBackground;
    if (changed) {
        const bool saved = onGuiThread([this, path](ImageThumbnail *) {
            QPixmap picture = QPixmap::fromImage(handOver_->image);
            host->SaveImage(path, &picture);
        });
        if (!saved)
            return;
    }

    if (pdfPending) {
        onGuiThread([this](ImageThumbnail *t) {
            QPixmap picture = QPixmap::fromImage(handOver_->image);
            host->SaveImageToPDF(&picture, filePath);
            t->pdfPending = false;
        });
        return;
    }
    // The list shows the file as saved; it is read and scaled here.
    const QImage small = ImageThumbnail::loadThumbnailImage(path);
    onGuiThread([small](ImageThumbnail *t) { emit t->UpdateImage(small); });
}

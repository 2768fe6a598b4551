/*
 * Runs the automatic processing of freshly captured pages on worker threads, a limited number at a
 * time. A job reads the page file, builds the processed picture on its worker and hands the write,
 * the PDF and the thumbnail update to the GUI thread. The queue starts jobs in the order they were
 * added and looks for the next one whenever a job finishes or is deleted. Captured-page data and a
 * result writer must be set before enqueue, since that call may start the job at once.
 */
#include "processing/PageAutoProcess.h"

#include "scanner_core/PageFinishing.h"

#include "presenter/ImageListHost.h"
#include "presenter/ImageListRules.h"
#include "presenter/ImageThumbnail.h"

#include <QFileInfo>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace scanner {

AutoProcessThread::AutoProcessThread(ImageThumbnail *thumbnail, ImageListHost *host, bool watermark,
                                     const QString &watermarkText, TwoSidedPairing layout)
    : ::AutoProcessThread(thumbnail, host), watermark_(watermark), watermarkText_(watermarkText), layout_(layout)
{
}

void AutoProcessThread::startJob()
{
    // Copied while still on the GUI thread, so that the worker does not have to read the mark from
    // the thumbnail.
    if (thumbnail)
        twoSidedPage_ = thumbnail->twoSidedPage;
    start(QThread::InheritPriority);
}

// Records the written file's path, time and size as its fingerprint, so call it after the page was
// written. Taken earlier, the fingerprint would not match and runJob would ignore the captured
// page.
void AutoProcessThread::setCapturedPage(const QImage &page, int colourMode, const QString &writtenPath,
                                        const PageFound &shown)
{
    captured_ = page;
    colourMode_ = colourMode;
    shown_ = shown;
    const QFileInfo written(writtenPath);
    capturedFile_ = written.absoluteFilePath();
    capturedStamp_ = written.lastModified();
    capturedBytes_ = written.size();
}

void AutoProcessThread::runJob()
{
    // The page as captured is held only until its job runs.
    QImage captured;
    // Swapped into a local, the large picture is freed on every way out of this method, rather
    // than staying until the thread object is deleted.
    std::swap(captured, captured_);
    if (stopRequested() || !settings.enabled)
        return;
    // A PDF page was written as a JPEG first.
    const QString path = pdfPending ? imagelist::pendingJpegPath(filePath) : filePath;
    // A missing or unreadable file gives a null picture and ends the job without a write.
    const QImage page(path);
    if (page.isNull() || stopRequested())
        return;

    PageJobSwitches switches;
    switches.rotate = settings.rotate;
    switches.angle = settings.angle;
    switches.deskew = settings.deskew;
    switches.cut = settings.removeFrame;
    switches.background = settings.removeBackground;
    switches.watermark = watermark_;
    switches.watermarkText = watermarkText_;

    QImage picture = page;
    if (switches.anyChange()) {
        // The page as captured when the file holds its colour mode already
        // and nothing changed the file since it was written.
        const QFileInfo file(path);
        // Path, time and size must all agree. A page edited or replaced since then is processed
        // from its file, so that the newer content is not overwritten with the old capture.
        const bool unchanged = !captured.isNull() && file.absoluteFilePath() == capturedFile_ &&
                               file.lastModified() == capturedStamp_ && file.size() == capturedBytes_;
        const bool fromCapture = unchanged && colourMode_ != ColourScanMode;
        if (fromCapture)
            switches.colourMode = colourMode_;
        const QImage &source = fromCapture ? captured : page;
        // The outline seen on the captured page holds for the file as written.
        const bool outlineHolds = unchanged && shown_.found && source.size() == captured.size();
        // The outline is in the captured page's coordinates, so it is passed only when the source
        // has the same size; otherwise a null pointer goes in.
        picture = processScannedPage(source, switches, twoSidedPage_, layout_, outlineHolds ? &shown_ : nullptr);
        if (picture.isNull() || stopRequested())
            return;  // the page stays as captured
        bool written = false;
        // The lambda borrows locals by reference and `written` is read right after it, so this
        // relies on onGuiThread returning only when the lambda is done or will not run. The
        // QPixmap is made inside because pixmaps belong to the GUI thread.
        const bool ran = onGuiThread([this, &picture, &path, &written](ImageThumbnail *) {
            QPixmap pixmap = QPixmap::fromImage(picture);
            written = writeResult_ ? writeResult_(path, &pixmap) : host->SaveImage(path, &pixmap);
        });
        if (!ran || !written)
            return;
    }

    if (pdfPending) {
        // Reached even when no switch asked for a change; the PDF then gets the page as read. The
        // mark is cleared only after a successful write, so a failed PDF stays pending.
        onGuiThread([this, &picture](ImageThumbnail *t) {
            QPixmap pixmap = QPixmap::fromImage(picture);
            if (host->SaveImageToPDF(&pixmap, filePath))
                t->pdfPending = false;
        });
        return;
    }
    // The list shows the file as saved; it is read and scaled here.
    const QImage small = ImageThumbnail::loadThumbnailImage(path);
    onGuiThread([small](ImageThumbnail *t) { emit t->UpdateImage(small); });
}

// A limit of 0 or less becomes 1; otherwise no job could ever start.
AutoProcessQueue::AutoProcessQueue(int limit, QObject *parent) : QObject(parent), limit_(std::max(1, limit)) {}

AutoProcessQueue::~AutoProcessQueue()
{
    // The window closes: running jobs end at their next step and go with it.
    cancelAll();
    for (const QPointer<AutoProcessThread> &job : qAsConst(running_)) {
        if (!job)
            continue;
        // A QThread must not be destroyed while it runs, so each job is waited for before it is
        // deleted.
        job->wait();
        delete job.data();
    }
}

void AutoProcessQueue::enqueue(AutoProcessThread *job)
{
    if (!job)
        return;
    // The signal comes from the worker thread, so Qt queues the call and startNext changes the
    // lists on the queue's own thread.
    connect(job, &QThread::finished, this, &AutoProcessQueue::startNext);
    // A job deleted before it ran (its thumbnail went) leaves its place.
    connect(job, &QObject::destroyed, this, &AutoProcessQueue::startNext, Qt::QueuedConnection);
    waiting_.append(job);
    startNext();
}

void AutoProcessQueue::cancelAll()
{
    for (const QPointer<AutoProcessThread> &job : qAsConst(waiting_))
        if (job)
            job->requestStop();
    waiting_.clear();
    for (const QPointer<AutoProcessThread> &job : qAsConst(running_))
        if (job)
            job->requestStop();
}

int AutoProcessQueue::runningCount() const
{
    // Finished jobs stay in the list until the next startNext, so the list's size alone could be
    // too high.
    return int(std::count_if(running_.begin(), running_.end(),
                             [](const QPointer<AutoProcessThread> &j) { return j && !j->isFinished(); }));
}

int AutoProcessQueue::waitingCount() const
{
    return int(std::count_if(waiting_.begin(), waiting_.end(),
                             [](const QPointer<AutoProcessThread> &j) { return !j.isNull(); }));
}

void AutoProcessQueue::startNext()
{
    // Finished and deleted jobs are removed first, as their places count against the limit in the
    // loop below.
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](const QPointer<AutoProcessThread> &j) { return !j || j->isFinished(); }),
                   running_.end());
    // With a limit of 2, one job running and three waiting, one starts and two stay. A deleted
    // entry is taken off without using up a place.
    while (running_.size() < limit_ && !waiting_.isEmpty()) {
        QPointer<AutoProcessThread> job = waiting_.takeFirst();
        if (!job)
            continue;
        running_.append(job);
        peak_ = std::max(peak_, int(running_.size()));
        job->startJob();
    }
}

}  // namespace scanner

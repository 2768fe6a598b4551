#include "presenter/UpdateImageListThread.h"

#include "presenter/ImageListRules.h"
#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"

#include <QMetaObject>

UpdateImageListThread::UpdateImageListThread(ImageListWin *l, QVector<Job> j, QObject *parent)
    : QThread(parent), list(l), jobs(std::move(j))
{
}

QVector<UpdateImageListThread::Result> UpdateImageListThread::takeResults()
{
    std::lock_guard<std::mutex> lock(mutex_);
    QVector<Result> taken;
    taken.swap(results_);
    return taken;
}

void UpdateImageListThread::stopAndWait()
{
    stop = true;
    wait();
    // run() ends holding this lock: everything it did is visible from here on.
    std::lock_guard<std::mutex> lock(mutex_);
}

void UpdateImageListThread::run()
{
    if (!list) {
        std::lock_guard<std::mutex> lock(mutex_);
        return;
    }
    for (int i = 0; i < jobs.size() && !stop; ++i) {
        const Job &job = jobs.at(i);
        if (imagelist::isPdfPath(job.path))
            continue;  // PDF files keep their symbol
        Result result{job.key, job.path, ImageThumbnail::loadThumbnailImage(job.path)};
        bool first = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            first = results_.isEmpty();
            results_.append(std::move(result));
        }
        // One call per batch: the list takes everything queued until then,
        // so the GUI thread is never flooded while this thread runs ahead.
        if (first)
            QMetaObject::invokeMethod(list, "takeRefreshedPictures", Qt::QueuedConnection);
    }
    std::lock_guard<std::mutex> lock(mutex_);
}

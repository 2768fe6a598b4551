#include "presenter/UpdateImageListThread.h"

#include "presenter/ImageListRules.h"
#include "presenter/ImageThumbnail.h"

UpdateImageListThread::UpdateImageListThread(ImageListWin *l, QVector<Job> j, QObject *parent)
    : QThread(parent), list(l), jobs(std::move(j))
{
}

void UpdateImageListThread::run()
{
    if (!list)
        return;
    for (int i = 0; i < jobs.size() && !stop; ++i) {
        const Job &job = jobs.at(i);
        if (imagelist::isPdfPath(job.path))
            continue;  // PDF files keep their symbol
        msleep(pauseMs);
        if (stop)
            break;
        emit pictureLoaded(job.key, job.path, ImageThumbnail::loadThumbnailImage(job.path));
        msleep(pauseMs);
    }
}

/*
 * Hands frames to the outline thread only while it runs and is not stopping, and fetches the
 * corners it found.
 */
#include "scanner/ThreadOutlineSource.h"

#include "scanner_core/FindLunKuoThread.h"

namespace scanner {

void ThreadOutlineSource::takeFrame(const QImage &frame)
{
    if (thread_.isRunning() && !thread_.stopRequested())
        thread_.setFrame(frame);
}

bool ThreadOutlineSource::outlineCorners(QPoint corners[4]) const
{
    if (!corners)
        return false;
    return thread_.outlineCorners(corners, &angle_);
}

}  // namespace scanner

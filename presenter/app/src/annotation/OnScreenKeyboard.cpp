/*
 * Starts the configured keyboard program as a detached process and keeps its process id. A further
 * start is refused while that process lives. The starter and the liveness check can be passed in;
 * empty ones fall back to the platform functions.
 */
#include "pictor/OnScreenKeyboard.h"

#include "platform/ProcessState.h"

#include "platform/ProcessLauncher.h"

#include <QFile>

namespace pictor {

namespace {

bool startDetached(const QString &program, qint64 *pid)
{
    const QString path = platform::ProcessLauncher::resolve(program);
    if (path.isEmpty())
        return false;
    return platform::ProcessLauncher::startDetached(path, {}, QString(), platform::Priority::Normal, pid);
}

}  // namespace

OnScreenKeyboard::OnScreenKeyboard(QString program, Starter starter, Liveness liveness)
    : program_(std::move(program)),
      starter_(starter ? std::move(starter) : Starter(startDetached)),
      liveness_(liveness ? std::move(liveness) : Liveness(processRuns))
{
}

bool OnScreenKeyboard::running() const
{
    return pid_ > 0 && liveness_(pid_);
}

bool OnScreenKeyboard::start()
{
    if (program_.trimmed().isEmpty() || running())
        return false;
    qint64 pid = 0;
    if (!starter_(program_, &pid))
        return false;
    // Stored only after a successful start, so a failed one leaves the earlier id in place.
    pid_ = pid;
    return true;
}

bool OnScreenKeyboard::processRuns(qint64 pid)
{
    return platform::processRuns(pid);
}

}  // namespace pictor

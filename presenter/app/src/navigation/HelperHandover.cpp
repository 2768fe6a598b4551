#include "pictor/HelperHandover.h"
#include "presenter/PictorLog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

namespace pictor {

HelperProcess::~HelperProcess() = default;

QtHelperProcess::QtHelperProcess() : process_(std::make_unique<QProcess>())
{
    // The child's console lines (the scanner logs "SETUP:"/"ERROR:") go to our
    // own console instead of piling up in a buffer nobody reads.
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process_.get(), QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                     [this](int, QProcess::ExitStatus) { reportEnd(); });
}

QtHelperProcess::~QtHelperProcess()
{
    // A child still running is left to run on its own: it was asked to close
    // as the user would, and it is never killed.
    if (process_->state() != QProcess::NotRunning) {
        process_->disconnect();
        process_.release()->setParent(nullptr);  // NOLINT: QProcess would kill the child when deleted
    }
}

bool QtHelperProcess::start(const QString &program, const QStringList &arguments)
{
    if (process_->state() != QProcess::NotRunning)
        return false;
    process_->start(program, arguments, QIODevice::ReadWrite);
    if (!process_->waitForStarted(30000))
        return false;
    process_->closeWriteChannel();
    return true;
}

bool QtHelperProcess::isRunning() const
{
    return process_ && process_->state() != QProcess::NotRunning;
}

qint64 QtHelperProcess::pid() const
{
    return process_ ? process_->processId() : 0;
}

bool QtHelperProcess::waitForEnd(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (isRunning()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        process_->waitForFinished(20);
    }
    return true;
}

HelperHandover::HelperHandover(platform::DesktopWindows *desktop, std::unique_ptr<HelperProcess> process)
    : desktop_(desktop), process_(std::move(process))
{
}

void HelperHandover::askToClose(qint64 childPid, QSet<platform::WindowId> &asked)
{
    // Only our own child's windows are asked: a foreign window that happens
    // to be titled "Scanner" is left alone.
    const QList<platform::WindowId> own = desktop_->windowsOfPid(childPid);
    for (platform::WindowId id : own)
        if (desktop_->title(id) == QLatin1String("Scanner")) {
            if (!asked.contains(id)) {
                qCDebug(lcPictor) << "send Scanner WM_CLOSE";
                desktop_->requestClose(id);
                asked.insert(id);
            }
            return;
        }
    for (platform::WindowId id : own)
        if (!asked.contains(id)) {
            desktop_->requestClose(id);
            asked.insert(id);
        }
}

bool HelperHandover::closePrevious()
{
    // Closed on purpose: not an end of its own.
    if (process_)
        process_->setEndCallback({});
    if (!isRunning())
        return true;
    const qint64 childPid = process_->pid();
    qCDebug(lcPictor) << "Close3thApp " << childPid;
    if (!desktop_ || !desktop_->isSupported())
        return process_->waitForEnd(0);  // nothing can be asked to close here
    // Windows that appear meanwhile (a child still starting) are asked too.
    QSet<platform::WindowId> asked;
    QDeadlineTimer deadline(closeWaitMs_);
    for (;;) {
        askToClose(childPid, asked);
        if (process_->waitForEnd(int(qBound<qint64>(0, deadline.remainingTime(), kPollMs))))
            return true;
        if (deadline.hasExpired()) {
            qCDebug(lcPictor) << "Close3thApp: the program" << childPid << "is still running";
            return false;
        }
    }
}

HelperHandover::StartResult HelperHandover::start(const QString &folder, const QString &fileName,
                                                  const QString &title)
{
    if (!closePrevious())
        return StartResult::PreviousStillRunning;
    const QString program = folder + QLatin1Char('/') + fileName;
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable())
        return StartResult::NotFound;
    if (!process_ || !process_->start(info.absoluteFilePath(), {title}))
        return StartResult::FailedToStart;
    process_->setEndCallback([this] {
        if (endedHandler_)
            endedHandler_();
    });
    return StartResult::Started;
}

}  // namespace pictor

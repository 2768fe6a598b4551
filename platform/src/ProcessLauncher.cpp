/*
 * Starts programs with a chosen priority, working folder, output channels and environment, and
 * controls them through handles. start() resolves the path, sets up the process, blocks until it
 * runs and only then lowers its priority. The launcher keeps just weak references, so the caller's
 * shared_ptr decides how long a child lives: dropping the last one ends a child that still runs.
 * Programs from startDetached() get no handle, so children() and killOwnByName() don't see them.
 */
#include "platform/ProcessLauncher.h"

#include "platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <algorithm>

namespace platform {

namespace {

// QProcess that raises (when allowed) its own priority before exec, and ends
// with the program that started it. A lower priority is set by the parent once
// the program runs: lowered before exec, a child on a busy machine could starve
// past the start's time limit and be reported as not started.
class PrioritisedProcess : public QProcess {
public:
    // The pid is taken here, in the parent, so that the child can compare it with getppid() after
    // the fork.
    explicit PrioritisedProcess(int nice) : nice_(nice), parent_(::getpid()) {}

    // Lowers the started program's priority; a program already gone is left.
    void lowerStartedPriority() const
    {
        // A processId() of 0 means the program is gone; passed on, it would make setpriority
        // change this process instead.
        if (nice_ > 0 && processId() > 0)
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(processId()), nice_);
    }

protected:
    void setupChildProcess() override
    {
        // Runs in the child. SIGTERM when the starting thread ends (a screen
        // grab finishes its file on it); a parent gone before this call is
        // seen by the new parent's pid.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent_)
            ::_exit(127);
        if (nice_ < 0)
            ::setpriority(PRIO_PROCESS, 0, nice_);  // a refusal keeps the default
    }

private:
    int nice_;
    pid_t parent_;
};

QString workFolder(const QString &workDir)
{
    return workDir.isEmpty() ? programDir() : workDir;
}

}  // namespace

// Lower numbers mean higher priority. Negative values are applied in the child before exec,
// positive ones by the parent after the start, and 0 leaves the inherited priority alone.
int niceValue(Priority priority)
{
    switch (priority) {
    case Priority::Idle: return 19;
    case Priority::BelowNormal: return 10;
    case Priority::Normal: return 0;
    case Priority::AboveNormal: return -5;
    case Priority::High: return -10;
    }
    return 0;
}

// 0x80 and 0x100 both become High, the strongest level niceValue() knows; 0 and unlisted values
// become Normal.
Priority priorityFromClass(uint32_t priorityClass)
{
    switch (priorityClass) {
    case 0x40: return Priority::Idle;
    case 0x4000: return Priority::BelowNormal;
    case 0x8000: return Priority::AboveNormal;
    case 0x80:
    case 0x100: return Priority::High;
    default: return Priority::Normal;
    }
}

// ---- ChildProcess ----

ChildProcess::ChildProcess(std::unique_ptr<QProcess> process, QString program)
    : process_(std::move(process)), program_(std::move(program))
{
}

// May block: up to 1 s for the child to end by itself, then up to 5 s more after the kill.
ChildProcess::~ChildProcess()
{
    if (isRunning())
        end(1000);
}

qint64 ChildProcess::pid() const
{
    return process_->processId();
}

// QProcess updates its state from the event loop or a wait call, so a child that has just exited
// can still count as running here.
bool ChildProcess::isRunning() const
{
    return process_->state() != QProcess::NotRunning;
}

bool ChildProcess::waitForFinished(int msecs)
{
    // QProcess::waitForFinished gives false for a process that is not running, while callers here
    // expect true.
    if (!isRunning())
        return true;
    return process_->waitForFinished(msecs);
}

int ChildProcess::exitCode() const
{
    return process_->exitCode();
}

bool ChildProcess::crashed() const
{
    return process_->exitStatus() == QProcess::CrashExit;
}

// True only when the data was taken in full and handed to the pipe without a SIGPIPE. The signal
// is blocked for this thread during the write, removed if the write raised it, and then the old
// mask is put back.
bool ChildProcess::writeInput(const QByteArray &data)
{
    if (!isRunning())
        return false;
    // A child that has just ended (not yet noticed) closes its input: the
    // write must fail, not end this process with SIGPIPE.
    sigset_t pipeOnly, previous, pending;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    // A SIGPIPE pending from before belongs to someone else, so it must not be consumed below.
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    bool written = process_->write(data) == data.size();
    // waitForBytesWritten also returns false when nothing is left to write; an empty buffer tells
    // that case from a timeout.
    if (written)
        written = process_->waitForBytesWritten(3000) || process_->bytesToWrite() == 0;
    if (!alreadyPending) {
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE)) {
            // A zero timeout takes the pending signal without waiting. This has to come before the
            // mask is restored, or the signal would be delivered at that moment.
            const timespec now = {0, 0};
            sigtimedwait(&pipeOnly, nullptr, &now);
            written = false;
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return written;
}

void ChildProcess::closeInput()
{
    process_->closeWriteChannel();
}

// The zero wait fetches what already lies in the pipe without blocking. Standard error is included
// when start() merged the channels.
QByteArray ChildProcess::readOutput()
{
    process_->waitForReadyRead(0);
    return process_->readAll();
}

bool ChildProcess::end(int graceMs)
{
    if (!isRunning())
        return true;
    process_->terminate();
    // QProcess takes a negative time as no limit at all, so it becomes 0 and the kill follows at
    // once.
    if (process_->waitForFinished(graceMs < 0 ? 0 : graceMs))
        return true;
    process_->kill();
    return process_->waitForFinished(5000);
}

void ChildProcess::terminate()
{
    if (isRunning())
        process_->terminate();
}

void ChildProcess::kill()
{
    if (isRunning())
        process_->kill();
}

// Holds one callback: a later call replaces the earlier one. The signal is connected once and
// looks the function up through a weak pointer, so it finds the newest one, and nothing once this
// object has released it.
void ChildProcess::onFinished(std::function<void()> callback)
{
    if (!finished_) {
        finished_ = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> weak = finished_;
        QObject::connect(process_.get(), QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                         process_.get(), [weak] {
                             if (auto f = weak.lock(); f && *f)
                                 (*f)();
                         });
    }
    *finished_ = std::move(callback);
    // The finished signal will not come again for an ended child, so the call is queued and runs
    // from the event loop, not inside this method.
    if (!isRunning()) {
        std::weak_ptr<std::function<void()>> weak = finished_;
        QMetaObject::invokeMethod(
            process_.get(),
            [weak] {
                if (auto f = weak.lock(); f && *f)
                    (*f)();
            },
            Qt::QueuedConnection);
    }
}

// ---- ProcessLauncher ----

ProcessLauncher::ProcessLauncher() = default;

ProcessLauncher::~ProcessLauncher() = default;

// Gives a clean absolute path, or an empty string when there is no executable file. A name with a
// slash is taken relative to programDir(); a bare name is looked for there first and on PATH
// second, so a bundled program wins over a system one.
QString ProcessLauncher::resolve(const QString &program)
{
    if (program.isEmpty())
        return QString();
    auto runnable = [](const QString &path) {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable() ? QDir::cleanPath(info.absoluteFilePath()) : QString();
    };
    if (QDir::isAbsolutePath(program))
        return runnable(program);
    if (program.contains(QLatin1Char('/')))
        return runnable(programDir() + QLatin1Char('/') + program);
    const QString own = runnable(programDir() + QLatin1Char('/') + program);
    if (!own.isEmpty())
        return own;
    const QString onPath = QStandardPaths::findExecutable(program);
    return onPath.isEmpty() ? QString() : runnable(onPath);
}

std::shared_ptr<ChildProcess> ProcessLauncher::start(const QString &program, const QStringList &arguments,
                                                     const QString &workDir, Priority priority)
{
    return start(program, arguments, ChildChannels(), workDir, priority);
}

std::shared_ptr<ChildProcess> ProcessLauncher::start(const QString &program, const QStringList &arguments,
                                                     const ChildChannels &channels, const QString &workDir,
                                                     Priority priority)
{
    const QString path = resolve(program);
    if (path.isEmpty())
        return nullptr;
    auto process = std::make_unique<PrioritisedProcess>(niceValue(priority));
    // With no file given, both outputs arrive together in readOutput(); a file for either one
    // separates them.
    if (channels.standardOutputFile.isEmpty() && channels.standardErrorFile.isEmpty()) {
        process->setProcessChannelMode(QProcess::MergedChannels);
    } else {
        process->setProcessChannelMode(QProcess::SeparateChannels);
        if (!channels.standardOutputFile.isEmpty())
            process->setStandardOutputFile(channels.standardOutputFile);
        if (!channels.standardErrorFile.isEmpty())
            process->setStandardErrorFile(channels.standardErrorFile);
    }
    // A process environment replaces the inherited one entirely, so the extra variables are laid
    // over a copy of the current one.
    if (!childEnvironment_.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &variable : childEnvironment_) {
            const int equals = variable.indexOf(QLatin1Char('='));
            // Splits at the first '=': "A=b=c" sets A to "b=c". Entries without '=' or without a
            // name are skipped.
            if (equals > 0)
                environment.insert(variable.left(equals), variable.mid(equals + 1));
        }
        process->setProcessEnvironment(environment);
    }
    process->setWorkingDirectory(workFolder(workDir));
    process->setProgram(path);
    process->setArguments(arguments);
    process->start(QIODevice::ReadWrite);
    // Blocks for up to 10 s; on failure the process object is destroyed here and the caller gets
    // null.
    if (!process->waitForStarted(10000))
        return nullptr;
    process->lowerStartedPriority();
    auto child = std::make_shared<ChildProcess>(std::move(process), path);
    // Forget handles that are gone before adding the new one.
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](const std::weak_ptr<ChildProcess> &w) { return w.expired(); }),
                    children_.end());
    children_.append(child);
    return child;
}

bool ProcessLauncher::startDetached(const QString &program, const QStringList &arguments, const QString &workDir,
                                    Priority priority, qint64 *pid)
{
    const QString path = resolve(program);
    if (path.isEmpty())
        return false;
    qint64 started = 0;
    if (!QProcess::startDetached(path, arguments, workFolder(workDir), &started))
        return false;
    // The static start bypasses PrioritisedProcess, so raising and lowering both happen from here.
    // A refusal is ignored and the program keeps its priority.
    if (const int nice = niceValue(priority); nice != 0 && started > 0)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(started), nice);
    if (pid)
        *pid = started;
    return true;
}

// Compares the file name of the resolved path, case included. Children are ended one after
// another, so the waits add up; only those seen to end are counted, not ones that had stopped
// before.
int ProcessLauncher::killOwnByName(const QString &fileName, int graceMs)
{
    int ended = 0;
    if (fileName.isEmpty())
        return ended;
    for (const std::weak_ptr<ChildProcess> &weak : children_) {
        const std::shared_ptr<ChildProcess> child = weak.lock();
        if (!child || !child->isRunning() || QFileInfo(child->program()).fileName() != fileName)
            continue;
        if (child->end(graceMs))
            ++ended;
    }
    return ended;
}

// The list holds strong references, so keeping it keeps the children alive. Ended children are
// included while someone still holds their handle.
QList<std::shared_ptr<ChildProcess>> ProcessLauncher::children() const
{
    QList<std::shared_ptr<ChildProcess>> alive;
    for (const std::weak_ptr<ChildProcess> &weak : children_)
        if (auto child = weak.lock())
            alive.append(child);
    return alive;
}

}  // namespace platform

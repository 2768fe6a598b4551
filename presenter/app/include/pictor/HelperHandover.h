#pragma once
// Handing the screen over to a sibling program (the scanner or the answer-card
// program): one child at a time; before the next starts, the previous one is
// asked to close as the user would and is waited for, bounded, while events
// are processed.

#include "platform/DesktopWindows.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;

namespace pictor {

// The child program as the hand-over sees it.
class HelperProcess {
public:
    virtual ~HelperProcess();
    // Starts `program` with `arguments`; false when it could not be started.
    virtual bool start(const QString &program, const QStringList &arguments) = 0;
    virtual bool isRunning() const = 0;
    virtual qint64 pid() const = 0;
    // Waits up to `timeoutMs` for the end, processing events (but no user
    // input) meanwhile; true once the child has ended.
    virtual bool waitForEnd(int timeoutMs) = 0;
    // Called on this thread when the child ends (empty: nothing is called).
    virtual void setEndCallback(std::function<void()> onEnd) { onEnd_ = std::move(onEnd); }

protected:
    void reportEnd()
    {
        if (onEnd_)
            onEnd_();
    }

private:
    std::function<void()> onEnd_;
};

// The real child: a QProcess whose console output goes straight to ours
// (nothing is kept in memory) and whose standard input is closed.
class QtHelperProcess : public HelperProcess {
public:
    QtHelperProcess();
    ~QtHelperProcess() override;
    bool start(const QString &program, const QStringList &arguments) override;
    bool isRunning() const override;
    qint64 pid() const override;
    bool waitForEnd(int timeoutMs) override;
    QProcess *process() const { return process_.get(); }

private:
    std::unique_ptr<QProcess> process_;
};

class HelperHandover {
public:
    enum class StartResult { Started, PreviousStillRunning, NotFound, FailedToStart };

    // `desktop` may be null (nothing can be asked to close then).
    HelperHandover(platform::DesktopWindows *desktop, std::unique_ptr<HelperProcess> process);

    // How long closePrevious waits for the child to end.
    void setCloseWait(int ms) { closeWaitMs_ = ms; }
    int closeWait() const { return closeWaitMs_; }

    // Asks the running child to close: its window titled "Scanner" when it has
    // one, else every window of its process; then waits, bounded, for its end,
    // asking windows that appear meanwhile too. True when no child runs
    // afterwards (also when none ran).
    bool closePrevious();

    // Closes the previous child, then starts <folder>/<fileName> with the one
    // argument `title`.
    StartResult start(const QString &folder, const QString &fileName, const QString &title);

    // Called when the child started last ends on its own (not when it was
    // asked to close for the next one).
    void setChildEndedHandler(std::function<void()> handler) { endedHandler_ = std::move(handler); }

    bool isRunning() const { return process_ && process_->isRunning(); }
    qint64 pid() const { return process_ ? process_->pid() : 0; }
    HelperProcess *process() const { return process_.get(); }

private:
    static constexpr int kPollMs = 100;
    // Sends the close requests not sent yet.
    void askToClose(qint64 childPid, QSet<platform::WindowId> &asked);

    platform::DesktopWindows *desktop_;
    std::unique_ptr<HelperProcess> process_;
    int closeWaitMs_ = 8000;
    std::function<void()> endedHandler_;
};

}  // namespace pictor

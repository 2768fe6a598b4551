#pragma once
// Starting other programs: argument lists only (never a shell string), programs
// resolved to absolute paths (the program folder first, then PATH), no elevation.
// Only processes this launcher started can be ended through it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QProcess;

namespace platform {

// Scheduling priority of a started program (applied as a nice value).
enum class Priority { Idle, BelowNormal, Normal, AboveNormal, High };

// Nice value of a priority: 19, 10, 0, -5, -10.
int niceValue(Priority priority);
// Windows priority class numbers (0x40 idle, 0x4000 below normal, 0x20 normal,
// 0x8000 above normal, 0x80 high, 0x100 realtime as high); others are normal.
Priority priorityFromClass(uint32_t priorityClass);

// A started child process: wait on it, talk to its standard input, end it.
class ChildProcess {
public:
    explicit ChildProcess(std::unique_ptr<QProcess> process, QString program);
    ~ChildProcess();  // ends the child when it still runs (terminate, then kill)

    qint64 pid() const;
    QString program() const { return program_; }  // the absolute path started
    bool isRunning() const;
    // Waits up to `msecs` (-1: no limit) for the end; true when it has ended.
    bool waitForFinished(int msecs);
    int exitCode() const;
    bool crashed() const;

    bool writeInput(const QByteArray &data);
    void closeInput();
    // Everything the child printed so far (standard output and error merged).
    QByteArray readOutput();

    // Asks the child to stop (SIGTERM), waits up to `graceMs`, then kills it.
    // True once it has ended.
    bool end(int graceMs = 3000);
    // Without waiting: asks the child to stop (SIGTERM), or kills it (SIGKILL).
    void terminate();
    void kill();
    // Runs `callback` on this thread's event loop when the child ends (at
    // once, queued, when it has ended already). One callback; a new one
    // replaces it.
    void onFinished(std::function<void()> callback);

private:
    std::unique_ptr<QProcess> process_;
    QString program_;
    std::shared_ptr<std::function<void()>> finished_;
};

// Where a child's output goes. Empty names: both channels merged and kept for
// readOutput(). A file name sends that channel to the file (replaced).
struct ChildChannels {
    QString standardOutputFile;
    QString standardErrorFile;
};

class ProcessLauncher {
public:
    ProcessLauncher();
    ~ProcessLauncher();

    // Absolute path of `program`: an absolute path as it is; a bare name in
    // programDir() first, then on PATH. Empty when not found or not executable.
    static QString resolve(const QString &program);

    // Starts a child this launcher tracks; workDir empty = programDir().
    // Null when the program cannot be found or started. The child is asked to
    // stop (SIGTERM) when the thread that started it ends, so a program that
    // is killed leaves none of its children running: start children from a
    // thread that lives as long as they should.
    std::shared_ptr<ChildProcess> start(const QString &program, const QStringList &arguments,
                                        const QString &workDir = QString(), Priority priority = Priority::Normal);

    // The same with the child's output sent to files.
    std::shared_ptr<ChildProcess> start(const QString &program, const QStringList &arguments,
                                        const ChildChannels &channels, const QString &workDir = QString(),
                                        Priority priority = Priority::Normal);

    // Variables ("NAME=value") set in the environment of the children this
    // launcher starts from now on, over the one they inherit; a later entry
    // for a name wins. Detached programs are not affected.
    void setChildEnvironment(const QStringList &variables) { childEnvironment_ = variables; }
    QStringList childEnvironment() const { return childEnvironment_; }

    // Starts a program that outlives this one (not tracked). The new pid goes
    // to *pid. False when the program cannot be found or started.
    static bool startDetached(const QString &program, const QStringList &arguments,
                              const QString &workDir = QString(), Priority priority = Priority::Normal,
                              qint64 *pid = nullptr);

    // Ends every still-running child of this launcher whose program file name is
    // `fileName` (e.g. "recorder"). Returns how many were ended.
    int killOwnByName(const QString &fileName, int graceMs = 2000);

    // The children started here that still exist as handles.
    QList<std::shared_ptr<ChildProcess>> children() const;

private:
    QList<std::weak_ptr<ChildProcess>> children_;
    QStringList childEnvironment_;
};

}  // namespace platform

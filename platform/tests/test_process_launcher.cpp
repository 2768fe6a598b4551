/*
 * Starts real helper processes and checks how programs are found, how arguments, folders,
 * channels, environment and priority reach them, and how they end. A launcher hands out a handle
 * for each child, and reading, writing, waiting and stopping go through that handle; detached
 * starts leave only a process id. Handles learn of a child's end through events or a wait, so
 * several tests look at the process itself instead. Waits are bounded so that a broken launcher
 * fails rather than hangs.
 */
#include "platform/ProcessLauncher.h"
#include "platform/ProcessState.h"

#include "platform/UserFolders.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

using namespace platform;

namespace {

// A link to the helper under another file name.
QString linkHelper(const QString &path)
{
    // QFile::link does not create missing folders, so the parent has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(QFile::link(helperPath(), path));
    return path;
}

// Waits for the end before reading, so the output is complete. Empty lines are dropped, but an
// empty argument survives because its line still reads "arg=".
QStringList outputLines(ChildProcess &child)
{
    EXPECT_TRUE(child.waitForFinished(20000));
    return QString::fromUtf8(child.readOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Nice value of a process from /proc (field 19 of stat).
int niceOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // 1000 lies outside the nice range of -20 to 19, so a failed read cannot pass for a real
    // value.
    if (!stat.open(QIODevice::ReadOnly))
        return 1000;
    const QByteArray text = stat.readAll();
    // The program name in field 2 is in parentheses and may hold spaces or a ")", so the split
    // starts after the last one. Skipping two characters puts field 3 at index 0, which places
    // field 19 at index 16.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 16 ? fields.at(16).toInt() : 1000;
}

// The search path is saved when the fixture is built, before the test body can change it. TearDown
// also runs after a failed ASSERT, so the process-wide settings do not leak into later tests.
class ProcessLauncherTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        setProgramDirOverride(QString());
        qputenv("PATH", savedPath_);
    }
    TestEnvironment env_;
    QByteArray savedPath_ = qgetenv("PATH");
};

}  // namespace

TEST_F(ProcessLauncherTest, ResolvesProgramFolderFirstThenPath)
{
    const QString own = linkHelper(env_.path("bin/scrvhost.dll"));
    // The same name in both folders: the program folder has to win.
    linkHelper(env_.path("path/scrvhost.dll"));
    const QString onPathOnly = linkHelper(env_.path("path/onlyonpath"));
    // Created by an ordinary open, so it has no execute permission. It must be refused both by
    // name and by full path.
    QFile plain(env_.path("bin/notexec"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    setProgramDirOverride(env_.path("bin"));
    qputenv("PATH", QFile::encodeName(env_.path("path")));

    EXPECT_EQ(ProcessLauncher::resolve("scrvhost.dll"), own);
    EXPECT_EQ(ProcessLauncher::resolve("onlyonpath"), onPathOnly);
    EXPECT_EQ(ProcessLauncher::resolve(own), own);
    EXPECT_TRUE(ProcessLauncher::resolve("notexec").isEmpty());
    EXPECT_TRUE(ProcessLauncher::resolve(env_.path("bin/notexec")).isEmpty());
    EXPECT_TRUE(ProcessLauncher::resolve("missing").isEmpty());
    EXPECT_TRUE(ProcessLauncher::resolve(QString()).isEmpty());
}

TEST_F(ProcessLauncherTest, ArgumentsReachTheChildUntouchedByAnyShell)
{
    ProcessLauncher launcher;
    // Run through a shell, "$(touch pwned)" would create a file in the working folder, which is
    // where the check below looks for it.
    const QStringList args = {"args", "two words", "a;b", "$(touch pwned)", "'q'", "\"dq\"", "中文标题", ""};
    auto child = launcher.start(helperPath(), args, env_.root());
    ASSERT_TRUE(child);
    const QStringList lines = outputLines(*child);
    QStringList got;
    for (const QString &line : lines)
        if (line.startsWith("arg="))
            got << line.mid(4);
    // The first argument only selects what the helper does, so it is left out of the comparison.
    EXPECT_EQ(got, args.mid(1));
    EXPECT_TRUE(lines.contains("cwd=" + env_.root()));
    EXPECT_FALSE(QFileInfo::exists(env_.path("pwned")));
    EXPECT_EQ(child->exitCode(), 0);
}

TEST_F(ProcessLauncherTest, WorkingFolderDefaultsToProgramFolder)
{
    linkHelper(env_.path("bin/helper"));
    setProgramDirOverride(env_.path("bin"));
    ProcessLauncher launcher;
    // A bare name and no working folder: the child must run in the folder its program was resolved
    // to.
    auto child = launcher.start("helper", {"args"});
    ASSERT_TRUE(child);
    EXPECT_EQ(child->program(), env_.path("bin/helper"));
    EXPECT_TRUE(outputLines(*child).contains("cwd=" + env_.path("bin")));
}

TEST_F(ProcessLauncherTest, PriorityBecomesNiceValue)
{
    // Read from /proc while the child waits: a starved idle child need not run.
    ProcessLauncher launcher;
    // Expected values depend on the test's own nice value, since a process without privileges
    // cannot lower it. Started at 0, BelowNormal gives 10; started at 12, it stays 12.
    const int ours = niceOf(QCoreApplication::applicationPid());
    for (auto [priority, nice] : {std::pair{Priority::Idle, 19}, std::pair{Priority::BelowNormal, qMax(10, ours)},
                                  std::pair{Priority::Normal, ours}}) {
        auto child = launcher.start(helperPath(), {"sleep", "60000"}, QString(), priority);
        ASSERT_TRUE(child);
        // Read right after start returns, so the priority must already be in place by then.
        EXPECT_EQ(niceOf(child->pid()), nice);
        EXPECT_TRUE(child->end(5000));
    }
}

TEST(ProcessPriority, FromWindowsPriorityClass)
{
    EXPECT_EQ(priorityFromClass(0x20), Priority::Normal);
    EXPECT_EQ(priorityFromClass(0x40), Priority::Idle);
    EXPECT_EQ(priorityFromClass(0x4000), Priority::BelowNormal);
    EXPECT_EQ(priorityFromClass(0x8000), Priority::AboveNormal);
    EXPECT_EQ(priorityFromClass(0x80), Priority::High);
    // Two classes end in High, so the mapping cannot be reversed. The unlisted 12345 in the next
    // check falls back to Normal.
    EXPECT_EQ(priorityFromClass(0x100), Priority::High);
    EXPECT_EQ(priorityFromClass(12345), Priority::Normal);
    EXPECT_EQ(niceValue(Priority::Idle), 19);
    EXPECT_EQ(niceValue(Priority::Normal), 0);
}

TEST_F(ProcessLauncherTest, MissingProgramGivesNoHandle)
{
    ProcessLauncher launcher;
    EXPECT_EQ(launcher.start(env_.path("nothing"), {}), nullptr);
    EXPECT_EQ(launcher.start("no-such-program-anywhere", {}), nullptr);
    EXPECT_FALSE(ProcessLauncher::startDetached("no-such-program-anywhere", {}));
    // A failed start must not leave an entry among the launcher's children.
    EXPECT_TRUE(launcher.children().isEmpty());
}

TEST_F(ProcessLauncherTest, StopsARecorderThroughItsInput)
{
    ProcessLauncher launcher;
    auto child = launcher.start(helperPath(), {"stdin-quit"});
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->isRunning());
    ASSERT_TRUE(child->writeInput("x\nq\n"));
    ASSERT_TRUE(child->waitForFinished(20000));
    // The helper's own exit code shows that it ended by itself after reading its input, not by a
    // signal.
    EXPECT_EQ(child->exitCode(), 3);
    EXPECT_TRUE(child->readOutput().contains("bye"));
    EXPECT_FALSE(child->writeInput("q\n"));
}

TEST_F(ProcessLauncherTest, ChannelsGoToFiles)
{
    ProcessLauncher launcher;
    const QString outFile = env_.path("out.txt");
    const QString errFile = env_.path("err.txt");
    // Only the error channel to a file: the output stays readable.
    {
        // An empty first name leaves the output on the pipe, so readOutput still works while
        // errors go to the file.
        auto child = launcher.start(helperPath(), {"streams", "to-out", "to-err"}, ChildChannels{{}, errFile});
        ASSERT_TRUE(child);
        ASSERT_TRUE(child->waitForFinished(20000));
        EXPECT_EQ(child->readOutput().trimmed(), "to-out");
        QFile err(errFile);
        ASSERT_TRUE(err.open(QIODevice::ReadOnly));
        EXPECT_EQ(err.readAll().trimmed(), "to-err");
    }
    // Both to files; an earlier file is replaced, not appended to.
    auto child = launcher.start(helperPath(), {"streams", "second-out", "second-err"},
                                ChildChannels{outFile, errFile});
    ASSERT_TRUE(child);
    ASSERT_TRUE(child->waitForFinished(20000));
    QFile out(outFile), err(errFile);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll().trimmed(), "second-out");
    EXPECT_EQ(err.readAll().trimmed(), "second-err");
}

TEST_F(ProcessLauncherTest, ChildEnvironmentIsSetOverTheInheritedOne)
{
    const QByteArray savedProbe = qgetenv("SUITE_LAUNCHER_PROBE");
    qputenv("SUITE_LAUNCHER_PROBE", "ours");
    ProcessLauncher launcher;
    auto environmentOf = [&]() -> QStringList {
        // Started by bare name, so it is found through PATH; it prints one variable per line.
        auto child = launcher.start(QStringLiteral("env"), {}, env_.root());
        EXPECT_TRUE(child);
        return child ? outputLines(*child) : QStringList();
    };
    // Without a setting the child inherits ours.
    EXPECT_TRUE(environmentOf().contains("SUITE_LAUNCHER_PROBE=ours"));
    // Only the first "=" separates name from value, so the second entry has the value "a=b". An
    // entry without "=" does not stop the child from starting.
    launcher.setChildEnvironment({"SUITE_LAUNCHER_PROBE=1", "SUITE_LAUNCHER_OTHER=a=b", "not a variable"});
    const QStringList set = environmentOf();
    EXPECT_TRUE(set.contains("SUITE_LAUNCHER_PROBE=1")) << set.join(' ').toStdString();
    EXPECT_FALSE(set.contains("SUITE_LAUNCHER_PROBE=ours"));
    EXPECT_TRUE(set.contains("SUITE_LAUNCHER_OTHER=a=b"));
    // Variables that the setting does not name are still inherited.
    EXPECT_TRUE(set.contains("PATH=" + QString::fromLocal8Bit(qgetenv("PATH"))));
    // Our own environment is untouched.
    EXPECT_EQ(qgetenv("SUITE_LAUNCHER_PROBE"), "ours");
    EXPECT_TRUE(qgetenv("SUITE_LAUNCHER_OTHER").isEmpty());
    // Null means the variable was not set before, so it is removed instead of being set to an
    // empty value.
    if (savedProbe.isNull())
        qunsetenv("SUITE_LAUNCHER_PROBE");
    else
        qputenv("SUITE_LAUNCHER_PROBE", savedProbe);
}

TEST_F(ProcessLauncherTest, FinishCallbackRunsOnTheEventLoop)
{
    ProcessLauncher launcher;
    auto child = launcher.start(helperPath(), {"sleep", "300"});
    ASSERT_TRUE(child);
    int calls = 0;
    child->onFinished([&calls] { ++calls; });
    QElapsedTimer timer;
    timer.start();
    // The callback is delivered by the event loop, so the test has to process events; a plain
    // sleep would never see it.
    while (calls == 0 && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(child->isRunning());
    // A callback set after the end still runs, once, from the event loop.
    int late = 0;
    child->onFinished([&late] { ++late; });
    // Still 0 here: onFinished must not call back from inside itself, even when the child has
    // already ended.
    EXPECT_EQ(late, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(late, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(late, 1);
}

TEST_F(ProcessLauncherTest, TerminateAndKillDoNotWait)
{
    ProcessLauncher launcher;
    auto polite = launcher.start(helperPath(), {"sleep", "60000"});
    ASSERT_TRUE(polite);
    polite->terminate();
    EXPECT_TRUE(polite->waitForFinished(20000));
    // The helper does not handle SIGTERM, and an end by signal counts as a crash.
    EXPECT_TRUE(polite->crashed());

    // A child that ignores SIGTERM ends only by kill.
    auto stubborn = launcher.start(helperPath(), {"stubborn"});
    ASSERT_TRUE(stubborn);
    // A zero wait only polls: it returns false at once while the child runs.
    ASSERT_TRUE(stubborn->waitForFinished(0) == false);
    QElapsedTimer ready;
    ready.start();
    // SIGTERM sent before the helper has set itself to ignore it would end it, so the test waits
    // for its "ready" first.
    while (!stubborn->readOutput().contains("ready") && ready.elapsed() < 20000)
        QThread::msleep(20);
    stubborn->terminate();
    EXPECT_FALSE(stubborn->waitForFinished(500));
    stubborn->kill();
    EXPECT_TRUE(stubborn->waitForFinished(20000));
    EXPECT_FALSE(stubborn->isRunning());
}

TEST_F(ProcessLauncherTest, WritingToAChildThatJustEndedFailsWithoutKillingUs)
{
    ProcessLauncher launcher;
    auto child = launcher.start(helperPath(), {"streams", "out", "err"});
    ASSERT_TRUE(child);
    // The child ends while no event is processed: its handle still says running.
    QElapsedTimer waited;
    waited.start();
    // Asks about the process itself and only sleeps between tries, because processing events would
    // let the handle notice the end.
    while (platform::processRuns(child->pid()) && waited.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_FALSE(platform::processRuns(child->pid()));
    ASSERT_TRUE(child->isRunning());
    // Writing to a pipe whose reader is gone raises SIGPIPE, which by default ends the writer. The
    // launcher has to turn that into a false result, or the test program itself would die here.
    EXPECT_FALSE(child->writeInput(QByteArray(1 << 16, 'q')));
    EXPECT_TRUE(child->waitForFinished(20000));
}

TEST_F(ProcessLauncherTest, EndStopsARunningChild)
{
    ProcessLauncher launcher;
    auto child = launcher.start(helperPath(), {"sleep", "60000"});
    ASSERT_TRUE(child);
    EXPECT_FALSE(child->waitForFinished(50));
    // Unlike terminate and kill, end waits for the child, so it is known to be over when the call
    // returns.
    EXPECT_TRUE(child->end(2000));
    EXPECT_FALSE(child->isRunning());
}

TEST_F(ProcessLauncherTest, KillOwnByNameEndsOnlyOwnChildrenOfThatName)
{
    // Two links to one helper give children that differ only in the name they were started under.
    const QString recorder = linkHelper(env_.path("bin/recorder"));
    const QString other = linkHelper(env_.path("bin/other"));
    ProcessLauncher launcher;
    auto r1 = launcher.start(recorder, {"sleep", "60000"});
    auto r2 = launcher.start(recorder, {"sleep", "60000"});
    auto o = launcher.start(other, {"sleep", "60000"});
    ASSERT_TRUE(r1 && r2 && o);
    // Same file name, but not started by this launcher.
    QProcess stranger;
    // Started by a bare QProcess, so no launcher has it among its children although its name
    // matches.
    stranger.start(recorder, {"sleep", "60000"});
    ASSERT_TRUE(stranger.waitForStarted());
    ProcessLauncher otherLauncher;

    EXPECT_EQ(otherLauncher.killOwnByName("recorder"), 0);
    // Counts the children it ended: both recorders, but neither the stranger nor the child named
    // "other". A second call finds none left and gives 0.
    EXPECT_EQ(launcher.killOwnByName("recorder"), 2);
    EXPECT_FALSE(r1->isRunning());
    EXPECT_FALSE(r2->isRunning());
    EXPECT_TRUE(o->isRunning());
    EXPECT_EQ(stranger.state(), QProcess::Running);
    EXPECT_EQ(launcher.killOwnByName("recorder"), 0);
    stranger.kill();
    stranger.waitForFinished();
}

TEST_F(ProcessLauncherTest, DetachedStartOutlivesTheHandleAndTakesPriority)
{
    qint64 pid = 0;
    // No handle comes back, so the process id is the only way to reach this child, and the test
    // has to kill it itself.
    ASSERT_TRUE(ProcessLauncher::startDetached(helperPath(), {"sleep", "30000"}, env_.root(), Priority::Idle, &pid));
    ASSERT_GT(pid, 0);
    EXPECT_EQ(niceOf(pid), 19);
    ::kill(static_cast<pid_t>(pid), SIGKILL);

    const QString ini = env_.path("detached.ini");
    ASSERT_TRUE(ProcessLauncher::startDetached(helperPath(), {"reg-write", ini, "7"}));
    QElapsedTimer timer;
    timer.start();
    // With no handle to wait on, the file the helper writes is the sign that it ran.
    while (!QFileInfo::exists(ini) && timer.elapsed() < 20000)
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(ini));
}

// A program killed outright (as by the OOM killer or kill -9) takes the
// children it started with it: none is left running under init.
TEST_F(ProcessLauncherTest, ChildrenEndWhenTheProgramIsKilled)
{
    QProcess program;
    program.start(helperPath(), {QStringLiteral("launch")});
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray said;
    // Output may arrive in pieces, so reading goes on until the line is complete; half a process
    // id would name another process.
    while (!said.contains('\n') && program.waitForReadyRead(20000))
        said += program.readAllStandardOutput();
    ASSERT_TRUE(said.startsWith("child=")) << said.constData();
    // "child=" is six characters long, so "child=4321" gives 4321.
    const pid_t child = pid_t(said.mid(6).trimmed().toLongLong());
    ASSERT_GT(child, 0);
    // Signal 0 delivers nothing and only tells whether the process exists, which shows the child
    // was there before its parent is killed.
    ASSERT_EQ(::kill(child, 0), 0);
    ::kill(pid_t(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished(10000));
    // Gone, or a zombie waiting for whoever adopted it to collect it.
    const auto ended = [child] { return !platform::processRuns(child); };
    QElapsedTimer waited;
    waited.start();
    while (!ended() && waited.elapsed() < 20000)
        QThread::msleep(20);
    EXPECT_TRUE(ended()) << "child " << child << " still runs";
    // Keeps a failed run from leaving the child behind.
    if (!ended())
        ::kill(child, SIGKILL);
}

// The OCR programs end with the scanner: a program running the pipeline is
// killed outright (SIGKILL) while its page tool runs, and the page tool is
// gone too.
#include "platform/ProcessState.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/types.h>

namespace {

// Tests the condition before looking at the clock, so one that already holds succeeds even with a
// time-out of 0. It then tries again about every 20 ms.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

}  // namespace

TEST(OcrPipelineChildren, PageToolEndsWhenTheProgramIsKilled)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath("tool.pid");
    const QString tool = dir.filePath("tool.sh");
    {
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The number is written to a side file and then renamed, so pidFile is never seen empty or
        // half written. exec keeps the shell's process number, so $$ is also the number of the
        // sleep.
        f.write(QStringLiteral("#!/bin/sh\necho $$ > '%1.part'\nmv '%1.part' '%1'\nexec sleep 600\n")
                    .arg(pidFile)
                    .toUtf8());
        f.close();
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QProcess program;
    program.start(QStringLiteral(PIPELINE_PROBE), {tool, dir.filePath("page.jpg"), dir.path()});
    ASSERT_TRUE(program.waitForStarted(30000));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(pidFile); }, 60000)) << "the page tool never started";
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const qint64 toolPid = f.readAll().trimmed().toLongLong();
    ASSERT_GT(toolPid, 0);
    // Without this check a tool that had already ended by itself would look like one that ended
    // with the program.
    ASSERT_TRUE(platform::processRuns(toolPid));

    ::kill(pid_t(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished(30000));
    const bool gone = waitUntil([&] { return !platform::processRuns(toolPid); }, 30000);
    EXPECT_TRUE(gone) << "page tool " << toolPid << " outlived the killed program";
    // After a failure the tool is still asleep; it is ended here so that it does not outlive the
    // test by minutes.
    if (!gone)
        ::kill(pid_t(toolPid), SIGKILL);
}

// The on-screen keyboard starter: a real detached program, started once
// while it runs; a missing program is passed over.
#include "pictor/OnScreenKeyboard.h"

#include "pictor_testsupport/PictorTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using pictor::OnScreenKeyboard;

namespace {

// A keyboard stand-in that notes each start in `log` and then waits.
QString writeKeyboard(const QTemporaryDir &dir, const QString &log)
{
    // The script lies in the temporary directory and goes away with it, so the directory object
    // has to outlive the keyboard's use.
    const QString path = dir.filePath(QStringLiteral("fake-keyboard"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\necho started >> '%1'\nexec sleep 60\n").arg(log).toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A log that does not exist yet counts as 0 lines, which lets the tests poll before the script has
// written anything.
int lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().count('\n');
}

}  // namespace

TEST(OnScreenKeyboard, StartsOnceWhileItRunsAndAgainAfterItEnded)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("starts.log"));
    OnScreenKeyboard keyboard(writeKeyboard(dir, log));
    ASSERT_TRUE(keyboard.start());
    const qint64 first = keyboard.pid();
    ASSERT_GT(first, 0);
    EXPECT_TRUE(OnScreenKeyboard::processRuns(first));
    // The process exists before its script has run, so the log is polled rather than read once.
    ASSERT_TRUE(pictor_test::waitFor([&] { return lines(log) == 1; }));
    EXPECT_FALSE(keyboard.start());  // ours still runs
    EXPECT_EQ(keyboard.pid(), first);

    ::kill(pid_t(first), SIGTERM);
    // The signal takes effect a little later. Starting before the old process is gone would be
    // refused as still running.
    ASSERT_TRUE(pictor_test::waitFor([&] { return !OnScreenKeyboard::processRuns(first); }));
    ASSERT_TRUE(keyboard.start());
    EXPECT_NE(keyboard.pid(), first);
    ASSERT_TRUE(pictor_test::waitFor([&] { return lines(log) == 2; }));
    ::kill(pid_t(keyboard.pid()), SIGTERM);
}

TEST(OnScreenKeyboard, MissingOrEmptyProgramIsPassedOver)
{
    OnScreenKeyboard missing(QStringLiteral("no-such-keyboard-program-here"));
    EXPECT_FALSE(missing.start());
    EXPECT_EQ(missing.pid(), 0);
    OnScreenKeyboard empty(QString{});
    EXPECT_FALSE(empty.start());
    // The text is a program name, never a shell command.
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("made"));
    // A shell would split this text and create the marker file; taken as one program name it
    // matches nothing.
    OnScreenKeyboard injected(QStringLiteral("touch ") + marker);
    EXPECT_FALSE(injected.start());
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(OnScreenKeyboard, NotAProcessMeansNotRunning)
{
    // To kill() zero and negative numbers mean process groups, not single processes, so they must
    // be reported as not running.
    EXPECT_FALSE(OnScreenKeyboard::processRuns(0));
    EXPECT_FALSE(OnScreenKeyboard::processRuns(-5));
    EXPECT_TRUE(OnScreenKeyboard::processRuns(qint64(::getpid())));
}

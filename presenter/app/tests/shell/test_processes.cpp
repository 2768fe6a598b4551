// Whole Pictor processes on the virtual camera, offscreen.
#include "pictor_testsupport/PictorTestSupport.h"

#include "platform/SuiteInstance.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

using namespace pictor_test;

namespace {

const QString kKey = QString::fromLatin1(platform::kPictorSegmentKey);

void startPictor(QProcess &process, const QProcessEnvironment &extra = QProcessEnvironment())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SUITE_CAMERA"), QStringLiteral("virtual"));
    env.insert(QStringLiteral("SUITE_HEADLESS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(extra.isEmpty() ? QProcess::ForwardedChannels : QProcess::SeparateChannels);
    process.start(QStringLiteral(PICTOR_EXE), QStringList());
    ASSERT_TRUE(process.waitForStarted(10000));
}

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(10000);
}

}  // namespace

TEST(PictorProcesses, SecondCopyExitsAndTheSegmentHoldsTheTitle)
{
    TempUserFolders folders;
    QProcess first;
    startPictor(first);
    ASSERT_TRUE(waitFor([] { return platform::SuiteInstance::isPresent(kKey); }, 60000));
    // The lock is taken a moment before the title is written into the segment.
    waitFor([] { return !platform::SuiteInstance::payload(kKey).isEmpty(); }, 10000);
    EXPECT_EQ(platform::SuiteInstance::payload(kKey), QByteArray("KELVARO Visualizer"));

    QProcess second;
    startPictor(second);
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(platform::SuiteInstance::isPresent(kKey));
    EXPECT_EQ(platform::SuiteInstance::payload(kKey), QByteArray("KELVARO Visualizer"));
    stop(first);
}

TEST(PictorProcesses, AKilledPictorDoesNotBlockTheNextStart)
{
    TempUserFolders folders;
    QProcess first;
    startPictor(first);
    ASSERT_TRUE(waitFor([] { return platform::SuiteInstance::isPresent(kKey); }, 60000));
    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_FALSE(platform::SuiteInstance::isPresent(kKey));

    QProcess next;
    startPictor(next);
    ASSERT_TRUE(waitFor([] { return platform::SuiteInstance::isPresent(kKey); }, 60000));
    // It runs on instead of taking the dead copy for a live one.
    EXPECT_FALSE(next.waitForFinished(2000));
    EXPECT_EQ(next.state(), QProcess::Running);
    stop(next);
}

namespace {

// Every message as "<type>|<category>|<text>" on stderr.
QProcessEnvironment taggedMessages(const QString &rules)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{type}|%{category}|%{message}"));
    if (!rules.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    else
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QString());
    return env;
}

QStringList debugLines(const QByteArray &stderrBytes)
{
    QStringList out;
    for (const QString &line : QString::fromUtf8(stderrBytes).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("debug|")))
            out << line;
    return out;
}

// Lines that are neither a warning nor a failure: debug and information
// lines, and text written around Qt's logging.
QStringList chatter(const QByteArray &bytes)
{
    QStringList out;
    for (const QString &line : QString::fromUtf8(bytes).split(QLatin1Char('\n')))
        if (!line.isEmpty() && !line.startsWith(QLatin1String("warning|"))
            && !line.startsWith(QLatin1String("critical|")) && !line.startsWith(QLatin1String("fatal|")))
            out << line;
    return out;
}

}  // namespace

// Pictor's debug lines are there when asked for (the camera's opening comes
// within the first frames) and absent by default over at least twice as long;
// so are the camera's format list and the player's option lines: by default
// only warnings and failures reach the console.
TEST(PictorProcesses, StartingPrintsNoDebugLinesUnlessAskedFor)
{
    TempUserFolders folders;
    QElapsedTimer clock;
    qint64 firstFrames = 0;
    {
        QProcess asked;
        clock.start();
        startPictor(asked, taggedMessages(QStringLiteral("pictor.debug=true")));
        QByteArray err;
        ASSERT_TRUE(waitFor(
            [&] {
                err += asked.readAllStandardError();
                return err.contains("debug|pictor|openCamera0 over");
            },
            120000))
            << err.toStdString();
        firstFrames = clock.elapsed();
        stop(asked);
    }
    {
        // The suite's switch turns on the whole debug log.
        QProcess asked;
        QProcessEnvironment env = taggedMessages(QString());
        env.insert(QStringLiteral("SUITE_DEBUG_LOG"), QStringLiteral("1"));
        startPictor(asked, env);
        QByteArray err;
        EXPECT_TRUE(waitFor(
            [&] {
                err += asked.readAllStandardError();
                return err.contains("debug|pictor|openCamera0 over") && err.contains("debug|capture|w=")
                    && err.contains("info|liveplay|option");
            },
            120000))
            << err.toStdString();
        stop(asked);
    }
    QProcess quiet;
    clock.restart();
    startPictor(quiet, taggedMessages(QString()));
    ASSERT_TRUE(waitFor([] { return platform::SuiteInstance::isPresent(kKey); }, 60000));
    QByteArray err;
    // Nothing marks the quiet run's progress on stderr: it runs twice as long
    // as the first one needed to open its camera.
    waitFor(
        [&] {
            err += quiet.readAllStandardError();
            return clock.elapsed() > 2 * firstFrames + 1000;
        },
        int(4 * firstFrames + 60000));
    EXPECT_EQ(quiet.state(), QProcess::Running);
    stop(quiet);
    err += quiet.readAllStandardError();
    const QStringList lines = debugLines(err);
    EXPECT_TRUE(lines.isEmpty()) << lines.size() << " debug lines, first: " << lines.value(0).toStdString();
    const QStringList others = chatter(err);
    EXPECT_TRUE(others.isEmpty()) << others.size() << " lines, first: " << others.value(0).toStdString();
    const QStringList out = chatter(quiet.readAllStandardOutput());
    EXPECT_TRUE(out.isEmpty()) << out.size() << " lines on stdout, first: " << out.value(0).toStdString();
}

// Whole Pictor processes on the virtual camera, offscreen.
#include "pictor_testsupport/PictorTestSupport.h"

#include "platform/SuiteInstance.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace pictor_test;

namespace {

const QString kKey = QString::fromLatin1(platform::kPictorSegmentKey);

void startPictor(QProcess &process)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SUITE_CAMERA"), QStringLiteral("virtual"));
    env.insert(QStringLiteral("SUITE_HEADLESS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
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

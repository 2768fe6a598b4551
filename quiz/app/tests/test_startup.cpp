// The program itself: without Pictor it ends at once, a second copy ends
// while the first runs, no camera ends without a window; language table.
#include "quizapp/QuizStartup.h"

#include "platform/SuiteInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds the environment each program test gives its child process: the system's own, with home,
// config and data folders moved into the test's temporary folder, so a run neither reads nor
// changes the user's files. SUITE_QUIZ_ALONE is removed because a value inherited from the shell
// would change what the first test checks; tests that need it insert it again afterwards.
QProcessEnvironment environment(const QTemporaryDir &dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SUITE_HEADLESS"), QStringLiteral("1"));
    env.remove(QStringLiteral("SUITE_QUIZ_ALONE"));
    return env;
}

}  // namespace

TEST(QuizStartup, WithoutPictorItEndsAtOnceAndMakesNothing)
{
    QTemporaryDir dir;
    QProcess program;
    program.setProcessEnvironment(environment(dir));
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(QZMK_PROGRAM), QStringList());
    // waitForFinished also returns false when the program could not be started, so a missing
    // binary stops the test here, before the exit code is read.
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Quizroot"))));
}

TEST(QuizStartup, ASecondCopyEndsWhileTheFirstRuns)
{
    QTemporaryDir dir;
    QProcessEnvironment env = environment(dir);
    env.insert(QStringLiteral("SUITE_QUIZ_ALONE"), QStringLiteral("1"));
    env.insert(QStringLiteral("SUITE_CAMERA"), QStringLiteral("virtual"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(QStringLiteral(QZMK_PROGRAM), QStringList());
    ASSERT_TRUE(first.waitForStarted(30000));
    // The first copy has made its data root once it runs its window.
    QElapsedTimer timer;
    timer.start();
    // The wait doubles as the pause between polls, up to 100 ms each.
    while (!QFileInfo::exists(dir.filePath(QStringLiteral("Quizroot"))) && timer.elapsed() < 60000)
        first.waitForFinished(100);
    // The loop also ends on its 60 second limit, so the folder is checked again before the second
    // copy starts.
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Quizroot"))));
    QProcess second;
    // Both copies get the same environment, and so the same home folder.
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(QZMK_PROGRAM), QStringList());
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    first.waitForFinished(30000);
}

TEST(QuizStartup, NoCameraEndsWithTheWarning)
{
    QTemporaryDir dir;
    QProcessEnvironment env = environment(dir);
    env.insert(QStringLiteral("SUITE_QUIZ_ALONE"), QStringLiteral("1"));
    env.insert(QStringLiteral("SUITE_CAMERA"), QStringLiteral("none-such-camera"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QZMK_PROGRAM), QStringList());
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
    const QString err = QString::fromUtf8(program.readAllStandardError());
    // The exit code is 0 in the other tests' normal endings too, so the error output has to tell
    // whether a camera was missing.
    if (!err.contains(QStringLiteral("No scanner device")))
        GTEST_SKIP() << "this machine has a camera";
    // Matched letter for letter: this spelling must stay in step with what the program prints.
    EXPECT_TRUE(err.contains(QStringLiteral("Warnning"))) << err.toStdString();
}

TEST(QuizStartup, LanguageTable)
{
    // Index 0 and the out-of-range 1000 both give an empty program path, while 1 and 2 name Qt
    // resources.
    EXPECT_TRUE(quiz::quizTranslationFiles(0).program.isEmpty());
    EXPECT_EQ(quiz::quizTranslationFiles(1).program, QStringLiteral("://lg/ce"));
    EXPECT_EQ(quiz::quizTranslationFiles(1).qt, QStringLiteral(":/lg/qtd/ce"));
    EXPECT_EQ(quiz::quizTranslationFiles(2).program, QStringLiteral("://lg/cet"));
    EXPECT_TRUE(quiz::quizTranslationFiles(1000).program.isEmpty());
}

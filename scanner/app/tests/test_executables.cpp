// The two executables as the user starts them (offscreen).
#include "scanner/Startup.h"

#include "scanner_testsupport/ScannerTestSupport.h"

#include "platform/SuiteInstance.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using scanner_test::TempUserFolders;

namespace {

// Lists files, hidden ones too, by their path below the root. The iterator promises no order, so
// the list is sorted to make two calls comparable. Folders are not listed, even when empty.
QStringList filesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(root.size());
    files.sort();
    return files;
}

// The exit code means something only when finished is true, so tests check that first.
struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
    QByteArray output;
};

// Generous bound: a sanitizer build on a loaded machine starts slowly.
ProgramRun runProgram(const QString &file, const QProcessEnvironment &env, int timeoutMs = 180000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    // Error output is merged in, so a check for silence covers both streams.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(SUITE_BIN_DIR "/") + file, {QStringLiteral("KELVARO Visualizer")});
    ProgramRun r;
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        // A program that overran its time is killed and waited for, so that it does not live on
        // into the next test.
        p.kill();
        p.waitForFinished();
    }
    r.exitCode = p.exitCode();
    r.output = p.readAll();
    return r;
}

// The parameter is the file name of the program, so each test below runs once for each name given
// at the end.
class ScannerExecutable : public ::testing::TestWithParam<const char *> {};

}  // namespace

TEST_P(ScannerExecutable, WithoutPictorEndsAtOnceSilentlyWritingNothing)
{
    TempUserFolders folders;
    const QStringList before = filesUnder(folders.root());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Provides a camera, so that a missing one cannot be the reason for the early end.
    env.insert("SUITE_CAMERA", "virtual");
    const ProgramRun r = runProgram(QString::fromLatin1(GetParam()), env);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.output.isEmpty()) << r.output.toStdString();
    // No registry value, no settings file, no folders of pictures.
    QStringList after = filesUnder(folders.root());
    EXPECT_EQ(after, before);
    // Checked apart from the file list, which would not show a folder that was created but left
    // empty.
    EXPECT_FALSE(QDir(folders.root() + "/home/Scrivo").exists());
}

TEST_P(ScannerExecutable, WithoutACameraEndsWithoutItsWindow)
{
    TempUserFolders folders;
    // The test itself holds the segment until it ends, so the program finds its partner present
    // and goes on to look for a camera.
    platform::SuiteInstance pictor;
    ASSERT_TRUE(pictor.claim(QString::fromLatin1(platform::kPictorSegmentKey), platform::kPictorSegmentSize,
                             "KELVARO Visualizer"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The environment is copied from the test's own, which may name a camera; it has to be taken
    // out here.
    env.remove("SUITE_CAMERA");
    env.insert("SUITE_HEADLESS", "1");
    const ProgramRun r = runProgram(QString::fromLatin1(GetParam()), env);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    // The user was told (the headless prompter writes the question).
    EXPECT_TRUE(r.output.contains("No scanner device! Or scanner device invalid!")) << r.output.toStdString();
    // The single-instance segment went with the process.
    EXPECT_FALSE(platform::SuiteInstance::isPresent(QString::fromLatin1(platform::kSingleInstanceKey)));
}

TEST_P(ScannerExecutable, ASecondStartEndsWhileTheFirstRuns)
{
    TempUserFolders folders;
    platform::SuiteInstance pictor;
    ASSERT_TRUE(pictor.claim(QString::fromLatin1(platform::kPictorSegmentKey), platform::kPictorSegmentSize,
                             "KELVARO Visualizer"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SUITE_CAMERA", "virtual");
    env.insert("SUITE_HEADLESS", "1");
    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(QStringLiteral(SUITE_BIN_DIR "/") + QString::fromLatin1(GetParam()), QStringList());
    ASSERT_TRUE(first.waitForStarted());
    // The segment shows before its owner is written in it.
    const qint64 firstPid = first.processId();
    // Waiting for the owner's process id, not just for the segment, makes sure that the first
    // program holds the place before the second starts. Otherwise either could be the one to end.
    ASSERT_TRUE(scanner_test::waitFor(
        [firstPid] {
            return platform::SuiteInstance::ownerPid(QString::fromLatin1(platform::kSingleInstanceKey)) == firstPid;
        },
        120000));
    const ProgramRun second = runProgram(QString::fromLatin1(GetParam()), env);
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    // The second start must end by itself and leave the first one running.
    EXPECT_EQ(first.state(), QProcess::Running);
    // Asks the first program to end and allows ten seconds. If it is still running then, the
    // QProcess destructor kills it.
    first.terminate();
    first.waitForFinished(10000);
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, ScannerExecutable, ::testing::Values("scrvhost.dll", "scrvhostxp.dll"));

// A view recording cut short by a kill (SIGKILL, as by the OOM killer) leaves
// nothing under a recording's name: the file without its index stays hidden,
// and the next start removes it.
#include "presenter/CaptureLeftovers.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

TEST(ViewRecordingKill, AKilledRecordingLeavesNoDamagedFileUnderItsName)
{
    QTemporaryDir dir;
    QProcess program;
    program.start(QStringLiteral(VIEW_RECORD_PROBE), {dir.path()});
    ASSERT_TRUE(program.waitForStarted(30000));
    QByteArray said;
    while (!said.contains("recording\n") && program.waitForReadyRead(60000))
        said += program.readAllStandardOutput();
    ASSERT_TRUE(said.contains("recording\n")) << said.constData() << program.readAllStandardError().constData();
    ::kill(pid_t(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished(30000));

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "nothing under a recording's name";
    const QStringList hidden = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_TRUE(hidden[0].startsWith(".record")) << qPrintable(hidden[0]);

    // The next start removes it (it has no index), and nothing else.
    const presenter::LeftoverCount count =
        presenter::cleanCaptureLeftovers(dir.path(), 60, QDateTime::currentDateTime().addSecs(120));
    EXPECT_EQ(count.removed, 1);
    EXPECT_EQ(count.recovered, 0);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

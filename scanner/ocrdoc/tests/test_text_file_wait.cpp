// The bounded wait for the engine's text file: rounds of 100 ms driven by a
// test clock, and the program's own timer.
#include "scanner_ocrdoc/TextFileWait.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace scanner;

namespace {
// Leaving f's scope closes the file, so the text is on disk when this returns. A failed ASSERT
// here leaves only this helper, not the test that called it.
void writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
}  // namespace

TEST(TextFileWait, FileArrivingWithinThirtyRoundsIsUsedLaterDropped)
{
    // Round k is checked k x 100 ms after the start.
    struct Case {
        int arrivesAfterRound;  // -1: never
        bool used;
        // The file is written just before tick k + 1. Written at round 25, it is found by the 26th
        // check; at 29, by the 30th and last; at 30, the wait has already given up.
        int roundsChecked;
    } cases[] = {{0, true, 1}, {25, true, 26}, {29, true, 30}, {30, false, 30}, {35, false, 30}, {-1, false, 30}};
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("temp.txt");
        TextFileWait wait;
        wait.setManualClock(true);
        QSignalSpy ready(&wait, &TextFileWait::ready);
        QSignalSpy gaveUp(&wait, &TextFileWait::gaveUp);
        wait.start(path);
        // Forty ticks go past the limit of thirty on purpose: the signal and round counts below
        // must not change once the wait has ended.
        for (int round = 0; round < 40; ++round) {
            if (round == c.arrivesAfterRound)
                writeText(path, "text\n");
            wait.tick();
        }
        EXPECT_EQ(ready.size(), c.used ? 1 : 0) << c.arrivesAfterRound;
        EXPECT_EQ(gaveUp.size(), c.used ? 0 : 1) << c.arrivesAfterRound;
        EXPECT_EQ(wait.roundsChecked(), c.roundsChecked) << c.arrivesAfterRound;
        EXPECT_FALSE(wait.isWaiting());
        if (c.used) {
            EXPECT_EQ(ready.first().first().toString(), path);
        }
    }
}

TEST(TextFileWait, APathThatCannotBeOpenedForWritingIsNotReady)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("temp.txt");
    // There, but no file to open (a folder of that name).
    ASSERT_TRUE(QDir().mkdir(path));
    TextFileWait wait;
    wait.setManualClock(true);
    QSignalSpy ready(&wait, &TextFileWait::ready);
    QSignalSpy gaveUp(&wait, &TextFileWait::gaveUp);
    // The limit is three rounds here, so the three ticks below use it up.
    wait.start(path, 3);
    for (int i = 0; i < 3; ++i) wait.tick();
    EXPECT_EQ(gaveUp.size(), 1);
    EXPECT_TRUE(ready.isEmpty());
    // With the folder gone the same path can hold a real file, which shows that the folder alone
    // kept it from being ready.
    ASSERT_TRUE(QDir().rmdir(path));
    writeText(path, "text\n");
    EXPECT_TRUE(TextFileWait::fileReady(path));
}

TEST(TextFileWait, TheTimerDrivesTheRoundsAndCancelEndsSilently)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("temp.txt");
    TextFileWait wait;
    QSignalSpy ready(&wait, &TextFileWait::ready);
    QSignalSpy gaveUp(&wait, &TextFileWait::gaveUp);
    wait.start(path, 3, 10);
    // The spy returns as soon as the signal comes; the minute is only a ceiling for slow machines.
    ASSERT_TRUE(gaveUp.wait(60000));
    EXPECT_EQ(wait.roundsChecked(), 3);
    EXPECT_TRUE(ready.isEmpty());

    writeText(path, "text\n");
    wait.start(path, 30, 10);
    ASSERT_TRUE(ready.wait(60000));
    // One round, not four: start() on a used object counts afresh.
    EXPECT_EQ(wait.roundsChecked(), 1);

    // A cancelled wait says nothing, whatever arrives later.
    QFile::remove(path);
    wait.start(path, 30, 10);
    wait.cancel();
    writeText(path, "text\n");
    // This is expected to run its full 300 ms, with the event loop turning so that a timer still
    // alive could fire.
    EXPECT_FALSE(ready.wait(300));
    // The spies count over the whole test: one gaveUp from the first wait and one ready from the
    // second.
    EXPECT_EQ(gaveUp.size(), 1);
    EXPECT_EQ(ready.size(), 1);
}

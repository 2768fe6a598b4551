// The main window's small rules: byte counts, the output-size list, file
// names, and ending the recorder's programs.
#include "pictor/WindowRules.h"

#include "platform/ProcessLauncher.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace pictor;
using presenter::FormatLists;
using presenter::VideoFormat;

// The unit follows the count of decimal digits, not the value against 1024: up to three digits
// stay bytes, four to six become KB, seven or more MB. So 1000 already divides to 1000 / 1024 =
// 0.98KB, and 1000000 to 0.95MB. MB is the largest unit here, so 2^30 bytes read 1024.00MB.
TEST(FileSizeString, ByTheNumberOfDigits)
{
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {{0, "0Bytes"},          {512, "512Bytes"},        {999, "999Bytes"},      {1000, "0.98KB"},
                 {1024, "1.00KB"},       {1536, "1.50KB"},         {999999, "976.56KB"},   {1000000, "0.95MB"},
                 {1048576, "1.00MB"},    {5242880, "5.00MB"},      {1073741824, "1024.00MB"}};
    for (const auto &c : cases)
        EXPECT_EQ(FileSizeString(c.bytes), QLatin1String(c.text)) << c.bytes;
}

// Between 2^19 and 2^20 a float moves in steps of 0.0625, so the quotient lands on 953674.3125 and
// prints as .31. The same sum in double would print .32, so changing the type changes the text
// shown.
TEST(FileSizeString, UsesSinglePrecision)
{
    // 10^12 / 2^20 is 953674.316...; in single precision 953674.3125.
    EXPECT_EQ(FileSizeString(1000000000000LL), QStringLiteral("953674.31MB"));
}

namespace {

FormatLists lists(std::initializer_list<VideoFormat> compressed, std::initializer_list<VideoFormat> raw)
{
    FormatLists l;
    l.compressed = compressed;
    l.raw = raw;
    return l;
}

}  // namespace

// The first flag picks the camera's lists, the second picks raw over compressed, and the stored
// index then picks the entry. An index outside the list falls back to 0: with three entries 2 is
// the last one kept, while 3, 5 and -1 all give the first size.
TEST(OutputSizeChoice, ListIndexAndCameraSize)
{
    // No size occurs twice in the four lists, so a choice from the wrong one shows in both the
    // items and the size.
    const FormatLists main = lists({{1920, 1080, 30}, {1280, 720, 30}, {640, 480, 30}}, {{2592, 1944, 5}, {800, 600, 15}});
    const FormatLists second = lists({{1024, 768, 30}}, {{320, 240, 30}, {160, 120, 30}});
    const struct {
        bool mainInScene, raw;
        int stored;
        QStringList items;
        int index;
        QSize size;
    } cases[] = {
        {true, false, 5, {"1920X1080", "1280X720", "640X480"}, 0, QSize(1920, 1080)},  // beyond the list
        {true, false, 3, {"1920X1080", "1280X720", "640X480"}, 0, QSize(1920, 1080)},
        {true, false, 2, {"1920X1080", "1280X720", "640X480"}, 2, QSize(640, 480)},
        {true, false, -1, {"1920X1080", "1280X720", "640X480"}, 0, QSize(1920, 1080)},
        {true, true, 1, {"2592X1944", "800X600"}, 1, QSize(800, 600)},
        {false, false, 0, {"1024X768"}, 0, QSize(1024, 768)},
        {false, true, 1, {"320X240", "160X120"}, 1, QSize(160, 120)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const OutputSizeChoice choice = outputSizeChoice(main, second, c.mainInScene, c.raw, c.stored);
        EXPECT_EQ(choice.items, c.items);
        EXPECT_EQ(choice.index, c.index);
        EXPECT_TRUE(choice.hasSize);
        EXPECT_EQ(choice.size, c.size);
    }
}

// The index is 0 here although there is no entry 0, so a caller has to look at hasSize before
// using the index or the size.
TEST(OutputSizeChoice, AnEmptyListGivesNoSize)
{
    const OutputSizeChoice choice = outputSizeChoice(FormatLists(), FormatLists(), true, true, 4);
    EXPECT_TRUE(choice.items.isEmpty());
    EXPECT_EQ(choice.index, 0);
    EXPECT_FALSE(choice.hasSize);
}

// Only the forward slash separates: a path with backslashes comes back whole, and one ending in a
// slash gives an empty name. QString compares null and empty as equal, so the last two checks
// accept either.
TEST(FileNameOfPath, AfterTheLastSlash)
{
    EXPECT_EQ(fileNameOfPath(QStringLiteral("d:/pictures/a.jpg")), QStringLiteral("a.jpg"));
    EXPECT_EQ(fileNameOfPath(QStringLiteral("a.jpg")), QStringLiteral("a.jpg"));
    EXPECT_EQ(fileNameOfPath(QStringLiteral("d:\\pictures\\a.jpg")), QStringLiteral("d:\\pictures\\a.jpg"));
    EXPECT_EQ(fileNameOfPath(QStringLiteral("/home/x/")), QString());
    EXPECT_EQ(fileNameOfPath(QString()), QString());
}

TEST(KillProcess, EndsOnlyTheLaunchersOwnChildrenOfThatName)
{
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(sleep.isEmpty());
    // A program of the same name that this launcher did not start.
    QProcess stranger;
    // Started through QProcess directly, so the launcher has no record of it. The 30 seconds
    // outlast the waits below, so it is still running at the checks unless something ends it.
    stranger.start(sleep, {QStringLiteral("30")});
    ASSERT_TRUE(stranger.waitForStarted(5000));

    platform::ProcessLauncher launcher;
    const auto first = launcher.start(sleep, {QStringLiteral("30")});
    // Following /dev/null never finishes by itself, so this child shows that a launched program of
    // another name is spared.
    const auto other = launcher.start(QStandardPaths::findExecutable(QStringLiteral("tail")),
                                      {QStringLiteral("-f"), QStringLiteral("/dev/null")});
    ASSERT_TRUE(first && other);
    EXPECT_TRUE(KillProcess(launcher, QStringLiteral("sleep.exe")));  // the Windows image name
    EXPECT_TRUE(first->waitForFinished(5000));
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(other->isRunning());
    EXPECT_EQ(stranger.state(), QProcess::Running);

    const auto second = launcher.start(sleep, {QStringLiteral("30")});
    ASSERT_TRUE(second);
    EXPECT_TRUE(KillProcess(launcher, QStringLiteral("sleep")));
    // There is no wait before this check, so the child has to be gone by the time KillProcess
    // returns.
    EXPECT_FALSE(second->isRunning());
    // Nothing found is no failure either.
    EXPECT_TRUE(KillProcess(launcher, QStringLiteral("Vidruna.exe")));
    EXPECT_TRUE(KillProcess(launcher, QString()));

    EXPECT_EQ(stranger.state(), QProcess::Running);
    // Neither program is left to outlive the test, and the wait lets the killed one finish before
    // its QProcess is destroyed.
    other->end();
    stranger.kill();
    stranger.waitForFinished(5000);
}

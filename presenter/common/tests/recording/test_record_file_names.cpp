/*
 * Checks how a recording gets its name: a stem from the time of day, a free .avi path to record
 * into, and the final path with the extension from the settings. The tests place files in
 * temporary folders and compare whole paths, so a clash with an earlier recording shows up as a
 * number after the stem.
 */
#include "presenter/RecordFileNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace recording;

namespace {

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("earlier recording");
}

TEST(RecordFileNames, ExtensionByTheSettingsValue)
{
    // The values 4, 7 and -1 lie outside the known range and fall back to .avi.
    const std::pair<int, const char*> cases[] = {{0, ".avi"}, {1, ".wmv"}, {2, ".asf"}, {3, ".mp4"},
                                                 {4, ".avi"}, {7, ".avi"}, {-1, ".avi"}};
    for (const auto& c : cases)
        EXPECT_EQ(recordExtension(c.first), QString::fromLatin1(c.second)) << c.first;
}

TEST(RecordFileNames, FinalNameOfARecordingAtHalfPastTen)
{
    QTemporaryDir dir;
    // The recording path ends in .avi even though the final extension is .mp4; finalRecordPath
    // swaps it afterwards.
    const QString avi = freeRecordPath(dir.path(), QTime(10, 30, 0), recordExtension(3));
    EXPECT_EQ(avi, dir.filePath("record103000.avi"));
    EXPECT_EQ(finalRecordPath(avi, recordExtension(3)), dir.filePath("record103000.mp4"));
    EXPECT_EQ(finalRecordPath(avi, recordExtension(7)), avi);
    EXPECT_EQ(recordStem(QTime(9, 5, 7)), "record090507");
}

TEST(RecordFileNames, AnEarlierRecordingOfTheSameSecondIsNeverTaken)
{
    QTemporaryDir dir;
    const QTime t(10, 30, 0);
    struct Case {
        const char* what;
        QStringList existing;
        // Each candidate must be free both as .avi and with this extension. In "several", the
        // plain name and _1 are taken as .avi and _2 as .mp4, which leaves _3.
        QString finalExtension;
        QString expected;
    } cases[] = {
        {"free", {}, ".avi", "record103000.avi"},
        {"same name", {"record103000.avi"}, ".avi", "record103000_1.avi"},
        {"final name taken", {"record103000.mp4"}, ".mp4", "record103000_1.avi"},
        {"final name of another extension", {"record103000.mp4"}, ".wmv", "record103000.avi"},
        {"several", {"record103000.avi", "record103000_1.avi", "record103000_2.mp4"}, ".mp4", "record103000_3.avi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so files from one case cannot occupy names in the next.
        QTemporaryDir folder;
        for (const QString& name : c.existing)
            touch(QDir(folder.path()).filePath(name));
        EXPECT_EQ(freeRecordPath(folder.path(), t, c.finalExtension), QDir(folder.path()).filePath(c.expected));
    }
}

TEST(RecordFileNames, OnlyTheSuffixChanges)
{
    // Only an .avi at the very end is replaced, in either case; folders containing .avi and a path
    // ending in .mov stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"/data/clips.avi/record103000.avi", "/data/clips.avi/record103000.mp4"},
        {"/data/CLIPS.AVI/record103000.AVI", "/data/CLIPS.AVI/record103000.mp4"},
        {"/data/a.avi.b/record103000_2.avi", "/data/a.avi.b/record103000_2.mp4"},
        {"/data/record103000.mov", "/data/record103000.mov"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(finalRecordPath(c.first, ".mp4"), QString::fromUtf8(c.second)) << c.first;
}

}  // namespace

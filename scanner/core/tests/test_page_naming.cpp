/*
 * Checks how saved pages get their file names. nextPageStem turns a naming rule, a counter and the
 * time into a stem plus the rule and counter to store for the next page; pageFilePath joins it
 * with folder, prefix and extension and adds _1, _2 and so on while the name is taken. Whether a
 * name is taken is asked through a function passed in, so most cases run without a disk, and one
 * test writes real files.
 */
#include "scanner_core/PageNaming.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using scanner::nextPageStem;

TEST(PageNaming, RulesAndCounter)
{
    // A fixed time keeps the stems that are built from the clock predictable.
    const QTime now(14, 5, 9);
    // The stored counter may run past 99999; the wrap comes on the next call, so 99999 leaves
    // 100000, which then gives 00000. Rule 2 moves up to the next odd number and rule 3 to the
    // next even one, and each then adds two: 6 under rule 2 gives 00007 and leaves 9. Negative
    // rules are stored as 0, while 4 and 9 keep their number.
    struct Row {
        int rule;
        int counter;
        const char *stem;
        int storedRule;
        int leftCounter;
    } rows[] = {
        {0, 5, "140509", 0, 5},
        {-1, 5, "140509", 0, 5},
        {-7, 0, "140509", 0, 0},
        {1, 5, "00005", 1, 6},
        {1, 0, "00000", 1, 1},
        {1, 99999, "99999", 1, 100000},
        {1, 100000, "00000", 1, 1},
        {1, -3, "00000", 1, 1},
        {2, 5, "00005", 2, 7},
        {2, 6, "00007", 2, 9},
        {2, 0, "00001", 2, 3},
        {2, 99999, "99999", 2, 100001},
        {2, 100001, "00001", 2, 3},  // the odd rule starts again at 1
        {2, 100000, "00001", 2, 3},
        {3, 5, "00006", 3, 8},
        {3, 6, "00006", 3, 8},
        {3, 0, "00000", 3, 2},
        {3, 99998, "99998", 3, 100000},
        {3, 99999, "00000", 3, 2},
        {3, 100000, "00000", 3, 2},
        {4, 12, "140509", 4, 12},  // bar code: by time until the code renames it
        {9, 12, "140509", 9, 12},
    };
    for (const Row &row : rows) {
        const scanner::PageStem s = nextPageStem(row.rule, row.counter, now);
        EXPECT_EQ(s.stem, QString::fromLatin1(row.stem)) << row.rule << " " << row.counter;
        EXPECT_EQ(s.rule, row.storedRule) << row.rule << " " << row.counter;
        EXPECT_EQ(s.counter, row.leftCounter) << row.rule << " " << row.counter;
    }
}

TEST(PageNaming, FormatsAndFixedNames)
{
    const char *ext[] = {"jpg", "bmp", "png", "tif", "pdf", "jpg", "jpg"};
    // The last two numbers, 5 and -1, match no format and fall back to jpg.
    const int formats[] = {0, 1, 2, 3, 4, 5, -1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(scanner::saveFormatExtension(formats[i]), QString::fromLatin1(ext[i]));
    EXPECT_EQ(scanner::pendingJpegName("/a/Image00005.pdf"), "/a/Image00005.jpg");
    EXPECT_EQ(scanner::datedFolder("/home/u/Scrivo", QDate(2026, 3, 4)), "/home/u/Scrivo/2026_03_04");
    const auto none = [](const QString &) { return false; };
    EXPECT_EQ(scanner::sceneCapturePath("/f", QTime(8, 0, 3), none), "/f/ZArero080003.jpg");
    EXPECT_EQ(scanner::secondCameraPath("/f", QTime(23, 59, 59), none), "/f/Sec235959.jpg");
}

TEST(PageNaming, NeverOverAnExistingFile)
{
    QSet<QString> taken = {"/f/Image140509.jpg", "/f/Image140509_1.jpg", "/f/ZArero080003.jpg",
                           "/f/Image00005.jpg"};
    // Holds taken by reference, so the set must outlive the function.
    const auto exists = [&taken](const QString &p) { return taken.contains(p); };
    // The plain name and _1 are both in the set, so _2 is the first free one.
    EXPECT_EQ(scanner::pageFilePath("/f", "Image", "140509", "jpg", false, exists), "/f/Image140509_2.jpg");
    EXPECT_EQ(scanner::pageFilePath("/f", "Image", "140510", "jpg", false, exists), "/f/Image140510.jpg");
    EXPECT_EQ(scanner::sceneCapturePath("/f", QTime(8, 0, 3), exists), "/f/ZArero080003_1.jpg");
    // A PDF page written as JPEG first needs both names free.
    EXPECT_EQ(scanner::pageFilePath("/f", "Image", "00005", "pdf", true, exists), "/f/Image00005_1.pdf");
    // Without the JPEG step only the pdf name counts, and the Image00005.jpg in the set doesn't
    // matter.
    EXPECT_EQ(scanner::pageFilePath("/f", "Image", "00005", "pdf", false, exists), "/f/Image00005.pdf");
}

TEST(PageNaming, OnDiskTwoCapturesInOneSecondKeepBoth)
{
    QTemporaryDir dir;
    const QTime now(10, 11, 12);
    QStringList written;
    for (int i = 0; i < 3; ++i) {
        // The stem is the same in each round, and no function is passed in, so the files already
        // written in the folder must be noticed for the names to differ.
        const QString path = scanner::pageFilePath(dir.path(), "Image", nextPageStem(0, 0, now).stem, "jpg");
        QFile f(path);
        // NewOnly makes the open fail if the file exists, so a repeated name stops the test and
        // doesn't overwrite a page.
        ASSERT_TRUE(f.open(QIODevice::NewOnly | QIODevice::WriteOnly)) << qPrintable(path);
        written << QFileInfo(path).fileName();
    }
    EXPECT_EQ(written, QStringList({"Image101112.jpg", "Image101112_1.jpg", "Image101112_2.jpg"}));
}

TEST(PageNaming, PrefixIsCleaned)
{
    // Slashes, backslashes, colons and wildcards are dropped and a run of dots shrinks to one,
    // while a trailing space is kept.
    struct Row {
        const char *in;
        const char *out;
    } rows[] = {{"Image", "Image"}, {"../up", ".up"}, {"a/b\\c", "abc"}, {"..", "."}, {"x:y*?", "xy"},
                {"Seite ", "Seite "}, {"", ""}};
    for (const Row &row : rows)
        EXPECT_EQ(scanner::cleanNamePart(QString::fromUtf8(row.in)), QString::fromUtf8(row.out)) << row.in;
    const auto none = [](const QString &) { return false; };
    // Dropping the slashes brings the dots together, and the run of four ends as one, so the
    // prefix can't lead out of the folder.
    EXPECT_EQ(scanner::pageFilePath("/f", "../../etc/x", "00001", "jpg", false, none), "/f/.etcx00001.jpg");
}

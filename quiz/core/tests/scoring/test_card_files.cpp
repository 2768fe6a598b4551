/*
 * Checks how a student's card picture gets its file name and how it is written to disk. A table
 * runs safeFileName over awkward names, and a small class list then shows when cardFileName uses
 * the name, the name with the number, or the number alone. The writing tests use a fresh temporary
 * folder each, open the result with an outside program and list hidden files too, so that a
 * leftover working file would show up.
 */
#include "quiz/CardFiles.h"
#include "quiz/StudentsList.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quiz;

namespace {

struct NameCase {
    QString text;
    QString expected;
};

class SafeFileNameTest : public ::testing::TestWithParam<NameCase> {};

// The exact result is compared first; the rest are rules that hold for each row, so a new row with
// a careless expected value still fails if the name could leave the folder. The limit of 200
// counts UTF-8 bytes, not characters.
TEST_P(SafeFileNameTest, StaysOneNameInsideTheFolder)
{
    const QString name = safeFileName(GetParam().text);
    EXPECT_EQ(name, GetParam().expected);
    EXPECT_FALSE(name.contains(QLatin1Char('/')));
    EXPECT_FALSE(name.contains(QLatin1Char('\\')));
    EXPECT_NE(name, QStringLiteral("."));
    EXPECT_NE(name, QStringLiteral(".."));
    EXPECT_LE(name.toUtf8().size(), 200);
}

// Slashes, backslashes, a leading dot and dots in a run each become one underscore, while single
// dots further on stay, as in "J. R. Smith.". So "../../etc/passwd" starts with 2 + 1 + 2 + 1 = 6
// underscores. Control characters vanish, outer blanks are trimmed, and a name of blanks ends up
// empty.
INSTANTIATE_TEST_SUITE_P(
    Table, SafeFileNameTest,
    ::testing::Values(NameCase{QStringLiteral("Ann Lee"), QStringLiteral("Ann Lee")},
                      NameCase{QString::fromUtf8("王小明"), QString::fromUtf8("王小明")},
                      NameCase{QStringLiteral("../../etc/passwd"), QStringLiteral("______etc_passwd")},
                      NameCase{QStringLiteral(".."), QStringLiteral("__")},
                      NameCase{QStringLiteral("."), QStringLiteral("_")},
                      NameCase{QStringLiteral(".hidden"), QStringLiteral("_hidden")},
                      NameCase{QStringLiteral("a\\b/c"), QStringLiteral("a_b_c")},
                      NameCase{QStringLiteral("  Bob  "), QStringLiteral("Bob")},
                      NameCase{QStringLiteral("Bo\nb\t\x01"), QStringLiteral("Bob")},
                      NameCase{QStringLiteral("J. R. Smith."), QStringLiteral("J. R. Smith.")},
                      NameCase{QStringLiteral("a..b"), QStringLiteral("a__b")},
                      NameCase{QStringLiteral("..."), QStringLiteral("___")},
                      NameCase{QStringLiteral(" "), QString()},
                      NameCase{QString(), QString()},
                      NameCase{QString(250, QLatin1Char('x')), QString(200, QLatin1Char('x'))},
                      // 3 bytes each: 66 fit
                      NameCase{QString(100, QChar(0x738B)), QString(66, QChar(0x738B))},
                      // 4 bytes each, never cut in half: 50 fit
                      NameCase{QString::fromUtf8("😀").repeated(60), QString::fromUtf8("😀").repeated(50)}));

// Holds a plain name, one shared by two students, one with path signs and one left empty. count is
// both the next free index and the final length.
StudentsList classList()
{
    StudentsList list;
    const char *rows[][2] = {{"001", "Ann"}, {"002", "Bob"}, {"003", "Ann"}, {"004", "../x"}, {"005", ""}};
    for (const auto &row : rows) {
        list.numbers[list.count] = QString::fromUtf8(row[0]);
        list.names[list.count] = QString::fromUtf8(row[1]);
        ++list.count;
    }
    list.loaded = true;
    return list;
}

// Two students called Ann would overwrite each other's picture, so both get their number, not just
// the second. An empty name falls back to the number, and "../x" is made harmless first: two dots
// and a slash give three underscores.
TEST(CardFileNameTest, SharedNamesTakeTheNumber)
{
    const StudentsList list = classList();
    struct Case {
        const char *id, *name, *expected;
    };
    for (const Case &c : {Case{"002", "Bob", "Bob.jpg"}, Case{"001", "Ann", "Ann_001.jpg"},
                          Case{"003", "Ann", "Ann_003.jpg"}, Case{"004", "../x", "___x.jpg"},
                          Case{"005", "", "005.jpg"}})
        EXPECT_EQ(cardFileName(list, QString::fromUtf8(c.id), QString::fromUtf8(c.name)), QString::fromUtf8(c.expected))
            << c.id;
}

QImage testCard()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 10; y < 20; ++y)
        for (int x = 5; x < 25; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// Gives format, width and height as one text, such as "JPEG 64 48". If the program cannot run the
// text is empty, which fails the comparisons.
QString identify(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h"), path});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST(WriteCardPictureTest, WritesAJpegThatAnotherReaderOpens)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ann.jpg"));
    QString why;
    ASSERT_TRUE(writeCardPicture(testCard(), path, &why)) << why.toStdString();
    EXPECT_EQ(identify(path), QStringLiteral("JPEG 64 48"));
}

TEST(WriteCardPictureTest, ReplacesAnOldPictureAndLeavesNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ann.jpg"));
    {
        // The inner block closes the file, so the old bytes are on disk before the new picture
        // takes their place.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    ASSERT_TRUE(writeCardPicture(testCard(), path));
    EXPECT_EQ(identify(path), QStringLiteral("JPEG 64 48"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Ann.jpg")});
}

TEST(WriteCardPictureTest, AFailureLeavesNoFileAndSaysWhy)
{
    QTemporaryDir dir;
    QString why;
    // The folder "missing" does not exist and is not created for the picture.
    EXPECT_FALSE(writeCardPicture(testCard(), dir.filePath(QStringLiteral("missing/Ann.jpg")), &why));
    EXPECT_FALSE(why.isEmpty());

    const QString path = dir.filePath(QStringLiteral("Bob.jpg"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    // The text of the first failure is still in here and would let the next check of why pass by
    // itself.
    why.clear();
    // A null image must be refused without touching the picture already stored under that name.
    EXPECT_FALSE(writeCardPicture(QImage(), path, &why));
    EXPECT_FALSE(why.isEmpty());
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Bob.jpg")});
}

}  // namespace

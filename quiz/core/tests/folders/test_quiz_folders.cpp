// The subject/date/test folder tree on a temporary data root.
#include "quiz/QuizFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quiz;

namespace {

// Makes the parent folders too, so a test can lay out a deep tree by naming its files. A failed
// ASSERT here leaves only this helper, not the calling test.
void touch(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A throwaway data root one level below the temporary folder. Files placed beside "Quizroot" are
// outside the root but still removed with it. The root itself does not exist until ensureRoot or
// touch makes it.
struct Root {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Quizroot")) + QLatin1Char('/'); }
    QuizFolders folders() const { return QuizFolders(path()); }
};

}  // namespace

TEST(QuizFolders, NamesUsableAsOneFolder)
{
    // An empty result means the name is refused. Outer spaces are trimmed before the check, while
    // separators, control characters, a leading dot and ".." anywhere refuse the whole name
    // instead of being replaced.
    const struct {
        const char *text;
        const char *name;
    } cases[] = {
        {"Test 1", "Test 1"},  {"  Test 1 ", "Test 1"}, {"Art", "Art"},   {"   ", ""},      {"", ""},
        {"a/b", ""},           {"a\\b", ""},            {"..", ""},       {"../x", ""},    {".hidden", ""},
        {"x\ty", ""},          {"quiz..1", ""},         {"数学", "数学"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(folderNameOf(QString::fromUtf8(c.text)), QString::fromUtf8(c.name)) << c.text;
}

TEST(QuizFolders, TestDates)
{
    EXPECT_TRUE(isTestDate(QStringLiteral("2026-03-14")));
    // The first lacks a leading zero, the second has the right form but names no real day, and the
    // last two would reach other folders if used as a path.
    for (const char *bad : {"2026-3-14", "2026-02-30", "", "../../etc", "2026-03-14/x"})
        EXPECT_FALSE(isTestDate(QString::fromLatin1(bad))) << bad;
}

TEST(QuizFolders, DataRootFromTheEnvironmentEndsWithASeparator)
{
    // Set without a trailing slash, which the result must gain because callers append names
    // directly.
    qputenv("SUITE_QUIZ_ROOT", "/tmp/some/root");
    EXPECT_EQ(defaultDataRoot(), QStringLiteral("/tmp/some/root/"));
    // The variable belongs to the whole process, so it is removed again, which also exposes the
    // fallback to the home folder.
    qunsetenv("SUITE_QUIZ_ROOT");
    EXPECT_EQ(defaultDataRoot(), QDir::homePath() + QStringLiteral("/Quizroot/"));
}

TEST(QuizFolders, OwnSubjectsAreFoldersThatAreNotBuiltIn)
{
    Root root;
    const QuizFolders folders = root.folders();
    ASSERT_TRUE(folders.ensureRoot());
    EXPECT_TRUE(folders.ownSubjects().isEmpty());
    // Eight folders, created out of order. Without Physics seven remain, and the limit of six then
    // drops Zoology, the last by name.
    for (const char *name : {"Physics", "Art", "Music", "Drama", "Latin", "Sport", "Craft", "Zoology"})
        QDir().mkpath(root.path() + QLatin1String(name));
    // A plain file would sort first, so it would show up at once if files were taken for subjects.
    touch(root.path() + QStringLiteral("Afile"));
    // Six at most, by name; "Physics" has its own button.
    EXPECT_EQ(folders.ownSubjects(), (QStringList{"Art", "Craft", "Drama", "Latin", "Music", "Sport"}));
}

TEST(QuizFolders, AddAndRemoveSubjects)
{
    Root root;
    const QuizFolders folders = root.folders();
    ASSERT_TRUE(folders.ensureRoot());
    EXPECT_TRUE(folders.addSubject(QStringLiteral("Art")).ok());
    EXPECT_TRUE(QFileInfo(root.path() + QStringLiteral("Art")).isDir());
    EXPECT_EQ(folders.addSubject(QStringLiteral("Art")).error, FolderError::Exists);
    // The test never adds Chinese itself, yet the built-in name must count as taken.
    EXPECT_EQ(folders.addSubject(QStringLiteral("Chinese")).error, FolderError::Exists);
    for (const char *bad : {"", "  ", "..", "a/b", "../../outside"})
        EXPECT_EQ(folders.addSubject(QString::fromLatin1(bad)).error, FolderError::InvalidName) << bad;
    EXPECT_FALSE(QFileInfo::exists(root.dir.filePath(QStringLiteral("outside"))));

    // Nested files make sure that removal takes a subject with everything below it, not just an
    // empty folder.
    touch(root.path() + QStringLiteral("Art/2026-03-14/Quiz/results.xls"));
    touch(root.path() + QStringLiteral("Art/2026-03-14/Quiz/Ann.jpg"));
    EXPECT_TRUE(folders.addSubject(QStringLiteral("Music")).ok());
    EXPECT_TRUE(folders.removeSubject(QStringLiteral("Art")).ok());
    EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("Art")));
    // The neighbouring subject must survive the removal.
    EXPECT_TRUE(QFileInfo(root.path() + QStringLiteral("Music")).isDir());
    // The last subject goes; the root stays.
    EXPECT_TRUE(folders.removeSubject(QStringLiteral("Music")).ok());
    EXPECT_TRUE(QFileInfo(root.path()).isDir());
    // Removing it a second time reports NotFound rather than success.
    EXPECT_EQ(folders.removeSubject(QStringLiteral("Music")).error, FolderError::NotFound);
    // The empty name, "." and "../Quizroot" all lead to the root itself, so accepting one would
    // delete every subject. The check after the loop confirms that the root is still there.
    for (const char *bad : {"", ".", "..", "../Quizroot", "a/b"})
        EXPECT_EQ(folders.removeSubject(QString::fromLatin1(bad)).error, FolderError::InvalidName) << bad;
    EXPECT_TRUE(QFileInfo(root.path()).isDir());
}

TEST(QuizFolders, RemovingASubjectDoesNotFollowLinksOut)
{
    Root root;
    const QuizFolders folders = root.folders();
    ASSERT_TRUE(folders.ensureRoot());
    // Lies beside the root, so nothing done to a subject may touch it.
    const QString outside = root.dir.filePath(QStringLiteral("precious"));
    touch(outside + QStringLiteral("/photo.jpg"));
    QDir().mkpath(root.path() + QStringLiteral("Art/2026-03-14"));
    // Two cases: a link deep inside a subject, met while its tree is being deleted, and below it a
    // link that stands as a subject itself.
    ASSERT_TRUE(QFile::link(outside, root.path() + QStringLiteral("Art/2026-03-14/link")));
    ASSERT_TRUE(QFile::link(outside, root.path() + QStringLiteral("Linked")));
    EXPECT_TRUE(folders.removeSubject(QStringLiteral("Art")).ok());
    EXPECT_TRUE(folders.removeSubject(QStringLiteral("Linked")).ok());
    // Only the links may go; the file they lead to must remain.
    EXPECT_TRUE(QFileInfo(outside + QStringLiteral("/photo.jpg")).isFile());
    // exists() follows links, and the target is still there, so false proves that the link itself
    // is gone.
    EXPECT_FALSE(QFileInfo(root.path() + QStringLiteral("Linked")).exists());
}

TEST(QuizFolders, AddTestCopiesTheListsOrLeavesNothing)
{
    Root root;
    const QuizFolders folders = root.folders();
    ASSERT_TRUE(folders.ensureRoot());
    // The source names differ from the fixed names students.xls and answers.xls that the copies
    // must get.
    const QString students = root.dir.filePath(QStringLiteral("class.xls"));
    const QString answers = root.dir.filePath(QStringLiteral("key.xls"));
    touch(students, "students");
    touch(answers, "answers");
    const QString date = QStringLiteral("2026-03-14");

    // The test name is given with outer spaces, and the folder is then looked up without them, so
    // trimming is covered as well.
    EXPECT_TRUE(folders.addTest(date, QStringLiteral("Art"), QStringLiteral(" Quiz 1 "), students, answers).ok());
    const QString folder = folders.testFolder(QStringLiteral("Art"), date, QStringLiteral("Quiz 1"));
    QFile copied(folder + QStringLiteral("students.xls"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    // Comparing the content shows that the file was really copied and that the two lists were not
    // swapped.
    EXPECT_EQ(copied.readAll(), QByteArray("students"));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("answers.xls")).isFile());
    // A second test of the same name is refused rather than overwriting the first one's lists.
    EXPECT_EQ(folders.addTest(date, QStringLiteral("Art"), QStringLiteral("Quiz 1"), students, answers).error,
              FolderError::Exists);

    // Each row spoils one argument and leaves the others valid: the name three times, then the
    // subject, then the date.
    const struct {
        const char *date, *subject, *name;
        FolderError error;
    } refused[] = {
        {"2026-03-14", "Art", "   ", FolderError::InvalidName},
        {"2026-03-14", "Art", "..\\..\\x", FolderError::InvalidName},
        {"2026-03-14", "Art", "a/b", FolderError::InvalidName},
        {"2026-03-14", "../Art", "Quiz", FolderError::InvalidName},
        {"../../x", "Art", "Quiz", FolderError::InvalidName},
    };
    for (const auto &c : refused)
        EXPECT_EQ(folders.addTest(QString::fromLatin1(c.date), QString::fromLatin1(c.subject),
                                  QString::fromLatin1(c.name), students, answers)
                      .error,
                  c.error)
            << c.name;

    // A missing list: nothing is made.
    EXPECT_EQ(folders.addTest(date, QStringLiteral("Music"), QStringLiteral("Quiz"), students,
                              root.dir.filePath(QStringLiteral("missing.xls")))
                  .error,
              FolderError::NotFound);
    // Not even the subject folder may remain, although the students list was present and only the
    // answers list was missing.
    EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("Music")));
}

TEST(QuizFolders, AFolderThatCannotBeMadeIsReportedAndNothingIsLeft)
{
    Root root;
    const QuizFolders folders = root.folders();
    ASSERT_TRUE(folders.ensureRoot());
    const QString students = root.dir.filePath(QStringLiteral("class.xls"));
    const QString answers = root.dir.filePath(QStringLiteral("key.xls"));
    touch(students);
    touch(answers);
    // A file where the date folder should go.
    touch(root.path() + QStringLiteral("Music/2026-03-14"));
    // Both lists and all names are valid here, so only the blocked date folder can make the call
    // fail.
    const auto result = folders.addTest(QStringLiteral("2026-03-14"), QStringLiteral("Music"), QStringLiteral("Quiz"),
                                        students, answers);
    EXPECT_EQ(result.error, FolderError::CreateFailed);
    // The blocking file must not be replaced or removed to make room.
    EXPECT_TRUE(QFileInfo(root.path() + QStringLiteral("Music/2026-03-14")).isFile());
    // The blocking file is the one visible entry left, so no half-made folder stays beside it.
    EXPECT_EQ(QDir(root.path() + QStringLiteral("Music")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
}

TEST(QuizFolders, TreeListsDatesTestsAndJpgCards)
{
    Root root;
    const QuizFolders folders = root.folders();
    // ensureRoot is not called, since touch and mkpath create the whole path themselves.
    const QString test = folders.testFolder(QStringLiteral("Chinese"), QStringLiteral("2026-03-14"), QStringLiteral("Quiz"));
    touch(test + QStringLiteral("Ann.jpg"));
    // The upper-case suffix keeps this picture out of the expected cards, and so does the type of
    // results.xls.
    touch(test + QStringLiteral("Bob.JPG"));
    // Only the final suffix is cut, so the card is listed as "Cy.d".
    touch(test + QStringLiteral("Cy.d.jpg"));
    touch(test + QStringLiteral("results.xls"));
    QDir().mkpath(folders.testFolder(QStringLiteral("Chinese"), QStringLiteral("2026-03-14"), QStringLiteral("Empty")));
    // A date without tests is still listed. It is created last but expected first, which shows
    // that dates are sorted by name.
    QDir().mkpath(folders.subjectFolder(QStringLiteral("Chinese")) + QStringLiteral("2026-01-02"));

    const QVector<DateEntry> tree = folders.tree(QStringLiteral("Chinese"));
    ASSERT_EQ(tree.size(), 2);
    EXPECT_EQ(tree[0].name, QStringLiteral("2026-01-02"));
    EXPECT_TRUE(tree[0].tests.isEmpty());
    ASSERT_EQ(tree[1].tests.size(), 2);
    EXPECT_EQ(tree[1].tests[0].name, QStringLiteral("Empty"));
    EXPECT_EQ(tree[1].tests[1].name, QStringLiteral("Quiz"));
    EXPECT_EQ(tree[1].tests[1].cards, (QStringList{"Ann", "Cy.d"}));
    // An unknown subject and an unusable name both give an empty tree, so callers need no separate
    // error path.
    EXPECT_TRUE(folders.tree(QStringLiteral("Nothing")).isEmpty());
    EXPECT_TRUE(folders.tree(QStringLiteral("..")).isEmpty());
}

// A results file the program was writing when it was ended leaves its
// temporary half; the next start removes exactly those.
TEST(QuizFolders, UnfinishedResultsFilesAreRemoved)
{
    Root root;
    const QuizFolders folders = root.folders();
    const QString test = folders.testFolder(QStringLiteral("Chinese"), QStringLiteral("2026-03-14"), QStringLiteral("Quiz"));
    const QString other = folders.testFolder(QStringLiteral("Art"), QStringLiteral("2026-03-15"), QStringLiteral("Unit 1"));
    // Only the first name fits the pattern of ".results.xls." plus six characters. The others are
    // finished files, a suffix of eight or one characters, or the temporary half of another file.
    for (const QString &name : {QStringLiteral(".results.xls.Ab3dE9"), QStringLiteral("results.xls"),
                                QStringLiteral("Ann.jpg"), QStringLiteral(".results.xls.toolong7"),
                                QStringLiteral(".answers.xls.Ab3dE9"), QStringLiteral(".results.xls.x")})
        touch(test + name);
    touch(other + QStringLiteral(".results.xls.ZZZZZZ"));
    touch(folders.subjectFolder(QStringLiteral("Art")) + QStringLiteral(".results.xls.QQQQQQ"));
    // One match in each of the two test folders; the one lying directly in the subject folder is
    // not counted.
    EXPECT_EQ(folders.removeUnfinishedResults(), 2);
    // Hidden is needed here because names with a leading dot are otherwise left out, and the test
    // would pass without seeing them.
    EXPECT_EQ(QDir(test).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral(".answers.xls.Ab3dE9"), QStringLiteral(".results.xls.toolong7"),
                           QStringLiteral(".results.xls.x"), QStringLiteral("Ann.jpg"), QStringLiteral("results.xls")}));
    EXPECT_TRUE(QDir(other).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Only inside test folders.
    EXPECT_TRUE(QFileInfo::exists(folders.subjectFolder(QStringLiteral("Art")) + QStringLiteral(".results.xls.QQQQQQ")));
}

// The program has no rename of its own: a subject, date or test folder the
// teacher renames in the file manager shows under its new name only, with its
// cards, and the lists and results stay in the renamed test.
TEST(QuizFolders, FoldersRenamedOutsideShowUnderTheirNewNames)
{
    Root root;
    const QuizFolders folders = root.folders();
    ASSERT_TRUE(folders.ensureRoot());
    // The source lists live in a folder of their own, away from the tree that is renamed below.
    QTemporaryDir lists;
    const QString students = lists.filePath(QStringLiteral("s.xls"));
    const QString answers = lists.filePath(QStringLiteral("a.xls"));
    touch(students, "students");
    touch(answers, "answers");
    ASSERT_TRUE(folders.addSubject(QStringLiteral("Art")).ok());
    ASSERT_TRUE(folders.addTest(QStringLiteral("2026-03-14"), QStringLiteral("Art"), QStringLiteral("Unit 1"), students,
                                answers)
                    .ok());
    touch(folders.testFolder(QStringLiteral("Art"), QStringLiteral("2026-03-14"), QStringLiteral("Unit 1")) +
          QStringLiteral("Ann.jpg"));

    // One rename, from one path to another, and the subject, date and test under which the tree
    // must show the card afterwards.
    struct Step {
        const char *what;
        QString from, to;
        QString subject, date, test;
    };
    // The steps build on each other, from the innermost folder outwards. All paths are worked out
    // before the first rename, and they stay valid because each step changes only a folder below
    // the next one's. Renaming the subject first would break the other two paths.
    const Step steps[] = {
        {"test", folders.subjectFolder(QStringLiteral("Art")) + QStringLiteral("2026-03-14/Unit 1"),
         folders.subjectFolder(QStringLiteral("Art")) + QStringLiteral("2026-03-14/Unit 1 (retake)"), "Art",
         "2026-03-14", "Unit 1 (retake)"},
        {"date", folders.subjectFolder(QStringLiteral("Art")) + QStringLiteral("2026-03-14"),
         folders.subjectFolder(QStringLiteral("Art")) + QStringLiteral("2026-03-15"), "Art", "2026-03-15",
         "Unit 1 (retake)"},
        {"subject", folders.subjectFolder(QStringLiteral("Art")), folders.root() + QStringLiteral("Drawing"), "Drawing",
         "2026-03-15", "Unit 1 (retake)"},
    };
    for (const Step &s : steps) {
        // A failed rename ends the test, since the later steps start from its result.
        ASSERT_TRUE(QDir().rename(s.from, s.to)) << s.what;
        const QVector<DateEntry> tree = folders.tree(s.subject);
        // Exactly one entry means that the old name is gone as well as the new one present.
        ASSERT_EQ(tree.size(), 1) << s.what;
        EXPECT_EQ(tree[0].name, s.date) << s.what;
        ASSERT_EQ(tree[0].tests.size(), 1) << s.what;
        EXPECT_EQ(tree[0].tests[0].name, s.test) << s.what;
        EXPECT_EQ(tree[0].tests[0].cards, QStringList{"Ann"}) << s.what;
        // Built from the new names, so this also checks that testFolder leads to the renamed
        // place.
        const QString test = folders.testFolder(s.subject, s.date, s.test);
        EXPECT_TRUE(QFileInfo(test + QStringLiteral("students.xls")).isFile()) << s.what;
        EXPECT_TRUE(QFileInfo(test + QStringLiteral("answers.xls")).isFile()) << s.what;
    }
    // The new name takes the old one's place among the subjects, with no record of "Art" left
    // behind.
    EXPECT_EQ(folders.ownSubjects(), QStringList{"Drawing"});
    EXPECT_TRUE(folders.tree(QStringLiteral("Art")).isEmpty());
    // The renamed subject is deleted like any other; the root stays.
    ASSERT_TRUE(folders.removeSubject(QStringLiteral("Drawing")).ok());
    EXPECT_TRUE(folders.ownSubjects().isEmpty());
    EXPECT_TRUE(QFileInfo(folders.root()).isDir());
}

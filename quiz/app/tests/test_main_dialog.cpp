// The main dialog on a temporary data root: first start, own subjects, the
// tree, the score table against the key, deleting a subject, adding a test.
#include "quizapp/CaptureAnswerCardDialog.h"
#include "quizapp/MainDialog.h"
#include "quizapp/MyGraphicsScene.h"

#include "quiz_testsupport/QuizTestSupport.h"

#include "presenter/QImageView.h"
#include "quiz/QuizFolders.h"
#include "quiz/ResultsTable.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace quiz_test;

namespace {

// The fixture comes before the main dialog in each test, so the dialog finds the temporary root
// and the virtual camera when it is built and is gone before they are. prompter stands ahead of
// scoped, which refers to it.
struct Fixture {
    TempQuizFolders folders;
    ScopedEnv camera{"SUITE_CAMERA", "virtual"};
    FakeQuizServices fakes;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped{prompter};
};

// Makes the parent folders too. The default content "x" is no picture, so a .jpg written this way
// can show up in the tree but does not load.
void writeFile(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // An ASSERT in a helper ends only the helper; the test goes on with the failure noted.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Looks at every level of the tree for exactly this text and gives the first match or null, so the
// names a test looks for should occur once.
QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Sends a real click to the centre of the item's row. An item under a closed or scrolled-off
// branch has no usable rectangle, so scrollToItem() comes first; it opens the parents as well. The
// item must not be null.
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    const QRect rect = tree->visualItemRect(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

}  // namespace

TEST(MainDialog, FirstStartMakesTheRootAndShowsNoData)
{
    Fixture f;
    // Building the dialog is enough to make the data root and to choose Chinese.
    MainDialog dialog(f.fakes.services());
    EXPECT_TRUE(QFileInfo(f.folders.dataRoot()).isDir());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("OMR(Optical Mark Reader) System"));
    EXPECT_TRUE(dialog.btnChinese->isChecked());
    EXPECT_EQ(dialog.currentSubject(), QStringLiteral("Chinese"));
    EXPECT_EQ(dialog.testInfo->text(), QStringLiteral("No data!"));
    EXPECT_TRUE(dialog.redoTest->isHidden());
    EXPECT_EQ(dialog.subjectButtonCount(), 9);
    EXPECT_TRUE(dialog.pushButton->isHidden());
    EXPECT_EQ(dialog.size(), QSize(1033, 699));
    EXPECT_EQ(dialog.cameraScene()->documentCamera(), 0);
}

TEST(MainDialog, OwnSubjectsComeFromFolders)
{
    Fixture f;
    for (const char *name : {"Art", "Craft", "Drama", "Latin", "Music", "Physics", "Sport", "Zoology"})
        QDir().mkpath(f.folders.dataRoot() + QLatin1String(name));
    MainDialog dialog(f.fakes.services());
    // Nine built-in subjects and six places for own ones make 15. Of the eight folders Physics
    // does not count as an own subject, and Zoology, the last by name, finds no place left, so
    // Sport gets the sixth button.
    EXPECT_EQ(dialog.subjectButtonCount(), 15);
    EXPECT_EQ(dialog.subjects().mid(9), (QStringList{"Art", "Craft", "Drama", "Latin", "Music", "Sport"}));
    EXPECT_FALSE(dialog.pushButton_6->isHidden());
    EXPECT_EQ(dialog.pushButton_6->text(), QStringLiteral("Sport"));

    // Choosing a subject checks only its button and fills the tree.
    writeFile(f.folders.dataRoot() + QStringLiteral("Art/2026-03-14/Quiz/Ann.jpg"));
    writeFile(f.folders.dataRoot() + QStringLiteral("Art/2026-03-14/Quiz/Bob.JPG"));
    // The pictures were written after the dialog was built, so the click has to read the folders
    // again.
    QTest::mouseClick(dialog.pushButton, Qt::LeftButton);
    EXPECT_EQ(dialog.currentSubject(), QStringLiteral("Art"));
    EXPECT_TRUE(dialog.pushButton->isChecked());
    EXPECT_FALSE(dialog.btnChinese->isChecked());
    ASSERT_EQ(dialog.treeWidget->topLevelItemCount(), 1);
    QTreeWidgetItem *test = dialog.treeWidget->topLevelItem(0)->child(0);
    ASSERT_TRUE(test);
    EXPECT_EQ(test->text(0), QStringLiteral("Quiz"));
    // Bob.JPG is there as well, but the ending in capitals is not taken as a card picture.
    ASSERT_EQ(test->childCount(), 1);
    EXPECT_EQ(test->child(0)->text(0), QStringLiteral("Ann"));
    // The same button again keeps it checked.
    QTest::mouseClick(dialog.pushButton, Qt::LeftButton);
    EXPECT_TRUE(dialog.pushButton->isChecked());
}

TEST(MainDialog, ScoreTableColouredAgainstTheTestsOwnKey)
{
    Fixture f;
    CardSet set;
    QString why;
    ASSERT_TRUE(makeCardSet(f.folders.root() + QStringLiteral("/lists"), 2, &set, &why)) << why.toStdString();
    quiz::QuizFolders folders(f.folders.dataRoot());
    const QString date = QStringLiteral("2026-03-14");
    // addTest() gives the test a folder with its own students and answers lists; the colours below
    // come from that key.
    ASSERT_TRUE(folders.addTest(date, QStringLiteral("Chinese"), QStringLiteral("Unit 1"), set.studentsXls,
                                set.answersXls)
                    .ok());
    // A second test whose key differs: clicking it after the first must not
    // colour its table by the first one's key.
    CardSet other;
    ASSERT_TRUE(makeCardSet(f.folders.root() + QStringLiteral("/other"), 1, &other, &why));
    ASSERT_TRUE(folders.addTest(date, QStringLiteral("Chinese"), QStringLiteral("Unit 2"), set.studentsXls,
                                set.answersXls)
                    .ok());
    // Key of Unit 1: question i is "A".."D" by (3i) % 4: Q1 "A", Q2 "D", Q3 "C".
    QStringList header = quiz::resultsFileHeader(3);
    // Each row is number, name, score, mistakes and then the answers. Against A, D, C the first
    // student has only question 2 wrong, so 2 points and 1 mistake; the second has all three
    // right.
    QVector<QStringList> rows{{"001", "Student 1", "2", "1", "A", "B", "C"},
                              {"002", "Student 2", "3", "0", "A", "D", "C"}};
    ASSERT_TRUE(quiz::writeResultsWorkbook(folders.testFolder(QStringLiteral("Chinese"), date, QStringLiteral("Unit 1")) +
                                               QStringLiteral("results.xls"),
                                           header, rows));
    writeFile(folders.testFolder(QStringLiteral("Chinese"), date, QStringLiteral("Unit 1")) +
              QStringLiteral("Student 1.jpg"));
    MainDialog dialog(f.fakes.services());
    dialog.resize(1033, 699);
    dialog.show();
    QTreeWidgetItem *unit1 = findItem(dialog.treeWidget, QStringLiteral("Unit 1"));
    ASSERT_TRUE(unit1);
    clickItem(dialog.treeWidget, unit1);
    EXPECT_EQ(dialog.currentTestName(), QStringLiteral("Unit 1"));
    EXPECT_EQ(dialog.testInfo->text(), QStringLiteral("Test Name:Unit 1, Students count:2, Checked count:2"));
    QTableWidget *t = dialog.tableScore;
    EXPECT_FALSE(t->isHidden());
    // Four fixed columns and the three questions of results.xls; the length of the key does not
    // matter here.
    ASSERT_EQ(t->columnCount(), 7);
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_EQ(t->horizontalHeaderItem(0)->text(), QStringLiteral("Student ID"));
    EXPECT_EQ(t->horizontalHeaderItem(3)->text(), QStringLiteral("Mistakes"));
    EXPECT_EQ(t->horizontalHeaderItem(4)->text(), QStringLiteral("Q1"));
    // 90 and 45 pixels, widened only where a text needs more.
    const QAbstractItemView *view = t;
    // sizeHintForColumn() is protected in QTableView but public in QAbstractItemView, which is why
    // it is called through the base pointer. The expected width is the largest of 90, the header
    // text and the widest cell.
    for (int c : {0, 1, 2, 3})
        EXPECT_EQ(t->columnWidth(c),
                  qMax(90, qMax(t->horizontalHeader()->sectionSizeHint(c), view->sizeHintForColumn(c))))
            << c;
    EXPECT_EQ(t->columnWidth(4), 45);
    EXPECT_EQ(t->item(0, 4)->background().color(), QColor(Qt::white));
    // "B" against the key's "D"; the second student's "D" in the same column stays white.
    EXPECT_EQ(t->item(0, 5)->background().color(), QColor(Qt::red));
    EXPECT_EQ(t->item(1, 5)->background().color(), QColor(Qt::white));

    // A card: right answers, the student's answers, the picture (a file that
    // does not load leaves the view unscaled).
    QTreeWidgetItem *card = findItem(dialog.treeWidget, QStringLiteral("Student 1"));
    ASSERT_TRUE(card);
    clickItem(dialog.treeWidget, card);
    EXPECT_TRUE(t->isHidden());
    EXPECT_FALSE(dialog.tableRightAnwsers->isHidden());
    // The right answers show the whole key, the filled ones just the three questions that
    // results.xls has for this student.
    EXPECT_EQ(dialog.tableRightAnwsers->columnCount(), CardSet::kQuestions);
    EXPECT_EQ(dialog.tableRightAnwsers->item(0, 1)->text(), QStringLiteral("D"));
    ASSERT_EQ(dialog.tableFilledAnswers->columnCount(), 3);
    EXPECT_EQ(dialog.tableFilledAnswers->item(0, 1)->text(), QStringLiteral("B"));
    EXPECT_EQ(dialog.tableFilledAnswers->item(0, 1)->background().color(), QColor(Qt::red));
    // A picture that did not load has no size, and fitting the view by dividing by it would put
    // infinity or NaN into the transform.
    EXPECT_TRUE(std::isfinite(dialog.imageView()->transform().m11()));
    EXPECT_DOUBLE_EQ(dialog.imageView()->zoom(), 1.0);

    // A test without results.xls: its lists' information, no table.
    QTreeWidgetItem *unit2 = findItem(dialog.treeWidget, QStringLiteral("Unit 2"));
    clickItem(dialog.treeWidget, unit2);
    EXPECT_TRUE(t->isHidden());
    EXPECT_EQ(dialog.testInfo->text(), QStringLiteral("Test Name:Unit 2, Students count:2, Checked count:0"));
}

TEST(MainDialog, DeletingASubjectRemovesExactlyItsFolderAfterYes)
{
    Fixture f;
    for (const char *name : {"Art", "Music"})
        writeFile(f.folders.dataRoot() + QLatin1String(name) + QStringLiteral("/2026-03-14/Quiz/results.xls"));
    MainDialog dialog(f.fakes.services());
    // Each answer is queued just before the call that asks, first No to show that the folder
    // stays.
    f.prompter.answerMessage(QMessageBox::No);
    EXPECT_FALSE(dialog.deleteSubject(QStringLiteral("Art")));
    EXPECT_TRUE(QFileInfo(f.folders.dataRoot() + QStringLiteral("Art")).isDir());
    f.prompter.answerMessage(QMessageBox::Yes);
    EXPECT_TRUE(dialog.deleteSubject(QStringLiteral("Art")));
    EXPECT_FALSE(QFileInfo::exists(f.folders.dataRoot() + QStringLiteral("Art")));
    // The neighbour's files must outlive the deletion, which works on a whole folder tree.
    EXPECT_TRUE(QFileInfo(f.folders.dataRoot() + QStringLiteral("Music/2026-03-14/Quiz/results.xls")).isFile());
    EXPECT_EQ(dialog.subjects().mid(9), QStringList{"Music"});
    f.prompter.answerMessage(QMessageBox::Yes);
    EXPECT_TRUE(dialog.deleteSubject(QStringLiteral("Music")));
    // Music was the last own subject; the data root stays even when it is empty.
    EXPECT_TRUE(QFileInfo(f.folders.dataRoot()).isDir());
    ASSERT_GE(f.prompter.messages().size(), 1);
    // The question names the full folder path, not just the subject, so the data root is part of
    // the expected text.
    EXPECT_EQ(f.prompter.messages().first().text,
              QStringLiteral("The all tests and data in subject '") + f.folders.dataRoot() +
                  QStringLiteral("Art' will delete! Are you sure?"));
}

TEST(MainDialog, AddTestWarnsAndRefuses)
{
    Fixture f;
    CardSet set;
    QString why;
    ASSERT_TRUE(makeCardSet(f.folders.root() + QStringLiteral("/lists"), 1, &set, &why));
    MainDialog dialog(f.fakes.services());
    // addTest() takes the lists from these two sources, so both are set before it is called.
    dialog.setStudentsSource(set.studentsXls);
    dialog.setAnswersSource(set.answersXls);
    EXPECT_TRUE(dialog.addTest(QStringLiteral("2026-03-14"), QStringLiteral("English"), QStringLiteral("Unit 1")));
    EXPECT_EQ(dialog.currentSubject(), QStringLiteral("English"));
    EXPECT_TRUE(dialog.btnEnglish->isChecked());
    // testFolder() ends with a separator, so file names are appended to it directly.
    EXPECT_TRUE(QFileInfo(dialog.testFolder() + QStringLiteral("answers.xls")).isFile());
    EXPECT_FALSE(dialog.addTest(QStringLiteral("2026-03-14"), QStringLiteral("English"), QStringLiteral("Unit 1")));
    // One message after two calls: the first addTest() succeeded without a word.
    ASSERT_EQ(f.prompter.messages().size(), 1);
    EXPECT_EQ(f.prompter.messages().last().text, QStringLiteral("This name already exists!"));
    EXPECT_EQ(f.prompter.messages().last().title, QStringLiteral("Warning"));
    // A backslash is an ordinary character in Linux file names, so refusing it needs a rule of its
    // own beside the one for "/".
    EXPECT_FALSE(dialog.addTest(QStringLiteral("2026-03-14"), QStringLiteral("English"), QStringLiteral("..\\..\\x")));
    EXPECT_EQ(f.prompter.messages().size(), 2);
    dialog.setAnswersSource(f.folders.root() + QStringLiteral("/missing.xls"));
    EXPECT_FALSE(dialog.addTest(QStringLiteral("2026-03-14"), QStringLiteral("English"), QStringLiteral("Unit 2")));
    // A key that cannot be found must not leave a half-made test folder behind.
    EXPECT_FALSE(QFileInfo::exists(f.folders.dataRoot() + QStringLiteral("English/2026-03-14/Unit 2")));
}

// Card files of a shared name and of a number outside the list carry the
// number: each shows its own row's answers.
TEST(MainDialog, ACardShowsTheAnswersOfItsOwnRow)
{
    Fixture f;
    CardSet set;
    QString why;
    ASSERT_TRUE(makeCardSet(f.folders.root() + QStringLiteral("/lists"), 2, &set, &why)) << why.toStdString();
    const QString students = f.folders.root() + QStringLiteral("/lists/shared.xls");
    // The workbook writer serves for a students list too: two students named Ann, told apart only
    // by their numbers.
    ASSERT_TRUE(quiz::writeResultsWorkbook(students, {QStringLiteral("Number"), QStringLiteral("Name")},
                                           {{"001", "Ann"}, {"002", "Ann"}, {"003", "Cy"}}));
    quiz::QuizFolders folders(f.folders.dataRoot());
    const QString date = QStringLiteral("2026-03-14");
    ASSERT_TRUE(folders.addTest(date, QStringLiteral("Chinese"), QStringLiteral("Unit 1"), students, set.answersXls).ok());
    const QString test = folders.testFolder(QStringLiteral("Chinese"), date, QStringLiteral("Unit 1"));
    // The three answer rows all differ, so a card that showed another student's row would be
    // caught. Against A, D, C they score 1, 2 and 3. Number 438 is not in the students list.
    const QVector<QStringList> rows{{"001", "Ann", "1", "2", "A", "A", "A"},
                                    {"002", "Ann", "2", "1", "A", "D", "B"},
                                    {"438", "Unknow Name", "3", "0", "A", "D", "C"}};
    ASSERT_TRUE(quiz::writeResultsWorkbook(test + QStringLiteral("results.xls"), quiz::resultsFileHeader(3), rows));
    for (const char *card : {"Ann_001.jpg", "Ann_002.jpg", "Unknow Name_438.jpg"})
        writeFile(test + QString::fromUtf8(card));
    // Left by a program ended while it wrote the results.
    writeFile(test + QStringLiteral(".results.xls.k3Xq9Z"));

    MainDialog dialog(f.fakes.services());
    // The dialog clears the leftover file away while it is being built, before any test is chosen.
    EXPECT_FALSE(QFileInfo::exists(test + QStringLiteral(".results.xls.k3Xq9Z")));
    dialog.resize(1033, 699);
    dialog.show();
    clickItem(dialog.treeWidget, findItem(dialog.treeWidget, QStringLiteral("Unit 1")));
    ASSERT_EQ(dialog.tableScore->rowCount(), 3);
    for (int r = 0; r < rows.size(); ++r) {
        // The tree shows a card by its file name without the ending, here name, underscore and
        // number.
        const QString card = rows[r][1] + QLatin1Char('_') + rows[r][0];
        QTreeWidgetItem *item = findItem(dialog.treeWidget, card);
        ASSERT_TRUE(item) << card.toStdString();
        clickItem(dialog.treeWidget, item);
        ASSERT_EQ(dialog.tableFilledAnswers->columnCount(), 3) << card.toStdString();
        for (int q = 0; q < 3; ++q) {
            const QTableWidgetItem *cell = dialog.tableFilledAnswers->item(0, q);
            ASSERT_TRUE(cell) << card.toStdString() << " Q" << q + 1;
            // Answers begin at column 4 of a results row, so question q + 1 is rows[r][4 + q].
            EXPECT_EQ(cell->text(), rows[r][4 + q]) << card.toStdString() << " Q" << q + 1;
        }
    }
}

TEST(MainDialog, PrintAnswerCardsOpensTheProgramsCardFolder)
{
    Fixture f;
    f.fakes.programDir = QStringLiteral("/opt/suite/bin");
    MainDialog dialog(f.fakes.services());
    QTest::mouseClick(dialog.printAnswerCards, Qt::LeftButton);
    EXPECT_EQ(f.fakes.openedUrls, QStringList{"file:///opt/suite/bin/answercard"});
    EXPECT_TRUE(f.prompter.messages().isEmpty());
}

// Without a file manager the teacher is told where the cards are.
TEST(MainDialog, PrintAnswerCardsWithoutAFileManagerSaysWhereTheCardsAre)
{
    Fixture f;
    f.fakes.programDir = QStringLiteral("/opt/suite/bin");
    // The fake reports a failed opening; the URL must still have been asked for once.
    f.fakes.desktopOpens = false;
    MainDialog dialog(f.fakes.services());
    QTest::mouseClick(dialog.printAnswerCards, Qt::LeftButton);
    EXPECT_EQ(f.fakes.openedUrls, QStringList{"file:///opt/suite/bin/answercard"});
    ASSERT_EQ(f.prompter.messages().size(), 1);
    EXPECT_EQ(f.prompter.messages().last().title, QStringLiteral("Print Answer Cards"));
    // The message gives the plain path and not the URL, so the folder can be found by hand.
    EXPECT_EQ(f.prompter.messages().last().text,
              QStringLiteral("No file manager opened the folder of the answer cards. The cards to print are "
                             "in:\n/opt/suite/bin/answercard"));
}

// The desktop's handler may take many seconds to give up: the window goes
// on meanwhile, and the teacher is told where the cards are once it has.
TEST(MainDialog, PrintAnswerCardsSaysWhereTheCardsAreWhenTheHandlerFailsLate)
{
    Fixture f;
    f.fakes.programDir = QStringLiteral("/opt/suite/bin");
    // The fake now keeps each callback in pendingOpens instead of calling it, so the test decides
    // when the handler ends and how.
    f.fakes.desktopAnswersLater = true;
    MainDialog dialog(f.fakes.services());
    QTest::mouseClick(dialog.printAnswerCards, Qt::LeftButton);
    ASSERT_EQ(f.fakes.pendingOpens.size(), 1u);
    EXPECT_TRUE(f.prompter.messages().isEmpty());
    f.fakes.pendingOpens[0](false);
    ASSERT_EQ(f.prompter.messages().size(), 1);
    EXPECT_EQ(f.prompter.messages().last().title, QStringLiteral("Print Answer Cards"));
    EXPECT_EQ(f.prompter.messages().last().text,
              QStringLiteral("No file manager opened the folder of the answer cards. The cards to print are "
                             "in:\n/opt/suite/bin/answercard"));
    EXPECT_EQ(f.prompter.messages().last().parent, &dialog);

    // A handler that opened the folder, however late, says nothing.
    QTest::mouseClick(dialog.printAnswerCards, Qt::LeftButton);
    // The first callback is still in the list, so the second opening is number 1.
    ASSERT_EQ(f.fakes.pendingOpens.size(), 2u);
    f.fakes.pendingOpens[1](true);
    EXPECT_EQ(f.prompter.messages().size(), 1);
}

// A handler that ends after the window has gone tells no one.
TEST(MainDialog, PrintAnswerCardsAnsweredAfterTheWindowWentSaysNothing)
{
    Fixture f;
    f.fakes.desktopAnswersLater = true;
    {
        MainDialog dialog(f.fakes.services());
        QTest::mouseClick(dialog.printAnswerCards, Qt::LeftButton);
    }
    ASSERT_EQ(f.fakes.pendingOpens.size(), 1u);
    // The callback outlives the dialog. It has to notice that the window is gone, or it would use
    // a destroyed object.
    f.fakes.pendingOpens[0](false);
    EXPECT_TRUE(f.prompter.messages().isEmpty());
}

// The about button stays in reach: its dialog names the program and the
// version.
TEST(MainDialog, AboutButtonShowsTheProgramTitleAndVersion)
{
    Fixture f;
    MainDialog dialog(f.fakes.services());
    dialog.show();
    EXPECT_FALSE(dialog.pushButton_7->isHidden());
    EXPECT_TRUE(dialog.redoTest->isHidden());
    QString title, text;
    // The about dialog is modal and holds up the click until it is closed. The timer is therefore
    // set first: its work runs inside the dialog's event loop, reads the texts and closes it.
    QTimer::singleShot(0, [&] {
        waitFor([&] { return QApplication::activeModalWidget() != nullptr; }, 60000);
        QWidget *about = QApplication::activeModalWidget();
        // Without a dialog the strings stay empty and the checks at the end fail.
        if (!about)
            return;
        title = about->windowTitle();
        if (auto *label = about->findChild<QLabel *>(QStringLiteral("label_text")))
            text = label->text();
        // Closing ends the modal loop, and only then does the click below return.
        about->close();
    });
    QTest::mouseClick(dialog.pushButton_7, Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("About OMR(Optical Mark Reader) System"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("V4.0    "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\n "))) << text.toStdString();
}

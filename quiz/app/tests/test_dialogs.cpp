// The test, subject, checking and analysis dialogs.
#include "quizapp/CaptureAnswerCardDialog.h"
#include "quizapp/DoTestDialog.h"
#include "quizapp/EditSubjectDialog.h"
#include "quizapp/LoadingDialog.h"
#include "quizapp/MainDialog.h"

#include "quiz_testsupport/QuizTestSupport.h"

#include "quiz/AnswersList.h"
#include "quiz/CardCheck.h"
#include "quiz/StudentsList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

using namespace quiz_test;

namespace {

// The order of the members matters: folders and camera setting are in place before a dialog is
// built, and prompter must come before scoped, which refers to it and is destroyed first. Tests
// declare the fixture ahead of their dialogs, so these go before the folders do.
struct Fixture {
    TempQuizFolders folders;
    ScopedEnv camera{"SUITE_CAMERA", "virtual"};
    FakeQuizServices fakes;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped{prompter};
};

// Builds a checked card without a picture being read: one pair for each question, holding the
// filled letter and whether it was right. Letters go into questions the new card already has, so
// the list must not be longer than those.
quiz::CheckedCard card(const char *id, std::vector<std::pair<const char *, bool>> answers)
{
    quiz::CheckedCard c;
    c.reading.studentId = QString::fromLatin1(id);
    c.score.studentName = QStringLiteral("Student ") + QString::fromLatin1(id);
    c.score.questionCount = int(answers.size());
    for (size_t i = 0; i < answers.size(); ++i) {
        c.reading.questions[i].answer = QString::fromLatin1(answers[i].first);
        c.reading.questions[i].correct = answers[i].second;
        c.score.rightCount += answers[i].second;
    }
    c.score.totalValue = c.score.rightCount;
    return c;
}

}  // namespace

// The start button is pressed again after each step, and the warning it gives moves on from the
// students list to the answers list and then to the name, which shows the order of the checks.
TEST(DoTestDialog, ChecksInOrderAndStartsOnlyAfterTheTestWasMade)
{
    Fixture f;
    CardSet set;
    QString why;
    ASSERT_TRUE(makeCardSet(f.folders.root() + QStringLiteral("/lists"), 3, &set, &why)) << why.toStdString();
    MainDialog main(f.fakes.services());
    DoTestDialog dialog(main);
    EXPECT_EQ(dialog.testSubject->count(), 9);
    EXPECT_EQ(dialog.testDate->date(), QDate::currentDate());
    // isHidden() is true only for a widget hidden on purpose, so it can be asked before the dialog
    // is shown; isVisible() would be false for every child then.
    EXPECT_TRUE(dialog.pushButton_4->isHidden());
    dialog.show();

    // Answers before students: only the warning, no file dialog.
    QTest::mouseClick(dialog.pushButton_2, Qt::LeftButton);
    ASSERT_EQ(f.prompter.messages().size(), 1);
    EXPECT_EQ(f.prompter.messages()[0].text, QStringLiteral("You have to load a students list first!"));
    EXPECT_TRUE(f.prompter.fileRequests().isEmpty());

    QTest::mouseClick(dialog.pushButton_3, Qt::LeftButton);
    EXPECT_EQ(f.prompter.messages().last().text, QStringLiteral("You have to load a students list first!"));

    // The answer is queued before the click, because the click asks for the file and reads it
    // before it returns.
    f.prompter.answerFiles({set.studentsXls});
    QTest::mouseClick(dialog.pushButton, Qt::LeftButton);
    ASSERT_EQ(f.prompter.fileRequests().size(), 1);
    EXPECT_EQ(f.prompter.fileRequests()[0].caption, QStringLiteral("Load students list"));
    EXPECT_EQ(f.prompter.fileRequests()[0].filter, QStringLiteral("EXCEL Files (*.xls)"));
    EXPECT_TRUE(f.prompter.fileRequests()[0].dir.endsWith(QStringLiteral("/answercard/")));
    EXPECT_TRUE(main.studentsList().loaded);

    QTest::mouseClick(dialog.pushButton_3, Qt::LeftButton);
    EXPECT_EQ(f.prompter.messages().last().text, QStringLiteral("You have to load a answers list first!"));

    f.prompter.answerFiles({set.answersXls});
    QTest::mouseClick(dialog.pushButton_2, Qt::LeftButton);
    EXPECT_EQ(f.prompter.fileRequests().last().caption, QStringLiteral("Load answers list"));
    EXPECT_TRUE(main.answersList().loaded);

    QTest::mouseClick(dialog.pushButton_3, Qt::LeftButton);
    EXPECT_EQ(f.prompter.messages().last().text, QStringLiteral("Name can't be empty!"));

    // A name that cannot be a folder: refused with a warning, the dialog stays.
    QTest::keyClicks(dialog.testName, QStringLiteral("../x"));
    QTest::mouseClick(dialog.pushButton_3, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    // The dialog stays open so the name can be corrected, and started() stays false because no
    // test was made.
    EXPECT_FALSE(dialog.started());
    EXPECT_TRUE(f.prompter.messages().last().text.startsWith(QStringLiteral("The name can't be used")));
}

TEST(DoTestDialog, RedoLocksSubjectDateAndName)
{
    Fixture f;
    MainDialog main(f.fakes.services());
    DoTestDialog dialog(main);
    dialog.presetForRedo();
    EXPECT_FALSE(dialog.testSubject->isEnabled());
    EXPECT_FALSE(dialog.testDate->isEnabled());
    EXPECT_FALSE(dialog.testName->isEnabled());
    EXPECT_TRUE(dialog.pushButton_5->isHidden());
}

TEST(EditSubjectDialog, AddsUpToFifteenAndDeletesOnlyTheChosen)
{
    Fixture f;
    for (const char *name : {"Art", "Craft", "Drama", "Latin", "Music"})
        QDir().mkpath(f.folders.dataRoot() + QLatin1String(name));
    // The main dialog reads the own subjects from the folders, so they are made before it. Five of
    // them with the nine built-in ones make 14.
    MainDialog main(f.fakes.services());
    EditSubjectDialog dialog(main);
    EXPECT_EQ(dialog.listWidget->count(), 5);

    // Fourteen: one more.
    f.prompter.answerInput(QStringLiteral("Sport"));
    QTest::mouseClick(dialog.pushButton, Qt::LeftButton);
    ASSERT_EQ(f.prompter.inputRequests().size(), 1);
    EXPECT_EQ(f.prompter.inputRequests()[0].title, QStringLiteral("Add Subject"));
    EXPECT_EQ(f.prompter.inputRequests()[0].label, QStringLiteral("Subject Name"));
    EXPECT_EQ(dialog.listWidget->count(), 6);
    EXPECT_EQ(main.subjectButtonCount(), 15);
    EXPECT_EQ(main.subjects().last(), QStringLiteral("Sport"));

    // Fifteen: only the warning.
    QTest::mouseClick(dialog.pushButton, Qt::LeftButton);
    // Still one input request: the limit is checked before a name is asked for.
    EXPECT_EQ(f.prompter.inputRequests().size(), 1);
    EXPECT_EQ(f.prompter.messages().last().text, QStringLiteral("Subject total count can't be more than 15 !"));

    // Delete without a selection does nothing; a refused delete keeps the row.
    dialog.listWidget->setCurrentItem(nullptr);
    const int asked = f.prompter.messages().size();
    QTest::mouseClick(dialog.pushButton_2, Qt::LeftButton);
    EXPECT_EQ(f.prompter.messages().size(), asked);
    dialog.listWidget->setCurrentRow(0);
    f.prompter.answerMessage(QMessageBox::No);
    QTest::mouseClick(dialog.pushButton_2, Qt::LeftButton);
    EXPECT_EQ(dialog.listWidget->count(), 6);
    f.prompter.answerMessage(QMessageBox::Yes);
    QTest::mouseClick(dialog.pushButton_2, Qt::LeftButton);
    EXPECT_EQ(dialog.listWidget->count(), 5);
    EXPECT_FALSE(QFileInfo::exists(f.folders.dataRoot() + QStringLiteral("Art")));

    // A name with separators is refused.
    f.prompter.answerInput(QStringLiteral("../../evil"));
    QTest::mouseClick(dialog.pushButton, Qt::LeftButton);
    // Nine built-in and five own subjects leave room for one more, so it is the name that is
    // refused here and not the count.
    EXPECT_EQ(dialog.listWidget->count(), 5);
    EXPECT_FALSE(QFileInfo::exists(f.folders.root() + QStringLiteral("/evil")));
}

TEST(MainDialogAnalysis, NoScoreRowsGiveTheWarning)
{
    Fixture f;
    MainDialog main(f.fakes.services());
    // No test has been chosen and the score table has no rows, so the click ends in a warning
    // instead of an empty chart.
    QTest::mouseClick(main.resultsAnalysis, Qt::LeftButton);
    ASSERT_EQ(f.prompter.messages().size(), 1);
    EXPECT_EQ(f.prompter.messages()[0].text, QStringLiteral("No test results"));
    EXPECT_EQ(f.prompter.messages()[0].title, QStringLiteral("Warning"));
}

TEST(CaptureAnswerCardDialog, TableRowsAndTheSavedFile)
{
    Fixture f;
    CaptureAnswerCardDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Capture answer cards"));
    EXPECT_TRUE(dialog.rBlack->isHidden());
    EXPECT_FALSE(dialog.isBlackPlatform());
    dialog.resetResultsTable(10);
    QTableWidget *t = dialog.tableWidget;
    // Four fixed columns and 10 questions make 14, so question n stands in column n + 3 and the
    // last one in column 13.
    ASSERT_EQ(t->columnCount(), 14);
    EXPECT_EQ(t->horizontalHeaderItem(13)->text(), QStringLiteral("10"));
    EXPECT_EQ(t->columnWidth(3), 90);
    EXPECT_EQ(t->columnWidth(4), 45);

    std::vector<std::pair<const char *, bool>> first(10, {"A", true});
    // Question 3 is left blank and wrong, which gives the first card 9 points.
    first[2] = {"", false};
    EXPECT_TRUE(dialog.addResultRow(card("001", first)));
    EXPECT_TRUE(dialog.addResultRow(card("002", std::vector<std::pair<const char *, bool>>(10, {"B", false}))));
    // A number already in the table gets no second row: false is returned and the row of 001 takes
    // over the new card's values. Its first answer turns from "A" into "C" and its score from 9
    // into 10, as the checks below show.
    EXPECT_FALSE(dialog.addResultRow(card("001", std::vector<std::pair<const char *, bool>>(10, {"C", true}))));
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_EQ(t->item(0, 4)->text(), QStringLiteral("C"));
    EXPECT_EQ(t->item(0, 2)->text(), QStringLiteral("10"));
    EXPECT_EQ(t->item(1, 3)->text(), QStringLiteral("10"));
    // Column 5 is question 2, where 002 filled in a wrong "B"; wrong answers get a red background.
    EXPECT_EQ(t->item(1, 5)->background().color(), QColor(Qt::red));

    const QString path = f.folders.root() + QStringLiteral("/results.xls");
    QString error;
    ASSERT_TRUE(dialog.saveResults(path, &error)) << error.toStdString();
    // The file is read back with the loader, so both sides of the format are checked: 14 columns
    // and the two students, with the header not counted as a row.
    const quiz::LoadedResults loaded = quiz::loadResultsWorkbook(path);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.columns, 14);
    EXPECT_EQ(loaded.rows.size(), 2);
    // A save that cannot be written says so and keeps the table.
    EXPECT_FALSE(dialog.saveResults(f.folders.root() + QStringLiteral("/gone/results.xls"), &error));
    EXPECT_EQ(t->rowCount(), 2);
}

// The checking window's information line, as the card check fills it: the
// warning that a card's picture is not kept stays while the card lies under
// the camera, until it is taken away.
TEST(CaptureAnswerCardDialog, APictureWarningStaysOnTheInformationLine)
{
    Fixture f;
    CaptureAnswerCardDialog dialog;
    const QString folder = f.folders.root() + QStringLiteral("/Maths/2026-12-17/Unit 1/");
    // mkpath makes a folder named Ann.jpg with another folder in it, so the picture can neither be
    // written under that name nor replace it.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("Ann.jpg/taken")));  // the picture's place is taken
    AnswersList answers;
    for (int i = 0; i < 10; ++i) {
        answers.answers[size_t(i)] = QStringLiteral("A");
        answers.values[size_t(i)] = 1;
    }
    answers.count = 10;
    answers.loaded = true;
    StudentsList students;
    students.numbers[0] = QStringLiteral("001");
    students.names[0] = QStringLiteral("Ann");
    students.numbers[1] = QStringLiteral("002");
    students.names[1] = QStringLiteral("Bob");
    students.count = 2;
    students.loaded = true;

    // Scripted readings stand in for the camera: the reader given to the check ignores its picture
    // and takes the front one. The queue is declared before the check, whose reader refers to it.
    std::deque<quiz::CardReading> frames;
    auto readCard = [](const char *id, const char *first) {
        quiz::CardReading r;
        r.studentId = QString::fromLatin1(id);
        r.rows = 15;
        r.cardQuestions = 20;
        r.questions[0].answer = QString::fromLatin1(first);
        r.cardPicture = QImage(40, 30, QImage::Format_RGB32);
        r.cardPicture.fill(Qt::gray);
        return r;
    };
    auto failed = [](quiz::CardFailure failure) {
        quiz::CardReading r;
        r.failure = failure;
        return r;
    };
    quiz::CardCheck check(dialog, [&frames](const QImage &) {
        // front() on an empty queue is undefined, so one reading must be pushed before each
        // checkAnswerCard() call; a check that read one picture twice would break the test.
        quiz::CardReading next = frames.front();
        frames.pop_front();
        return next;
    });
    check.setPauseMilliseconds(0);
    dialog.resetResultsTable(10);
    check.start(answers, students, folder, QStringLiteral("Unit 1"));

    const QString warning =
        QStringLiteral("Check OK! But the answer card picture could not be saved! (Is a directory)");
    // One card stays under the camera: read well, read with another answer, not read clearly, and
    // read well again. None of the four may replace the warning that the first one raised.
    for (auto reading : {readCard("001", "A"), readCard("001", "B"), failed(quiz::CardFailure::UnclearMarks),
                         readCard("001", "A")}) {
        frames.push_back(reading);
        check.checkAnswerCard(QImage(8, 8, QImage::Format_RGB32));
        EXPECT_EQ(dialog.Information->text(), warning);
    }
    EXPECT_EQ(dialog.tableWidget->rowCount(), 1);
    dialog.resize(972, 598);
    dialog.show();
    saveGrab(grab(&dialog), QStringLiteral("quiz_checking_picture_warning"));
    // NoOutline says that no card lies there any more, unlike UnclearMarks, so the held warning
    // gives way to a new text.
    frames.push_back(failed(quiz::CardFailure::NoOutline));
    check.checkAnswerCard(QImage(8, 8, QImage::Format_RGB32));
    EXPECT_EQ(dialog.Information->text(),
              QStringLiteral("Check failed! Please put this answer card again! (no card found)"));
    // Bob's picture name is free, so this card gives the plain message and a second row.
    frames.push_back(readCard("002", "A"));
    check.checkAnswerCard(QImage(8, 8, QImage::Format_RGB32));
    EXPECT_EQ(dialog.Information->text(), QStringLiteral("Check OK! Please put in the next answer card!"));
    EXPECT_EQ(dialog.tableWidget->rowCount(), 2);
}

// A wide window gives the table room: number, name, score and mistakes and
// the first questions show whole, and the camera view keeps the larger share.
TEST(CaptureAnswerCardDialog, TheTableGrowsWithTheWindow)
{
    Fixture f;
    CaptureAnswerCardDialog dialog;
    dialog.resetResultsTable(20);
    // Shown first: it opens inside the screen's work area, which is smaller here.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
    dialog.resize(1900, 1000);
    QTableWidget *t = dialog.tableWidget;
    QHeaderView *header = t->horizontalHeader();
    // Layout follows the resize only as events are handled, so the test waits for the window width
    // and for the table's share of it.
    ASSERT_TRUE(suite_test::waitFor([&] { return dialog.width() == 1900 && t->width() > 600; }, 10000))
        << dialog.width() << " " << t->width();
    // The viewport is what is left for cells without frame and row headers. Column 7 holds
    // question 4, and its position plus its width is its right edge.
    const int shown = t->viewport()->width();
    EXPECT_GT(t->width(), 600);
    // Through question 4 at least.
    EXPECT_LE(header->sectionViewportPosition(7) + header->sectionSize(7), shown);
    EXPECT_GT(dialog.graphicsView->width(), t->width());
    // The window at its first size still shows the four texts.
    dialog.resize(972, 598);
    QTRY_COMPARE(dialog.width(), 972);
    // Column 3, the mistakes, is the last of the four texts. QTRY keeps handling events until the
    // columns fit.
    QTRY_VERIFY(header->sectionViewportPosition(3) + header->sectionSize(3) <= t->viewport()->width());
}

// The Name column shows every name whole: "Unknow Name" for a stranger, and
// a long name, are never cut to "...".
TEST(CaptureAnswerCardDialog, NamesShowWhole)
{
    Fixture f;
    CaptureAnswerCardDialog dialog;
    dialog.resetResultsTable(10);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
    QTableWidget *t = dialog.tableWidget;
    const std::vector<std::pair<const char *, bool>> answers(10, {"A", true});
    quiz::CheckedCard stranger = card("438", answers);
    stranger.score.studentName = QStringLiteral("Unknow Name");
    ASSERT_TRUE(dialog.addResultRow(stranger));
    // What the table's own delegate needs to draw a name uncut.
    const auto needed = [t](int row) {
        // The option carries the table's own font, so the size hint, margins included, is the
        // width at which the Name column stops shortening the text.
        QStyleOptionViewItem option;
        option.initFrom(t->viewport());
        option.font = t->font();
        option.fontMetrics = t->fontMetrics();
        return t->itemDelegate()->sizeHint(option, t->model()->index(row, 1)).width();
    };
    EXPECT_EQ(t->item(0, 1)->text(), QStringLiteral("Unknow Name"));
    // Nothing sets the width by hand: adding the row has to widen the column.
    EXPECT_GE(t->columnWidth(1), needed(0));
    quiz::CheckedCard longName = card("001", answers);
    longName.score.studentName = QStringLiteral("Maximilian Alexander Fitzgerald");
    ASSERT_TRUE(dialog.addResultRow(longName));
    EXPECT_GE(t->columnWidth(1), needed(1));
    EXPECT_GE(t->columnWidth(1), t->fontMetrics().horizontalAdvance(longName.score.studentName));
}

TEST(LoadingDialog, AFramelessTranslucentWindowWithItsAnimation)
{
    LoadingDialog loading;
    EXPECT_EQ(loading.size(), QSize(150, 150));
    EXPECT_TRUE(loading.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(loading.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(loading.testAttribute(Qt::WA_TranslucentBackground));
    // isValid() is false when the animation cannot be read, and one frame alone would not move.
    EXPECT_TRUE(loading.movie()->isValid());
    EXPECT_GT(loading.movie()->frameCount(), 1);
    // The constructor has to start the movie, since show() is never called.
    EXPECT_EQ(loading.movie()->state(), QMovie::Running);
}

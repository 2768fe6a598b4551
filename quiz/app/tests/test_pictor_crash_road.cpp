// The teacher's road from Pictor when Quizmark dies mid-test: a class with
// two students of one name and a card of a student who is not in the list.
// Five cards are checked, Quizmark is killed, started again from Pictor's
// panel, and shows the five scores and the cards of the shared name and the
// stranger; then a second test checks the other five cards. Only clicks and
// keys through the X server reach Quizmark.
#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"
#include "pictor/Startup.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Screens.h"

#include "quizapp/CaptureAnswerCardDialog.h"
#include "quizapp/DoTestDialog.h"
#include "quizapp/MainDialog.h"

#include "quiz_testsupport/QuizTestSupport.h"
#include "suite_testsupport/OtherProgram.h"

#include "PictorRoad.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QTableWidget>
#include <QTreeWidget>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using namespace quiz_road;

namespace {

// Rows of results.xls as xlrd reads them, without the header; empty while
// the file is not there.
QJsonArray resultRows(const QString &path)
{
    if (!QFileInfo::exists(path))
        return QJsonArray();
    QJsonArray cells = quiz_test::readSheetWithXlrd(path);
    if (!cells.isEmpty())
        cells.removeFirst();
    return cells;
}

// Student number -> score of each row.
QMap<QString, int> scoresOf(const QJsonArray &rows)
{
    QMap<QString, int> scores;
    for (const QJsonValue &row : rows)
        scores.insert(row.toArray()[0].toString(), row.toArray()[2].toString().toInt());
    return scores;
}

// Sets a test up in the test dialog that New Test opened: its name, then the
// two lists chosen in the file dialogs by typing their paths; then Start Test.
void setUpTest(MainDialog &mainRuler, const QRect &mainRect, const QString &name, const quiz_test::CardSet &set,
               const QString &root)
{
    const QString testTitle = mainRuler.newTest->text();
    ASSERT_TRUE(clickUntil(suite_test::centreOnScreen(&mainRuler, mainRuler.newTest, mainRect),
                           [&] { return shown(testTitle); }));
    ASSERT_TRUE(waitFocused(testTitle));
    const QRect testRect = settledWindow(testTitle);
    DoTestDialog testRuler(mainRuler);
    suite_test::layOutAt(&testRuler, testRect.size());
    ASSERT_TRUE(typeIntoField(rectOnScreen(&testRuler, testRuler.testName, testRect), name));
    for (const TestList &list :
         {TestList{testRuler.pushButton, QStringLiteral("Load students list"), set.studentsXls},
          TestList{testRuler.pushButton_2, QStringLiteral("Load answers list"), set.answersXls}})
        ASSERT_NO_FATAL_FAILURE(chooseList(&testRuler, testRect, testTitle, list, root));
    const QString checkingTitle = QStringLiteral("Capture answer cards");
    ASSERT_TRUE(clickUntil(suite_test::centreOnScreen(&testRuler, testRuler.pushButton_3, testRect),
                           [&] { return shown(checkingTitle); }));
}

}  // namespace

TEST(PictorQuizmarkCrashRoad, ScoresCheckedBeforeAKillAreThereAfterTheRestart)
{
    using namespace quiz_test;
    using namespace suite_test;
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QDate started = QDate::currentDate();
    suite_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    TempQuizFolders folders;
    // Ten cards are checked: nine students of the list, two of them named
    // alike, and one whose number is not in the list; a tenth listed student
    // hands no card in.
    const QVector<CardStudent> students{
        {"001", "Ann Lee"}, {"004", "Tom Wu"},   {"438", "", false}, {"005", "Tom Wu"},     {"002", "Bo Li"},
        {"003", "Cy Ma"},   {"006", "Di Xu"},    {"007", "Ed Yu"},   {"008", "Fay Qi"},     {"009", "Gus He"},
        {"010", "Hal Ng"}};
    CardSet set;
    QString why;
    ASSERT_TRUE(makeClassCardSet(folders.root() + QStringLiteral("/cards"), students, &set, &why))
        << why.toStdString();
    ASSERT_EQ(set.pictures.size(), 11);
    const QStringList first = set.pictures.mid(0, 5), second = set.pictures.mid(5, 5);
    ScopedEnv camera("SUITE_CAMERA", "virtual");
    auto showCards = [](const QStringList &pictures) {
        qputenv("SUITE_CAMERA_PICTURES", QFile::encodeName(pictures.join(QLatin1Char(':'))));
    };
    ScopedEnv pictures("SUITE_CAMERA_PICTURES", QFile::encodeName(first.join(QLatin1Char(':'))));
    PictorWindow pictor;
    ASSERT_NO_FATAL_FAILURE(startPictor(pictor));
    ::NavigationDialog *panel = pictor.panel;

    // The first session: five cards, then Quizmark is killed.
    const QRect mainRect = startQuizmark(panel);
    ASSERT_FALSE(mainRect.isEmpty());
    FakeQuizServices quizFakes;
    auto mainRuler = std::make_unique<MainDialog>(quizFakes.services());
    layOutAt(mainRuler.get(), mainRect.size());
    setUpTest(*mainRuler, mainRect, QStringLiteral("Unit 1"), set, folders.root());
    if (HasFatalFailure())
        return;
    QString unit1;
    ASSERT_TRUE(waitFor(
        [&] {
            unit1 = folders.testFolder(QStringLiteral("Chinese"), QStringLiteral("Unit 1"), started);
            return resultRows(unit1 + QStringLiteral("results.xls")).size() >= 5;
        },
        900000))
        << resultRows(unit1 + QStringLiteral("results.xls")).size() << " rows";
    saveGrab(screenGrab(), QStringLiteral("quiz_crash_road_checking"));
    const qint64 pid = panel->handover().pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(waitFor([&] { return !panel->handover().isRunning(); }, 60000));
    ASSERT_TRUE(waitFor([&] { return !shown(kMainTitle); }, 60000));
    const QMap<QString, int> before = scoresOf(resultRows(unit1 + QStringLiteral("results.xls")));

    // Started again: the five scores are in the test's table, and the card
    // of a shared name and of the stranger show their own answers.
    showCards(second);
    const QRect againRect = startQuizmark(panel);
    ASSERT_FALSE(againRect.isEmpty());
    auto scoreRuler = std::make_unique<MainDialog>(quizFakes.services());
    layOutAt(scoreRuler.get(), againRect.size());
    QTreeWidget *tree = scoreRuler->treeWidget;
    ASSERT_GE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *dateItem = tree->topLevelItem(0);
    QTreeWidgetItem *testItem = dateItem->child(0);
    ASSERT_TRUE(testItem);
    ASSERT_EQ(testItem->text(0), QStringLiteral("Unit 1"));
    auto itemAt = [&](QTreeWidgetItem *item) {
        return againRect.topLeft() + tree->viewport()->mapTo(scoreRuler.get(), tree->visualItemRect(item).center());
    };
    // A branch opens by its arrow, in the program and in the ruler alike.
    auto openBranch = [&](QTreeWidgetItem *item) {
        const QRect row = tree->visualItemRect(item);
        const QPoint arrow(row.left() - tree->indentation() / 2, row.center().y());
        const bool clicked =
            suite_test::clickOnScreen(againRect.topLeft() + tree->viewport()->mapTo(scoreRuler.get(), arrow));
        tree->expandItem(item);
        QCoreApplication::processEvents();
        return clicked;
    };
    ASSERT_TRUE(openBranch(dateItem));
    const QRect scoreArea(againRect.topLeft() +
                              QPoint(tree->mapTo(scoreRuler.get(), QPoint(tree->width(), 0)).x(), 0),
                          againRect.size() - QSize(tree->mapTo(scoreRuler.get(), QPoint(tree->width(), 0)).x(), 0));
    // The test's own table: red where answers are wrong.
    QImage screen;
    ASSERT_TRUE(clickUntil(itemAt(testItem), [&] {
        screen = screenGrab();
        return countNear(screen, scoreArea, qRgb(255, 0, 0), 30) > 100;
    }));
    saveGrab(screen, QStringLiteral("quiz_crash_road_scores_after_restart"));
    // What the restarted program reads is what was written before the kill:
    // every card counted, each with its score, and nothing half-written.
    const QJsonArray rows = resultRows(unit1 + QStringLiteral("results.xls"));
    const QMap<QString, int> after = scoresOf(rows);
    EXPECT_EQ(after, before);
    EXPECT_GE(after.size(), 5);
    for (auto it = after.begin(); it != after.end(); ++it)
        EXPECT_EQ(it.value(), set.scores.value(it.key())) << it.key().toStdString();
    for (const char *id : {"001", "004", "438", "005", "002"})
        EXPECT_TRUE(after.contains(QString::fromLatin1(id))) << id;
    EXPECT_TRUE(QDir(unit1).entryList({QStringLiteral(".results.xls.*")}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(QDir(unit1).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), after.size());
    for (const QJsonValue &row : rows)
        if (row.toArray()[0].toString() == QStringLiteral("438")) {
            EXPECT_EQ(row.toArray()[1].toString(), QStringLiteral("Unknow Name"));
        }

    // The cards of the shared name and of the stranger: each shows its
    // picture and its own answers row, red where its answers are wrong.
    ASSERT_TRUE(openBranch(testItem));
    const int orangeOfScores = countNear(screenGrab(), againRect, qRgb(255, 170, 127), 8);
    for (const QString &card : {QStringLiteral("Tom Wu_004"), QStringLiteral("Tom Wu_005"),
                                QStringLiteral("Unknow Name_438")}) {
        const QList<QTreeWidgetItem *> found = tree->findItems(card, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << card.toStdString();
        const QString id = card.right(3);
        const int mistakes = CardSet::kQuestions - set.scores.value(id);
        ASSERT_GT(mistakes, 0);
        // The ruler opens the same card to learn where its answer cells lie.
        emit tree->itemClicked(found.first(), 0);
        scoreRuler->layout()->activate();
        QCoreApplication::processEvents();
        QTableWidget *answers = scoreRuler->tableFilledAnswers;
        ASSERT_GE(answers->columnCount(), mistakes + 2);
        auto cellColour = [&](const QImage &image, int column) {
            const QRect cell = answers->visualRect(answers->model()->index(0, column));
            const QPoint at = againRect.topLeft() +
                              answers->viewport()->mapTo(scoreRuler.get(), QPoint(cell.left() + 3, cell.center().y()));
            return image.pixel(at);
        };
        // This card's row: its wrong answers red, the next ones white.
        auto rowShown = [&] {
            screen = screenGrab();
            if (countNear(screen, againRect, qRgb(255, 170, 127), 8) <= orangeOfScores * 3 / 2)
                return false;
            for (int c = 0; c < mistakes + 2; ++c) {
                const QColor colour(cellColour(screen, c));
                const bool red = colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
                if (red != (c < mistakes))
                    return false;
            }
            return true;
        };
        ASSERT_TRUE(clickUntil(itemAt(found.first()), rowShown)) << card.toStdString();
        saveGrab(screen, QStringLiteral("quiz_crash_road_card_") + QString(card).replace(QLatin1Char(' '), '_'));
    }

    // A second test checks the other five cards.
    auto secondRuler = std::make_unique<MainDialog>(quizFakes.services());
    layOutAt(secondRuler.get(), againRect.size());
    setUpTest(*secondRuler, againRect, QStringLiteral("Unit 2"), set, folders.root());
    if (HasFatalFailure())
        return;
    QString unit2;
    ASSERT_TRUE(waitFor(
        [&] {
            unit2 = folders.testFolder(QStringLiteral("Chinese"), QStringLiteral("Unit 2"), started);
            return resultRows(unit2 + QStringLiteral("results.xls")).size() >= 5;
        },
        900000));
    const QString checkingTitle = QStringLiteral("Capture answer cards");
    const QRect checkingRect = settledWindow(checkingTitle);
    saveGrab(screenGrab(), QStringLiteral("quiz_crash_road_second_test"));
    CaptureAnswerCardDialog checkingRuler;
    layOutAt(&checkingRuler, checkingRect.size());
    ASSERT_TRUE(clickUntil(centreOnScreen(&checkingRuler, checkingRuler.btnFinish, checkingRect),
                           [&] { return !shown(checkingTitle); }));
    const QMap<QString, int> secondScores = scoresOf(resultRows(unit2 + QStringLiteral("results.xls")));
    EXPECT_EQ(secondScores.size(), 5);
    for (const char *id : {"003", "006", "007", "008", "009"})
        EXPECT_EQ(secondScores.value(QString::fromLatin1(id), -1), set.scores.value(QString::fromLatin1(id))) << id;

    // Back to Pictor.
    ASSERT_NO_FATAL_FAILURE(backToPictor(panel));

    secondRuler.reset();
    scoreRuler.reset();
    mainRuler.reset();
    pictor.window.reset();
}

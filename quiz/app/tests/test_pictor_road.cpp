// The teacher's whole road from Pictor: a click on the navigation panel's
// marking button starts the real Quizmark, and from there only clicks and key
// presses that go through the X server reach it. A new subject, a test with
// its students list and answer key, 30 generated cards checked on the virtual
// camera, the score table, the chart and a card; then back to Pictor.
#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"
#include "pictor/Startup.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Screens.h"

#include "quizapp/CaptureAnswerCardDialog.h"
#include "quizapp/DoTestDialog.h"
#include "quizapp/EditSubjectDialog.h"
#include "quizapp/MainDialog.h"

#include "quiz_testsupport/QuizTestSupport.h"
#include "suite_testsupport/OtherProgram.h"

#include "PictorRoad.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QInputDialog>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTreeWidget>

#include <X11/keysym.h>

#include <gtest/gtest.h>

using namespace quiz_road;

TEST(PictorQuizmarkRoad, ATeacherGoesFromPictorToMarkedCardsByClicksAndKeys)
{
    using namespace quiz_test;
    using namespace suite_test;
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QDate started = QDate::currentDate();
    suite_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    TempQuizFolders folders;
    CardSet set;
    QString why;
    constexpr int kStudents = 30;
    ASSERT_TRUE(makeCardSet(folders.root() + QStringLiteral("/cards"), kStudents, &set, &why)) << why.toStdString();
    ScopedEnv camera("SUITE_CAMERA", "virtual");
    ScopedEnv pictures("SUITE_CAMERA_PICTURES", QFile::encodeName(set.pictures.join(QLatin1Char(':'))));
    PictorWindow pictor;
    ASSERT_NO_FATAL_FAILURE(startPictor(pictor));

    // Pictor: the marking button, clicked through the X server.
    const QRect mainRect = startQuizmark(pictor.panel);
    ASSERT_FALSE(mainRect.isEmpty());
    EXPECT_TRUE(pictor.window->isHidden());
    saveGrab(screenGrab(), QStringLiteral("quiz_pictor_road_start"));

    FakeQuizServices quizFakes;
    auto mainRuler = std::make_unique<MainDialog>(quizFakes.services());
    layOutAt(mainRuler.get(), mainRect.size());
    auto at = [&](QWidget *ruler, QWidget *widget, const QRect &rect) { return centreOnScreen(ruler, widget, rect); };

    // New Test, then Edit Subject, then Add.
    const QString testTitle = mainRuler->newTest->text();
    ASSERT_TRUE(clickUntil(at(mainRuler.get(), mainRuler->newTest, mainRect), [&] { return shown(testTitle); }));
    ASSERT_TRUE(waitFocused(testTitle));
    const QRect testRect = settledWindow(testTitle);
    auto *testRuler = new DoTestDialog(*mainRuler);
    layOutAt(testRuler, testRect.size());
    const QString editorTitle = QStringLiteral("Edit Subject");
    ASSERT_TRUE(clickUntil(at(testRuler, testRuler->pushButton_5, testRect), [&] { return shown(editorTitle); }));
    ASSERT_TRUE(waitFocused(editorTitle));
    const QRect editorRect = settledWindow(editorTitle);
    EditSubjectDialog editorRuler(*mainRuler);
    layOutAt(&editorRuler, editorRect.size());
    const QString addTitle = QStringLiteral("Add Subject");
    ASSERT_TRUE(clickUntil(at(&editorRuler, editorRuler.pushButton, editorRect), [&] { return shown(addTitle); }));
    ASSERT_TRUE(waitFocused(addTitle));
    const QRect addRect = settledWindow(addTitle);
    QInputDialog inputRuler;
    inputRuler.setLabelText(QStringLiteral("Subject Name"));
    layOutAt(&inputRuler, addRect.size());
    auto *inputField = inputRuler.findChild<QLineEdit *>();
    ASSERT_TRUE(inputField);
    ASSERT_TRUE(typeIntoField(rectOnScreen(&inputRuler, inputField, addRect), QStringLiteral("Art")));
    ASSERT_TRUE(keyOnScreen(XK_Return));
    ASSERT_TRUE(waitFor([&] { return QFileInfo(folders.dataRoot() + QStringLiteral("Art")).isDir(); }, 60000));
    ASSERT_TRUE(waitFor([&] { return !shown(addTitle); }, 60000));
    ASSERT_TRUE(waitFocused(editorTitle));
    saveGrab(screenGrab(), QStringLiteral("quiz_pictor_road_subjects"));
    ASSERT_TRUE(keyOnScreen(XK_Escape));
    ASSERT_TRUE(waitFor([&] { return !shown(editorTitle); }, 60000));
    ASSERT_TRUE(waitFocused(testTitle));

    // The name, typed into its field; then the subject: its list opens on a
    // click, and the new subject is its last entry.
    ASSERT_TRUE(typeIntoField(rectOnScreen(testRuler, testRuler->testName, testRect), QStringLiteral("Unit 1")));
    suite_test::MappedWindows maps;
    ASSERT_TRUE(maps.isOpen());
    maps.poll();
    const int mapsBefore = maps.maps().size();
    // The list: a window the server maps at least as wide as the field and
    // taller than it.
    const QSize field = testRuler->testSubject->size();
    int list = -1;
    auto listOpen = [&] {
        maps.poll();
        const auto all = maps.maps();
        for (int i = mapsBefore; i < all.size(); ++i) {
            const auto &m = all[i];
            if (m.stillMapped && m.mapped.width() >= field.width() - 2 && m.mapped.height() > field.height())
                list = i;
        }
        return list >= 0;
    };
    auto mapsText = [&] {
        QString text;
        for (const auto &m : maps.maps())
            text += QStringLiteral("%1 %2x%3%4; ").arg(m.name).arg(m.mapped.width()).arg(m.mapped.height())
                        .arg(m.stillMapped ? QString() : QStringLiteral(" gone"));
        return text.toStdString();
    };
    ASSERT_TRUE(clickUntil(at(testRuler, testRuler->testSubject, testRect), listOpen)) << mapsText();
    // Keys that come before the list takes the keyboard reach the name field,
    // where End and Return do nothing: they are pressed again.
    bool listClosed = false;
    for (int i = 0; i < 10 && !listClosed; ++i) {
        ASSERT_TRUE(keyOnScreen(XK_End));
        ASSERT_TRUE(keyOnScreen(XK_Return));
        listClosed = waitFor(
            [&] {
                maps.poll();
                return !maps.maps()[list].stillMapped;
            },
            5000);
    }
    ASSERT_TRUE(listClosed) << mapsText();
    ASSERT_TRUE(waitFocused(testTitle));

    // The lists, chosen in the file dialogs by typing their paths.
    for (const TestList &list :
         {TestList{testRuler->pushButton, QStringLiteral("Load students list"), set.studentsXls},
          TestList{testRuler->pushButton_2, QStringLiteral("Load answers list"), set.answersXls}})
        ASSERT_NO_FATAL_FAILURE(chooseList(testRuler, testRect, testTitle, list, folders.root()));
    saveGrab(screenGrab(), QStringLiteral("quiz_pictor_road_test_dialog"));

    // Start Test: the test folder is made under the new subject and the cards
    // are checked as the virtual camera shows them.
    const QString checkingTitle = QStringLiteral("Capture answer cards");
    ASSERT_TRUE(clickUntil(at(testRuler, testRuler->pushButton_3, testRect), [&] { return shown(checkingTitle); }));
    const QString folder = folders.testFolder(QStringLiteral("Art"), QStringLiteral("Unit 1"), started);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("students.xls")).isFile());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("answers.xls")).isFile());
    auto cards = [&] { return QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(); };
    ASSERT_TRUE(waitFor([&] { return cards() >= kStudents; }, 900000)) << cards() << " cards";
    const QRect checkingRect = settledWindow(checkingTitle);
    saveGrab(screenGrab(), QStringLiteral("quiz_pictor_road_checking"));
    CaptureAnswerCardDialog checkingRuler;
    layOutAt(&checkingRuler, checkingRect.size());
    ASSERT_TRUE(clickUntil(at(&checkingRuler, checkingRuler.btnFinish, checkingRect),
                           [&] { return !shown(checkingTitle); }));
    ASSERT_TRUE(waitFor([&] { return QFileInfo(folder + QStringLiteral("results.xls")).isFile(); }, 60000));

    // results.xls through an independent reader: every student's score.
    QString unread;
    const QJsonArray cells = readSheetWithXlrd(folder + QStringLiteral("results.xls"), &unread);
    ASSERT_EQ(cells.size(), kStudents + 1) << unread.toStdString();
    EXPECT_EQ(cells[0].toArray().last().toString(), QStringLiteral("question 20"));
    QMap<QString, int> scores;
    for (int r = 1; r < cells.size(); ++r)
        scores.insert(cells[r].toArray()[0].toString(), cells[r].toArray()[2].toString().toInt());
    EXPECT_EQ(scores, set.scores);
    EXPECT_EQ(cards(), kStudents);

    // The score table: the test in the tree (dates, tests and cards laid out
    // as the program shows them once the test is open).
    ASSERT_TRUE(waitFocused(kMainTitle));
    // A second ruler: the first (and the test dialog's ruler it holds) keeps
    // the layout from before the test existed.
    auto scoreRuler = std::make_unique<MainDialog>(quizFakes.services());
    scoreRuler->pushButton->click();
    ASSERT_EQ(scoreRuler->pushButton->text(), QStringLiteral("Art"));
    layOutAt(scoreRuler.get(), mainRect.size());
    QTreeWidget *tree = scoreRuler->treeWidget;
    tree->expandAll();
    QCoreApplication::processEvents();
    QTreeWidgetItem *testItem = tree->topLevelItem(0)->child(0);
    ASSERT_EQ(testItem->text(0), QStringLiteral("Unit 1"));
    auto itemAt = [&](QTreeWidgetItem *item) {
        return mainRect.topLeft() + tree->viewport()->mapTo(scoreRuler.get(), tree->visualItemRect(item).center());
    };
    ASSERT_TRUE(suite_test::clickOnScreen(itemAt(testItem)));
    QImage screen;
    // Right of the tree: the score table's red cells (wrong answers) show.
    const QRect scoreArea(mainRect.topLeft() + QPoint(tree->mapTo(scoreRuler.get(), QPoint(tree->width(), 0)).x(), 0),
                          mainRect.size());
    ASSERT_TRUE(waitFor(
        [&] {
            screen = screenGrab();
            return countNear(screen, scoreArea, qRgb(255, 0, 0), 30) > 200;
        },
        60000));
    saveGrab(screen, QStringLiteral("quiz_pictor_road_scores"));

    // Results Analysis: the chart of the test, titled with its name.
    const QString chartTitle = QStringLiteral("Unit 1");
    ASSERT_TRUE(clickUntil(at(scoreRuler.get(), scoreRuler->resultsAnalysis, mainRect),
                           [&] { return shown(chartTitle); }));
    QRect chartRect;
    ASSERT_TRUE(waitFor(
        [&] {
            chartRect = suite_test::windowOnScreen(chartTitle);
            screen = screenGrab();
            return countNear(screen, chartRect, qRgb(255, 0, 0)) > 200 &&
                   countNear(screen, chartRect, qRgb(0, 128, 0)) > 200;
        },
        60000));
    saveGrab(screen.copy(chartRect), QStringLiteral("quiz_pictor_road_chart"));
    ASSERT_TRUE(waitFocused(chartTitle));
    ASSERT_TRUE(keyOnScreen(XK_Escape));
    ASSERT_TRUE(waitFor([&] { return !shown(chartTitle); }, 60000));

    // A card: its answers and its picture. The test opens by its arrow; the
    // card view shows two orange answer titles where the scores had one.
    ASSERT_TRUE(waitFocused(kMainTitle));
    const int orangeOfScores = countNear(screenGrab(), mainRect, qRgb(255, 170, 127), 8);
    ASSERT_GT(orangeOfScores, 500);
    const QRect testRow = tree->visualItemRect(testItem);
    const QPoint arrow(testRow.left() - tree->indentation() / 2, testRow.center().y());
    ASSERT_TRUE(suite_test::clickOnScreen(mainRect.topLeft() + tree->viewport()->mapTo(scoreRuler.get(), arrow)));
    QTreeWidgetItem *card = testItem->child(0);
    ASSERT_TRUE(card);
    ASSERT_TRUE(clickUntil(itemAt(card), [&] {
        screen = screenGrab();
        return countNear(screen, mainRect, qRgb(255, 170, 127), 8) > orangeOfScores * 3 / 2;
    }));
    saveGrab(screen, QStringLiteral("quiz_pictor_road_card"));

    // Back to Pictor: its camera button ends Quizmark.
    ASSERT_NO_FATAL_FAILURE(backToPictor(pictor.panel));

    scoreRuler.reset();
    mainRuler.reset();
    pictor.window.reset();
}

// The teacher's road on a real X display with a window manager, by clicks and
// keys on the visible widgets only: a new subject, a test with its students
// list and answer key chosen in the file dialogs, 30 cards checked on the
// virtual camera, then the score table, a card and the chart.
#include "quizapp/BarChart.h"
#include "quizapp/CaptureAnswerCardDialog.h"
#include "quizapp/DoTestDialog.h"
#include "quizapp/EditSubjectDialog.h"
#include "quizapp/ErrorAnalysisDialog.h"
#include "quizapp/MainDialog.h"

#include "quiz_testsupport/QuizTestSupport.h"

#include "presenter/QImageView.h"

#include <qwt_plot_multi_barchart.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>

using namespace quiz_test;

namespace {

// Steps run one after another from a timer, each until it says it is done;
// a step that opens a modal window clicks from a fresh event so that the
// timer keeps running inside the window's own loop.
class Road {
public:
    struct Step {
        QString name;
        std::function<bool()> run;
        std::function<int()> progress;  // a count that grows while the step works, or empty
    };
    void add(const QString &name, std::function<bool()> run) { steps_.push_back({name, std::move(run), {}}); }
    // A long step whose own count shows it moving: its bound runs from the
    // count's last change, so a slow, loaded machine gets there.
    void add(const QString &name, std::function<bool()> run, std::function<int()> progress)
    {
        steps_.push_back({name, std::move(run), std::move(progress)});
    }
    QString failed() const { return failed_; }
    bool done() const { return steps_.empty(); }
    QStringList log;

    // A step without progress fails after a minute; one with progress after
    // `stallMs` without a change of its count.
    void start(int stallMs)
    {
        clock_.start();
        timeout_ = stallMs;
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    void stop() { timer_.stop(); }

private:
    void tick()
    {
        if (!failed_.isEmpty()) {
            // Unwind the modal windows the road is inside, so the test can end.
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            else if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        if (steps_.empty())
            return;
        // Each step has its own time; the checking of the cards the longest.
        if (steps_.front().progress) {
            const int now = steps_.front().progress();
            if (now != lastProgress_) {
                lastProgress_ = now;
                clock_.restart();
            }
        }
        if (clock_.elapsed() > (steps_.front().progress ? timeout_ : 60000)) {
            QWidget *modal = QApplication::activeModalWidget();
            QWidget *popup = QApplication::activePopupWidget();
            failed_ = QStringLiteral("timed out at: ") + steps_.front().name + QStringLiteral(" (modal ") +
                      (modal ? QString::fromLatin1(modal->metaObject()->className()) : QStringLiteral("none")) +
                      QStringLiteral(", popup ") +
                      (popup ? QString::fromLatin1(popup->metaObject()->className()) : QStringLiteral("none")) +
                      QStringLiteral(")");
            return;
        }
        if (steps_.front().run()) {
            fprintf(stderr, "road: %s\n", qPrintable(steps_.front().name));
            log << steps_.front().name;
            steps_.pop_front();
            lastProgress_ = -1;
            clock_.restart();
        }
    }
    std::deque<Step> steps_;
    QTimer timer_;
    QElapsedTimer clock_;
    int timeout_ = 0;
    int lastProgress_ = -1;
    QString failed_;
};

// Clicks once the widget is under the pointer's place on the screen: a window
// just shown may not be there yet on a loaded machine.
void clickWhenThere(QPointer<QWidget> widget, QPoint at, int triesLeft)
{
    if (!widget || !widget->isVisible() || clickOnScreen(widget, at) || triesLeft <= 0)
        return;
    QTimer::singleShot(100, [widget, at, triesLeft] { clickWhenThere(widget, at, triesLeft - 1); });
}

// A click that may open a modal window: made from its own event.
bool clickLater(QWidget *widget, QPoint at = QPoint(-1, -1))
{
    if (!widget || !widget->isVisible())
        return false;
    QPointer<QWidget> target(widget);
    QTimer::singleShot(0, widget, [target, at] { clickWhenThere(target, at, 300); });
    return true;
}

template <typename T>
T *modal()
{
    return qobject_cast<T *>(QApplication::activeModalWidget());
}

QPushButton *buttonWithText(QWidget *parent, const QString &text)
{
    for (QPushButton *b : parent->findChildren<QPushButton *>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == text)
            return b;
    return nullptr;
}

// Types a full path into a file dialog's name field and presses Enter. Keys
// go to the focused widget: on a loaded machine the dialog can show before the
// window manager makes it active, and the keys would land in the window below,
// so the step waits for the field's focus and checks what it holds.
bool chooseFile(const QString &path)
{
    auto *dialog = modal<QFileDialog>();
    if (!dialog || !dialog->isVisible() || !dialog->isActiveWindow())
        return false;
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!name || !clickOnScreen(name) || QApplication::focusWidget() != name)
        return false;
    name->selectAll();
    typeText(path);
    if (name->text() != path)
        return false;
    pressKey(Qt::Key_Return);
    return true;
}

QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

}  // namespace

TEST(QuizScreenRoad, ATeacherChecksAClassByClicksAlone)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    WindowManager wm;
    ASSERT_TRUE(wm.start());
    TempQuizFolders folders;
    CardSet set;
    QString why;
    constexpr int kStudents = 30;
    ASSERT_TRUE(makeCardSet(folders.root() + QStringLiteral("/answercard"), kStudents, &set, &why))
        << why.toStdString();
    ScopedEnv camera("SUITE_CAMERA", "virtual");
    ScopedEnv pictures("SUITE_CAMERA_PICTURES", QFile::encodeName(set.pictures.join(QLatin1Char(':'))));
    FakeQuizServices fakes;
    fakes.programDir = folders.root();

    MainDialog main(fakes.services());
    main.cardCheck().setPauseMilliseconds(50);
    main.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, 30000));
    ASSERT_TRUE(waitFor([&] { return main.width() > 1033 || main.isMaximized(); }, 10000));
    saveGrab(grab(&main), QStringLiteral("quiz_road_main_empty"));

    Road road;
    road.add("New Test", [&] { return clickLater(main.newTest); });
    road.add("Edit Subject", [&] {
        auto *d = modal<DoTestDialog>();
        return d && d->isVisible() && clickLater(d->pushButton_5);
    });
    QElapsedTimer sinceEditSubject;
    road.add("Add", [&] {
        // A click lost on a loaded machine is clicked again: while the test
        // dialog is still the modal one, its button is free to take it.
        if (!sinceEditSubject.isValid())
            sinceEditSubject.start();
        auto *test = modal<DoTestDialog>();
        if (test && test->isVisible() && sinceEditSubject.elapsed() > 10000) {
            clickLater(test->pushButton_5);
            sinceEditSubject.restart();
            return false;
        }
        auto *d = modal<EditSubjectDialog>();
        return d && d->isVisible() && clickLater(d->pushButton);
    });
    QElapsedTimer sinceAdd;
    road.add("type the subject", [&] {
        if (!sinceAdd.isValid())
            sinceAdd.start();
        auto *input = modal<QInputDialog>();
        if (!input || !input->isVisible()) {
            // The editor still the modal window: its Add click was lost.
            auto *editor = modal<EditSubjectDialog>();
            if (editor && editor->isVisible() && sinceAdd.elapsed() > 10000) {
                clickLater(editor->pushButton);
                sinceAdd.restart();
            }
            return false;
        }
        auto *edit = input->findChild<QLineEdit *>();
        if (!edit || !clickOnScreen(edit))
            return false;
        typeText(QStringLiteral("Art"));
        return clickOnScreen(buttonWithText(input, QStringLiteral("OK")));
    });
    road.add("close the subject editor", [&] {
        auto *d = modal<EditSubjectDialog>();
        if (!d || d->listWidget->count() != 1)
            return false;
        saveGrab(grab(d), QStringLiteral("quiz_road_subjects"));
        QTest::keyClick(d, Qt::Key_Escape);
        return true;
    });
    road.add("choose the subject", [&] {
        auto *d = modal<DoTestDialog>();
        return d && d->testSubject->count() == 10 && clickOnScreen(d->testSubject);
    });
    road.add("pick Art", [&] {
        auto *d = modal<DoTestDialog>();
        QAbstractItemView *list = d ? d->testSubject->view() : nullptr;
        if (!list || !list->isVisible())
            return false;
        // Art, the newest subject, is the last entry.
        QTest::keyClick(list, Qt::Key_End);
        QTest::keyClick(list, Qt::Key_Return);
        return true;
    });
    road.add("name the test", [&] {
        auto *d = modal<DoTestDialog>();
        if (!d || d->testSubject->currentText() != QStringLiteral("Art") || !clickOnScreen(d->testName))
            return false;
        typeText(QStringLiteral("Unit 1"));
        return true;
    });
    road.add("Load Students list", [&] {
        auto *d = modal<DoTestDialog>();
        return d && clickLater(d->pushButton);
    });
    road.add("choose students.xls", [&] { return chooseFile(set.studentsXls); });
    road.add("Load Answers", [&] {
        auto *d = modal<DoTestDialog>();
        return d && d->isVisible() && clickLater(d->pushButton_2);
    });
    road.add("choose answers.xls", [&] { return chooseFile(set.answersXls); });
    road.add("Start Test", [&] {
        auto *d = modal<DoTestDialog>();
        if (!d || !main.answersList().loaded)
            return false;
        saveGrab(grab(d), QStringLiteral("quiz_road_test_dialog"));
        return clickLater(d->pushButton_3);
    });
    road.add(
        "check the cards",
        [&] {
            auto *d = modal<CaptureAnswerCardDialog>();
            return d && d->isVisible() && main.cardCheck().checkedCount() >= kStudents;
        },
        [&] { return main.cardCheck().checkedCount(); });
    road.add("Done", [&] {
        auto *d = modal<CaptureAnswerCardDialog>();
        saveGrab(grab(d), QStringLiteral("quiz_road_checking"));
        return clickOnScreen(d->btnFinish);
    });
    road.add("open the test", [&] {
        if (QApplication::activeModalWidget())
            return false;
        QTreeWidgetItem *test = findItem(main.treeWidget, QStringLiteral("Unit 1"));
        if (!test)
            return false;
        return clickOnScreen(main.treeWidget->viewport(), main.treeWidget->visualItemRect(test).center());
    });
    road.add("score table", [&] {
        if (main.tableScore->isHidden() || main.tableScore->rowCount() != kStudents)
            return false;
        saveGrab(grab(&main), QStringLiteral("quiz_road_scores"));
        return true;
    });
    road.add("Results Analysis", [&] { return clickLater(main.resultsAnalysis); });
    road.add("the chart", [&] {
        auto *d = modal<ErrorAnalysisDialog>();
        if (!d || !QTest::qWaitForWindowExposed(d, 100))
            return false;
        suite_test::waitForRepaint(d);
        saveGrab(grab(d), QStringLiteral("quiz_road_chart"));
        EXPECT_EQ(d->chart()->barChart()->dataSize(), size_t(kStudents));
        QTest::keyClick(d, Qt::Key_Escape);
        return true;
    });
    road.add("expand the test", [&] {
        if (QApplication::activeModalWidget())
            return false;
        QTreeWidgetItem *test = findItem(main.treeWidget, QStringLiteral("Unit 1"));
        const QRect rect = main.treeWidget->visualItemRect(test);
        // The branch arrow left of the text.
        return clickOnScreen(main.treeWidget->viewport(), QPoint(rect.left() - 10, rect.center().y()));
    });
    road.add("open a card", [&] {
        QTreeWidgetItem *card = findItem(main.treeWidget, QStringLiteral("Student 7"));
        if (!card || !card->parent()->isExpanded())
            return false;
        main.treeWidget->scrollToItem(card);
        return clickOnScreen(main.treeWidget->viewport(), main.treeWidget->visualItemRect(card).center());
    });
    road.add("card view", [&] {
        if (main.imageView()->isHidden())
            return false;
        suite_test::waitForRepaint(&main);
        saveGrab(grab(&main), QStringLiteral("quiz_road_card"));
        return true;
    });
    // Every step ends or fails within its bound; this one only keeps a fault
    // of the road itself from hanging.
    road.start(300000);
    ASSERT_TRUE(waitFor([&] { return road.done() || !road.failed().isEmpty(); }, 3000000));
    road.stop();
    ASSERT_TRUE(road.failed().isEmpty()) << road.failed().toStdString() << " after " << road.log.join(", ").toStdString();

    // What the clicks made.
    EXPECT_EQ(main.currentSubject(), QStringLiteral("Art"));
    EXPECT_TRUE(main.pushButton->isChecked());
    const QString folder = main.testFolder();
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("results.xls")).isFile());
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), kStudents);
    EXPECT_EQ(main.tableFilledAnswers->columnCount(), CardSet::kQuestions);
    EXPECT_EQ(main.tableFilledAnswers->item(0, 0)->text(), QStringLiteral("B"));  // student 7: Q1 wrong
    EXPECT_GT(main.imageView()->zoom(), 0.0);
    EXPECT_LT(main.imageView()->zoom(), 1.0);
}

// The main dialog maximised on a real X display of the size in
// SUITE_SCREEN_SIZE (1024x768, 1920x1080): every subject button, label and
// score-table cell shows its whole text, measured with the widget's own
// font, also for a long own subject and long student names.
#include "quizapp/MainDialog.h"

#include "quiz_testsupport/QuizTestSupport.h"

#include "quiz/QuizFolders.h"
#include "quiz/ResultsTable.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace quiz_test;

namespace {

// Room a push button's frame takes on each side of its caption.
int buttonMargin(const QPushButton *b)
{
    // PM_ButtonMargin counts both sides together, so half of it belongs to one side; the frame
    // width is already for one side. A margin of 6 and a frame of 2 give 3 + 2 = 5, which the
    // caller doubles to 10.
    return b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) / 2 +
           b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
}

// Room a table cell takes on each side of its text.
int cellMargin(const QTableWidget *t)
{
    // The same sum that Qt's item delegate leaves beside a cell's text: the focus frame's margin
    // plus one pixel.
    return t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
}

// Gives one line for each shown text that is wider than its place, and an empty list when all fit.
// The test polls it until the layout settles and then prints it as the failure message. Hidden
// widgets are left out, so the result holds only for what is on screen at the call.
QStringList clippedTexts(MainDialog &main)
{
    QStringList clipped;
    for (QPushButton *b : main.findChildren<QPushButton *>()) {
        // findChildren also goes down into child dialogs; the window() check keeps their buttons
        // out.
        if (!b->isVisible() || b->window() != &main)
            continue;
        const int text = b->fontMetrics().horizontalAdvance(b->text());
        // Either test is enough to report a button: the caption with its margins, or the style's
        // own size hint. With a margin of 5, a caption of 112 pixels needs 122 and is reported on
        // a button 120 wide.
        if (text + 2 * buttonMargin(b) > b->width() || b->sizeHint().width() > b->width())
            clipped << QStringLiteral("button %1 \"%2\": %3 in %4")
                           .arg(b->objectName(), b->text())
                           .arg(text)
                           .arg(b->width());
    }
    for (QLabel *l : main.findChildren<QLabel *>()) {
        if (!l->isVisible() || l->text().isEmpty())
            continue;
        // The text is measured as one line, so a label counts as whole only if it fits without
        // wrapping.
        const int text = l->fontMetrics().horizontalAdvance(l->text());
        if (text > l->contentsRect().width())
            clipped << QStringLiteral("label %1 \"%2\": %3 in %4")
                           .arg(l->objectName(), l->text())
                           .arg(text)
                           .arg(l->contentsRect().width());
    }
    QTableWidget *t = main.tableScore;
    if (t->isVisible()) {
        for (int c = 0; c < t->columnCount(); ++c) {
            const int width = t->columnWidth(c);
            // The size hint already holds the style's room around the header text, so no margin is
            // added here.
            if (t->horizontalHeader()->sectionSizeHint(c) > width)
                clipped << QStringLiteral("header %1: %2 in %3")
                               .arg(t->horizontalHeaderItem(c)->text())
                               .arg(t->horizontalHeader()->sectionSizeHint(c))
                               .arg(width);
            for (int r = 0; r < t->rowCount(); ++r) {
                const QTableWidgetItem *item = t->item(r, c);
                // A cell that was never filled has no item, and so no text to clip.
                if (!item)
                    continue;
                const int text = t->fontMetrics().horizontalAdvance(item->text());
                if (text + 2 * cellMargin(t) > width)
                    clipped << QStringLiteral("cell %1,%2 \"%3\": %4 in %5")
                                   .arg(r)
                                   .arg(c)
                                   .arg(item->text())
                                   .arg(text)
                                   .arg(width);
            }
        }
    }
    return clipped;
}

QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &text)
{
    // Tests lie below their dates, so a search without MatchRecursive would find only the top
    // level. The first match is taken, or null if there is none.
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

}  // namespace

TEST(QuizMainDialogFit, EveryTextFitsMaximised)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QByteArray size = qgetenv("SUITE_SCREEN_SIZE");
    ASSERT_FALSE(size.isEmpty()) << "run through ctest: the screen size comes from SUITE_SCREEN_SIZE";
    // "1024x768" gives two parts. A part that is not a number becomes 0 and fails the comparison
    // with the real screen.
    const QList<QByteArray> wh = size.split('x');
    ASSERT_EQ(wh.size(), 2);
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(wh[0].toInt(), wh[1].toInt()));
    // On X, maximising is a request to the window manager, so one must run before the dialog is
    // shown.
    WindowManager wm;
    ASSERT_TRUE(wm.start());
    TempQuizFolders folders;
    ScopedEnv camera("SUITE_CAMERA", "virtual");
    FakeQuizServices fakes;

    // A test of Mathematics with long student names, and a long own subject.
    CardSet set;
    QString why;
    ASSERT_TRUE(makeCardSet(folders.root() + QStringLiteral("/lists"), 2, &set, &why)) << why.toStdString();
    quiz::QuizFolders tree(folders.dataRoot());
    ASSERT_TRUE(tree.ensureRoot());
    const QString subject = QStringLiteral("Mathematics");
    const QString date = QStringLiteral("2026-03-14");
    const QString test = QStringLiteral("Unit 1");
    ASSERT_TRUE(tree.addTest(date, subject, test, set.studentsXls, set.answersXls).ok());
    ASSERT_TRUE(tree.addSubject(QStringLiteral("Environmental Science")).ok());
    // Four leading cells, then one for each of the three questions, as in resultsFileHeader(3).
    // The third and fourth cells add up to 3 in every row.
    const QVector<QStringList> rows{
        {"001", "Alexandra Kowalczyk-Whitfield", "2", "1", "A", "B", "C"},
        {"002", "Maximilian Oberhauser", "3", "0", "A", "D", "C"},
        {"003", "Li Na", "1", "2", "", "D", "AB"},
    };
    // The file name is joined on directly, so testFolder has to end its path with a slash.
    ASSERT_TRUE(quiz::writeResultsWorkbook(tree.testFolder(subject, date, test) + QStringLiteral("results.xls"),
                                           quiz::resultsFileHeader(3), rows));

    // The desktop's font, and a larger one as on a screen scaled by a quarter:
    // "Mathematics" then needs more than the column's 120 pixels.
    const QFont desktopFont = QApplication::font();
    // A font sized in pixels reports -1 here, and scaling that would mean nothing.
    ASSERT_GT(desktopFont.pointSizeF(), 0.0);
    for (const int percent : {100, 125}) {
        SCOPED_TRACE(percent);
        QFont font = desktopFont;
        // Scaled from the desktop font each time, so the passes do not build on each other: 10
        // points give 10, then 12.5.
        font.setPointSizeF(desktopFont.pointSizeF() * percent / 100.0);
        QApplication::setFont(font);
        MainDialog main(fakes.services());
        main.showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, 30000));
        // The window can be exposed before it has its maximised size; a width above 1000 holds
        // even on the 1024 screen.
        ASSERT_TRUE(waitFor([&] { return main.isMaximized() && main.width() > 1000; }, 10000));
        // Until the maximised layout has settled (a clipped text stays clipped).
        waitFor([&] { return clippedTexts(main).isEmpty(); }, 10000);
        EXPECT_TRUE(main.subjects().contains(QStringLiteral("Environmental Science")));
        // The wait's result is dropped on purpose: after a timeout this fresh list names the texts
        // that are still clipped.
        QStringList clipped = clippedTexts(main);
        EXPECT_TRUE(clipped.isEmpty()) << "start: " << clipped.join(QStringLiteral("; ")).toStdString();

        // The user's road to the score table: the subject, then the test.
        ASSERT_TRUE(clickOnScreen(main.btnMathematics));
        ASSERT_TRUE(waitFor([&] { return main.currentSubject() == subject; }, 10000));
        QTreeWidgetItem *day = findItem(main.treeWidget, date);
        QTreeWidgetItem *unit = findItem(main.treeWidget, test);
        ASSERT_TRUE(day && unit);
        // The date's branch arrow, left of its text, opens it.
        const QRect dayRect = main.treeWidget->visualItemRect(day);
        // With an indentation of 20 and the text starting at 20, the click lands at x = 10, the
        // middle of the arrow's place.
        ASSERT_TRUE(clickOnScreen(main.treeWidget->viewport(),
                                  QPoint(dayRect.left() - main.treeWidget->indentation() / 2, dayRect.center().y())));
        // Until the date is open, the test's row has no rectangle to click.
        ASSERT_TRUE(waitFor([&] { return day->isExpanded(); }, 10000));
        ASSERT_TRUE(clickOnScreen(main.treeWidget->viewport(), main.treeWidget->visualItemRect(unit).center()));
        ASSERT_TRUE(waitFor([&] { return main.tableScore->isVisible() && main.tableScore->rowCount() == 3; }, 10000));
        waitFor([&] { return clippedTexts(main).isEmpty(); }, 10000);
        clipped = clippedTexts(main);
        EXPECT_TRUE(clipped.isEmpty()) << "score table: " << clipped.join(QStringLiteral("; ")).toStdString();
        // Short texts keep the table's own widths.
        EXPECT_EQ(main.tableScore->columnWidth(2), MainDialog::kInfoColumnWidth);
        // Column 4 is the first question's, with one letter at most in these rows.
        EXPECT_EQ(main.tableScore->columnWidth(4), MainDialog::kQuestionColumnWidth);
        // The long names must have widened their column.
        EXPECT_GT(main.tableScore->columnWidth(1), MainDialog::kInfoColumnWidth);

        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        // Size and percentage in the name keep the pictures of different runs apart, as in
        // quiz_main_fit_1024x768_125.
        EXPECT_FALSE(
            saveGrab(shot, QStringLiteral("quiz_main_fit_%1_%2").arg(QString::fromLatin1(size)).arg(percent)).isEmpty());
    }
    // The font belongs to the whole application and would otherwise carry over into later tests of
    // this process.
    QApplication::setFont(desktopFont);
}

// Quizmark beside a desktop panel in the screen's bottom-right corner (made
// as the presenter makes its navigation panel): the maximised main dialog
// and the checking dialog over it keep their corners and controls clear of
// the panel, with and without a compositor.
#include "quizapp/CaptureAnswerCardDialog.h"
#include "quizapp/MainDialog.h"

#include "quiz_testsupport/QuizTestSupport.h"
#include "suite_testsupport/CornerPanel.h"
#include "suite_testsupport/OtherProgram.h"
#include "suite_testsupport/Screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace quiz_test;

namespace {

QString shotName(const char *step, bool composited)
{
    const QSize size = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("quiz_panel_clear_%1_%2x%3_%4")
        .arg(QLatin1String(step))
        .arg(size.width())
        .arg(size.height())
        .arg(composited ? QStringLiteral("composited") : QStringLiteral("plain"));
}

::testing::AssertionResult clearOfPanel(QWidget *panel, QWidget *shown, const char *what)
{
    QString why;
    if (suite_test::clearOfPanel(panel, shown, &why))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": " << why.toStdString();
}

void quizmarkStaysClearOfThePanel(bool composited)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    WindowManager wm;
    ASSERT_TRUE(wm.start());
    suite_test::CompositingManager compositor;
    if (composited)
        ASSERT_TRUE(compositor.start());
    std::unique_ptr<QWidget> panel = suite_test::showCornerPanel();
    // Mapped on the screen, as the X server says.
    ASSERT_TRUE(waitFor([&] { return !suite_test::nativeWindowOnScreen(panel->internalWinId()).isEmpty(); }, 30000));
    TempQuizFolders folders;
    ScopedEnv camera("SUITE_CAMERA", "virtual");
    FakeQuizServices fakes;

    MainDialog main(fakes.services());
    main.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, 30000));
    ASSERT_TRUE(waitFor([&] { return main.isMaximized(); }, 30000));
    EXPECT_TRUE(clearOfPanel(panel.get(), &main, "main dialog"));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), shotName("main", composited))
                     .isEmpty());

    // The checking dialog, over the main dialog as the test's start shows it.
    CaptureAnswerCardDialog *checking = main.checkingDialog();
    ASSERT_TRUE(checking);
    if (checking->parentWidget() != &main)
        checking->setParent(&main, checking->windowFlags() | Qt::Dialog);
    checking->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(checking, 30000));
    EXPECT_TRUE(clearOfPanel(panel.get(), checking, "checking dialog"));
    // All of it on the screen.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(suite_test::widgetOnScreen(checking)));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), shotName("checking", composited))
                     .isEmpty());
    checking->hide();
}

}  // namespace

// One window manager session per process: the two run as two programs.
#if PANEL_CLEAR_COMPOSITED
TEST(QuizPanelClear, MainAndCheckingDialogsStayClearOfThePanelWithACompositor)
{
    quizmarkStaysClearOfThePanel(true);
}
#else
TEST(QuizPanelClear, MainAndCheckingDialogsStayClearOfThePanel)
{
    quizmarkStaysClearOfThePanel(false);
}
#endif

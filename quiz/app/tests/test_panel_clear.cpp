// Quizmark beside a desktop panel in the screen's bottom-right corner (made
// as the presenter makes its navigation panel): the maximised main dialog
// and the checking dialog over it keep their corners and controls clear of
// the panel, with and without a compositor.
#include "quizapp/CaptureAnswerCardDialog.h"
#include "quizapp/MainDialog.h"

#include "quiz_testsupport/QuizTestSupport.h"
#include "suite_testsupport/PanelClear.h"
#include "suite_testsupport/Screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace quiz_test;

namespace {

QString shotName(const char *step, bool composited)
{
    return suite_test::panelClearShotName("quiz", step, composited);
}

void quizmarkStaysClearOfThePanel(bool composited)
{
    suite_test::PanelDesk desk;
    ASSERT_NO_FATAL_FAILURE(desk.start(composited));
    QWidget *panel = desk.panel.get();
    TempQuizFolders folders;
    ScopedEnv camera("SUITE_CAMERA", "virtual");
    FakeQuizServices fakes;

    MainDialog main(fakes.services());
    main.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, 30000));
    ASSERT_TRUE(waitFor([&] { return main.isMaximized(); }, 30000));
    EXPECT_TRUE(suite_test::keptClearOfPanel(panel, &main, "main dialog"));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), shotName("main", composited))
                     .isEmpty());

    // The checking dialog, over the main dialog as the test's start shows it.
    CaptureAnswerCardDialog *checking = main.checkingDialog();
    ASSERT_TRUE(checking);
    if (checking->parentWidget() != &main)
        checking->setParent(&main, checking->windowFlags() | Qt::Dialog);
    checking->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(checking, 30000));
    EXPECT_TRUE(suite_test::keptClearOfPanel(panel, checking, "checking dialog"));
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

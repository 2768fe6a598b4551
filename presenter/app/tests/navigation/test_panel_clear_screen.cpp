// Pictor's navigation panel on a real X display with a window manager: the
// window's controls never lie under the panel, in the maximised projection
// window, in full screen and in edit mode, with and without a compositor.
#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"
#include "pictor/Startup.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Screens.h"
#include "suite_testsupport/OtherProgram.h"
#include "suite_testsupport/PanelClear.h"

#include "presenter/ImageListWin.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace pictor_test;

namespace {

QString rectText(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Waits until `control` shows on the screen clear of the panel's frame, both
// taken from the X server.
::testing::AssertionResult shownClearOfPanel(QWidget *control, NavigationDialog *panel, const char *what)
{
    QRect place, frame;
    const bool clear = waitFor(
        [&] {
            place = suite_test::widgetOnScreen(control);
            frame = suite_test::nativeWindowOnScreen(panel->internalWinId());
            return !place.isEmpty() && !frame.isEmpty() && !place.intersects(frame);
        },
        20000);
    if (clear)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " at " << rectText(place).toStdString()
                                         << " under the panel at " << rectText(frame).toStdString();
}

// Every shown control of the program's windows other than the panel clear of
// the panel's frame, once the window manager has placed the windows.
::testing::AssertionResult controlsClearOfPanel(NavigationDialog *panel)
{
    QStringList under;
    const bool clear = waitFor(
        [&] {
            const QRect frame = suite_test::nativeWindowOnScreen(panel->internalWinId());
            under = suite_test::controlsOver(frame, panel);
            return !frame.isEmpty() && under.isEmpty();
        },
        20000);
    if (clear)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "under the panel: " << under.join(QStringLiteral(", ")).toStdString();
}

QString shotName(const char *step, bool composited)
{
    return suite_test::panelClearShotName("pictor", step, composited);
}

void controlsStayClearOfThePanel(bool composited)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TempUserFolders folders;
    WindowManager wm;
    ASSERT_TRUE(wm.start());
    CompositingManager compositor;
    if (composited) {
        ASSERT_TRUE(compositor.start());
    }
    FakeServices fakes;
    // A second camera: its buttons fill the bottom bar further.
    fakes.camera.secondIndex = 1;
    presenter::Services services = fakes.services();
    services.screen = nullptr;  // the real screen and its work area
    windowTitle = QStringLiteral("KELVARO Visualizer");

    auto window = std::make_unique<MainWindow>(services);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    auto *panel = qobject_cast<NavigationDialog *>(window->findChild<QWidget *>(QStringLiteral("navigationPanel")));
    ASSERT_TRUE(panel);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, 30000));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    // The maximised projection window: its bottom bar's Full Screen button.
    QToolButton *fullScreen = window->fullScreenBtn;
    ASSERT_TRUE(fullScreen);
    ASSERT_TRUE(waitFor([&] { return fullScreen->isVisible(); }, 20000));
    EXPECT_TRUE(shownClearOfPanel(fullScreen, panel, "Full Screen button"));
    EXPECT_TRUE(controlsClearOfPanel(panel));
    // The panel itself keeps its corner.
    const QRect frame = suite_test::nativeWindowOnScreen(panel->internalWinId());
    EXPECT_EQ(frame.right(), screen.right());
    EXPECT_EQ(frame.bottom(), screen.bottom());
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), shotName("projection", composited))
                     .isEmpty());

    // Full screen: the window manager gives the whole screen, the window
    // keeps the button out from under the panel itself.
    window->act_Fullscreen();
    ASSERT_TRUE(waitFor([&] { return suite_test::widgetOnScreen(window.get()).width() == screen.width(); }, 20000));
    EXPECT_TRUE(shownClearOfPanel(fullScreen, panel, "Full Screen button in full screen"));
    EXPECT_TRUE(controlsClearOfPanel(panel));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), shotName("fullscreen", composited))
                     .isEmpty());
    window->act_Fullscreen();
    ASSERT_TRUE(waitFor([&] { return !window->isFullScreen(); }, 20000));

    // Compare mode: the bottom bar is at its fullest.
    window->Enter_CompareMode();
    ASSERT_TRUE(waitFor([&] { return fullScreen->isVisible(); }, 20000));
    EXPECT_TRUE(shownClearOfPanel(fullScreen, panel, "Full Screen button in compare mode"));
    EXPECT_TRUE(controlsClearOfPanel(panel));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), shotName("compare", composited))
                     .isEmpty());

    // Edit mode: the image list.
    window->EnterEditMode();
    ASSERT_TRUE(namedChild<ImageListWin>(window, "imageListDock"));
    ASSERT_TRUE(waitFor([&] { return namedChild<ImageListWin>(window, "imageListDock")->isVisible(); }, 20000));
    EXPECT_TRUE(shownClearOfPanel(namedChild<ImageListWin>(window, "imageListDock"), panel, "image list"));
    EXPECT_TRUE(controlsClearOfPanel(panel));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), shotName("edit", composited))
                     .isEmpty());

    // Built again at once, as a restart for another language does, before the
    // window manager has given the old panel's strip back: the new panel
    // takes the corner, not the place beside that strip.
    window.reset();
    window = std::make_unique<MainWindow>(services);
    panel = qobject_cast<NavigationDialog *>(window->findChild<QWidget *>(QStringLiteral("navigationPanel")));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->geometry().right(), screen.right());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, 30000));
    EXPECT_TRUE(waitFor(
        [&] { return suite_test::nativeWindowOnScreen(panel->internalWinId()).right() == screen.right(); }, 20000));
    EXPECT_TRUE(controlsClearOfPanel(panel));
    window.reset();
}

}  // namespace

// One window manager session per process: the two run as two programs.
#if PANEL_CLEAR_COMPOSITED
TEST(PanelClearScreen, PictorsControlsStayClearOfThePanelWithACompositor)
{
    controlsStayClearOfThePanel(true);
}
#else
TEST(PanelClearScreen, PictorsControlsStayClearOfThePanel)
{
    controlsStayClearOfThePanel(false);
}
#endif

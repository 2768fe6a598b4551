// The scanner maximised beside a desktop panel in the screen's bottom-right
// corner (made as the presenter makes its navigation panel): the image list
// and every bar stay clear of the panel, in the scan layout and in the
// projection's floating bars, with and without a compositor.
#include "WindowFixture.h"

#include "scanner/DiagramScene.h"

#include "suite_testsupport/PanelClear.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

using scanner_test::saveGrab;
using scanner_test::waitFor;

namespace {

QString shotName(const char *step, bool composited)
{
    return suite_test::panelClearShotName("scanner", step, composited);
}

void scannerStaysClearOfThePanel(bool composited)
{
    suite_test::PanelDesk desk;
    ASSERT_NO_FATAL_FAILURE(desk.start(composited));
    QWidget *panel = desk.panel.get();

    WindowFixture fx;
    auto w = fx.makeWindow();
    w->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 30000));
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown && w->isMaximized(); }, 60000));

    // The scan layout: the image list down the right-hand side.
    auto *imageList = w->findChild<QWidget *>(QStringLiteral("imageList"));
    ASSERT_TRUE(imageList);
    ASSERT_TRUE(waitFor([&] { return imageList->isVisible(); }, 10000));
    EXPECT_TRUE(suite_test::keptClearOfPanel(panel, imageList, "scan layout"));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), shotName("scan", composited))
                     .isEmpty());

    // The projection, by the user's click: a frameless window, its drawing
    // bar floating at the right edge with "Scan Settings" and "Exit" at its
    // foot.
    ASSERT_TRUE(scanner_test::clickVisible(w->barWidget("projectionModeButton")));
    auto *drawBar = w->findChild<QToolBar *>(QStringLiteral("drawToolBar"));
    ASSERT_TRUE(drawBar);
    ASSERT_TRUE(waitFor([&] { return drawBar->isVisible() && w->cameraScene()->firstFrameShown; }, 60000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(drawBar->window(), 30000));
    for (const char *name : {"scanSettingsAct", "exitAct"}) {
        QWidget *button = drawBar->widgetForAction(w->action(QLatin1String(name)));
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(suite_test::keptClearOfPanel(panel, button, name));
    }
    EXPECT_TRUE(suite_test::keptClearOfPanel(panel, drawBar, "projection"));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                          shotName("projection", composited))
                     .isEmpty());
    w.reset();
}

}  // namespace

// One window manager session per process: the two run as two programs.
#if PANEL_CLEAR_COMPOSITED
TEST(ScannerPanelClear, ListAndBarsStayClearOfThePanelWithACompositor)
{
    scannerStaysClearOfThePanel(true);
}
#else
TEST(ScannerPanelClear, ListAndBarsStayClearOfThePanel)
{
    scannerStaysClearOfThePanel(false);
}
#endif

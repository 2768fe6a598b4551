// The scanner maximised beside a desktop panel in the screen's bottom-right
// corner (made as the presenter makes its navigation panel): the image list
// and every bar stay clear of the panel, in the scan layout and in the
// projection's floating bars, with and without a compositor.
#include "WindowFixture.h"

#include "scanner/DiagramScene.h"

#include "suite_testsupport/CornerPanel.h"
#include "suite_testsupport/OtherProgram.h"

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
    const QSize size = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("scanner_panel_clear_%1_%2x%3_%4")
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

void scannerStaysClearOfThePanel(bool composited)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    scanner_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    scanner_test::CompositingManager compositor;
    if (composited)
        ASSERT_TRUE(compositor.start());
    std::unique_ptr<QWidget> panel = suite_test::showCornerPanel();
    // Mapped on the screen, as the X server says.
    ASSERT_TRUE(waitFor([&] { return !suite_test::nativeWindowOnScreen(panel->internalWinId()).isEmpty(); }, 30000));

    WindowFixture fx;
    auto w = fx.makeWindow();
    w->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 30000));
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown && w->isMaximized(); }, 60000));

    // The scan layout: the image list down the right-hand side.
    auto *imageList = w->findChild<QWidget *>(QStringLiteral("imageList"));
    ASSERT_TRUE(imageList);
    ASSERT_TRUE(waitFor([&] { return imageList->isVisible(); }, 10000));
    EXPECT_TRUE(clearOfPanel(panel.get(), imageList, "scan layout"));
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
        EXPECT_TRUE(clearOfPanel(panel.get(), button, name));
    }
    EXPECT_TRUE(clearOfPanel(panel.get(), drawBar, "projection"));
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

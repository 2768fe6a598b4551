// The 16-pane compare layout on a real X display (xvfb), grabbed into
// build*/screenshots/: sixteen dark panes between 2-pixel handles, the
// focused one framed in red.
#include "presenter/CaptureCameraSource.h"
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"
#include "pictor/QMyView.h"
#include "presenter/WorkModes.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/WindowViews.h"
#include "pictor_testsupport/Pictures.h"
#include "pictor_testsupport/Screens.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace pictor_test;

namespace {

bool isFocusRed(QRgb c)
{
    return qAbs(qRed(c) - 186) <= 3 && qGreen(c) <= 3 && qBlue(c) <= 3;
}

bool isDark(QRgb c)
{
    return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40;
}

// The frame of a rectangle, one pixel wide.
QVector<QRect> edges(const QRect &r)
{
    return {QRect(r.left(), r.top(), r.width(), 1), QRect(r.left(), r.bottom(), r.width(), 1),
            QRect(r.left(), r.top(), 1, r.height()), QRect(r.right(), r.top(), 1, r.height())};
}

}  // namespace

TEST(PanesScreen, SixteenPaneCompareModeShowsEveryPaneAndTheFocusFrame)
{
    TempUserFolders folders;
    VirtualCameraServices live;
    live.usePrimaryScreen();

    MainWindow window(live.services());
    ASSERT_FALSE(window.noCameraStop());
    // No window manager here to maximise it: the whole screen by hand.
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));
    // The start's camera reopening is over before the compare mode.
    ASSERT_TRUE(waitFor([&] { return !window.cameraReopening().pending; }, 10000));

    window.Enter_CompareMode();
    window.compare16Btn->setChecked(true);
    window.Enter_CompareMode_16();
    window.mouseToolAct->setChecked(true);
    ASSERT_EQ(window.currentWorkMode(), presenter::CompareMode);
    ASSERT_EQ(window.focusedPane(), 1);

    // Sixteen panes laid out and pane 1's frame painted.
    QVector<QRect> panes;
    auto laidOut = [&] {
        panes.clear();
        for (int p = 1; p <= 16; ++p) {
            pictor::QMyView *view = paneViewOf(&window, p);
            if (!view || !view->isVisible())
                return false;
            panes << inWindow(view, &window);
        }
        return panes.size() == 16 && panes[2].left() > panes[0].right() && panes[1].top() > panes[0].bottom();
    };
    ASSERT_TRUE(waitFor(laidOut, 30000));
    QImage first;
    auto framed = [&](int pane, QImage &image) {
        image = grab(&window).convertToFormat(QImage::Format_RGB32);
        for (const QRect &edge : edges(panes[pane - 1]))
            if (pixelShare(image, edge, isFocusRed) <= 0.9)
                return false;
        return true;
    };
    waitFor([&] { return framed(1, first); }, 30000);
    EXPECT_FALSE(saveGrab(first, QStringLiteral("pictor_compare_16_pane1")).isEmpty());

    auto *container = namedChild<QSplitter>(&window, "paneContainer");
    ASSERT_NE(container, nullptr);
    // Sixteen panes of one size, 2 pixels apart, four by four.
    for (const QRect &pane : panes) {
        EXPECT_NEAR(pane.width(), panes[0].width(), 1);
        EXPECT_NEAR(pane.height(), panes[0].height(), 1);
    }
    EXPECT_EQ(panes[2].left() - panes[0].right() - 1, 2);   // pane 3 right of pane 1
    EXPECT_EQ(panes[1].top() - panes[0].bottom() - 1, 2);   // pane 2 below pane 1
    EXPECT_EQ(panes[8].left() - panes[2].right() - 1, 2);   // pane 9 right of pane 3
    EXPECT_EQ(panes[4].top() - panes[1].bottom() - 1, 2);   // pane 5 below pane 2

    // The focused pane is framed in red; the others are not; the panes are dark.
    for (const QRect &edge : edges(panes[0]))
        EXPECT_GT(pixelShare(first, edge, isFocusRed), 0.9);
    for (int p : {2, 5, 11, 16})
        for (const QRect &edge : edges(panes[p - 1]))
            EXPECT_LT(pixelShare(first, edge, isFocusRed), 0.1) << p;
    for (int p = 1; p <= 16; ++p) {
        const QRect corner(panes[p - 1].topLeft() + QPoint(4, 4), QSize(20, 20));
        EXPECT_GT(pixelShare(first, corner, isDark), 0.9) << p;
    }
    // The handles between the panes are not the panes' dark background.
    const QRect handle(panes[0].right() + 1, panes[0].top() + 30, 2, 40);
    EXPECT_LT(pixelShare(first, handle, isDark), 0.5);

    // Focus moves to pane 7 (row 3, column 2): its frame is red, pane 1's no longer.
    window.FocusToView(container->mapTo(&window, container->mapFromGlobal(
                                                     paneViewOf(&window, 7)->mapToGlobal(QPoint(30, 30)))));
    EXPECT_EQ(window.focusedPane(), 7);
    QImage second;
    waitFor([&] { return framed(7, second); }, 30000);
    EXPECT_FALSE(saveGrab(second, QStringLiteral("pictor_compare_16_pane7")).isEmpty());
    for (const QRect &edge : edges(panes[6]))
        EXPECT_GT(pixelShare(second, edge, isFocusRed), 0.9);
    for (const QRect &edge : edges(panes[0]))
        EXPECT_LT(pixelShare(second, edge, isFocusRed), 0.1);
    window.close();
}

// The projection bars over the window, and the drawing layer over them, on
// the screen (the floating bars are windows of their own: a screen grab).
TEST(PanesScreen, ProjectionBarsStandOnTheStatusBarAndTheLayerCoversThePanes)
{
    TempUserFolders folders;
    // A window manager keeps the bars above the layer.
    WindowManager wm;
    ASSERT_TRUE(wm.start());
    VirtualCameraServices live;
    QScreen *screen = QGuiApplication::primaryScreen();
    live.usePrimaryScreen();

    MainWindow window(live.services());
    ASSERT_FALSE(window.noCameraStop());
    // Shown as main shows it (a frameless window set to the screen's size
    // would be raised above the bars as a full-screen one).
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));
    window.Enter_Projection_pictureMode();
    ASSERT_EQ(window.currentWorkMode(), presenter::PictureMode);
    window.ShowProjectionBottomBar(true);
    window.ShowProjectionRightBar(true);
    window.ShowProjectionLeftBar(true);

    // The window manager places the bars when it gets to them: wait for them
    // to stand side by side, bottoms on the status bar's top edge.
    QRect pointer, tools, status;
    auto placed = [&] {
        pointer = window.pointerBarDock.frameGeometry();
        tools = window.toolsBarDock.frameGeometry();
        status = QRect(window.statusBar->mapToGlobal(QPoint(0, 0)), window.statusBar->size());
        return window.pointerBarDock.isVisible() && window.toolsBarDock.isVisible()
            && tools.left() == pointer.right() + 1 && pointer.bottom() + 1 == status.top()
            && tools.bottom() + 1 == status.top();
    };
    waitFor(placed, 30000);
    EXPECT_EQ(tools.left(), pointer.right() + 1);
    EXPECT_EQ(pointer.bottom() + 1, status.top());
    EXPECT_EQ(tools.bottom() + 1, status.top());
    // The bars' tools are painted there (not the panes' black, not the window's red).
    auto plain = [](QRgb c) { return (qRed(c) < 30 && qGreen(c) < 30 && qBlue(c) < 30) || c == qRgb(193, 0, 0); };
    QImage bars;
    auto painted = [&] {
        bars = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        return pixelShare(bars, pointer.intersected(bars.rect()), plain) < 0.9;
    };
    waitFor(painted, 30000);
    EXPECT_FALSE(saveGrab(bars, QStringLiteral("pictor_projection_bars")).isEmpty());
    EXPECT_LT(pixelShare(bars, pointer.intersected(bars.rect()), plain), 0.9);

    // The drawing layer takes the mouse, then lets it through: still shown.
    window.ShowViewForDrawing(true);
    EXPECT_TRUE(waitFor([&] { return namedChild<QDockWidget>(&window, "layerDock")->isVisible(); }, 30000));
    window.TransViewForDrawing(true);
    EXPECT_TRUE(waitFor(
        [&] {
            return namedChild<QDockWidget>(&window, "layerDock")->isVisible()
                && namedChild<QDockWidget>(&window, "layerDock")->windowFlags().testFlag(Qt::WindowTransparentForInput);
        },
        30000));
    EXPECT_TRUE(namedChild<QDockWidget>(&window, "layerDock")->isVisible());
    EXPECT_TRUE(namedChild<QDockWidget>(&window, "layerDock")->windowFlags().testFlag(Qt::WindowTransparentForInput));
    // Nothing but the window, its bars and the layer is on the screen (no
    // control popped up as a window of its own).
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && !top->graphicsProxyWidget()) {  // pane tool bars live in the scenes
            EXPECT_TRUE(top == &window || top == namedChild<QDockWidget>(&window, "layerDock") || top == &window.pointerBarDock
                        || top == &window.toolsBarDock || top == namedChild<NavigationDialog>(&window, "navigationPanel"))
                << top->objectName().toStdString();
        }
    const QImage layered = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(saveGrab(layered, QStringLiteral("pictor_projection_layer_click_through")).isEmpty());
    window.ShowViewForDrawing(false);
    window.close();
    wm.stop();
}

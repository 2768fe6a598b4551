// The floating bars of the projection modes and the drawing layer's states.
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"
#include "pictor/QMyView.h"
#include "pictor_testsupport/WindowTest.h"

#include "presenter/ImageListWin.h"
#include "presenter/WorkModes.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsRectItem>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace pictor_test;

namespace {

// QIcon has no comparison of its own, so icons are compared by their pixels. One fixed size and
// one format keep two renderings of the same picture equal.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Gives each test a shown 1280 x 800 main window on a 1920 x 1080 screen. Most expected positions
// follow from these figures and the bars' height of 594: a top of 446 over the desktop, and 206
// less the status bar over the window.
class ProjectionTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();  // 1920 x 1080, 40-pixel task bar
        buildShown(QSize(1280, 800));
    }
    // A hidden widget keeps its last height, so height() alone would still count a status bar that
    // takes no room.
    int statusHeight() const { return window->statusBar->isHidden() ? 0 : window->statusBar->height(); }
};

TEST_F(ProjectionTest, DesktopModeBarsStandOnTheTaskBar)
{
    window->setWorkModeOnly(presenter::DesktopMode);
    window->ShowProjectionRightBar(true);
    EXPECT_TRUE(window->pointerBarDock.isVisible());
    // 1080 - 594 - 40 = 446: the bar stands on the task bar, and the window's height of 800 plays
    // no part.
    EXPECT_EQ(window->pointerBarDock.pos(), QPoint(0, 446));
    EXPECT_EQ(window->pointerBarDock.height(), 594);
    EXPECT_TRUE(window->pointerBarDock.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->pointerBarDock.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->pointerBarDock.testAttribute(Qt::WA_TranslucentBackground));

    // Checked beforehand so that the last two lines can fail: opening the tools bar has to close
    // the image list and release its button, since both use the place beside the pointer bar.
    window->imageListBtn->setChecked(true);
    window->ShowProjectionLeftBar(true);
    EXPECT_TRUE(window->toolsBarDock.isVisible());
    EXPECT_EQ(window->toolsBarDock.pos(), QPoint(window->pointerBarDock.width(), 446));
    // With a width of 0 the position check above would also hold for two bars lying on top of each
    // other.
    EXPECT_GT(window->pointerBarDock.width(), 0);
    EXPECT_EQ(window->toolsBarDock.height(), 594);
    EXPECT_TRUE(window->toolsBarDock.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window->extensionAct->text(), QStringLiteral("Contraction"));
    EXPECT_EQ(iconImage(window->extensionAct->icon()), iconImage(QIcon(QStringLiteral(":/images/Contraction.png"))));
    EXPECT_FALSE(namedChild<ImageListWin>(window, "projectionImageList")->isVisible());
    EXPECT_FALSE(window->imageListBtn->isChecked());
}

TEST_F(ProjectionTest, ProjectionModeBarsStandOnTheWindowsBottomEdge)
{
    for (int mode : {4, 5, 6, 9}) {
        SCOPED_TRACE(mode);
        window->setWorkModeOnly(mode);
        // The status bar is switched before the side bars are shown, because their top depends on
        // its height. The second half repeats both calls after hiding it and expects 800 - 594 =
        // 206.
        window->ShowProjectionBottomBar(true);
        window->ShowProjectionRightBar(true);
        window->ShowProjectionLeftBar(true);
        // If the status bar had no height, both halves of the round would expect the same top and
        // prove nothing about it.
        ASSERT_GT(statusHeight(), 0);
        EXPECT_EQ(window->pointerBarDock.y(), 800 - 594 - statusHeight());
        EXPECT_EQ(window->toolsBarDock.y(), 800 - 594 - statusHeight());

        window->ShowProjectionBottomBar(false);
        window->ShowProjectionRightBar(true);
        window->ShowProjectionLeftBar(true);
        EXPECT_EQ(window->pointerBarDock.y(), 800 - 594);
        EXPECT_EQ(window->toolsBarDock.y(), 800 - 594);
    }
    window->ShowProjectionRightBar(false);
    window->ShowProjectionLeftBar(false);
    EXPECT_FALSE(window->pointerBarDock.isVisible());
    EXPECT_FALSE(window->toolsBarDock.isVisible());
    // isHidden() reports a widget's own state and not that of its parent. The tool bars must
    // therefore be hidden themselves, not just be out of sight inside a hidden dock.
    EXPECT_TRUE(window->pointerBar->isHidden());
    EXPECT_TRUE(window->toolsBar->isHidden());
    EXPECT_EQ(window->extensionAct->text(), QStringLiteral("Extension"));
}

// The bars may be sized after they were placed: the window manager
// maximises the window late and the icons grow with it, and the pointer
// bar's own layout or the window manager then widen it. The tools bar and
// the image list stay right beside it, not over it.
TEST_F(ProjectionTest, TheBarsBesideThePointerBarFollowItsWidth)
{
    window->setWorkModeOnly(presenter::PictureMode);
    // At 260 pixels the window is lower than the 594-pixel bar, so the icons have to shrink and
    // the pointer bar gets narrow. That leaves room for it to widen when the window grows again.
    window->resize(1280, 260);
    QCoreApplication::processEvents();
    window->ShowProjectionBottomBar(false);
    window->ShowProjectionRightBar(true);
    window->ShowProjectionLeftBar(true);
    // Lets the pending layout and resize events run, so that the width noted next is the settled
    // one.
    QCoreApplication::processEvents();
    const int narrow = window->pointerBarDock.width();
    ASSERT_EQ(window->toolsBarDock.x(), narrow);

    window->resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->pointerBarDock.width() > narrow; }, 30000))
        << "the icons did not grow with the window";
    // The status bar is hidden here, so the dock's bottom is the window's bottom edge, and its top
    // is 800 less its own height.
    EXPECT_EQ(window->toolsBarDock.pos(), QPoint(window->pointerBarDock.width(), 800 - window->toolsBarDock.height()));

    // Widened later, after everything was placed: the dock's own layout
    // takes the bigger icons in its own time (under X11 the window manager
    // too confirms a new size late).
    auto *list = namedChild<ImageListWin>(window, "projectionImageList");
    // The list has not been opened in this test, yet its position has to follow the pointer bar as
    // well.
    ASSERT_NE(list, nullptr);
    // Both tops are noted because a wider pointer bar may only push its neighbours sideways.
    const int listY = list->y();
    const int toolsY = window->toolsBarDock.y();
    const int before = window->pointerBarDock.width();
    const int side = window->pointerBar->iconSize().width();
    // Icons 16 pixels larger widen the bar without any resize of the window, so the neighbours
    // have to react to the bar's own change of width.
    window->pointerBar->setIconSize(QSize(side + 16, side + 16));
    int widened = before;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The width is kept at the moment it is seen to grow. Reading it again later could
            // give the smaller value, once the window has fitted the icons back.
            widened = window->pointerBarDock.width();
            return widened > before;
        },
        30000))
        << "the pointer bar did not widen";
    // (The window fits the icons back to its room soon after: the bars are
    // checked at the widened size.)
    static_cast<void>(
        QTest::qWaitFor([&] { return window->toolsBarDock.x() == widened && list->x() == widened; }, 5000));
    // The result of the wait above is dropped on purpose: on a timeout these two checks fail and
    // print the positions actually found.
    EXPECT_EQ(window->toolsBarDock.pos(), QPoint(widened, toolsY));
    EXPECT_EQ(list->pos(), QPoint(widened, listY));
}

TEST_F(ProjectionTest, ExtensionTogglesTheToolsBar)
{
    window->setWorkModeOnly(presenter::PictureMode);
    // Starts from a closed tools bar, so the first hideToolbar() call opens it and the second
    // closes it. The action's text names the next step: Contraction while the bar is open,
    // Extension while it is closed.
    window->ShowProjectionLeftBar(false);
    window->hideToolbar();
    EXPECT_TRUE(window->toolsBarDock.isVisible());
    EXPECT_EQ(window->extensionAct->text(), QStringLiteral("Contraction"));
    window->hideToolbar();
    EXPECT_FALSE(window->toolsBarDock.isVisible());
    EXPECT_EQ(window->extensionAct->text(), QStringLiteral("Extension"));
    EXPECT_EQ(iconImage(window->extensionAct->icon()), iconImage(QIcon(QStringLiteral(":/images/Extension.png"))));
}

TEST_F(ProjectionTest, BottomBarShowsTheCameraPanelInPlaceOfTheInfoLabel)
{
    window->ShowProjectionBottomBar(false);
    EXPECT_TRUE(window->statusBar->isHidden());
    // Shown by hand so that the check below can fail: the label has to be hidden by the call that
    // brings up the status bar.
    window->statusInfoLabel->show();
    window->ShowProjectionBottomBar(true);
    EXPECT_FALSE(window->statusBar->isHidden());
    EXPECT_TRUE(window->statusInfoLabel->isHidden());
    for (const char *name :
         {"exposureSlider", "autoExposureCheck", "exposureValueLabel", "exposureLabel", "autoLabel", "brightnessSlider",
          "contrastSlider", "saturationSlider", "sharpnessSlider", "gainSlider", "brightnessIcon", "contrastIcon",
          "saturationIcon", "sharpnessIcon", "gainIcon", "defaultBtn", "focusBtn"}) {
        QWidget *w = namedChild<QWidget>(window, name);
        // The name goes into the message because a missing control would otherwise give no hint
        // which one of the list it was.
        ASSERT_NE(w, nullptr) << name;
        EXPECT_FALSE(w->isHidden()) << name;
    }
}

TEST_F(ProjectionTest, RightBarFoldsToAStripAndBackTwice)
{
    window->setWorkModeOnly(presenter::PictureMode);
    window->ShowProjectionRightBar(true);
    const QRect unfolded = window->pointerBarDock.geometry();
    const QImage up = iconImage(QIcon(QStringLiteral(":/images/up.png")));
    const QImage down = iconImage(QIcon(QStringLiteral(":/images/down.png")));
    // If the pictures could not be loaded, both images would be equally empty and every icon check
    // below would pass without meaning.
    ASSERT_NE(up, down);
    // The second round shows that unfolding leaves nothing behind: the bar must fold from the
    // restored geometry and come back to the same rectangle.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        window->RightBar_UpDown();
        const QRect folded = window->pointerBarDock.geometry();
        // 1039 - 31 = 1008, so the 32-pixel strip ends on row 1039, just above the task bar. The
        // fold goes to the bottom of the screen's available area, not to that of the window.
        EXPECT_EQ(folded.top(), 1039 - 31);
        EXPECT_EQ(folded.height(), 32);
        EXPECT_EQ(folded.left(), unfolded.left());
        EXPECT_EQ(folded.width(), unfolded.width());
        // Equal minimum and maximum heights pin the strip. Unfolding has to set both back to 594,
        // as Qt would otherwise hold the dock at 32 pixels whatever geometry it is given.
        EXPECT_EQ(window->pointerBarDock.minimumHeight(), 32);
        EXPECT_EQ(window->pointerBarDock.maximumHeight(), 32);
        EXPECT_EQ(iconImage(window->rightBarToggleBtn->icon()), up);

        window->RightBar_UpDown();
        EXPECT_EQ(window->pointerBarDock.geometry(), unfolded);
        EXPECT_EQ(window->pointerBarDock.minimumHeight(), 594);
        EXPECT_EQ(window->pointerBarDock.maximumHeight(), 594);
        EXPECT_EQ(iconImage(window->rightBarToggleBtn->icon()), down);
    }
}

TEST_F(ProjectionTest, ImageListToggles)
{
    window->setWorkModeOnly(presenter::PictureMode);
    window->ShowProjectionRightBar(true);
    window->ShowProjectionLeftBar(true);
    // Checked first so that opening the list can be seen to release the tool.
    window->moveToolAct->setChecked(true);
    window->ShowProjectionImageList();
    ImageListWin *list = namedChild<ImageListWin>(window, "projectionImageList");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->size(), QSize(140, 594));
    // The list takes the place of the tools bar: the same x beside the pointer bar and the same
    // top above the status bar. That is why the tools bar must be gone a few lines below.
    EXPECT_EQ(list->pos(), QPoint(window->pointerBarDock.width(), 800 - 594 - statusHeight()));
    EXPECT_TRUE(list->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(list->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(window->toolsBarDock.isVisible());
    EXPECT_FALSE(window->moveToolAct->isChecked());
    EXPECT_FALSE(namedChild<QDockWidget>(window, "layerDock")->isVisible());

    window->ShowProjectionImageList();
    EXPECT_FALSE(list->isVisible());
    window->ShowProjectionImageList();
    EXPECT_TRUE(list->isVisible());
}

TEST_F(ProjectionTest, ProjectBarRunsOncePerStart)
{
    window->Enter_Projection_whiteBoardMode();
    window->ShowProjectionRightBar(false);
    // Starting the mode leaves the bars due but not yet shown. Calling ShowProjectBar() directly
    // stands in for that later moment, and it must also clear the due state so that it does not
    // run again for this start.
    ASSERT_TRUE(window->projectionBarsDue());
    window->ShowProjectBar();
    EXPECT_TRUE(window->pointerBarDock.isVisible());
    EXPECT_FALSE(window->projectionBarsDue());
}

// The floating bars come up a moment after a projection mode starts: a mode
// without them entered meanwhile (a capture opened in the edit mode at once,
// the desktop chosen on the panel) keeps them hidden when the moment comes.
TEST_F(ProjectionTest, BarsDueFromALeftModeNeverShowInTheNextMode)
{
    // Holds a name for the failure trace and the member function that enters the mode, so that the
    // two tables can be crossed: four starts times four followers make 16 pairs.
    struct Step {
        const char *name;
        void (MainWindow::*enter)();
    };
    const Step projection[] = {{"camera", &MainWindow::Enter_Projection_cameraMode},
                               {"whiteboard", &MainWindow::Enter_Projection_whiteBoardMode},
                               {"picture", &MainWindow::Enter_Projection_pictureMode},
                               {"compare", &MainWindow::Enter_CompareMode}};
    const Step without[] = {{"edit", &MainWindow::EnterEditMode},
                            {"scan", &MainWindow::EnterScanMode},
                            {"manage", &MainWindow::EnterManageMode},
                            {"desktop", &MainWindow::EnterDesktopMode}};
    for (const Step &from : projection) {
        for (const Step &to : without) {
            SCOPED_TRACE(std::string(from.name) + " then " + to.name);
            (window.get()->*from.enter)();
            // Without bars still due, the rest of the round would pass for the wrong reason.
            ASSERT_TRUE(window->projectionBarsDue());
            // No event is handled in between: the bars are still due.
            (window.get()->*to.enter)();
            ASSERT_FALSE(window->pointerBarDock.isVisible());
            // The due state has to end even though nothing is shown. Waiting for that makes the
            // next two checks meaningful, because they look after the moment has passed and not
            // before it.
            ASSERT_TRUE(waitFor([&] { return !window->projectionBarsDue(); }, 10000));
            EXPECT_FALSE(window->pointerBarDock.isVisible());
            EXPECT_FALSE(window->toolsBarDock.isVisible());
        }
    }
    // A projection mode left alone still shows its bars.
    window->Enter_Projection_whiteBoardMode();
    ASSERT_TRUE(window->projectionBarsDue());
    // The counterpart to the 16 pairs: it rules out that the bars stayed hidden there just because
    // they never come up at all.
    EXPECT_TRUE(waitFor([&] { return window->pointerBarDock.isVisible(); }));
}

TEST_F(ProjectionTest, ExitHidesTheFontBarAndClosesTheWindow)
{
    // Shown by hand first, otherwise its being hidden after the exit would prove nothing.
    window->fontBarDock.show();
    window->exit_Projection();
    EXPECT_FALSE(window->fontBarDock.isVisible());
    EXPECT_FALSE(window->isVisible());
}

// Adds picture mode with pane 1 focused and one item on the drawing layer. The item's enabled
// state tells the tests whether the layer's drawings react to input.
class DrawingLayerTest : public ProjectionTest {
protected:
    void SetUp() override
    {
        ProjectionTest::SetUp();
        window->setWorkModeOnly(presenter::PictureMode);
        window->ShowViews(1);
        window->FocusToView1();
        item = new QGraphicsRectItem(0, 0, 40, 40);
        // The scene takes ownership of the item, so the fixture keeps a plain pointer and must not
        // delete it.
        window->drawingLayerScene()->addItem(item);
    }
    QGraphicsRectItem *item = nullptr;
};

TEST_F(DrawingLayerTest, HiddenInputClickThroughTwiceAndInputAgain)
{
    // Hidden.
    window->ShowViewForDrawing(false);
    EXPECT_FALSE(namedChild<QDockWidget>(window, "layerDock")->isVisible());
    EXPECT_EQ(window->activeScene(), window->paneScene(1));
    EXPECT_EQ(window->activeView(), paneViewOf(window, 1));
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(window->mouseToolAct->isChecked());
    EXPECT_EQ(window->drawingLayerScene()->mode(), AnnotatingScene::MoveMode);
    // The flags are kept as a number to compare the whole style at the end, not just the
    // click-through bit.
    const int before = int(namedChild<QDockWidget>(window, "layerDock")->windowFlags());
    EXPECT_FALSE(namedChild<QDockWidget>(window, "layerDock")->windowFlags().testFlag(Qt::WindowTransparentForInput));

    // Taking input.
    namedChild<QToolButton>(window, "ellipseBtn")->setChecked(true);
    // The ellipse tool was chosen before the layer opened and must stay chosen, while the mouse
    // tool is released. Click-through does the reverse: it checks the mouse tool and clears the
    // ellipse.
    window->ShowViewForDrawing(true);
    EXPECT_TRUE(namedChild<QDockWidget>(window, "layerDock")->isVisible());
    EXPECT_EQ(namedChild<QDockWidget>(window, "layerDock")->widget(), layerViewOf(window));
    EXPECT_EQ(window->activeScene(), window->drawingLayerScene());
    EXPECT_EQ(window->activeView(), layerViewOf(window));
    // Focus and active view are separate: the layer now receives the drawing, but pane 1 stays the
    // remembered pane to return to.
    EXPECT_EQ(window->focusedPane(), 1);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(window->drawingLayerScene()->inputBlocked());
    EXPECT_FALSE(window->mouseToolAct->isChecked());
    EXPECT_TRUE(namedChild<QToolButton>(window, "ellipseBtn")->isChecked());
    EXPECT_FALSE(window->compareCameraBtn->isEnabled());
    EXPECT_FALSE(window->compareImageBtn->isEnabled());
    EXPECT_FALSE(window->compareCaptureBtn->isEnabled());
    // The layer starts at the window's corner and ends above the status bar, so the bar's controls
    // stay uncovered.
    EXPECT_EQ(namedChild<QDockWidget>(window, "layerDock")->geometry(),
              QRect(window->pos(), QSize(1280, 800 - window->statusBar->height())));
    EXPECT_EQ(window->drawingLayerScene()->sceneRect(),
              QRectF(0, 0, layerViewOf(window)->width(), layerViewOf(window)->height()));
    EXPECT_TRUE(window->pointerBarDock.isVisible());

    // Click-through, twice.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The second call meets a layer that is already click-through. It must not take that state
        // for the original style, or input could not be restored afterwards.
        window->TransViewForDrawing(true);
        EXPECT_TRUE(namedChild<QDockWidget>(window, "layerDock")->isVisible());
        EXPECT_TRUE(namedChild<QDockWidget>(window, "layerDock")->windowFlags().testFlag(Qt::WindowTransparentForInput));
        EXPECT_EQ(window->activeScene(), window->paneScene(1));
        EXPECT_EQ(window->activeView(), paneViewOf(window, 1));
        EXPECT_EQ(window->focusedPane(), 1);
        EXPECT_FALSE(item->isEnabled());
        EXPECT_TRUE(window->drawingLayerScene()->inputBlocked());
        EXPECT_TRUE(window->mouseToolAct->isChecked());
        EXPECT_FALSE(namedChild<QToolButton>(window, "ellipseBtn")->isChecked());
    }

    // Taking input again: the style from before the first click-through.
    window->ShowViewForDrawing(true);
    EXPECT_TRUE(namedChild<QDockWidget>(window, "layerDock")->isVisible());
    // Exactly the flags noted at the start, so neither of the two click-through calls has left a
    // trace in the window style.
    EXPECT_EQ(int(namedChild<QDockWidget>(window, "layerDock")->windowFlags()), before);
    EXPECT_EQ(window->activeScene(), window->drawingLayerScene());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(window->drawingLayerScene()->inputBlocked());
    EXPECT_FALSE(window->mouseToolAct->isChecked());

    window->ShowViewForDrawing(false);
    EXPECT_FALSE(namedChild<QDockWidget>(window, "layerDock")->isVisible());
    // The compare buttons are disabled only while the layer is in use, so hiding it has to give
    // them back.
    EXPECT_TRUE(window->compareCameraBtn->isEnabled());
    EXPECT_EQ(window->activeScene(), window->paneScene(1));
}

TEST_F(DrawingLayerTest, TheLayerGivesTheFocusBackToItsPane)
{
    window->setWorkModeOnly(presenter::CompareMode);
    window->ShowViews(4);
    // A pane other than 1 is needed here, because pane 1 is also the fallback and would hide a
    // forgotten focus.
    window->FocusToView3();
    window->ShowViewForDrawing(true);
    EXPECT_EQ(window->focusedPane(), 3);
    // While the layer takes input no pane has a frame, not even pane 3, although focusedPane()
    // still names it.
    for (int pane = 1; pane <= 16; ++pane)
        EXPECT_EQ(paneViewOf(window, pane)->styleSheet(), QStringLiteral("border: 0px")) << pane;
    window->ShowViewForDrawing(false);
    EXPECT_EQ(window->activeScene(), window->paneScene(3));
    EXPECT_EQ(paneViewOf(window, 3)->styleSheet(), QStringLiteral("border: 1px solid rgba(186, 0, 0, 100%)"));

    // Taking input twice forgets the pane: pane 1 comes back without a frame.
    window->ShowViewForDrawing(true);
    window->ShowViewForDrawing(true);
    // 0 stands for no pane. With nothing to return to, hiding the layer falls back to pane 1's
    // scene and view but draws no frame around it.
    EXPECT_EQ(window->focusedPane(), 0);
    window->ShowViewForDrawing(false);
    EXPECT_EQ(window->activeScene(), window->paneScene(1));
    EXPECT_EQ(window->activeView(), paneViewOf(window, 1));
    for (int pane = 1; pane <= 16; ++pane)
        EXPECT_EQ(paneViewOf(window, pane)->styleSheet(), QStringLiteral("border: 0px")) << pane;
}

TEST_F(DrawingLayerTest, OverTheDesktopTheLayerCoversTheScreenAboveTheTaskBar)
{
    window->setWorkModeOnly(presenter::DesktopMode);
    window->ShowViewForDrawing(true);
    // 1080 - 40 = 1040: over the desktop the layer takes the whole width of the screen, and
    // neither the window's size nor its status bar is counted.
    EXPECT_EQ(namedChild<QDockWidget>(window, "layerDock")->geometry(), QRect(0, 0, 1920, 1040));
    window->ShowViewForDrawing(false);
}

}  // namespace

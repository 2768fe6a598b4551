// The area path: the page-area rectangle, work mode 0 and the right button.
#include "FakeSceneHost.h"
#include "ItemsTestSupport.h"
#include "presenter/WorkModes.h"

#include <QAction>
#include <QGraphicsView>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Checks when mouse input goes to the page-area rectangle instead of the drawing tools, and what
// the right button does. The fake host supplies the work mode and the select button's state, which
// together choose the path. In AreaMode a press creates the rectangle, moving sizes it, and the
// release switches the scene to MoveMode, so a test must set AreaMode again before it draws
// another one.
struct AreaScene : ::testing::Test {
    FakeSceneHost host;
    QMenu itemMenu;
    // The scene is declared after the host and the menu, so it is built once they exist and
    // destroyed before them; its pointers to them stay valid for its whole life.
    ProbeScene scene{&host};
    SceneMouse mouse{scene};

    void SetUp() override
    {
        host.menu = &itemMenu;
        scene.setSceneRect(0, 0, 1600, 1200);
    }
    // Child items count too, so one page-area rectangle with its handles gives nine.
    int itemCount() const { return scene.items().size(); }
};

QRectF itemRect(const DiagramItem *item)
{
    // Built from the position and the stored size, so the comparisons stay exact and do not depend
    // on what a bounding rectangle adds for the pen.
    return QRectF(item->pos(), QSizeF(item->itemWidth, item->itemHeight));
}

const QPointF kStart(400, 300);

}  // namespace

TEST_F(AreaScene, AreaPathDependsOnWorkModeAndTheSelectButton)
{
    // A shape click leaves a shape only on the tool path.
    struct Case {
        // Mode 0 takes the area path whatever the button says, modes 2 and 6 take it with the
        // button on, and modes 3 and 9 stay with the tools even then.
        int workMode;
        bool selectArea;
        bool toolPath;
    } cases[] = {
        {0, false, false}, {0, true, false}, {6, true, false}, {2, true, false},
        {6, false, true},  {2, false, true}, {3, true, true},  {9, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("mode %1 select %2").arg(c.workMode).arg(c.selectArea).toStdString());
        // Both the items and the log must start empty, or a shape drawn by an earlier case would
        // count for this one.
        scene.clear();
        host.calls.clear();
        host.mode = c.workMode;
        host.selectArea = c.selectArea;
        scene.setMode(AnnotatingScene::ShapeMode);
        mouse.press(kStart);
        mouse.move(kStart + QPointF(50, 50));
        mouse.release(kStart + QPointF(50, 50));
        EXPECT_EQ(itemCount() > 0, c.toolPath);
        EXPECT_EQ(host.calls.contains("AddEditSetp"), c.toolPath);
    }
}

TEST_F(AreaScene, DragInAreaModeDrawsTheDashedGreenRectangle)
{
    struct Case {
        int workMode;
        bool hasMenu;
    } cases[] = {{0, false}, {6, true}, {2, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.workMode);
        host.mode = c.workMode;
        host.selectArea = true;
        // Needed on each pass, because the release at the end of the previous pass left the scene
        // in MoveMode.
        scene.setMode(AnnotatingScene::AreaMode);
        mouse.press(kStart);
        DiagramItem *rect = scene.areaRect();
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->pos(), kStart);
        EXPECT_EQ(scene.mode(), AnnotatingScene::AreaMode);
        EXPECT_EQ(rect->diagramType, int(DiagramItem::Rect));
        // The rectangle gets the host's menu in modes 6 and 2, but none in mode 0.
        EXPECT_EQ(rect->contextMenu, c.hasMenu ? &itemMenu : nullptr);
        EXPECT_EQ(rect->lineColor, QColor(Qt::green));
        EXPECT_EQ(rect->fillColor, QColor(Qt::transparent));
        EXPECT_EQ(rect->penStyle, int(Qt::DashLine));
        EXPECT_DOUBLE_EQ(rect->baseLineWidth, 2.0);  // 1600 / 800
        EXPECT_DOUBLE_EQ(rect->lineWidth, 1.0);
        const auto flags = QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable
            | QGraphicsItem::ItemIsFocusable;
        // Masking first lets the rectangle carry further flags without failing the comparison.
        EXPECT_EQ(rect->flags() & flags, flags);

        mouse.move(kStart + QPointF(-5, 120));
        mouse.release(kStart + QPointF(-5, 120));
        ASSERT_EQ(scene.areaRect(), rect);
        // The mouse ends 5 to the left of the start, yet the width is 20, so a minimum applies.
        // The rectangle grows to the left, from x 380 to 400, while the height follows the mouse
        // to 120.
        EXPECT_EQ(itemRect(rect), QRectF(kStart.x() - 20, kStart.y(), 20, 120));
        EXPECT_EQ(scene.mode(), AnnotatingScene::MoveMode);
        // No drawing tool ran.
        EXPECT_FALSE(host.calls.contains("AddEditSetp"));
    }
}

TEST_F(AreaScene, ANewRectangleReplacesTheOldOneAndAClickRemovesIt)
{
    host.mode = presenter::ScanMode;
    host.selectArea = true;
    scene.setMode(AnnotatingScene::AreaMode);
    mouse.drag(kStart, kStart + QPointF(200, 100));
    ASSERT_NE(scene.areaRect(), nullptr);
    scene.setMode(AnnotatingScene::AreaMode);
    mouse.drag(QPointF(10, 10), QPointF(110, 60));
    ASSERT_NE(scene.areaRect(), nullptr);
    // The size comes from the second drag, 110 - 10 by 60 - 10, and the count below shows that the
    // first rectangle went away together with its handles.
    EXPECT_EQ(itemRect(scene.areaRect()), QRectF(10, 10, 100, 50));
    EXPECT_EQ(itemCount(), 9);  // the rectangle and its eight handles

    scene.setMode(AnnotatingScene::AreaMode);
    // A press and release without movement gives no area, and the old rectangle is not kept
    // either.
    mouse.press(QPointF(500, 500));
    mouse.release(QPointF(500, 500));
    EXPECT_EQ(scene.areaRect(), nullptr);
    EXPECT_EQ(itemCount(), 0);
}

TEST_F(AreaScene, OutsideAreaModeTheAreaPathOnlyMovesItems)
{
    host.mode = presenter::ScanMode;
    host.selectArea = true;
    scene.setMode(AnnotatingScene::AreaMode);
    mouse.drag(kStart, kStart + QPointF(200, 100));
    DiagramItem *rect = scene.areaRect();
    ASSERT_NE(rect, nullptr);
    ASSERT_EQ(scene.mode(), AnnotatingScene::MoveMode);
    // Deselected first, so the drag itself has to pick up the rectangle. It is grabbed at its
    // centre, although the fill is transparent.
    rect->setSelected(false);
    mouse.drag(kStart + QPointF(100, 50), kStart + QPointF(130, 80), 3);
    EXPECT_EQ(scene.areaRect(), rect);
    // The drag covers 30 in both directions, so the corner goes from (400, 300) to (430, 330) and
    // the size stays the same.
    EXPECT_EQ(itemRect(rect), QRectF(kStart + QPointF(30, 30), QSizeF(200, 100)));
}

TEST_F(AreaScene, HoveringWithTheAreaToolLeavesTheOldRectangleAlone)
{
    host.mode = presenter::CameraMode;
    host.selectArea = true;
    scene.setMode(AnnotatingScene::AreaMode);
    mouse.drag(kStart, kStart + QPointF(200, 100));
    DiagramItem *rect = scene.areaRect();
    ASSERT_NE(rect, nullptr);
    // This puts the scene back into AreaMode while the finished rectangle still exists, which is
    // the state the hover is about.
    scene.applySelectMode(true);
    rect->show();
    // No button is down. Treating this as a resize would stretch the rectangle to 500 by 600.
    mouse.hover(QPointF(900, 900));
    EXPECT_EQ(itemRect(rect), QRectF(kStart, QSizeF(200, 100)));
}

TEST_F(AreaScene, ReleaseAndSelectModeSetTheFirstView)
{
    QGraphicsView view(&scene);
    host.mode = presenter::CameraMode;
    host.selectArea = true;
    scene.applySelectMode(true);
    EXPECT_EQ(scene.mode(), AnnotatingScene::AreaMode);
    // The drag mode and the cursor are set to values the scene has to undo, so the checks after
    // the drag cannot pass on the view's defaults.
    view.setDragMode(QGraphicsView::ScrollHandDrag);
    view.setCursor(Qt::WaitCursor);
    mouse.drag(kStart, kStart + QPointF(100, 100));
    EXPECT_EQ(view.dragMode(), QGraphicsView::NoDrag);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(scene.mode(), AnnotatingScene::MoveMode);

    view.setDragMode(QGraphicsView::ScrollHandDrag);
    scene.applySelectMode(true);
    EXPECT_EQ(view.dragMode(), QGraphicsView::NoDrag);
    ASSERT_NE(scene.areaRect(), nullptr);
    view.setCursor(Qt::WaitCursor);
    scene.applySelectMode(false);
    EXPECT_EQ(scene.mode(), AnnotatingScene::MoveMode);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    // Leaving select mode hides the rectangle but keeps it, so areaRect can still be used here.
    EXPECT_FALSE(scene.areaRect()->isVisible());
}

TEST_F(AreaScene, SceneWithoutViewSwitchesModesAlone)
{
    // No view is attached in this test, so switching modes must not rely on the scene having a
    // first view.
    scene.applySelectMode(true);
    EXPECT_EQ(scene.mode(), AnnotatingScene::AreaMode);
    host.mode = presenter::ScanMode;
    host.selectArea = true;
    mouse.drag(kStart, kStart + QPointF(100, 100));
    EXPECT_EQ(scene.mode(), AnnotatingScene::MoveMode);
    scene.applySelectMode(false);
    EXPECT_FALSE(scene.areaRect()->isVisible());
}

TEST_F(AreaScene, AreaRectangleDeletedElsewhereIsForgotten)
{
    host.mode = presenter::ScanMode;
    host.selectArea = true;
    scene.setMode(AnnotatingScene::AreaMode);
    mouse.drag(kStart, kStart + QPointF(100, 100));
    ASSERT_NE(scene.areaRect(), nullptr);
    // The scene is not told directly about this deletion, yet areaRect must turn null instead of
    // pointing at a dead item. Leaving select mode and drawing a new rectangle must both work
    // afterwards.
    delete scene.areaRect();
    EXPECT_EQ(scene.areaRect(), nullptr);
    scene.applySelectMode(false);
    scene.setMode(AnnotatingScene::AreaMode);
    mouse.drag(kStart, kStart + QPointF(50, 50));
    ASSERT_NE(scene.areaRect(), nullptr);
    scene.clear();
    EXPECT_EQ(scene.areaRect(), nullptr);
}

TEST_F(AreaScene, RightButton)
{
    struct Case {
        int workMode;
        bool fullScreen;
        bool redefining;
        bool toggles;
        bool menu;
    } cases[] = {
        {0, true, false, true, false}, {0, false, false, false, false},
        {6, true, false, false, false}, {3, true, false, false, false},
        {0, true, true, false, true},   {3, false, true, false, true},
    };
    // With a drawing tool active, a right press that slipped through to the tools would show up as
    // an item or an AddEditSetp call.
    scene.setMode(AnnotatingScene::ShapeMode);
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("mode %1 full %2 redefining %3")
                         .arg(c.workMode).arg(c.fullScreen).arg(c.redefining).toStdString());
        host.mode = c.workMode;
        host.fullScreen = c.fullScreen;
        // Redefining the area takes precedence: the menu opens and the status bar stays as it is,
        // even in mode 0 on a full screen. Without it, the bar toggles in mode 0 on a full screen
        // and in none of the other cases.
        host.redefiningArea = c.redefining;
        host.statusBar = true;
        host.calls.clear();
        scene.menuAt.clear();
        mouse.press(kStart, Qt::RightButton);
        mouse.release(kStart);
        EXPECT_EQ(host.statusBar, !c.toggles);
        EXPECT_EQ(scene.menuAt.size(), c.menu ? 1 : 0);
        EXPECT_EQ(itemCount(), 0);
        EXPECT_FALSE(host.calls.contains("AddEditSetp"));
    }
    // A second right click shows the bar again.
    host.mode = presenter::ScanMode;
    host.fullScreen = true;
    // The last case left this flag set, which would open the menu instead of toggling the bar. Its
    // log is not cleared, so the exact list below also requires that case to have logged nothing.
    host.redefiningArea = false;
    mouse.press(kStart, Qt::RightButton);
    mouse.press(kStart, Qt::RightButton);
    EXPECT_EQ(host.calls, QStringList({"statusBar off", "statusBar on"}));
}

TEST_F(AreaScene, AreaMenuOffersSaveAndCancel)
{
    QMenu menu;
    scene.populateAreaMenu(&menu);
    const QList<QAction *> actions = menu.actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Save Area");
    EXPECT_EQ(actions[1]->text(), "Cancel");
    // Triggered in reverse menu order, so the hook list shows which action calls which hook:
    // Cancel gives FSExit and Save Area gives SavePagesize.
    actions[1]->trigger();
    actions[0]->trigger();
    EXPECT_EQ(scene.hooks, QStringList({"FSExit", "SavePagesize"}));
}

// Input blocking, drag and drop, and the windows kept on top after a release.
#include "FakeSceneHost.h"
#include "ItemsTestSupport.h"

#include <QApplication>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Checks which input the scene lets through and what it does around it: blocked mouse and drag
// events, drag and drop, floating windows after a release, and a scene built without a host. SetUp
// draws one shape and then clears the selection and the call log, so the blocked test can demand
// that both stay empty. Drag events are built by hand and sent straight to the scene, so no view
// takes part.
struct InputScene : ::testing::Test {
    FakeSceneHost host;
    ProbeScene scene{&host};
    SceneMouse mouse{scene};
    DiagramItem *shape = nullptr;

    void SetUp() override
    {
        scene.setSceneRect(0, 0, 800, 600);
        scene.setMode(AnnotatingScene::ShapeMode);
        mouse.drag(QPointF(100, 100), QPointF(200, 200));
        for (QGraphicsItem *item : scene.items(QPointF(150, 150))) {
            if (item->type() == DiagramItem::Type)
                shape = static_cast<DiagramItem *>(item);
        }
        scene.clearSelection();
        host.calls.clear();
    }
    int itemCount() const { return scene.items().size(); }
};

// Sends a drag-and-drop event of the given type proposing a copy.
bool sendDrag(QGraphicsScene &scene, QEvent::Type type, Qt::DropAction *dropAction = nullptr)
{
    // The event does not own the data. Both live on the stack, which works because sendEvent
    // returns after delivery is finished.
    QMimeData data;
    data.setText("x");
    QGraphicsSceneDragDropEvent event(type);
    event.setScenePos(QPointF(50, 50));
    event.setMimeData(&data);
    event.setPossibleActions(Qt::CopyAction | Qt::MoveAction);
    event.setProposedAction(Qt::CopyAction);
    // Starting as ignored and not accepted means that a positive answer can come from the scene
    // alone.
    event.setDropAction(Qt::IgnoreAction);
    event.setAccepted(false);
    QApplication::sendEvent(&scene, &event);
    if (dropAction)
        *dropAction = event.dropAction();
    return event.isAccepted();
}

class PlainDropScene : public ProbeScene {
public:
    using ProbeScene::ProbeScene;

protected:
    // Turns off the blanket acceptance that the fixture's scene shows, so the event falls through
    // to Qt's standard drag handling.
    bool acceptsAllDrops() const override { return false; }
};

}  // namespace

TEST_F(InputScene, BlockedInputReachesNothing)
{
    ASSERT_NE(shape, nullptr);
    // Blocking stops events, not calls from code: setMode below still takes effect in each case.
    scene.setInputBlocked(true);
    const int before = itemCount();
    struct Case {
        AnnotatingScene::Mode mode;
        int workMode;
        bool selectArea;
    } cases[] = {
        {AnnotatingScene::MoveMode, 3, false},  {AnnotatingScene::ShapeMode, 3, false},
        {AnnotatingScene::TextMode, 3, false},  {AnnotatingScene::EraseMode, 3, false},
        {AnnotatingScene::AreaMode, 6, true},   {AnnotatingScene::AreaMode, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        host.mode = c.workMode;
        host.selectArea = c.selectArea;
        scene.setMode(c.mode);
        mouse.drag(QPointF(150, 150), QPointF(180, 170), 2);
        EXPECT_FALSE(shape->isSelected());
        EXPECT_EQ(shape->pos(), QPointF(100, 100));
        // In AreaMode a normal release would switch to MoveMode, so an unchanged mode shows that
        // the release was blocked as well.
        EXPECT_EQ(scene.mode(), c.mode);
        EXPECT_EQ(scene.areaRect(), nullptr);
        EXPECT_EQ(itemCount(), before);
        EXPECT_TRUE(host.calls.isEmpty());
    }
    // Mode 0 on a full screen is where a right press normally toggles the status bar and logs it,
    // so an empty log proves the block.
    host.mode = 0;
    host.fullScreen = true;
    mouse.press(QPointF(10, 10), Qt::RightButton);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_FALSE(sendDrag(scene, QEvent::GraphicsSceneDragEnter));
    EXPECT_FALSE(sendDrag(scene, QEvent::GraphicsSceneDragMove));

    // Unblocked, the same press selects.
    scene.setInputBlocked(false);
    // Mode 0 would take the area path; mode 3 goes back to the tools, even though the last case
    // left selectArea on.
    host.mode = 3;
    scene.setMode(AnnotatingScene::MoveMode);
    mouse.press(QPointF(150, 150));
    mouse.release(QPointF(150, 150));
    EXPECT_TRUE(shape->isSelected());
}

TEST_F(InputScene, DragsAreAcceptedAndDropsLeftToTheView)
{
    Qt::DropAction action = Qt::IgnoreAction;
    EXPECT_TRUE(sendDrag(scene, QEvent::GraphicsSceneDragEnter, &action));
    // The scene takes over the proposed copy action, although the event arrived with the action
    // set to ignore.
    EXPECT_EQ(action, Qt::CopyAction);
    EXPECT_TRUE(sendDrag(scene, QEvent::GraphicsSceneDragMove));
    EXPECT_TRUE(sendDrag(scene, QEvent::GraphicsSceneDragLeave));
    const int before = itemCount();
    // The result is not checked, because what matters is that the scene itself adds no item for a
    // drop.
    sendDrag(scene, QEvent::GraphicsSceneDrop);
    EXPECT_EQ(itemCount(), before);

    // A scene that keeps the standard handling refuses a drag nothing takes.
    PlainDropScene plain(&host);
    EXPECT_FALSE(sendDrag(plain, QEvent::GraphicsSceneDragMove));
}

TEST_F(InputScene, ReleaseBringsFloatingWindowsBackOnTop)
{
    QWidget panel;
    QWidget dock(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    // The list holds a window without the flag, a null entry and a window that already has it. The
    // null must be skipped without stopping the loop before dock.
    host.onTop = {&panel, nullptr, &dock};
    ASSERT_FALSE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    scene.setMode(AnnotatingScene::MoveMode);
    mouse.press(QPointF(500, 500));
    EXPECT_FALSE(panel.isVisible());
    mouse.release(QPointF(500, 500));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window when its flags change, so the scene has to show it again after setting the
    // hint.
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(dock.isVisible());
    EXPECT_TRUE(dock.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The hint is added to the existing flags, so dock must still be a tool window.
    EXPECT_TRUE(dock.windowFlags().testFlag(Qt::Tool));
}

TEST(DetachedScene, WorksWithoutAWindow)
{
    // Without a host passed in, the scene still provides one: host() is dereferenced at the end,
    // and the applied width of 4 can be read back from its settings.
    AnnotatingScene scene(nullptr, nullptr);
    SceneMouse mouse(scene);
    EXPECT_EQ(scene.mode(), AnnotatingScene::MoveMode);
    EXPECT_EQ(scene.itemType(), DiagramItem::Rect);
    EXPECT_EQ(scene.linePenStyle(), int(Qt::DashLine));
    scene.setMode(AnnotatingScene::ShapeMode);
    mouse.press(QPointF(10, 10));
    mouse.release(QPointF(10, 10));
    // A click without movement is enough to leave one selected shape.
    EXPECT_EQ(scene.selectedItems().size(), 1);
    scene.applyLineWidth(4);
    EXPECT_EQ(scene.host()->drawingSettings().lineWidth, 4);
}

// Erasing: the eraser wipes pixels of every shape, and shapes that are wiped
// completely are put away when the drag ends.
#include "FakeSceneHost.h"
#include "ItemsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The scanner's way: fully erased shapes are deleted.
class DeletingScene : public ProbeScene {
public:
    using ProbeScene::ProbeScene;

protected:
    void disposeErasedItem(DiagramItem *item) override
    {
        removeItem(item);
        delete item;
    }
};

struct EraseScene : ::testing::Test {
    FakeSceneHost host;

    void SetUp() override { host.settings.lineWidth = 10; }

    // A rectangle dragged out on the tool path, deselected.
    static DiagramItem *drawRect(AnnotatingScene &scene, QRectF rect)
    {
        SceneMouse mouse(scene);
        scene.setMode(AnnotatingScene::ShapeMode);
        scene.setItemType(DiagramItem::Rect);
        mouse.drag(rect.topLeft(), rect.bottomRight());
        DiagramItem *item = scene.pendingShape();
        for (QGraphicsItem *candidate : scene.items(rect.center())) {
            if (candidate->type() == DiagramItem::Type)
                item = static_cast<DiagramItem *>(candidate);
        }
        scene.clearSelection();
        return item;
    }
    static void erase(AnnotatingScene &scene, QPointF from, QPointF to, int steps = 4)
    {
        SceneMouse mouse(scene);
        scene.setMode(AnnotatingScene::EraseMode);
        mouse.drag(from, to, steps);
    }
};

}  // namespace

TEST_F(EraseScene, DragOverAnOutlineWipesItsPixelsAndKeepsTheShape)
{
    host.settings.eraserSize = 12;
    ProbeScene scene(&host);
    DiagramItem *rect = drawRect(scene, QRectF(100, 100, 200, 150));
    ASSERT_NE(rect, nullptr);
    // Outline pixels of the top edge, in item coordinates.
    ASSERT_TRUE(isSet(*rect->strokeBitmap, 100, 5));
    ASSERT_TRUE(isSet(*rect->fillMask, 100, 75));
    const int before = countSet(*rect->strokeBitmap);

    erase(scene, QPointF(150, 105), QPointF(250, 105));
    EXPECT_FALSE(isSet(*rect->strokeBitmap, 100, 5));
    EXPECT_TRUE(isSet(*rect->strokeBitmap, 4, 75));   // left edge untouched
    EXPECT_TRUE(isSet(*rect->eraseMask, 100, 5));
    EXPECT_LT(countSet(*rect->strokeBitmap), before);
    EXPECT_TRUE(rect->isVisible());
    EXPECT_FALSE(scene.erasing());
    EXPECT_EQ(host.calls.count("AddEditSetp"), 2);  // the drawing press, the erase press
}

TEST_F(EraseScene, EraserWidthIsReadFromTheSettingsRecord)
{
    ProbeScene scene(&host);
    DiagramItem *rect = drawRect(scene, QRectF(100, 100, 200, 150));
    ASSERT_NE(rect, nullptr);
    // The record changed after the scene was built (another pane's tool bar).
    host.settings.eraserSize = 40;
    erase(scene, QPointF(150, 175), QPointF(250, 175));
    // Item row 75 is the middle of the wiped band; rows 75 +- 18 are wiped too.
    EXPECT_FALSE(isSet(*rect->fillMask, 100, 75 - 18));
    EXPECT_FALSE(isSet(*rect->fillMask, 100, 75 + 18));
    EXPECT_TRUE(isSet(*rect->fillMask, 100, 75 - 24));
}

TEST_F(EraseScene, FullyErasedShapesAreHiddenNotDeleted)
{
    host.settings.eraserSize = 200;
    ProbeScene scene(&host);
    DiagramItem *small = drawRect(scene, QRectF(100, 100, 40, 40));
    DiagramItem *far = drawRect(scene, QRectF(500, 400, 100, 100));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(far, nullptr);
    erase(scene, QPointF(90, 120), QPointF(150, 120));
    EXPECT_TRUE(small->isFullyErased());
    EXPECT_FALSE(small->isVisible());
    EXPECT_EQ(small->scene(), &scene);
    EXPECT_TRUE(far->isVisible());
    EXPECT_FALSE(far->isFullyErased());
}

TEST_F(EraseScene, SceneMayDeleteFullyErasedShapesInstead)
{
    host.settings.eraserSize = 200;
    DeletingScene scene(&host);
    drawRect(scene, QRectF(100, 100, 40, 40));
    DiagramItem *far = drawRect(scene, QRectF(500, 400, 100, 100));
    erase(scene, QPointF(90, 120), QPointF(150, 120));
    QList<DiagramItem *> left;
    for (QGraphicsItem *item : scene.items()) {
        if (item->type() == DiagramItem::Type)
            left << static_cast<DiagramItem *>(item);
    }
    EXPECT_EQ(left, QList<DiagramItem *>({far}));
}

TEST_F(EraseScene, ThePageAreaRectangleIsNeverErased)
{
    host.settings.eraserSize = 200;
    host.mode = 6;
    host.selectArea = true;
    ProbeScene scene(&host);
    SceneMouse mouse(scene);
    scene.setMode(AnnotatingScene::AreaMode);
    mouse.drag(QPointF(100, 100), QPointF(140, 140));
    DiagramItem *area = scene.areaRect();
    ASSERT_NE(area, nullptr);
    const int before = countSet(*area->strokeBitmap);
    ASSERT_GT(before, 0);

    host.selectArea = false;  // back to the tools
    erase(scene, QPointF(90, 120), QPointF(150, 120));
    EXPECT_EQ(countSet(*area->strokeBitmap), before);
    EXPECT_EQ(countSet(*area->eraseMask), 0);
    EXPECT_TRUE(area->isVisible());
    EXPECT_EQ(scene.areaRect(), area);
}

// The tool buttons' ids put on a scene and its view.
#include "FakeSceneHost.h"

#include "presenter/DiagramItem.h"
#include "presenter/DrawingTool.h"

#include <QGraphicsView>

#include <gtest/gtest.h>

TEST(DrawingTool, EachToolSetsTheSceneModeItemTypeAndTheViewCursor)
{
    struct Case {
        int id;
        AnnotatingScene::Mode mode;
        DiagramItem::DiagramType itemType;  // kept from before for text and eraser
        Qt::CursorShape cursor;
    } cases[] = {
        {presenter::TextTool, AnnotatingScene::TextMode, DiagramItem::Line, Qt::IBeamCursor},
        {presenter::EraserTool, AnnotatingScene::EraseMode, DiagramItem::Line, Qt::PointingHandCursor},
        {DiagramItem::Rect, AnnotatingScene::ShapeMode, DiagramItem::Rect, Qt::CrossCursor},
        {DiagramItem::Ellipse, AnnotatingScene::ShapeMode, DiagramItem::Ellipse, Qt::CrossCursor},
        {DiagramItem::Line2, AnnotatingScene::ShapeMode, DiagramItem::Line2, Qt::CrossCursor},
        {DiagramItem::FreeHand, AnnotatingScene::ShapeMode, DiagramItem::FreeHand, Qt::BitmapCursor},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        FakeSceneHost host;
        ProbeScene scene{&host};
        scene.setItemType(DiagramItem::Line);
        scene.setMode(AnnotatingScene::MoveMode);
        QGraphicsView view(&scene);
        int eraserAsked = 0;
        presenter::chooseDrawingTool(scene, &view, c.id, [&eraserAsked] {
            ++eraserAsked;
            return QCursor(Qt::PointingHandCursor);
        });
        EXPECT_EQ(scene.mode(), c.mode);
        EXPECT_EQ(scene.itemType(), c.itemType);
        EXPECT_EQ(view.cursor().shape(), c.cursor);
        EXPECT_EQ(eraserAsked, c.id == presenter::EraserTool ? 1 : 0);
        if (c.cursor == Qt::BitmapCursor)
            EXPECT_FALSE(view.cursor().pixmap().isNull());
    }
}

TEST(DrawingTool, WithoutAViewOnlyTheSceneChanges)
{
    FakeSceneHost host;
    ProbeScene scene{&host};
    presenter::chooseDrawingTool(scene, nullptr, DiagramItem::FreeHand, [] { return QCursor(); });
    EXPECT_EQ(scene.mode(), AnnotatingScene::ShapeMode);
    EXPECT_EQ(scene.itemType(), DiagramItem::FreeHand);
    presenter::chooseDrawingTool(scene, nullptr, presenter::EraserTool, {});
    EXPECT_EQ(scene.mode(), AnnotatingScene::EraseMode);
}

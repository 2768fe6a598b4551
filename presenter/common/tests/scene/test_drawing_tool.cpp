// The tool buttons' ids put on a scene and its view.
#include "FakeSceneHost.h"

#include "presenter/DiagramItem.h"
#include "presenter/DrawingTool.h"

#include <QButtonGroup>
#include <QGraphicsView>
#include <QToolButton>

#include <gtest/gtest.h>

// Each case gets a new host, scene and view, so no mode or cursor carries over from the tool
// before it.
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
        // Line and MoveMode are the starting point because no shape case expects Line and no case
        // expects MoveMode. A tool that changed nothing would therefore fail, while Line must
        // survive for text and eraser.
        scene.setItemType(DiagramItem::Line);
        scene.setMode(AnnotatingScene::MoveMode);
        QGraphicsView view(&scene);
        // The eraser's cursor comes from a callback. Counting the calls shows that it is asked for
        // once for the eraser and not at all for the other tools.
        int eraserAsked = 0;
        presenter::chooseDrawingTool(scene, &view, c.id, [&eraserAsked] {
            ++eraserAsked;
            return QCursor(Qt::PointingHandCursor);
        });
        EXPECT_EQ(scene.mode(), c.mode);
        EXPECT_EQ(scene.itemType(), c.itemType);
        EXPECT_EQ(view.cursor().shape(), c.cursor);
        EXPECT_EQ(eraserAsked, c.id == presenter::EraserTool ? 1 : 0);
        // The shape only says that the cursor is drawn from a picture, so the picture itself is
        // checked as well.
        if (c.cursor == Qt::BitmapCursor) {
            EXPECT_FALSE(view.cursor().pixmap().isNull());
        }
    }
}

TEST(DrawingTool, WithoutAViewOnlyTheSceneChanges)
{
    FakeSceneHost host;
    ProbeScene scene{&host};
    presenter::chooseDrawingTool(scene, nullptr, DiagramItem::FreeHand, [] { return QCursor(); });
    EXPECT_EQ(scene.mode(), AnnotatingScene::ShapeMode);
    EXPECT_EQ(scene.itemType(), DiagramItem::FreeHand);
    // An empty callback is enough here: without a view there is no cursor to set, so it must not
    // be needed even for the eraser.
    presenter::chooseDrawingTool(scene, nullptr, presenter::EraserTool, {});
    EXPECT_EQ(scene.mode(), AnnotatingScene::EraseMode);
}

// The drag mode passed in counts only together with MoveMode. In the TextMode case ScrollHandDrag
// is passed, yet the view keeps its RubberBandDrag.
TEST(DrawingTool, PointerModeGoesOnTheSceneAndOnlyTheMoveModeDragsTheView)
{
    struct Case {
        AnnotatingScene::Mode mode;
        QGraphicsView::DragMode moveDrag;
        QGraphicsView::DragMode expectedDrag;  // the view starts with RubberBandDrag
    } cases[] = {
        {AnnotatingScene::MoveMode, QGraphicsView::ScrollHandDrag, QGraphicsView::ScrollHandDrag},
        {AnnotatingScene::MoveMode, QGraphicsView::NoDrag, QGraphicsView::NoDrag},
        {AnnotatingScene::ShapeMode, QGraphicsView::NoDrag, QGraphicsView::RubberBandDrag},
        {AnnotatingScene::TextMode, QGraphicsView::ScrollHandDrag, QGraphicsView::RubberBandDrag},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        FakeSceneHost host;
        ProbeScene scene{&host};
        // No case expects EraseMode, so the mode check passes only if the call really set the
        // mode.
        scene.setMode(AnnotatingScene::EraseMode);
        QGraphicsView view(&scene);
        view.setDragMode(QGraphicsView::RubberBandDrag);
        presenter::choosePointerMode(&scene, &view, c.mode, c.moveDrag);
        EXPECT_EQ(scene.mode(), c.mode);
        EXPECT_EQ(view.dragMode(), c.expectedDrag);
    }
    // Scene and view are each optional: with one of them null, the other must still be changed.
    FakeSceneHost host;
    ProbeScene scene{&host};
    presenter::choosePointerMode(&scene, nullptr, AnnotatingScene::MoveMode, QGraphicsView::NoDrag);
    EXPECT_EQ(scene.mode(), AnnotatingScene::MoveMode);
    QGraphicsView view;
    presenter::choosePointerMode(nullptr, &view, AnnotatingScene::MoveMode, QGraphicsView::ScrollHandDrag);
    EXPECT_EQ(view.dragMode(), QGraphicsView::ScrollHandDrag);
}

// Calls the handler directly instead of clicking, so the checked states seen afterwards are its
// own work and not that of Qt's click handling.
TEST(DrawingTool, AButtonClickChecksOnlyThatButtonStopsDraggingAndChoosesTheTool)
{
    QButtonGroup group;
    // An exclusive group would uncheck the other buttons by itself, and the three could not all
    // start checked. Turning that off leaves the unchecking to the call under test.
    group.setExclusive(false);
    QToolButton text, eraser, rect;
    // The casts to int give all three entries the same pair type, which the braced list needs.
    for (auto [button, id] : {std::pair{&text, int(presenter::TextTool)}, {&eraser, int(presenter::EraserTool)},
                              {&rect, int(DiagramItem::Rect)}}) {
        button->setCheckable(true);
        button->setChecked(true);
        group.addButton(button, id);
    }
    FakeSceneHost host;
    ProbeScene scene{&host};
    scene.setMode(AnnotatingScene::MoveMode);
    QGraphicsView view(&scene);
    view.setDragMode(QGraphicsView::ScrollHandDrag);

    presenter::chooseDrawingButton(group, &scene, &view, DiagramItem::Rect, [] { return QCursor(); });
    EXPECT_FALSE(text.isChecked());
    EXPECT_FALSE(eraser.isChecked());
    EXPECT_TRUE(rect.isChecked());
    // Had ScrollHandDrag stayed on, dragging the mouse would pan the view instead of drawing the
    // chosen shape.
    EXPECT_EQ(view.dragMode(), QGraphicsView::NoDrag);
    EXPECT_EQ(scene.mode(), AnnotatingScene::ShapeMode);
    EXPECT_EQ(scene.itemType(), DiagramItem::Rect);

    // Without a scene only the buttons and the view change.
    view.setDragMode(QGraphicsView::ScrollHandDrag);
    // The view still shows the scene, but the scene argument is null. The mode must therefore stay
    // at ShapeMode from the call before, although the text button is now the checked one.
    presenter::chooseDrawingButton(group, nullptr, &view, presenter::TextTool, {});
    EXPECT_TRUE(text.isChecked());
    EXPECT_FALSE(rect.isChecked());
    EXPECT_EQ(view.dragMode(), QGraphicsView::NoDrag);
    EXPECT_EQ(scene.mode(), AnnotatingScene::ShapeMode);
}

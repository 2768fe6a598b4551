// The drawing tools on the tool path: shapes, lines, free hand and text.
#include "FakeSceneHost.h"
#include "ItemsTestSupport.h"

#include "presenter/Arrow.h"
#include "presenter/DiagramTextItem.h"

#include <QCursor>
#include <QSignalSpy>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

// Items are picked by comparing type() with T::Type, which is what makes the static_cast valid, so
// T needs a Type constant that its own type() returns. QGraphicsScene::items() also lists child
// items, so the counts checked below include those.
template <class T>
QList<T *> itemsOfType(const QGraphicsScene &scene)
{
    QList<T *> found;
    for (QGraphicsItem *item : scene.items()) {
        if (item->type() == T::Type)
            found << static_cast<T *>(item);
    }
    return found;
}

// Reads the position and the item's own size fields rather than boundingRect(), so a margin kept
// for the pen cannot disturb the comparisons. The result is in scene coordinates only for an item
// without a parent.
QRectF itemRect(const DiagramItem *item)
{
    return QRectF(item->pos(), QSizeF(item->itemWidth, item->itemHeight));
}

// The member order matters: the scene is given a pointer to the host and the mouse is given the
// scene, so each must be declared after what it uses. Destruction runs in reverse and keeps the
// host alive until the scene is gone.
struct ToolScene : ::testing::Test {
    FakeSceneHost host;
    ProbeScene scene{&host};
    SceneMouse mouse{scene};

    void SetUp() override
    {
        // With an explicit rectangle the scene does not grow as items are added.
        scene.setSceneRect(0, 0, 800, 600);
        scene.setMode(AnnotatingScene::ShapeMode);
    }
};

// Far enough from the edges that drags from here, including those going left or up, stay inside
// the 800 x 600 scene.
const QPointF kStart(200, 150);

}  // namespace

// The two axes are treated apart: one shorter than 20 grows to 20 on the side the pointer went,
// and a longer one is left as it is. For (-5, 50) the x side becomes 20 wide from -20 to 0, while
// y keeps its 50. A zero distance counts as right or down, and the expected width and height are
// positive in every direction.
TEST(SnappedRect, NarrowAxesGrowToTheSnapSizeTowardThePointer)
{
    struct Case {
        QPointF drag;
        bool snap;
        QRectF expected;  // relative to the start point
    } cases[] = {
        {{5, 50}, true, {0, 0, 20, 50}},
        {{-5, -50}, true, {-20, -50, 20, 50}},
        {{-5, 50}, true, {-20, 0, 20, 50}},
        {{5, -50}, true, {0, -50, 20, 50}},
        {{30, 40}, true, {0, 0, 30, 40}},
        {{-30, -40}, true, {-30, -40, 30, 40}},
        {{50, 0}, true, {0, 0, 50, 20}},
        {{0, 0}, true, {0, 0, 20, 20}},
        {{19.5, -19.5}, true, {0, -20, 20, 20}},
        {{20, 20}, true, {0, 0, 20, 20}},
        {{5, -50}, false, {0, -50, 5, 50}},
    };
    for (const Case &c : cases) {
        const QRectF got = AnnotatingScene::snappedRect(kStart, kStart + c.drag, c.snap);
        EXPECT_EQ(got, c.expected.translated(kStart)) << c.drag.x() << "," << c.drag.y();
    }
}

// A press and release at one point, with no move between, still gives a shape of 100 x 100 or a
// line across such a square, while free hand leaves no item behind.
TEST_F(ToolScene, ClickWithEachItemType)
{
    struct Case {
        DiagramItem::DiagramType type;
        int shapes;
        int lines;
        bool toMove;
    } cases[] = {
        {DiagramItem::Rect, 1, 0, true},     {DiagramItem::Ellipse, 1, 0, true},
        {DiagramItem::Triangle, 1, 0, true}, {DiagramItem::Line, 0, 1, false},
        {DiagramItem::Line2, 0, 1, false},   {DiagramItem::FreeHand, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.type));
        // Both the scene and the recorded calls start empty for each type, because the counts and
        // the first call are checked exactly.
        scene.clear();
        host.calls.clear();
        scene.setItemType(c.type);
        mouse.press(kStart);
        mouse.release(kStart);

        const QList<DiagramItem *> shapes = itemsOfType<DiagramItem>(scene);
        const QList<Arrow *> lines = itemsOfType<Arrow>(scene);
        // These have to be ASSERTs: first() below must not run on an empty list.
        ASSERT_EQ(shapes.size(), c.shapes);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(host.calls.contains("setToMove"), c.toMove);
        // The undo step has to be the first thing the host hears, even for free hand, which adds
        // nothing here. value(0) yields an empty string if no call was recorded, so the check
        // fails instead of reading past the end.
        EXPECT_EQ(host.calls.value(0), "AddEditSetp");
        // The release must let go of the item under construction; a pointer kept here would dangle
        // after the scene.clear() of the next round.
        EXPECT_EQ(scene.pendingShape(), nullptr);
        EXPECT_EQ(scene.pendingLine(), nullptr);
        if (c.shapes) {
            DiagramItem *shape = shapes.first();
            EXPECT_EQ(itemRect(shape), QRectF(kStart, QSizeF(100, 100)));
            EXPECT_TRUE(shape->isSelected());
            EXPECT_TRUE(shape->isVisible());
            EXPECT_EQ(shape->diagramType, int(c.type));
            EXPECT_TRUE(shape->flags() & QGraphicsItem::ItemIsMovable);
            // Rendered at 100 x 100: the outline is drawn.
            EXPECT_EQ(shape->strokeBitmap->size(), QSize(100, 100));
            EXPECT_GT(countSet(*shape->strokeBitmap), 0);
        }
        if (c.lines) {
            Arrow *line = lines.first();
            // The line is stored from the far end back to the press: p1 is (300, 250) and p2 is
            // (200, 150).
            EXPECT_EQ(line->line(), QLineF(kStart + QPointF(100, 100), kStart));
            EXPECT_TRUE(line->flags() & QGraphicsItem::ItemIsSelectable);
            EXPECT_TRUE(line->flags() & QGraphicsItem::ItemIsMovable);
        }
    }
}

// The settings are changed before a new scene is built, so the test holds whether a scene reads
// them when constructed or when it draws. The fixture's own scene already exists by then and is
// not used.
TEST_F(ToolScene, NewItemsTakeTheDrawingState)
{
    host.settings.lineColour = QColor(1, 2, 3);
    host.settings.fillColour = QColor(4, 5, 6);
    host.settings.transparency = 90;
    host.settings.lineWidth = 7;
    ProbeScene fresh(&host);
    SceneMouse freshMouse(fresh);
    fresh.setMode(AnnotatingScene::ShapeMode);
    fresh.setItemType(DiagramItem::Ellipse);
    freshMouse.drag(kStart, kStart + QPointF(60, 40));
    // No second setMode() is needed: finishing the ellipse must leave the scene in ShapeMode, or
    // the next drag would not draw a line.
    fresh.setItemType(DiagramItem::Line);
    freshMouse.drag(QPointF(10, 10), QPointF(90, 10));

    const QList<DiagramItem *> shapes = itemsOfType<DiagramItem>(fresh);
    ASSERT_EQ(shapes.size(), 1);
    EXPECT_EQ(shapes[0]->lineColor, QColor(1, 2, 3));
    EXPECT_EQ(shapes[0]->fillColor, QColor(4, 5, 6));
    EXPECT_EQ(shapes[0]->alpha, 90);
    EXPECT_EQ(shapes[0]->lineWidth, 7);
    EXPECT_EQ(shapes[0]->baseLineWidth, 7);
    const QList<Arrow *> lines = itemsOfType<Arrow>(fresh);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]->pen().color(), QColor(1, 2, 3));
    EXPECT_EQ(lines[0]->pen().widthF(), 7);
    EXPECT_EQ(lines[0]->pen().style(), Qt::DashLine);
}

// Checks the snapping rule through real press, move and release handling instead of calling
// snappedRect() directly. For (-30, 5) the width is already 30 and stays, while the height grows
// from 5 to 20.
TEST_F(ToolScene, DraggedShapeIsSnappedInAllDirections)
{
    struct Case {
        QPointF drag;
        QRectF expected;
    } cases[] = {
        {{5, 50}, {0, 0, 20, 50}},
        {{-5, -50}, {-20, -50, 20, 50}},
        {{30, 40}, {0, 0, 30, 40}},
        {{-30, 5}, {-30, 0, 30, 20}},
    };
    scene.setItemType(DiagramItem::Rect);
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1,%2").arg(c.drag.x()).arg(c.drag.y()).toStdString());
        scene.clear();
        host.calls.clear();
        mouse.drag(kStart, kStart + c.drag);
        const QList<DiagramItem *> shapes = itemsOfType<DiagramItem>(scene);
        ASSERT_EQ(shapes.size(), 1);
        EXPECT_EQ(itemRect(shapes[0]), c.expected.translated(kStart));
        EXPECT_TRUE(shapes[0]->isSelected());
        EXPECT_TRUE(host.calls.contains("setToMove"));
    }
}

// A drag shorter than 20 is lengthened beyond the press point, not at the pointer. For (6, 8) the
// length is 10, so p1 stays at (206, 158) and p2 moves from (200, 150) to (194, 142), which makes
// 20 in the same direction.
TEST_F(ToolScene, DraggedLineKeepsItsFirstPointAndIsAtLeastTwentyLong)
{
    struct Case {
        QPointF drag;
        double length;
    } cases[] = {
        {{10, 0}, 20}, {{0, -10}, 20}, {{6, 8}, 20}, {{30, 40}, 50}, {{-60, 80}, 100},
    };
    scene.setItemType(DiagramItem::Line);
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1,%2").arg(c.drag.x()).arg(c.drag.y()).toStdString());
        scene.clear();
        mouse.drag(kStart, kStart + c.drag);
        const QList<Arrow *> lines = itemsOfType<Arrow>(scene);
        ASSERT_EQ(lines.size(), 1);
        const QLineF line = lines[0]->line();
        // The head follows the pointer; the line points back to the press.
        EXPECT_EQ(line.p1(), kStart + c.drag);
        EXPECT_NEAR(line.length(), c.length, 1e-9);
        const QLineF toStart(kStart + c.drag, kStart);
        EXPECT_NEAR(line.angleTo(toStart), 0.0, 1e-6);
    }
}

TEST_F(ToolScene, FreeHandStrokeShrinksToWhatWasDrawnAndStaysUnselected)
{
    scene.setItemType(DiagramItem::FreeHand);
    const QPointF from(300, 300), to(380, 330);
    mouse.drag(from, to, 8);
    const QList<DiagramItem *> shapes = itemsOfType<DiagramItem>(scene);
    ASSERT_EQ(shapes.size(), 1);
    DiagramItem *stroke = shapes[0];
    EXPECT_FALSE(stroke->isSelected());
    EXPECT_TRUE(stroke->flags() & QGraphicsItem::ItemIsSelectable);
    EXPECT_FALSE(host.calls.contains("setToMove"));
    // Cropped to the stroke: about the segment's box plus the pen width.
    const QRectF box = itemRect(stroke);
    // The box is shrunk by one pixel on each side to allow for rounding, so (301, 301) to (379,
    // 329) must be covered. Together with the upper limits below, this catches both a stroke cut
    // too tightly and one left uncropped.
    EXPECT_TRUE(box.contains(QRectF(from, to).adjusted(1, 1, -1, -1))) << box.x() << " " << box.y();
    // The segment is 80 wide and 30 high; a full pen width on either side plus 2 pixels is the
    // slack allowed.
    EXPECT_LT(box.width(), 80 + 2 * host.settings.lineWidth + 2);
    EXPECT_LT(box.height(), 30 + 2 * host.settings.lineWidth + 2);
}

TEST_F(ToolScene, TextPressInsertsAnEditableTextAtThePointer)
{
    host.settings.textColour = QColor(10, 20, 30);
    host.settings.transparency = 128;
    host.settings.textPointSize = 31;
    ProbeScene fresh(&host);
    SceneMouse freshMouse(fresh);
    // The spies must be connected before the press, since the insertion signal is sent while it is
    // handled.
    QSignalSpy inserted(&fresh, &AnnotatingScene::textInserted);
    QSignalSpy selected(&fresh, &AnnotatingScene::itemSelected);
    fresh.setMode(AnnotatingScene::TextMode);
    freshMouse.press(kStart);
    freshMouse.release(kStart);

    const QList<DiagramTextItem *> texts = itemsOfType<DiagramTextItem>(fresh);
    ASSERT_EQ(texts.size(), 1);
    DiagramTextItem *text = texts[0];
    EXPECT_EQ(text->pos(), kStart);
    EXPECT_EQ(text->toPlainText(), "     ");
    EXPECT_EQ(text->zValue(), 1000);
    EXPECT_EQ(text->font().pointSize(), 31);
    // The transparency setting ends up as the alpha of the text colour, so 128 is about half
    // opaque.
    EXPECT_EQ(text->defaultTextColor(), QColor(10, 20, 30, 128));
    EXPECT_EQ(text->textInteractionFlags(), Qt::TextEditorInteraction);
    EXPECT_EQ(text->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(fresh.lastTextItem(), text);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(0).value<QGraphicsTextItem *>(), text);
    // Compares the whole list, so the order counts too: the undo step comes before the switch to
    // moving, and nothing else is called.
    EXPECT_EQ(host.calls, QStringList({"AddEditSetp", "setToMove"}));

    // Deselected first, because selecting an item that is already selected changes nothing and
    // would send no signal.
    fresh.clearSelection();
    selected.clear();
    text->setSelected(true);
    ASSERT_GE(selected.count(), 1);
    EXPECT_EQ(selected.last().at(0).value<QGraphicsItem *>(), text);
}

TEST_F(ToolScene, LosingFocusDropsTheTextSelectionButKeepsTheText)
{
    scene.setMode(AnnotatingScene::TextMode);
    mouse.press(kStart);
    mouse.release(kStart);
    DiagramTextItem *text = scene.lastTextItem();
    ASSERT_NE(text, nullptr);
    // Blank text is the telling case: it must survive the loss of focus like any other text.
    text->setPlainText("  ");
    QTextCursor cursor = text->textCursor();
    cursor.select(QTextCursor::Document);
    // textCursor() returns a copy, so the selection takes effect only once the cursor is set back.
    text->setTextCursor(cursor);
    ASSERT_TRUE(text->textCursor().hasSelection());
    // The signal is emitted by hand, as there is no view here that could give the item focus and
    // take it away.
    emit text->lostFocus(text);
    EXPECT_FALSE(text->textCursor().hasSelection());
    EXPECT_EQ(text->toPlainText(), "  ");
    EXPECT_EQ(itemsOfType<DiagramTextItem>(scene).size(), 1);
}

TEST_F(ToolScene, MoveModeSelectsAndDragsItemsWithoutAnUndoStep)
{
    scene.setItemType(DiagramItem::Rect);
    mouse.drag(kStart, kStart + QPointF(60, 60));
    DiagramItem *shape = itemsOfType<DiagramItem>(scene).value(0);
    ASSERT_NE(shape, nullptr);
    // A freshly drawn shape is left selected and its undo step is on record, so both are cleared;
    // otherwise the checks after the move would prove nothing.
    scene.clearSelection();
    host.calls.clear();
    scene.setMode(AnnotatingScene::MoveMode);
    // The press at (230, 180) lies inside the 60 x 60 shape. The pointer travels (50, 20), and the
    // shape must move by just that, to (250, 170).
    mouse.drag(kStart + QPointF(30, 30), kStart + QPointF(80, 50), 4);
    EXPECT_TRUE(shape->isSelected());
    EXPECT_EQ(shape->pos(), kStart + QPointF(50, 20));
    EXPECT_FALSE(host.calls.contains("AddEditSetp"));
}

// The apply family: drawing state, settings record and selected items.
#include "FakeSceneHost.h"
#include "ItemsTestSupport.h"

#include "presenter/Arrow.h"
#include "presenter/DiagramTextItem.h"

#include <gtest/gtest.h>

namespace {

// Checks that a change of colour, width, transparency, font, eraser size or line style reaches the
// scene's own drawing state, the settings record and the right items. SetUp draws two shapes, a
// text and a page-area rectangle with simulated mouse input, then empties the fake host's call log
// so that a test can compare the whole log. The tests choose a selection, apply a value and look
// at both the selected and the untouched items.
struct ApplyScene : ::testing::Test {
    FakeSceneHost host;
    ProbeScene scene{&host};
    SceneMouse mouse{scene};
    DiagramItem *shape = nullptr;
    DiagramItem *other = nullptr;
    DiagramTextItem *text = nullptr;
    DiagramItem *area = nullptr;

    void SetUp() override
    {
        scene.setSceneRect(0, 0, 800, 600);
        scene.setMode(AnnotatingScene::ShapeMode);
        scene.setItemType(DiagramItem::Ellipse);
        // The fractional end point gives a size of 60.7 by 40.9, which the line width test needs
        // to show that rendering again cuts the size to whole pixels.
        mouse.drag(QPointF(100, 100), QPointF(160.7, 140.9));
        shape = findShapeAt(QPointF(130, 120));
        mouse.drag(QPointF(400, 100), QPointF(480, 180));
        other = findShapeAt(QPointF(440, 140));
        scene.setMode(AnnotatingScene::TextMode);
        mouse.press(QPointF(100, 400));
        mouse.release(QPointF(100, 400));
        text = scene.lastTextItem();
        text->setDefaultTextColor(QColor(10, 20, 30, 200));
        // Work mode 6 with the select button on sends the next drag down the area path. Mode 3 is
        // restored below so that later drags reach the drawing tools, although selectArea stays
        // true.
        host.mode = 6;
        host.selectArea = true;
        scene.setMode(AnnotatingScene::AreaMode);
        mouse.drag(QPointF(300, 300), QPointF(400, 350));
        area = scene.areaRect();
        host.mode = 3;
        scene.clearSelection();
        host.calls.clear();
    }
    DiagramItem *findShapeAt(QPointF pos)
    {
        // The scene lists items topmost first, so the first match is the uppermost shape at this
        // point. The type check also makes the cast valid.
        for (QGraphicsItem *item : scene.items(pos)) {
            if (item->type() == DiagramItem::Type)
                return static_cast<DiagramItem *>(item);
        }
        return nullptr;
    }
    void select(const QList<QGraphicsItem *> &items)
    {
        // Items are selected in list order after a clean start, because the font and order tests
        // depend on which item was selected first.
        scene.clearSelection();
        for (QGraphicsItem *item : items)
            item->setSelected(true);
    }
};

}  // namespace

TEST_F(ApplyScene, FixtureHoldsTheItems)
{
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(area, nullptr);
    EXPECT_NE(shape, other);
}

TEST_F(ApplyScene, ColoursGoToSelectedShapesButNotToTheAreaRectangle)
{
    select({shape, area, text});
    const QColor areaLine = area->lineColor;
    const QColor areaFill = area->fillColor;
    const QColor otherLine = other->lineColor;
    scene.applyLineColour(QColor(1, 2, 3));
    scene.applyFillColour(QColor(4, 5, 6, 7));
    EXPECT_EQ(shape->lineColor, QColor(1, 2, 3));
    EXPECT_EQ(shape->fillColor, QColor(4, 5, 6, 7));
    EXPECT_EQ(area->lineColor, areaLine);
    EXPECT_EQ(area->fillColor, areaFill);
    EXPECT_EQ(other->lineColor, otherLine);
    EXPECT_EQ(text->defaultTextColor(), QColor(10, 20, 30, 200));
    EXPECT_EQ(scene.lineColour(), QColor(1, 2, 3));
    EXPECT_EQ(scene.fillColour(), QColor(4, 5, 6, 7));
    // Colours are logged with alpha first, so QColor(4, 5, 6, 7) appears as #07040506.
    EXPECT_EQ(host.calls, QStringList({"storeLineColour #ff010203", "storeFillColour #07040506"}));
}

TEST_F(ApplyScene, LineWidthIsTruncatedAndReRendersSelectedShapesAndTheAreaRectangle)
{
    const QPointF shapePos = shape->pos();
    ASSERT_DOUBLE_EQ(shape->itemWidth, 60.7);
    select({shape, area});
    const double otherWidth = other->lineWidth;
    scene.applyLineWidth(7.9);
    EXPECT_EQ(scene.lineWidth(), 7);
    EXPECT_EQ(host.calls, QStringList({"storeLineWidth 7"}));
    for (DiagramItem *item : {shape, area}) {
        EXPECT_EQ(item->lineWidth, 7);
        EXPECT_EQ(item->baseLineWidth, 7);
    }
    EXPECT_EQ(shape->pos(), shapePos);
    // Applying a width renders the bitmap again in whole pixels: 60.7 by 40.9 becomes 60 by 40,
    // while the position stays put.
    EXPECT_EQ(shape->itemWidth, 60);
    EXPECT_EQ(shape->itemHeight, 40);
    EXPECT_EQ(shape->strokeBitmap->size(), QSize(60, 40));
    EXPECT_EQ(area->itemWidth, 100);
    EXPECT_EQ(other->lineWidth, otherWidth);
}

TEST_F(ApplyScene, TransparencyKeepsTheTextsColourAndTextColourKeepsItsAlpha)
{
    select({shape, text});
    scene.applyTransparency(77);
    EXPECT_EQ(shape->alpha, 77);
    EXPECT_EQ(other->alpha, 255);
    // Here the alpha alone changes, from 200 to 77. The colour applied next brings its red, green
    // and blue to the item but not its alpha of 255, which the scene state and the record do keep.
    EXPECT_EQ(text->defaultTextColor(), QColor(10, 20, 30, 77));
    scene.applyTextColour(QColor(200, 100, 50, 255));
    EXPECT_EQ(text->defaultTextColor(), QColor(200, 100, 50, 77));
    EXPECT_EQ(shape->lineColor, QColor(Qt::red));
    EXPECT_EQ(scene.transparency(), 77);
    EXPECT_EQ(scene.textColour(), QColor(200, 100, 50, 255));
    EXPECT_EQ(host.calls, QStringList({"storeTransparency 77", "storeTextColour #ffc86432"}));
}

TEST_F(ApplyScene, TextFontGoesToTheFirstSelectedItemOnlyWhenItIsAText)
{
    const QFont original = text->font();
    QFont bigger = original;
    bigger.setPointSize(44);
    bigger.setBold(true);
    struct Case {
        QList<QGraphicsItem *> selection;
        bool changes;
    };
    const Case cases[] = {
        {{shape, text}, false},
        {{text, shape}, true},
        {{text}, true},
        {{shape, other}, false},
        {{}, false},
    };
    for (const Case &c : cases) {
        // The cases share one text, so its font is reset first; a change left by an earlier case
        // would spoil the comparison.
        text->setFont(original);
        select(c.selection);
        host.calls.clear();
        scene.applyTextFont(bigger);
        EXPECT_EQ(text->font() == bigger, c.changes) << c.selection.size();
        // The size is stored in every case, even with an empty selection; the selection decides
        // just whether the existing text changes.
        EXPECT_EQ(host.calls, QStringList({"storeTextSize 44"}));
        EXPECT_EQ(scene.textFont(), bigger);
    }
}

TEST_F(ApplyScene, NewTextsTakeTheAppliedFontAndColours)
{
    QFont font = scene.textFont();
    font.setPointSize(19);
    scene.applyTextFont(font);
    scene.applyTextColour(QColor(0, 0, 255));
    scene.applyTransparency(100);
    scene.setMode(AnnotatingScene::TextMode);
    mouse.press(QPointF(600, 500));
    mouse.release(QPointF(600, 500));
    // If the press had created nothing, lastTextItem would still be the fixture's text and the
    // checks below would look at the wrong item.
    ASSERT_NE(scene.lastTextItem(), text);
    EXPECT_EQ(scene.lastTextItem()->font().pointSize(), 19);
    EXPECT_EQ(scene.lastTextItem()->defaultTextColor(), QColor(0, 0, 255, 100));
}

TEST_F(ApplyScene, EraserSizeIsTruncatedAndStored)
{
    select({shape});
    scene.applyEraserSize(33.9);
    EXPECT_EQ(scene.eraserSize(), 33);
    EXPECT_EQ(host.calls, QStringList({"storeEraserSize 33"}));
}

TEST_F(ApplyScene, LineStyleGoesToSelectedShapesAndNewLines)
{
    select({shape});
    scene.applyLineStyle(Qt::DotLine);
    EXPECT_EQ(shape->penStyle, int(Qt::DotLine));
    EXPECT_NE(other->penStyle, int(Qt::DotLine));
    scene.setMode(AnnotatingScene::ShapeMode);
    scene.setItemType(DiagramItem::Line);
    mouse.drag(QPointF(600, 100), QPointF(700, 100));
    // Drawn lines are Arrow items, not DiagramItem. The flag catches a scene without one, where
    // the expectation inside the loop would never run.
    bool found = false;
    for (QGraphicsItem *item : scene.items()) {
        if (item->type() == Arrow::Type) {
            EXPECT_EQ(static_cast<Arrow *>(item)->pen().style(), Qt::DotLine);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(ApplyScene, SelectionOrderFollowsTheUser)
{
    select({other, text, shape});
    EXPECT_EQ(scene.selectedItemsInOrder(),
              QList<QGraphicsItem *>({other, text, shape}));
    // Selecting an item again puts it at the end, so other moves from first to last place.
    other->setSelected(false);
    other->setSelected(true);
    EXPECT_EQ(scene.selectedItemsInOrder(),
              QList<QGraphicsItem *>({text, shape, other}));
    EXPECT_TRUE(scene.hasSelectedItemOfType(DiagramTextItem::Type));
    text->setSelected(false);
    EXPECT_FALSE(scene.hasSelectedItemOfType(DiagramTextItem::Type));
}

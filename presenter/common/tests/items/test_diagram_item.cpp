// DiagramItem: painting of the bitmaps, the tool icon, context menus by
// program and attached arrows.
#include "presenter/Arrow.h"
#include "presenter/DiagramItem.h"
#include "presenter/DiagramTextItem.h"
#include "presenter/EResizeFocus.h"
#include "presenter/ItemGeometry.h"

#include "ContextMenuProbe.h"
#include "ItemsTestSupport.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QPainter>

#include <cstdlib>

namespace {

::testing::AssertionResult near(QRgb actual, QColor expected, int tolerance = 3)
{
    // Only red, green and blue are compared; fromRgb drops the alpha of the pixel. The default
    // tolerance of 3 absorbs rounding in the blending.
    const QColor a = QColor::fromRgb(actual);
    if (std::abs(a.red() - expected.red()) <= tolerance
        && std::abs(a.green() - expected.green()) <= tolerance
        && std::abs(a.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel " << a.name().toStdString() << " expected " << expected.name().toStdString();
}

// Red over white at alpha a, per channel.
QColor over(QColor colour, int alpha)
{
    // Integer source-over on a white background, where + 127 rounds the division to nearest. Red
    // at alpha 128 keeps red at 255, while green and blue become (0 + 255 * 127 + 127) / 255 =
    // 127.
    const auto mix = [alpha](int c) { return (c * alpha + 255 * (255 - alpha) + 127) / 255; };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

// A 100 x 80 rectangle at (10, 10), line width 6, red inside, blue outline.
struct PaintScene {
    explicit PaintScene(int type = DiagramItem::Rect)
    {
        scene.setSceneRect(0, 0, 200, 160);
        item = new DiagramItem(DiagramItem::DiagramType(type), nullptr);
        // DiagramItem does not make itself selectable, so the fixture has to, or setSelected(true)
        // would have no effect in the tests.
        item->setFlag(QGraphicsItem::ItemIsSelectable);
        item->fillColor = Qt::red;
        item->lineColor = Qt::blue;
        scene.addItem(item);
        // Rendering fills the bitmaps with the shape only. The colours are applied on painting,
        // which is why tests may change them after this call.
        item->renderShape(QRectF(10, 10, 100, 80));
    }
    QGraphicsScene scene;
    DiagramItem *item;
};

} // namespace

TEST(DiagramItemBasics, ConstructionKeepsTypeMenuAndPolygon)
{
    QMenu menu;
    // The loop covers the whole range of type numbers used here, from the rectangle at 100 to the
    // free-hand item at 105.
    for (int type = 100; type <= 105; ++type) {
        DiagramItem item(DiagramItem::DiagramType(type), &menu);
        EXPECT_EQ(item.diagramType, type);
        EXPECT_EQ(item.contextMenu, &menu);
        EXPECT_EQ(item.polygon, ItemGeometry::diagramPolygon(type));
        EXPECT_TRUE(item.flags() & QGraphicsItem::ItemSendsGeometryChanges);
        EXPECT_FALSE(item.flags() & QGraphicsItem::ItemIsSelectable);
        EXPECT_TRUE(item.arrows.isEmpty());
    }
}

TEST(DiagramItemPaint, FillAndOutlineInTheirColours)
{
    PaintScene s;
    const QImage image = renderScene(s.scene);
    // The item spans columns 10 to 109. With a line width of 6 the left outline takes 10 to 15 and
    // the interior starts at 16; the right outline takes 104 to 109, so 108 is still blue.
    EXPECT_TRUE(near(image.pixel(60, 50), Qt::red));
    EXPECT_TRUE(near(image.pixel(12, 50), Qt::blue));
    EXPECT_TRUE(near(image.pixel(15, 50), Qt::blue));
    EXPECT_TRUE(near(image.pixel(16, 50), Qt::red));
    EXPECT_TRUE(near(image.pixel(108, 50), Qt::blue));
    EXPECT_TRUE(near(image.pixel(60, 10), Qt::blue));
    EXPECT_TRUE(near(image.pixel(5, 5), Qt::white));
    EXPECT_TRUE(near(image.pixel(150, 50), Qt::white));
    // Not selected: no handles around the corner.
    EXPECT_TRUE(near(image.pixel(4, 4), Qt::white));
}

TEST(DiagramItemPaint, AlphaAndTransparentFill)
{
    struct Case {
        QColor fill;
        int alpha;
        QColor inside;
        QColor outline;
    };
    // The item's alpha fades outline and fill alike, and a transparent fill colour leaves the
    // interior unpainted at whatever item alpha. With an item alpha of 0 nothing shows.
    const Case cases[] = {
        {Qt::red, 255, Qt::red, Qt::blue},
        {Qt::red, 128, over(Qt::red, 128), over(Qt::blue, 128)},
        {QColor(255, 0, 0, 10), 255, Qt::red, Qt::blue}, // the colour's own alpha is ignored
        {Qt::transparent, 255, Qt::white, Qt::blue},
        {Qt::transparent, 100, Qt::white, over(Qt::blue, 100)},
        {Qt::red, 0, Qt::white, Qt::white},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 alpha %2").arg(QColor(c.fill).name(QColor::HexArgb)).arg(c.alpha).toStdString());
        PaintScene s;
        s.item->fillColor = c.fill;
        s.item->alpha = c.alpha;
        const QImage image = renderScene(s.scene);
        EXPECT_TRUE(near(image.pixel(60, 50), c.inside));
        EXPECT_TRUE(near(image.pixel(12, 50), c.outline));
    }
}

TEST(DiagramItemPaint, ErasedPixelsStayUnpainted)
{
    PaintScene s;
    // The eraser takes scene coordinates. A width of 10 wipes 5 on each side of y = 50, and the
    // round end reaches x = 65, so the probes at x = 80 and at y = 30 must keep their colours.
    s.item->eraseSegment(QPointF(0, 50), QPointF(60, 50), 10);
    const QImage image = renderScene(s.scene);
    EXPECT_TRUE(near(image.pixel(12, 50), Qt::white));
    EXPECT_TRUE(near(image.pixel(40, 50), Qt::white));
    EXPECT_TRUE(near(image.pixel(80, 50), Qt::red));
    EXPECT_TRUE(near(image.pixel(12, 30), Qt::blue));
}

TEST(DiagramItemPaint, ZoomedAndRotatedViewShowsTheSameShape)
{
    PaintScene s;
    s.item->eraseSegment(QPointF(0, 70), QPointF(40, 70), 8);
    QImage image(400, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Scene (x, y) lands on (400 - 2y, 2x).
    painter.translate(400, 0);
    // Painter transforms apply to a point in reverse order of the calls: scaling gives (2x, 2y),
    // the rotation turns that into (-2y, 2x), and the translation adds 400. Scene point (60, 50)
    // thus lands on (300, 120).
    painter.rotate(90);
    painter.scale(2, 2);
    // Source and target rectangles are equal, so render() adds no scaling of its own and the
    // mapping above stays exact.
    s.scene.render(&painter, QRectF(0, 0, 200, 160), QRectF(0, 0, 200, 160));
    painter.end();
    EXPECT_TRUE(near(image.pixel(300, 120), Qt::red));
    EXPECT_TRUE(near(image.pixel(300, 25), Qt::blue));
    EXPECT_TRUE(near(image.pixel(300, 215), Qt::blue));
    // Column 260 is scene y = (400 - 260) / 2 = 70, the middle of the erased band. Row 25 is scene
    // x = 12.5, inside the left outline.
    EXPECT_TRUE(near(image.pixel(260, 25), Qt::white)) << "erased outline";
    EXPECT_TRUE(near(image.pixel(260, 60), Qt::white)) << "erased interior";
    EXPECT_TRUE(near(image.pixel(390, 120), Qt::white));
}

TEST(DiagramItemPaint, RepaintFollowsEveryChangeOfTheBitmaps)
{
    PaintScene s;
    EXPECT_TRUE(near(renderScene(s.scene).pixel(60, 50), Qt::red));
    s.item->eraseSegment(QPointF(50, 50), QPointF(70, 50), 8);
    EXPECT_TRUE(near(renderScene(s.scene).pixel(60, 50), Qt::white));
    // Clearing the mask does not bring the wiped pixels back by itself. renderShape has to rebuild
    // the outline and fill from the shape, leaving out what the mask still marks.
    s.item->eraseMask->fill(Qt::color0);
    s.item->renderShape(QRectF(10, 10, 100, 80));
    EXPECT_TRUE(near(renderScene(s.scene).pixel(60, 50), Qt::red));
    // From here on the bitmaps are written directly, with no call on the item. Painting must read
    // their present contents and not a picture kept from an earlier render.
    s.item->fillMask->fill(Qt::color0);
    EXPECT_TRUE(near(renderScene(s.scene).pixel(60, 50), Qt::white));
    s.item->strokeBitmap->fill(Qt::color1);
    EXPECT_TRUE(near(renderScene(s.scene).pixel(60, 50), Qt::blue));
}

TEST(DiagramItemPaint, FreeHandPaintsOnlyItsStrokeInTheLineColour)
{
    QGraphicsScene scene;
    scene.setSceneRect(0, 0, 200, 160);
    auto *item = new DiagramItem(DiagramItem::FreeHand, nullptr);
    item->lineColor = Qt::darkGreen;
    item->fillColor = Qt::red;
    scene.addItem(item);
    item->drawStrokeSegment(QPointF(20, 100), QPointF(150, 100), 13);
    // The fill mask is set completely on purpose, so a free-hand item that painted its fill would
    // turn the probe at (80, 50) red.
    item->fillMask->fill(Qt::color1);
    const QImage image = renderScene(scene);
    EXPECT_TRUE(near(image.pixel(80, 100), Qt::darkGreen));
    EXPECT_TRUE(near(image.pixel(80, 50), Qt::white));
}

TEST(DiagramItemPaint, SelectedItemShowsItsHandles)
{
    PaintScene s;
    s.item->setSelected(true);
    // A handle is 20 wide, so this one covers 0 to 20 and (5, 5) lies on it but outside the shape.
    // The expected colour is (155, 180, 180), for example 255 * 155 / 255 = 155 for the red
    // channel.
    QImage image = renderScene(s.scene);
    // Top-left handle, centred on (10, 10): teal at alpha 100 over white.
    EXPECT_TRUE(near(image.pixel(5, 5), over(QColor(0, 64, 64), 100), 6));
    // Bottom-middle handle, centred on (60, 90), over the outline and outside.
    EXPECT_FALSE(near(image.pixel(60, 96), Qt::white));

    // Painting shows the handles of a selected item even when they were hidden.
    s.item->showHandles(false);
    image = renderScene(s.scene);
    for (EResizeFocus *h : s.item->handles)
        EXPECT_TRUE(h->isVisible());
    // Deselecting hides the handles again, so the same pixel returns to the white background.
    s.item->setSelected(false);
    image = renderScene(s.scene);
    EXPECT_TRUE(near(image.pixel(5, 5), Qt::white));
}

TEST(DiagramItemIcon, EllipseAndRectangleToolIcons)
{
    const QColor orange(246, 149, 17);
    DiagramItem ellipse(DiagramItem::Ellipse, nullptr);
    QImage icon = ellipse.previewPixmap().toImage();
    ASSERT_EQ(icon.size(), QSize(250, 250));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(125, 125)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(5, 5)), 0);
    // The curve spans 25 to 225 in both directions. The points at 231 and 19 are 6 outside it and
    // still within the 14 wide pen, while 234 and 216 below are 9 away and must stay transparent.
    for (QPoint p : {QPoint(225, 125), QPoint(25, 125), QPoint(125, 25), QPoint(125, 225),
                     QPoint(125, 231), QPoint(19, 125)}) {
        EXPECT_EQ(QColor::fromRgba(icon.pixel(p)), orange) << p.x() << "," << p.y();
    }
    // 14 wide: 7 on each side of the curve.
    EXPECT_EQ(qAlpha(icon.pixel(125, 234)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(125, 216)), 0);

    DiagramItem rect(DiagramItem::Rect, nullptr);
    icon = rect.previewPixmap().toImage();
    // The point (18, 18) is painted only because the square cap and the line width each extend the
    // start corner (25, 25) by 7. At the opposite corner the bevel cuts off the tip that would
    // hold (231, 231).
    for (QPoint p : {QPoint(25, 25), QPoint(225, 225), QPoint(125, 25), QPoint(18, 18)})
        EXPECT_EQ(QColor::fromRgba(icon.pixel(p)), orange) << p.x() << "," << p.y();
    EXPECT_EQ(qAlpha(icon.pixel(125, 125)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(10, 10)), 0);
    // Bevelled far corner, square-capped start corner.
    EXPECT_EQ(qAlpha(icon.pixel(231, 231)), 0);
}

TEST(ContextMenus, RightClickByProgramAndItemKind)
{
    enum Kind { Shape, Text, Line };
    struct Case {
        const char *name;
        bool selecting; // the scanner's rule
        Kind kind;
        bool menuRuns;
    };
    const Case cases[] = {
        {"pictor shape", false, Shape, false}, {"pictor text", false, Text, false},
        {"pictor arrow", false, Line, true},   {"scanner shape", true, Shape, true},
        {"scanner text", true, Text, true},    {"scanner arrow", true, Line, true},
    };
    // Rule, probe and scene are created anew for each case, so neither a menu count nor a
    // selection carries over.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MenuRuleScope rule(c.selecting);
        ContextMenuProbe probe;
        QGraphicsScene scene;
        scene.setSceneRect(0, 0, 400, 300);
        // An item selected beforehand shows what the click did to the selection: it is replaced
        // when the menu runs and left alone when it does not.
        auto *other = scene.addRect(QRectF(300, 200, 50, 50));
        other->setFlag(QGraphicsItem::ItemIsSelectable);
        other->setSelected(true);

        QGraphicsItem *target = nullptr;
        QPointF at;
        if (c.kind == Shape) {
            auto *shape = new DiagramItem(DiagramItem::Rect, &probe.menu);
            shape->setFlag(QGraphicsItem::ItemIsSelectable);
            scene.addItem(shape);
            shape->renderShape(QRectF(20, 20, 100, 100));
            target = shape;
            at = QPointF(70, 70);
        } else if (c.kind == Text) {
            // No selectable flag is set here, yet the scanner case expects the text to end up
            // selected, so that case relies on DiagramTextItem setting the flag itself.
            auto *text = new DiagramTextItem(&probe.menu);
            text->setPlainText(QStringLiteral("note"));
            text->setPos(20, 20);
            scene.addItem(text);
            target = text;
            // The size of the text depends on the font, so the click point is taken from the item
            // and not written as a number.
            at = text->mapToScene(text->boundingRect().center());
        } else {
            auto *arrow = new Arrow(QLineF(20, 100, 200, 100), &probe.menu);
            arrow->setFlag(QGraphicsItem::ItemIsSelectable);
            scene.addItem(arrow);
            target = arrow;
            at = QPointF(110, 100);
        }
        probe.rightClick(scene, at);
        EXPECT_EQ(probe.shown, c.menuRuns ? 1 : 0);
        if (c.menuRuns) {
            EXPECT_EQ(scene.selectedItems(), QList<QGraphicsItem *>{target});
        } else {
            EXPECT_EQ(scene.selectedItems(), QList<QGraphicsItem *>{other});
        }
    }
}

TEST(ContextMenus, ScannerRuleWithoutMenuOpensNothing)
{
    MenuRuleScope rule(true);
    QGraphicsScene scene;
    // The shape is left at its default 200 x 200 size at the origin, so the click at (100, 100)
    // does hit it. The null menu is then the reason why nothing opens.
    auto *shape = new DiagramItem(DiagramItem::Rect, nullptr);
    shape->setFlag(QGraphicsItem::ItemIsSelectable);
    scene.addItem(shape);
    ContextMenuProbe probe;
    probe.rightClick(scene, QPointF(100, 100));
    EXPECT_EQ(probe.shown, 0);
}

TEST(DiagramItemArrows, DetachRemovesAndDeletesOnlyAttachedArrows)
{
    QGraphicsScene scene;
    auto *shape = new DiagramItem(DiagramItem::Rect, nullptr);
    scene.addItem(shape);
    auto *first = new Arrow(QLineF(0, 0, 50, 50), nullptr);
    auto *second = new Arrow(QLineF(10, 0, 50, 50), nullptr);
    auto *loose = new Arrow(QLineF(20, 0, 50, 50), nullptr);
    // This arrow never joins the scene, so detachArrows must also cope with an attached arrow
    // whose scene() is null.
    auto *offScene = new Arrow(QLineF(30, 0, 50, 50), nullptr);
    scene.addItem(first);
    scene.addItem(second);
    scene.addItem(loose);
    shape->addArrow(first);
    shape->addArrow(second);
    shape->addArrow(offScene);
    // removeArrow only unlinks: the arrow stays alive and on the scene, which lets the test attach
    // it again below. The remaining arrows keep their order.
    shape->removeArrow(second);
    EXPECT_EQ(shape->arrows, (QList<Arrow *>{first, offScene}));
    shape->addArrow(second);

    // After this call the three attached arrows must not be used through their pointers. Only the
    // loose one, which was never attached, is still valid.
    shape->detachArrows();
    EXPECT_TRUE(shape->arrows.isEmpty());
    int arrowsLeft = 0;
    for (QGraphicsItem *item : scene.items())
        arrowsLeft += item->type() == Arrow::Type ? 1 : 0;
    EXPECT_EQ(arrowsLeft, 1);
    EXPECT_EQ(loose->scene(), &scene);
    // Moving the shape with no arrows left is harmless.
    shape->setPos(5, 5);
}

// EObject and EResizeFocus on a scene without a view: handles, resize drags
// through scene mouse events, rendering, free-hand strokes and the eraser.
#include "presenter/DiagramItem.h"
#include "presenter/EObject.h"
#include "presenter/EResizeFocus.h"
#include "presenter/ItemGeometry.h"

#include "ItemsTestSupport.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QCursor>
#include <QSet>

#include <cmath>
#include <memory>

namespace {

// A selectable, movable shape of 200 x 200 at (100, 100) on its own scene.
struct ShapeScene {
    // The scene owns the item, and the raw pointer is valid as long as the fixture. The rectangle
    // is given in scene coordinates: renderShape moves the item to its top-left corner and sizes
    // the bitmaps to it.
    explicit ShapeScene(int type = DiagramItem::Rect, QRectF rect = QRectF(100, 100, 200, 200))
    {
        scene.setSceneRect(0, 0, 600, 500);
        item = new DiagramItem(DiagramItem::DiagramType(type), nullptr);
        item->setFlag(QGraphicsItem::ItemIsMovable);
        item->setFlag(QGraphicsItem::ItemIsSelectable);
        scene.addItem(item);
        item->renderShape(rect);
    }
    // The centre is worked out from where the handle is now, so a test must store it before a drag
    // moves the handle. An unknown direction gives (0, 0).
    QPointF handleCentre(int direction) const
    {
        for (EResizeFocus *h : item->handles)
            if (h->direction == direction)
                return h->mapToScene(h->rect().center());
        return {};
    }
    // Handles are looked up by direction because their position in the list differs from it;
    // direction 7, for instance, is at index 2.
    EResizeFocus *handle(int direction) const
    {
        for (EResizeFocus *h : item->handles)
            if (h->direction == direction)
                return h;
        return nullptr;
    }
    QGraphicsScene scene;
    DiagramItem *item = nullptr;
};

using PixelSet = QSet<QPair<int, int>>;

// Scene positions of the set pixels of a bitmap whose pixel (0, 0) is at `origin`.
PixelSet scenePixels(const QBitmap &bitmap, QPointF origin)
{
    // Adding the item's position makes bitmaps of different size and origin comparable: a pixel
    // that stays put in the scene keeps its pair even when the bitmap has grown or been cropped
    // around it.
    PixelSet pixels;
    const QImage image = bitmap.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isSet(image, x, y))
                pixels.insert({x + int(std::lround(origin.x())), y + int(std::lround(origin.y()))});
    return pixels;
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    // The point is projected on the line through a and b, and t is clamped so that the nearest
    // point stays on the segment. For a = (0, 0) and b = (10, 0), the point (13, 4) gives t = 1.3,
    // clamped to 1, and a distance of 5. With a equal to b, t is 0 and the result is the distance
    // to a.
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + ab * t - p;
    return std::hypot(q.x(), q.y());
}

} // namespace

TEST(ItemTypes, UserTypeNumbers)
{
    EObject object;
    // The focus is a child of an object on the stack. It is declared later and so destroyed first,
    // which takes it out of its parent before the parent deletes its children.
    EResizeFocus focus(20, 0, &object);
    DiagramItem shape(DiagramItem::Rect, nullptr);
    // These are UserType (65536) plus 100, 1 and 15. qgraphicsitem_cast compares type() with the
    // number of the target class, so a changed or shared number would make the casts below fail or
    // accept the wrong class.
    EXPECT_EQ(object.type(), 65636);
    EXPECT_EQ(focus.type(), 65537);
    EXPECT_EQ(shape.type(), 65551);
    EXPECT_EQ(qgraphicsitem_cast<DiagramItem *>(static_cast<QGraphicsItem *>(&shape)), &shape);
    EXPECT_EQ(qgraphicsitem_cast<EResizeFocus *>(static_cast<QGraphicsItem *>(&focus)), &focus);
}

TEST(EObjectBase, StartsAsBlankTwoHundredSquareWithEightHiddenHandles)
{
    EObject item;
    EXPECT_EQ(item.itemWidth, 200);
    EXPECT_EQ(item.itemHeight, 200);
    EXPECT_EQ(item.handleSize, 20);
    EXPECT_EQ(item.fillColor, QColor(0, 0, 0, 255));
    EXPECT_EQ(item.lineColor, QColor(255, 255, 255, 255));
    EXPECT_EQ(item.alpha, 255);
    EXPECT_EQ(item.lineWidth, 6);
    EXPECT_EQ(item.baseLineWidth, 6);
    EXPECT_EQ(item.penStyle, int(Qt::SolidLine));
    EXPECT_EQ(item.resizing, 0);
    // The base class sets no flags at all, so moving and selecting have to be switched on by
    // whoever creates an item.
    EXPECT_EQ(item.flags(), QGraphicsItem::GraphicsItemFlags());
    for (const QBitmap *b : {item.strokeBitmap.get(), item.fillMask.get(), item.eraseMask.get()}) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->size(), QSize(200, 200));
        EXPECT_EQ(countSet(*b), 0);
    }
    // m = (20 + 6) / 2
    EXPECT_EQ(item.boundingRect(), QRectF(-13, -13, 226, 226));
    // The hit area includes the margin around the 200 x 200 square, because the outer halves of
    // the handles lie there.
    EXPECT_TRUE(item.shape().contains(QPointF(-12, -12)));
    EXPECT_TRUE(item.shape().contains(QPointF(212, 212)));

    // Directions run clockwise from 0 at the top: 1 is top-right, 2 right, 3 bottom-right, 4
    // bottom, 5 bottom-left, 6 left and 7 top-left. The list holds them in this different order.
    const int order[] = {0, 1, 7, 4, 3, 5, 2, 6};
    ASSERT_EQ(item.handles.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EResizeFocus *h = item.handles[i];
        EXPECT_EQ(h->direction, order[i]);
        EXPECT_EQ(h->size, 20);
        EXPECT_EQ(h->parentItem(), &item);
        EXPECT_FALSE(h->isVisible());
        EXPECT_TRUE(h->acceptHoverEvents());
        EXPECT_EQ(h->rect(), QRectF(0, 0, 20, 20));
        EXPECT_EQ(h->pos(), ItemGeometry::handlePosition(order[i], 200, 200, 20, 20));
        EXPECT_EQ(h->pen().color(), QColor(0, 98, 128));
        EXPECT_EQ(h->pen().widthF(), 1.0);
        EXPECT_EQ(h->brush().color(), QColor(0, 64, 64, 100));
        EXPECT_EQ(h->brush().style(), Qt::SolidPattern);
    }
}

TEST(ResizeHandles, ShowOnSelectionWithoutPaintingAndFollowTheSize)
{
    ShapeScene s;
    // Nothing is rendered in this test, so the handles must react to the change of selection
    // itself and not wait for a paint.
    s.item->setSelected(true);
    for (EResizeFocus *h : s.item->handles)
        EXPECT_TRUE(h->isVisible()) << h->direction;
    s.item->renderShape(QRectF(100, 100, 300, 100));
    // A handle is centred on its point of the frame. For a 300 x 100 item the bottom-right handle
    // is at (300 - 10, 100 - 10), and the right one at (290, 50 - 10).
    EXPECT_EQ(s.handle(3)->pos(), QPointF(290, 90));
    EXPECT_EQ(s.handle(2)->pos(), QPointF(290, 40));
    s.item->setSelected(false);
    for (EResizeFocus *h : s.item->handles)
        EXPECT_FALSE(h->isVisible()) << h->direction;
}

TEST(ResizeHandles, HoverTurnsTheHandleYellowWithItsCursor)
{
    ShapeScene s;
    s.item->setSelected(true);
    SceneMouse mouse(s.scene);
    // The handle has to be visible for this, so the item is selected first. Only the handle under
    // the pointer changes colour, and it gets its old one back when the pointer leaves.
    mouse.hover(s.handleCentre(3));
    EXPECT_EQ(s.handle(3)->brush().color(), QColor(255, 255, 0, 100));
    EXPECT_EQ(s.handle(3)->cursor().shape(), Qt::SizeFDiagCursor);
    EXPECT_EQ(s.handle(5)->brush().color(), QColor(0, 64, 64, 100));
    mouse.hover(QPointF(200, 200));
    EXPECT_EQ(s.handle(3)->brush().color(), QColor(0, 64, 64, 100));
}

namespace {

// One drag from the centre of a handle, starting from a shape of 200 x 200 at (100, 100).
struct DragCase {
    const char *name;
    int direction;
    QPointF delta;
    QRectF result; // scene rectangle after the drag
};

// The edge opposite the handle stays fixed, and a side can't get shorter than 20. Dragging the top
// down by 250 would put it at 350, below the bottom edge at 300, so it stops at 280 and the height
// is 20.
const DragCase dragCases[] = {
    {"top grows", 0, {0, -30}, {100, 70, 200, 230}},
    {"top-right grows", 1, {30, -30}, {100, 70, 230, 230}},
    {"right grows", 2, {30, 0}, {100, 100, 230, 200}},
    {"bottom-right grows", 3, {30, 30}, {100, 100, 230, 230}},
    {"bottom grows", 4, {0, 30}, {100, 100, 200, 230}},
    {"bottom-left grows", 5, {-30, 30}, {70, 100, 230, 230}},
    {"left grows", 6, {-30, 0}, {70, 100, 230, 200}},
    {"top-left grows", 7, {-30, -30}, {70, 70, 230, 230}},
    {"top edge ignores sideways", 0, {40, -30}, {100, 70, 200, 230}},
    {"top past bottom", 0, {0, 250}, {100, 280, 200, 20}},
    {"top-right past", 1, {-250, 250}, {100, 280, 20, 20}},
    {"right past left", 2, {-250, 0}, {100, 100, 20, 200}},
    {"bottom-right past", 3, {-250, -250}, {100, 100, 20, 20}},
    {"bottom past top", 4, {0, -250}, {100, 100, 200, 20}},
    {"bottom-left past", 5, {250, -250}, {280, 100, 20, 20}},
    {"left past right", 6, {250, 0}, {280, 100, 20, 200}},
    {"top-left past", 7, {250, 250}, {280, 280, 20, 20}},
};

} // namespace

TEST(ResizeDrag, SceneEventsThroughEachHandle)
{
    for (const DragCase &c : dragCases) {
        SCOPED_TRACE(c.name);
        ShapeScene s;
        s.item->setSelected(true);
        SceneMouse mouse(s.scene);
        const QPointF start = s.handleCentre(c.direction);
        mouse.press(start);
        EXPECT_EQ(s.item->resizing, 1);
        ASSERT_NE(s.item->resizeFrame, nullptr);
        EXPECT_EQ(s.item->resizeFrame->pen().style(), Qt::DashLine);
        // The press lands on a handle, but the shape must become the grabber: it is the shape that
        // receives the moves and the release and does the resizing.
        EXPECT_EQ(s.scene.mouseGrabberItem(), s.item);
        mouse.move(start + c.delta);
        // The frame is a child in item coordinates, so its rectangle starts at (0, 0) even when
        // the drag has moved the item's top-left corner.
        EXPECT_EQ(s.item->resizeFrame->rect(), QRectF(0, 0, c.result.width(), c.result.height()));
        mouse.release(start + c.delta);

        EXPECT_EQ(s.item->resizing, 0);
        EXPECT_EQ(s.item->resizeFrame, nullptr);
        EXPECT_TRUE(s.item->isSelected());
        EXPECT_EQ(s.item->pos(), c.result.topLeft());
        EXPECT_EQ(s.item->itemWidth, c.result.width());
        EXPECT_EQ(s.item->itemHeight, c.result.height());
        // The bitmaps must match the new size, the erase mask included, since the three are used
        // together pixel by pixel.
        const QSize size = c.result.size().toSize();
        EXPECT_EQ(s.item->strokeBitmap->size(), size);
        EXPECT_EQ(s.item->fillMask->size(), size);
        EXPECT_EQ(s.item->eraseMask->size(), size);
        // The outline is rendered at the new edges.
        EXPECT_TRUE(isSet(*s.item->strokeBitmap, size.width() - 1, size.height() / 2));
        EXPECT_TRUE(isSet(*s.item->strokeBitmap, size.width() / 2, 0));
        // The handles must follow the final size too, or the next press would look for them at the
        // old corners.
        EXPECT_EQ(s.handle(3)->pos(),
                  ItemGeometry::handlePosition(3, c.result.width(), c.result.height(), 20, 20));
    }
}

TEST(ResizeDrag, LeftEdgeDraggedFarRightStopsTwentyLeftOfTheRightEdgeAndComesBack)
{
    ShapeScene s(DiagramItem::Ellipse, QRectF(0, 0, 200, 200));
    s.item->setSelected(true);
    SceneMouse mouse(s.scene);
    const QPointF start = s.handleCentre(6);
    mouse.press(start);
    for (int step = 1; step <= 5; ++step) {
        // The drag goes on to 250, past the right edge at 200. The widths are 150, 100, 50, 20 and
        // 20, and at each step position plus width must still give 200, so the right edge does not
        // creep while the width is held at its minimum.
        mouse.move(start + QPointF(50 * step, 0));
        EXPECT_DOUBLE_EQ(s.item->pos().x() + s.item->itemWidth, 200.0) << step;
    }
    EXPECT_EQ(s.item->pos(), QPointF(180, 0));
    EXPECT_EQ(s.item->itemWidth, 20);
    // Coming back to a total of 100 must give x = 100 and a width of 100. That works only if each
    // move is measured from the start of the drag; adding steps to the clamped size would lose the
    // travel beyond the limit.
    mouse.move(start + QPointF(100, 0));
    mouse.release(start + QPointF(100, 0));
    EXPECT_EQ(s.item->pos(), QPointF(100, 0));
    EXPECT_EQ(s.item->itemWidth, 100);
    EXPECT_EQ(s.item->itemHeight, 200);
}

TEST(ResizeDrag, PressAwayFromTheHandlesMovesTheSelectedItem)
{
    ShapeScene s;
    s.item->setSelected(true);
    SceneMouse mouse(s.scene);
    // The centre of the shape is away from the handles, so no frame appears and the drag becomes a
    // plain move by (30, 10).
    mouse.press(QPointF(200, 200));
    EXPECT_EQ(s.item->resizing, 0);
    EXPECT_EQ(s.item->resizeFrame, nullptr);
    mouse.move(QPointF(230, 210));
    mouse.release(QPointF(230, 210));
    EXPECT_EQ(s.item->pos(), QPointF(130, 110));
    EXPECT_EQ(s.item->itemWidth, 200);
    EXPECT_EQ(s.item->itemHeight, 200);
}

TEST(ResizeDrag, PressOnTheHiddenHandleOfAnUnselectedItemSelectsIt)
{
    ShapeScene s;
    SceneMouse mouse(s.scene);
    const QPointF corner = s.handleCentre(7);
    // The handles are hidden but the margin they lie in still belongs to the shape, so the press
    // reaches it. Being selected beforehand is the condition for a resize, and this press only
    // selects.
    mouse.press(corner);
    EXPECT_TRUE(s.item->isSelected());
    EXPECT_EQ(s.item->resizing, 0);
    mouse.release(corner);
    EXPECT_EQ(s.item->itemWidth, 200);
    EXPECT_EQ(s.item->pos(), QPointF(100, 100));
    // Now selected, the same press starts a resize.
    mouse.press(corner);
    EXPECT_EQ(s.item->resizing, 1);
    mouse.release(corner);
}

TEST(ResizeDrag, TopmostItemUnderThePointerDecides)
{
    // A plain item over the handle lets the press fall through to the shape,
    // but the shape sees that its handle is not the topmost item: it moves.
    ShapeScene s;
    s.item->setSelected(true);
    // The cover is centred on (300, 300), right over the bottom-right handle, and the high z value
    // puts it on top of the shape and its handles.
    auto *cover = s.scene.addRect(QRectF(280, 280, 40, 40));
    cover->setZValue(10);
    SceneMouse mouse(s.scene);
    const QPointF corner = s.handleCentre(3);
    mouse.press(corner);
    EXPECT_EQ(s.item->resizing, 0);
    EXPECT_EQ(s.scene.mouseGrabberItem(), s.item);
    mouse.move(corner + QPointF(10, 10));
    mouse.release(corner + QPointF(10, 10));
    EXPECT_EQ(s.item->itemWidth, 200);
    EXPECT_EQ(s.item->pos(), QPointF(110, 110));
}

namespace {

// One pixel of a rendered item with its expected state in the outline bitmap and the fill mask.
// Both may be false, for a pixel outside the shape or beside an open line.
struct Probe {
    int type;
    QPoint at;
    bool stroke;
    bool fill;
};

// 200 x 200 items with line width 6.
const Probe probes[] = {
    {100, {0, 0}, true, false},     {100, {5, 100}, true, false},   {100, {6, 100}, false, true},
    {100, {100, 5}, true, false},   {100, {100, 6}, false, true},   {100, {100, 100}, false, true},
    {100, {193, 193}, false, true}, {100, {194, 100}, true, false}, {100, {199, 199}, true, false},
    {101, {1, 100}, true, false},   {101, {100, 1}, true, false},   {101, {197, 100}, true, false},
    {101, {10, 100}, false, true},  {101, {100, 100}, false, true}, {101, {20, 20}, false, false},
    {101, {0, 0}, false, false},    {102, {100, 197}, true, false}, {102, {100, 194}, true, false},
    {102, {100, 193}, false, true},  {102, {100, 100}, false, true}, {102, {100, 9}, true, false},
    {102, {100, 20}, false, true},  {102, {20, 20}, false, false},  {102, {100, 195}, true, false},
    {103, {100, 100}, true, false}, {103, {100, 110}, false, false}, {103, {196, 196}, false, false},
    {104, {50, 50}, true, false},   {104, {150, 100}, false, false},
};

} // namespace

TEST(RenderShape, PixelsByShapeType)
{
    for (const Probe &p : probes) {
        SCOPED_TRACE(QString("type %1 at %2,%3").arg(p.type).arg(p.at.x()).arg(p.at.y()).toStdString());
        DiagramItem item(DiagramItem::DiagramType(p.type), nullptr);
        item.renderShape(QRectF(0, 0, 200, 200));
        EXPECT_EQ(isSet(*item.strokeBitmap, p.at.x(), p.at.y()), p.stroke);
        EXPECT_EQ(isSet(*item.fillMask, p.at.x(), p.at.y()), p.fill);
    }
    // These types have no interior, so their fill mask must stay empty over the whole bitmap and
    // not just at the probed pixels.
    for (int type : {103, 104, 105}) {
        DiagramItem item(DiagramItem::DiagramType(type), nullptr);
        item.renderShape(QRectF(0, 0, 200, 200));
        EXPECT_EQ(countSet(*item.fillMask), 0) << type;
    }
    // Rendering a free-hand item draws no outline of its own; its pixels come from
    // drawStrokeSegment.
    DiagramItem freeHand(DiagramItem::FreeHand, nullptr);
    freeHand.renderShape(QRectF(0, 0, 200, 200));
    EXPECT_EQ(countSet(*freeHand.strokeBitmap), 0);
}

TEST(RenderShape, RectangleBandsFollowTheLineWidth)
{
    // Outline band 0..p-1 on every side, interior from p to W-p-1.
    for (double width : {2.0, 6.0, 10.0}) {
        DiagramItem item(DiagramItem::Rect, nullptr);
        item.lineWidth = width;
        item.renderShape(QRectF(10, 20, 120, 80));
        const QImage stroke = item.strokeBitmap->toImage();
        const QImage fill = item.fillMask->toImage();
        const int p = int(width);
        EXPECT_EQ(item.pos(), QPointF(10, 20));
        // Row 40 is well away from the top and bottom bands, so only the side bands count. For a
        // width of 6, columns 0 to 5 and 114 to 119 are outline and 6 to 113 interior, with no
        // pixel in both or in neither.
        for (int x = 0; x < 120; ++x) {
            const bool band = x < p || x >= 120 - p;
            EXPECT_EQ(isSet(stroke, x, 40), band) << width << " x " << x;
            EXPECT_EQ(isSet(fill, x, 40), !band) << width << " x " << x;
        }
    }
}

TEST(RenderShape, DashedPenStyleLeavesGapsInTheOutline)
{
    for (int style : {int(Qt::SolidLine), int(Qt::DashLine)}) {
        DiagramItem item(DiagramItem::Rect, nullptr);
        item.lineWidth = 2;
        item.penStyle = style;
        item.renderShape(QRectF(0, 0, 200, 100));
        const QImage stroke = item.strokeBitmap->toImage();
        int set = 0;
        // Row 0 lies inside the top outline, so a solid pen sets all 200 pixels. For the dashed
        // pen only a broad range is required, which rules out a solid and an almost empty line
        // without fixing the dash pattern.
        for (int x = 0; x < 200; ++x)
            set += isSet(stroke, x, 0) ? 1 : 0;
        if (style == Qt::SolidLine)
            EXPECT_EQ(set, 200);
        else
            EXPECT_TRUE(set > 60 && set < 180) << set;
    }
}

TEST(RenderShape, SizesBelowOneGiveEmptyBitmapsQuietly)
{
    DiagramItem item(DiagramItem::Ellipse, nullptr);
    // A width of 0.5 leaves no whole pixel, so the bitmaps become null. An item without pixels
    // counts as fully erased.
    item.renderShape(QRectF(5, 5, 0.5, 40));
    EXPECT_TRUE(item.strokeBitmap->isNull());
    EXPECT_TRUE(item.isFullyErased());
    // Erasing on null bitmaps must do nothing, and must leave no marks that would turn up after
    // the next rendering at a usable size.
    item.eraseSegment(QPointF(0, 0), QPointF(10, 10), 5);
    item.renderShape(QRectF(5, 5, 60, 40));
    EXPECT_EQ(item.strokeBitmap->size(), QSize(60, 40));
    EXPECT_FALSE(item.isFullyErased());
}

TEST(Eraser, MaskAndBitmapsFromTable)
{
    DiagramItem item(DiagramItem::Rect, nullptr);
    item.lineWidth = 2;
    item.renderShape(QRectF(0, 0, 20, 12));
    // Width 4 around y = 6 covers rows 4 to 7, and the round ends extend the segment by 2, to
    // columns 2 to 16. The corner pixels of the ends stay clear, so rows 4 and 7 are one pixel
    // shorter on each side.
    item.eraseSegment(QPointF(4, 6), QPointF(15, 6), 4);
    // Width 2 around x = 10 covers columns 9 and 10. The lower end reaches one row further, to row
    // 3, and the upper end is cut off by the edge of the bitmap.
    item.eraseSegment(QPointF(10, 0), QPointF(10, 3), 2);
    const QRect all(0, 0, 20, 12);
    const QStringList erased = {
        ".........##.........", //
        ".........##.........", //
        ".........##.........", //
        ".........##.........", //
        "...#############....", //
        "..###############...", //
        "..###############...", //
        "...#############....", //
        "....................", //
        "....................", //
        "....................", //
        "....................", //
    };
    // The interior is columns 2 to 17 and rows 2 to 9, less the pixels marked in the mask above.
    const QStringList fill = {
        "....................", //
        "....................", //
        "..#######..#######..", //
        "..#######..#######..", //
        "..#.............##..", //
        ".................#..", //
        ".................#..", //
        "..#.............##..", //
        "..################..", //
        "..################..", //
        "....................", //
        "....................", //
    };
    // Only the vertical cut opens the outline. The horizontal one starts at column 2, just inside
    // the 2 wide left band.
    const QStringList stroke = {
        "#########..#########", //
        "#########..#########", //
        "##................##", //
        "##................##", //
        "##................##", //
        "##................##", //
        "##................##", //
        "##................##", //
        "##................##", //
        "##................##", //
        "####################", //
        "####################", //
    };
    EXPECT_EQ(bitmapRows(*item.eraseMask, all), erased);
    EXPECT_EQ(bitmapRows(*item.fillMask, all), fill);
    EXPECT_EQ(bitmapRows(*item.strokeBitmap, all), stroke);
}

TEST(Eraser, RoundSegmentAgainstDistanceToTheSegment)
{
    // Pixels clearly inside the round-capped segment are wiped from the stroke
    // and the interior and marked in the mask; pixels clearly outside keep
    // what an untouched twin has.
    DiagramItem item(DiagramItem::Rect, nullptr);
    // The twin gets the same position and size but is never erased, so it tells what each
    // untouched pixel should hold.
    DiagramItem twin(DiagramItem::Rect, nullptr);
    for (DiagramItem *d : {&item, &twin}) {
        d->setPos(30, 40);
        d->renderShape(QRectF(30, 40, 120, 90));
    }
    const QPointF a(10, 15), b(100, 70);
    const double width = 9;
    // The eraser wants scene coordinates while the masks are read in item coordinates, hence the
    // item's position (30, 40) is added here and left out in the distance check.
    item.eraseSegment(a + QPointF(30, 40), b + QPointF(30, 40), width);
    const QImage mask = item.eraseMask->toImage();
    const QImage stroke = item.strokeBitmap->toImage();
    const QImage fill = item.fillMask->toImage();
    const QImage twinStroke = twin.strokeBitmap->toImage();
    const QImage twinFill = twin.fillMask->toImage();
    int inside = 0;
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 120; ++x) {
            // Distances are taken from the centre of the pixel. The radius is 4.5, so pixels
            // nearer than 3.75 must be wiped and those beyond 5.25 untouched; the ring between is
            // skipped because rounding at the edge may go either way.
            const double d = distanceToSegment(QPointF(x + 0.5, y + 0.5), a, b);
            if (d < width / 2 - 0.75) {
                ++inside;
                EXPECT_TRUE(isSet(mask, x, y)) << x << "," << y;
                EXPECT_FALSE(isSet(stroke, x, y)) << x << "," << y;
                EXPECT_FALSE(isSet(fill, x, y)) << x << "," << y;
            } else if (d > width / 2 + 0.75) {
                EXPECT_FALSE(isSet(mask, x, y)) << x << "," << y;
                EXPECT_EQ(isSet(stroke, x, y), isSet(twinStroke, x, y)) << x << "," << y;
                EXPECT_EQ(isSet(fill, x, y), isSet(twinFill, x, y)) << x << "," << y;
            }
        }
    }
    // Guards against a loop that checked nothing. The segment is about 105 long, so the strict
    // zone holds some 800 pixels.
    EXPECT_GT(inside, 500);
}

TEST(Eraser, WipedPixelsSurviveResizeAndLineWidthChange)
{
    ShapeScene s(DiagramItem::Ellipse, QRectF(50, 50, 200, 200));
    // Through the left outline into the interior.
    s.item->eraseSegment(QPointF(40, 150), QPointF(120, 150), 12);
    // This copy, taken before any resize, is what the later states are compared with.
    const QImage wiped = s.item->eraseMask->toImage();
    ASSERT_GT(countSet(*s.item->eraseMask), 500);
    ASSERT_FALSE(isSet(*s.item->fillMask, 40, 100));
    ASSERT_TRUE(isSet(*s.item->fillMask, 100, 40));

    // Pixels are compared at the same item coordinates after each change, so the marks must stay
    // fixed to the top-left corner of the item and must not be scaled with it. Marks outside a
    // smaller mask are skipped.
    const auto checkWiped = [&](const char *what) {
        SCOPED_TRACE(what);
        const QImage mask = s.item->eraseMask->toImage();
        const QImage stroke = s.item->strokeBitmap->toImage();
        const QImage fill = s.item->fillMask->toImage();
        int checked = 0;
        for (int y = 0; y < wiped.height(); ++y) {
            for (int x = 0; x < wiped.width(); ++x) {
                if (!isSet(wiped, x, y) || !mask.rect().contains(x, y))
                    continue;
                ++checked;
                ASSERT_TRUE(isSet(mask, x, y)) << x << "," << y;
                ASSERT_FALSE(isSet(stroke, x, y)) << x << "," << y;
                ASSERT_FALSE(isSet(fill, x, y)) << x << "," << y;
            }
        }
        // Without this minimum the check would pass even if the bitmaps no longer overlapped the
        // wiped area.
        EXPECT_GT(checked, 500);
        EXPECT_TRUE(isSet(fill, 100, 40)) << "interior away from the eraser";
    };

    // A wider line draws over more pixels than before, including erased ones, so renderShape has
    // to take the mask out of the new outline as well.
    s.item->lineWidth = 14;
    s.item->renderShape(QRectF(50, 50, 200, 200));
    checkWiped("wider line");
    // The left outline at the eraser's height stays open.
    EXPECT_FALSE(isSet(*s.item->strokeBitmap, 3, 100));
    EXPECT_TRUE(isSet(*s.item->strokeBitmap, 15, 60));

    // The item moves by (-30, -20) and grows. The wiped pixels move along with it, unlike a
    // free-hand stroke, which keeps its place in the scene.
    s.item->renderShape(QRectF(20, 30, 260, 240));
    checkWiped("bigger, moved");
    EXPECT_EQ(s.item->pos(), QPointF(20, 30));

    s.item->setSelected(true);
    SceneMouse mouse(s.scene);
    const QPointF left = s.handleCentre(6);
    // The same must hold when the resize comes from the mouse. Dragging the left edge by 40 moves
    // x from 20 to -20 and widens 260 to 300.
    mouse.drag(left, left + QPointF(-40, 0), 4);
    EXPECT_EQ(s.item->pos(), QPointF(-20, 30));
    EXPECT_EQ(s.item->itemWidth, 300);
    checkWiped("left edge dragged");
}

TEST(Eraser, FullyErasedTable)
{
    struct Case {
        const char *name;
        int type;
        QLineF wipe; // item coordinates of a 100 x 80 item at (0, 0)
        // A positive width erases along wipe, 0 erases nothing, and a negative one stands for a
        // pass round the outline.
        double width;
        bool fullyErased;
    };
    const Case cases[] = {
        {"untouched rectangle", 100, {}, 0, false},
        {"rectangle with its outline wiped", 100, {}, -1, false},
        {"rectangle wiped whole", 100, {0, 40, 100, 40}, 300, true},
        {"free hand wiped whole", 105, {40, 40, 80, 40}, 60, true},
        {"free hand partly wiped", 105, {40, 40, 50, 40}, 10, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DiagramItem item(DiagramItem::DiagramType(c.type), nullptr);
        item.renderShape(QRectF(0, 0, 100, 80));
        // Rendering alone leaves a free-hand item blank, which would count as erased from the
        // start, so it needs a stroke before the eraser is tried.
        if (c.type == 105)
            item.drawStrokeSegment(QPointF(20, 40), QPointF(80, 40), 13);
        if (c.width > 0) {
            item.eraseSegment(c.wipe.p1(), c.wipe.p2(), c.width);
        } else if (c.width < 0) {
            // Round the outline, leaving the interior.
            const QPointF corners[] = {{0, 0}, {100, 0}, {100, 80}, {0, 80}, {0, 0}};
            // A width of 14 reaches 7 inwards from the edge, enough for the 6 wide outline. The
            // interior that is left keeps the rectangle from counting as fully erased.
            for (int i = 0; i < 4; ++i)
                item.eraseSegment(corners[i], corners[i + 1], 14);
            EXPECT_EQ(countSet(*item.strokeBitmap), 0);
            EXPECT_GT(countSet(*item.fillMask), 0);
        }
        EXPECT_EQ(item.isFullyErased(), c.fullyErased);
    }
}

TEST(Eraser, FreeHandItemsKeepTheirFillMask)
{
    for (int type : {100, 105}) {
        DiagramItem item(DiagramItem::DiagramType(type), nullptr);
        // Both bitmaps are filled completely, so each pixel the eraser takes away lowers the count
        // below 200 * 200 = 40000.
        item.fillMask->fill(Qt::color1);
        item.strokeBitmap->fill(Qt::color1);
        item.eraseSegment(QPointF(10, 100), QPointF(190, 100), 20);
        // The fill mask must stay full for type 105 and lose pixels for type 100. The outline
        // bitmap loses pixels in both.
        EXPECT_EQ(countSet(*item.fillMask) == 200 * 200, type == 105) << type;
        EXPECT_LT(countSet(*item.strokeBitmap), 200 * 200) << type;
    }
}

TEST(FreeHand, StrokesGrowLeftAndUpWithoutShiftingDrawnPixels)
{
    QGraphicsScene scene;
    auto *item = new DiagramItem(DiagramItem::FreeHand, nullptr);
    scene.addItem(item);
    // This only starts the path at the given point; the pixels are drawn by the calls to
    // drawStrokeSegment.
    item->beginStroke(QPointF(50, 50));
    EXPECT_EQ(item->strokePath.currentPosition(), QPointF(50, 50));

    item->drawStrokeSegment(QPointF(50, 50), QPointF(120, 60), 13);
    EXPECT_EQ(item->pos(), QPointF(0, 0));
    EXPECT_EQ(item->strokeBitmap->size(), QSize(200, 200));
    const PixelSet first = scenePixels(*item->strokeBitmap, item->pos());
    ASSERT_GT(first.size(), 300);

    // The segment ends left of the item, so the bitmap has to grow on that side: -40 less a margin
    // of 3 gives x = -43, and the width becomes 200 + 43 = 243. The height is still sufficient.
    item->drawStrokeSegment(QPointF(120, 60), QPointF(-40, 90), 13);
    EXPECT_EQ(item->pos(), QPointF(-43, 0));
    EXPECT_EQ(item->itemWidth, 243);
    EXPECT_EQ(item->itemHeight, 200);
    EXPECT_EQ(item->strokeBitmap->size(), QSize(243, 200));
    const PixelSet second = scenePixels(*item->strokeBitmap, item->pos());
    // Growing to the left moves the item's origin and shifts the old pixels inside the bitmap by
    // the same amount. If the two did not cancel out, the earlier stroke would jump in the scene
    // and this would fail.
    EXPECT_TRUE(second.contains(first));
    EXPECT_TRUE(second.contains({-38, 89}));

    // The same in the upward direction: -25 - 3 = -28, and 200 + 28 = 228.
    item->drawStrokeSegment(QPointF(-40, 90), QPointF(10, -25), 13);
    EXPECT_EQ(item->pos(), QPointF(-43, -28));
    EXPECT_EQ(item->itemHeight, 228);
    const PixelSet third = scenePixels(*item->strokeBitmap, item->pos());
    EXPECT_TRUE(third.contains(second));
    EXPECT_TRUE(third.contains({10, -24}));

    // Fill and erase masks do not grow and stay empty.
    EXPECT_EQ(item->fillMask->size(), QSize(200, 200));
    EXPECT_EQ(countSet(*item->fillMask), 0);

    // Cropping must change position and size together, so that the set pixels keep their places in
    // the scene.
    item->shrinkToMask();
    const PixelSet cropped = scenePixels(*item->strokeBitmap, item->pos());
    EXPECT_EQ(cropped, third);
    const QImage image = item->strokeBitmap->toImage();
    EXPECT_EQ(item->itemWidth, image.width());
    EXPECT_EQ(item->itemHeight, image.height());
    // Used to show that the crop is tight: if each outer row and column holds a pixel, no smaller
    // rectangle would do.
    const auto rowHasPixel = [&](int y) {
        for (int x = 0; x < image.width(); ++x)
            if (isSet(image, x, y))
                return true;
        return false;
    };
    const auto columnHasPixel = [&](int x) {
        for (int y = 0; y < image.height(); ++y)
            if (isSet(image, x, y))
                return true;
        return false;
    };
    EXPECT_TRUE(rowHasPixel(0));
    EXPECT_TRUE(rowHasPixel(image.height() - 1));
    EXPECT_TRUE(columnHasPixel(0));
    EXPECT_TRUE(columnHasPixel(image.width() - 1));
}

TEST(FreeHand, ShrinkKeepsTheStrokeInPlaceRightAndDown)
{
    QGraphicsScene scene;
    auto *item = new DiagramItem(DiagramItem::FreeHand, nullptr);
    scene.addItem(item);
    item->setPos(10, 20);
    // The item is at (10, 20), so in the bitmap the stroke runs from about (90, 100) to (170,
    // 130), which leaves empty space on its left and above it for the crop to remove.
    item->drawStrokeSegment(QPointF(100, 120), QPointF(180, 150), 13);
    const PixelSet before = scenePixels(*item->strokeBitmap, item->pos());
    item->shrinkToMask();
    EXPECT_EQ(scenePixels(*item->strokeBitmap, item->pos()), before);
    // The stroke is 80 long plus the 13 of the pen, so the width must drop from 200 to below 100,
    // and x must move from 10 to just under 100.
    EXPECT_LT(item->itemWidth, 100);
    EXPECT_GT(item->pos().x(), 90);
}

TEST(FreeHand, ResizingMovesTheFrameOverTheStroke)
{
    // Moving the left edge right by 30 keeps the stroke where it is in the scene.
    QGraphicsScene scene;
    auto *item = new DiagramItem(DiagramItem::FreeHand, nullptr);
    scene.addItem(item);
    item->drawStrokeSegment(QPointF(40, 100), QPointF(160, 100), 13);
    const PixelSet before = scenePixels(*item->strokeBitmap, item->pos());
    // The right edge stays at 200 while the left goes from 0 to 30. The stroke begins near x = 33,
    // inside the new frame, so no pixel is cut off and the two sets can be equal. For that its
    // pixels must shift 30 to the left within the bitmap.
    item->renderShape(QRectF(30, 0, 170, 200));
    EXPECT_EQ(item->pos(), QPointF(30, 0));
    EXPECT_EQ(scenePixels(*item->strokeBitmap, item->pos()), before);
}

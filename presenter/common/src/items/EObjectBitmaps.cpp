// EObject: rendering, free-hand strokes and the eraser on the bitmaps.
#include "presenter/EObject.h"

#include "items/BitmapOps.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRegion>

#include <cmath>

namespace {

// The diagramType whose stroke is kept and shifted by renderShape; other types have theirs redrawn
// from the size.
constexpr int FreeHand = 105;

// Converts by cutting off fractions toward zero: (3.9, -0.5) becomes (3, 0).
QLine integerLine(QPointF from, QPointF to)
{
    return QLine(int(from.x()), int(from.y()), int(to.x()), int(to.y()));
}

void drawSegment(QBitmap &bitmap, const QLine &segment, const QPen &pen)
{
    if (bitmap.isNull())
        return;
    QPainter painter(&bitmap);
    painter.setPen(pen);
    painter.drawLine(segment);
}

void fillPath(QBitmap &bitmap, const QPainterPath &path, Qt::GlobalColor colour)
{
    if (bitmap.isNull() || path.isEmpty())
        return;
    QPainter painter(&bitmap);
    painter.fillPath(path, QBrush(colour, Qt::SolidPattern));
}

} // namespace

// Gives the item the size and scene position of rect and rebuilds its three bitmaps. The order
// matters: the erase mask is carried over first, outline and interior are drawn whole, then the
// erased pixels are cut out again, and the item moves last.
void EObject::renderShape(QRectF rect)
{
    if (!strokeBitmap)
        return;
    prepareGeometryChange();
    itemWidth = rect.width();
    itemHeight = rect.height();
    const double W = itemWidth;
    const double H = itemHeight;
    const double p = lineWidth;

    // Erased pixels keep their offset from the top-left corner.
    auto erased = BitmapOps::blank(int(W), int(H));
    // Copying clips at the new size, so shrinking an item forgets the erased pixels beyond its new
    // edge, and growing it again does not bring them back.
    if (eraseMask)
        BitmapOps::drawSetPixels(*erased, *eraseMask, QPoint(0, 0));
    eraseMask = std::move(erased);
    QPainterPath erasedArea;
    if (!eraseMask->isNull())
        erasedArea.addRegion(QRegion(*eraseMask));

    auto stroke = BitmapOps::blank(int(W), int(H));
    if (diagramType == FreeHand) {
        // The stroke keeps its place in the scene while the frame moves.
        const QPointF shift = mapFromScene(rect.topLeft()) - mapFromScene(pos());
        // If the top-left corner goes from x 10 to x 15, the shift is 5 and the old bitmap is
        // drawn at -5: a pixel at 8 lands on 3, which is 18 in the scene both times.
        BitmapOps::drawSetPixels(*stroke, *strokeBitmap,
                                 QPoint(-int(shift.x()), -int(shift.y())));
    }
    strokeBitmap = std::move(stroke);
    fillMask = BitmapOps::blank(int(W), int(H));

    // Both bitmaps have the same size, so one null check serves for two. The block also ends both
    // painters before fillPath opens its own on the same bitmaps.
    if (!strokeBitmap->isNull()) {
        QPainter outline(strokeBitmap.get());
        outline.setPen(QPen(QBrush(Qt::color1, Qt::SolidPattern), p, Qt::PenStyle(penStyle),
                            Qt::SquareCap, Qt::MiterJoin));
        outline.setBrush(Qt::NoBrush);
        QPainter interior(fillMask.get());
        interior.setPen(Qt::NoPen);
        interior.setBrush(QBrush(Qt::color1, Qt::SolidPattern));
        switch (diagramType) {
        // For a 100 x 60 item with lineWidth 6 the interior is 88 x 48 at (6, 6). The outline runs
        // 3 in from the edge, so its 6 wide pen stays inside the bitmap.
        case 100:
            interior.fillRect(QRect(int(p), int(p), int(W - 2 * p), int(H - 2 * p)), Qt::color1);
            outline.drawRect(QRect(int(p / 2), int(p / 2), int(W - p), int(H - p)));
            break;
        // The interior starts at p - 1, one unit under the outline's inner edge: with width 100
        // and lineWidth 6 it spans 5 to 94.
        case 101: {
            QPainterPath ellipse;
            ellipse.addEllipse(QRectF(p - 1, p - 1, W - 2 * p + 1, H - 2 * p + 1));
            interior.fillPath(ellipse, QBrush(Qt::color1, Qt::SolidPattern));
            outline.drawEllipse(QRect(int(p / 2), int(p / 2), int(W - p), int(H - p)));
            break;
        }
        // Apex at the top centre. For 100 x 100 with lineWidth 6 the outline joins (6, 97), (94,
        // 97) and (50, 6), and the interior (12, 94), (88, 94) and (50, 12).
        case 102: {
            const QPolygon inside({QPoint(int(2 * p), int(H - p)), QPoint(int(W - 2 * p), int(H - p)),
                                   QPoint(int(W / 2), int(2 * p))});
            interior.drawPolygon(inside);
            const QPolygon edge({QPoint(int(p), int(H - p / 2)), QPoint(int(W - p), int(H - p / 2)),
                                 QPoint(int(W / 2), int(p))});
            outline.drawPolygon(edge, Qt::OddEvenFill);
            break;
        }
        // Both types get the same diagonal and leave the fill mask clear.
        case 103:
        case 104:
            outline.drawLine(QLine(int(p), int(p), int(W - 2 * p), int(H - 2 * p)));
            break;
        default:
            break;
        }
    }

    // Cutting comes after drawing, because the shape was just drawn whole over the erased places.
    // A free-hand item has nothing in its fill mask to clear.
    if (diagramType != FreeHand)
        fillPath(*fillMask, erasedArea, Qt::color0);
    fillPath(*strokeBitmap, erasedArea, Qt::color0);

    // Moved only now: the free-hand shift above is measured against the old position.
    setPos(rect.topLeft());
    placeHandles();
    update();
}

// Adds one piece, given in scene coordinates, to the stroke bitmap. The item first grows if the
// piece, including half the pen width on each side, would stick out of its frame.
void EObject::drawStrokeSegment(QPointF from, QPointF to, double)
{
    if (!strokeBitmap)
        return;
    QPointF a = mapFromScene(from);
    QPointF b = mapFromScene(to);
    const double half = lineWidth / 2;
    const QRectF segmentBox = QRectF(a, b).normalized().adjusted(-half, -half, half, half);
    const QRectF frame(0, 0, itemWidth, itemHeight);
    if (!frame.contains(segmentBox)) {
        // Grow by whole units so that the pixels already drawn stay where
        // they are in the scene.
        const double left = segmentBox.left() < 0 ? std::floor(segmentBox.left()) : 0.0;
        const double top = segmentBox.top() < 0 ? std::floor(segmentBox.top()) : 0.0;
        const double right = segmentBox.right() > itemWidth ? std::ceil(segmentBox.right()) : itemWidth;
        const double bottom = segmentBox.bottom() > itemHeight ? std::ceil(segmentBox.bottom()) : itemHeight;
        // If the box starts at x -2.3 in a 200 wide item, left is -3: the item moves 3 to the
        // left, becomes 203 wide, and the old pixels are copied 3 to the right.
        const QPoint shift{int(left), int(top)};
        prepareGeometryChange();
        itemWidth = right - left;
        itemHeight = bottom - top;
        setPos(mapToScene(QPointF(shift)));
        auto bitmap = BitmapOps::blank(int(itemWidth), int(itemHeight));
        BitmapOps::drawSetPixels(*bitmap, *strokeBitmap, -shift);
        strokeBitmap = std::move(bitmap);
        // The item may have moved, so the end points are mapped again to the new origin.
        a = mapFromScene(from);
        b = mapFromScene(to);
        placeHandles();
    }
    drawSegment(*strokeBitmap, integerLine(a, b),
                QPen(QBrush(Qt::color1, Qt::SolidPattern), lineWidth, Qt::SolidLine, Qt::RoundCap,
                     Qt::BevelJoin));
    update();
}

// Clears the segment in the stroke and, for shapes, in the interior, and sets it in eraseMask.
// That record lets renderShape repeat the erasing after a resize.
void EObject::eraseSegment(QPointF from, QPointF to, double width)
{
    const QPointF a = mapFromScene(from);
    const QPointF b = mapFromScene(to);
    if (!strokeBitmap)
        return;
    const QLine segment = integerLine(a, b);
    QPen pen(QBrush(Qt::color0, Qt::SolidPattern), width, Qt::SolidLine, Qt::RoundCap,
             Qt::BevelJoin);
    drawSegment(*strokeBitmap, segment, pen);
    if (diagramType != FreeHand && fillMask)
        drawSegment(*fillMask, segment, pen);
    // The same pen now sets pixels, so the mask records just the track that was cleared above.
    pen.setBrush(QBrush(Qt::color1, Qt::SolidPattern));
    if (eraseMask)
        drawSegment(*eraseMask, segment, pen);
    update();
}

// A null bitmap counts as having no pixels, so an item on which nothing was ever drawn also gives
// true.
bool EObject::isFullyErased() const
{
    const bool interior = fillMask && BitmapOps::hasSetPixel(*fillMask);
    const bool stroke = strokeBitmap && BitmapOps::hasSetPixel(*strokeBitmap);
    return !interior && !stroke;
}

// Crops the item to the set pixels of its stroke without moving them in the scene. If they cover x
// 30 to 79, the width becomes 50, the item moves right by 30, and the bitmap is copied at -30.
// With no pixel set the size becomes 0 and the bitmap null.
void EObject::shrinkToMask()
{
    if (!strokeBitmap)
        return;
    const QRect drawn = strokeBitmap->isNull() ? QRect() : QRegion(*strokeBitmap).boundingRect();
    prepareGeometryChange();
    itemWidth = drawn.width();
    itemHeight = drawn.height();
    setPos(mapToScene(QPointF(drawn.topLeft())));
    auto cropped = BitmapOps::blank(drawn.width(), drawn.height());
    BitmapOps::drawSetPixels(*cropped, *strokeBitmap, -drawn.topLeft());
    strokeBitmap = std::move(cropped);
    placeHandles();
    update();
}

// Starts a new path at the point in item coordinates; the bitmaps are not touched.
void EObject::beginStroke(QPointF scenePos)
{
    strokePath = QPainterPath(mapFromScene(scenePos));
    update();
}

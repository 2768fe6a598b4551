/*
 * Pure calculations for the items: where handles sit, how a drag changes a frame, and the outlines
 * of arrow heads and shapes. Nothing here keeps state, so results depend on the arguments alone.
 * Handle directions run clockwise from 0 at the top centre to 7 at the top left, and functions
 * that take one share that numbering.
 */
#include "presenter/ItemGeometry.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ItemGeometry {

// Returns the handle's top-left corner. For a 100 x 60 item with handleSize and size both 10,
// outside is -5, middleX 45, far_x 95, middleY 25 and far_y 55, which centres each handle on its
// edge or corner. An unknown direction gives the origin.
QPointF handlePosition(int direction, double itemWidth, double itemHeight,
                       double handleSize, double size)
{
    const double w = itemWidth + handleSize;
    const double h = itemHeight + handleSize;
    const double outside = -handleSize / 2;
    const double middleX = w / 2 - size;
    const double middleY = h / 2 - size;
    const double far_x = w - 1.5 * size;
    const double far_y = h - 1.5 * size;
    switch (direction) {
    case 0: return {middleX, outside};
    case 1: return {far_x, outside};
    case 2: return {far_x, middleY};
    case 3: return {far_x, far_y};
    case 4: return {middleX, far_y};
    case 5: return {outside, far_y};
    case 6: return {outside, middleY};
    case 7: return {outside, outside};
    default: return {};
    }
}

Qt::CursorShape handleCursor(int direction)
{
    switch (direction) {
    case 0:
    case 4: return Qt::SizeVerCursor;
    case 2:
    case 6: return Qt::SizeHorCursor;
    case 1:
    case 5: return Qt::SizeBDiagCursor;
    case 3:
    case 7: return Qt::SizeFDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

ResizeStep resizeStep(int direction, QPointF lastScenePos, QPointF scenePos,
                      QSizeF frameSize, const QTransform &itemToScene)
{
    // Only the movement since the last position counts. Dragging the top-left handle by (5, 3) on
    // a 100 x 60 frame gives x 5, y 3, width 95 and height 57, so the bottom-right corner stays at
    // (100, 60).
    const QPointF d = scenePos - lastScenePos;
    double w = frameSize.width();
    double h = frameSize.height();
    double x = 0;
    double y = 0;
    const bool top = direction == 0 || direction == 1 || direction == 7;
    const bool bottom = direction == 3 || direction == 4 || direction == 5;
    const bool left = direction == 5 || direction == 6 || direction == 7;
    const bool right = direction == 1 || direction == 2 || direction == 3;
    if (top) {
        y = d.y();
        h -= d.y();
    }
    if (bottom)
        h += d.y();
    if (left) {
        x = d.x();
        w -= d.x();
    }
    if (right)
        w += d.x();

    QPointF last = scenePos;
    // Taken before x and y are limited below, which then measure the held edge from this point.
    const QPointF q0 = itemToScene.map(QPointF(x, y));
    // At the minimum the returned position is that of the held edge, not of the pointer. The frame
    // therefore starts growing again only when the pointer comes back past that edge.
    if (w < MinimumResizeSize) {
        w = MinimumResizeSize;
        if (x == 0) {
            last.setX(q0.x() + MinimumResizeSize);
        } else {
            last.setX(frameSize.width() - MinimumResizeSize - x + q0.x());
            // Keeps the right edge fixed while the left one is held.
            x = frameSize.width() - MinimumResizeSize;
        }
    }
    if (h < MinimumResizeSize) {
        h = MinimumResizeSize;
        if (y == 0) {
            last.setY(q0.y() + MinimumResizeSize);
        } else {
            last.setY(frameSize.height() - MinimumResizeSize - y + q0.y());
            y = frameSize.height() - MinimumResizeSize;
        }
    }
    return {QRectF(x, y, w, h), last};
}

QPolygonF arrowHead(const QLineF &line)
{
    const double length = line.length();
    // Written as a negated comparison so that a NaN length also returns here, before the division
    // below.
    if (!(length >= 1e-9))
        return {};
    // The head's angles use 3.14 for pi, as the arrows always have.
    const double third = 3.14 / 3;
    // Rounding can push the quotient just past 1, for which acos would return NaN.
    double a = std::acos(std::clamp(line.dx() / length, -1.0, 1.0));
    // acos covers only half a turn; the sign of dy selects the other half.
    if (line.dy() >= 0)
        a = 6.28 - a;
    const QPointF tip = line.p1();
    // For a line going right, a is 6.28 and the two corners lie about 0.86 of ArrowHeadSize to the
    // right of p1 and 0.5 above and below it, so the head points away from p2.
    const QPointF h1 = tip + QPointF(std::sin(a + third) * ArrowHeadSize,
                                     std::cos(a + third) * ArrowHeadSize);
    const QPointF h2 = tip + QPointF(std::sin(a + 3.14 - third) * ArrowHeadSize,
                                     std::cos(a + 3.14 - third) * ArrowHeadSize);
    return QPolygonF(QVector<QPointF>{tip, h1, h2});
}

QPolygonF diagramPolygon(int diagramType)
{
    // The first point is repeated at the end, so drawing it as a polyline closes the square.
    const QPolygonF square({{-100, -100}, {100, -100}, {100, 100}, {-100, 100}, {-100, -100}});
    switch (diagramType) {
    case 100:
    case 104:
    case 105:
        return square;
    case 101: {
        QPainterPath path;
        path.addEllipse(-100, -100, 200, 200);
        return path.toFillPolygon(QTransform());
    }
    case 102:
        return QPolygonF(QVector<QPointF>{{0, -100}, {100, 100}, {-100, 100}, {0, -100}});
    case 103:
        return QPolygonF(QVector<QPointF>{{-100, -100}, {100, 100}});
    default:
        return {};
    }
}

} // namespace ItemGeometry

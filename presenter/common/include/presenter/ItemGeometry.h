#pragma once
// Geometry rules of the annotation items, kept apart from the items so that
// they can be checked on their own: where the resize handles stand, how a
// handle drag changes the frame, the arrow head and the tool polygons.

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <Qt>

namespace ItemGeometry {

// Smallest width and height a handle drag leaves.
constexpr double MinimumResizeSize = 20.0;
// Length of the two sides of an arrow head.
constexpr double ArrowHeadSize = 20.0;

// Top-left corner, in the item's coordinates, of the handle of `direction`
// (0 top middle, then clockwise to 7 top-left) on an item of the given size.
// `handleSize` is the item's handle size P, `size` the handle's own edge s.
QPointF handlePosition(int direction, double itemWidth, double itemHeight,
                       double handleSize, double size);

// Pointer shape shown over the handle of `direction`.
Qt::CursorShape handleCursor(int direction);

// One mouse move of a handle drag.
struct ResizeStep {
    QRectF frame;          // new frame in item coordinates (x, y, w, h)
    QPointF lastScenePos;  // reference point for the next move
};

// Applies the move from `lastScenePos` to `scenePos` on a frame of size
// `frameSize`, keeping at least MinimumResizeSize in both directions. A
// clamped edge keeps its reference point on the edge where it stopped, so a
// left edge dragged past the right one stops MinimumResizeSize left of it.
// `itemToScene` maps item points to the scene.
ResizeStep resizeStep(int direction, QPointF lastScenePos, QPointF scenePos,
                      QSizeF frameSize, const QTransform &itemToScene);

// Arrow head at the line's first point: the tip and the two corners, each
// ArrowHeadSize from the tip and 60 degrees apart, toward the second point.
// Empty for a line shorter than 1e-9 (no direction).
QPolygonF arrowHead(const QLineF &line);

// Model polygon of a shape type (100..105) around the origin, +-100 units;
// empty for any other type.
QPolygonF diagramPolygon(int diagramType);

} // namespace ItemGeometry

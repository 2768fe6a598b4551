// EObject: construction, geometry, handles and the resize drag.
#include "presenter/EObject.h"

#include "presenter/EResizeFocus.h"
#include "presenter/ItemGeometry.h"
#include "items/BitmapOps.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPen>

// The three bitmaps start at 200 x 200 with no pixel set; renderShape replaces them with ones of
// the item's real size.
EObject::EObject(QGraphicsItem *parent)
    : QGraphicsRectItem(parent),
      strokeBitmap(BitmapOps::blank(200, 200)),
      fillMask(BitmapOps::blank(200, 200)),
      eraseMask(BitmapOps::blank(200, 200))
{
    createHandles();
}

EObject::~EObject() = default;

void EObject::createHandles()
{
    // Directions count clockwise from 0 at the top centre to 7 at the top left, as in
    // ItemGeometry. Each handle is a child of this item, so Qt deletes it together with the item.
    for (int direction : {0, 1, 7, 4, 3, 5, 2, 6})
        handles.append(new EResizeFocus(handleSize, direction, this));
}

QRectF EObject::boundingRect() const
{
    // Handles and outline reach past the item's edge. With handleSize 10 and lineWidth 4 the
    // margin is 7, and the rectangle is 14 larger than the item each way.
    const double margin = (handleSize + lineWidth) / 2;
    return QRectF(-margin, -margin, itemWidth + handleSize + lineWidth,
                  itemHeight + handleSize + lineWidth);
}

QPainterPath EObject::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

// Left empty so that QGraphicsRectItem does not draw its own rectangle; derived items paint
// themselves.
void EObject::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}

void EObject::placeHandles()
{
    for (EResizeFocus *handle : qAsConst(handles))
        handle->updatePosition();
}

void EObject::showHandles(bool visible)
{
    for (EResizeFocus *handle : qAsConst(handles)) {
        // Placed before being shown, since the item's size may have changed while the handle was
        // hidden.
        handle->updatePosition();
        handle->setVisible(visible);
    }
}

QVariant EObject::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Handles show while the item is selected, whether or not it is painted.
    if (change == ItemSelectedHasChanged)
        showHandles(value.toBool());
    return QGraphicsRectItem::itemChange(change, value);
}

void EObject::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (isSelected() && scene()) {
        // The topmost item under the pointer decides: a handle of this item
        // starts a resize, anything else a plain press.
        const QList<QGraphicsItem *> under = scene()->items(
            event->scenePos(), Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
        grabbedItem = under.isEmpty() ? nullptr : under.first();
        for (EResizeFocus *handle : qAsConst(handles)) {
            if (handle != grabbedItem)
                continue;
            resizing = 1;
            lastScenePos = event->scenePos();
            // Drops a frame left over from a drag that got no release.
            delete resizeFrame;
            // As a child the frame uses the item's own coordinates and moves along with it.
            resizeFrame = new QGraphicsRectItem(this);
            resizeFrame->setPen(QPen(Qt::DashLine));
            resizeFrame->setRect(0, 0, itemWidth, itemHeight);
            // Accepted without calling the base class, so the drag resizes the item and does not
            // move it.
            event->accept();
            return;
        }
    }
    resizing = 0;
    QGraphicsRectItem::mousePressEvent(event);
}

void EObject::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (resizing != 1 || !resizeFrame) {
        QGraphicsRectItem::mouseMoveEvent(event);
        return;
    }
    // The cast holds because resizing becomes 1 only after grabbedItem matched one of the handles.
    const auto *handle = static_cast<const EResizeFocus *>(grabbedItem);
    const ItemGeometry::ResizeStep step = ItemGeometry::resizeStep(
        handle->direction, lastScenePos, event->scenePos(), resizeFrame->rect().size(),
        sceneTransform());
    // Not necessarily the pointer's position: at the minimum size resizeStep returns the place of
    // the held edge, so the next difference is measured from there.
    lastScenePos = step.lastScenePos;
    // Mapped before renderShape, which moves the item and with it the coordinates the frame is
    // given in.
    const QPointF topLeft = mapToScene(step.frame.topLeft());
    // renderShape makes this call as well, but only after the two sizes below have changed, which
    // is too late for the old bounding rectangle.
    prepareGeometryChange();
    itemWidth = step.frame.width();
    itemHeight = step.frame.height();
    renderShape(QRectF(topLeft, step.frame.size()));
    // The item now starts at the frame's top-left corner: keep the dashed
    // frame on the new shape.
    resizeFrame->setRect(0, 0, itemWidth, itemHeight);
    update();
}

void EObject::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (resizing != 1) {
        QGraphicsRectItem::mouseReleaseEvent(event);
        return;
    }
    // The last move has already rendered the final size, so the release only ends the drag.
    delete resizeFrame;
    resizeFrame = nullptr;
    resizing = 0;
}

/*
 * A round grip that sits on the edge or corner of an EObject and lights up under the pointer. It
 * only shows itself, its place and its cursor; the owner reads its direction on a press and does
 * the resizing. Its place depends on the owner's size, so updatePosition has to be called after
 * each change of that size.
 */
#include "presenter/EResizeFocus.h"

#include "presenter/EObject.h"
#include "presenter/ItemGeometry.h"

#include <QBrush>
#include <QCursor>
#include <QPainter>
#include <QPen>

QColor EResizeFocus::penColor() { return QColor(0, 98, 128); }
QColor EResizeFocus::idleBrushColor() { return QColor(0, 64, 64, 100); }
QColor EResizeFocus::hoverBrushColor() { return QColor(255, 255, 0, 100); }

EResizeFocus::EResizeFocus(double size, int direction, QGraphicsItem *parent)
    : QGraphicsRectItem(0, 0, size, size, parent), direction(direction), size(size)
{
    setAcceptHoverEvents(true);
    // Stays hidden until the owner calls showHandles, which happens on selection.
    setVisible(false);
    setPen(QPen(QBrush(penColor()), 1, Qt::SolidLine));
    setBrush(QBrush(idleBrushColor(), Qt::SolidPattern));
    updatePosition();
}

EResizeFocus::EResizeFocus(int direction, QGraphicsItem *parent)
    : QGraphicsRectItem(0, 0, 6, 6, parent), direction(direction), size(6)
{
    setAcceptHoverEvents(true);
    setVisible(false);
    setPen(QPen(QBrush(penColor()), 1, Qt::SolidLine));
    setBrush(QBrush(QColor(0, 64, 64), Qt::SolidPattern));
    updatePosition();
}

EResizeFocus::~EResizeFocus() = default;

void EResizeFocus::updatePosition()
{
    // A handle whose parent is not an EObject keeps the position it has.
    if (const auto *owner = dynamic_cast<const EObject *>(parentItem())) {
        setPos(ItemGeometry::handlePosition(direction, owner->itemWidth, owner->itemHeight,
                                            owner->handleSize, size));
    }
    update();
}

void EResizeFocus::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The disc is filled first without a pen, then the ring is drawn over it with antialiasing on.
    const QRectF circle = boundingRect();
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush());
    painter->drawEllipse(circle);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(circle);
}

void EResizeFocus::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    // The cursor is set on entry and needs no reset, since it applies only over this item.
    setCursor(ItemGeometry::handleCursor(direction));
    setBrush(QBrush(hoverBrushColor(), Qt::SolidPattern));
    QGraphicsRectItem::hoverEnterEvent(event);
}

void EResizeFocus::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    setBrush(QBrush(idleBrushColor(), Qt::SolidPattern));
    QGraphicsRectItem::hoverLeaveEvent(event);
}

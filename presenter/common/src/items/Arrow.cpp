/*
 * Draws a dashed line with a filled triangular head at its first point. ItemGeometry::arrowHead
 * works the head out afresh from the current line for both painting and shape(), so hit testing
 * follows the line. A right click tries to make the arrow the sole selection and then runs the
 * menu passed to the constructor, if there is one.
 */
#include "presenter/Arrow.h"

#include "presenter/ItemGeometry.h"

#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPen>

Arrow::Arrow(const QLineF &line, QMenu *contextMenu)
    : QGraphicsLineItem(line), contextMenu(contextMenu)
{
    setPen(QPen(QBrush(Qt::black, Qt::SolidPattern), 6, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
}

Arrow::~Arrow() = default;

QRectF Arrow::boundingRect() const
{
    // Room for the head around p1: with the constructor's pen of width 6 the margin is (6 + 80) /
    // 2 = 43 on each side.
    const double extra = (pen().width() + 80) / 2.0;
    return QRectF(line().p1(), QSizeF(line().dx(), line().dy()))
        .normalized()
        .adjusted(-extra, -extra, extra, extra);
}

QPainterPath Arrow::shape() const
{
    QPainterPath path = QGraphicsLineItem::shape();
    path.addPolygon(ItemGeometry::arrowHead(line()));
    return path;
}

void Arrow::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Every arrow alike, whatever pen the tools gave the item: black, 6 wide,
    // dashed; the head filled black.
    const QPen arrowPen(QBrush(Qt::black, Qt::SolidPattern), 6, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(arrowPen);
    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter->drawLine(line());

    arrowHead = ItemGeometry::arrowHead(line());
    // The head is empty when the line has practically no length.
    if (arrowHead.isEmpty())
        return;
    painter->drawPolygon(arrowHead, Qt::OddEvenFill);
}

void Arrow::updatePosition()
{
}

void Arrow::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (scene())
        scene()->clearSelection();
    setSelected(true);
    if (contextMenu)
        contextMenu->exec(event->screenPos());
}

/*
 * Provides the graphics items a thumbnail is built from: a pixmap that can suppress its painting,
 * and a filled frame with a tick box. Changes to the frame are stored and followed by a repaint
 * request, and paint() draws from the stored values.
 */
#include "presenter/ThumbnailItems.h"

#include <QPainter>

MyImage::MyImage(QGraphicsItem *parent) : QGraphicsPixmapItem(parent) {}

void MyImage::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // A state above 2 leaves the picture unpainted, though the item stays in its scene.
    if (state <= 2)
        QGraphicsPixmapItem::paint(painter, option, widget);
}

// x widens the outline instead of moving it: x 20 with w 80 gives a rectangle from 0 to 100.
RectItem::RectItem(qreal x, qreal y, qreal w, qreal h, QGraphicsItem *parent)
    : QGraphicsItem(parent), outerRect(0, y, x + w, h), checkRect(0, 2, 16, 14)
{
}

QRectF RectItem::boundingRect() const
{
    return outerRect;
}

void RectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->fillRect(outerRect, fillColor);
    painter->setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QPointF textAt(checkRect.x() + 5, checkRect.y() + checkRect.height() - 1);
    if (checked) {
        painter->fillRect(checkRect, Qt::blue);
        painter->drawText(textAt, QStringLiteral("V"));
    } else {
        painter->fillRect(checkRect, Qt::white);
        painter->drawText(textAt, QStringLiteral(" "));
    }
    painter->setPen(pen);
    painter->drawRect(outerRect);
    painter->drawRect(checkRect);
}

void RectItem::toggle()
{
    setChecked(!checked);
}

void RectItem::setChecked(bool on)
{
    checked = on;
    update();
}

void RectItem::setPen(const QPen &p)
{
    pen = p;
    update();
}

void RectItem::setFillColor(const QColor &c)
{
    fillColor = c;
    update();
}

void RectItem::setOuterRect(const QRectF &r)
{
    // boundingRect() returns outerRect, so the scene must be told before it changes or its index
    // goes stale.
    prepareGeometryChange();
    outerRect = r;
}

void RectItem::setCheckRect(const QRectF &r)
{
    checkRect = r;
    update();
}

#pragma once
// Straight annotation line with an arrow head at its first point, painted
// with the line item's own pen; the head is always solid.

#include <QGraphicsLineItem>
#include <QPolygonF>

class QMenu;

class Arrow : public QGraphicsLineItem {
public:
    enum { Type = UserType + 4 };

    Arrow(const QLineF &line, QMenu *contextMenu);
    ~Arrow() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;
    int type() const override { return Type; }

    // Arrows are free lines, not bound to items: nothing to follow.
    void updatePosition();

    QMenu *contextMenu;
    // Tip and corners of the head as last painted.
    QPolygonF arrowHead;

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
};

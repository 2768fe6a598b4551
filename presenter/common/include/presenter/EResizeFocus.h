#pragma once
// Round resize handle of an annotation item. A handle has no mouse handlers:
// a press on it falls through to the item, which recognises the handle.

#include <QGraphicsRectItem>

class EResizeFocus : public QGraphicsRectItem {
public:
    enum { Type = UserType + 1 };

    EResizeFocus(double size, int direction, QGraphicsItem *parent);
    // Small opaque handle of edge 6.
    EResizeFocus(int direction, QGraphicsItem *parent);
    ~EResizeFocus() override;

    // Places the handle from the parent's current size and handle size.
    void updatePosition();

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;
    int type() const override { return Type; }

    int direction;
    double size;

    static QColor penColor();
    static QColor idleBrushColor();
    static QColor hoverBrushColor();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
};

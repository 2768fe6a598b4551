/*
 * Text item for a graphics scene that overrides the item-change, focus-out, double-click and
 * context-menu handlers, and whose signals carry an item pointer, so one slot can serve many
 * texts.
 */
#pragma once
// Editable text annotation.

#include <QGraphicsTextItem>

class QMenu;

class DiagramTextItem : public QGraphicsTextItem {
    Q_OBJECT
public:
    // Must stay distinct from Arrow's UserType + 4 and DiagramItem's UserType + 15, because
    // qgraphicsitem_cast tells item classes apart by this number.
    enum { Type = UserType + 3 };

    explicit DiagramTextItem(QMenu *contextMenu, QGraphicsItem *parent = nullptr);
    ~DiagramTextItem() override;

    int type() const override { return Type; }

    QMenu *contextMenu;

signals:
    void lostFocus(DiagramTextItem *item);
    void selectedChange(QGraphicsItem *item);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
};

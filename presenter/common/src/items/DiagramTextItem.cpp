/*
 * A movable text label that reports selection changes and loss of focus through signals. It
 * becomes editable on a double click, and its context menu follows the switch kept by DiagramItem.
 */
#include "presenter/DiagramTextItem.h"

#include "presenter/DiagramItem.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>

DiagramTextItem::DiagramTextItem(QMenu *contextMenu, QGraphicsItem *parent)
    : QGraphicsTextItem(parent), contextMenu(contextMenu)
{
    setFlag(QGraphicsItem::ItemIsMovable);
    setFlag(QGraphicsItem::ItemIsSelectable);
    setFlag(QGraphicsItem::ItemIsFocusable);
}

DiagramTextItem::~DiagramTextItem() = default;

QVariant DiagramTextItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == QGraphicsItem::ItemSelectedHasChanged)
        emit selectedChange(this);
    return value;
}

void DiagramTextItem::focusOutEvent(QFocusEvent *event)
{
    // Listeners run before the base class has handled the loss of focus.
    emit lostFocus(this);
    QGraphicsTextItem::focusOutEvent(event);
}

void DiagramTextItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // Editing is switched on before the base call, so the text editor already handles this same
    // double click.
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setCursor(Qt::IBeamCursor);
    QGraphicsTextItem::mouseDoubleClickEvent(event);
}

void DiagramTextItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // Same right-click rule as the shapes.
    if (!DiagramItem::selectingContextMenus() || !contextMenu)
        return;
    if (scene())
        scene()->clearSelection();
    // Selected after the clearing above; the other order would deselect this label again.
    setSelected(true);
    contextMenu->exec(event->screenPos());
}

/*
 * Accepts drags and keeps mouse events from the embedded widget: the mouse handlers call
 * QGraphicsItem directly, passing over QGraphicsProxyWidget, which would forward them.
 */
#include "pictor/WebViewContainer.h"

#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>

webViewContainer::webViewContainer() : QGraphicsProxyWidget(nullptr) {}

void webViewContainer::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    // accept() keeps the action set here, while acceptProposedAction() would put the proposed one
    // in its place.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void webViewContainer::dragLeaveEvent(QGraphicsSceneDragDropEvent *event)
{
    event->acceptProposedAction();
}

void webViewContainer::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    event->accept();
}

void webViewContainer::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mousePressEvent(event);
}

void webViewContainer::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseMoveEvent(event);
}

void webViewContainer::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseReleaseEvent(event);
}

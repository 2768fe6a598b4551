#pragma once
// A graphics proxy that is moved and selected as an item: the mouse goes to
// the item, not to the embedded widget; drags are taken as moves.

#include <QGraphicsProxyWidget>

class webViewContainer : public QGraphicsProxyWidget {
    Q_OBJECT
public:
    webViewContainer();

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
};

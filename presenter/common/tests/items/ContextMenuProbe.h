#pragma once
// Sends a right click to a scene and tells whether a menu ran.

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>

#include "presenter/DiagramItem.h"

struct ContextMenuProbe {
    ContextMenuProbe()
    {
        menu.addAction(QStringLiteral("Delete"));
        QObject::connect(&menu, &QMenu::aboutToShow, &menu, [this] {
            ++shown;
            QMetaObject::invokeMethod(&menu, "close", Qt::QueuedConnection);
        });
    }
    void rightClick(QGraphicsScene &scene, QPointF at)
    {
        QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
        event.setScenePos(at);
        event.setScreenPos(at.toPoint());
        event.setReason(QGraphicsSceneContextMenuEvent::Mouse);
        QApplication::sendEvent(&scene, &event);
    }
    QMenu menu;
    int shown = 0;
};

// Sets the process-wide right-click rule for the life of the object.
struct MenuRuleScope {
    explicit MenuRuleScope(bool selecting) { DiagramItem::setSelectingContextMenus(selecting); }
    ~MenuRuleScope() { DiagramItem::setSelectingContextMenus(false); }
};

#pragma once
// Shape or free-hand annotation item: paints the bitmaps of EObject in its
// colours and makes the icon of its drawing tool.

#include "presenter/EObject.h"

#include <QList>
#include <QPixmap>
#include <QPolygonF>

class Arrow;
class QMenu;

class DiagramItem : public EObject {
public:
    enum { Type = UserType + 15 };
    enum DiagramType { Rect = 100, Ellipse = 101, Triangle = 102, Line = 103, Line2 = 104, FreeHand = 105 };

    DiagramItem(DiagramType diagramType, QMenu *contextMenu, QGraphicsItem *parent = nullptr);
    ~DiagramItem() override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;
    int type() const override { return Type; }

    // 250 x 250 tool icon: the model polygon in orange on transparent.
    QPixmap previewPixmap() const;

    void addArrow(Arrow *arrow);
    void removeArrow(Arrow *arrow);
    // Removes every attached arrow from the scene and deletes it.
    void detachArrows();

    // Right clicks on shapes and texts: off (Pictor, the default) opens
    // nothing and leaves the selection alone; on (the scanner) selects the
    // item alone and opens its menu. One setting for the whole process.
    static void setSelectingContextMenus(bool on);
    static bool selectingContextMenus();

    QPolygonF polygon;
    QMenu *contextMenu;
    QList<Arrow *> arrows;

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    // Outline of a bitmap's set pixels, rebuilt only when the bitmap changed.
    struct RegionCache {
        qint64 key = -1;
        QPainterPath path;
    };
    static const QPainterPath &setPixels(const QBitmap *bitmap, RegionCache &cache);
    RegionCache strokeRegion_;
    RegionCache fillRegion_;
};

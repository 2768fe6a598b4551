/*
 * Paints a shape from the bitmaps that EObject keeps: the fill mask first, then the stroke on top,
 * both turned into cached paths and filled with the item's colours and alpha. The item also holds
 * a list of attached arrows, which it notifies before it moves and can remove and delete in one
 * go. Its context menu obeys a switch shared by all shapes.
 */
#include "presenter/DiagramItem.h"

#include "presenter/Arrow.h"
#include "presenter/ItemGeometry.h"

#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QStyleOptionGraphicsItem>

namespace {

// One switch for the whole program; DiagramTextItem reads it too. While it is off, a right click
// neither selects nor opens a menu.
bool g_selectingContextMenus = false;

QColor withAlpha(const QColor &colour, int alpha)
{
    return QColor(colour.red(), colour.green(), colour.blue(), qBound(0, alpha, 255));
}

} // namespace

void DiagramItem::setSelectingContextMenus(bool on) { g_selectingContextMenus = on; }
bool DiagramItem::selectingContextMenus() { return g_selectingContextMenus; }

DiagramItem::DiagramItem(DiagramType diagramType, QMenu *contextMenu, QGraphicsItem *parent)
    : EObject(parent), polygon(ItemGeometry::diagramPolygon(diagramType)), contextMenu(contextMenu)
{
    this->diagramType = diagramType;
    // Without this flag Qt sends no ItemPositionChange, and itemChange could not notify the
    // arrows.
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
}

DiagramItem::~DiagramItem()
{
    // Attached arrows belong to the scene.
    arrows.clear();
}

const QPainterPath &DiagramItem::setPixels(const QBitmap *bitmap, RegionCache &cache)
{
    // A bitmap's cache key changes whenever it is painted on, filled or replaced.
    const qint64 key = bitmap ? bitmap->cacheKey() : 0;
    // Building a region scans the whole bitmap, so the path is rebuilt only when the key differs.
    // A null bitmap leaves it empty.
    if (key != cache.key) {
        cache.key = key;
        cache.path = QPainterPath();
        if (bitmap && !bitmap->isNull())
            cache.path.addRegion(QRegion(*bitmap));
    }
    return cache.path;
}

void DiagramItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    // The bitmaps are painted as regions: the item looks exactly as its
    // bitmaps say, erased pixels included.
    if (diagramType != FreeHand) {
        // withAlpha drops the colour's own alpha, so a transparent fill would otherwise be painted
        // black at the item's alpha.
        const int fillAlpha = fillColor == QColor(Qt::transparent) ? 0 : alpha;
        const QPainterPath &inside = setPixels(fillMask.get(), fillRegion_);
        if (fillAlpha > 0 && !inside.isEmpty())
            painter->fillPath(inside, withAlpha(fillColor, fillAlpha));
    }
    const QPainterPath &stroke = setPixels(strokeBitmap.get(), strokeRegion_);
    if (alpha > 0 && !stroke.isEmpty())
        painter->fillPath(stroke, withAlpha(lineColor, alpha));
    showHandles(option && (option->state & QStyle::State_Selected));
}

QPixmap DiagramItem::previewPixmap() const
{
    QPixmap pixmap(250, 250);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QBrush(QColor(246, 149, 17)), 14, Qt::SolidLine, Qt::SquareCap,
                        Qt::BevelJoin));
    // The polygon runs from -100 to 100 around the origin, so after the shift it spans 25 to 225
    // of the 250 pixels, with room for the 14 wide pen.
    painter.translate(125, 125);
    painter.drawPolyline(polygon);
    return pixmap;
}

void DiagramItem::addArrow(Arrow *arrow)
{
    arrows.append(arrow);
}

void DiagramItem::removeArrow(Arrow *arrow)
{
    arrows.removeOne(arrow);
}

void DiagramItem::detachArrows()
{
    // Loops over a copy with the member list already emptied, so a removeArrow call made during a
    // deletion cannot disturb the loop.
    const QList<Arrow *> attached = arrows;
    arrows.clear();
    for (Arrow *arrow : attached) {
        // removeItem hands ownership back to the caller, hence the delete that follows.
        if (arrow->scene())
            arrow->scene()->removeItem(arrow);
        delete arrow;
    }
}

void DiagramItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (!g_selectingContextMenus || !contextMenu)
        return;
    if (scene())
        scene()->clearSelection();
    setSelected(true);
    contextMenu->exec(event->screenPos());
}

QVariant DiagramItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == QGraphicsItem::ItemPositionChange) {
        for (Arrow *arrow : qAsConst(arrows))
            arrow->updatePosition();
    }
    // The base call shows or hides the handles on a selection change, so it has to run for other
    // changes than moves too.
    return EObject::itemChange(change, value);
}

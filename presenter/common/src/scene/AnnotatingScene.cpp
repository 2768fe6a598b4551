// Construction, the area rectangle, selection order and the default hooks.
#include "presenter/AnnotatingScene.h"
#include "presenter/WorkModes.h"

#include "presenter/Arrow.h"

#include <QAction>
#include <QGraphicsView>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QTextCursor>
#include <QWidget>

#include <cmath>
#include <functional>

namespace {

// The page-area rectangle tells its scene when something else deletes it
// (a delete command, an emptied scene), so the scene never keeps a dangling
// pointer.
class AreaRectItem : public DiagramItem {
public:
    // The callback comes in as a std::function, so this item can report its end without knowing
    // the scene class.
    AreaRectItem(QMenu *menu, std::function<void(DiagramItem *)> gone)
        : DiagramItem(DiagramItem::Rect, menu), gone_(std::move(gone)) {}
    ~AreaRectItem() override
    {
        // The callback gets nothing but the address to compare. An empty std::function would throw
        // when called, hence the test.
        if (gone_)
            gone_(this);
    }

private:
    std::function<void(DiagramItem *)> gone_;
};

}  // namespace

// host_ is never null after construction: without a caller's host the scene makes a
// DetachedSceneHost and owns it through detachedHost_, so the other methods call host_ unchecked.
// A host passed in is not owned. The drawing state is copied from the host's settings once, here;
// the apply methods change it later.
AnnotatingScene::AnnotatingScene(QMenu *itemMenu, SceneHost *host, QObject *parent)
    : QGraphicsScene(parent), itemMenu_(itemMenu)
{
    if (!host) {
        detachedHost_ = std::make_unique<DetachedSceneHost>();
        host = detachedHost_.get();
    }
    host_ = host;
    const SceneDrawingSettings s = host_->drawingSettings();
    lineColour_ = s.lineColour;
    fillColour_ = s.fillColour;
    textColour_ = s.textColour;
    transparency_ = s.transparency;
    lineWidth_ = s.lineWidth;
    eraserSize_ = s.eraserSize;
    textFont_ = font();
    // QFont takes only sizes above zero, so with 0 or less the size of the scene's own font stays.
    if (s.textPointSize > 0)
        textFont_.setPointSize(s.textPointSize);
    connect(this, &QGraphicsScene::selectionChanged, this, &AnnotatingScene::trackSelection);
}

AnnotatingScene::~AnnotatingScene()
{
    removeAreaRect();
    // The items go while this class still lives: their signals (focus out,
    // selection) reach slots of this class.
    clear();
}

// Builds the rectangle between the press point and the pointer. With snap on, each axis is widened
// on its own to at least kSnapSize, in the direction of the drag. With start x 100, pointer x 103
// and kSnapSize k above 3, dx is 3 and the end becomes 103 + (k - 3) = 100 + k; with the pointer
// at 97 it becomes 100 - k. No movement on an axis counts as a drag to the right or down.
QRectF AnnotatingScene::snappedRect(QPointF start, QPointF pos, bool snap)
{
    QPointF end = pos;
    if (snap) {
        const double dx = std::fabs(pos.x() - start.x());
        if (dx < kSnapSize)
            end.setX(pos.x() >= start.x() ? pos.x() + (kSnapSize - dx) : pos.x() - (kSnapSize - dx));
        const double dy = std::fabs(pos.y() - start.y());
        if (dy < kSnapSize)
            end.setY(pos.y() >= start.y() ? pos.y() + (kSnapSize - dy) : pos.y() - (kSnapSize - dy));
    }
    // A drag up or to the left gives a negative width or height; normalizing swaps the edges so
    // that callers get a proper rectangle.
    return QRectF(start, end).normalized();
}

// Tells a click from a drag on release. The tolerance only absorbs rounding, so even a fraction of
// a scene unit counts as a drag.
bool AnnotatingScene::samePoint(QPointF a, QPointF b)
{
    return std::fabs(a.x() - b.x()) < 1e-12 && std::fabs(a.y() - b.y()) < 1e-12;
}

void AnnotatingScene::removeAreaRect()
{
    DiagramItem *rect = areaRect_;
    if (!rect)
        return;
    // Cleared before the delete: the item's destructor calls areaRectDestroyed, which must find
    // the pointer already given up.
    areaRect_ = nullptr;
    // removeItem hands ownership to the caller, so the delete below is the only one.
    if (rect->scene())
        rect->scene()->removeItem(rect);
    delete rect;
}

void AnnotatingScene::areaRectDestroyed(DiagramItem *item)
{
    // The comparison keeps the end of an older rectangle from clearing the pointer to a newer one.
    if (areaRect_ == item)
        areaRect_ = nullptr;
}

void AnnotatingScene::setInputBlocked(bool blocked)
{
    inputBlocked_ = blocked;
}

bool AnnotatingScene::hasSelectedItemOfType(int type) const
{
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *item : selected) {
        if (item->type() == type)
            return true;
    }
    return false;
}

// Keeps selectionOrder_ in the order in which items were selected, which selectedItems() does not
// promise. With the order A, B, C and a new selection of A, C, D, B is taken out and D goes to the
// end: A, C, D. Items that join in one change are appended as selectedItems() lists them.
void AnnotatingScene::trackSelection()
{
    const QList<QGraphicsItem *> selected = selectedItems();
    const QSet<QGraphicsItem *> now(selected.begin(), selected.end());
    // Pointers of items that left the selection are only compared, never used.
    for (int i = selectionOrder_.size() - 1; i >= 0; --i) {
        if (!now.contains(selectionOrder_.at(i)))
            selectionOrder_.removeAt(i);
    }
    for (QGraphicsItem *item : selected) {
        if (!selectionOrder_.contains(item))
            selectionOrder_.append(item);
    }
}

// Checks the remembered order against the live selection again, so a pointer that is no longer
// selected is not returned, and a selected item missing from the order still appears, at the end.
QList<QGraphicsItem *> AnnotatingScene::selectedItemsInOrder() const
{
    const QList<QGraphicsItem *> selected = selectedItems();
    const QSet<QGraphicsItem *> now(selected.begin(), selected.end());
    QList<QGraphicsItem *> ordered;
    for (QGraphicsItem *item : selectionOrder_) {
        if (now.contains(item))
            ordered.append(item);
    }
    for (QGraphicsItem *item : selected) {
        if (!ordered.contains(item))
            ordered.append(item);
    }
    return ordered;
}

void AnnotatingScene::setMode(AnnotatingScene::Mode mode)
{
    mode_ = mode;
}

void AnnotatingScene::setItemType(DiagramItem::DiagramType type)
{
    itemType_ = type;
}

void AnnotatingScene::editorLostFocus(DiagramTextItem *item)
{
    if (!item)
        return;
    // textCursor() returns a copy, so clearing its selection shows in the item only after the
    // cursor is set back.
    QTextCursor cursor = item->textCursor();
    cursor.clearSelection();
    item->setTextCursor(cursor);
}

void AnnotatingScene::SavePagesize() {}

void AnnotatingScene::FSExit() {}

// Null when no view shows the scene; callers have to test for it.
QGraphicsView *AnnotatingScene::firstView() const
{
    const QList<QGraphicsView *> all = views();
    return all.isEmpty() ? nullptr : all.first();
}

// Chooses between the area path and the tool path, and is asked anew on each press, move and
// release. Scan mode takes the area path in any case, camera and edit mode only while area
// selection is checked.
bool AnnotatingScene::onAreaPath() const
{
    const int workMode = host_->workMode();
    return workMode == presenter::ScanMode || ((workMode == presenter::CameraMode
        || workMode == presenter::EditMode) && host_->selectAreaChecked());
}

bool AnnotatingScene::startsAreaRect() const
{
    return mode_ == AreaMode && host_->selectAreaChecked();
}

bool AnnotatingScene::areaRectFollowsPointer() const
{
    return mode_ == AreaMode;
}

QMenu *AnnotatingScene::areaRectMenu() const
{
    return host_->workMode() == presenter::ScanMode ? nullptr : host_->itemMenu();
}

QColor AnnotatingScene::areaRectColour() const
{
    return QColor(Qt::green);
}

// The base width passed in is ignored: the outline is drawn 1.0 wide whatever the scene's size.
double AnnotatingScene::areaRectDrawnWidth(double) const
{
    return 1.0;
}

void AnnotatingScene::finishAreaDrag()
{
    QGraphicsView *view = firstView();
    if (view)
        view->setDragMode(QGraphicsView::NoDrag);
    // Leaving AreaMode means that the next press starts no new rectangle until area mode is set
    // again.
    mode_ = MoveMode;
    if (view)
        view->setCursor(Qt::ArrowCursor);
}

void AnnotatingScene::afterRelease()
{
    const QList<QWidget *> windows = host_->keptOnTopWindows();
    for (QWidget *window : windows) {
        if (!window)
            continue;
        // Changing the flags re-creates the native window: only when missing.
        if (!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            window->setWindowFlags(window->windowFlags() | Qt::WindowStaysOnTopHint);
        // setWindowFlags hides the widget, so it must be shown again after a change.
        window->show();
    }
}

// The item is hidden, not deleted: it stays in the scene, and hasDrawnItems passes over it because
// it is invisible.
void AnnotatingScene::disposeErasedItem(DiagramItem *item)
{
    item->hide();
}

// The line runs from the pointer to the press point, so p1 is the moving end and p2 the fixed one.
QLineF AnnotatingScene::draggedLine(QPointF start, QPointF pos) const
{
    return QLineF(pos, start);
}

bool AnnotatingScene::acceptsAllDrops() const
{
    return true;
}

void AnnotatingScene::populateAreaMenu(QMenu *menu)
{
    QAction *save = menu->addAction(tr("Save Area"));
    connect(save, &QAction::triggered, this, [this] { SavePagesize(); });
    QAction *cancel = menu->addAction(tr("Cancel"));
    connect(cancel, &QAction::triggered, this, [this] { FSExit(); });
}

void AnnotatingScene::execAreaMenu(const QPoint &screenPos)
{
    // exec blocks until the menu closes, so the menu and the actions it owns can live on the
    // stack.
    QMenu menu;
    populateAreaMenu(&menu);
    menu.move(screenPos);
    menu.exec(screenPos);
}

DiagramItem *AnnotatingScene::newAreaRect()
{
    // The lambda holds this scene's bare pointer, so the rectangle must not outlive the scene; the
    // destructor removes it first.
    return new AreaRectItem(areaRectMenu(), [this](DiagramItem *item) { areaRectDestroyed(item); });
}

bool AnnotatingScene::hasDrawnItems() const
{
    for (QGraphicsItem *item : items())
        if (!item->parentItem() && item->isVisible() && item != areaRect_)
            return true;
    return false;
}

// Paints the visible items over a converted copy of the picture; the argument stays unchanged.
// Scene units map to pixels one to one from the origin: a 1920 x 1080 picture takes the scene area
// (0, 0, 1920, 1080), and items outside it are cut off. A null picture gives a null image.
QImage AnnotatingScene::pictureWithItems(const QImage &picture)
{
    if (picture.isNull())
        return QImage();
    QImage out = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                   : QImage::Format_RGB32);
    if (!hasDrawnItems())
        return out;
    // Handles and the area rectangle are the screen's, not the picture's:
    // they are put back as they were.
    const QList<QGraphicsItem *> selected = selectedItems();
    // Deselecting and selecting again below fires selectionChanged, and trackSelection would
    // rebuild the order; this copy restores it at the end.
    const QList<QGraphicsItem *> order = selectionOrder_;
    for (QGraphicsItem *item : selected)
        item->setSelected(false);
    const bool areaShown = areaRect_ && areaRect_->isVisible();
    if (areaShown)
        areaRect_->hide();
    itemsOnly_ = true;
    {
        // The inner block ends the painter before the image is returned.
        QPainter painter(&out);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF area(0, 0, out.width(), out.height());
        render(&painter, area, area, Qt::IgnoreAspectRatio);
    }
    itemsOnly_ = false;
    // Shown before the selection is restored, because Qt does not select a hidden item.
    if (areaShown)
        areaRect_->show();
    for (QGraphicsItem *item : selected)
        item->setSelected(true);
    selectionOrder_ = order;
    return out;
}

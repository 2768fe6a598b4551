#pragma once
// A graphics scene on which the user draws shapes, lines, free-hand strokes
// and texts, erases, moves items and drags out a page-area rectangle. The tool
// mode and the drawing state live here; the window is reached through
// SceneHost. Camera scenes derive from it and override the hooks below.
//
// Hooks (protected virtuals; the defaults are the live camera scene's):
//   onAreaPath()              a mouse event edits the area rectangle instead of
//                             using the tools (work mode 0, or 6 and 2 with the
//                             "Select" button checked)
//   startsAreaRect()          a press on the area path starts a new rectangle
//                             (AreaMode and "Select" checked)
//   areaRectFollowsPointer()  a move on the area path reshapes it (AreaMode)
//   areaRectMenu()            context menu of a new area rectangle (none in
//                             work mode 0, else the host's item menu)
//   areaRectColour()          outline colour of the area rectangle (green)
//   areaRectDrawnWidth(base)  drawn line width of a new area rectangle (1.0)
//   finishAreaDrag()          release after an area drag (first view NoDrag,
//                             MoveMode, arrow cursor)
//   afterRelease()            end of every release (floating windows back on
//                             top)
//   disposeErasedItem(item)   a fully erased shape at the end of an erase drag
//                             (hidden; a scene may delete it instead)
//   draggedLine(start, pos)   a line being dragged out (from pos to start)
//   acceptsAllDrops()         drags are accepted and drops ignored (true);
//                             false leaves drag and drop to QGraphicsScene
//   execAreaMenu(screenPos)   the modal "Save Area" / "Cancel" right-click menu
//   SavePagesize(), FSExit()  its two entries (slots; nothing by default)
//   applySelectMode(on)       area selection on and off (a slot)
// The mouse and drag handlers themselves are not meant to be overridden.

#include "presenter/DiagramItem.h"
#include "presenter/DiagramTextItem.h"
#include "presenter/SceneHost.h"

#include <QColor>
#include <QFont>
#include <QGraphicsScene>
#include <QLineF>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <memory>

class Arrow;
class QGraphicsItem;
class QGraphicsTextItem;
class QGraphicsView;
class QMenu;

class AnnotatingScene : public QGraphicsScene {
    Q_OBJECT
public:
    enum Mode { ShapeMode = 0, LineMode = 1, TextMode = 2, MoveMode = 3, EraseMode = 4, AreaMode = 5 };

    static constexpr double kSnapSize = 20.0;
    static constexpr double kClickSize = 100.0;
    static constexpr double kMinLineLength = 20.0;

    // `host` may be null: a detached host (work mode 3, default values) is
    // used then. The drawing state starts from the host's settings.
    AnnotatingScene(QMenu *itemMenu, SceneHost *host, QObject *parent = nullptr);
    ~AnnotatingScene() override;

    // The rectangle from `start` to `pos`, normalised; with `snap`, an axis
    // closer than kSnapSize is widened to kSnapSize on the side of `pos`.
    static QRectF snappedRect(QPointF start, QPointF pos, bool snap = true);
    // Two points are the same click when they agree within 1e-12.
    static bool samePoint(QPointF a, QPointF b);

    SceneHost *host() const { return host_; }
    Mode mode() const { return mode_; }
    DiagramItem::DiagramType itemType() const { return itemType_; }
    QMenu *itemMenu() const { return itemMenu_; }
    QColor lineColour() const { return lineColour_; }
    QColor fillColour() const { return fillColour_; }
    QColor textColour() const { return textColour_; }
    int transparency() const { return transparency_; }
    double lineWidth() const { return lineWidth_; }
    double eraserSize() const { return eraserSize_; }
    int linePenStyle() const { return linePenStyle_; }
    QFont textFont() const { return textFont_; }
    QPointF startPoint() const { return startPoint_; }
    bool erasing() const { return erasing_; }
    // The item being drawn between press and release, or null.
    DiagramItem *pendingShape() const { return newItem_; }
    Arrow *pendingLine() const { return newLine_; }
    // The text item inserted last, or null.
    DiagramTextItem *lastTextItem() const { return newTextItem_; }
    // The page-area rectangle, or null. Owned by the scene.
    DiagramItem *areaRect() const { return areaRect_; }
    // Removes the page-area rectangle from the scene and deletes it.
    void removeAreaRect();

    bool inputBlocked() const { return inputBlocked_; }
    // While set, every mouse and drag-and-drop event is ignored.
    void setInputBlocked(bool blocked);

    // Whether any selected item has the given QGraphicsItem::type().
    bool hasSelectedItemOfType(int type) const;
    // The selected items in the order they were selected.
    QList<QGraphicsItem *> selectedItemsInOrder() const;

    // Whether a drawn item shows (the page-area rectangle aside).
    bool hasDrawnItems() const;
    // `picture` with the drawn items painted over it as the scene shows them,
    // one scene unit to a pixel from the scene's origin: without the scene's
    // background, the selection handles and the page-area rectangle.
    QImage pictureWithItems(const QImage &picture);

public slots:
    void setMode(AnnotatingScene::Mode mode);
    void setItemType(DiagramItem::DiagramType type);
    void editorLostFocus(DiagramTextItem *item);

    void applyLineColour(const QColor &colour);
    void applyFillColour(const QColor &colour);
    void applyTextColour(const QColor &colour);
    void applyLineWidth(const double &width);
    void applyEraserSize(const double &size);
    void applyTransparency(int alpha);
    void applyTextFont(const QFont &font);
    void applyLineStyle(int penStyle);
    virtual void applySelectMode(bool on);

    virtual void SavePagesize();
    virtual void FSExit();

signals:
    void itemInserted(DiagramItem *item);
    void textInserted(QGraphicsTextItem *item);
    void itemSelected(QGraphicsItem *item);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

    virtual bool onAreaPath() const;
    virtual bool startsAreaRect() const;
    virtual bool areaRectFollowsPointer() const;
    virtual QMenu *areaRectMenu() const;
    virtual QColor areaRectColour() const;
    virtual double areaRectDrawnWidth(double baseWidth) const;
    // True while pictureWithItems paints: a scene's background stays out.
    bool paintingItemsOnly() const { return itemsOnly_; }
    virtual void finishAreaDrag();
    virtual void afterRelease();
    virtual void disposeErasedItem(DiagramItem *item);
    virtual QLineF draggedLine(QPointF start, QPointF pos) const;
    virtual bool acceptsAllDrops() const;
    virtual void execAreaMenu(const QPoint &screenPos);
    // Fills the right-click menu: "Save Area" and "Cancel".
    void populateAreaMenu(QMenu *menu);

    // The scene's first view, or null when it has none.
    QGraphicsView *firstView() const;

    Mode mode_ = MoveMode;
    DiagramItem::DiagramType itemType_ = DiagramItem::Rect;
    QMenu *itemMenu_ = nullptr;
    QColor lineColour_;
    QColor fillColour_;
    QColor textColour_;
    int transparency_ = 255;
    double lineWidth_ = 10;
    double eraserSize_ = 100;
    int linePenStyle_ = Qt::DashLine;
    QFont textFont_;
    QPointF startPoint_;
    QPointF lastPoint_;
    DiagramItem *newItem_ = nullptr;
    Arrow *newLine_ = nullptr;
    QPointer<DiagramTextItem> newTextItem_;
    bool erasing_ = false;
    DiagramItem *areaRect_ = nullptr;
    bool itemsOnly_ = false;
    bool inputBlocked_ = false;

private:
    void pressOnAreaPath(QGraphicsSceneMouseEvent *event);
    void pressOnToolPath(QGraphicsSceneMouseEvent *event);
    void moveOnToolPath(QGraphicsSceneMouseEvent *event);
    void releaseOnAreaPath(QGraphicsSceneMouseEvent *event);
    void releaseOnToolPath(QGraphicsSceneMouseEvent *event);
    void insertShape(QPointF pos);
    void insertLine(QPointF pos);
    void insertText(QPointF pos);
    void trackSelection();
    void areaRectDestroyed(DiagramItem *item);
    DiagramItem *newAreaRect();

    std::unique_ptr<SceneHost> detachedHost_;
    SceneHost *host_ = nullptr;
    QList<QGraphicsItem *> selectionOrder_;
};

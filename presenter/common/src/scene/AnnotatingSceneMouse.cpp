// Press, move and release on the area path and the tool path; drag and drop.
#include "presenter/AnnotatingScene.h"
#include "presenter/WorkModes.h"

#include "presenter/Arrow.h"

#include <QBrush>
#include <QCursor>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPen>
#include <QPixmap>

namespace {

// Turns mouse input into drawing, one gesture at a time. A press goes to the area path or the tool
// path, creates the item for the current mode and records the start point. Moves reshape that item
// through areaRect_, newLine_ or newItem_, and the release settles its final size and drops the
// line and shape pointers. An eraser stroke is carried between events by erasing_ and lastPoint_.
// While input is blocked, mouse events end before the base class sees them.
bool isLineType(int type)
{
    return type == DiagramItem::Line || type == DiagramItem::Line2;
}

// Collects the shapes, leaving out one item, which callers use to keep the area rectangle away
// from the eraser. A null exception leaves out nothing.
QList<DiagramItem *> shapesOf(const QList<QGraphicsItem *> &items, const DiagramItem *except)
{
    QList<DiagramItem *> shapes;
    for (QGraphicsItem *item : items) {
        if (item->type() == DiagramItem::Type && item != except)
            shapes.append(static_cast<DiagramItem *>(item));
    }
    return shapes;
}

}  // namespace

void AnnotatingScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (inputBlocked_)
        return;
    // A right press ends here in every case, so it neither starts a shape nor reaches the items.
    if (event->button() == Qt::RightButton) {
        if (host_->areaSelecting())
            execAreaMenu(event->screenPos());
        else if (host_->workMode() == presenter::ScanMode && host_->isFullScreen())
            host_->setStatusBarVisible(!host_->statusBarVisible());
        return;
    }
    if (onAreaPath())
        pressOnAreaPath(event);
    else
        pressOnToolPath(event);
}

void AnnotatingScene::pressOnAreaPath(QGraphicsSceneMouseEvent *event)
{
    if (startsAreaRect()) {
        // The old rectangle goes first, so that areaRect_ stands for the only one.
        removeAreaRect();
        DiagramItem *rect = newAreaRect();
        rect->setAcceptDrops(true);
        rect->setAcceptHoverEvents(true);
        rect->setFlag(QGraphicsItem::ItemIsMovable, true);
        rect->setFlag(QGraphicsItem::ItemIsSelectable, true);
        rect->setFlag(QGraphicsItem::ItemIsFocusable, true);
        rect->fillColor = QColor(Qt::transparent);
        rect->lineColor = areaRectColour();
        rect->penStyle = Qt::DashLine;
        const QRectF bounds = sceneRect();
        // The base width is 1/800 of the scene's longer side: a 1600 x 1200 scene gives 2.0. The
        // drawn width is decided separately by areaRectDrawnWidth.
        rect->baseLineWidth = qMax(bounds.width(), bounds.height()) / 800.0;
        rect->lineWidth = areaRectDrawnWidth(rect->baseLineWidth);
        addItem(rect);
        rect->setPos(event->scenePos());
        areaRect_ = rect;
        startPoint_ = event->scenePos();
    }
    QGraphicsScene::mousePressEvent(event);
}

void AnnotatingScene::pressOnToolPath(QGraphicsSceneMouseEvent *event)
{
    const QPointF pos = event->scenePos();
    // Every mode but moving hands the host an edit step before the scene changes, and drops the
    // selection so that the new item starts alone.
    if (mode_ != MoveMode) {
        host_->AddEditSetp(QPixmap());
        clearSelection();
    }
    switch (mode_) {
    case ShapeMode:
        if (isLineType(itemType_))
            insertLine(pos);
        else
            insertShape(pos);
        // The base class is left out on purpose of the drag: it would pass the press to an item
        // under the pointer, which could then be dragged along.
        return;
    case TextMode:
        insertText(pos);
        // Called after the insertion, so the new editor under the pointer can receive this press.
        QGraphicsScene::mousePressEvent(event);
        return;
    case EraseMode:
        erasing_ = true;
        lastPoint_ = pos;
        clearSelection();
        return;
    case MoveMode:
    case LineMode:
    case AreaMode:
        QGraphicsScene::mousePressEvent(event);
        return;
    }
}

void AnnotatingScene::insertLine(QPointF pos)
{
    // The line starts with a small length instead of none; moves and the release replace its end
    // points.
    auto *line = new Arrow(QLineF(pos, pos + QPointF(1, 1)), itemMenu_);
    line->setAcceptDrops(true);
    line->setAcceptHoverEvents(true);
    line->setFlag(QGraphicsItem::ItemIsMovable, true);
    line->setPen(QPen(QBrush(lineColour_, Qt::SolidPattern), lineWidth_,
                      static_cast<Qt::PenStyle>(linePenStyle_), Qt::SquareCap, Qt::MiterJoin));
    startPoint_ = pos;
    addItem(line);
    newLine_ = line;
}

void AnnotatingScene::insertShape(QPointF pos)
{
    auto *item = new DiagramItem(itemType_, itemMenu_);
    item->setAcceptDrops(true);
    item->setAcceptHoverEvents(true);
    item->setFlag(QGraphicsItem::ItemIsMovable, true);
    item->setFlag(QGraphicsItem::ItemIsFocusable, true);
    item->fillColor = fillColour_;
    item->lineColor = lineColour_;
    item->lineWidth = lineWidth_;
    item->baseLineWidth = lineWidth_;
    item->alpha = transparency_;
    addItem(item);
    item->setPos(pos);
    startPoint_ = pos;
    newItem_ = item;
    // A freehand item stays at the scene's origin while it is drawn, so its own coordinates equal
    // the scene coordinates of the stroke points. Other shapes sit at the press point.
    if (itemType_ == DiagramItem::FreeHand) {
        item->beginStroke(pos);
        lastPoint_ = pos;
        item->setPos(0, 0);
    }
}

void AnnotatingScene::insertText(QPointF pos)
{
    auto *text = new DiagramTextItem(itemMenu_);
    text->setFont(textFont_);
    text->setTextInteractionFlags(Qt::TextEditorInteraction);
    // Puts the text above every item with a lower Z value, such as shapes left at the default of
    // 0.
    text->setZValue(1000.0);
    connect(text, &DiagramTextItem::lostFocus, this, &AnnotatingScene::editorLostFocus);
    connect(text, &DiagramTextItem::selectedChange, this, &AnnotatingScene::itemSelected);
    addItem(text);
    text->setDefaultTextColor(
        QColor(textColour_.red(), textColour_.green(), textColour_.blue(), transparency_));
    text->setPos(pos);
    // The spaces give the new editor some width before anything is typed.
    text->setPlainText(QStringLiteral("     "));
    emit textInserted(text);
    host_->setToMove();
    text->setCursor(QCursor(Qt::IBeamCursor));
    newTextItem_ = text;
}

void AnnotatingScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (inputBlocked_)
        return;
    if (onAreaPath()) {
        // Only a held button reshapes it: hovering with the area tool must not
        // drag the previous rectangle along.
        if (areaRect_ && areaRect_->isVisible() && areaRectFollowsPointer()
            && event->buttons() != Qt::NoButton) {
            areaRect_->renderShape(snappedRect(startPoint_, event->scenePos()));
            areaRect_->update();
        } else {
            QGraphicsScene::mouseMoveEvent(event);
        }
        return;
    }
    moveOnToolPath(event);
}

void AnnotatingScene::moveOnToolPath(QGraphicsSceneMouseEvent *event)
{
    const QPointF pos = event->scenePos();
    switch (mode_) {
    case LineMode:
        // Here the first end stays and the second follows the pointer; shape mode leaves the
        // direction to draggedLine.
        if (newLine_)
            newLine_->setLine(QLineF(newLine_->line().p1(), pos));
        return;
    case ShapeMode:
        if (newLine_) {
            newLine_->setLine(draggedLine(startPoint_, pos));
            newLine_->update();
        } else if (newItem_ && newItem_->diagramType == DiagramItem::FreeHand) {
            newItem_->drawStrokeSegment(lastPoint_, pos, 13.0);
            // Each segment starts where the last one ended, so moves through A, B and C draw A-B
            // and B-C without a gap.
            lastPoint_ = pos;
        } else if (newItem_) {
            newItem_->renderShape(snappedRect(startPoint_, pos, !isLineType(newItem_->diagramType)));
            newItem_->update();
        }
        return;
    case EraseMode:
        if (erasing_) {
            // Read on each move, so a size changed in the host's settings takes effect within a
            // stroke.
            const double size = host_->drawingSettings().eraserSize;
            for (DiagramItem *item : shapesOf(items(), areaRect_))
                item->eraseSegment(lastPoint_, pos, size);
            lastPoint_ = pos;
        }
        return;
    case MoveMode:
        QGraphicsScene::mouseMoveEvent(event);
        return;
    case TextMode:
    case AreaMode:
        return;
    }
}

void AnnotatingScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (inputBlocked_)
        return;
    if (onAreaPath())
        releaseOnAreaPath(event);
    else
        releaseOnToolPath(event);
    // The scene keeps the finished items; only the pointers are dropped, so a later move cannot
    // reshape them. This comes after the path's own release step, which still needs them.
    newItem_ = nullptr;
    newLine_ = nullptr;
    QGraphicsScene::mouseReleaseEvent(event);
    afterRelease();
}

void AnnotatingScene::releaseOnAreaPath(QGraphicsSceneMouseEvent *event)
{
    // A click without a drag discards the rectangle and leaves the mode alone, so the next press
    // can start another. A real drag keeps it and goes over to moving.
    if (areaRect_ && samePoint(event->scenePos(), startPoint_))
        removeAreaRect();
    else
        finishAreaDrag();
}

void AnnotatingScene::releaseOnToolPath(QGraphicsSceneMouseEvent *event)
{
    const bool click = samePoint(event->scenePos(), startPoint_);
    if (mode_ == ShapeMode && newLine_) {
        if (click) {
            // A plain click still gives a visible line, a diagonal of kClickSize on each axis,
            // ending at the press point as a dragged line does.
            newLine_->setLine(QLineF(startPoint_ + QPointF(kClickSize, kClickSize), startPoint_));
        } else {
            QLineF line = newLine_->line();
            if (line.length() < kMinLineLength) {
                // setLength keeps p1 and the direction and moves p2, so a line that is too short
                // grows to the minimum without turning.
                line.setLength(kMinLineLength);
                newLine_->setLine(line);
            }
        }
        newLine_->update();
        newLine_->setFlag(QGraphicsItem::ItemIsMovable, true);
        newLine_->setFlag(QGraphicsItem::ItemIsSelectable, true);
        newLine_->setFlag(QGraphicsItem::ItemIsFocusable, true);
        return;
    }
    if (mode_ == ShapeMode && newItem_) {
        DiagramItem *item = newItem_;
        item->setFlag(QGraphicsItem::ItemIsSelectable, true);
        const bool freeHand = item->diagramType == DiagramItem::FreeHand;
        // A freehand click has no stroke worth keeping, so the item is taken out of the scene and
        // deleted. newItem_ is cleared first so that it never points to freed memory.
        if (click && freeHand) {
            newItem_ = nullptr;
            removeItem(item);
            delete item;
        } else if (click) {
            item->renderShape(QRectF(startPoint_.x(), startPoint_.y(), kClickSize, kClickSize));
            item->show();
            item->update();
            item->setSelected(true);
            host_->setToMove();
        } else if (freeHand) {
            // Neither selected nor followed by setToMove, unlike the other shapes, so this branch
            // leaves the tool ready for another stroke.
            item->shrinkToMask();
        } else {
            item->setSelected(true);
            host_->setToMove();
        }
        return;
    }
    if (mode_ == EraseMode && erasing_) {
        // Looked at only when the stroke ends, so a shape is not disposed of while still being
        // erased. The loop runs over its own list, which stays intact if disposing changes the
        // scene.
        for (DiagramItem *item : shapesOf(items(), areaRect_)) {
            if (item->isFullyErased())
                disposeErasedItem(item);
        }
        erasing_ = false;
    }
}

void AnnotatingScene::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    if (inputBlocked_) {
        event->ignore();
        return;
    }
    if (!acceptsAllDrops()) {
        QGraphicsScene::dragEnterEvent(event);
        return;
    }
    // The view hands the drag on only when the scene event is accepted.
    event->acceptProposedAction();
    event->accept();
}

void AnnotatingScene::dragLeaveEvent(QGraphicsSceneDragDropEvent *event)
{
    if (inputBlocked_) {
        event->ignore();
        return;
    }
    if (!acceptsAllDrops()) {
        QGraphicsScene::dragLeaveEvent(event);
        return;
    }
    event->acceptProposedAction();
    event->accept();
}

void AnnotatingScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    if (inputBlocked_) {
        event->ignore();
        return;
    }
    if (!acceptsAllDrops()) {
        QGraphicsScene::dragMoveEvent(event);
        return;
    }
    // Each move needs accepting too: the base class would refuse the drag wherever no item under
    // it accepts drops.
    event->accept();
}

void AnnotatingScene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    if (inputBlocked_) {
        event->ignore();
        return;
    }
    if (!acceptsAllDrops())
        QGraphicsScene::dropEvent(event);
    // Files dropped on a pane are the view's business.
}

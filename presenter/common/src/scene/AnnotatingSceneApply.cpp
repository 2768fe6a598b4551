// The apply family: the tool bars change the drawing state, the settings
// record and the selected items.
#include "presenter/AnnotatingScene.h"

#include <QGraphicsView>

namespace {

// Changes the scene's current drawing attributes and restyles what is selected. A new value goes
// into a member, for most attributes also into the host's store, and then into the selected shapes
// or texts, which the two helpers pick out by type(). Shapes carry their style in plain fields, so
// a repaint has to be asked for with update(). The eraser size touches no item, and select mode
// switches the tool rather than a style.
QList<DiagramItem *> selectedShapes(const QList<QGraphicsItem *> &selected)
{
    QList<DiagramItem *> shapes;
    for (QGraphicsItem *item : selected) {
        if (item->type() == DiagramItem::Type)
            shapes.append(static_cast<DiagramItem *>(item));
    }
    return shapes;
}

QList<DiagramTextItem *> selectedTexts(const QList<QGraphicsItem *> &selected)
{
    QList<DiagramTextItem *> texts;
    for (QGraphicsItem *item : selected) {
        // The type() test is what makes the static_cast valid.
        if (item->type() == DiagramTextItem::Type)
            texts.append(static_cast<DiagramTextItem *>(item));
    }
    return texts;
}

}  // namespace

void AnnotatingScene::applyLineColour(const QColor &colour)
{
    lineColour_ = colour;
    host_->storeLineColour(colour);
    for (DiagramItem *item : selectedShapes(selectedItems())) {
        // The area rectangle can be selected like a shape, but it keeps the colour it got from
        // areaRectColour().
        if (item == areaRect_)
            continue;
        item->lineColor = colour;
        item->update();
    }
}

void AnnotatingScene::applyFillColour(const QColor &colour)
{
    fillColour_ = colour;
    host_->storeFillColour(colour);
    for (DiagramItem *item : selectedShapes(selectedItems())) {
        // The area rectangle keeps its transparent fill, so the content under it stays visible.
        if (item == areaRect_)
            continue;
        item->fillColor = colour;
        item->update();
    }
}

void AnnotatingScene::applyTextColour(const QColor &colour)
{
    textColour_ = colour;
    host_->storeTextColour(colour);
    for (DiagramTextItem *text : selectedTexts(selectedItems())) {
        // Opacity belongs to applyTransparency, so only red, green and blue are taken over: a text
        // at alpha 128 stays at 128 even when the new colour is opaque.
        const int keptAlpha = text->defaultTextColor().alpha();
        text->setDefaultTextColor(QColor(colour.red(), colour.green(), colour.blue(), keptAlpha));
        text->update();
    }
}

void AnnotatingScene::applyLineWidth(const double &width)
{
    // The fraction is cut off, not rounded: 2.9 gives 2.
    const int whole = static_cast<int>(width);
    lineWidth_ = whole;
    host_->storeLineWidth(whole);
    for (DiagramItem *item : selectedShapes(selectedItems())) {
        item->lineWidth = whole;
        item->baseLineWidth = whole;
        // A new width needs the shape rendered again, not just repainted. It keeps its position,
        // and its size is cut to whole units: 120.7 x 80.2 becomes 120 x 80.
        item->renderShape(QRectF(item->pos(), QSizeF(static_cast<int>(item->itemWidth),
                                                      static_cast<int>(item->itemHeight))));
        item->update();
    }
}

void AnnotatingScene::applyEraserSize(const double &size)
{
    const int whole = static_cast<int>(size);
    eraserSize_ = whole;
    // An eraser stroke asks the host's drawing settings for its size, not eraserSize_, so the
    // value has to be handed over here.
    host_->storeEraserSize(whole);
}

void AnnotatingScene::applyTransparency(int alpha)
{
    transparency_ = alpha;
    host_->storeTransparency(alpha);
    const QList<QGraphicsItem *> selected = selectedItems();
    for (DiagramItem *item : selectedShapes(selected)) {
        item->alpha = alpha;
        item->update();
    }
    for (DiagramTextItem *text : selectedTexts(selected)) {
        // A text has no alpha field like a shape's; its opacity is the alpha of its default text
        // colour.
        QColor colour = text->defaultTextColor();
        colour.setAlpha(alpha);
        text->setDefaultTextColor(colour);
        text->update();
    }
}

// Restyles at most one item: the one selected first, and only if it is a text. With a shape
// selected first and a text second, neither changes.
void AnnotatingScene::applyTextFont(const QFont &font)
{
    textFont_ = font;
    host_->storeTextSize(font.pointSize());
    if (!hasSelectedItemOfType(DiagramTextItem::Type))
        return;
    const QList<QGraphicsItem *> ordered = selectedItemsInOrder();
    // value(0) gives null for an empty list where at(0) would not be allowed.
    QGraphicsItem *first = ordered.value(0);
    if (first && first->type() == DiagramTextItem::Type)
        static_cast<DiagramTextItem *>(first)->setFont(font);
}

void AnnotatingScene::applyLineStyle(int penStyle)
{
    // insertLine reads this for new lines; unlike colours and widths, the style is not stored with
    // the host.
    linePenStyle_ = penStyle;
    for (DiagramItem *item : selectedShapes(selectedItems())) {
        item->penStyle = penStyle;
        item->update();
    }
}

void AnnotatingScene::applySelectMode(bool on)
{
    QGraphicsView *view = firstView();
    if (on) {
        mode_ = AreaMode;
        if (view)
            view->setDragMode(QGraphicsView::NoDrag);
        return;
    }
    if (view)
        view->setCursor(Qt::ArrowCursor);
    mode_ = MoveMode;
    if (view)
        view->setDragMode(QGraphicsView::NoDrag);
    // Only hidden here; the next press that starts an area removes it and makes a new one.
    if (areaRect_)
        areaRect_->hide();
}

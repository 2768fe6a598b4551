// Page editing and annotation commands: tools and their values, move and
// area selection, turning, mirroring and cutting the shown page, zoom,
// stacking and deleting items, restoring the page and the editing switch.
#include "scanner/MainWindow.h"

#include "scanner/DiagramScene.h"
#include "scanner/EditRules.h"
#include "scanner/ModeTables.h"
#include "scanner/QMyView.h"

#include "scanner_core/PageCapture.h"

#include "presenter/AnnotationCommands.h"
#include "presenter/AnnotationRules.h"
#include "presenter/Arrow.h"
#include "presenter/DiagramItem.h"
#include "presenter/DiagramTextItem.h"
#include "presenter/DrawingTool.h"
#include "presenter/IconPainters.h"
#include "presenter/ImageListWin.h"
#include "presenter/WorkModes.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QFontComboBox>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QToolButton>
#include <QTransform>

// Called once the bars, the scene and the view exist, since their signals are connected here.
// Buttons looked up by name may be absent and are then skipped.
void MainWindow::wireEditing()
{
    // idClicked comes from clicks, not from setChecked, so code that changes the check marks does
    // not call these slots again.
    connect(shapeGroup, &QButtonGroup::idClicked, this, &MainWindow::buttonGroupClicked);
    connect(pointerGroup, &QButtonGroup::idClicked, this, &MainWindow::pointerGroupClicked);
    if (auto *clear = qobject_cast<QToolButton *>(barWidget(QStringLiteral("clearButton"))))
        connect(clear, &QToolButton::clicked, this, &MainWindow::deleteAllItem);
    // A click on a menu button's face applies its current entry.
    const struct {
        // Pairs a button's name in the bar with the slot that applies its menu's current entry.
        const char *button;
        void (MainWindow::*slot)();
    } faces[] = {{"textColorButton", &MainWindow::textButtonTriggered},
                 {"fillColorButton", &MainWindow::fillButtonTriggered},
                 {"lineColorButton", &MainWindow::lineButtonTriggered},
                 {"transparencyButton", &MainWindow::transparentTriggered},
                 {"lineSizeButton", &MainWindow::lineSizeTriggered},
                 {"eraseSizeButton", &MainWindow::eraseSizeTriggered}};
    for (const auto &face : faces)
        if (auto *b = qobject_cast<QToolButton *>(barWidget(QLatin1String(face.button))))
            connect(b, &QToolButton::clicked, this, face.slot);
    connect(fontCombo, &QFontComboBox::currentFontChanged, this, &MainWindow::handleFontChange);
    connect(fontSizeCombo, &QComboBox::currentTextChanged, this, &MainWindow::handleFontChange);
    for (const char *name : {"boldButton", "italicButton", "underlineButton"})
        if (auto *b = qobject_cast<QAbstractButton *>(barWidget(QLatin1String(name))))
            connect(b, &QAbstractButton::clicked, this, &MainWindow::handleFontChange);
    connect(backgroundGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &MainWindow::backgroundButtonGroupClicked);
    connect(scene, &AnnotatingScene::textInserted, this, &MainWindow::textInserted);
    connect(scene, &AnnotatingScene::itemSelected, this, &MainWindow::itemSelected);
    // The eraser's cursor keeps its size on the page whatever zooms the view.
    connect(view, &QMyView::zoomChanged, this, [this] {
        // Tested so that zooming does not replace the cursor of another tool.
        if (eraserButton && eraserButton->isChecked())
            view->setCursor(EraseCursor());
    });
}

// --- tool values ---------------------------------------------------------

void MainWindow::applyMenuEntry(QAction **currentAction)
{
    // A colour button shows its chosen colour.
    const struct {
        // The address of the member tells which menu the entry came from. The caller must
        // therefore pass the window's own member, not a copy of the pointer.
        QAction **entry;
        const char *button;
        const char *icon;
    } colours[] = {{&textColorAction, "textColorButton", ":/images/textpointer.png"},
                   {&fillColorAction, "fillColorButton", ":/images/floodfill.png"},
                   {&lineColorAction, "lineColorButton", ":/images/linecolor.png"}};
    // Only the three colour menus match here, and only once an entry is chosen; the size and
    // transparency buttons keep their icons.
    for (const auto &c : colours)
        if (currentAction == c.entry && *currentAction)
            if (auto *b = qobject_cast<QToolButton *>(barWidget(QLatin1String(c.button))))
                b->setIcon(QIcon(presenter::colourButtonPixmap(QLatin1String(c.icon),
                                                               (*currentAction)->data().value<QColor>())));
    // Goes through the same slots as a click on the button's face, so both ways apply the value
    // alike.
    if (currentAction == &textColorAction)
        textButtonTriggered();
    else if (currentAction == &fillColorAction)
        fillButtonTriggered();
    else if (currentAction == &lineColorAction)
        lineButtonTriggered();
    else if (currentAction == &transparencyAction)
        transparentTriggered();
    else if (currentAction == &lineSizeAction)
        lineSizeTriggered();
    else if (currentAction == &eraseSizeAction) {
        eraseSizeTriggered();
        if (eraserButton && eraserButton->isChecked() && view)
            view->setCursor(EraseCursor());
    }
}

// The chosen menu action carries the value in its data. Until an entry is chosen the pointer is
// null and nothing is applied; the slots for line, text, sizes and transparency follow the same
// pattern.
void MainWindow::fillButtonTriggered()
{
    if (scene && fillColorAction)
        scene->applyFillColour(fillColorAction->data().value<QColor>());
}

void MainWindow::lineButtonTriggered()
{
    if (scene && lineColorAction)
        scene->applyLineColour(lineColorAction->data().value<QColor>());
}

void MainWindow::textButtonTriggered()
{
    if (scene && textColorAction)
        scene->applyTextColour(textColorAction->data().value<QColor>());
}

void MainWindow::lineSizeTriggered()
{
    if (scene && lineSizeAction)
        scene->applyLineWidth(lineSizeAction->data().toDouble());
}

void MainWindow::eraseSizeTriggered()
{
    if (scene && eraseSizeAction)
        scene->applyEraserSize(eraseSizeAction->data().toDouble());
}

void MainWindow::transparentTriggered()
{
    if (scene && transparencyAction)
        scene->applyTransparency(transparencyAction->data().toInt());
}

// Serves the font box, the size box and the three style buttons. It ignores which one changed and
// builds the whole font from the state of all five.
void MainWindow::handleFontChange()
{
    if (!scene || !fontCombo || !fontSizeCombo)
        return;
    // A style button that is missing from the bar counts as not pressed.
    auto checked = [this](const char *name) {
        auto *b = qobject_cast<QAbstractButton *>(barWidget(QLatin1String(name)));
        return b && b->isChecked();
    };
    scene->applyTextFont(pictor::toolFont(fontCombo->currentFont(), fontSizeCombo->currentText(),
                                          checked("boldButton"), checked("italicButton"),
                                          checked("underlineButton")));
}

void MainWindow::textInserted(QGraphicsTextItem *)
{
    // The text tool serves for one text: after the insertion its button, id 0, is released and the
    // scene returns to the pointer mode.
    if (QAbstractButton *text = shapeGroup->button(0))
        text->setChecked(false);
    // The ids in pointerGroup are used directly as scene modes, so they must match the values of
    // AnnotatingScene::Mode.
    if (scene)
        scene->setMode(AnnotatingScene::Mode(pointerGroup->checkedId()));
}

// Handles both selecting and deselecting, told apart by the item's own state. Items other than
// texts, and null, end at the cast.
void MainWindow::itemSelected(QGraphicsItem *item)
{
    auto *text = qgraphicsitem_cast<DiagramTextItem *>(item);
    if (!text)
        return;
    auto button = [this](const char *name) { return qobject_cast<QAbstractButton *>(barWidget(QLatin1String(name))); };
    // The controls take over the text's font first, so the bar shows this text's values when it
    // appears.
    pictor::showTextFont(text->font(),
                         {button("boldButton"), button("italicButton"), button("underlineButton"), fontSizeCombo, fontCombo});
    if (text->isSelected()) {
        showTextToolbar(true);
        return;
    }
    // On leaving the text the bar goes, then a blank text is dropped. That call comes last because
    // the item is not touched after it.
    showTextToolbar(false);
    pictor::dropTextWhenBlank(text, this);
}

void MainWindow::showTextToolbar(bool show, QPoint pos)
{
    // Edit mode keeps the text tools in the status bar.
    if (workMode == scanner::EditMode)
        return;
    pictor::showFloatingTextBar(fontDock, drawDock, show, pos);
}

// Places the bar 40 pixels above the mouse: with the pointer at (500, 300) it is asked for at
// (500, 260).
void MainWindow::showTextToolbar(bool show)
{
    showTextToolbar(show, QCursor::pos() + QPoint(0, -40));
}

// --- the whiteboard's background -----------------------------------------

void MainWindow::backgroundButtonGroupClicked(QAbstractButton *button)
{
    if (!button)
        return;
    // The choice is kept in a member because paintWhiteboardBackground reads it from there.
    whiteboardBackground = pictor::chooseBackgroundButton(button);
    if (!scene)
        return;
    // The brush is set in every scene mode, whereas the picture itself is repainted only in
    // whiteboard mode.
    scene->setBackgroundBrush(QPixmap(whiteboardBackground));
    paintWhiteboardBackground();
    scene->update();
    if (view)
        view->viewport()->update();
}

void MainWindow::paintWhiteboardBackground()
{
    // Other modes hold a real page in scene->picture, which must not be painted over. A null
    // picture has no size to build a board from.
    if (!scene || scene->sceneMode != scanner::WhiteboardMode || whiteboardBackground.isEmpty()
        || scene->picture.isNull())
        return;
    // The board is a picture as large as the screen; the tiles cover it, the
    // drawings stay on top as items.
    QPixmap board(scene->picture.size());
    // A new pixmap has undefined content, and the white also shows through transparent parts of
    // the tile.
    board.fill(Qt::white);
    {
        // The inner block ends the painter before the board is handed on; a pixmap should not be
        // copied while it is being painted on.
        QPainter painter(&board);
        painter.fillRect(board.rect(), QBrush(QPixmap(whiteboardBackground)));
    }
    scene->picture = board;
    scene->refreshPicture();
}

// --- tools, move and selection -------------------------------------------

QCursor MainWindow::EraseCursor()
{
    // The cursor depends on config.Info33 and the current zoom, so one made earlier is out of date
    // after zooming and has to be set again. Without a view the zoom counts as 1.
    const pictor::EraserCursorShape shape =
        pictor::eraserCursorShape(config.Info33, true, view ? view->zoomFactor() : 1.0);
    return pictor::eraserCursor(shape);
}

// Brings the action's check mark, the view's dragging and the scene's mode into line. Switching
// off changes only the first two; whoever calls it with false chooses the next scene mode.
void MainWindow::setMoveMode(bool on)
{
    if (QAction *move = action(QStringLiteral("moveAct")))
        move->setChecked(on);
    if (view)
        view->setDragMode(on ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);
    if (!on)
        return;
    if (scene)
        scene->setMode(AnnotatingScene::MoveMode);
    for (QAbstractButton *b : shapeGroup->buttons())
        b->setChecked(false);
}

void MainWindow::setToMove()
{
    // Replaces a cursor left behind by a tool such as the eraser.
    if (view)
        view->setCursor(Qt::ArrowCursor);
    setMoveMode(true);
    if (QAction *select = action(QStringLiteral("selectAct")))
        select->setChecked(false);
    if (scene)
        scene->applySelectMode(false);
}

// Starts a drawing tool. Area selection and the move action are ended first, so that they do not
// appear active beside the tool.
void MainWindow::buttonGroupClicked(int id)
{
    if (QAction *select = action(QStringLiteral("selectAct")))
        select->setChecked(false);
    if (scene)
        scene->applySelectMode(false);
    if (QAction *move = action(QStringLiteral("moveAct")))
        move->setChecked(false);
    // The eraser cursor is passed as a function, so it is built from the zoom at the moment it is
    // asked for.
    presenter::chooseDrawingButton(*shapeGroup, scene, view, id, [this] { return EraseCursor(); });
    // Outside edit mode the text tool brings its font bar beside its button.
    if (id == 0) {
        // The bar goes 4 pixels to the right of the text button. When that button is hidden, it
        // goes above the mouse instead.
        QAbstractButton *text = shapeGroup->button(0);
        const QPoint beside = text && text->isVisible()
                                  ? text->mapToGlobal(QPoint(text->width() + 4, 0))
                                  : QCursor::pos() + QPoint(0, -40);
        showTextToolbar(true, beside);
    } else {
        showTextToolbar(false, QPoint());
    }
}

void MainWindow::pointerGroupClicked(int)
{
    presenter::choosePointerMode(scene, view, pointerGroup->checkedId(), QGraphicsView::ScrollHandDrag);
}

// Removes the items only; scene->picture is not assigned here. The area rectangle and the
// selection are dealt with before clear() deletes the items.
void MainWindow::deleteAllItem()
{
    if (!scene)
        return;
    scene->removeAreaRect();
    scene->clearSelection();
    scene->clear();
}

// --- the picture ---------------------------------------------------------

void MainWindow::AddEditSetp(const QPixmap &)
{
    // Edits count as changes to save only in edit mode; in other modes turning or mirroring leaves
    // the save and restore commands as they are.
    if (!scene || scene->sceneMode != scanner::EditMode)
        return;
    // A PDF's placeholder is never a change of the file: nothing to save.
    if (!scanner::pictureEditable(currentImagePath, !scene->picture.isNull()))
        return;
    // These two are switched off by each call of DisableEditBtns, so it is the first edit after it
    // that makes them available.
    for (const char *name : {"saveAct", "restoreAct"})
        if (QAction *a = action(QLatin1String(name)))
            a->setEnabled(true);
}

void MainWindow::addEditStep()
{
    AddEditSetp(QPixmap());
}

// The result tells whether the current mode handles turning, not whether a picture was turned:
// without a picture the angle still advances and the result is true.
bool MainWindow::turnShownPage(bool right)
{
    if (workMode != scanner::ManageMode && workMode != scanner::EditMode && workMode != scanner::PictureMode)
        return false;
    rotationAngle = scanner::turnedAngle(rotationAngle, right);
    if (!scene || scene->picture.isNull())
        return true;
    // A quarter turn maps pixel onto pixel, so the fast method loses nothing.
    scene->picture = scene->picture.transformed(QTransform().rotate(right ? 90 : -90), Qt::FastTransformation);
    // Width and height swap, 600 x 800 becoming 800 x 600, so the scene's rectangle is renewed
    // before the view is fitted.
    scene->setSceneRect(0, 0, scene->picture.width(), scene->picture.height());
    scene->update();
    FitToView();
    AddEditSetp(QPixmap());
    return true;
}

void MainWindow::act_MirrorH()
{
    if (!scene || scene->picture.isNull())
        return;
    // The first flag flips left and right. The detour through QImage is needed because QPixmap has
    // no mirroring of its own, and as the size stays the same, neither the scene's rectangle nor
    // the zoom has to follow.
    scene->picture = QPixmap::fromImage(scene->picture.toImage().mirrored(true, false));
    scene->refreshPicture();
    AddEditSetp(QPixmap());
}

void MainWindow::act_MirrorV()
{
    if (!scene || scene->picture.isNull())
        return;
    scene->picture = QPixmap::fromImage(scene->picture.toImage().mirrored(false, true));
    scene->refreshPicture();
    AddEditSetp(QPixmap());
}

// Cuts the page down to the visible selection rectangle. Without a picture, a visible rectangle or
// an overlap with the page, nothing changes.
void MainWindow::act_Cut()
{
    if (!scene || scene->picture.isNull())
        return;
    DiagramItem *crop = scene->cropRectItem();
    if (!crop || !crop->isVisible())
        return;
    // The item's rectangle is in its own coordinates; mapping it to the scene takes its position
    // and any transformation into account.
    const QRectF area(crop->mapToScene(crop->boundingRect()).boundingRect());
    // Scene units serve as picture pixels, which holds because the scene's rectangle starts at 0,
    // 0 and has the picture's size.
    const QRect cut = scanner::clampedCropRect(area, scene->sceneRect().size().toSize());
    if (cut.isEmpty())
        return;
    scene->picture = scene->picture.copy(cut);
    // The cut page starts again at 0, 0, which keeps scene units and pixels matching for the next
    // cut.
    scene->setSceneRect(0, 0, cut.width(), cut.height());
    scene->update();
    FitToView();
    AddEditSetp(QPixmap());
    // The selection belonged to the old page, so it is ended and the window goes back to moving.
    scene->applySelectMode(false);
    if (QAction *select = action(QStringLiteral("selectAct")))
        select->setChecked(false);
    setMoveMode(true);
}

void MainWindow::act_Reset()
{
    if (imageList)
        imageList->ReselectCurrentImage();
    deleteAllItem();
}

// The first group goes off for either value of the flag; save and restore come back through
// AddEditSetp.
void MainWindow::DisableEditBtns(bool disable)
{
    for (const QString &name : scanner::alwaysDisabledByEditSwitch())
        if (QAction *a = action(name))
            a->setEnabled(false);
    for (const QString &name : scanner::editCommandNames()) {
        // A name is looked up as an action first and as a bar widget only if there is none. A name
        // that is neither is passed over silently.
        if (QAction *a = action(name)) {
            a->setEnabled(!disable);
        } else if (QWidget *w = barWidget(name)) {
            w->setEnabled(!disable);
        }
    }
}

// --- zoom ----------------------------------------------------------------

void MainWindow::ScaleView(double factor)
{
    // Refuses the 0 that unreadable text in the zoom box yields, and guards the division below.
    if (!view || factor <= 0 || view->zoomFactor() <= 0)
        return;
    // The wanted factor is absolute but zoomBy multiplies: going from 0.5 to 1.5 needs a step of
    // 3.
    view->zoomBy(factor / view->zoomFactor());
    if (eraserButton && eraserButton->isChecked())
        view->setCursor(EraseCursor());
}

// "Fit window" fits the page, while a text such as "150%" sets the zoom to 1.5.
void MainWindow::sceneScaleChanged(const QString &text)
{
    double factor = 1.0;
    if (scanner::scaleTextFits(text, &factor))
        FitToView();
    else
        ScaleView(factor);
}

// --- items ---------------------------------------------------------------

void MainWindow::bringToFront()
{
    pictor::bringSelectedToFront(scene);
}

void MainWindow::sendToBack()
{
    pictor::sendSelectedToBack(scene);
}

void MainWindow::deleteItem()
{
    if (!scene)
        return;
    // The selection rectangle can be among the selected items but is a tool, not a drawing, so it
    // is left out below.
    DiagramItem *crop = scene->cropRectItem();
    // Selected arrows first, let go by the shapes that hold them.
    for (QGraphicsItem *item : scene->selectedItems()) {
        if (item->type() != Arrow::Type)
            continue;
        auto *arrow = static_cast<Arrow *>(item);
        // Every shape is asked, since a shape still listing the arrow would be left with a
        // dangling pointer once it is deleted.
        for (QGraphicsItem *other : scene->items())
            if (other->type() == DiagramItem::Type)
                static_cast<DiagramItem *>(other)->removeArrow(arrow);
        // removeItem hands ownership back to the caller, which is why delete follows.
        scene->removeItem(arrow);
        delete arrow;
    }
    // An item goes with its parent when both are selected.
    const QList<QGraphicsItem *> selected = scene->selectedItems();
    // A set makes the ancestor test below quick. The selection was read anew because the first
    // list still holds the deleted arrows.
    const QSet<QGraphicsItem *> chosen(selected.begin(), selected.end());
    QList<QGraphicsItem *> doomed;
    for (QGraphicsItem *item : selected) {
        // Looks at all ancestors, not just the parent. If A, its child B and B's child C are
        // selected, only A is listed; deleting A takes the others along, and listing them too
        // would delete them twice.
        bool underChosen = false;
        for (QGraphicsItem *p = item->parentItem(); p && !underChosen; p = p->parentItem())
            underChosen = chosen.contains(p);
        if (item != crop && !underChosen)
            doomed.append(item);
    }
    for (QGraphicsItem *item : doomed) {
        // Arrows that were not selected may still hang on this shape, so they are released before
        // it is deleted.
        if (item->type() == DiagramItem::Type)
            static_cast<DiagramItem *>(item)->detachArrows();
        scene->removeItem(item);
        delete item;
    }
}

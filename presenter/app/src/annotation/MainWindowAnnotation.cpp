// MainWindow: the annotation tools: the tool and pointer groups, the move and
// pass-through states, stacking, hiding and clearing items, the style menus'
// values handed to the scenes, the font bar, and the selected text's bars and
// on-screen keyboard.
#include "pictor/MainWindow.h"

#include "presenter/AnnotationCommands.h"
#include "presenter/AnnotationRules.h"
#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/OnScreenKeyboard.h"
#include "pictor/QMyView.h"
#include "presenter/WorkModes.h"

#include "presenter/Arrow.h"
#include "presenter/DiagramItem.h"
#include "presenter/DiagramTextItem.h"
#include "presenter/DrawingTool.h"

#include "platform/RegistryStore.h"

#include "player/GraphicsItemRenderer.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFontComboBox>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QToolButton>

namespace {

// Where the keyboard program is configured (current user).
const char *const kKeyboardKey = "Software\\Pictor";
const char *const kKeyboardValue = "OnScreenKeyboard";

// A null button is skipped, so callers need not check whether the button was built.
void uncheck(QAbstractButton *button)
{
    if (button)
        button->setChecked(false);
}

// Items a scene brings along itself: its picture, its video and its pane bar.
bool isSceneOwnItem(const QGraphicsScene *scene, const QGraphicsItem *item)
{
    // The cast gives null for a null scene as well as for one that is not a DiagramScene; both
    // count as owning nothing. deleteItem relies on this when it passes paneScenes[0] unchecked.
    const auto *live = qobject_cast<const DiagramScene *>(scene);
    if (!live)
        return false;
    // Each of the three may be null. Children of an owned item count as owned too, hence the
    // ancestor test.
    const QGraphicsItem *owned[] = {live->pictureItem(), live->rendererItem(), live->shownItem()};
    for (const QGraphicsItem *own : owned)
        if (own && (item == own || own->isAncestorOf(item)))
            return true;
    // The pane bar sits in the scene inside a proxy, so it is recognised by the widget the proxy
    // holds and not by an item pointer.
    if (item->isWidget()) {
        const auto *proxy = dynamic_cast<const QGraphicsProxyWidget *>(item);
        if (proxy && live->paneToolBar() && proxy->widget() == live->paneToolBar())
            return true;
    }
    return false;
}

// True for the area rectangle and for whatever is nested under it; false while the scene has none.
bool isInAreaRect(const AnnotatingScene *scene, const QGraphicsItem *item)
{
    const QGraphicsItem *area = scene->areaRect();
    return area && (item == area || area->isAncestorOf(item));
}

// Deletes the scene's top-level items except its own and, unless
// `withAreaRect`, the area rectangle; the area rectangle goes through the
// scene so that it forgets it.
void clearUserItems(AnnotatingScene *scene, bool withAreaRect)
{
    // The items to delete are collected first and deleted in a second pass. Deleting a parent also
    // deletes its children, so working straight through this list would meet pointers that are
    // already gone.
    const QList<QGraphicsItem *> all = scene->items();
    QList<QGraphicsItem *> doomed;
    for (QGraphicsItem *item : all) {
        // Children are left out because they go with their parent. The area rectangle is spared
        // here even when it is to be removed; that happens in the last step.
        if (item->parentItem() || isSceneOwnItem(scene, item) || isInAreaRect(scene, item))
            continue;
        doomed << item;
    }
    for (QGraphicsItem *item : doomed) {
        // removeItem passes the ownership of the item to the caller, so the delete has to follow.
        scene->removeItem(item);
        delete item;
    }
    if (withAreaRect)
        scene->removeAreaRect();
}

}  // namespace

// --- scenes and views the tools work on ------------------------------------

DiagramScene2 *MainWindow::toolEditScene() const
{
    return editScene;
}

// Prefers editView. Without it, the first visible view of the edit scene is taken, then its first
// view of any kind, and null when there is no scene or no view.
QGraphicsView *MainWindow::toolEditView() const
{
    if (editView)
        return editView;
    DiagramScene2 *scene = toolEditScene();
    if (!scene)
        return nullptr;
    const QList<QGraphicsView *> views = scene->views();
    for (QGraphicsView *view : views)
        if (view->isVisible())
            return view;
    // value(0) gives null for an empty list, where at(0) or first() would not be allowed.
    return views.value(0);
}

// The scene a tool acts on: the edit scene in the edit mode, the current scene in the other modes.
// It may be null, and workingView follows the same choice so that the two belong together.
AnnotatingScene *MainWindow::workingScene() const
{
    if (workMode == presenter::EditMode)
        return toolEditScene();
    return currentScene;
}

QGraphicsView *MainWindow::workingView() const
{
    if (workMode == presenter::EditMode)
        return toolEditView();
    return currentView;
}

// Ends the area selection in the button and in the scene. Outside the edit mode this goes to the
// first pane's scene and not to currentScene, which can be the drawing layer.
void MainWindow::leaveSelectArea()
{
    uncheck(selectAreaBtn);
    if (workMode == presenter::EditMode) {
        if (DiagramScene2 *edit = toolEditScene())
            edit->applySelectMode(false);
    } else if (paneScenes[0]) {
        paneScenes[0]->applySelectMode(false);
    }
}

void MainWindow::showDrawingLayer(bool on)
{
    ShowViewForDrawing(on);
}

void MainWindow::connectAnnotationSignals(AnnotatingScene *scene)
{
    if (!scene)
        return;
    // Unique: the scenes made with the panes are connected already.
    connect(scene, &AnnotatingScene::itemInserted, this, &MainWindow::itemInserted, Qt::UniqueConnection);
    connect(scene, &AnnotatingScene::textInserted, this, &MainWindow::textInserted, Qt::UniqueConnection);
    connect(scene, &AnnotatingScene::itemSelected, this, &MainWindow::itemSelected, Qt::UniqueConnection);
}

// Creates the keyboard object anew, so a replacement handed to useOnScreenKeyboard before this
// call would be lost.
void MainWindow::buildAnnotationTools()
{
    // The pane scenes are connected with the scenes; the drawing layer and
    // the edit scene here.
    connectAnnotationSignals(layerScene);
    connectAnnotationSignals(toolEditScene());
    QString program = QString::fromLatin1(pictor::OnScreenKeyboard::kDefaultProgram);
    // Without a registry service the built-in default program stays; with one, the default is
    // handed to the lookup as its last argument.
    if (services.registry)
        program = services.registry
                      ->value(platform::Hive::CurrentUser, QString::fromLatin1(kKeyboardKey),
                              QString::fromLatin1(kKeyboardValue), program)
                      .toString();
    keyboard = std::make_unique<pictor::OnScreenKeyboard>(program);
}

// Takes ownership of the replacement. Null is allowed and means that no keyboard is started, since
// itemSelected checks the pointer first.
void MainWindow::useOnScreenKeyboard(std::unique_ptr<pictor::OnScreenKeyboard> replacement)
{
    keyboard = std::move(replacement);
}

// --- tools ---------------------------------------------------------------

void MainWindow::buttonGroupClicked(int id)
{
    // Comes before workingScene() and workingView() are read below, so the tool goes to whatever
    // scene and view are current once the drawing layer is up. The scan and edit modes draw
    // without that layer.
    if (workMode != presenter::ScanMode && workMode != presenter::EditMode)
        showDrawingLayer(true);
    leaveSelectArea();
    if (moveToolAct)
        moveToolAct->setChecked(false);
    // The eraser cursor is passed as a function, so it is worked out only when it is called, with
    // the zoom of that moment.
    presenter::chooseDrawingButton(*shapeGroup, workingScene(), workingView(), id, [this] { return EraseCursor(); });
}

// The clicked id is ignored; the mode comes from the button that is checked in the group now.
// NoDrag keeps the view from scrolling or rubber-banding while the pointer is in use.
void MainWindow::pointerGroupClicked(int)
{
    presenter::choosePointerMode(currentScene, currentView, pointerGroup->checkedId(), QGraphicsView::NoDrag);
}

void MainWindow::setToMouse()
{
    if (!mouseToolAct)
        return;
    // Checking an action that is checked already emits no toggled signal, so in that case
    // TransViewForDrawing is called directly.
    if (mouseToolAct->isChecked())
        TransViewForDrawing(true);
    else
        mouseToolAct->setChecked(true);
}

void MainWindow::setToMove()
{
    // The layer is shown before the view is looked up, so the arrow cursor and the move mode go to
    // the view that is current afterwards.
    if (moveToolAct && moveToolAct->isChecked() && workMode != presenter::EditMode)
        showDrawingLayer(true);
    if (QGraphicsView *view = workingView())
        view->setCursor(Qt::ArrowCursor);
    setMoveMode(true);
    leaveSelectArea();
}

// Brings the action, the drag mode of the view and, when switching on, the mode of the scene in
// line. Only the edit view is dragged by hand; the other views get NoDrag whether `on` is true or
// false.
void MainWindow::setMoveMode(bool on)
{
    if (moveToolAct)
        moveToolAct->setChecked(on);
    if (workMode == presenter::EditMode) {
        if (QGraphicsView *edit = toolEditView())
            edit->setDragMode(on ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);
    } else if (currentView) {
        currentView->setDragMode(QGraphicsView::NoDrag);
    }
    // Switching off ends here: the scene keeps its mode and the shape buttons keep their state, so
    // the caller chooses what comes next.
    if (!on)
        return;
    if (AnnotatingScene *scene = workingScene())
        scene->setMode(AnnotatingScene::MoveMode);
    for (QAbstractButton *button : shapeGroup->buttons())
        button->setChecked(false);
}

// Builds the eraser cursor from Info33, the edit mode flag and the zoom of the edit view. The zoom
// stays 1.0 when there is no edit view or it is not a QMyView.
QCursor MainWindow::EraseCursor()
{
    double zoom = 1.0;
    if (auto *edit = qobject_cast<pictor::QMyView *>(toolEditView()))
        zoom = edit->zoomFactor();
    return pictor::eraserCursor(pictor::eraserCursorShape(config.Info33, workMode == presenter::EditMode, zoom));
}

// --- stacking, hiding, clearing --------------------------------------------

void MainWindow::bringToFront()
{
    pictor::bringSelectedToFront(currentScene);
}

void MainWindow::sendToBack()
{
    pictor::sendSelectedToBack(currentScene);
}

// Hides the selected items instead of deleting them, so they stay in their scene. The exception is
// the arrows of a selected shape in the edit mode, which are detached. The area rectangle is left
// alone in both branches.
void MainWindow::deleteItem()
{
    if (workMode == presenter::EditMode) {
        DiagramScene2 *edit = toolEditScene();
        if (!edit)
            return;
        // Arrows deleted with their shape may be selected themselves.
        QSet<QGraphicsItem *> gone;
        for (QGraphicsItem *item : edit->selectedItems()) {
            // Only the pointer value is compared, before anything is read through it. With a shape
            // and its arrow both selected and the shape first in the list, the arrow is in `gone`
            // by the time its turn comes and is skipped.
            if (gone.contains(item))
                continue;
            if (item->type() == DiagramItem::Type) {
                auto *shape = static_cast<DiagramItem *>(item);
                // The arrows must be noted before detachArrows, because afterwards the shape can
                // no longer tell which ones it had.
                for (Arrow *arrow : shape->arrows)
                    gone.insert(arrow);
                shape->detachArrows();
            }
            if (item != edit->areaRect())
                item->hide();
        }
        return;
    }
    if (!currentScene)
        return;
    // selectedItems() returns a list of its own, so hiding an item, which also deselects it, does
    // not disturb the loop. Pictures, videos and pane bars are passed over even when they are
    // selected.
    for (QGraphicsItem *item : currentScene->selectedItems()) {
        if (item == currentScene->areaRect() || isSceneOwnItem(paneScenes[0], item)
            || isSceneOwnItem(currentScene, item))
            continue;
        item->hide();
    }
}

// Deletes for good, unlike deleteItem, which hides. The edit mode clears the edit scene but keeps
// its area rectangle; the other modes clear only the drawing layer, area rectangle included. Pane
// scenes are not cleared, and the drawing layer is switched off first in either case.
void MainWindow::deleteAllItem()
{
    showDrawingLayer(false);
    if (workMode == presenter::EditMode) {
        if (DiagramScene2 *edit = toolEditScene())
            clearUserItems(edit, false);
        return;
    }
    if (layerScene)
        clearUserItems(layerScene, true);
}

// --- style menus -------------------------------------------------------------

void MainWindow::forEachToolScene(const std::function<void(AnnotatingScene *)> &apply)
{
    // The drawing layer, the edit scene, the current scene: in this order.
    for (AnnotatingScene *scene : {static_cast<AnnotatingScene *>(layerScene),
                                   static_cast<AnnotatingScene *>(toolEditScene()),
                                   static_cast<AnnotatingScene *>(currentScene)})
        if (scene)
            apply(scene);
}

// Relies on sender(), so it has an effect only while a slot runs for an action's signal. Called in
// another way it leaves `current`, a reference to the caller's member, as it was.
void MainWindow::takeSenderAsCurrent(QAction *&current, QToolButton *button)
{
    auto *entry = qobject_cast<QAction *>(sender());
    if (!entry || !button || !button->menu())
        return;
    current = entry;
}

void MainWindow::makeCurrentDefault(QAction *current, QToolButton *button)
{
    if (!current || !button || !button->menu())
        return;
    QMenu *menu = button->menu();
    // The old default is unchecked before the new one is checked. When both are the same entry, it
    // therefore ends up checked.
    if (QAction *previous = menu->defaultAction())
        previous->setChecked(false);
    current->setChecked(true);
    menu->setDefaultAction(current);
}

void MainWindow::colourEntryChosen(QAction *&current, QToolButton *button, const QString &picture)
{
    takeSenderAsCurrent(current, button);
    // Null only when nothing was chosen before and the sender was no menu entry. Otherwise the
    // earlier entry stays and the icon is painted again in its colour.
    if (!current)
        return;
    button->setIcon(paintColourButtonIcon(picture, current->data().value<QColor>()));
    makeCurrentDefault(current, button);
}

void MainWindow::textColorChanged()
{
    // This must come first: it stores the chosen entry in textColorAct, and the apply slot called
    // next reads the colour from there. The other menu slots keep the same order.
    colourEntryChosen(textColorAct, textColorBtn, QStringLiteral(":/images/textpointer3.png"));
    textButtonTriggered();
}

void MainWindow::itemColorChanged()
{
    colourEntryChosen(fillColorAct, fillColorBtn, QStringLiteral(":/images/floodfill.png"));
    fillButtonTriggered();
}

void MainWindow::lineColorChanged()
{
    colourEntryChosen(lineColorAct, lineColorBtn, QStringLiteral(":/images/linecolor.png"));
    lineButtonTriggered();
}

void MainWindow::transparentChanged()
{
    takeSenderAsCurrent(transparencyAct, transparencyBtn);
    makeCurrentDefault(transparencyAct, transparencyBtn);
    transparentTriggered();
}

void MainWindow::lineSizeChanged()
{
    takeSenderAsCurrent(lineSizeAct, lineSizeBtn);
    makeCurrentDefault(lineSizeAct, lineSizeBtn);
    lineSizeTriggered();
}

void MainWindow::eraseSizeChanged()
{
    takeSenderAsCurrent(eraseSizeAct, eraseSizeBtn);
    makeCurrentDefault(eraseSizeAct, eraseSizeBtn);
    eraseSizeTriggered();
    // The cursor shows the eraser, so it is replaced at once when the eraser is the active tool.
    // It is built after the new size has been applied.
    if (eraserBtn && eraserBtn->isChecked())
        if (QGraphicsView *view = workingView())
            view->setCursor(EraseCursor());
}

// Apply slots: the current entry's value to the three scenes. A menu whose
// stored value matched no entry has no current entry; then nothing changes.
void MainWindow::textButtonTriggered()
{
    if (!textColorAct)
        return;
    // A scene can be visited twice, for instance when the drawing layer is also the current scene.
    // What is applied must therefore be a plain value that may be set again, not a step such as
    // "one size larger".
    forEachToolScene([this](AnnotatingScene *s) { s->applyTextColour(textColorAct->data().value<QColor>()); });
}

void MainWindow::fillButtonTriggered()
{
    if (!fillColorAct)
        return;
    forEachToolScene([this](AnnotatingScene *s) { s->applyFillColour(fillColorAct->data().value<QColor>()); });
}

void MainWindow::lineButtonTriggered()
{
    if (!lineColorAct)
        return;
    forEachToolScene([this](AnnotatingScene *s) { s->applyLineColour(lineColorAct->data().value<QColor>()); });
}

void MainWindow::transparentTriggered()
{
    if (!transparencyAct)
        return;
    forEachToolScene([this](AnnotatingScene *s) { s->applyTransparency(transparencyAct->data().toInt()); });
}

void MainWindow::lineSizeTriggered()
{
    if (!lineSizeAct)
        return;
    forEachToolScene([this](AnnotatingScene *s) { s->applyLineWidth(lineSizeAct->data().toDouble()); });
}

void MainWindow::eraseSizeTriggered()
{
    if (!eraseSizeAct)
        return;
    forEachToolScene([this](AnnotatingScene *s) { s->applyEraserSize(eraseSizeAct->data().toDouble()); });
}

// --- fonts ---------------------------------------------------------------------

void MainWindow::currentFontChanged(const QFont &)
{
    handleFontChange();
}

void MainWindow::fontSizeChanged(const QString &)
{
    handleFontChange();
}

// Reads the whole font from the controls as they stand, which is why both slots above ignore their
// arguments. A missing style button counts as switched off, but the two combo boxes must exist.
void MainWindow::handleFontChange()
{
    const QFont font = pictor::toolFont(fontCombo->currentFont(), fontSizeCombo->currentText(),
                                        boldBtn && boldBtn->isChecked(), italicBtn && italicBtn->isChecked(),
                                        underlineBtn && underlineBtn->isChecked());
    forEachToolScene([&font](AnnotatingScene *s) { s->applyTextFont(font); });
}

// --- texts ---------------------------------------------------------------------

void MainWindow::itemSelected(QGraphicsItem *item)
{
    auto *text = qgraphicsitem_cast<DiagramTextItem *>(item);
    if (!text)
        return;
    pictor::showTextFont(text->font(), {boldBtn, italicBtn, underlineBtn, fontSizeCombo, fontCombo});
    if (text->isSelected()) {
        // The bar is placed 40 pixels above the mouse pointer: with the pointer at (500, 300) it
        // goes to (500, 260).
        showTextToolbar(true, QCursor::pos() + QPoint(0, -40));
        // start() refuses while the program it started is still running, so selecting one text
        // after another opens no second keyboard.
        if (keyboard)
            keyboard->start();
        return;
    }
    // The text may be dropped by this call, so it must not be used afterwards.
    pictor::dropTextWhenBlank(text, this);
    showTextToolbar(false, QPoint());
}

// Makes the text tool work for one text at a time: its button, id 0, is released and the scene
// returns to the pointer mode. The ids of the pointer group must be values of
// AnnotatingScene::Mode, because they are cast directly.
void MainWindow::textInserted(QGraphicsTextItem *)
{
    if (QAbstractButton *text = shapeGroup->button(0))
        text->setChecked(false);
    if (currentScene)
        currentScene->setMode(AnnotatingScene::Mode(pointerGroup->checkedId()));
}

// Does nothing when a shape is inserted: unlike textInserted, it leaves the buttons and the
// scene's mode alone.
void MainWindow::itemInserted(DiagramItem *) {}

void MainWindow::showTextToolbar(bool show, QPoint pos)
{
    // Edit mode keeps the text tools in its own bar.
    if (workMode == presenter::EditMode)
        return;
    pictor::showFloatingTextBar(fontBarDock, pointerBarDock, show, pos);
}

void MainWindow::backgroundButtonGroupClicked(QAbstractButton *button)
{
    // Called before the scene is checked, so the button is handled even when there is no scene to
    // paint. An empty name means that there is no picture to apply.
    const QString picture = pictor::chooseBackgroundButton(button);
    if (picture.isEmpty() || !currentScene)
        return;
    // A brush made from a pixmap repeats it as a tile over the whole background.
    currentScene->setBackgroundBrush(QPixmap(picture));
    currentScene->update();
    if (currentView)
        currentView->viewport()->update();
}

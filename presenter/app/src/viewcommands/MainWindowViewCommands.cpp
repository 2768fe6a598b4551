// MainWindow: the picture view and edit commands. Zoom steps, 100 per cent,
// the zoom presets, the rotation slider and quarter turns change how the
// picture shows; mirror and crop change the picture, which then counts as
// modified.
#include "pictor/MainWindow.h"

#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/QMyView.h"
#include "presenter/ViewCommandRules.h"
#include "presenter/WorkModes.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QGraphicsItem>
#include <QImage>
#include <QSlider>
#include <QToolButton>
#include <QTransform>

#include <cmath>

namespace {


// The shown item's rotation, 0 without an item.
double shownRotation(const DiagramScene *scene)
{
    const QGraphicsItem *item = scene ? scene->shownItem() : nullptr;
    return item ? item->rotation() : 0.0;
}

// Display modes whose content is a picture the quarter turns also rotate.
bool isPictureContent(int mode)
{
    return mode == presenter::ManageMode || mode == presenter::EditMode || mode == presenter::PictureMode;
}

// A quarter turn only moves whole pixels to new places, so the fast transformation loses no
// quality.
QPixmap turned(const QPixmap &pixmap, bool left)
{
    return pixmap.transformed(QTransform().rotate(left ? -90 : 90), Qt::FastTransformation);
}

// Also moves the origin to (0, 0): a 640 by 480 scene becomes 480 by 640.
void swapSceneSize(QGraphicsScene *scene)
{
    const QRectF rect = scene->sceneRect();
    scene->setSceneRect(0, 0, rect.height(), rect.width());
}

// The edit scene's picture with its drawing painted in; the drawn items go,
// as they now turn, mirror and cut with the picture.
QPixmap takeDrawingIntoPicture(MainWindow &w)
{
    // The picture has to be taken before the items are deleted, or the drawing would be missing
    // from it.
    const QPixmap picture = w.editModeScene()->pictureAsShown();
    if (w.editModeScene()->hasDrawnItems())
        w.deleteAllItem();
    return picture;
}

}  // namespace

pictor::QMyView *MainWindow::commandView() const
{
    return workMode == presenter::EditMode ? editView : currentView;
}

// Testing layerScene first keeps two null pointers from counting as a match.
bool MainWindow::drawingLayerCurrent() const
{
    return layerScene && currentScene == layerScene;
}

void MainWindow::zoomIn()
{
    if (drawingLayerCurrent())
        return;
    if (workMode == presenter::EditMode) {
        if (editView)
            editView->zoom(0, 0, 1.0, QPointF(0, 0), 0);
    } else if (currentView) {
        // zoom() sets the item to the rotation it is given, so the present angle is handed back;
        // passing 0 would turn a rotated picture upright. Edit mode scales the view and makes no
        // use of the angle.
        currentView->zoom(0, 0, 1.0, QPointF(0, 0), shownRotation(currentScene));
    }
}

void MainWindow::zoomOut()
{
    if (drawingLayerCurrent())
        return;
    if (workMode == presenter::EditMode) {
        if (editView)
            editView->zoom(1, 0, 1.0, QPointF(0, 0), 0);
    } else if (currentView) {
        currentView->zoom(1, 0, 1.0, QPointF(0, 0), shownRotation(currentScene));
    }
}

void MainWindow::fullSize()
{
    if (drawingLayerCurrent())
        return;
    // Outside edit mode a pane tool bar blocks the command. isHidden() asks about the bar itself,
    // so it still blocks while merely a parent is hidden.
    if (workMode != presenter::EditMode && currentScene && currentScene->paneToolBar()
        && !currentScene->paneToolBar()->isHidden())
        return;
    ScaleView(1.0);
}

void MainWindow::ZoomValChanged(int value)
{
    if (drawingLayerCurrent() || !currentView)
        return;
    // The value is in per cent: 150 is passed on as factor 1.5, with mode 2 for an explicit
    // factor.
    currentView->zoom(2, 0, value / 100.0, QPointF(0, 0), shownRotation(currentScene));
}

void MainWindow::sceneScaleChanged(const QString &text)
{
    // The fit entry has no scale of its own, so it is handled before the presets. Text that is
    // neither changes nothing.
    if (text == presenter::viewrules::fitWindowText()) {
        FitToView();
        return;
    }
    double scale = 0;
    if (presenter::viewrules::presetScale(text, &scale))
        ScaleView(scale);
}

void MainWindow::RotateValChanged(int degrees)
{
    if (drawingLayerCurrent() || !currentScene)
        return;
    if (QGraphicsItem *item = currentScene->shownItem())
        item->setRotation(degrees);
    // Turning changes the space the item covers, so the view is fitted again.
    FitToView();
    if (currentView)
        currentView->zoomTip().showRotation(presenter::viewrules::rotationTip(degrees));
    // If the slider is the caller, the value is the same and QSlider emits nothing, so this does
    // not loop.
    if (rotateSlider)
        rotateSlider->setValue(degrees);
    currentScene->update();
}

// Turns in one of two ways. In edit mode the scene's own mode decides between swapping the scene
// size alone and also turning the picture, with the drawing merged into it. In other modes the
// shown item's rotation changes, and for picture content the stored picture is turned as well.
// Without a visible item the second way does nothing.
void MainWindow::quarterTurn(bool left)
{
    if (drawingLayerCurrent())
        return;
    if (workMode == presenter::EditMode) {
        if (!editScene)
            return;
        switch (editScene->sceneMode()) {
        case 0:
        case 6:
        case 7:
            swapSceneSize(editScene);
            FitToView();
            break;
        case 1:
        case 2:
        case 5: {
            swapSceneSize(editScene);
            const QPixmap picture = turned(takeDrawingIntoPicture(*this), left);
            editScene->setBackgroundPixmap(picture);
            editScene->update();
            FitToView();
            AddEditSetp(picture);
            break;
        }
        default:
            break;
        }
        return;
    }

    if (!currentScene)
        return;
    QGraphicsItem *item = currentScene->shownItem();
    if (!item || !item->isVisible())
        return;
    const double r = left ? presenter::viewrules::turnLeftAngle(item->rotation())
                          : presenter::viewrules::turnRightAngle(item->rotation());
    item->setRotation(r);
    viewRotation = r;
    FitToView();
    // The tip and the slider take whole degrees; trunc cuts towards zero, so 44.7 becomes 44.
    const int whole = int(std::trunc(r));
    if (currentView)
        currentView->zoomTip().showRotation(presenter::viewrules::rotationTip(whole));
    if (rotateSlider)
        rotateSlider->setValue(whole);
    if (isPictureContent(currentScene->sceneMode())) {
        const QPixmap picture = turned(currentScene->storedPicture(), left);
        currentScene->setStoredPicture(picture);
        // The turned picture has width and height swapped, so the fit made above no longer holds.
        FitToView();
        AddEditSetp(picture);
    }
}

void MainWindow::turnLeft()
{
    quarterTurn(true);
}

void MainWindow::turnRight()
{
    quarterTurn(false);
}

// mirrored() takes a horizontal and a vertical flag, and exactly one of them is set here: true
// swaps left and right, false swaps top and bottom. In edit mode the drawing is merged first and
// so is mirrored along; in other modes the stored picture is used as it is.
void MainWindow::mirrorPicture(bool horizontal)
{
    QPixmap picture;
    if (workMode == presenter::EditMode) {
        if (!editScene)
            return;
        picture = QPixmap::fromImage(takeDrawingIntoPicture(*this).toImage().mirrored(horizontal, !horizontal));
        editScene->setBackgroundPixmap(picture);
        editScene->fitSceneToPicture();
    } else {
        if (!currentScene)
            return;
        picture = QPixmap::fromImage(currentScene->storedPicture().toImage().mirrored(horizontal, !horizontal));
        currentScene->setStoredPicture(picture);
        currentScene->fitSceneToPicture();
    }
    // Runs after the new picture is in the scene, for both branches.
    AddEditSetp(picture);
}

void MainWindow::act_MirrorH()
{
    mirrorPicture(true);
}

void MainWindow::act_MirrorV()
{
    mirrorPicture(false);
}

// Cuts the edit picture down to the selected area. Outside edit mode, or without a visible area,
// everything stays as it is.
void MainWindow::act_Cut()
{
    if (workMode != presenter::EditMode || !editScene)
        return;
    const DiagramItem *area = editScene->areaRect();
    if (!area || !area->isVisible())
        return;
    // Scene coordinates serve as pixel coordinates here: the same rectangle is used for copy()
    // below. It is worked out before the drawn items are deleted, and area is not read after that.
    const QRect cut = presenter::viewrules::cutRect(QRectF(area->pos(), QSizeF(area->itemWidth, area->itemHeight)),
                                                 editScene->sceneRect().size());
    // A selection wholly beside the picture leaves nothing to keep.
    if (cut.isEmpty())
        return;
    const QPixmap picture = takeDrawingIntoPicture(*this).copy(cut);
    editScene->setBackgroundPixmap(picture);
    // The scene shrinks to the cut and starts at (0, 0) again, so the next selection is measured
    // from the new picture's corner.
    editScene->setSceneRect(0, 0, cut.width(), cut.height());
    editScene->update();
    FitToView();

    AddEditSetp(picture);
    // The selection ends with the cut: select mode goes off, its button is released and the move
    // tool takes over.
    editScene->applySelectMode(false);
    if (selectAreaBtn)
        selectAreaBtn->setChecked(false);
    if (moveToolAct)
        moveToolAct->setChecked(true);
    setMoveMode(true);
}

// Applies the state of the select button to the scene in use. A missing button counts as not
// checked, so the call then ends selecting.
void MainWindow::act_SeletArea()
{
    const bool checked = selectAreaBtn && selectAreaBtn->isChecked();
    // Selecting does not apply to the drawing layer, so the button is released again and nothing
    // else changes.
    if (drawingLayerCurrent()) {
        if (selectAreaBtn)
            selectAreaBtn->setChecked(false);
        return;
    }
    if (workMode == presenter::EditMode) {
        if (editScene)
            editScene->applySelectMode(checked);
    } else {
        if (mouseToolAct) {
            mouseToolAct->setChecked(true);
            if (mouseToolAct->isChecked())
                TransViewForDrawing(true);
            else
                mouseToolAct->setChecked(true);
        }
        if (currentScene)
            currentScene->applySelectMode(checked);
    }
    // Moving and selecting exclude each other, so the move tool gets the opposite state. Leaving
    // select mode thus also switches moving back on.
    if (moveToolAct) {
        moveToolAct->setChecked(!checked);
        if (moveToolAct->isChecked())
            setMoveMode(true);
    }
    if (checked) {
        if (currentView)
            currentView->setCursor(Qt::CrossCursor);
        if (shapeGroup)
            for (QAbstractButton *button : shapeGroup->buttons())
                button->setChecked(false);
    }
}

// Marks the picture as modified by enabling save and restore. The test is on the current scene's
// own mode, not on workMode, so a turn or mirror in a scene of another mode leaves both actions as
// they were.
void MainWindow::AddEditSetp(QPixmap)
{
    if (!currentScene || currentScene->sceneMode() != presenter::EditMode)
        return;
    if (saveAct)
        saveAct->setEnabled(true);
    if (restoreAct)
        restoreAct->setEnabled(true);
}

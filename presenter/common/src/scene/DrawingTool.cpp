/*
 * Turns the choice of a tool into the scene's mode, the item type and the view's cursor. A button
 * press resets the view's drag mode and the group's check marks, then passes the same id on to the
 * tool switch; a pointer mode is set on the scene directly and leaves cursor and buttons as they
 * are. Scene and view may be null on the button and pointer paths, and the step that needs the
 * missing one is skipped.
 */
#include "presenter/DrawingTool.h"

#include "presenter/AnnotatingScene.h"
#include "presenter/AnnotationRules.h"
#include "presenter/DiagramItem.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGraphicsView>
#include <QPixmap>

namespace presenter {

void chooseDrawingTool(AnnotatingScene &scene, QGraphicsView *view, int toolId,
                       const std::function<QCursor()> &eraserCursor)
{
    switch (toolId) {
    case TextTool:
        scene.setMode(AnnotatingScene::TextMode);
        if (view)
            view->setCursor(Qt::IBeamCursor);
        break;
    case EraserTool:
        scene.setMode(AnnotatingScene::EraseMode);
        // Calling an empty std::function throws, so without a cursor supplier the view keeps its
        // present cursor.
        if (view && eraserCursor)
            view->setCursor(eraserCursor());
        break;
    default:
        // Any id but text and eraser doubles as the diagram type, so both must keep one numbering.
        scene.setItemType(DiagramItem::DiagramType(toolId));
        scene.setMode(AnnotatingScene::ShapeMode);
        if (!view)
            break;
        if (toolId == DiagramItem::FreeHand) {
            const QPixmap pen(QStringLiteral(":/images/pen4.png"));
            const QPoint hot = pictor::penHotSpot(pen);
            view->setCursor(QCursor(pen, hot.x(), hot.y()));
        } else {
            view->setCursor(Qt::CrossCursor);
        }
        break;
    }
}

void chooseDrawingButton(QButtonGroup &group, AnnotatingScene *scene, QGraphicsView *view, int toolId,
                         const std::function<QCursor()> &eraserCursor)
{
    if (view)
        view->setDragMode(QGraphicsView::NoDrag);
    for (QAbstractButton *button : group.buttons())
        button->setChecked(group.id(button) == toolId);
    if (scene)
        chooseDrawingTool(*scene, view, toolId, eraserCursor);
}

void choosePointerMode(AnnotatingScene *scene, QGraphicsView *view, int mode, QGraphicsView::DragMode moveDrag)
{
    if (scene)
        scene->setMode(AnnotatingScene::Mode(mode));
    // Other modes leave the drag mode untouched.
    if (mode == AnnotatingScene::MoveMode && view)
        view->setDragMode(moveDrag);
}

}  // namespace presenter

#pragma once
// The drawing tool buttons of Pictor and the scanner (a button group whose
// ids are 0 text, 1 eraser, else a DiagramItem::DiagramType) put on a scene
// and the view it is drawn in.

#include <QCursor>
#include <QGraphicsView>

#include <functional>

class AnnotatingScene;
class QButtonGroup;

namespace presenter {

enum DrawingToolId { TextTool = 0, EraserTool = 1 };

// The scene's mode (and, for a shape, its item type) for the tool, and the
// view's cursor: an I-beam for text, `eraserCursor()` for the eraser, the pen
// picture for free-hand drawing, a cross for the other shapes. Without a view
// only the scene changes.
void chooseDrawingTool(AnnotatingScene &scene, QGraphicsView *view, int toolId,
                       const std::function<QCursor()> &eraserCursor);

// A click on the drawing tool button `toolId` of `group`: the view stops
// dragging, that button is the only checked one of the group, and the tool is
// chosen on the scene (nothing more without a scene).
void chooseDrawingButton(QButtonGroup &group, AnnotatingScene *scene, QGraphicsView *view, int toolId,
                         const std::function<QCursor()> &eraserCursor);

// A pointer button's mode (an AnnotatingScene::Mode) put on the scene; in the
// move mode the view drags as `moveDrag`. Either may be null.
void choosePointerMode(AnnotatingScene *scene, QGraphicsView *view, int mode, QGraphicsView::DragMode moveDrag);

}  // namespace presenter

// The video area, the crop rectangle and the scanner's side of the mouse.
#include "scanner/DiagramScene.h"

#include "presenter/WorkModes.h"
#include "scanner/CameraSceneHost.h"
#include "scanner/QMyView.h"
#include "presenter/ScannerAppConfig.h"

#include "presenter/LiveSceneRules.h"
#include "presenter/ScenePageArea.h"

#include <QGraphicsView>

// The old videoArea goes into the rule as its last argument, so the result can depend on the area
// held so far. The scene is sized from the new area, the mode and the shown rotation, so call this
// again after a change to any of them. An invalid size leaves the scene rectangle as it was.
void DiagramScene::ReCalVideoArea()
{
    const scanner::AppConfig &config = host_.settings();
    const int workMode = host_.mode();
    videoArea = scanner::videoAreaFor(mainResolution, config.Info15, host_.areaRedefining(), workMode, config.ps,
                                      videoArea);
    const QSize size = scanner::sceneSizeFor(videoArea, workMode, host_.shownRotation());
    if (size.isValid())
        setSceneRect(0, 0, size.width(), size.height());
}

void DiagramScene::SavePagesize()
{
    const int w = mainResolution.width(), h = mainResolution.height();
    scanner::AppConfig &config = host_.settings();
    const QRect area = presenter::areaRectPixels(cropRectItem(), w, h);
    // Info15 counts the stored page areas from 1, so a value of 2 writes ps[1]. Outside 1 to 4
    // nothing is stored, but the redefinition still ends below.
    if (config.Info15 >= 1 && config.Info15 <= 4)
        config.ps[config.Info15 - 1] = presenter::pageRectFromArea(area, w, h);
    ReCalVideoArea();
    host_.fitToView();
    FSExit();
}

void DiagramScene::FSExit()
{
    if (DiagramItem *crop = cropRectItem())
        crop->hide();
    // The host must end the redefinition before the second calculation, because ReCalVideoArea
    // passes areaRedefining() to the area rule.
    host_.endAreaRedefinition();
    // The paper size holds again.
    ReCalVideoArea();
}

// The view's drag mode is itself the selection state: applySelectMode and finishAreaDrag change it
// there, and without a view the answer is false.
bool DiagramScene::areaSelectionOn() const
{
    QGraphicsView *view = firstView();
    return view && view->dragMode() == QGraphicsView::NoDrag;
}

void DiagramScene::applySelectMode(bool on)
{
    QGraphicsView *view = firstView();
    if (on) {
        if (view)
            view->setDragMode(QGraphicsView::NoDrag);
        return;
    }
    if (view)
        view->setDragMode(QGraphicsView::ScrollHandDrag);
    if (DiagramItem *crop = cropRectItem())
        crop->hide();
}

bool DiagramScene::onAreaPath() const
{
    const int workMode = host_.mode();
    return workMode == presenter::ScanMode || (workMode == presenter::EditMode && host_.selectChecked());
}

bool DiagramScene::startsAreaRect() const
{
    return areaSelectionOn();
}

bool DiagramScene::areaRectFollowsPointer() const
{
    return areaSelectionOn();
}

QMenu *DiagramScene::areaRectMenu() const
{
    return host_.mode() == 0 ? nullptr : host_.areaItemMenu();
}

QColor DiagramScene::areaRectColour() const
{
    return QColor(Qt::darkYellow);
}

double DiagramScene::areaRectDrawnWidth(double baseWidth) const
{
    auto *view = qobject_cast<QMyView *>(firstView());
    const double zoom = view ? view->zoomFactor() : 1.0;
    // The extra width grows as the view zooms out: a base of 2 becomes 4 at zoom 0.5 and 2.5 at
    // zoom 2.
    return baseWidth + 1.0 / zoom;
}

void DiagramScene::finishAreaDrag()
{
    // One drag, one rectangle: the next press moves the view again.
    if (QGraphicsView *view = firstView())
        view->setDragMode(QGraphicsView::ScrollHandDrag);
}

void DiagramScene::disposeErasedItem(DiagramItem *item)
{
    // removeItem hands ownership back to the caller, which is why the delete follows here. The
    // pointer is dead once this returns.
    removeItem(item);
    delete item;
}

QLineF DiagramScene::draggedLine(QPointF start, QPointF pos) const
{
    return QLineF(start, pos);
}

bool DiagramScene::acceptsAllDrops() const
{
    return false;
}

// MainWindow: the pane layouts, the focused pane, and fitting its picture.
#include "pictor/MainWindow.h"
#include "presenter/PictorLog.h"
#include "presenter/WorkModes.h"

#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/PaneLayout.h"
#include "pictor/QMyView.h"
#include "pictor/QSecCameraDialog.h"

#include "player/GraphicsItemRenderer.h"

#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QDockWidget>
#include <QCursor>
#include <QGraphicsPixmapItem>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QSplitterHandle>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QString kNoBorder = QStringLiteral("border: 0px");
const QString kFocusBorder = QStringLiteral("border: 1px solid rgba(186, 0, 0, 100%)");
const QString kFirstPaneBorder = QStringLiteral("border: 2px solid rgba(186, 0, 0, 100%)");

// Refits the focused pane's picture whenever a pane view changes size.
class FitOnResize : public QObject {
public:
    FitOnResize(MainWindow *window, QObject *parent) : QObject(parent), window_(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Queued, so the fit runs from the event loop once the view has dealt with this resize.
        // FitToView works on the focused pane, whichever view was watched.
        if (event->type() == QEvent::Resize)
            QMetaObject::invokeMethod(window_, &MainWindow::FitToView, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindow *window_;
};

QSplitter *newSplitter(Qt::Orientation orientation, QWidget *parent)
{
    auto *splitter = new QSplitter(orientation, parent);
    splitter->setHandleWidth(pictor::panes::kHandleWidth);
    return splitter;
}

// Handle i lies before widget i, so index 1 locks the gap between the first two widgets. An index
// past the last widget is ignored, which lets callers ask for handles a small layout lacks.
void disableHandle(QSplitter *splitter, int index)
{
    if (index < splitter->count())
        if (QSplitterHandle *handle = splitter->handle(index))
            handle->setEnabled(false);
}

}  // namespace

// index counts from 0 while object names and pane numbers count from 1. The view starts hidden;
// ShowViews shows the ones it puts into a splitter.
pictor::QMyView *MainWindow::newPaneView(int index)
{
    auto *view = new pictor::QMyView(paneScenes[size_t(index)], this, viewHost.get());
    view->setObjectName(QStringLiteral("paneView%1").arg(index + 1));
    view->setAlignment(Qt::AlignCenter);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setBackgroundBrush(Qt::black);
    // The filter is the view's child and dies with it, so rebuilding the layout leaves no filter
    // behind.
    view->viewport()->installEventFilter(new FitOnResize(this, view));
    view->hide();
    return view;
}

DiagramScene *MainWindow::paneScene(int pane) const
{
    if (pane < 1 || pane > int(paneScenes.size()))
        return nullptr;
    return paneScenes[size_t(pane - 1)];
}

// Moves scene and view together but leaves currentPane, the borders and the camera controls alone;
// focusPane handles those too. An unknown pane number changes nothing.
void MainWindow::workOnPane(int pane)
{
    if (pane < 1 || pane > int(paneScenes.size()))
        return;
    currentScene = paneScenes[size_t(pane - 1)];
    currentView = paneViews[size_t(pane - 1)];
}

void MainWindow::workOnDrawingLayer()
{
    currentScene = layerScene;
    currentView = layerView;
}

QSplitter *MainWindow::paneContainer() const
{
    return qobject_cast<QSplitter *>(paneLayoutWidgets[0]);
}

// Clears currentView when it points at a view about to go, so the caller must choose a view again,
// as ShowViews does with workOnPane.
void MainWindow::deletePaneLayout()
{
    // The views first: the splitters would take them along.
    if (currentView == editView || std::find(paneViews.begin(), paneViews.end(), currentView) != paneViews.end())
        currentView = nullptr;
    delete editView;
    editView = nullptr;
    for (pictor::QMyView *&view : paneViews) {
        delete view;
        view = nullptr;
    }
    // From the last slot down: ShowViews stores a splitter before the ones nested in it, so
    // children go before parents. The other way round a parent would delete its children and leave
    // their slots pointing at freed memory.
    for (size_t i = paneLayoutWidgets.size(); i-- > 0;) {
        delete paneLayoutWidgets[i];
        paneLayoutWidgets[i] = nullptr;
    }
}

// Replaces the whole layout: old widgets go, new views are made, the splitter tree is filled, then
// the working pane and buttons are set. A count that isLayoutCount refuses leaves the present
// layout as it is.
void MainWindow::ShowViews(int panes)
{
    if (!pictor::panes::isLayoutCount(panes)) {
        qWarning() << "ShowViews: no layout of" << panes << "panes";
        return;
    }
    // A compare capture window's camera goes before the panes change: the
    // first pane shows its own camera again.
    if (DiagramScene *first = paneScenes[0]) {
        const pictor::QSecCameraDialog &captureWindow = first->secondCameraWindow();
        if (captureWindow.isVisible() && captureWindow.cameraWindowState() != 0)
            first->closeCurrentCamera();
    }
    // The layout's widgets go now (setCentralWidget would only schedule
    // them); another central widget goes as setCentralWidget lets it go.
    const QPointer<QWidget> central = takeCentralWidget();
    // Deletes the old container when that was the central widget; the QPointer then turns null and
    // the deleteLater below is skipped. With a plain pointer the container would be deleted twice.
    deletePaneLayout();
    if (central)
        central->deleteLater();

    editView = new pictor::QMyView(editScene, this, viewHost.get());
    editView->setObjectName(QStringLiteral("editView"));
    editView->hide();
    paneViews[0] = newPaneView(0);

    // The layout of 0 panes has just the edit view and pane 1's view, both hidden; no container is
    // built and the count buttons keep their state.
    if (panes == 0) {
        workOnPane(1);
        return;
    }

    auto *container = newSplitter(Qt::Horizontal, nullptr);
    container->setObjectName(QStringLiteral("paneContainer"));
    paneLayoutWidgets[0] = container;
    // All 16 views are made whatever the count, and those outside the tree stay hidden. A non-null
    // view therefore does not mean that its pane is in the layout.
    for (int i = 1; i < 16; ++i)
        paneViews[size_t(i)] = newPaneView(i);

    // The tree of this count, built splitter by splitter.
    const pictor::panes::PaneNode tree = pictor::panes::paneTree(panes, width(), height());
    // Slot 0 holds the container, so nested splitters start at 1. Sixteen panes need the most: 2
    // halves, 4 quadrants and 8 columns fill slots 1 to 14.
    size_t nextWidget = 1;
    std::function<void(const pictor::panes::PaneNode &, QSplitter *)> fill =
        [&](const pictor::panes::PaneNode &node, QSplitter *splitter) {
            for (const pictor::panes::PaneNode &item : node.items) {
                if (item.pane > 0) {
                    pictor::QMyView *view = paneViews[size_t(item.pane - 1)];
                    splitter->addWidget(view);
                    view->show();
                    continue;
                }
                QSplitter *inner = newSplitter(item.orientation, splitter);
                inner->setObjectName(QStringLiteral("paneSplitter%1").arg(nextWidget));
                if (nextWidget < paneLayoutWidgets.size())
                    paneLayoutWidgets[nextWidget++] = inner;
                splitter->addWidget(inner);
                fill(item, inner);
                if (!item.sizes.isEmpty())
                    inner->setSizes(item.sizes);
                disableHandle(inner, 1);
            }
        };
    fill(tree, container);
    if (!tree.sizes.isEmpty())
        container->setSizes(tree.sizes);

    // Layouts of one to three panes start work on their last pane, larger ones on pane 4.
    // currentPane is not changed here.
    switch (panes) {
    case 1:
        paneViews[0]->setStyleSheet(kNoBorder);
        workOnPane(1);
        break;
    case 2: {
        // Pane 1 starts blank: its renderer, picture and shown item may be different objects, so
        // each is hidden if present.
        DiagramScene *first = paneScenes[0];
        if (auto *renderer = first->rendererItem())
            renderer->hide();
        if (QGraphicsPixmapItem *picture = first->pictureItem())
            picture->hide();
        if (QGraphicsItem *shown = first->shownItem())
            shown->hide();
        paneViews[0]->setStyleSheet(kFirstPaneBorder);
        workOnPane(2);
        break;
    }
    case 3:
        paneViews[0]->setStyleSheet(kFirstPaneBorder);
        workOnPane(3);
        break;
    default:
        workOnPane(4);
        break;
    }

    const std::pair<int, QToolButton *> countButtons[] = {{1, compare1Btn}, {2, compare2Btn}, {3, compare3Btn},
                                                          {4, compare4Btn}, {8, compare8Btn}, {16, compare16Btn}};
    // The button of the present count is disabled, so it cannot be clicked again; the others are
    // enabled and unchecked. FocusToView later reads the checked state of the 8 and 16 buttons.
    for (const auto &entry : countButtons) {
        if (!entry.second)
            continue;
        if (entry.first == panes) {
            entry.second->setEnabled(false);
        } else {
            entry.second->setEnabled(true);
            entry.second->setChecked(false);
        }
    }

    // The container has at most three items, for three panes side by side, so indexes 1 and 2
    // cover all its handles.
    disableHandle(container, 1);
    disableHandle(container, 2);
    setCentralWidget(container);

    if (workMode == presenter::CompareMode)
        for (DiagramScene *scene : paneScenes)
            scene->ShowSelection();
}

void MainWindow::focusPane(int pane)
{
    if (workMode == presenter::ScanMode || pane < 1 || pane > 16)
        return;
    pictor::QMyView *view = paneViews[size_t(pane - 1)];
    // A pane outside the layout of 0 panes has no view to focus.
    if (!view)
        return;
    auto setBorders = [&] {
        for (size_t i = 0; i < paneViews.size(); ++i)
            if (paneViews[i])
                paneViews[i]->setStyleSheet(int(i) == pane - 1 ? kFocusBorder : kNoBorder);
    };
    if (pane == 1) {
        currentPane = 1;
        currentScene = paneScenes[0];
        currentView = view;
        QSplitter *container = paneContainer();
        // A lone pane gets no focus border; layouts from two panes up have at least two items in
        // the container.
        if (container && container->count() >= 2)
            setBorders();
    } else {
        setBorders();
        currentPane = pane;
        currentScene = paneScenes[size_t(pane - 1)];
        currentView = view;
    }
    UpdateCameraControls();
}

void MainWindow::FocusToView1() { focusPane(1); }
void MainWindow::FocusToView2() { focusPane(2); }
void MainWindow::FocusToView3() { focusPane(3); }
void MainWindow::FocusToView4() { focusPane(4); }
void MainWindow::FocusToView5() { focusPane(5); }
void MainWindow::FocusToView6() { focusPane(6); }
void MainWindow::FocusToView7() { focusPane(7); }
void MainWindow::FocusToView8() { focusPane(8); }
void MainWindow::FocusToView9() { focusPane(9); }
void MainWindow::FocusToView10() { focusPane(10); }
void MainWindow::FocusToView11() { focusPane(11); }
void MainWindow::FocusToView12() { focusPane(12); }
void MainWindow::FocusToView13() { focusPane(13); }
void MainWindow::FocusToView14() { focusPane(14); }
void MainWindow::FocusToView15() { focusPane(15); }
void MainWindow::FocusToView16() { focusPane(16); }

// Turns a point in window coordinates into a pane and focuses it, in compare mode with the mouse
// tool checked. A point on a handle or outside the panes changes nothing.
void MainWindow::FocusToView(const QPoint &point)
{
    if (workMode != presenter::CompareMode || !mouseToolAct || !mouseToolAct->isChecked())
        return;
    QSplitter *container = paneContainer();
    // mapFrom below needs this window as the container's ancestor, so a container not placed in it
    // is refused.
    if (!container || !isAncestorOf(container))
        return;
    // The pane rectangles are the container's; the point is the window's.
    const QPoint inContainer = container->mapFrom(this, point);
    // Slot i belongs to pane i + 1. Views outside the container keep a null rectangle, which
    // pickPane passes over.
    QVector<QRect> rects(16);
    int layoutPanes = 0;
    for (size_t i = 0; i < paneViews.size(); ++i) {
        pictor::QMyView *view = paneViews[i];
        if (!view || !container->isAncestorOf(view))
            continue;
        rects[int(i)] = QRect(view->mapTo(container, QPoint(0, 0)), view->size());
        ++layoutPanes;
    }
    const int candidates = pictor::panes::pickCandidates(compare16Btn && compare16Btn->isChecked(),
                                                         compare8Btn && compare8Btn->isChecked(), layoutPanes);
    const int pane = pictor::panes::pickPane(rects, candidates, inContainer);
    if (pane > 0)
        focusPane(pane);
}

void MainWindow::UpdateCameraControls()
{
    const DiagramScene *scene = currentScene;
    // Live means that the scene's current index is that of a camera that is open; an open camera
    // that is not the current one does not count.
    const bool live = scene
                      && ((scene->isCamera0Open() && scene->currentIndex() == scene->mainIndex())
                          || (scene->isCamera1Open() && scene->currentIndex() == scene->secondIndex()));
    // A control no bar holds yet would show as a window of its own.
    auto setShown = [](QWidget *widget, bool shown) {
        if (widget && (!shown || widget->parentWidget()))
            widget->setVisible(shown);
    };
    if (!live) {
        for (QWidget *widget : std::initializer_list<QWidget *>{highSpeedBtn, highDefinitionBtn, videoSetBtn,
                                                                outputSizeCombo, deskewBtn, lockBtn, captureBtn})
            setShown(widget, false);
        return;
    }
    for (QWidget *widget : std::initializer_list<QWidget *>{highSpeedBtn, highDefinitionBtn, videoSetBtn,
                                                            outputSizeCombo})
        setShown(widget, g_iWifiMode == 1);
    setShown(lockBtn, true);
    setShown(captureBtn, true);
    setShown(deskewBtn, workMode != presenter::CompareMode);
}

// In edit mode the whole scene is fitted through editView, otherwise the shown item through
// currentView. The drawing layer and a pane whose tool bar is out keep their scale.
void MainWindow::FitToView()
{
    if (workMode == presenter::EditMode) {
        if (!editView || !editScene)
            return;
        const QRectF sceneArea = editScene->sceneRect();
        const auto factor =
            pictor::panes::editFitFactor(editView->width(), editView->height(), sceneArea.width(), sceneArea.height());
        if (factor)
            ScaleView(*factor);
        return;
    }
    if (!currentScene || !currentView || currentScene == layerScene)
        return;
    if (QDockWidget *bar = currentScene->paneToolBar(); bar && !bar->isHidden())
        return;
    QGraphicsItem *item = currentScene->shownItem();
    if (!item)
        return;
    // The bounding rectangle is in the item's own coordinates, without its scale, so fitting again
    // does not build on the last factor. Rotation is left out as well and goes to fitFactor
    // separately.
    const QRectF bounds = item->boundingRect();
    const auto factor = pictor::panes::fitFactor(bounds.width(), bounds.height(), item->rotation(),
                                                 currentView->width(), currentView->height());
    // An empty item (no picture yet) or a view not laid out: nothing to fit.
    if (!factor)
        return;
    qCDebug(lcPictor) << "newScale=" << *factor << " show=" << item->isVisible() << bounds;
    // A pane zooms by its item's scale: its view stays unscaled.
    currentView->resetTransform();
    ScaleView(*factor);
    qCDebug(lcPictor) << "newScale=" << *factor << bounds;
    CenterToView();
}

void MainWindow::CenterToView()
{
    if (!currentScene || !currentView)
        return;
    QGraphicsItem *item = currentScene->shownItem();
    if (!item)
        return;
    const QRectF bounds = item->boundingRect();
    const double w = bounds.width(), h = bounds.height();
    // With the origin in the middle, scaling and rotating leave the middle where it is. An 800 by
    // 600 item with bounds from 0, 0 stays centred on 400, 300 at any scale, and the view looks at
    // that point.
    item->setTransformOriginPoint(w / 2, h / 2);
    item->setPos(0, 0);
    currentView->setAlignment(Qt::AlignCenter);
    currentView->centerOn(w / 2, h / 2);
    qCDebug(lcPictor) << "scene" << currentScene->sceneRect().size() << "view" << currentView->size() << "item"
             << item->sceneBoundingRect();
}

// factor is absolute, 1.0 being full size, not a step on the present zoom. Edit mode scales the
// view; panes scale the shown item.
void MainWindow::ScaleView(double factor)
{
    if (workMode == presenter::EditMode) {
        if (!editView)
            return;
        editView->setZoomFactor(factor);
        const QTransform old = editView->transform();
        // Keeps the shift but drops the old scale before scaling anew; otherwise 0.5 after 2.0
        // would give 1.0 instead of 0.5.
        editView->setTransform(QTransform::fromTranslate(old.dx(), old.dy()));
        editView->scale(factor, factor);
        if (eraserBtn && eraserBtn->isChecked())
            editView->setCursor(EraseCursor());
        return;
    }
    if (!currentView)
        return;
    currentView->setZoomFactor(factor);
    if (QGraphicsItem *item = currentScene ? currentScene->shownItem() : nullptr)
        item->setScale(factor);
    if (zoomSlider) {
        // Only the value: the slider's own zoom command must not run again.
        const QSignalBlocker blocker(zoomSlider);
        // Whole percent, cut and not rounded: a factor of 0.337 sets 33.
        zoomSlider->setValue(int(std::trunc(factor * 100.0)));
    }
}

void MainWindow::DelayRefresh()
{
    FitToView();
    // The stop keeps the timer from firing again until something restarts it.
    refreshTimer.stop();
}

// MainWindow: the floating bars of the projection modes (the pointer bar, the
// tools bar, the status bar, the floating image list) and the drawing layer.
#include "pictor/MainWindow.h"

#include "presenter/ActionTables.h"
#include "pictor/BarPlacement.h"
#include "pictor/DiagramScene.h"
#include "pictor/NavigationDialog.h"
#include "pictor/PictorImageListHost.h"
#include "pictor/QMyView.h"

#include "presenter/ImageListWin.h"

#include "platform/ClickThrough.h"
#include "platform/DesktopPanel.h"
#include "platform/DesktopWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QBitmap>
#include <QCoreApplication>
#include <QCheckBox>
#include <QGraphicsItem>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString kLayerViewStyle = QStringLiteral("QWidget{margin: 0px; border: 0px; background:rgba(0, 66, 0, 1%);}");

// Frameless and above the other windows; a window the new flags hid is
// shown again.
void putOnTop(QWidget *widget)
{
    if (!widget)
        return;
    const Qt::WindowFlags flags = widget->windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (flags == widget->windowFlags())
        return;
    const bool wasVisible = widget->isVisible();
    widget->setWindowFlags(flags);
    if (wasVisible)
        widget->show();
}

// The panel and the bars over the drawing layer: a click raises the layer,
// and a window manager takes a frameless layer the size of the screen for a
// full-screen window, above windows that only stay on top. As the layer's
// transients they stay above it; `layer` null gives them back.
void keepAboveLayer(const QList<QWidget *> &windows, QWidget *layer, QWidget *layerDock)
{
    // Given back only when they were given to the layer: making a native
    // window for a bar that never floated would take its buttons away from
    // the bar that shows them.
    const char *given = "barsKeptAbove";
    if (!layer && !layerDock->property(given).toBool())
        return;
    layerDock->setProperty(given, layer != nullptr);
    for (QWidget *window : windows)
        if (window && window->isWindow() && (layer || window->internalWinId()))
            platform::keepAbove(window, layer);
}

void setShown(QWidget *widget, bool shown)
{
    if (widget)
        widget->setVisible(shown);
}

void setChecked(QAction *action, bool checked)
{
    if (action)
        action->setChecked(checked);
}

void uncheckAll(QButtonGroup *group)
{
    if (!group)
        return;
    const bool exclusive = group->exclusive();
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(false);
    group->setExclusive(exclusive);
}

void enableItems(QGraphicsScene *scene, bool enabled)
{
    if (!scene)
        return;
    for (QGraphicsItem *item : scene->items())
        item->setEnabled(enabled);
}

}  // namespace

void MainWindow::buildProjectionBars()
{
    // The drawing layer: a frameless floating dock around layerView.
    layerDock.setObjectName(QStringLiteral("layerDock"));
    layerDock.setAttribute(Qt::WA_TranslucentBackground, compositing());
    layerDock.hide();
    layerDock.setWidget(layerView);
    layerDock.setParent(this, Qt::FramelessWindowHint);
    layerDock.setFloating(true);
    layerDock.setAllowedAreas(Qt::NoDockWidgetArea);
    layerDock.setTitleBarWidget(new QWidget(this));
    layerDock.setStyleSheet(QStringLiteral("QWidget{margin: 0px; border: 0px;  background:rgba(56, 0, 0, 0%);}"));
    layerStyleSaved = false;

    projectionImageList = new ImageListWin(imageListHost.get(), imagelist::Variant::Pictor, this);
    projectionImageList->setObjectName(QStringLiteral("projectionImageList"));
    projectionImageList->setTitleBarWidget(new QWidget(this));
    projectionImageList->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    projectionImageList->SetSpan(true);
    projectionImageList->setAllowedAreas(Qt::NoDockWidgetArea);
    projectionImageList->setFloating(true);
    projectionImageList->setFixedSize(140, pictor::bars::kBarHeight);
    projectionImageList->SetLayoutMode(0);
    projectionImageList->LoadImages();
    projectionImageList->hide();
}

bool MainWindow::compositing() const
{
    return !services.desktop || services.desktop->hasCompositor();
}

void MainWindow::grabBeneathLayer(const QRect &geometry)
{
    if (layerDock.isVisible()) {
        layerDock.hide();
        QCoreApplication::processEvents();
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    const QPixmap beneath = screen ? screen->grabWindow(0, geometry.x(), geometry.y(), geometry.width(),
                                                        geometry.height())
                                   : QPixmap();
    if (layerView)
        layerView->setBackgroundBrush(beneath.isNull() ? QBrush(Qt::white) : QBrush(beneath));
}

void MainWindow::shapeLayerToItems()
{
    if (!layerScene || !layerView)
        return;
    // The items alone, without the background, as the view shows them.
    QImage items(layerView->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    items.fill(Qt::transparent);
    {
        QPainter painter(&items);
        const QRectF shown = layerView->mapToScene(layerView->viewport()->rect()).boundingRect();
        layerScene->render(&painter, QRectF(items.rect()), shown);
    }
    QRegion region(QBitmap::fromImage(items.createAlphaMask()));
    region.translate(layerView->viewport()->mapTo(&layerDock, QPoint(0, 0)));
    // An empty mask would mean no mask: one pixel outside the window instead.
    layerDock.setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
    layerShapedToItems = true;
}

QRect MainWindow::screenGeometry() const
{
    if (services.screen)
        return services.screen->geometry();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QRect MainWindow::availableScreenGeometry() const
{
    if (services.screen)
        return services.screen->availableGeometry();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

int MainWindow::shownStatusBarHeight() const
{
    return statusBar && !statusBar->isHidden() ? statusBar->height() : 0;
}

int MainWindow::comingHeight() const
{
    if (isVisible())
        return height();
    if (windowState() & Qt::WindowFullScreen)
        return screenGeometry().height();
    if (windowState() & Qt::WindowMaximized)
        return availableScreenGeometry().height();
    return height();
}

void MainWindow::fitFloatingBar(QToolBar *bar, QDockWidget &dock)
{
    // Every entry shows: the icons shrink until the entries fit the bar's
    // height; no entry goes behind an overflow arrow.
    if (!bar)
        return;
    const int screenRoom = pictor::bars::overDesktop(workMode)
                         ? screenGeometry().height()
                               - pictor::bars::taskBarHeight(screenGeometry(), availableScreenGeometry())
                         : comingHeight() - shownStatusBarHeight();
    // The bar's own buttons follow its icon size; the tool buttons added as
    // widgets paint at it too but keep their old size hint unless told.
    const auto setSide = [bar](int side) {
        bar->setIconSize(QSize(side, side));
        for (QAction *action : bar->actions())
            if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
                button->setIconSize(QSize(side, side));
    };
    int side = presenter::toolIconSide(screenRect.width());
    setSide(side);
    // The layouts keep their sizes until their next layout request: after a
    // change of icon size they are asked afresh.
    const auto needed = [bar, &dock] {
        if (QLayout *layout = bar->layout())
            layout->invalidate();
        bar->updateGeometry();
        if (QLayout *layout = dock.layout())
            layout->invalidate();
        dock.setMinimumHeight(0);
        dock.setMaximumHeight(QWIDGETSIZE_MAX);
        return dock.sizeHint().height();
    };
    const int room = pictor::bars::barHeight(screenRoom);
    for (int tries = 0; tries < 8; ++tries) {
        const int smaller = pictor::bars::fittedIconSide(side, needed(), room);
        if (smaller == side)
            break;
        side = smaller;
        setSide(side);
    }
    dock.setFixedHeight(room);
}

void MainWindow::ShowProjectionRightBar(bool show)
{
    if (!show) {
        setShown(pointerBar, false);
        pointerBarDock.hide();
        return;
    }
    setShown(pointerBar, true);
    // Translucent before its native window exists: set later, X11 keeps the
    // opaque visual and the bar shows black. Without a compositor translucent
    // parts show black: the bar stays opaque then.
    pointerBarDock.setAttribute(Qt::WA_TranslucentBackground, compositing());
    pointerBarDock.setAutoFillBackground(!compositing());
    // Sized and placed before it shows: the window comes up as it stays.
    fitFloatingBar(pointerBar, pointerBarDock);
    if (!pointerBarDock.isVisible())
        pointerBarDock.resize(pointerBarDock.sizeHint().width(), pointerBarDock.height());
    const int y = pictor::bars::barTop(workMode, screenGeometry(), availableScreenGeometry(), comingHeight(),
                                       pointerBarDock.height(), shownStatusBarHeight());
    pointerBarDock.move(0, y);
    pointerBarDock.show();
    putOnTop(&pointerBarDock);
}

void MainWindow::ShowProjectionLeftBar(bool show)
{
    if (!show) {
        setShown(toolsBar, false);
        toolsBarDock.hide();
        if (extensionAct) {
            extensionAct->setIcon(QIcon(QStringLiteral(":/images/Extension.png")));
            extensionAct->setText(tr("Extension"));
        }
        return;
    }
    setShown(toolsBar, true);
    fitFloatingBar(toolsBar, toolsBarDock);
    const int y = pictor::bars::barTop(workMode, screenGeometry(), availableScreenGeometry(), height(),
                                       toolsBarDock.height(), shownStatusBarHeight());
    toolsBarDock.move(pointerBarDock.width(), y);
    toolsBarDock.setAttribute(Qt::WA_TranslucentBackground, compositing());
    toolsBarDock.setAutoFillBackground(!compositing());
    toolsBarDock.setWindowFlags(toolsBarDock.windowFlags() | Qt::WindowStaysOnTopHint);
    toolsBarDock.show();
    if (extensionAct) {
        extensionAct->setIcon(QIcon(QStringLiteral(":/images/Contraction.png")));
        extensionAct->setText(tr("Contraction"));
    }
    if (projectionImageList)
        projectionImageList->hide();
    if (imageListBtn)
        imageListBtn->setChecked(false);
}

void MainWindow::hideToolbar()
{
    // Each branch sets the icon and text of extensionAct.
    ShowProjectionLeftBar(toolsBarDock.isHidden());
}

void MainWindow::ShowProjectionBottomBar(bool show)
{
    if (!statusBar)
        return;
    if (!show) {
        statusBar->hide();
        return;
    }
    statusBar->show();
    setShown(statusInfoLabel, false);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             exposureSlider, autoExposureCheck, exposureValueLabel, exposureLabel, autoLabel, brightnessSlider,
             contrastSlider, saturationSlider, sharpnessSlider, gainSlider, brightnessIcon, contrastIcon,
             saturationIcon, sharpnessIcon, gainIcon, defaultBtn, focusBtn})
        setShown(widget, true);
}

void MainWindow::ShowProjectionImageList()
{
    if (!projectionImageList)
        return;
    if (projectionImageList->isVisible()) {
        projectionImageList->hide();
        return;
    }
    ShowViewForDrawing(false);
    projectionImageList->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    projectionImageList->move(pictor::bars::imageListPos(pointerBarDock.width(), height(),
                                                         projectionImageList->height(), shownStatusBarHeight()));
    projectionImageList->show();
    projectionImageList->LoadImages();
    ShowProjectionLeftBar(false);
    setChecked(moveToolAct, false);
}

void MainWindow::ShowProjectBar()
{
    projectBarTimer.stop();
    // Due since a projection mode started: a mode entered before the moment
    // came (the edit mode from a thumbnail, the desktop) keeps its own bars.
    if (!pictor::bars::barsComeUpOnceSettled(workMode))
        return;
    ShowProjectionRightBar(true);
    putOnTop(navigationPanel);
}

void MainWindow::RightBar_UpDown()
{
    const QRect available = availableScreenGeometry();
    if (pictor::bars::isFolded(pointerBarDock.geometry(), available)) {
        if (rightBarToggleBtn)
            rightBarToggleBtn->setIcon(QIcon(QStringLiteral(":/images/down.png")));
        pointerBarDock.setFixedHeight(savedRightBarRect.height());
        pointerBarDock.setGeometry(savedRightBarRect);
        return;
    }
    savedRightBarRect = pointerBarDock.geometry();
    const QRect folded = pictor::bars::foldedRect(savedRightBarRect, available);
    pointerBarDock.setFixedHeight(pictor::bars::kFoldedHeight);
    pointerBarDock.setGeometry(folded);
    if (rightBarToggleBtn)
        rightBarToggleBtn->setIcon(QIcon(QStringLiteral(":/images/up.png")));
}

void MainWindow::exit_Projection()
{
    fontBarDock.hide();
    close();
}

void MainWindow::refocusAfterLayer()
{
    if (currentPane >= 1 && currentPane <= 16)
        focusPane(currentPane);
    // No pane to go back to (or the mode focuses none): the first pane,
    // without a border change. The commands never act on the layer then.
    if (currentPane < 1 || currentPane > 16 || currentScene == layerScene)
        workOnPane(1);
}

void MainWindow::handMouseBackFromLayer()
{
    enableItems(layerScene, false);
    if (layerView)
        layerView->setCursor(Qt::ArrowCursor);
    uncheckAll(shapeGroup);
    setChecked(mouseToolAct, true);
    refocusAfterLayer();
}

void MainWindow::ShowViewForDrawing(bool on)
{
    for (QToolButton *button : {compareCameraBtn, compareImageBtn, compareCaptureBtn})
        if (button)
            button->setEnabled(!on);
    if (!layerScene)
        return;

    if (!on) {
        layerScene->clearSelection();
        setChecked(moveToolAct, false);
        layerDock.hide();
        if (layerView)
            layerView->setAttribute(Qt::WA_TranslucentBackground);
        layerDock.setAttribute(Qt::WA_TranslucentBackground, compositing());
        if (layerShapedToItems) {
            layerDock.clearMask();
            layerShapedToItems = false;
        }
        layerScene->setMode(AnnotatingScene::MoveMode);
        layerBackdrop.stop();
        handMouseBackFromLayer();
        keepAboveLayer({navigationPanel, &pointerBarDock, &toolsBarDock, &fontBarDock}, nullptr, &layerDock);
        return;
    }

    // Without a compositor the layer cannot be see-through. Over Pictor's own
    // window it shows that window, painted anew as the live picture moves;
    // over the desktop, what lies beneath it is grabbed (with the layer out
    // of the way) while the layer is hidden or cut to its items.
    const bool overOwnWindow = !pictor::bars::overDesktop(workMode);
    const bool grabBeneath = !compositing() && !overOwnWindow && (layerDock.isHidden() || layerShapedToItems);
    layerBackdrop.stop();
    QBrush beneath = layerView ? layerView->backgroundBrush() : QBrush();

    // A new view each time; the items live in the scene.
    if (currentView == layerView)
        currentView = nullptr;
    delete layerView;
    layerView = new pictor::QMyView(layerScene, nullptr, viewHost.get());
    layerView->setObjectName(QStringLiteral("layerView"));
    layerView->setStyleSheet(kLayerViewStyle);
    layerView->setWindowFlags(layerView->windowFlags() | Qt::FramelessWindowHint);
    layerDock.setWidget(layerView);

    const int statusHeight = statusBar ? statusBar->height() : 0;
    const QRect layerRect = pictor::bars::layerGeometry(workMode, screenGeometry(), availableScreenGeometry(),
                                                        QRect(pos(), size()), statusHeight);
    if (compositing() || overOwnWindow)
        layerView->setBackgroundBrush(Qt::NoBrush);
    else if (grabBeneath)
        grabBeneathLayer(layerRect);
    else
        layerView->setBackgroundBrush(beneath);
    if (layerShapedToItems) {
        layerDock.clearMask();
        layerShapedToItems = false;
    }
    layerDock.setGeometry(layerRect);
    layerDock.show();
    layerScene->setSceneRect(0, 0, layerView->width(), layerView->height());
    if (!compositing() && overOwnWindow)
        layerBackdrop.follow(this, layerView, {paneScenes.begin(), paneScenes.end()});

    const auto found = std::find(paneScenes.begin(), paneScenes.end(), currentScene);
    currentPane = found == paneScenes.end() ? 0 : int(found - paneScenes.begin()) + 1;
    workOnDrawingLayer();
    layerScene->setInputBlocked(false);

    for (pictor::QMyView *view : paneViews)
        if (view)
            view->setStyleSheet(QStringLiteral("border: 0px"));

    layerDock.setAttribute(Qt::WA_TranslucentBackground, false);
    layerView->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    layerDock.setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (layerStyleSaved)
        platform::setInputStyle(&layerDock, layerSavedExStyle);

    enableItems(layerScene, true);

    if (projectionImageList)
        projectionImageList->hide();
    if (imageListBtn)
        imageListBtn->setChecked(false);
    setChecked(mouseToolAct, false);
    layerDock.activateWindow();

    DiagramScene *first = paneScenes[0];
    if (first && first->secondCameraWindow().isVisible() && first->secondCameraWindow().cameraWindowState() != 0)
        first->closeCurrentCamera();

    if (navigationPanel) {
        navigationPanel->show();
        putOnTop(navigationPanel);
    }
    setShown(pointerBar, true);
    pointerBarDock.show();
    putOnTop(&pointerBarDock);
    keepAboveLayer({navigationPanel, &pointerBarDock, &toolsBarDock, &fontBarDock}, &layerDock, &layerDock);
}

void MainWindow::TransViewForDrawing(bool clickThrough)
{
    if (!layerScene)
        return;
    layerScene->clearSelection();
    setChecked(moveToolAct, false);
    layerScene->setInputBlocked(true);
    if (layerView)
        layerView->setAttribute(Qt::WA_TranslucentBackground);

    if (clickThrough) {
        // Saved once: taking input again gives back the style from before
        // the first click-through.
        if (!layerStyleSaved) {
            layerSavedExStyle = platform::inputStyle(&layerDock);
            layerStyleSaved = true;
        }
        platform::setInputStyle(&layerDock, platform::clickThroughStyle(layerSavedExStyle));
        // Cut to its drawing as well: a window manager's frame around the
        // layer takes no clicks either then, and without a compositor the
        // desktop shows live around the drawing.
        shapeLayerToItems();
    }

    layerDock.setAttribute(Qt::WA_TranslucentBackground, compositing());
    handMouseBackFromLayer();
    if (currentView) {
        currentView->activateWindow();
        currentView->setFocus(Qt::OtherFocusReason);
    }
}

// MainWindow: the bars and the status bar of each work mode (switchToolbars).
#include "pictor/MainWindow.h"

#include "presenter/PictorLog.h"

#include "pictor/ActionTables.h"
#include "pictor/DiagramScene.h"
#include "pictor/ModeTables.h"
#include "pictor/NavigationDialog.h"
#include "pictor/QMyView.h"

#include "presenter/BarLooks.h"
#include "presenter/ImageListWin.h"

#include "platform/ScreenStrip.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QDebug>
#include <QFontComboBox>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QEvent>
#include <QLayout>
#include <QPointer>

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

namespace {

// The side bar's tools all show in the room its dock has: on a small screen
// (1024x768 leaves a few pixels to spare) the buttons, then the icons, give
// way a little rather than tools going behind an overflow arrow when the room
// shrinks.
void fitSideBarTools(QDockWidget &dock, QToolBar *bar)
{
    if (!bar)
        return;
    QWidget *title = dock.titleBarWidget();
    const int room = dock.height() - (title ? title->height() : 0);
    if (room <= 0)
        return;
    const auto heightAt = [bar](int icon) {
        bar->setIconSize(QSize(icon, icon));
        // The bar's layout keeps its buttons' old sizes until told.
        if (QLayout *layout = bar->layout())
            layout->invalidate();
        return bar->sizeHint().height();
    };
    const auto setLook = [bar](const QString &look) {
        if (bar->styleSheet() != look)
            bar->setStyleSheet(look);
    };
    // The usual look while it fits; tighter buttons, then smaller icons.
    setLook(QString());
    if (heightAt(24) > room) {
        setLook(QStringLiteral("QToolButton{padding:0px;margin:0px;}"));
        const int icon = pictor::sideBarIconSize(heightAt, room);
        bar->setIconSize(QSize(icon, icon));
    } else {
        bar->setIconSize(QSize(24, 24));
    }
    if (QLayout *layout = bar->layout()) {
        layout->invalidate();
        layout->activate();
    }
}

// The least height the side bar's tools need: tight buttons, the smallest
// icons. The bar is fitted to its dock again afterwards.
int sideBarLeastHeight(QDockWidget &dock, QToolBar *bar)
{
    if (!bar)
        return 0;
    bar->setStyleSheet(QStringLiteral("QToolButton{padding:0px;margin:0px;}"));
    bar->setIconSize(QSize(16, 16));
    if (QLayout *layout = bar->layout())
        layout->invalidate();
    QWidget *title = dock.titleBarWidget();
    const int least = bar->sizeHint().height() + (title ? title->height() : 0);
    fitSideBarTools(dock, bar);
    return least;
}

// True when some of the bar's tools went behind its overflow arrow.
bool sideBarOverflows(QToolBar *bar)
{
    if (!bar || !bar->isVisible())
        return false;
    for (QAction *a : bar->actions()) {
        QWidget *entry = bar->widgetForAction(a);
        if (a->isVisible() && !a->isSeparator() && entry && !entry->isVisible())
            return true;
    }
    return false;
}

// Fits the side bar to its dock when the dock is resized, and lets the top
// bar choose its look again for the new room (once the layout has settled).
class SideBarFitter : public QObject {
public:
    SideBarFitter(QDockWidget &dock, QToolBar *bar, std::function<void()> roomChanged)
        : QObject(&dock), dock_(dock), bar_(bar), roomChanged_(std::move(roomChanged))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &dock_ && event->type() == QEvent::Resize) {
            fitSideBarTools(dock_, bar_);
            if (roomChanged_)
                QTimer::singleShot(0, this, roomChanged_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDockWidget &dock_;
    QPointer<QToolBar> bar_;
    std::function<void()> roomChanged_;
};

// Calls `refit` once, at the watched view's next resize: the view takes its
// new room only when the window lays out again.
class RefitAtNextResize : public QObject {
public:
    RefitAtNextResize(QWidget &view, std::function<void()> refit) : QObject(&view), refit_(std::move(refit))
    {
        setObjectName(QStringLiteral("refitAtNextResize"));
        view.installEventFilter(this);
    }
    void arm() { armed_ = true; }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (armed_ && event->type() == QEvent::Resize && watched == parent()) {
            armed_ = false;
            refit_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> refit_;
    bool armed_ = false;
};

const char *const kNoBorderImage =
    "QToolButton,QToolButton:hover,QToolButton:pressed,QToolButton:checked {border-image: url();} ";

void fillBar(QToolBar *bar, const QList<QObject *> &entries)
{
    for (QObject *entry : entries) {
        if (!entry)
            bar->addSeparator();
        else if (auto *action = qobject_cast<QAction *>(entry))
            bar->addAction(action);
    }
}

void forEachWidget(const QList<QObject *> &entries, const std::function<void(QWidget *)> &apply)
{
    for (QObject *entry : entries)
        if (auto *widget = qobject_cast<QWidget *>(entry))
            apply(widget);
}

void setEntriesEnabled(const QList<QObject *> &entries, bool on)
{
    for (QObject *entry : entries) {
        if (auto *action = qobject_cast<QAction *>(entry))
            action->setEnabled(on);
        else if (auto *widget = qobject_cast<QWidget *>(entry))
            widget->setEnabled(on);
    }
}

}  // namespace

QObject *MainWindow::modeEntry(const QString &name)
{
    const QHash<QString, QObject *> entries = {
        // Actions.
        {"colorScanAct", colorScanAct}, {"grayScanAct", grayScanAct}, {"bwScanAct", bwScanAct},
        {"negativeScanAct", negativeScanAct}, {"secondCameraAct", secondCameraAct}, {"aboutAct", aboutAct},
        {"startRecordAct", startRecordAct}, {"twoSidedAct", twoSidedAct}, {"restoreAct", restoreAct},
        {"saveAct", saveAct}, {"saveAsAct", saveAsAct}, {"exportAct", exportAct}, {"printAct", printAct},
        {"deskewAct", deskewAct}, {"removeFrameAct", removeFrameAct}, {"cropAct", cropAct},
        {"removeBkg1Act", removeBkg1Act}, {"removeBkg2Act", removeBkg2Act}, {"autoProcessAct", autoProcessAct},
        {"moveToolAct", moveToolAct}, {"deleteItemAct", deleteItemAct}, {"mirrorHAct", mirrorHAct},
        {"mirrorVAct", mirrorVAct}, {"mouseToolAct", mouseToolAct}, {"saveToPictureAct", saveToPictureAct},
        {"folderAct", folderAct}, {"extensionAct", extensionAct},
        // Bar entries of the free-standing controls.
        {"fontComboBarAct", fontComboBarAct}, {"fontSizeBarAct", fontSizeBarAct},
        {"textColorBarAct", textColorBarAct}, {"boldBarAct", boldBarAct}, {"italicBarAct", italicBarAct},
        {"underlineBarAct", underlineBarAct}, {"lineColorBarAct", lineColorBarAct},
        {"fillColorBarAct", fillColorBarAct}, {"lineSizeBarAct", lineSizeBarAct},
        {"eraseSizeBarAct", eraseSizeBarAct}, {"transparencyBarAct", transparencyBarAct},
        {"zoomInBarAct", zoomInBarAct}, {"zoomOutBarAct", zoomOutBarAct}, {"fitViewBarAct", fitViewBarAct},
        {"fullSizeBarAct", fullSizeBarAct}, {"fullScreenBarAct", fullScreenBarAct},
        {"turnLeftBarAct", turnLeftBarAct}, {"turnRightBarAct", turnRightBarAct},
        {"settingsBarAct", settingsBarAct}, {"selectAreaBarAct", selectAreaBarAct},
        {"ellipseBarAct", ellipseBarAct}, {"rectBarAct", rectBarAct}, {"triangleBarAct", triangleBarAct},
        {"freeHandBarAct", freeHandBarAct}, {"textBarAct", textBarAct}, {"eraserBarAct", eraserBarAct},
        {"clearBarAct", clearBarAct},
        // Widgets.
        {"fontCombo", fontCombo}, {"fontSizeCombo", fontSizeCombo}, {"textColorBtn", textColorBtn},
        {"boldBtn", boldBtn}, {"italicBtn", italicBtn}, {"underlineBtn", underlineBtn},
        {"lineColorBtn", lineColorBtn}, {"fillColorBtn", fillColorBtn}, {"lineSizeBtn", lineSizeBtn},
        {"transparencyBtn", transparencyBtn}, {"imageListBtn", imageListBtn},
        {"compareCaptureBtn", compareCaptureBtn}, {"compareImageBtn", compareImageBtn},
        {"compareCameraBtn", compareCameraBtn}, {"zoomInBtn", zoomInBtn}, {"zoomSlider", zoomSlider},
        {"zoomOutBtn", zoomOutBtn}, {"fitViewBtn", fitViewBtn}, {"fullSizeBtn", fullSizeBtn},
        {"fullScreenBtn", fullScreenBtn}, {"turnLeftBtn", turnLeftBtn}, {"rotateSlider", rotateSlider},
        {"turnRightBtn", turnRightBtn}, {"compare1Btn", compare1Btn}, {"compare2Btn", compare2Btn},
        {"compare3Btn", compare3Btn}, {"compare4Btn", compare4Btn}, {"compare8Btn", compare8Btn},
        {"compare16Btn", compare16Btn}, {"highSpeedBtn", highSpeedBtn}, {"outputSizeCombo", outputSizeCombo},
        {"highDefinitionBtn", highDefinitionBtn}, {"lockBtn", lockBtn}, {"captureBtn", captureBtn},
        {"spacerWidgetA", spacerWidgetA}, {"spacerWidgetB", spacerWidgetB}, {"gapLabelA", gapLabelA},
        {"gapLabelB", gapLabelB}, {"gapLabelC", gapLabelC}, {"gapLabelD", gapLabelD}, {"deskewBtn", deskewBtn},
        {"statusInfoLabel", statusInfoLabel}, {"videoSetBtn", videoSetBtn}, {"selectAreaBtn", selectAreaBtn},
        {"pipBtn", pipBtn}, {"switchCameraBtn", switchCameraBtn}, {"manageModeBtn", manageModeBtn},
        {"editModeBtn", editModeBtn},
    };
    return entries.value(name, nullptr);
}

QList<QObject *> MainWindow::modeEntries(const QStringList &names)
{
    QList<QObject *> entries;
    for (const QString &name : names) {
        QObject *entry = name == QLatin1String("|") ? nullptr : modeEntry(name);
        if (name != QLatin1String("|") && !entry) {
            qWarning() << "work modes: no control" << name;
            continue;
        }
        entries << entry;
    }
    return entries;
}

void MainWindow::switchToolbars()
{
    deleteAllItem();

    lockBtn->setChecked(false);
    fontBarDock.hide();
    if (projectionImageList)
        projectionImageList->hide();
    imageListBtn->setChecked(false);

    // The empty compare panes' floating tool bars belong to the compare mode
    // (it shows them again when it builds its layout).
    if (workMode != presenter::CompareMode)
        for (DiagramScene *scene : paneScenes)
            if (scene->paneToolBar())
                scene->paneToolBar()->hide();

    // A capture window's camera ends with the mode, also when the window
    // went without its Close (the scene still shows the other camera then).
    DiagramScene *first = paneScenes[0];
    const pictor::QSecCameraDialog &captureWindow = first->secondCameraWindow();
    if (captureWindow.cameraWindowState() != 0
        && (captureWindow.isVisible() || first->currentIndex() != first->savedIndex()))
        first->closeCurrentCamera();
    for (DiagramScene *scene : paneScenes)
        if (QGraphicsItem *item = scene->shownItem())
            item->setRotation(0);

    selectAreaBtn->setChecked(false);
    secondCameraAct->setChecked(false);
    pipBtn->setChecked(false);
    switchCameraBtn->setEnabled(false);

    forEachWidget(modeEntries(pictor::statusBarRemovals()), [this](QWidget *w) { statusBar->removeWidget(w); });
    // A control no bar has taken yet would show as a window of its own; the
    // status bar shows it when the mode adds it.
    for (QWidget *widget : std::initializer_list<QWidget *>{outputSizeCombo, lockBtn, captureBtn})
        if (widget->parentWidget())
            widget->show();

    qCDebug(lcPictor) << "switchToolbars workMode=" << workMode;

    for (QToolButton *button : {deskewBtn, turnRightBtn, turnLeftBtn, zoomInBtn, zoomOutBtn, fitViewBtn, fullSizeBtn,
                                fullScreenBtn})
        button->setStyleSheet(presenter::panelStyle());

    applyModeBars(workMode);

    if (services.screen && pictor::isLargeScreen(services.screen->geometry().width())) {
        sizeStatusBarForScreen();
        placeNavigationPanel();
    }
    if (QWidget *panel = navigationPanel) {
        const bool wasVisible = panel->isVisible();
        panel->setWindowFlags(panel->windowFlags() | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
        if (wasVisible)
            panel->show();
    }
}

void MainWindow::applyModeBars(int mode)
{
    const pictor::ModeBars *bars = pictor::modeBars(mode);
    if (!bars)
        return;

    if (bars->drawingSet) {
        applyDrawingSet();
    } else {
        restoreSavedWindowFlags();
        statusBar->show();
        for (QToolBar *bar : {topBar, sideBar, toolsBar, pointerBar, fontBar})
            bar->clear();
        fillBar(topBar, modeEntries(bars->topBar));
        fillBar(sideBar, modeEntries(bars->sideBar));
        if (!sideBarDock.findChild<QObject *>(QStringLiteral("sideBarFitter"), Qt::FindDirectChildrenOnly)) {
            auto *fitter = new SideBarFitter(sideBarDock, sideBar, [this] { fitTopBar(); });
            fitter->setObjectName(QStringLiteral("sideBarFitter"));
            sideBarDock.installEventFilter(fitter);
        }
        fitSideBarTools(sideBarDock, sideBar);
    }

    for (QObject *entry : modeEntries(bars->statusBar)) {
        auto *widget = qobject_cast<QWidget *>(entry);
        if (!widget)
            continue;
        statusBar->addWidget(widget);
        if (bars->visibleOnAdd.contains(widget->objectName()))
            widget->setVisible(true);
    }
    forEachWidget(modeEntries(bars->shown), [](QWidget *w) { w->show(); });
    forEachWidget(modeEntries(bars->hidden), [](QWidget *w) { w->hide(); });
    setEntriesEnabled(modeEntries(bars->enabled), true);
    setEntriesEnabled(modeEntries(bars->disabled), false);

    const QStringList views = pictor::viewButtons();
    switch (mode) {
    case presenter::ScanMode:
        colorScanAct->setIcon(QIcon(QStringLiteral(":/images/scan.png")));
        grayScanAct->setIcon(QIcon(QStringLiteral(":/images/scanGray.png")));
        bwScanAct->setIcon(QIcon(QStringLiteral(":/images/scanBW.png")));
        negativeScanAct->setIcon(QIcon(QStringLiteral(":/images/scanInvert.png")));
        forEachWidget(modeEntries(views), [this](QWidget *w) {
            auto *button = static_cast<QToolButton *>(w);
            button->setToolButtonStyle(button == fullScreenBtn ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
            button->setStyleSheet(QLatin1String(kNoBorderImage));
        });
        break;
    case presenter::EditMode:
        forEachWidget(modeEntries(views), [](QWidget *w) {
            static_cast<QToolButton *>(w)->setToolButtonStyle(Qt::ToolButtonIconOnly);
            w->setStyleSheet(QLatin1String(kNoBorderImage));
        });
        break;
    case presenter::WhiteboardMode:
    case presenter::PictureMode:
    case presenter::CameraMode:
        selectAreaBtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
        selectAreaBtn->setStyleSheet(presenter::panelStyle());
        forEachWidget(modeEntries(views + QStringList{"deskewBtn"}),
                      [](QWidget *w) { static_cast<QToolButton *>(w)->setToolButtonStyle(Qt::ToolButtonIconOnly); });
        break;
    case presenter::CompareMode:
        forEachWidget(modeEntries(views),
                      [](QWidget *w) { static_cast<QToolButton *>(w)->setToolButtonStyle(Qt::ToolButtonIconOnly); });
        break;
    default:
        break;
    }

    if (mode == presenter::ScanMode || mode == presenter::EditMode) {
        imageListDock->hideTitleBar();
        sideBarDock.show();
        sideBar->show();
    }
    if (!bars->drawingSet) {
        pipBtn->hide();
        switchCameraBtn->hide();
        modeBar->show();
        topBar->show();
        fitTopBar();
        ShowProjectionLeftBar(false);
        pointerBar->hide();
        pointerBarDock.hide();
        return;
    }
    if (mode == presenter::CompareMode || mode == presenter::WhiteboardMode || mode == presenter::PictureMode
        || mode == presenter::CameraMode) {
        ShowProjectionBottomBar(true);
        sideBarDock.hide();
        projectBarTimer.start(500);
    } else {
        sideBarDock.hide();
    }
}

void MainWindow::applyDrawingSet()
{
    modeBar->hide();
    topBar->hide();
    sideBar->clear();
    sideBar->addAction(restoreAct);
    toolsBar->clear();
    pointerBar->clear();
    fontBar->clear();
    fillBar(fontBar, modeEntries(pictor::drawingSetFontBar()));
    fillBar(toolsBar, modeEntries(pictor::drawingSetToolsBar()));
    fillBar(pointerBar, modeEntries(pictor::drawingSetPointerBar()));
    saveToPictureAct->setIconText(tr("Capture to Picture"));
    saveToPictureAct->setEnabled(true);
}

void MainWindow::sizeStatusBarForScreen()
{
    for (QWidget *child : statusBar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->metaObject()->className() == QByteArray("QToolButton")) {
            child->setFixedSize(64, 64);
        } else if (auto *combo = qobject_cast<QComboBox *>(child)) {
            combo->setFixedSize(164, 36);
            // Once: a second copy would break the style sheet.
            const QString large = QStringLiteral("font-size : 24px");
            if (!combo->styleSheet().contains(large))
                combo->setStyleSheet(combo->styleSheet() + large);
        } else if (qobject_cast<QSlider *>(child)) {
            child->setFixedSize(128, 40);
        }
    }
}

void MainWindow::placeNavigationPanel()
{
    QWidget *panel = navigationPanel;
    if (!panel || !services.screen)
        return;
    // The work area leaves out the panel's own strip: the panel's place is
    // measured without it.
    const QRect available = platform::areaWithoutOwnStrip(services.screen->availableGeometry(),
                                                          services.screen->geometry(), panel->frameGeometry());
    panel->move(available.width() - panel->width(), available.height() - panel->height() - 30);
}

void MainWindow::fitTopBar()
{
    // Texts under the icons in the first look that fits: beside the mode bar
    // (smaller icons, then two-line texts, no taller than the icons alone),
    // else on a row of its own under the mode bar while the side bar below
    // keeps room for all its tools; the icons alone only when no text look
    // fits. No entry is left behind an overflow arrow.
    if (!topBar || topBar->isHidden())
        return;
    const bool modeBarShown = modeBar && !modeBar->isHidden();
    const int modeBarWidth = modeBarShown ? modeBar->sizeHint().width() : 0;
    const int modeBarHeight = modeBarShown ? modeBar->sizeHint().height() : 0;
    const std::vector<presenter::BarLook> looks = presenter::mainBarLooks();
    const Qt::ToolButtonStyle styleBefore = topBar->toolButtonStyle();
    const QSize iconBefore = topBar->iconSize();
    const bool rowBefore = toolBarBreak(topBar);
    auto apply = [this, &looks](int look) { presenter::applyBarLook(topBar, looks[size_t(look)], font()); };
    // The top area's height with the largest icons alone beside the mode bar.
    int iconsOnly = 0;
    for (size_t i = 0; i < looks.size() && !iconsOnly; ++i)
        if (!looks[i].textUnderIcon) {
            apply(int(i));
            iconsOnly = topBar->sizeHint().height();
        }
    const int besideHeight = std::max(modeBarHeight, iconsOnly);
    // The side bar's room with the bar beside the mode bar, and the least it needs.
    const bool sideShown = sideBarDock.isVisible();
    // Measured from the window, not the dock: the dock's height is stale
    // while a mode is entered.
    constexpr int kRowSpacing = 8;  // the tool bar area's own spacing and margins
    const int statusHeight = statusBar && statusBar->isVisible() ? statusBar->sizeHint().height() : 0;
    const int menuHeight = menuBar() && menuBar()->isVisible() ? menuBar()->height() : 0;
    const int sideRoom = height() - menuHeight - besideHeight - kRowSpacing - statusHeight;
    const int sideLeast = sideShown ? sideBarLeastHeight(sideBarDock, sideBar) : 0;
    // The side bar's buttons may come out taller than measured: where tools
    // went behind its overflow arrow under a row of the bar's own, the bar
    // stays beside the mode bar for that room and less.
    if (sideShown && rowBefore && sideBarOverflows(sideBar))
        topBarRowRefusedRoom = std::max(topBarRowRefusedRoom, sideRoom);
    const int chosen = presenter::firstFittingLook(int(looks.size()), [&](int look) {
        apply(look);
        const QSize need = topBar->sizeHint();
        if (!looks[size_t(look)].ownRow)
            return need.height() <= besideHeight ? need.width() + modeBarWidth : INT_MAX;
        const int taller = modeBarHeight + need.height() + kRowSpacing - besideHeight;
        const bool sideFits = !sideShown || (sideRoom - taller >= sideLeast && sideRoom > topBarRowRefusedRoom);
        return sideFits ? need.width() : INT_MAX;
    }, width() - 8);
    apply(chosen);
    presenter::placeBarRow(*this, topBar, looks[size_t(chosen)].ownRow);
    // The view fits the room the bar leaves once the window lays out again.
    if (topBar->toolButtonStyle() != styleBefore || topBar->iconSize() != iconBefore
        || toolBarBreak(topBar) != rowBefore) {
        if (editView) {
            auto *refit = editView->findChild<RefitAtNextResize *>(QStringLiteral("refitAtNextResize"),
                                                                    Qt::FindDirectChildrenOnly);
            if (!refit)
                refit = new RefitAtNextResize(*editView, [this] { FitToView(); });
            refit->arm();
        }
        QTimer::singleShot(0, this, &MainWindow::FitToView);
    }
}

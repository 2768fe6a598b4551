// MainWindow: the bars and the status bar of each work mode (switchToolbars).
#include "pictor/MainWindow.h"
#include "presenter/PictorLog.h"

#include "pictor/ActionTables.h"
#include "pictor/DiagramScene.h"
#include "pictor/ModeTables.h"
#include "pictor/NavigationDialog.h"

#include "presenter/ImageListWin.h"

#include "platform/ScreenStrip.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QDebug>
#include <QFontComboBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QEvent>
#include <QLayout>
#include <QPointer>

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

class SideBarFitter : public QObject {
public:
    SideBarFitter(QDockWidget &dock, QToolBar *bar) : QObject(&dock), dock_(dock), bar_(bar) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &dock_ && event->type() == QEvent::Resize)
            fitSideBarTools(dock_, bar_);
        return QObject::eventFilter(watched, event);
    }

private:
    QDockWidget &dock_;
    QPointer<QToolBar> bar_;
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
    if (workMode != pictor::CompareMode)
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
            auto *fitter = new SideBarFitter(sideBarDock, sideBar);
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
    case pictor::ScanMode:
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
    case pictor::EditMode:
        forEachWidget(modeEntries(views), [](QWidget *w) {
            static_cast<QToolButton *>(w)->setToolButtonStyle(Qt::ToolButtonIconOnly);
            w->setStyleSheet(QLatin1String(kNoBorderImage));
        });
        break;
    case pictor::WhiteboardMode:
    case pictor::PictureMode:
    case pictor::CameraMode:
        selectAreaBtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
        selectAreaBtn->setStyleSheet(presenter::panelStyle());
        forEachWidget(modeEntries(views + QStringList{"deskewBtn"}),
                      [](QWidget *w) { static_cast<QToolButton *>(w)->setToolButtonStyle(Qt::ToolButtonIconOnly); });
        break;
    case pictor::CompareMode:
        forEachWidget(modeEntries(views),
                      [](QWidget *w) { static_cast<QToolButton *>(w)->setToolButtonStyle(Qt::ToolButtonIconOnly); });
        break;
    default:
        break;
    }

    if (mode == pictor::ScanMode || mode == pictor::EditMode) {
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
    if (mode == pictor::CompareMode || mode == pictor::WhiteboardMode || mode == pictor::PictureMode
        || mode == pictor::CameraMode) {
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
    // Texts under the icons while the whole bar fits beside the mode bar,
    // else the icons alone (their tips name them): no entry is left behind
    // an overflow arrow.
    if (!topBar || topBar->isHidden())
        return;
    const int modeBarWidth = modeBar && !modeBar->isHidden() ? modeBar->sizeHint().width() : 0;
    const int room = width() - modeBarWidth - 8;
    topBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    if (topBar->sizeHint().width() > room)
        topBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// Work modes, the bars of each mode, full screen and the window's events.
#include "scanner/MainWindow.h"

#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"
#include "scanner/QMyView.h"
#include "scanner/StatusRules.h"

#include "presenter/ImageListWin.h"
#include "presenter/QSettingDock.h"

#include "platform/Prompter.h"
#include "platform/WindowFlags.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

#include <algorithm>

using namespace scanner;

namespace {
// Gives the primary screen's area without the panels the desktop reserves. Qt returns a null
// screen when none is connected, and a fixed 1024 by 768 area then keeps the size and position
// sums of the callers working.
QRect availableScreen()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}
}  // namespace

// Maps a button's object name to the action held as the current choice of its menu. The comparison
// is exact, so a renamed button falls through to the null return, which callers have to expect.
QAction *MainWindow::currentMenuEntry(const QString &buttonName) const
{
    if (buttonName == QLatin1String("textColorButton"))
        return textColorAction;
    if (buttonName == QLatin1String("fillColorButton"))
        return fillColorAction;
    if (buttonName == QLatin1String("lineColorButton"))
        return lineColorAction;
    if (buttonName == QLatin1String("transparencyButton"))
        return transparencyAction;
    if (buttonName == QLatin1String("lineSizeButton"))
        return lineSizeAction;
    if (buttonName == QLatin1String("eraseSizeButton"))
        return eraseSizeAction;
    return nullptr;
}

// Runs the save step and passes on its answer. On false the mode methods return before they touch
// workMode, the docks or the bars, so a refused switch leaves the present layout standing.
bool MainWindow::askToLeavePicture()
{
    return act_Save();
}

// Checks the button whose object name equals the argument and unchecks the others in the same
// pass. The names passed in must match the object names letter for letter.
void MainWindow::setModeButtons(const QString &checked)
{
    for (QPushButton *b : {scanModeButton, manageModeButton, editModeButton, projectionModeButton})
        b->setChecked(b->objectName() == checked);
}

// Moves the image list to the right edge or the bottom edge. Both docks are taken out first, which
// also hides them, so whatever should be seen has to be added and shown again. With the list at
// the right the folder dock stays out; with the list at the bottom the folder dock takes the right
// edge.
void MainWindow::placeImageList(bool right)
{
    removeDockWidget(folderDock);
    removeDockWidget(imageList);
    if (right) {
        folderDock->setFixedWidth(200);
        imageList->SetSpan(true);
        imageList->setAllowedAreas(Qt::RightDockWidgetArea);
        addDockWidget(Qt::RightDockWidgetArea, imageList);
        imageList->setFixedWidth(200);
        // The bottom layout sets a minimum height of 136, which would otherwise persist here, so
        // both height limits are opened again.
        imageList->setMinimumHeight(0);  // no minimum
        imageList->setMaximumHeight(10000);
        imageList->SetLayoutMode(0);
    } else {
        folderDock->setMinimumWidth(200);
        // setFixedWidth in the other branch pins minimum and maximum alike. Without raising the
        // maximum again the folder dock would stay stuck at 200 pixels.
        folderDock->setMaximumWidth(16777215);
        imageList->SetSpan(false);
        imageList->setAllowedAreas(Qt::BottomDockWidgetArea);
        // Releases the fixed width of 200 from the right-hand layout, so that the list can stretch
        // along the bottom edge.
        imageList->setMinimumWidth(0);  // no minimum
        imageList->setMaximumWidth(10000);
        imageList->setMinimumHeight(136);
        addDockWidget(Qt::BottomDockWidgetArea, imageList);
        addDockWidget(Qt::RightDockWidgetArea, folderDock);
        imageList->SetLayoutMode(1);
        folderDock->show();
    }
    imageList->show();
}

// Builds the dock title from the folder path and the number of thumbnails. Call it after
// placeImageList, because the allowed areas set there tell it whether the list lies at the bottom.
void MainWindow::updateImageListTitle(bool savePath)
{
    const bool bottom = imageList->allowedAreas() & Qt::BottomDockWidgetArea;
    // The path is cut in the middle, so its start and its last folder stay readable. In a window
    // 1000 pixels wide it may take up to 985 pixels.
    const QString folder =
        QFontMetrics(imageList->font()).elidedText(currentFolder, Qt::ElideMiddle, width() - 15);
    imageList->setWindowTitle(dockTitle(bottom, savePath, folder, imageList->thumbnails.size()));
}

void MainWindow::EnterScanMode()
{
    // A checkable button flips as soon as it is clicked. Clearing it first keeps a refused switch
    // from showing scan mode as entered; setModeButtons checks it again once the switch goes
    // ahead.
    scanModeButton->setChecked(false);
    if (!askToLeavePicture())
        return;
    setModeButtons(QStringLiteral("scanModeButton"));
    // Full screen keeps workMode but removes the docks and hides the bars. Coming back from it
    // must therefore run the whole layout again even though the mode is unchanged.
    if (workMode == ScanMode && !fullScreenBar)
        return;
    // Set before sitchToolbars, which takes no argument and picks its layout from workMode.
    workMode = ScanMode;
    sitchToolbars();
    setCentralWidget(view);
    placeImageList(true);
    view->setDragMode(QGraphicsView::ScrollHandDrag);
    updateImageListTitle(true);
    // The list is reloaded just when the folder really changes, so returning to scan mode from the
    // save folder skips that work.
    if (currentFolder != saveFolder) {
        currentFolder = saveFolder;
        folderDock->PostionToWorkDir();
        reloadImageList();
    }
    scene->switchMode(ScanMode);
    cameraControlsFromDriver(true);
    view->setBackgroundRole(QPalette::Midlight);
    if (config.Info17 || config.Info18)
        startOutlineThread();
}

void MainWindow::EnterManageMode()
{
    manageModeButton->setChecked(false);
    if (!askToLeavePicture())
        return;
    setModeButtons(QStringLiteral("manageModeButton"));
    if (workMode == ManageMode)
        return;
    workMode = ManageMode;
    sitchToolbars();
    setCentralWidget(view);
    placeImageList(false);
    view->setDragMode(QGraphicsView::ScrollHandDrag);
    scene->switchMode(ManageMode);
    imageList->ReselectCurrentImage();
    // With no thumbnails there is no image to reselect, so an empty path is displayed in place of
    // one.
    if (imageList->thumbnails.isEmpty())
        DisplayImage(QString());
    updateImageListTitle(false);
    setCameraControlsVisible(cameraControlWidgets(), false);
    view->setBackgroundRole(QPalette::Dark);
}

// Switches to editing without the save question that the scan, manage and camera entries ask
// first. The controls of the camera are hidden before the bars are rebuilt.
void MainWindow::EnterEditMode()
{
    setModeButtons(QStringLiteral("editModeButton"));
    if (workMode == EditMode)
        return;
    workMode = EditMode;
    setCameraControlsVisible(cameraControlWidgets(), false);
    sitchToolbars();
    setCentralWidget(view);
    placeImageList(true);
    view->setDragMode(QGraphicsView::ScrollHandDrag);
    scene->switchMode(EditMode);
    imageList->ReselectCurrentImage();
    if (imageList->thumbnails.isEmpty())
        DisplayImage(QString());
    updateImageListTitle(false);
    imageList->resize(imageList->size());
    imageList->move(imageList->pos());
    view->setBackgroundRole(QPalette::Shadow);
}

// Enters projection with the live camera. It leaves the scan, manage and edit buttons as they
// were, and exit_Projection later reads them to find the mode to return to.
void MainWindow::Enter_Projection_cameraMode()
{
    projectionModeButton->setChecked(false);
    if (!askToLeavePicture())
        return;
    // The three actions are set by hand ahead of the early return. Choosing the mode that is
    // already active would otherwise be able to leave its own action unchecked.
    action(QStringLiteral("videoModeAct"))->setChecked(true);
    action(QStringLiteral("whiteBoardModeAct"))->setChecked(false);
    action(QStringLiteral("pictureModeAct"))->setChecked(false);
    if (workMode == CameraMode)
        return;
    workMode = CameraMode;
    sitchToolbars();
    setCentralWidget(view);
    removeDockWidget(folderDock);
    removeDockWidget(imageList);
    scene->switchMode(CameraMode);
    cameraControlsFromDriver(false);
    // Starts the wait for a first frame afresh. sitchToolbars reads this flag in scan mode to
    // decide which actions are enabled.
    scene->firstFrameShown = false;
    view->setBackgroundRole(QPalette::Light);
}

// Has no early return, unlike the camera and whiteboard entries: choosing picture projection again
// rebuilds the bars and switches the scene once more.
void MainWindow::Enter_Projection_pictureMode()
{
    action(QStringLiteral("pictureModeAct"))->setChecked(true);
    action(QStringLiteral("whiteBoardModeAct"))->setChecked(false);
    action(QStringLiteral("videoModeAct"))->setChecked(false);
    workMode = PictureMode;
    sitchToolbars();
    scene->switchMode(PictureMode);
}

void MainWindow::Enter_Projection_whiteBoardMode()
{
    action(QStringLiteral("whiteBoardModeAct"))->setChecked(true);
    action(QStringLiteral("pictureModeAct"))->setChecked(false);
    action(QStringLiteral("videoModeAct"))->setChecked(false);
    // Returns before the scene is switched and the background painted, so choosing the whiteboard
    // while it is shown leaves the board as it is.
    if (workMode == WhiteboardMode)
        return;
    workMode = WhiteboardMode;
    sitchToolbars();
    scene->switchMode(WhiteboardMode);
    paintWhiteboardBackground();
}

// Rebuilds bars, docks and window frame for workMode, which the caller must have set already.
// Projection modes take the first half and return; the other modes undo the frameless window and
// refill the ordinary bars. Bars are cleared before they are filled, or entries of the previous
// mode would remain.
void MainWindow::sitchToolbars()
{
    // While the full-screen bar exists the selection tool keeps its state; otherwise a mode change
    // switches it off.
    if (!fullScreenBar)
        action(QStringLiteral("selectAct"))->setChecked(false);
    action(QStringLiteral("camera2Act"))->setChecked(false);
    // The text widgets are taken out of the status bar up front, whatever the new mode is. Modes
    // that want them add them again further down, so they do not pile up.
    for (const QString &name : editStatusWidgets()) {
        QWidget *w = barWidget(name);
        w->hide();
        mainStatusBar->removeWidget(w);
    }

    const ModeLayout layout = modeLayout(workMode);
    if (isProjectionMode(workMode)) {
        // The drawing tools work on whatever is projected, also after a mode
        // that had no picture to edit.
        DisableEditBtns(false);
        platform::changeWindowFlags(this, windowFlags() | Qt::FramelessWindowHint);
        resize(availableScreen().size());
        modeToolBar->hide();
        mainToolBar->hide();
        for (QToolBar *bar : {sideToolBar, fontToolBar, drawToolBar, pointerToolBar})
            bar->clear();
        fillBar(sideToolBar, layout.sideBar);
        fillBar(fontToolBar, projectionFontBar());
        fillBar(drawToolBar, projectionDrawBarFor(workMode));
        fillBar(pointerToolBar, projectionPointerBar());
        action(QStringLiteral("captureAct"))->setIconText(tr("Capture to Picture"));
        mainStatusBar->hide();
        action(QStringLiteral("captureAct"))->setEnabled(true);
        sideDock.hide();
        projectionBarTimer.start(500);
        // A visible way into projection needs the frameless window shown again.
        show();
        showProjectionDocks();
        return;
    }

    // The order of the two tests matters. restoreWindowFrame does its work as a side effect, and
    // with isFullScreen first a full-screen window would skip it and stay frameless.
    if (restoreWindowFrame() || isFullScreen())
        showMaximized();
    mainStatusBar->show();
    for (QToolBar *bar : {mainToolBar, sideToolBar, drawToolBar, pointerToolBar, fontToolBar})
        bar->clear();
    if (workMode == ScanMode) {
        // Also guards the loop below: secondCameraIndex is read just when this is true, which
        // implies that the scene exists.
        const bool frame = scene && scene->firstFrameShown;
        action(QStringLiteral("colorScanAct"))->setIcon(QIcon(QStringLiteral(":/images/scan.png")));
        action(QStringLiteral("grayScanAct"))->setIcon(QIcon(QStringLiteral(":/images/scanGray.png")));
        action(QStringLiteral("bwScanAct"))->setIcon(QIcon(QStringLiteral(":/images/scanBW.png")));
        action(QStringLiteral("negatScanAct"))->setIcon(QIcon(QStringLiteral(":/images/scanInvert.png")));
        // Without a frame all these actions are disabled. With one they are enabled, except that
        // camera2Act also needs a second camera, whose index is -1 when there is none.
        for (const QString &name : actionsNeedingAFrame())
            action(name)->setEnabled(frame && (name != QLatin1String("camera2Act") || scene->secondCameraIndex != -1));
    }
    fillBar(mainToolBar, layout.mainBar);
    fillBar(sideToolBar, layout.sideBar);
    if (layout.textWidgetsInStatusBar) {
        for (const QString &name : editStatusWidgets()) {
            QWidget *w = barWidget(name);
            mainStatusBar->addWidget(w, 0);
            w->show();
        }
    }
    imageList->hideTitleBar();
    sideDock.setVisible(layout.sideDockShown);
    sideToolBar->setVisible(layout.sideDockShown);
    modeToolBar->show();
    mainToolBar->show();
    // Comes after the bars are filled and shown, because the fitting measures their contents and
    // tests whether they are visible.
    fitMainBarToWindow();
    // These docks float over the picture in projection and would otherwise stay on screen after
    // leaving it.
    drawDock.hide();
    pointerDock.hide();
}

// Tries the looks of the main bar on the real bar, measures each one tried and keeps the chosen
// one. A look on its own row needs just its own width, while one beside the mode bar must share
// the row. It returns at once while either bar does not exist yet.
void MainWindow::fitMainBarToWindow()
{
    if (!mainToolBar || !modeToolBar)
        return;
    // Beside the mode bar (and the run bar while it shows), or on a row of its own.
    int besideWidth = modeToolBar->sizeHint().width();
    // The row gives the mode bar a little more than its hint: measured
    // whenever the main bar stands beside it.
    if (!toolBarBreak(mainToolBar) && mainToolBar->isVisible() && modeToolBar->isVisible()
        && !(scanRunToolBar && scanRunToolBar->isVisible()) && mainToolBar->x() > 0)
        modeBarRowExtra = std::clamp(mainToolBar->x() - besideWidth, 0, 64);
    besideWidth += modeBarRowExtra;
    if (scanRunToolBar && scanRunToolBar->isVisible())
        besideWidth += scanRunToolBar->sizeHint().width();
    const int available = width() - 8;
    const std::vector<scanner::BarLook> looks = scanner::mainBarLooks();
    const Qt::ToolButtonStyle styleBefore = mainToolBar->toolButtonStyle();
    const QSize iconBefore = mainToolBar->iconSize();
    const bool rowBefore = toolBarBreak(mainToolBar);
    auto apply = [this, &looks](int look) { presenter::applyBarLook(mainToolBar, looks[size_t(look)], font()); };
    // Suppose the window is 1024 wide, so 1016 are available, and the mode bar takes 312. A look
    // 720 wide needs 1032 beside it and does not fit, but on its own row it needs 720 and does.
    const int chosen = scanner::firstFittingLook(int(looks.size()), [&](int look) {
        apply(look);
        return mainToolBar->sizeHint().width() + (looks[look].ownRow ? 0 : besideWidth);
    }, available);
    // Measuring leaves the bar in the look tried last, so the chosen one has to be applied again.
    apply(chosen);
    presenter::placeBarRow(*this, mainToolBar, looks[size_t(chosen)].ownRow);
    // A lower bar leaves the view more room once the window lays out again.
    if (mainToolBar->toolButtonStyle() != styleBefore || mainToolBar->iconSize() != iconBefore
        || toolBarBreak(mainToolBar) != rowBefore)
        QTimer::singleShot(0, this, &MainWindow::FitToView);
}

// Changes the text of the record action. A longer or shorter text alters the width of the main
// bar, so the bar is fitted again, but not when the text is the same or the action sits elsewhere.
void MainWindow::setRecordText(QAction *record, const QString &text)
{
    if (!record || record->text() == text)
        return;
    record->setText(text);
    if (mainToolBar && mainToolBar->actions().contains(record))
        QTimer::singleShot(0, this, &MainWindow::fitMainBarToWindow);
}

// Picks the icon size for the side bar by trying sizes against the dock's height. A hidden dock is
// skipped, as its height says nothing useful yet; its Show event brings the call back through
// eventFilter.
void MainWindow::fitSideBarToDock()
{
    if (!sideToolBar || !sideDock.isVisible())
        return;
    const int room = sideDock.height();
    const QSize before = sideToolBar->iconSize();
    const int chosen = scanner::firstFittingLook(int(scanner::sideBarIconSizes().size()), [&](int look) {
        const int size = scanner::sideBarIconSizes()[size_t(look)];
        sideToolBar->setIconSize(QSize(size, size));
        // Drops the cached layout, so that the size hint is worked out for the icon size just set.
        sideToolBar->layout()->invalidate();
        return sideToolBar->sizeHint().height();
    }, room);
    const int size = scanner::sideBarIconSizes()[size_t(chosen)];
    sideToolBar->setIconSize(QSize(size, size));
    if (sideToolBar->iconSize() != before)
        sideToolBar->layout()->invalidate();
}

// Watches the side dock for resizing and showing. The fitting is deferred until the event has been
// delivered, and the event itself is passed on rather than consumed.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &sideDock && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, &MainWindow::fitSideBarToDock);
    return QMainWindow::eventFilter(watched, event);
}

// Shows or hides the named widgets. Names without a widget are skipped, so a list may hold more
// than the bars currently offer.
void MainWindow::setCameraControlsVisible(const QStringList &names, bool visible)
{
    for (const QString &name : names)
        if (QWidget *w = barWidget(name))
            w->setVisible(visible);
}

// Strips the window down to the view and puts a separate tool bar on top. workMode stays as it is;
// the existence of fullScreenBar is what marks this state for the other methods.
void MainWindow::act_Fullscreen()
{
    platform::changeWindowFlags(this, Qt::Window | Qt::FramelessWindowHint);
    modeToolBar->hide();
    mainToolBar->hide();
    mainStatusBar->hide();
    removeDockWidget(folderDock);
    removeDockWidget(imageList);
    showFullScreen();

    if (fullScreenBar)
        delete fullScreenBar.data();
    // Created without a parent, so no other widget deletes it. It is deleted by hand here on a
    // repeated call and in exit_Projection.
    fullScreenBar = new QToolBar(QString());
    fullScreenBar->setObjectName(QStringLiteral("fullScreenBar"));
    fullScreenBar->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    fullScreenBar->setIconSize(QSize(30, 30));
    fullScreenBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    fullScreenBar->setFloatable(true);
    fullScreenBar->setMovable(true);
    QFont f = fullScreenBar->font();
    f.setPointSize(f.pointSize() + 1);
    fullScreenBar->setFont(f);
    fullScreenBar->setCursor(Qt::ArrowCursor);
    // The qualifier is needed: inside the class the plain name means the member, not the function
    // that lists the bar's entries.
    fillBar(fullScreenBar, scanner::fullScreenBar());
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1024, 768);
    fullScreenBar->setGeometry(fullScreenBar->x(), fullScreenBar->y(), screen.width(), 50);
    fullScreenBar->show();
    fullScreenBar->move((screen.width() - fullScreenBar->width()) / 2, 0);
    fullScreenBar->show();
    // Done last because showFullScreen can trigger changeEvent while fullScreenBar is still null,
    // and that would show the side dock again.
    sideDock.hide();
}

// Takes off the frameless flag and reports whether there was anything to do. sitchToolbars uses
// the answer to show the window again; a second call in a row changes nothing.
bool MainWindow::restoreWindowFrame()
{
    if (!windowFlags().testFlag(Qt::FramelessWindowHint))
        return false;
    platform::changeWindowFlags(this, windowFlags() & ~Qt::FramelessWindowHint);
    return true;
}

void MainWindow::exit_Projection()
{
    // "Exit" outside projection and full screen ends the program.
    if (!isProjectionMode(workMode) && !fullScreenBar && !isFullScreen()) {
        close();
        return;
    }
    fontDock.hide();
    // The projection entries leave these buttons alone, so the one still checked names the mode
    // the user came from. Edit mode is the fallback when neither of the two is checked.
    if (scanModeButton->isChecked())
        EnterScanMode();
    else if (manageModeButton->isChecked())
        EnterManageMode();
    else
        EnterEditMode();
    // The bar must outlive the mode entry above. Were it deleted earlier, EnterScanMode would take
    // an unchanged scan mode as nothing to do and return without rebuilding the layout.
    if (fullScreenBar) {
        fullScreenBar->clear();
        delete fullScreenBar.data();
    }
    // The window gets its frame back and comes back maximised, whatever the
    // window manager made of the full-screen state meanwhile.
    restoreWindowFrame();
    // Clears just the full-screen bit and adds the maximised one, leaving the other state bits
    // alone.
    setWindowState((windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
    show();
}

void MainWindow::showProjectionDocks()
{
    // The drawing tools float over the projected picture: the pointer bar at
    // the left edge, the drawing bar at the right edge.
    const QRect area = availableScreen();
    for (QDockWidget *dock : {static_cast<QDockWidget *>(&pointerDock), static_cast<QDockWidget *>(&drawDock)}) {
        // Laid out with its refilled bar before it is measured.
        dock->widget()->ensurePolished();
        // The largest icons with which the whole bar fits the screen's height:
        // no control goes behind an overflow arrow.
        if (auto *bar = qobject_cast<QToolBar *>(dock->widget())) {
            const std::vector<int> sizes = scanner::floatingBarIconSizes();
            const int chosen = scanner::firstFittingLook(int(sizes.size()), [&](int look) {
                bar->setIconSize(QSize(sizes[size_t(look)], sizes[size_t(look)]));
                bar->layout()->invalidate();
                return bar->sizeHint().height();
            }, area.height() - 8);  // the dock's frame
            bar->setIconSize(QSize(sizes[size_t(chosen)], sizes[size_t(chosen)]));
            bar->layout()->invalidate();
        }
        if (QLayout *bar = dock->widget()->layout())
            bar->activate();
        if (dock->layout())
            dock->layout()->activate();
        // The dock gets its preferred size, at least its minimum hint, and is finally cut to the
        // screen area so that it cannot be larger than that.
        const QSize size = dock->sizeHint().expandedTo(dock->minimumSizeHint()).boundedTo(area.size());
        // QRect::right() is left plus width minus 1, hence the added 1. On an area 1920 wide
        // starting at 0, a dock 80 wide gets 1919 - 80 + 1 = 1840 and ends flush with the edge.
        const int x = dock == &pointerDock ? area.left() : area.right() - size.width() + 1;
        // Centres the dock vertically: 800 high in an area of 1040 leaves 120 above it.
        dock->setGeometry(QRect(QPoint(x, area.top() + std::max(0, (area.height() - size.height()) / 2)), size));
        dock->show();
        dock->raise();
    }
}

// Toggles both floating docks by the state of the drawing dock alone, so they end up alike even if
// just one was visible before.
void MainWindow::hideToolbar()
{
    const bool show = drawDock.isHidden();
    drawDock.setVisible(show);
    pointerDock.setVisible(show);
}

void MainWindow::ShowProjectBar()
{
    projectionBarTimer.stop();
}

// Describes the current file in the status bar. The size in pixels comes from the scene's picture
// first, and a missing file is reported with a size of 0 bytes.
void MainWindow::UpdateStatusbar()
{
    const QFileInfo file(currentImagePath);
    const bool exists = !currentImagePath.isEmpty() && file.exists();
    QSize pixels = scene ? scene->picture.size() : QSize();
    // A file saved while the scene shows no picture (a still of the second
    // camera in scan mode): its own size, read from its header.
    if (exists && pixels.isEmpty())
        pixels = QImageReader(currentImagePath).size().expandedTo(QSize(0, 0));
    statusLabel->setText(statusText(exists, currentImagePath, exists ? file.size() : 0, pixels)
                         + QStringLiteral("      "));
    statusLabel->setToolTip(statusLabel->text().trimmed());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!askToLeavePicture())
        event->ignore();
    sideDock.hide();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        // Manage mode and the projection layouts keep the side dock hidden.
        if (isMinimized())
            sideDock.hide();
        else if (modeLayout(workMode).sideDockShown && !fullScreenBar)
            sideDock.show();
    }
    QMainWindow::changeEvent(event);
}

// Keeps the side dock next to the image list when the window moves. The base class handles the
// event first.
void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (imageList && sideDock.isVisible())
        sideDock.move(imageList->pos() + QPoint(-1, 2));
}

// Fits the main bar before the view, since the chosen look can change the room left for the
// picture. Both calls cope with widgets that do not exist yet.
void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    fitMainBarToWindow();
    FitToView();
    projectionBarTimer.stop();
}

void MainWindow::FitToView()
{
    if (view)
        view->fitToView();
}

void MainWindow::zoomIn()
{
    view->zoomBy(1.2);
}

void MainWindow::zoomOut()
{
    // The exact reciprocal of the zoomIn factor. A factor of 0.8 would not undo a step, as 1.2
    // times 0.8 is 0.96.
    view->zoomBy(1 / 1.2);
}

void MainWindow::fullSize()
{
    view->fullSize();
}

// Offers the turn to the live scene first and then to the shown page; the first to accept it ends
// the call. Otherwise the view itself is turned and fitted again, because a quarter turn swaps
// width and height. The angle is not wrapped, so four turns add up to 360.
void MainWindow::turnRight()
{
    if (turnLiveScene(true) || turnShownPage(true))
        return;
    rotationAngle += 90;
    view->turn(90);
    FitToView();
}

// Mirror image of turnRight with the same order of attempts. The angle may go below zero: one left
// turn from 0 gives -90.
void MainWindow::turnLeft()
{
    if (turnLiveScene(false) || turnShownPage(false))
        return;
    rotationAngle -= 90;
    view->turn(-90);
    FitToView();
}

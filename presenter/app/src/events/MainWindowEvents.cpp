// MainWindow: the window events, the close path, the small slots (full
// screen, showing a picture file, the output-size list), the save question,
// and the helpers that start and end the screen recorder's programs.
#include "pictor/MainWindow.h"
#include "presenter/PictorLog.h"
#include "pictor/BarPlacement.h"

#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/ModeTables.h"
#include "pictor/NavigationDialog.h"
#include "pictor/QMyView.h"
#include "pictor/WindowRules.h"

#include "presenter/ImageListWin.h"
#include "imaging/PictureWriter.h"

#include "platform/DesktopPanel.h"
#include "platform/ProcessLauncher.h"
#include "platform/Prompter.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QTimer>
#include <QWheelEvent>

// --- Events -----------------------------------------------------------------

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        FocusToView(mapFromGlobal(event->globalPos()));
    QWidget::mouseReleaseEvent(event);
}

void MainWindow::wheelEvent(QWheelEvent *event)
{
    if (currentScene == layerScene)
        return;
    // A view that ignores the wheel hands it back to its parents: once is enough.
    static bool forwarding = false;
    if (forwarding)
        return;
    const QPoint global = event->globalPosition().toPoint();
    for (pictor::QMyView *view : paneViews) {
        if (!view || !view->isVisible())
            continue;
        if (!QRect(view->mapToGlobal(QPoint(0, 0)), view->size()).contains(global))
            continue;
        forwarding = true;
        QCoreApplication::sendEvent(view->viewport(), event);
        forwarding = false;
        return;
    }
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    if (imageListDock)
        QCoreApplication::sendEvent(imageListDock, event);
    keepStatusBarClearOfPanel();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (workMode != presenter::CompareMode && workMode != presenter::CameraMode)
        FitToView();
    // The bars and the layer follow the window, or, in the modes over the
    // desktop (where the window is hidden), stay on the screen.
    const int sb = statusBar && !statusBar->isHidden() ? statusBar->height() : 0;
    // The floating bars follow the window's height (a folded bar stays folded).
    if (pointerBarDock.isVisible() && !pictor::bars::isFolded(pointerBarDock.geometry(), availableScreenGeometry()))
        fitFloatingBar(pointerBar, pointerBarDock);
    if (toolsBarDock.isVisible())
        fitFloatingBar(toolsBar, toolsBarDock);
    fitTopBar();
    const QRect screen = screenGeometry();
    const QRect available = availableScreenGeometry();
    pointerBarDock.move(0, pictor::bars::barTop(workMode, screen, available, height(), pointerBarDock.height(), sb));
    toolsBarDock.move(pointerBarDock.width(),
                      pictor::bars::barTop(workMode, screen, available, height(), toolsBarDock.height(), sb));
    if (projectionImageList)
        projectionImageList->move(pointerBarDock.width(), pictor::bars::barTop(workMode, screen, available, height(),
                                                                               projectionImageList->height(), sb));
    layerDock.setGeometry(pictor::bars::layerGeometry(workMode, screen, available, QRect(pos(), size()),
                                                      statusBar ? statusBar->height() : 0));
    pointerBarDock.setAttribute(Qt::WA_TranslucentBackground, compositing());
    keepStatusBarClearOfPanel();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!act_Save()) {
        event->ignore();
        return;
    }
    sideBarDock.hide();
    QCoreApplication::quit();
}

void MainWindow::contextMenuEvent(QContextMenuEvent *) {}

void MainWindow::dropEvent(QDropEvent *) {}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        if (windowState() & Qt::WindowMinimized)
            sideBarDock.hide();
        else
            sideBarDock.show();
        // The window manager places the window after the change.
        QTimer::singleShot(0, this, &MainWindow::keepStatusBarClearOfPanel);
    }
    QWidget::changeEvent(event);
}

// --- Small slots ------------------------------------------------------------

void MainWindow::closeme()
{
    close();
}

void MainWindow::SetBtnStatus() {}

void MainWindow::act_Fullscreen()
{
    if (!isFullScreen()) {
        stateBeforeFullScreen = windowState() & ~(Qt::WindowFullScreen | Qt::WindowMinimized);
        showFullScreen();
        // The panel and the floating bars stay above the full-screen window,
        // to lead elsewhere and to draw: a window manager takes a full-screen
        // window above windows that only stay on top, and keeps above it only
        // the windows it knows as its transients. Qt named the owner when
        // each was first shown, before the window manager knew this window:
        // named again, they follow it (or the drawing layer they are kept
        // above while it shows).
        QWidget *owner = layerDock.property("barsKeptAbove").toBool() ? static_cast<QWidget *>(&layerDock) : this;
        for (QWidget *window : std::initializer_list<QWidget *>{navigationPanel, &pointerBarDock, &toolsBarDock,
                                                                &fontBarDock})
            if (window && window->isWindow() && window->internalWinId())
                platform::keepAbove(window, owner);
        if (navigationPanel && navigationPanel->isVisible())
            navigationPanel->raise();
        return;
    }
    // Pressed again: back to the window from before.
    setWindowState(stateBeforeFullScreen);
    if (!(stateBeforeFullScreen & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        QRect available;
        if (services.screen)
            available = services.screen->availableGeometry();
        else if (QScreen *screen = QGuiApplication::primaryScreen())
            available = screen->availableGeometry();
        resize(available.size());
    }
}

void MainWindow::DisplayImage(QString path)
{
    const bool edit = workMode == presenter::EditMode;
    // A refused or unreadable file (the scene said why) leaves the picture,
    // its edits and the file they belong to as they were.
    if (!(edit ? editScene->showPicture(path) : currentScene->showPicture(path))) {
        markShownPicture(currentFilePath);
        return;
    }
    saveAct->setEnabled(false);
    restoreAct->setEnabled(false);
    currentFilePath = path;
    currentFileName = pictor::fileNameOfPath(path);
    if (workMode != presenter::ScanMode)
        FitToView();
    UpdateStatusbar();
    if (edit)
        editScene->applySelectMode(false);
    else
        currentScene->applySelectMode(false);
    selectAreaBtn->setChecked(false);
    moveToolAct->setChecked(true);
    setMoveMode(true);
    deleteAllItem();
    if (!path.isEmpty())
        markShownPicture(path);
}

void MainWindow::markShownPicture(const QString &path)
{
    // The lists frame the picture the commands act on.
    for (ImageListWin *list : {imageListDock, projectionImageList})
        if (list)
            list->MarkShownImage(path);
}

void MainWindow::ResetOutputsizeCombo()
{
    DiagramScene *first = paneScenes[0];
    outputSizeCombo->clear();
    const pictor::OutputSizeChoice choice =
        pictor::outputSizeChoice(first->mainFormats(), first->secondFormats(),
                                 first->currentIndex() == first->mainIndex(), config.Info34, config.Info23);
    for (const QString &item : choice.items)
        outputSizeCombo->addItem(QIcon(), item);
    config.Info23 = choice.index;
    outputSizeCombo->setCurrentIndex(config.Info23);
    if (choice.hasSize)
        first->setSceneCameraSize(choice.size);
}

// --- The save question and the picture writer ----------------------------------

bool MainWindow::act_Save()
{
    if (currentFilePath.isEmpty() || workMode != presenter::EditMode || !saveAct->isEnabled())
        return true;
    editScene->clearSelection();
    const QMessageBox::StandardButton answer = prompterOf(services).question(
        this, tr("Warnning"),
        tr("Image was modified! Save the image? ") + QStringLiteral(" \n' ") + currentFileName + QStringLiteral(" '"),
        QMessageBox::Save | QMessageBox::Cancel | QMessageBox::Discard, QMessageBox::Cancel);
    if (answer == QMessageBox::Discard) {
        // Given up: the road that asked goes on without asking again.
        saveAct->setEnabled(false);
        return true;
    }
    if (answer != QMessageBox::Save)
        return false;
    // The edited picture as shown, drawing included; a failed write keeps
    // the mode and the edits, so nothing is lost.
    QPixmap picture = editScene->pictureAsShown();
    if (!SaveImage(currentFilePath, &picture))
        return false;
    imageListDock->ReloadCurrentThumbnail();
    DisplayImage(currentFilePath);
    UpdateStatusbar();
    return true;
}

bool MainWindow::SaveImage(QString path, QPixmap *picture)
{
    if (currentScene)
        currentScene->clearSelection();
    // The old file stays until the new one is complete.
    if (picture && !picture->isNull() && picturefile::writePicture(path, picture->toImage(), config.Info4))
        return true;
    prompterOf(services).warning(this, tr("Warning"), tr("Can't save the file '%1'.").arg(path));
    return false;
}

// --- The recorder's programs --------------------------------------------------

bool MainWindow::KillProcess(QString imageName)
{
    if (services.launcher)
        pictor::KillProcess(*services.launcher, imageName);
    return true;
}

std::shared_ptr<platform::ChildProcess> MainWindow::RunElevated(const QString &file, const QStringList &arguments,
                                                                quint32 priorityClass)
{
    if (!services.launcher || file.isEmpty()) {
        qCDebug(lcPictor) << "RunElevated: no launcher for" << file;
        return nullptr;
    }
    // From the program folder (then the search path), never elevated.
    std::shared_ptr<platform::ChildProcess> child =
        services.launcher->start(file, arguments, QString(), platform::priorityFromClass(priorityClass));
    if (!child)
        qCDebug(lcPictor) << "RunElevated: could not start" << file;
    return child;
}

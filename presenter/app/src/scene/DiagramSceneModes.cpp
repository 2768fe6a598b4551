// DiagramScene: work modes, pictures, compare panes, page area, two-sided
// scan, naming by text and the recording mark.
#include "pictor/DiagramScene.h"
#include "presenter/PictorLog.h"
#include "pictor/ScenePicture.h"
#include "pictor/ScenePlaceholder.h"
#include "presenter/WorkModes.h"

#include "pictor/LiveSceneHost.h"

#include "presenter/AppConfig.h"

#include "platform/Prompter.h"

#include "player/GraphicsItemRenderer.h"

#include <QDebug>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QTime>


// Leaves the old mode before entering the new one: selection ends, the host's items are deleted
// and the current camera is closed, and only then are cameras opened or a board or picture
// started. A mode that uses no camera therefore finds the pane's current one already closed.
void DiagramScene::switchMode(int workMode)
{
    // Picture mode is let through even when it is already set, because choosing it again has to
    // bring up the file dialog in startBoardOrPicture() again.
    if (workMode == m_sceneMode && workMode != presenter::PictureMode)
        return;
    applySelectMode(false);
    if (m_host)
        m_host->deleteAllItem();
    m_sceneMode = workMode;

    // Decided once, before anything is closed, so that the camera reopened below is the one closed
    // here, whatever the calls in between do to m_currentIndex.
    const bool mainInScene = m_currentIndex == m_mainIndex;
    if (mainInScene)
        closeCamara0();
    else
        closeCamara1();

    switch (workMode) {
    case presenter::ScanMode:
    case presenter::CameraMode:
    case presenter::BothCamerasMode:
    case presenter::MainCameraMode:
        ReCalVideoArea();
        // This asks for the host's mode, not the workMode argument, so the fit runs only when the
        // window itself already reports the scan mode.
        if (m_host && m_host->workMode() == presenter::ScanMode)
            m_host->FitToView();
        if (mainInScene)
            openCamara0(false);
        else
            openCamara1();
        break;
    default:
        break;
    }
    // The second camera mode is not in the switch above, so this is where its camera opens. With
    // the main camera current, the mode for both cameras passes through both places: camera 0
    // above, camera 1 here.
    if (workMode == presenter::SecondCameraMode || workMode == presenter::BothCamerasMode)
        openCamara1();
    // Acts on the whiteboard and picture modes only. It has to follow the closing above, since
    // showPicture() turns a file away while camera 0 is open outside the compare mode.
    startBoardOrPicture(workMode, desktopSize());
    if (m_host) {
        m_host->startRefreshTimer(50);
        m_host->setSceneViewRotation(0);
    }
    qCDebug(lcPictor) << "switchmode end";
}

// Returns false only when a picture file could not be read. An open camera 0 keeps the pane
// outside the compare mode: the answer is then true with nothing changed. An empty path is no
// failure either; it puts an empty pixmap on the item and so clears the picture.
bool DiagramScene::showPicture(const QString &path)
{
    const int mode = m_host ? m_host->workMode() : presenter::ScanMode;
    if (m_camera0Open && mode != presenter::CompareMode)
        return true;
    const bool pdf = path.endsWith(QStringLiteral(".PDF"), Qt::CaseInsensitive);
    QPixmap pixmap;
    if (!pdf && !path.isEmpty() && m_host) {
        // Read before anything changes: a refused file leaves the pane as it was.
        pixmap = pictor::openScenePicture(path, m_host->scenePrompter(), window());
        if (pixmap.isNull())
            return false;
    }
    if (m_camera0Open)
        closeCamara0();
    m_pictureItem->setRotation(0);
    // A PDF is not rendered: a white placeholder takes its place, with a text in the edit and
    // manage modes and blank in the others.
    if (pdf) {
        QSize size(640, 480);
        // Two pixels less than the view each way, so a view of 800 x 600 gives 798 x 598. Without
        // a view the 640 x 480 stands.
        if (QGraphicsView *view = firstView())
            size = view->size() - QSize(2, 2);
        QString text;
        if (mode == presenter::EditMode)
            text = tr("Can't edit !");
        else if (mode == presenter::ManageMode)
            text = tr("Can't display !");
        // A view of 1 x 1 would give -1 x -1 here; expandedTo() lifts each side to at least 1, so
        // the placeholder has a valid size.
        pixmap = pictor::scenePlaceholder(size.expandedTo(QSize(1, 1)), Qt::white, text);
    }
    m_pictureItem->setPixmap(pixmap);
    const QRectF bounds = m_pictureItem->boundingRect();
    setSceneRect(0, 0, bounds.width(), bounds.height());
    m_pictureItem->show();
    m_paneDock->hide();
    return true;
}

// Unlike showPicture() it has no placeholder for a PDF and does not ask for the mode: once the
// file is read, an open camera 0 is closed in any mode. Without a host it returns false.
bool DiagramScene::showComparePicture(const QString &path)
{
    // Read first: a refused file leaves the pane's picture or camera and its
    // buttons as they were.
    const QPixmap pixmap = m_host ? pictor::openScenePicture(path, m_host->scenePrompter(), window()) : QPixmap();
    if (pixmap.isNull())
        return false;
    if (m_camera0Open)
        closeCamara0();
    m_pictureItem->setPixmap(pixmap);
    const QRectF bounds = m_pictureItem->boundingRect();
    setSceneRect(0, 0, bounds.width(), bounds.height());
    m_pictureItem->setRotation(0);
    // The closed camera's video item would cover the picture.
    m_renderer->hide();
    m_pictureItem->show();
    m_shownItem = m_pictureItem;
    m_paneDock->hide();
    return true;
}

// Takes an image from memory and keeps it in m_picture, from where fitSceneToPicture() can put it
// back. Both cameras are closed if open, not just camera 0 as for the picture files.
void DiagramScene::ShowImage(const QImage &image)
{
    qCDebug(lcPictor) << "ShowImage";
    // The camera in this scene's floating window is closed through the first pane's scene, which
    // need not be this one.
    if (m_secondWindow.isVisible() && m_secondWindow.cameraWindowState() != 0 && m_host) {
        if (DiagramScene *first = m_host->firstPaneScene())
            first->closeCurrentCamera();
    }
    if (m_camera0Open)
        closeCamara0();
    if (m_camera1Open)
        closeCamara1();
    m_picture = QPixmap::fromImage(image);
    m_pictureItem->setPixmap(m_picture);
    const QRectF bounds = m_pictureItem->boundingRect();
    setSceneRect(0, 0, bounds.width(), bounds.height());
    m_pictureItem->setRotation(0);
    m_renderer->hide();
    m_pictureItem->show();
    m_shownItem = m_pictureItem;
    m_paneDock->hide();
}

// Restores the size and picture from m_picture, which ShowImage() and the whiteboard fill.
// showPicture() and showComparePicture() set the item's pixmap without storing it there.
void DiagramScene::fitSceneToPicture()
{
    setSceneRect(0, 0, m_picture.width(), m_picture.height());
    m_pictureItem->setPixmap(m_picture);
    if (m_host)
        m_host->FitToView();
}

// Sets the mode directly instead of going through switchMode(), so no items are deleted and no
// white board is made.
void DiagramScene::ShowSelection()
{
    qCDebug(lcPictor) << "ShowSelection";
    showPaneToolBar();
    m_pictureItem->hide();
    closeCamara0();
    m_sceneMode = presenter::WhiteboardMode;
}

void DiagramScene::CompareSelectImage()
{
    if (!m_host)
        return;
    // Started before the click, because click() runs the directly connected handlers before it
    // returns; the timer is then already set while they work.
    m_host->startCompareImageTimer(10);
    m_host->clickCompareButton();
}

// The cursor position is global, while the host's FocusToView() expects window coordinates, hence
// the mapping. The focus has to move before the capture is asked for.
void DiagramScene::CompareCaptureImage()
{
    if (!m_host)
        return;
    // The pane whose button was pressed is the one the picture goes to.
    if (QWidget *win = window())
        m_host->FocusToView(win->mapFromGlobal(QCursor::pos()));
    m_host->compareCapture();
}

void DiagramScene::CompareSelectCamera()
{
    if (!m_host)
        return;
    if (QWidget *win = window())
        m_host->FocusToView(win->mapFromGlobal(QCursor::pos()));
    m_host->compareSelectCamera();
}

void DiagramScene::SelectedImage()
{
    if (!m_fileDialog || !m_host)
        return;
    const QStringList files = m_fileDialog->selectedFiles();
    if (files.isEmpty())
        return;
    const QString file = m_fileDialog->directory().absoluteFilePath(files.first());
    if (file.isEmpty())
        return;
    m_host->makeCurrentScene(this);
    m_host->FitToView();
}

// Paints nothing: the repaint serves as the beat of the recording mark, so the mark changes only
// when the scene is redrawn. The base class is not called, so no background brush is drawn either.
void DiagramScene::drawBackground(QPainter *, const QRectF &)
{
    if (!m_host || !(m_sceneMode == presenter::ScanMode || m_sceneMode == presenter::CameraMode
        || m_sceneMode == presenter::BothCamerasMode) || !m_host->isRecording(this))
        return;
    // m_secondsClock, when set, replaces the system clock. Even seconds show the flash icon and
    // odd ones the plain icon: 12 flashes, 13 does not.
    const int second = m_secondsClock ? m_secondsClock() : QTime::currentTime().second();
    m_host->showRecordMark(second % 2 == 0);
}

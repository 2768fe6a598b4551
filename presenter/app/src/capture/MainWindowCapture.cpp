// MainWindow: the capture command, the captured-frame handler, the colour-mode
// and timed-scan slots, the one-page PDF helper and the status bar.
#include "pictor/MainWindow.h"
#include "presenter/PictorLog.h"
#include "presenter/WorkModes.h"

#include "presenter/CaptureRules.h"
#include "pictor/DiagramScene.h"
#include "presenter/LiveSceneRules.h"
#include "pictor/MainWindowViews.h"
#include "pictor/QMyView.h"
#include "pictor/ScanCapture.h"
#include "presenter/QShutterWin.h"
#include "pictor/WindowRules.h"

#include "presenter/AppConfig.h"
#include "presenter/OcrTextName.h"
#include "presenter/DiagramItem.h"
#include "presenter/ImageListRules.h"
#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"
#include "presenter/ThumbnailLanding.h"
#include "presenter/AutoProcessThread.h"

#include "presenter/SelectedPdf.h"
#include "imaging/PictureWriter.h"

#include "platform/Prompter.h"
#include "platform/SoundPlayer.h"

#include "player/GraphicsItemRenderer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDebug>
#include <QDesktopWidget>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTransform>

namespace {

// The first look is immediate and up to ten more follow 200 ms apart, so a capture gives up after
// about two seconds.
constexpr int kFrameRetries = 10;
constexpr int kFrameRetryMs = 200;

// The item the live picture or the still picture is shown in.
QGraphicsItem *videoItemOf(DiagramScene *scene)
{
    if (!scene)
        return nullptr;
    // The shown item wins, and the renderer is only the fallback. Rotation, cropping and the
    // status bar's size all rely on this one choice.
    if (scene->shownItem())
        return scene->shownItem();
    return scene->rendererItem();
}

// The frame the scene's live view shows (null when it shows no live camera).
// A frozen view's player delivers no frames: its frame stays.
QImage liveFrameOf(DiagramScene *scene)
{
    liveplay::GraphicsItemRenderer *renderer = scene ? scene->rendererItem() : nullptr;
    // While a still picture is shown the renderer may exist without being the shown item. The null
    // image then makes captureScanPicture stop instead of saving a frame the user does not see.
    if (!renderer || scene->shownItem() != renderer)
        return QImage();
    return renderer->GetCurrentFrame().toImage();
}

// What the second camera's window shows: its camera's frame once the video
// shows, else its still picture (the wait text while the camera starts).
QImage shownPicture(const pictor::QSecCameraDialog &window)
{
    liveplay::WidgetRenderer *video = window.video();
    if (video && !video->isHidden()) {
        // A video widget can be up before its first frame has arrived; the null test then falls
        // through to the window's still picture.
        const QImage frame = video->GetCurrentFrame().toImage();
        if (!frame.isNull())
            return frame;
    }
    return window.image();
}

double videoRotationOf(DiagramScene *scene)
{
    const QGraphicsItem *item = videoItemOf(scene);
    return item ? item->rotation() : 0.0;
}

// The picture turned by the view's rotation (fast transformation).
QImage rotated(const QImage &picture, double degrees)
{
    // Without a turn the picture is returned as it is. Otherwise the result grows to the turned
    // picture's bounding box: 1600 by 1200 turned by 90 degrees becomes 1200 by 1600.
    if (degrees == 0.0)
        return picture;
    return picture.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
}

// The picture cut to the visible selected-area frame (unchanged without one).
QImage cropToArea(DiagramScene *scene, const QImage &picture, QRect *used)
{
    // Set to the whole picture first, so the caller has a usable rectangle even on the early
    // return below.
    if (used)
        *used = picture.rect();
    DiagramItem *area = scene ? scene->areaRect() : nullptr;
    QGraphicsItem *video = videoItemOf(scene);
    if (!area || !area->isVisible() || !video)
        return picture;
    // The video's scene box already includes its rotation, so the picture passed in must have been
    // turned by the same angle, or the crop would land in the wrong place.
    const QRect r = presenter::areaCropRect(area->sceneBoundingRect(), area->boundingRect(), area->lineWidth,
                                         area->baseLineWidth, video->sceneBoundingRect(), picture.size());
    if (used)
        *used = r;
    // QImage::copy takes a null rectangle to mean the whole image, so an area without any overlap
    // has to return a null image here.
    if (r.width() <= 0 || r.height() <= 0)
        return QImage();
    return picture.copy(r);
}

}  // namespace

// ---- colour modes and the timed series ------------------------------------

void MainWindow::act_Color()
{
    // The mode is stored, not passed along, so later captures, such as those of a timed series,
    // use it until another colour command changes it.
    colourMode = presenter::ColourScan;
    snapToPic();
}

void MainWindow::act_ColorGray()
{
    colourMode = presenter::GreyScan;
    snapToPic();
}

void MainWindow::act_ColorBW()
{
    colourMode = presenter::BlackWhiteScan;
    snapToPic();
}

void MainWindow::act_ColorInvert()
{
    colourMode = presenter::InvertedScan;
    snapToPic();
}

void MainWindow::TimerScan()
{
    // The capture comes first because captureScanPicture raises timedScanCount when it counts a
    // tick. With Info14 at 3, the third counted tick is captured and then ends the series.
    snapToPic();
    if (timedScanRunning && timedScanCount >= config.Info14)
        endTimedScan();
}

void MainWindow::endTimedScan()
{
    // Reached from the last tick and from act_Stop. It undoes what startTimedScan did to the bars,
    // so the two methods must be changed together.
    timedScanTimer.stop();
    timedScanRunning = false;
    if (playBar)
        playBar->hide();
    if (topBar)
        topBar->show();
    if (modeBar)
        modeBar->show();
}

bool MainWindow::startTimedScan()
{
    // Info13 is in seconds: 5 gives a timer of 5000 ms. The first picture comes with the first
    // tick, because captureScanPicture returns right after starting the series.
    timedScanTimer.start(config.Info13 * 1000);
    timedScanCount = 0;
    timedScanRunning = true;
    if (playBar)
        playBar->show();
    if (topBar)
        topBar->hide();
    // A fresh series is running, so Continue is off and Pause is on. act_Pause and act_Play swap
    // the two from here.
    if (continueAct)
        continueAct->setEnabled(false);
    if (pauseAct)
        pauseAct->setEnabled(true);
    if (stopAct)
        stopAct->setEnabled(true);
    if (modeBar)
        modeBar->hide();
    FitToView();
    return true;
}

// ---- the capture command ---------------------------------------------------

QString MainWindow::captureFolder() const
{
    // Works on a copy, so workFolder keeps its own spelling. "D:\Scans\\" becomes "D:/Scans", and
    // a lone "/" survives through the size test.
    QString folder = workFolder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

void MainWindow::snapToPic()
{
    // The drawing layer has no picture to capture. Work modes other than the three below ignore
    // the command as well.
    if (currentScene && currentScene == layerScene)
        return;
    if (workMode == presenter::CameraMode || workMode == presenter::CompareMode)
        captureCameraFrame();
    else if (workMode == presenter::ScanMode)
        captureScanPicture();
}

void MainWindow::captureCameraFrame()
{
    // The sound answers the command itself, so it is heard even when the frame has yet to arrive.
    if (config.Info12 && services.sound)
        services.sound->play();
    qCDebug(lcPictor) << "snapToPic";
    // Outside g_iWifiMode 1 no frame is fetched; the command just brings the window to the front.
    if (g_iWifiMode != 1) {
        raise();
        activateWindow();
        return;
    }
    if (captureRetryTimer.isActive())
        return;  // a grab already waits for its frame
    captureTriesLeft = kFrameRetries;
    tryCameraFrame();
}

void MainWindow::tryCameraFrame()
{
    // The scene is looked up again on each try, so if the user changes panes during the wait, the
    // frame comes from the new one.
    DiagramScene *scene = currentScene;
    liveplay::GraphicsItemRenderer *renderer = scene ? scene->rendererItem() : nullptr;
    const QPixmap frame = renderer ? renderer->GetCurrentFrame() : QPixmap();
    if (frame.isNull()) {
        // Wait for the player without blocking the event loop it may need.
        if (captureTriesLeft-- > 0) {
            captureRetryTimer.setSingleShot(true);
            // Each retry connects anew, so the old connection must go first. Otherwise the
            // connections would pile up and one timeout would run this method several times.
            captureRetryTimer.disconnect(this);
            connect(&captureRetryTimer, &QTimer::timeout, this, &MainWindow::tryCameraFrame);
            captureRetryTimer.start(kFrameRetryMs);
        }
        // Once the tries are used up, the capture ends without a message or a file.
        return;
    }
    OnImageCaptured(frame.toImage());
    // OnImageCaptured reads this flag, so it is cleared only afterwards. That also covers its
    // early returns, which leave the flag set.
    secondCameraPicture = false;
    raise();
    activateWindow();
}

void MainWindow::captureScanPicture()
{
    // The path is: settle the timed series, take the live frame, turn it, paint in the second
    // camera, crop, let planScanCapture decide, then write and list the file. The order counts,
    // since each step works on the result of the one before.
    DiagramScene *scene = currentScene;
    if (!scene)
        return;
    const bool twoSided = twoSidedAct && twoSidedAct->isChecked();
    switch (pictor::timedScanStep(config.Info22, twoSided, timedScanRunning)) {
    // Starting a series takes no picture; the timer's ticks come back here through TimerScan.
    case pictor::TimedScanStep::StartSeries:
        startTimedScan();
        return;
    case pictor::TimedScanStep::CountAndCapture:
        // Counted before the frame is fetched, so a tick without a frame still uses up one of the
        // series.
        ++timedScanCount;
        break;
    case pictor::TimedScanStep::Capture:
        break;
    }
    // The frame the live view shows now (while frozen, the frozen one).
    QImage picture = liveFrameOf(scene);
    if (picture.isNull())
        return;
    // From here on, both ways out of the method must clear this flag again.
    captureBusy = true;
    if (config.Info12 && services.sound)
        services.sound->play();

    // Turned first, because the overlay and the crop below use scene positions, which refer to the
    // picture as the view shows it.
    picture = rotated(picture, videoRotationOf(scene));

    // Picture in picture: the second camera's picture where its window lies.
    pictor::QSecCameraDialog &second = scene->secondCameraWindow();
    const QImage secondPicture = shownPicture(second);
    if (secondCameraAct && secondCameraAct->isChecked() && currentView && !secondPicture.isNull()) {
        QRect box = second.geometry();
        const QPoint viewPos = currentView->mapToGlobal(QPoint(0, 0));
        // Moves the window's box from screen to view coordinates. A window at (500, 300) over a
        // view at (100, 50) gives (399, 249), and mapToScene then turns that into the rectangle
        // painted on the picture.
        box.translate(-(viewPos.x() + 1), -(viewPos.y() + 1));
        const QRectF target = currentView->mapToScene(box).boundingRect();
        QPainter painter(&picture);
        painter.drawImage(target, secondPicture);
    }

    pictor::ScanCaptureJob job;
    job.now = services.clock ? services.clock->now() : QDateTime::currentDateTime();
    QRect area;
    // Cropping after the overlay means the second camera's picture is cut along with the rest. The
    // rectangle used is kept as the flight's start for the case without a view.
    job.picture = cropToArea(scene, picture, &area);
    job.colourMode = colourMode;
    job.twoSided = twoSided;
    // The front side kept by an earlier KeepFront step, handed over so that the plan can tell the
    // first side from the second.
    job.front = scene->page1Image();
    job.folder = captureFolder();
    job.prefix = config.Info2;
    job.format = config.T2;
    job.autoProcess = config.Info19;
    const pictor::ScanCapturePlan plan = pictor::planScanCapture(job);

    if (plan.step == pictor::ScanCapturePlan::KeepFront) {
        // The first side is only stored in the scene: no file, thumbnail or flight. The next
        // capture receives it as job.front.
        scene->CapturePage1(job.picture.copy());
        captureBusy = false;
        UpdateStatusbar();
        return;
    }
    // With both sides in, the scene leaves two-sided mode, and the actions and buttons listed here
    // are enabled again.
    if (plan.twoSidedDone) {
        scene->endTwoSidedScan();
        twoSidedAct->setChecked(false);
        for (QAction *a : {startRecordAct, grayScanAct, bwScanAct, negativeScanAct})
            if (a)
                a->setEnabled(true);
        const QList<QWidget *> buttons = {turnLeftBtn, turnRightBtn,  selectAreaBtn, fullScreenBtn,
                                          settingsBtn, manageModeBtn, editModeBtn};
        for (QWidget *w : buttons)
            if (w)
                w->setEnabled(true);
    }

    QImage toWrite = plan.toWrite;
    // The file is written to plan.writePath, while the list and currentFilePath use plan.name.
    // Keep the two apart, as the plan may make them differ.
    if (writeCapture(plan.writePath, toWrite, config.Info4)) {
        const QString &name = plan.name;
        ImageThumbnail *thumbnail = imageListDock ? imageListDock->ScanedImageRefreshToList(name, &toWrite) : nullptr;
        QRect start = area;
        // With a view the flight starts from the view's rectangle on the screen, which flightStart
        // narrows to the selected area if one is visible.
        if (currentView)
            start = QRect(currentView->mapToGlobal(QPoint(0, 0)), currentView->size());
        flyToThumbnail(toWrite, flightStart(scene, start), thumbnail);
        if (thumbnail && thumbnail->autoProcess) {
            // Set before the thread starts, so that its work finds the value in place.
            thumbnail->pdfPending = plan.pdfPending;
            thumbnail->autoProcess->start(QThread::InheritPriority);
        }
        // Reached only after a successful write, so a failed capture leaves the previous file as
        // the current one in the status bar.
        currentFilePath = name;
        currentFileName = QFileInfo(name).fileName();
    }
    captureBusy = false;
    UpdateStatusbar();
}

// ---- frames of the camera modes ----------------------------------------------

void MainWindow::OnImageCaptured(QImage frame)
{
    // A frame has one of three uses, tested in this order: measuring the page angle for a pending
    // deskew, serving the second camera's window, or becoming a new file in the capture folder.
    qCDebug(lcPictor) << "OnImageCaptured";
    DiagramScene *scene = currentScene;
    if (!scene || frame.isNull())
        return;
    const double rotation = videoRotationOf(scene);

    QImage scaled = frame;
    // The aspect ratio is ignored on purpose of the exact size: the result is always orgCamera_w
    // by orgCamera_h, whatever the frame's shape.
    if (presenter::frameNeedsScaleBack(scene->mainProductId(), presenter::defaultModelTable(),
                                    scene->sceneCameraSize().width(), orgCamera_w, bNeedScaled))
        scaled = frame.scaled(orgCamera_w, orgCamera_h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The frame goes on from here only: nothing keeps it for a later reader.
    const QImage captured = secondCameraPicture ? frame : rotated(scaled, rotation);

    if (liveDeskewPending) {
        // Cleared before measuring, so one request uses up one frame even when no angle is found.
        // That frame is never saved.
        liveDeskewPending = false;
        double angle = 0.0;
        if (!presenter::measurePageAngle(captured, &angle))
            return;
        qCDebug(lcPictor) << "angle=" << angle;
        const double correction = presenter::deskewCorrection(angle);
        // The angle was measured on the picture as already turned, so the correction is added to
        // the present rotation: a view at 90 with a correction of 2 ends at 92.
        if (presenter::deskewApplies(rotation, correction)) {
            if (QGraphicsItem *video = videoItemOf(scene))
                video->setRotation(rotation + correction);
        }
        return;
    }

    DiagramScene *first = paneScenes[0];
    // The window's state chooses what happens to a second-camera picture: 1 drags it, 2 puts it on
    // the cursor and clipboard and saves it, 0 only saves it.
    const int kind = first ? first->secondCameraWindow().cameraWindowState() : 0;
    qCDebug(lcPictor) << "OnImageCaptured " << secondCameraPicture << kind;

    if (secondCameraPicture) {
        // Cleared before the drag below, whose exec call lasts until the drop; a frame handled
        // meanwhile is not taken for a second-camera picture.
        secondCameraPicture = false;
        pictor::QSecCameraDialog &window = first->secondCameraWindow();
        const QSize size = window.video() ? window.video()->size() : window.size();
        if (kind == 1) {
            const QImage &picture = captured;
            const Qt::DropAction taken = dragSecondCameraPicture(picture);
            // A click lets the picture go on the window itself: it goes into
            // the focused pane, and the window stays for the next picture.
            if (taken == Qt::IgnoreAction && window.isVisible() && window.frameGeometry().contains(QCursor::pos())
                && currentScene && currentScene != layerScene)
                currentScene->showCapture(picture);
        } else if (kind == 2) {
            QPixmap cursor = QPixmap::fromImage(
                captured.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
            // The arrow's top left corner is drawn at the centre, and the cursor's hot spot is set
            // to the same point: (160, 120) for a 320 by 240 window. The painter has to end before
            // the pixmap is used for the cursor.
            QPainter painter(&cursor);
            painter.drawPixmap(size.width() / 2, size.height() / 2, QPixmap(QStringLiteral(":/images/arrow.png")));
            painter.end();
            window.setCursor(QCursor(cursor, size.width() / 2, size.height() / 2));
            // The clipboard gets the picture at full size; only the cursor uses the scaled copy.
            QApplication::clipboard()->setImage(captured);
            // The picture is kept as a file too, and the user is told where.
            const QString saved = saveSecondCameraPicture(captured);
            // An empty path means nothing was saved, so the message appears only for a file that
            // was written.
            if (!saved.isEmpty())
                QToolTip::showText(window.mapToGlobal(window.rect().center()),
                                   tr("The picture is saved as %1 and is on the clipboard.")
                                       .arg(QDir::toNativeSeparators(saved)),
                                   &window);
        } else if (kind == 0) {
            saveSecondCameraPicture(captured);
        }
        return;
    }

    const QString extension = GetImageFormatName(unsigned(config.T2));
    const QDateTime now = services.clock ? services.clock->now() : QDateTime::currentDateTime();
    // The name holds only the time, so 14:05:09 gives ZArero140509. A second capture in the same
    // second, or at the same time on another day, relies on collisionFreePath for a free name.
    const QString name =
        presenter::collisionFreePath(captureFolder(), QStringLiteral("ZArero") + now.toString(QStringLiteral("hhmmss")),
                                  extension);
    QImage picture = cropToArea(scene, captured, nullptr);
    // A selected area that misses the picture gives a null image, and nothing is written.
    if (picture.isNull())
        return;
    if (!writeCapture(name, picture, config.Info4))
        return;
    ImageThumbnail *thumbnail = imageListDock ? imageListDock->ScanedImageRefreshToList(name, &picture) : nullptr;
    QRect start;
    if (currentView) {
        const QRect view(currentView->mapToGlobal(QPoint(0, 0)), currentView->size());
        start = view;
        if (QGraphicsItem *renderer = scene->rendererItem()) {
            const QRect r = currentView->mapFromScene(renderer->sceneBoundingRect())
                                .boundingRect()
                                .translated(view.topLeft());
            // The flight starts from the picture's place unless the picture exceeds the view both
            // ways. In an 800 by 600 view, a 1000 by 500 picture is used as it lies, while a 1000
            // by 700 one gives way to the view.
            if (!(r.width() > view.width() && r.height() > view.height()))
                start = r;
        }
    }
    flyToThumbnail(picture, flightStart(scene, start), thumbnail);
    currentFilePath = name;
    currentFileName = QFileInfo(name).fileName();
    UpdateStatusbar();
}

Qt::DropAction MainWindow::dragSecondCameraPicture(const QImage &picture)
{
    DiagramScene *first = paneScenes[0];
    if (!first)
        return Qt::IgnoreAction;
    pictor::QSecCameraDialog &window = first->secondCameraWindow();
    const QSize size = window.video() ? window.video()->size() : window.size();
    auto *drag = new QDrag(this);
    // The drop shows the picture the drag carries.
    auto *data = new QMimeData;
    // The drag carries the picture at full size and shows a copy scaled to the window. The drag
    // takes over the mime data, so it is not deleted here.
    data->setImageData(picture);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    // Holds the drag picture near the middle of its lower edge: (160, 231) for 320 by 240.
    drag->setHotSpot(QPoint(size.width() / 2, size.height() - 9));
    // Blocks until the picture is dropped or let go. IgnoreAction means no target took it, which
    // OnImageCaptured uses to recognise a click on the window.
    return drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void MainWindow::OnImageCaptured2(QImage frame)
{
    DiagramScene *first = paneScenes[0];
    if (!first || frame.isNull())
        return;
    // Only offers the drag; its result is not used and no file is written.
    dragSecondCameraPicture(frame);
}

void MainWindow::SaveSecCameraPic()
{
    // The picture the floating camera window shows now.
    DiagramScene *first = paneScenes[0];
    liveplay::WidgetRenderer *video = first ? first->secondCameraWindow().video() : nullptr;
    // With no frame yet this passes a null image, which saveSecondCameraPicture turns down without
    // a message.
    if (video)
        saveSecondCameraPicture(video->GetCurrentFrame().toImage());
}

QString MainWindow::saveSecondCameraPicture(const QImage &captured)
{
    // An empty return value stands for both no picture and a failed write; otherwise the caller
    // gets the new file's path.
    if (captured.isNull())
        return QString();
    qCDebug(lcPictor) << "SEC_CAMERA_DIALOG";
    const QString extension = GetImageFormatName(unsigned(config.T2));
    const QDateTime now = services.clock ? services.clock->now() : QDateTime::currentDateTime();
    const QString name = presenter::collisionFreePath(
        captureFolder(), QStringLiteral("Sec") + now.toString(QStringLiteral("hhmmss")), extension);
    // The thumbnail list takes a pointer to a changeable image, hence the local copy. QImage
    // shares its pixels until one side changes, so this costs little.
    QImage picture = captured;
    if (!writeCapture(name, picture, -1))
        return QString();
    ImageThumbnail *thumbnail = imageListDock ? imageListDock->ScanedImageRefreshToList(name, &picture) : nullptr;
    DiagramScene *first = paneScenes[0];
    QRect start;
    if (first)
        start = first->secondCameraWindow().geometry();
    flyToThumbnail(picture, start, thumbnail);
    if (first)
        first->secondCameraWindow().activateWindow();
    // currentFilePath is not changed here, so the status bar stays on the last file of the main
    // capture.
    return name;
}

void MainWindow::saveDesktopToPicture()
{
    const QString extension = GetImageFormatName(unsigned(config.T2));
    const QDateTime now = services.clock ? services.clock->now() : QDateTime::currentDateTime();
    const QString name = presenter::collisionFreePath(
        captureFolder(), QStringLiteral("ZArero") + now.toString(QStringLiteral("hhmmss")), extension);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Window 0 stands for the whole screen, so the picture shows whatever is visible on the
    // primary screen, this window included.
    QImage picture = screen->grabWindow(0).toImage();
    if (picture.isNull())
        return;
    if (!writeCapture(name, picture, -1))
        return;
    ImageThumbnail *thumbnail = imageListDock ? imageListDock->ScanedImageRefreshToList(name, &picture) : nullptr;
    flyToThumbnail(picture, screen->geometry(), thumbnail);
    currentFilePath = name;
    currentFileName = QFileInfo(name).fileName();
}

// ---- writing -------------------------------------------------------------------

bool MainWindow::writeCapture(const QString &path, const QImage &picture, int quality)
{
    // For a PDF the quality argument is not used, since SaveImageToPDF reads config.Info4 itself.
    // It returns nothing, so the file's presence is the result, and it reports its own failures,
    // so no second message is shown here.
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPixmap pixmap = QPixmap::fromImage(picture);
        SaveImageToPDF(&pixmap, path);
        return QFileInfo::exists(path);
    }
    QString why;
    if (picturefile::writePicture(path, picture, quality, &why))
        return true;
    showWriteFailure(path, why);
    return false;
}

void MainWindow::showWriteFailure(const QString &path, const QString &why)
{
    // The detailed reason goes to the log only; the user is told just the path.
    qWarning().noquote() << why;
    prompterOf(services).warning(this, tr("Warning"), tr("Can't save the file '%1'.").arg(path));
}

void MainWindow::SaveImageToPDF(QPixmap *picture, QString pdfPath)
{
    if (!picture || picture->isNull() || pdfPath.isEmpty())
        return;
    // Its own document and scratch picture: a page job landing meanwhile has its own.
    const QString folder = tempFolder.isEmpty() ? QFileInfo(pdfPath).absolutePath() : tempFolder;
    QString why;
    // The scratch folder is tempFolder or, when that is empty, the folder the PDF itself goes to.
    if (!presenter::writePicturePdf(picture->toImage(), pdfPath, folder, config.Info4, &why))
        showWriteFailure(pdfPath, QStringLiteral("SaveImageToPDF: ") + why);
}

void MainWindow::flyToThumbnail(const QImage &picture, const QRect &start, ImageThumbnail *thumbnail)
{
    // The floating list of the projection modes shows the new file too and is
    // the flight's target while it is up; the docked list's thumbnail shows
    // at once then.
    if (thumbnail && projectionImageList && projectionImageList->isVisible()) {
        // The path is the link between the two lists: after LoadImages, the floating list's
        // thumbnail with the same path becomes the target. If none matches, the docked one stays
        // the target.
        const QString path = thumbnail->GetFilePath();
        thumbnail->setVisible(true);
        projectionImageList->LoadImages();
        for (ImageThumbnail *t : qAsConst(projectionImageList->thumbnails))
            if (t && t->GetFilePath() == path) {
                thumbnail = t;
                break;
            }
    }
    if (!thumbnail)
        return;
    // The landing makes the new thumbnail the only highlighted one and shows it.
    const std::function<void()> land = presenter::thumbnailLanding(thumbnail);
    QGraphicsScene *listScene = thumbnail->scene();
    const QList<QGraphicsView *> views = listScene ? listScene->views() : QList<QGraphicsView *>();
    // Without a start rectangle or a visible list there is nothing to fly between, so the landing
    // runs at once and the thumbnail still appears.
    if (start.isEmpty() || views.isEmpty() || !views.first()->isVisible()) {
        land();
        return;
    }
    QGraphicsView *view = views.first();
    // The target has to be in screen coordinates like the start: scene to view first, then shifted
    // by the view's place on the screen.
    const QRect end = view->mapFromScene(thumbnail->sceneBoundingRect())
                          .boundingRect()
                          .translated(view->mapToGlobal(QPoint(0, 0)) + QPoint(10, 10));
    // Made on the first flight and reused afterwards; as its parent, the main window deletes it.
    if (!shutterWin) {
        shutterWin = new presenter::QShutterWin(this);
        shutterWin->setCaptureActions(pictor::shutterCaptureActions(*this));
    }
    shutterWin->startAnimation(land, picture, start, end, 200, 50);
}

QRect MainWindow::flightStart(DiagramScene *scene, const QRect &whole) const
{
    // A selected area: the flight starts where the area lies on the screen.
    DiagramItem *area = scene ? scene->areaRect() : nullptr;
    // The view must show this very scene, since mapFromScene would otherwise place the area by
    // another scene's scroll and zoom.
    if (!area || !area->isVisible() || !currentView || currentView->scene() != scene)
        return whole;
    const QRect r = currentView->mapFromScene(area->sceneBoundingRect())
                        .boundingRect()
                        .translated(currentView->mapToGlobal(QPoint(0, 0)));
    // Only the part inside the view counts. If the area is scrolled out entirely, the flight
    // starts from the whole rectangle instead.
    const QRect onView = r.intersected(QRect(currentView->mapToGlobal(QPoint(0, 0)), currentView->size()));
    return onView.isEmpty() ? whole : onView;
}

// ---- status bar ----------------------------------------------------------------

void MainWindow::UpdateStatusbar()
{
    QString text;
    const QFileInfo info(currentFilePath);
    // The file is looked up on disk at each update, so a path whose file has since been deleted
    // shows the text for no images.
    if (!currentFilePath.isEmpty() && info.isFile()) {
        const QString size = pictor::FileSizeString(info.size());
        QSizeF pixels;
        // Outside edit mode the size is that of the item on show, not read from the file. It is
        // the item's own box, so a turned view does not swap width and height. Without an item the
        // QSizeF stays at its default of -1 by -1.
        if (workMode == presenter::EditMode)
            pixels = commandPicture().size();
        else if (QGraphicsItem *video = videoItemOf(currentScene))
            pixels = video->boundingRect().size();
        text = presenter::statusBarText(presenter::relativeToFolder(currentFilePath, captureFolder()), size,
                                     pixels.width(), pixels.height());
    } else {
        text = presenter::noImagesStatusText();
    }
    if (statusInfoLabel)
        statusInfoLabel->setText(text);
}

// Page capture: the capture command and its runs, two-sided mode, the colour
// scans, the watermark command and the outline thread's start and stop.
#include "scanner/MainWindow.h"

#include "CaptureState.h"

#include "scanner/CaptureControls.h"
#include "scanner/DiagramScene.h"
#include "scanner/EditRules.h"
#include "scanner/ModeTables.h"
#include "scanner/OptionDlg.h"
#include "scanner/QMyView.h"
#include "scanner/QSecCameraDialog.h"
#include "scanner/SceneRules.h"
#include "scanner/Startup.h"
#include "scanner/Variant.h"

#include "scanner_core/PageCapture.h"
#include "scanner_core/PageFinishing.h"
#include "scanner_core/PageWriter.h"
#include "scanner_core/TwoSidedScan.h"

#include "presenter/AutoProcessThread.h"
#include "presenter/DiagramItem.h"
#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"
#include "presenter/ThumbnailLanding.h"

#include "platform/Prompter.h"

#include "presenter/QShutterWin.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QGraphicsScene>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>

using scanner::ScanMode;

namespace {

// Picture in picture: the second camera's picture (date-stamped when asked)
// painted into the frame where its window covers the view.
QImage withSecondCamera(const QImage &frame, DiagramScene *scene, QGraphicsView *view, bool stamp)
{
    if (!scene || !view)
        return frame;
    QSecCameraDialog &window = scene->secondCameraWindow();
    QImage second = window.image().copy();
    if (second.isNull() || !window.isVisible())
        return frame;
    if (stamp)
        scanner::drawDateStamp(&second, QDateTime::currentDateTime());
    const QRect onView = window.geometry().translated(-(view->mapToGlobal(QPoint(0, 0)) + QPoint(1, 1)));
    const QRectF inScene = view->mapToScene(onView).boundingRect();
    return scanner::composeRecordPicture(frame, second, inScene);
}

}  // namespace

scanner::CaptureState &MainWindow::captureState()
{
    if (!capture_)
        capture_ = new scanner::CaptureState(this);
    return *capture_;
}

scanner::FindLunKuoThread *MainWindow::outlineThread()
{
    return &captureState().outlineThread;
}

const scanner::TwoSidedScan &MainWindow::twoSidedScan()
{
    return captureState().twoSided;
}

void MainWindow::startOutlineThread()
{
    scanner::CaptureState &state = captureState();
    if (!state.frameFeedConnected) {
        // The scene hands its frames to the thread through the outline
        // source (wireCapture); the request for a capture comes back queued
        // on this thread.
        connect(&state.outlineThread, &scanner::FindLunKuoThread::snapRequested, this,
                &MainWindow::send_snap_signal, Qt::QueuedConnection);
        connect(this, &MainWindow::snap_signal, this, &MainWindow::snapToPic, Qt::UniqueConnection);
        state.frameFeedConnected = true;
    }
    state.outlineThread.setMotionTest(config.Info39 && scanRunActive);
    state.outlineThread.startSearching();
}

void MainWindow::wireCapture()
{
    if (!scene)
        return;
    scanner::CaptureState &state = captureState();
    scene->setOutlineSource(&state.outlineSource);
    scene->setTwoSidedGuidance(&state.twoSided, variant_.twoSidedLayout() == scanner::TwoSidedLayout::SideBySide
                                                    ? scanner::TwoSidedPairing::SideBySide
                                                    : scanner::TwoSidedPairing::Stacked);
    connect(scene, &DiagramScene::secondCameraCaptureRequested, this, &MainWindow::SaveSecCameraPic,
            Qt::UniqueConnection);
    // Queued: a failure told while the recording closes its file must not
    // stop it from inside its own stop.
    connect(scene, &DiagramScene::recordFailed, this, &MainWindow::recordingFailed,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void MainWindow::stopOutlineThread()
{
    if (capture_) {
        capture_->outlineThread.setMotionTest(false);
        capture_->outlineThread.stopSearching();
    }
}

void MainWindow::send_snap_signal()
{
    emit snap_signal();
}

void MainWindow::showRunBar(bool timed)
{
    scanRunToolBar->show();
    if (fullScreenBar)
        fullScreenBar->hide();
    else
        mainToolBar->hide();
    action(QStringLiteral("continueAct"))->setEnabled(false);
    action(QStringLiteral("pauseAct"))->setEnabled(true);
    action(QStringLiteral("stopAct"))->setEnabled(true);
    action(QStringLiteral("continueAct"))->setVisible(timed);
    action(QStringLiteral("pauseAct"))->setVisible(timed);
    modeToolBar->hide();
    FitToView();
}

void MainWindow::snapToPic()
{
    if (workMode != ScanMode) {
        captureScenePicture();
        return;
    }
    scanner::CaptureState &state = captureState();
    QAction *twoSidedAct = action(QStringLiteral("twoSidedAct"));
    const bool twoSided = twoSidedAct && twoSidedAct->isChecked();

    // Timed runs: the first press starts the run, the timer's ticks capture.
    if (config.Info22 && !twoSided) {
        if (!scanRunActive) {
            connect(&scanTimer, &QTimer::timeout, this, &MainWindow::TimerScan, Qt::UniqueConnection);
            scanTimer.start(std::max(config.Info13, 1) * 1000);
            scanRunCount = 0;
            scanRunActive = true;
            showRunBar(true);
            return;
        }
        ++scanRunCount;
    }
    // Automatic runs: the outline thread asks for each page when it is still.
    if (config.Info39 && !twoSided && !scanRunActive) {
        scanRunActive = true;
        showRunBar(false);
        startOutlineThread();
        state.outlineThread.setMotionTest(true);
        return;
    }

    if (config.Info12) {
        if (!state.sound)
            state.sound = std::make_unique<platform::EffectSoundPlayer>(scanner::shutterSoundFile());
        state.sound->play();
    }

    QImage frame = scene ? scene->frameImage.copy() : QImage();
    if (frame.isNull()) {
        if (config.Info22 && scanRunActive)
            --scanRunCount;
        return;
    }
    QAction *camera2 = action(QStringLiteral("camera2Act"));
    if (camera2 && camera2->isChecked())
        frame = withSecondCamera(frame, scene, view, config.Info38);
    // The crop area: the page is the part of the frame under the visible
    // crop rectangle, cut at the frame's edges.
    const QRect crop = cropArea();
    if (!crop.isEmpty())
        frame = frame.copy(crop);
    // The green outline the user sees: the page's cut falls back on it.
    QPoint seenCorners[4];
    const bool outlineSeen = scene && !twoSided && scene->shownOutline(seenCorners);
    const QString folder = currentFolder;

    scanner::PageCaptureJob job;
    job.frame = frame;
    job.colourMode = scanColourMode;
    job.twoSided = twoSided;
    job.layout = variant_.twoSidedLayout() == scanner::TwoSidedLayout::SideBySide ? scanner::TwoSidedPairing::SideBySide
                                                                                 : scanner::TwoSidedPairing::Stacked;
    job.folder = folder;
    job.prefix = config.Info2;
    job.format = config.T2;
    job.quality = config.Info4;
    // With auto processing on, the page's job writes the PDF.
    job.pdfByJob = config.Info19;
    job.namingRule = config.Info35;
    job.counter = config.Info36;
    job.now = QTime::currentTime();
    job.tempFolder = tempFolder.isEmpty() ? QDir::tempPath() : tempFolder;
    job.outputSizes = scanner::knownModelOutputSizes();
    job.modelId = scene ? scene->cameraModelIds[0] : QString();
    job.resolutionIndex = config.Info23;
    const scanner::PageCaptureResult result = scanner::capturePage(job, &state.twoSided);

    config.Info35 = result.namingRule;
    config.Info36 = result.counter;
    if (optionDlg)
        if (auto *number = optionDlg->findChild<QLineEdit *>(QStringLiteral("numberEdit")))
            number->setText(QString::number(config.Info36));

    if (result.outcome == scanner::PageCaptureResult::SaveFailed) {
        // Never counted; a run stops rather than fail page after page.
        if (config.Info22 && scanRunActive)
            --scanRunCount;
        act_Stop();
        // The run ends; the outline the switches ask for stays on screen.
        if (capture_)
            capture_->outlineThread.setMotionTest(false);
        services_.prompter->warning(this, tr("Warnning"), scanner::pageNotSavedText(result.path, result.error));
        return;
    }
    if (result.outcome == scanner::PageCaptureResult::Saved) {
        if (result.twoSidedPage && twoSidedAct) {
            twoSidedAct->setChecked(false);
            setTwoSidedControls(true);
        }
        QImage page = result.page;
        if (imageList) {
            if (ImageThumbnail *thumb = imageList->ScanedImageRefreshToList(result.path, &page)) {
                thumb->twoSidedPage = result.twoSidedPage;
                thumb->pdfPending = result.pdfPending;
                // The flight starts from the crop area when there is one,
                // else from the frame as the view shows it.
                const QRectF area = !crop.isEmpty() ? QRectF(crop) : (scene ? scene->sceneRect() : QRectF());
                const QRect start = scanner::shutterStartRect(sceneAreaOnScreen(area), viewOnScreen(), !crop.isEmpty());
                flyToThumbnail(thumb, result.page, start);
                if (auto *autoJob = qobject_cast<scanner::AutoProcessThread *>(thumb->autoProcess.data())) {
                    autoJob->setCapturedPage(result.captured, job.colourMode, result.writtenPath,
                                             scanner::shownOutlineOnPage(seenCorners, outlineSeen, crop,
                                                                         frame.size(), result.captured.size()));
                    state.autoJobs.enqueue(autoJob);
                }
            }
        }
    }
    if (scene) {
        scene->picture = QPixmap::fromImage(result.page);
        if (scene->sceneMode != ScanMode)
            scene->refreshPicture();
    }
    // A kept front is no file yet: the status says what comes next.
    if (result.outcome == scanner::PageCaptureResult::FrontKept) {
        if (statusLabel)
            statusLabel->setText(scanner::twoSidedBackText(job.layout).trimmed() + QStringLiteral("      "));
        return;
    }
    currentImagePath = result.path;
    UpdateStatusbar();
}

QRect MainWindow::cropArea() const
{
    DiagramItem *item = scene ? scene->cropRectItem() : nullptr;
    if (!item || !item->isVisible() || !item->scene())
        return QRect();
    const QSize sceneSize = scene->sceneRect().size().toSize().boundedTo(scene->frameImage.size());
    return scanner::clampedCropRect(QRectF(item->pos(), QSizeF(item->itemWidth, item->itemHeight)), sceneSize);
}

void MainWindow::SaveSecCameraPic()
{
    if (!scene)
        return;
    QSecCameraDialog &window = scene->secondCameraWindow();
    const QImage picture = window.image().copy();
    if (picture.isNull())
        return;
    const QString path = scanner::secondCameraPath(currentFolder, QTime::currentTime());
    QString error;
    // The picture writer's own JPEG quality, not the page quality.
    // Some second cameras save their 2048-wide frames larger.
    const QImage saved =
        scanner::toSecondCameraSaveSize(picture, scanner::knownSecondCameraSaveSizes(), scene->cameraModelIds[1]);
    if (!QDir().mkpath(currentFolder) || !scanner::savePagePicture(path, saved, -1, &error)) {
        services_.prompter->warning(this, tr("Warnning"), scanner::pageNotSavedText(path, error));
        return;
    }
    QImage listed = picture;
    if (imageList)
        flyToThumbnail(imageList->ScanedImageRefreshToList(path, &listed), picture, window.geometry());
    currentImagePath = path;
    UpdateStatusbar();
    window.activateWindow();
}

void MainWindow::captureScenePicture()
{
    if (!scene)
        return;
    const QRectF area = scene->sceneRect();
    QImage picture(area.size().toSize(), QImage::Format_RGB32);
    if (picture.isNull())
        return;
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        scene->clearSelection();
        scene->render(&painter, QRectF(QPointF(0, 0), area.size()), area, Qt::KeepAspectRatio);
    }
    const QString path = scanner::sceneCapturePath(currentFolder, QTime::currentTime());
    QString error;
    if (!QDir().mkpath(currentFolder) || !scanner::savePagePicture(path, picture, config.Info4, &error)) {
        services_.prompter->warning(this, tr("Warnning"), scanner::pageNotSavedText(path, error));
        return;
    }
    if (imageList) {
        const QRect start = scanner::shutterStartRect(sceneAreaOnScreen(area), viewOnScreen(), false);
        QImage listed = picture;
        flyToThumbnail(imageList->ScanedImageRefreshToList(path, &listed), picture, start);
    }
    scene->picture = QPixmap::fromImage(picture);
}

QRect MainWindow::sceneAreaOnScreen(const QRectF &area) const
{
    if (!view || area.isEmpty())
        return QRect();
    const QRect inView = view->mapFromScene(area).boundingRect();
    return inView.translated(view->viewport()->mapToGlobal(QPoint(0, 0)));
}

QRect MainWindow::viewOnScreen() const
{
    return view ? QRect(view->mapToGlobal(QPoint(0, 0)), view->size()) : QRect();
}

void MainWindow::flyToThumbnail(ImageThumbnail *thumbnail, const QImage &picture, const QRect &start)
{
    if (!thumbnail)
        return;
    const std::function<void()> land = presenter::thumbnailLanding(thumbnail);
    QGraphicsScene *listScene = thumbnail->scene();
    QGraphicsView *listView = listScene && !listScene->views().isEmpty() ? listScene->views().first() : nullptr;
    if (start.isEmpty() || !listView || !listView->isVisible() || !isVisible()) {
        land();
        return;
    }
    const QRect end = scanner::shutterEndRect(listView->mapFromScene(thumbnail->sceneBoundingRect()).boundingRect(),
                                              listView->viewport()->mapToGlobal(QPoint(0, 0)));
    scanner::CaptureState &state = captureState();
    if (!state.shutter) {
        state.shutter = new presenter::QShutterWin(this);
        state.shutter->setObjectName(QStringLiteral("shutterWin"));
        // The flight never takes the keyboard from the window.
        state.shutter->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    // The flight disables the capture actions and gives them back as they
    // were: one without a use (no second camera) stays disabled. A flight
    // started during another keeps the first one's list.
    if (!state.shutter->flying()) {
        QList<QAction *> actions;
        for (const QString &name : scanner::shutterCaptureControls())
            if (QAction *a = action(name))
                if (a->isEnabled())
                    actions.append(a);
        state.shutter->setCaptureActions(actions);
    }
    // A flight cut short lands first; then the new page is the marked one.
    state.shutter->startAnimation(land, picture, start, end, 200, 50);
    // The new page is highlighted at once, so that a mode entered while the
    // flight still goes opens on it; the landing marks it again.
    presenter::highlightThumbnail(thumbnail);
}

void MainWindow::TimerScan()
{
    snapToPic();
    if (scanRunActive && scanRunCount >= config.Info14)
        act_Stop();
}

void MainWindow::setTwoSidedControls(bool enabled)
{
    // Disabling remembers each control's state; enabling gives it back, so a
    // control that had no use before (no second camera) stays disabled.
    QHash<QString, bool> &before = captureState().enabledBeforeTwoSided;
    for (const QString &name : scanner::twoSidedDisabledControls()) {
        QObject *control = action(name);
        if (!control && name == QLatin1String("manageModeButton"))
            control = manageModeButton;
        if (!control && name == QLatin1String("editModeButton"))
            control = editModeButton;
        if (!control)
            continue;
        bool on = enabled;
        if (!enabled) {
            if (!before.contains(name))
                before.insert(name, control->property("enabled").toBool());
        } else {
            on = before.value(name, true);
        }
        control->setProperty("enabled", on);
    }
    if (enabled)
        before.clear();
}

void MainWindow::twoSidedMode()
{
    QAction *twoSidedAct = action(QStringLiteral("twoSidedAct"));
    if (!twoSidedAct)
        return;
    scanner::CaptureState &state = captureState();
    if (twoSidedAct->isChecked()) {
        state.twoSided.startTwoSidedScan();
        setTwoSidedControls(false);
        QAction *select = action(QStringLiteral("selectAct"));
        if (select && select->isChecked()) {
            select->setChecked(false);
            QMetaObject::invokeMethod(this, "act_SeletArea");
        }
    } else {
        state.twoSided.endTwoSidedScan();
        setTwoSidedControls(true);
    }
    if (scene)
        scene->update();
}

void MainWindow::act_Color()
{
    scanColourMode = scanner::ColourScanMode;
    snapToPic();
}

void MainWindow::act_ColorGray()
{
    scanColourMode = scanner::GreyScanMode;
    snapToPic();
}

void MainWindow::act_ColorBW()
{
    scanColourMode = scanner::BlackWhiteScanMode;
    snapToPic();
}

void MainWindow::act_ColorInvert()
{
    scanColourMode = scanner::NegativeScanMode;
    snapToPic();
}

void MainWindow::AddWatermark()
{
    if (config.Info37.isEmpty() || !scene || scene->picture.isNull())
        return;
    // A shown file that is no picture (a PDF's placeholder) gets no mark.
    if (scene->sceneMode != ScanMode && !scanner::pictureEditable(currentImagePath, true))
        return;
    QImage picture = scene->picture.toImage();
    if (!scanner::drawWatermark(&picture, config.Info37))
        return;
    scene->picture = QPixmap::fromImage(picture);
    scene->refreshPicture();
    if (scene->sceneMode == scanner::EditMode) {
        if (QAction *save = action(QStringLiteral("saveAct")))
            save->setEnabled(true);
        if (QAction *restore = action(QStringLiteral("restoreAct")))
            restore->setEnabled(true);
    }
}

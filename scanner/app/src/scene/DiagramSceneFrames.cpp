// The scene's frame pump, the frozen-camera watchdog and painting.
#include "scanner/DiagramScene.h"

#include "presenter/WorkModes.h"
#include "scanner/CameraSceneHost.h"
#include "scanner/PageOutlineSource.h"
#include "scanner_core/TwoSidedScan.h"
#include "presenter/CameraSettingsRules.h"
#include "presenter/ScannerAppConfig.h"
#include "presenter/ViewRecorder.h"

#include <QPainter>
#include <QPolygon>
#include <QTime>
#include <QTransform>

// QMyView::wheelEvent asks this before it zooms, so a running scan or a disabled crop action keeps
// the scale fixed.
bool DiagramScene::wheelZoomAllowed() const
{
    return !host_.scanRunOn() && host_.cropEnabled();
}

// One tick of the pump. The screen lock is looked at only while the main camera runs, so a second
// camera running alone goes on delivering. A reopening by the watchdog ends the tick before the
// second camera is read.
void DiagramScene::readFarme()
{
    if (!cameraOpen || (!cameraRunning[0] && !cameraRunning[1]))
        return;
    if (cameraRunning[0]) {
        // "Lock Screen": both pictures and the watchdog stand still.
        if (host_.screenLocked())
            return;
        takeMainFrame();
        // The check runs even when takeMainFrame left early for want of a fresh frame. That is how
        // a stall is noticed, since frameSeen is reached only by a picture that was taken over
        // completely.
        if (watchdog_.check(nowMs(), preferMjpg, firstFrameShown)) {
            // Reopen through manage mode and back.
            host_.setWorkMode(presenter::ManageMode);
            switchMode(presenter::ManageMode);
            host_.setWorkMode(presenter::ScanMode);
            switchMode(presenter::ScanMode);
            // The watchdog gets the time after the reopening, not the time at which the check
            // fired.
            watchdog_.restart(nowMs());
            return;
        }
    }
    if (cameraRunning[1])
        takeSecondFrame();
}

// Carries one camera picture through copying, cropping and turning into frameImage, then hands it
// to the outline thread, the painting and the listeners of frameArrived. Leaving early keeps the
// previous frameImage on show.
void DiagramScene::takeMainFrame()
{
    if (!mainFrameBuffer || !capture.hasFreshFrame(mainCameraIndex))
        return;
    // The shown picture may still share the buffer: write into the spare one
    // instead of detaching (a copy of the whole frame).
    if (!mainFrameBuffer->isDetached()) {
        // The spare is usable only if it has the right size and nobody else holds its pixels.
        // Otherwise a new one is made, so that bits() below finds an unshared buffer and makes no
        // deep copy.
        if (spareFrame_.size() != mainFrameBuffer->size() || !spareFrame_.isDetached())
            spareFrame_ = QImage(mainFrameBuffer->size(), QImage::Format_RGB888);
        std::swap(*mainFrameBuffer, spareFrame_);
    }
    // The library turns its bottom-up BGR rows into top-down RGB while it
    // copies: one pass instead of a copy, a swap and a mirror.
    if (!capture.copyLatestFrame(mainCameraIndex, mainFrameBuffer->bits(), size_t(mainFrameBuffer->bytesPerLine()),
                                 size_t(mainFrameBuffer->sizeInBytes()), true, true))
        return;
    // composeRecordFrame takes this flag and clears it to learn whether it must compose a new
    // picture.
    g_newFrameSeen.store(true);
    // This shares the pixels. Without a crop or a turn frameImage goes on sharing them, which is
    // the case the swap above provides for.
    QImage image = *mainFrameBuffer;
    if ((videoArea.width() != mainResolution.width() || videoArea.height() != mainResolution.height())
        && !host_.areaRedefining() && !videoArea.isEmpty())
        image = image.copy(videoArea);
    // Turning comes after cropping, so videoArea is always in the coordinates of the unturned
    // camera picture.
    const double angle = host_.shownRotation();
    if (angle != 0)
        image = image.transformed(QTransform().rotate(angle), Qt::FastTransformation);
    frameImage = image;
    // The thread gets the cropped and turned picture, the same one that drawBackground paints, so
    // its corners belong to what is seen.
    if (outlineThread)
        outlineThread->takeFrame(frameImage);
    // The first picture also settles the scene: the area is calculated before the view is fitted
    // to it. The host is not told of a first frame during a recording, but the stored controls are
    // written in either case.
    if (!firstFrameShown) {
        ReCalVideoArea();
        host_.fitToView();
        if (!isRecording())
            host_.firstFrameArrived();
        firstFrameShown = true;
        applyStoredControls();
    }
    update();
    watchdog_.frameSeen();
    ++framesSinceOpen_;
    emit frameArrived();
}

void DiagramScene::applyStoredControls()
{
    const scanner::AppConfig &config = host_.settings();
    // With all three picture values at -1 nothing is written, and that includes the exposure,
    // which has no such marker of its own.
    if (config.Info27 == -1 && config.Info28 == -1 && config.Info29 == -1)
        return;
    capture.writeCameraControl(mainCameraIndex, presenter::kControlExposure, config.Info25,
        config.Info24 ? presenter::kFlagAuto : presenter::kFlagManual,
                               false);
    capture.writePictureControl(mainCameraIndex, presenter::kPropBrightness, config.Info27, 0, false);
    capture.writePictureControl(mainCameraIndex, presenter::kPropContrast, config.Info28, 0, false);
    capture.writePictureControl(mainCameraIndex, presenter::kPropSaturation, config.Info29, 0, false);
}

// There is no spare buffer here. While secondFrameImage or the window still shares the pixels,
// bits() detaches first, so the shown picture is not overwritten, at the cost of a copy of the
// frame.
void DiagramScene::takeSecondFrame()
{
    if (!secondFrameBuffer || !capture.hasFreshFrame(secondCameraIndex))
        return;
    if (!capture.copyLatestFrame(secondCameraIndex, secondFrameBuffer->bits(),
                                 size_t(secondFrameBuffer->bytesPerLine()), size_t(secondFrameBuffer->sizeInBytes()),
                                 true, true))
        return;
    g_newFrameSeen.store(true);
    secondFrameImage = *secondFrameBuffer;
    secondCameraWin.setImage(secondFrameImage);
    secondCameraWin.update();
}

// Outside scan and camera mode the background is a white sheet with the stored picture at the
// origin. In those two modes the order matters: the outline and the two-sided guidance must come
// after the frame to lie on top of it.
void DiagramScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    if (sceneMode != presenter::ScanMode && sceneMode != presenter::CameraMode) {
        painter->fillRect(rect, Qt::white);
        if (!picture.isNull())
            painter->drawPixmap(QPointF(0, 0), picture);
        return;
    }
    scanner::fillAroundFrame(painter, rect, backgroundBrush(), frameImage.size(), !frameImage.hasAlphaChannel());
    shownFrame_.paint(painter, frameImage);
    drawOutline(painter);
    // The last argument flips with the clock's seconds: true at second 7, false at second 8.
    if (twoSidedScan_)
        scanner::paintTwoSidedGuidance(painter, sceneRect(), *twoSidedScan_,
                                       scanner::TwoSidedPairing(twoSidedLayout_), QTime::currentTime().second() % 2 == 1);
    showScanStatus();
    if (isRecording())
        showRecordMark();
}

void DiagramScene::drawOutline(QPainter *painter)
{
    // Cleared first, so that each early return below leaves it false. It turns true only once the
    // polygon has been drawn.
    outlineShown_ = false;
    const scanner::AppConfig &config = host_.settings();
    scanner::OutlineSwitches s;
    s.autoScan = config.Info39;
    s.runActive = host_.scanRunOn();
    s.autoProcess = config.Info19;
    s.deskew = config.Info17;
    s.boxRemoval = config.Info18;
    if (!scanner::outlineLookedUp(s))
        return;
    // The corners are fetched only if the switches call for a lookup. Without a thread the outline
    // counts as not found, and outlineDrawn decides from that and the switches.
    const bool found = outlineThread && outlineThread->outlineCorners(g_outlineCorners);
    if (!scanner::outlineDrawn(s, found))
        return;
    painter->save();
    painter->setPen(QPen(Qt::green, 8));
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(g_outlineCorners, 4, Qt::OddEvenFill);
    painter->restore();
    outlineShown_ = true;
}

void DiagramScene::showScanStatus()
{
    if (!host_.scanRunOn())
        return;
    const scanner::AppConfig &config = host_.settings();
    host_.setScanStatusText(scanner::scanStatusText(config.Info22, host_.scanRunPictures(), config.Info14));
}

void DiagramScene::showRecordMark()
{
    // The mark follows the second within the minute: 61500 ms gives 61, and so 1.
    const scanner::RecordMark mark = scanner::recordMark(int((nowMs() / 1000) % 60));
    // An empty text means "leave the label alone": MainWindow::setRecordMark skips it and changes
    // at most the icon.
    host_.setRecordMark(mark.icon, mark.setText ? tr("Recording") : QString());
}

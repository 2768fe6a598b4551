// DiagramScene2: opening and closing the scene's own cameras and the frame
// pump with its watchdog.
#include "pictor/DiagramScene2.h"

#include "pictor/EditSceneHost.h"

#include "presenter/AppConfig.h"

#include "platform/Prompter.h"

#include <QTimer>
#include <QTransform>
#include <QWidget>

// Both cameras are closed before the indexes change, because closing stops the device by its
// stored index. A negative index is stored as -1, which the open methods take as no camera.
void DiagramScene2::setDeviceIndexes(int mainIndex, int secondIndex)
{
    closeCamara0();
    closeCamara1();
    m_mainIndex = mainIndex < 0 ? -1 : mainIndex;
    m_secondIndex = secondIndex < 0 ? -1 : secondIndex;
}

void DiagramScene2::openCamara0()
{
    if (m_mainIndex < 0 && m_host)
        m_host->scenePrompter().warning(window(), tr("Warnning"), tr("Can't find the main camera!"));
    if (m_camera0Open || m_mainIndex < 0)
        return;

    m_frame = placeholder(tr("Initializing video,  please wait ...")).toImage();
    setSceneRect(0, 0, m_frame.width(), m_frame.height());
    if (m_host)
        m_host->FitToView();
    update();

    m_capture.setPreviewTarget(m_mainIndex, 0, 0, nullptr);
    if (!m_capture.openCamera(m_mainIndex, camera1_w, camera1_h))
        return;  // stays closed: no pump on a device that did not open
    // The device may grant another size than asked for, so the granted one replaces it before the
    // buffer is made. At 1920x1080 an RGB888 row takes 5760 bytes and the buffer 6220800;
    // readFarme passes these figures to the copy.
    camera1_w = m_capture.frameWidth(m_mainIndex);
    camera1_h = m_capture.frameHeight(m_mainIndex);
    m_mainBuffer = std::make_unique<QImage>(camera1_w, camera1_h, QImage::Format_RGB888);
    m_camera0Open = true;
    m_rateCount = 0;
    m_rateStart = now();

    m_frameTimer->start(kPumpMs);
    m_pumpActive = true;
    // Makes readFarme run its first-frame steps again for this opening: page area, fit, camera
    // actions and recorded controls.
    m_firstFrameShown = false;
}

void DiagramScene2::openCamara1()
{
    if (m_secondIndex < 0 && m_host) {
        m_host->scenePrompter().warning(window(), tr("Warnning"), tr("Can't find the second camera!"));
        m_host->uncheckSecondCamera();
    }
    if (m_camera1Open || m_secondIndex < 0)
        return;
    if (!m_capture.openCamera(m_secondIndex, camera2_w, camera2_h))
        return;
    camera2_w = m_capture.frameWidth(m_secondIndex);
    camera2_h = m_capture.frameHeight(m_secondIndex);
    m_secondBuffer = std::make_unique<QImage>(camera2_w, camera2_h, QImage::Format_RGB888);
    m_camera1Open = true;

    m_secondWindow.show();
    if (QWidget *win = window())
        win->activateWindow();
    m_frameTimer->start(kPumpMs);
    m_pumpActive = true;
}

void DiagramScene2::closeCamara0()
{
    if (!m_camera0Open)
        return;
    m_capture.stopDevice(m_mainIndex);
    m_camera0Open = false;
    // The timer serves both cameras, so it stops only with the last open one. The open flag is
    // cleared before the buffer goes, since readFarme uses the buffer whenever the flag is set.
    if (!m_camera1Open) {
        m_pumpActive = false;
        m_frameTimer->stop();
    }
    m_mainBuffer.reset();
}

void DiagramScene2::closeCamara1()
{
    if (!m_camera1Open)
        return;
    m_capture.stopDevice(m_secondIndex);
    m_secondWindow.hide();
    m_camera1Open = false;
    if (!m_camera0Open) {
        m_pumpActive = false;
        m_frameTimer->stop();
    }
    m_secondBuffer.reset();
}

void DiagramScene2::showCameraPropertyPage()
{
    if (m_mainIndex >= 0)
        m_capture.openPropertyPages(m_mainIndex);
}

void DiagramScene2::applyRecordedControls()
{
    if (!m_host)
        return;
    const AppConfig &config = m_host->sceneConfig();
    // With none of the three values set nothing is written, not even control 4 below. With Info28
    // at 40 and the others at -1, control 4 is written and then property 1 gets 40.
    if (config.Info27 == -1 && config.Info28 == -1 && config.Info29 == -1)
        return;
    m_capture.writeCameraControl(m_mainIndex, 4, config.Info25, config.Info24 ? 1 : 2, false);
    // -1 marks a control that was never set: the camera keeps its own value.
    const struct {
        long property;
        int value;
    } controls[] = {{0, config.Info27}, {1, config.Info28}, {3, config.Info29}};
    for (const auto &control : controls) {
        if (control.value != -1)
            m_capture.writePictureControl(m_mainIndex, control.property, control.value, 0, false);
    }
}

void DiagramScene2::readFarme()
{
    if (!m_pumpActive || !(m_camera0Open || m_camera1Open))
        return;

    // No pause switch: the pump runs while a camera is open.
    if (m_camera0Open) {
        if (m_capture.hasFreshFrame(m_mainIndex)
            && m_capture.copyLatestFrame(m_mainIndex, m_mainBuffer->bits(), size_t(m_mainBuffer->bytesPerLine()),
                                         size_t(m_mainBuffer->sizeInBytes()), false, false)) {
            // Swaps red and blue and flips the rows top to bottom. The result is an image of its
            // own, so the next copy into m_mainBuffer does not change the shown frame.
            m_frame = m_mainBuffer->rgbSwapped().mirrored(false, true);
            // The page area of the size the device gave, before the first cut.
            if (!m_firstFrameShown)
                ReCalVideoArea();
            const bool selecting = m_host && m_host->areaSelecting();
            // The cut comes before the rotation because m_videoArea is measured on the unrotated
            // frame: an 800x600 area of a 1280x960 frame gives 800x600, and after 90 degrees
            // 600x800. While an area is being selected the whole frame stays visible.
            if ((m_videoArea.width() != camera1_w || m_videoArea.height() != camera1_h) && !selecting)
                m_frame = m_frame.copy(m_videoArea);
            const double angle = m_host ? m_host->sceneViewRotation() : 0.0;
            if (angle != 0.0)
                m_frame = m_frame.transformed(QTransform().rotate(angle), Qt::FastTransformation);
            if (!m_firstFrameShown) {
                if (m_host) {
                    m_host->FitToView();
                    m_host->enableCameraActions();
                }
                m_firstFrameShown = true;
                applyRecordedControls();
            }
            update();
            ++m_freshFrames;
            ++m_rateCount;
        }

        const qint64 t = now();
        if (t - m_lastCheck > kWatchdogMs) {
            // A restart needs a whole interval without a fresh frame and a first frame already
            // shown, so a slow start is not interrupted. The device is opened again at the size
            // m_mainBuffer was made for.
            if (m_freshFrames == 0 && m_firstFrameShown) {
                m_capture.stopDevice(m_mainIndex);
                m_capture.openCamera(m_mainIndex, camera1_w, camera1_h);
                ++m_watchdogRestarts;
            }
            m_freshFrames = 0;
            m_lastCheck = t;
        }
    }

    // The second camera takes no part in the watchdog, the cutting or the rotation; its frame goes
    // straight to the second window.
    if (m_camera1Open && m_capture.hasFreshFrame(m_secondIndex)
        && m_capture.copyLatestFrame(m_secondIndex, m_secondBuffer->bits(), size_t(m_secondBuffer->bytesPerLine()),
                                     size_t(m_secondBuffer->sizeInBytes()), false, false)) {
        m_secondWindow.setImage(m_secondBuffer->rgbSwapped().mirrored(false, true));
        m_secondWindow.update();
    }
}

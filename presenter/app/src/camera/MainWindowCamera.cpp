// MainWindow: the document camera's picture settings (the camera panel's
// sliders, the "Auto" box and "Default").
#include "pictor/MainWindow.h"

#include "presenter/CameraSettingsRules.h"
#include "pictor/DiagramScene.h"
#include "pictor/VideoSettingDialog.h"

#include "player/GraphicsItemRenderer.h"

#include <QCheckBox>
#include <algorithm>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>

namespace {

using Cam = presenter::CameraSource;

}  // namespace

// Empty when there is no camera service.
QString MainWindow::cameraProductCode() const
{
    return services.cameras ? presenter::productCode(services.cameras->productId()) : QString();
}

void MainWindow::writeCameraControls(const QVector<presenter::ControlWrite> &writes)
{
    if (!services.cameras)
        return;
    // The writes go out in list order, which matters for models that need manual mode set before
    // automatic.
    for (const presenter::ControlWrite &w : writes)
        services.cameras->set(Cam::CameraControl, w.prop, w.value, w.flags);
}

void MainWindow::writePictureSetting(long prop, int value, int &stored)
{
    // The value is stored even without a camera service, so loadCameraControlsFromConfig can apply
    // it later.
    stored = value;
    if (services.cameras)
        services.cameras->set(Cam::VideoProcAmp, prop, value, presenter::kFlagValueOnly);
}

void MainWindow::BrightnessValChanged(int value)
{
    writePictureSetting(presenter::kPropBrightness, value, config.Info27);
}

void MainWindow::ContrastValChanged(int value)
{
    // Contrast and saturation go to the renderer of the current scene as well as to the camera.
    if (currentScene && currentScene->rendererItem())
        currentScene->rendererItem()->setContrast(qreal(value));
    writePictureSetting(presenter::kPropContrast, value, config.Info28);
}

void MainWindow::SaturationValChanged(int value)
{
    if (currentScene && currentScene->rendererItem())
        currentScene->rendererItem()->setSaturation(qreal(value));
    writePictureSetting(presenter::kPropSaturation, value, config.Info29);
}

void MainWindow::SharpnessValChanged(int value)
{
    writePictureSetting(presenter::kPropSharpness, value, config.Info35);
}

// Does not use writePictureSetting because gain is sent with the manual flag instead of the
// value-only flag.
void MainWindow::GainValChanged(int value)
{
    config.Info36 = value;
    if (services.cameras)
        services.cameras->set(Cam::VideoProcAmp, presenter::kPropGain, value, presenter::kFlagManual);
}

void MainWindow::ExposureChanged(int state)
{
    // The state is a Qt::CheckState: 0 is off, while 1 (partly checked) and 2 (checked) both count
    // as automatic.
    config.Info24 = state != 0;
    const bool manualFirst = presenter::isListed(cameraModels.manualBeforeAuto, cameraProductCode());
    writeCameraControls(presenter::exposureModeWrites(config.Info24, manualFirst, config.Info25));
    exposureSlider->setEnabled(!config.Info24);
}

void MainWindow::ExposureValChanged(int value)
{
    // Under automatic exposure a slider change must not reach the camera, since the write below
    // carries the manual flag. ResetVideoParam depends on this return.
    if (config.Info24)
        return;
    config.Info25 = value;
    writeCameraControls({{presenter::kControlExposure, value, presenter::kFlagManual}});
    exposureValueLabel->setText(QString::number(value));
}

void MainWindow::CameraFocus()
{
    writeCameraControls(presenter::focusOnceWrites());
}

// Ties each property to its slider and to the address of its stored field, so readers see the
// field's present value. loadCameraControlsFromConfig follows this order; ResetVideoParam uses
// resetPropertyOrder() instead.
std::array<MainWindow::PictureSetting, 5> MainWindow::pictureSettings()
{
    return {{{presenter::kPropSharpness, sharpnessSlider, &config.Info35},
             {presenter::kPropGain, gainSlider, &config.Info36},
             {presenter::kPropBrightness, brightnessSlider, &config.Info27},
             {presenter::kPropContrast, contrastSlider, &config.Info28},
             {presenter::kPropSaturation, saturationSlider, &config.Info29}}};
}

// Goes through the slider slots, so a reset has the same effects as moving the slider: the stored
// field, the camera and, for contrast and saturation, the renderer.
void MainWindow::applyPictureSetting(long prop, int value)
{
    switch (prop) {
    case presenter::kPropBrightness:
        BrightnessValChanged(value);
        break;
    case presenter::kPropContrast:
        ContrastValChanged(value);
        break;
    case presenter::kPropSaturation:
        SaturationValChanged(value);
        break;
    case presenter::kPropSharpness:
        SharpnessValChanged(value);
        break;
    case presenter::kPropGain:
        GainValChanged(value);
        break;
    default:
        break;
    }
}

void MainWindow::ResetVideoParam()
{
    if (!services.cameras)
        return;
    const QString code = cameraProductCode();
    long min = 0, max = 0, step = 0, def = 0, flags = 0;
    const std::array<PictureSetting, 5> settings = pictureSettings();
    for (long prop : presenter::resetPropertyOrder()) {
        const auto it = std::find_if(settings.begin(), settings.end(),
                                     [prop](const PictureSetting &s) { return s.prop == prop; });
        // A property without a slider here, or one whose range the camera does not report, is
        // skipped and keeps its slider and stored value.
        if (it == settings.end()
            || !services.cameras->getRange(Cam::VideoProcAmp, prop, &min, &max, &step, &def, &flags))
            continue;
        int value = int(def);
        // Models in the fixedSharpness list get kModelSharpness in place of the default their
        // camera reports.
        if (prop == presenter::kPropSharpness && presenter::isListed(cameraModels.fixedSharpness, code))
            value = presenter::kModelSharpness;
        {
            // The slider shows the value; the slot writes it exactly once,
            // also when the slider showed it already.
            const QSignalBlocker block(it->slider);
            it->slider->setValue(value);
        }
        applyPictureSetting(prop, value);
    }
    if (services.cameras->getRange(Cam::CameraControl, presenter::kControlExposure, &min, &max, &step, &def, &flags)) {
        config.Info25 = int(def);
        const bool manualFirst = presenter::isListed(cameraModels.manualBeforeAuto, code);
        {
            // Blocked so that checking the box does not also run ExposureChanged; the reset sends
            // its own list of writes below.
            const QSignalBlocker block(autoExposureCheck);
            autoExposureCheck->setChecked(true);
        }
        config.Info24 = true;
        writeCameraControls(presenter::exposureResetWrites(manualFirst, def));
        exposureSlider->setEnabled(false);
        // The signals are not blocked here. Info24 is already true, so ExposureValChanged returns
        // at once and the camera stays on automatic; Info25 was set above.
        exposureSlider->setValue(int(def));
    }
}

// Prepares a slider for a control the camera supports and shows the stored value. The caller must
// have checked that services.cameras is set.
bool MainWindow::loadCameraControl(QSlider *slider, presenter::CameraSource::Family family, long prop, int storedValue)
{
    long min = 0, max = 0, step = 0, def = 0, flags = 0, value = 0, valueFlags = 0;
    // The current value is read only to see whether the control answers. On failure the slider
    // stays untouched and the caller writes nothing to the camera.
    if (!services.cameras->getRange(family, prop, &min, &max, &step, &def, &flags)
        || !services.cameras->get(family, prop, &value, &valueFlags))
        return false;
    const QSignalBlocker block(slider);  // the range change alone writes nothing
    // The range must be set before the value, because a slider limits its value to its range. With
    // an old range of 0 to 99, a stored 120 would end up as 99.
    slider->setRange(int(min), int(max));
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setValue(storedValue);
    return true;
}

void MainWindow::loadCameraControlsFromConfig()
{
    if (!services.cameras)
        return;
    if (loadCameraControl(exposureSlider, Cam::CameraControl, presenter::kControlExposure, config.Info25)) {
        {
            const QSignalBlocker block(autoExposureCheck);
            autoExposureCheck->setChecked(config.Info24);
        }
        exposureSlider->setEnabled(!config.Info24);
        // The stored exposure is sent in both modes; only the flag tells the camera whether to
        // regulate by itself or to hold the value.
        services.cameras->set(Cam::CameraControl, presenter::kControlExposure, config.Info25,
                              config.Info24 ? presenter::kFlagAuto : presenter::kFlagManual);
    }
    for (const PictureSetting &s : pictureSettings()) {
        const int stored = *s.stored;  // setting the slider may write the field
        if (loadCameraControl(s.slider, Cam::VideoProcAmp, s.prop, stored))
            services.cameras->set(Cam::VideoProcAmp, s.prop, stored, presenter::kFlagManual);
    }
}

// Shows the panel or hides it when it is already visible. Nothing happens while the drawing layer
// is the current scene.
void MainWindow::SwitchVideoSetting()
{
    if (currentScene && currentScene == layerScene)
        return;
    if (videoSettingPanel->isVisible()) {
        videoSettingPanel->hide();
        return;
    }
    // Placed by the size it will show with (its rows may need more).
    videoSettingPanel->resize(videoSettingPanel->size().expandedTo(videoSettingPanel->minimumSizeHint()));
    // Both points are taken in global coordinates, as videoPanelPosition expects one system for
    // all. The height is read after the resize above, since the panel's bottom edge is placed by
    // it.
    const QPoint button = videoSetBtn->mapToGlobal(QPoint(0, 0));
    const QPoint bar = statusBar->mapToGlobal(QPoint(0, 0));
    videoSettingPanel->move(pictor::videoPanelPosition(button.x(), bar.y(), videoSettingPanel->height()));
    videoSettingPanel->show();
}

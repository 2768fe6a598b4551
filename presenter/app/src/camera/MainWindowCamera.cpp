// MainWindow: the document camera's picture settings (the camera panel's
// sliders, the "Auto" box and "Default").
#include "pictor/MainWindow.h"

#include "pictor/CameraSettingsRules.h"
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

using Cam = pictor::CameraSource;

}  // namespace

QString MainWindow::cameraProductCode() const
{
    return services.cameras ? pictor::productCode(services.cameras->productId()) : QString();
}

void MainWindow::writeCameraControls(const QVector<pictor::ControlWrite> &writes)
{
    if (!services.cameras)
        return;
    for (const pictor::ControlWrite &w : writes)
        services.cameras->set(Cam::CameraControl, w.prop, w.value, w.flags);
}

void MainWindow::writePictureSetting(long prop, int value, int &stored)
{
    stored = value;
    if (services.cameras)
        services.cameras->set(Cam::VideoProcAmp, prop, value, pictor::kFlagValueOnly);
}

void MainWindow::BrightnessValChanged(int value)
{
    writePictureSetting(pictor::kPropBrightness, value, config.Info27);
}

void MainWindow::ContrastValChanged(int value)
{
    if (currentScene && currentScene->rendererItem())
        currentScene->rendererItem()->setContrast(qreal(value));
    writePictureSetting(pictor::kPropContrast, value, config.Info28);
}

void MainWindow::SaturationValChanged(int value)
{
    if (currentScene && currentScene->rendererItem())
        currentScene->rendererItem()->setSaturation(qreal(value));
    writePictureSetting(pictor::kPropSaturation, value, config.Info29);
}

void MainWindow::SharpnessValChanged(int value)
{
    writePictureSetting(pictor::kPropSharpness, value, config.Info35);
}

void MainWindow::GainValChanged(int value)
{
    config.Info36 = value;
    if (services.cameras)
        services.cameras->set(Cam::VideoProcAmp, pictor::kPropGain, value, pictor::kFlagManual);
}

void MainWindow::ExposureChanged(int state)
{
    config.Info24 = state != 0;
    const bool manualFirst = pictor::isListed(cameraModels.manualBeforeAuto, cameraProductCode());
    writeCameraControls(pictor::exposureModeWrites(config.Info24, manualFirst, config.Info25));
    exposureSlider->setEnabled(!config.Info24);
}

void MainWindow::ExposureValChanged(int value)
{
    if (config.Info24)
        return;
    config.Info25 = value;
    writeCameraControls({{pictor::kControlExposure, value, pictor::kFlagManual}});
    exposureValueLabel->setText(QString::number(value));
}

void MainWindow::CameraFocus()
{
    writeCameraControls(pictor::focusOnceWrites());
}

std::array<MainWindow::PictureSetting, 5> MainWindow::pictureSettings()
{
    return {{{pictor::kPropSharpness, sharpnessSlider, &config.Info35},
             {pictor::kPropGain, gainSlider, &config.Info36},
             {pictor::kPropBrightness, brightnessSlider, &config.Info27},
             {pictor::kPropContrast, contrastSlider, &config.Info28},
             {pictor::kPropSaturation, saturationSlider, &config.Info29}}};
}

void MainWindow::applyPictureSetting(long prop, int value)
{
    switch (prop) {
    case pictor::kPropBrightness:
        BrightnessValChanged(value);
        break;
    case pictor::kPropContrast:
        ContrastValChanged(value);
        break;
    case pictor::kPropSaturation:
        SaturationValChanged(value);
        break;
    case pictor::kPropSharpness:
        SharpnessValChanged(value);
        break;
    case pictor::kPropGain:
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
    for (long prop : pictor::resetPropertyOrder()) {
        const auto it = std::find_if(settings.begin(), settings.end(),
                                     [prop](const PictureSetting &s) { return s.prop == prop; });
        if (it == settings.end()
            || !services.cameras->getRange(Cam::VideoProcAmp, prop, &min, &max, &step, &def, &flags))
            continue;
        int value = int(def);
        if (prop == pictor::kPropSharpness && pictor::isListed(cameraModels.fixedSharpness, code))
            value = pictor::kModelSharpness;
        {
            // The slider shows the value; the slot writes it exactly once,
            // also when the slider showed it already.
            const QSignalBlocker block(it->slider);
            it->slider->setValue(value);
        }
        applyPictureSetting(prop, value);
    }
    if (services.cameras->getRange(Cam::CameraControl, pictor::kControlExposure, &min, &max, &step, &def, &flags)) {
        config.Info25 = int(def);
        const bool manualFirst = pictor::isListed(cameraModels.manualBeforeAuto, code);
        {
            const QSignalBlocker block(autoExposureCheck);
            autoExposureCheck->setChecked(true);
        }
        config.Info24 = true;
        writeCameraControls(pictor::exposureResetWrites(manualFirst, def));
        exposureSlider->setEnabled(false);
        exposureSlider->setValue(int(def));
    }
}

bool MainWindow::loadCameraControl(QSlider *slider, pictor::CameraSource::Family family, long prop, int storedValue)
{
    long min = 0, max = 0, step = 0, def = 0, flags = 0, value = 0, valueFlags = 0;
    if (!services.cameras->getRange(family, prop, &min, &max, &step, &def, &flags)
        || !services.cameras->get(family, prop, &value, &valueFlags))
        return false;
    const QSignalBlocker block(slider);  // the range change alone writes nothing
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
    if (loadCameraControl(exposureSlider, Cam::CameraControl, pictor::kControlExposure, config.Info25)) {
        {
            const QSignalBlocker block(autoExposureCheck);
            autoExposureCheck->setChecked(config.Info24);
        }
        exposureSlider->setEnabled(!config.Info24);
        services.cameras->set(Cam::CameraControl, pictor::kControlExposure, config.Info25,
                              config.Info24 ? pictor::kFlagAuto : pictor::kFlagManual);
    }
    for (const PictureSetting &s : pictureSettings()) {
        const int stored = *s.stored;  // setting the slider may write the field
        if (loadCameraControl(s.slider, Cam::VideoProcAmp, s.prop, stored))
            services.cameras->set(Cam::VideoProcAmp, s.prop, stored, pictor::kFlagManual);
    }
}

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
    const QPoint button = videoSetBtn->mapToGlobal(QPoint(0, 0));
    const QPoint bar = statusBar->mapToGlobal(QPoint(0, 0));
    videoSettingPanel->move(pictor::videoPanelPosition(button.x(), bar.y(), videoSettingPanel->height()));
    videoSettingPanel->show();
}

// MainWindow: the document camera's picture settings.
#include "pictor/MainWindow.h"

#include "pictor/VideoSettingDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>

namespace {

using Cam = pictor::CameraSource;
constexpr long kFlagAuto = 1;
constexpr long kFlagManual = 2;
// Property ids count separately within each family: 4 is exposure under CameraControl but
// sharpness under VideoProcAmp, so an id must always be passed with its own family.
constexpr long kExposure = 4;  // camera control
constexpr long kBrightness = 0, kContrast = 1, kSaturation = 3, kSharpness = 4, kGain = 9;

}  // namespace

// Shared by the five slider handlers. stored refers to a config field and is updated even without
// a camera service, so the choice is kept; the camera is always set in manual mode.
void MainWindow::writePictureSetting(long prop, int value, int &stored)
{
    stored = value;
    if (services.cameras)
        services.cameras->set(Cam::VideoProcAmp, prop, value, kFlagManual);
}

void MainWindow::BrightnessValChanged(int value)
{
    writePictureSetting(kBrightness, value, config.Info27);
}

void MainWindow::ContrastValChanged(int value)
{
    writePictureSetting(kContrast, value, config.Info28);
}

void MainWindow::SaturationValChanged(int value)
{
    writePictureSetting(kSaturation, value, config.Info29);
}

void MainWindow::SharpnessValChanged(int value)
{
    writePictureSetting(kSharpness, value, config.Info35);
}

void MainWindow::GainValChanged(int value)
{
    writePictureSetting(kGain, value, config.Info36);
}

void MainWindow::ExposureChanged(int state)
{
    // The check box state is 0 when unchecked, and any other state counts as automatic. Info25 is
    // sent either way and keeps the last manual exposure, which applies again once automatic is
    // switched off.
    config.Info24 = state != 0;
    if (services.cameras)
        services.cameras->set(Cam::CameraControl, kExposure, config.Info25,
                              config.Info24 ? kFlagAuto : kFlagManual);
    exposureSlider->setEnabled(!config.Info24);
}

void MainWindow::ExposureValChanged(int value)
{
    // In automatic mode slider moves are ignored, so Info25 keeps its value.
    if (config.Info24)
        return;
    config.Info25 = value;
    if (services.cameras)
        services.cameras->set(Cam::CameraControl, kExposure, value, kFlagManual);
    exposureValueLabel->setText(QString::number(value));
}

// Ties each property to its slider and config field for the reset and load loops. The slider
// pointers are copied at the time of the call, so the sliders must exist by then.
std::array<MainWindow::PictureSetting, 5> MainWindow::pictureSettings()
{
    return {{{kSharpness, sharpnessSlider, &config.Info35},
             {kGain, gainSlider, &config.Info36},
             {kBrightness, brightnessSlider, &config.Info27},
             {kContrast, contrastSlider, &config.Info28},
             {kSaturation, saturationSlider, &config.Info29}}};
}

void MainWindow::ResetVideoParam()
{
    if (!services.cameras)
        return;
    long min = 0, max = 0, step = 0, def = 0, flags = 0;
    for (const PictureSetting &s : pictureSettings()) {
        // A property the camera does not report keeps its stored value and slider position.
        if (!services.cameras->getRange(Cam::VideoProcAmp, s.prop, &min, &max, &step, &def, &flags))
            continue;
        *s.stored = int(def);
        s.slider->setValue(int(def));
    }
    if (services.cameras->getRange(Cam::CameraControl, kExposure, &min, &max, &step, &def, &flags)) {
        config.Info25 = int(def);
        autoExposureCheck->setChecked(true);
        // Set before the slider moves below, so that ExposureValChanged returns early if that move
        // reaches it.
        config.Info24 = true;
        services.cameras->set(Cam::CameraControl, kExposure, config.Info25, kFlagAuto);
        exposureSlider->setEnabled(false);
        exposureSlider->setValue(int(def));
    }
}

// Callers must have checked services.cameras. If the range or current value cannot be read, the
// slider is left alone and false tells the caller not to write. The value read serves only as a
// test; the slider shows storedValue, limited to the range, so 300 in a range of 0 to 255 shows as
// 255.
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
    if (loadCameraControl(exposureSlider, Cam::CameraControl, kExposure, config.Info25)) {
        {
            // Blocked so that ticking the box does not run ExposureChanged; the slider state and
            // the camera are set explicitly below.
            const QSignalBlocker block(autoExposureCheck);
            autoExposureCheck->setChecked(config.Info24);
        }
        exposureSlider->setEnabled(!config.Info24);
        services.cameras->set(Cam::CameraControl, kExposure, config.Info25, config.Info24 ? kFlagAuto : kFlagManual);
    }
    for (const PictureSetting &s : pictureSettings()) {
        const int stored = *s.stored;  // setting the slider may write the field
        if (loadCameraControl(s.slider, Cam::VideoProcAmp, s.prop, stored))
            services.cameras->set(Cam::VideoProcAmp, s.prop, stored, kFlagManual);
    }
}

void MainWindow::SwitchVideoSetting()
{
    if (videoSettingPanel->isVisible()) {
        videoSettingPanel->hide();
        return;
    }
    // Placed by the size it will show with (its rows may need more).
    videoSettingPanel->resize(videoSettingPanel->size().expandedTo(videoSettingPanel->minimumSizeHint()));
    const QPoint button = videoSetBtn->mapToGlobal(QPoint(0, 0));
    const QPoint bar = statusBar->mapToGlobal(QPoint(0, 0));
    // The panel takes its x from the button and its y from the status bar, both in screen
    // coordinates. Its height is read after the resize above, or the position would be worked out
    // for the old size.
    videoSettingPanel->move(pictor::videoPanelPosition(button.x(), bar.y(), videoSettingPanel->height()));
    videoSettingPanel->show();
}

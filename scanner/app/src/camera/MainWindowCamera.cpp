// The camera picture controls and the scanning run.
#include "scanner/MainWindow.h"

#include "scanner/DiagramScene.h"
#include "scanner/QMyView.h"
#include "scanner/ModeTables.h"

#include "presenter/CameraSettingsRules.h"
#include "platform/Prompter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

using namespace scanner;

namespace {

// One control's limits and values, handed by reference to the driver reads in their argument
// order. The members are long for those calls, so every use for a slider or a setting casts to
// int.
struct Range {
    long min = 0, max = 0, step = 0, current = 0, flags = 0, def = 0;
};
}  // namespace

// Brings the sliders, the stored settings and the camera into agreement: each control's range is
// read, a value chosen, shown on the slider and written back. Without a main camera it returns
// early and leaves cameraChanged set, so a later call still takes the new camera's defaults.
void MainWindow::cameraControlsFromDriver(bool scanLayout)
{
    if (!scene || scene->mainCameraIndex == -1)
        return;
    capture::CaptureManager &cam = scene->capture;
    const int index = scene->mainCameraIndex;
    // 0 stands for "use the driver's step". With a driver step of 8 the slider moves by 8 in the
    // scan layout and by 1 otherwise.
    const int stepOverride = scanLayout ? 0 : 1;
    auto applyRange = [stepOverride](QSlider *slider, const Range &r) {
        slider->setRange(int(r.min), int(r.max));
        const int step = stepOverride ? stepOverride : int(r.step);
        slider->setSingleStep(step);
        slider->setPageStep(step);
    };

    Range r;
    // A control the camera does not report is skipped whole: its slider and stored value stay as
    // they were.
    if (cam.readCameraControl(index, presenter::kControlExposure, r.min, r.max, r.step, r.current, r.flags, r.def)) {
        // The projection layout keeps the stored exposure of a changed camera.
        if (cameraChanged && scanLayout) {
            config.Info25 = int(r.def);
            config.Info24 = true;
        }
        // The range must be set before the value, because QSlider clamps to its current range: on
        // the default 0 to 99 an exposure of -6 would end up as 0.
        applyRange(exposureSlider, r);
        exposureSlider->setValue(config.Info25);
        autoExposureCheck->setChecked(config.Info24);
        cam.writeCameraControl(index, presenter::kControlExposure, config.Info25, config.Info24 ? presenter::kFlagAuto : presenter::kFlagManual, false);
    }
    struct Picture {
        long property;
        QSlider *slider;
        int *stored;
    };
    // Each row ties a driver property to its slider and stored setting. The setting is held by
    // pointer so that the loop can change config itself.
    const Picture pictures[] = {{presenter::kPropBrightness, brightnessSlider, &config.Info27},
                                {presenter::kPropContrast, contrastSlider, &config.Info28},
                                {presenter::kPropSaturation, saturationSlider, &config.Info29}};
    for (const Picture &p : pictures) {
        Range pr;
        if (!cam.readPictureControl(index, p.property, pr.min, pr.max, pr.step, pr.current, pr.flags, pr.def))
            continue;
        // A changed camera's default goes in before the -1 test below. With -1 stored, a default
        // of 128 and a current value of 90, a changed camera gets 128 and an unchanged one 90.
        if (cameraChanged)
            *p.stored = int(pr.def);
        applyRange(p.slider, pr);
        // -1: never set; the camera keeps its own value.
        if (*p.stored == -1)
            *p.stored = int(pr.current);
        p.slider->setValue(*p.stored);
        // Tied to brightness so that the button appears once, and only for a camera that reports
        // that property. It starts unchecked, the state SwitchVideoSetting passes on as hidden
        // controls.
        if (p.property == presenter::kPropBrightness && scanLayout) {
            videoSetButton->show();
            videoSetButton->setChecked(false);
        }
        cam.writePictureControl(index, p.property, *p.stored, 0, false);
    }
    // Defaults are taken over once per camera change; later calls apply the stored values.
    cameraChanged = false;
}

// Switches between automatic and manual exposure. The stored value goes along with either flag,
// and the slider can be moved only in manual mode, with or without a camera.
void MainWindow::ExposureChanged(int state)
{
    config.Info24 = state != Qt::Unchecked;
    if (scene && scene->mainCameraIndex != -1)
        scene->capture.writeCameraControl(scene->mainCameraIndex, presenter::kControlExposure, config.Info25,
                                          config.Info24 ? presenter::kFlagAuto : presenter::kFlagManual, false);
    exposureSlider->setEnabled(!config.Info24);
}

// Writes the value with the manual flag but leaves Info24 alone; ExposureChanged keeps the slider
// disabled while automatic exposure is on.
void MainWindow::ExposureValChanged(int value)
{
    config.Info25 = value;
    if (scene && scene->mainCameraIndex != -1)
        scene->capture.writeCameraControl(scene->mainCameraIndex, presenter::kControlExposure, value, presenter::kFlagManual, false);
    exposureValueLabel->setText(QString::number(value));
}

// The value is stored even with no camera open, so cameraControlsFromDriver can apply it later,
// unless a changed camera's default replaces it. Contrast and saturation work the same way.
void MainWindow::BrightnessValChanged(int value)
{
    config.Info27 = value;
    if (scene && scene->mainCameraIndex != -1)
        scene->capture.writePictureControl(scene->mainCameraIndex, presenter::kPropBrightness, value, 0, false);
}

void MainWindow::ContrastValChanged(int value)
{
    config.Info28 = value;
    if (scene && scene->mainCameraIndex != -1)
        scene->capture.writePictureControl(scene->mainCameraIndex, presenter::kPropContrast, value, 0, false);
}

void MainWindow::SaturationValChanged(int value)
{
    config.Info29 = value;
    if (scene && scene->mainCameraIndex != -1)
        scene->capture.writePictureControl(scene->mainCameraIndex, presenter::kPropSaturation, value, 0, false);
}

// Puts brightness, contrast and saturation back to the driver's defaults; exposure is not touched.
// A property the camera does not report keeps its stored value.
void MainWindow::ResetVideoParam()
{
    if (!scene || scene->mainCameraIndex == -1)
        return;
    struct Picture {
        long property;
        QSlider *slider;
        int *stored;
    };
    const Picture pictures[] = {{presenter::kPropBrightness, brightnessSlider, &config.Info27},
                                {presenter::kPropContrast, contrastSlider, &config.Info28},
                                {presenter::kPropSaturation, saturationSlider, &config.Info29}};
    for (const Picture &p : pictures) {
        Range r;
        if (!scene->capture.readPictureControl(scene->mainCameraIndex, p.property, r.min, r.max, r.step, r.current,
                                               r.flags, r.def))
            continue;
        *p.stored = int(r.def);
        p.slider->setValue(*p.stored);
        // Written explicitly because QSlider emits no valueChanged when it already stands at the
        // value.
        scene->capture.writePictureControl(scene->mainCameraIndex, p.property, *p.stored, 0, false);
    }
}

void MainWindow::SwitchVideoSetting()
{
    setCameraControlsVisible(videoSettingWidgets(), videoSetButton->isChecked());
}

// Closes and reopens the main camera, in that order, and only in scan mode.
void MainWindow::VideoSpeedChanged()
{
    if (workMode != ScanMode || !scene)
        return;
    scene->closeCamara0();
    scene->openCamara0();
}

void MainWindow::act_VideoSet()
{
    if (scene)
        scene->showCameraPropertyPages();
}

void MainWindow::PIP_switch()
{
    if (action(QStringLiteral("camera2Act"))->isChecked())
        scene->openCamara1();
    else
        scene->closeCamara1();
}

void MainWindow::LockVideo()
{
    // The frame pump reads the action's check state.
}

QGraphicsView *MainWindow::recordView()
{
    return view;
}

void MainWindow::setRecordStatusText(const QString &text)
{
    if (QWidget *label = barWidget(QStringLiteral("scanRunLabel")))
        qobject_cast<QLabel *>(label)->setText(text);
}

void MainWindow::setRecordRateText(const QString &text)
{
    // Beside the status text while recording; gone when it ends.
    auto *label = qobject_cast<QLabel *>(barWidget(QStringLiteral("frameRateLabel")));
    // The label is made at the first text that is not empty and entered in widgets_ under its
    // object name, so that later calls find it instead of adding another.
    if (!label) {
        if (text.isEmpty())
            return;
        label = new QLabel(mainStatusBar);
        label->setObjectName(QStringLiteral("frameRateLabel"));
        widgets_.insert(label->objectName(), label);
        mainStatusBar->addWidget(label);
    }
    label->setText(text.isEmpty() ? QString() : tr("%1 fps").arg(text));
    label->setVisible(!text.isEmpty());
}

// One toggle for both directions: whether the scene is recording decides between stopping and
// starting.
void MainWindow::start_Record()
{
    QAction *record = action(QStringLiteral("startRecordAct"));
    const QStringList controls = controlsDisabledWhileRecording();
    auto setControls = [&](bool enabled) {
        // Each name is tried as an action first, then as a bar widget; a name that is neither is
        // passed over.
        for (const QString &name : controls) {
            if (QAction *a = action(name))
                a->setEnabled(enabled);
            else if (QWidget *w = barWidget(name))
                w->setEnabled(enabled);
        }
    };
    if (scene->isRecording()) {
        record->setIcon(QIcon(QStringLiteral(":/images/record.png")));
        record->setToolTip(tr("Start Record"));
        setRecordText(record, tr("Start Record"));
        scene->stopRecord();
        setControls(true);
        return;
    }
    // A camera showing pictures that still cannot record: the folder or the
    // disk refused the file.
    const bool showing = scene->cameraRunning[0] && scene->firstFrameShown;
    // The icon, texts and controls change only after a successful start, so a refusal leaves them
    // as they were. Before the first frame has been shown it also passes without a message.
    if (!scene->startRecord()) {
        if (showing)
            services_.prompter->warning(this, tr("Warnning"),
                                        tr("The recording could not be started in %1.").arg(currentFolderPath()));
        return;
    }
    record->setIcon(QIcon(QStringLiteral(":/images/end.png")));
    record->setToolTip(tr("Stop Record"));
    setRecordText(record, tr("Stop Record"));
    setControls(false);
    QAction *select = action(QStringLiteral("selectAct"));
    // setChecked does not emit triggered, so act_SeletArea is called by hand, as in twoSidedMode.
    if (select->isChecked()) {
        select->setChecked(false);
        act_SeletArea();
    }
}

// Without the isRecording test, a call while nothing records would start a recording.
void MainWindow::stop_Record()
{
    // The same toggle: the action and the controls come back with the stop.
    if (scene->isRecording())
        start_Record();
}

// Arrives queued (see wireCapture), so the recording may already have ended; stop_Record then does
// nothing and the message still appears.
void MainWindow::recordingFailed(const QString &why)
{
    stop_Record();
    services_.prompter->warning(this, tr("Warnning"), tr("The recording failed: %1").arg(why));
}

// Only the timer stops. scanRunActive and scanRunCount stay, so a run paused after 3 of 10 pages
// goes on with the fourth.
void MainWindow::act_Pause()
{
    if (!scanRunActive)
        return;
    scanTimer.stop();
    action(QStringLiteral("continueAct"))->setEnabled(true);
    action(QStringLiteral("pauseAct"))->setEnabled(false);
}

void MainWindow::act_Play()
{
    if (!scanRunActive)
        return;
    // Without an argument the timer reuses the interval snapToPic gave it and counts it from the
    // beginning: at 5 seconds, the next page comes 5 seconds after continuing.
    scanTimer.start();
    action(QStringLiteral("continueAct"))->setEnabled(false);
    action(QStringLiteral("pauseAct"))->setEnabled(true);
}

// Ends a timed or an automatic run. TimerScan calls it when the page count is reached and
// snapToPic when a save fails; with no run active it does nothing.
void MainWindow::act_Stop()
{
    if (!scanRunActive)
        return;
    // Must be cleared before startOutlineThread, which sets the motion test from Info39 and this
    // flag; left true, the thread would go on asking for captures.
    scanRunActive = false;
    if (config.Info22)
        scanTimer.stop();
    else if (workMode == ScanMode && (config.Info17 || config.Info18))
        startOutlineThread();  // deskew and cut after scanning still need the outline: only the motion test ends
    else
        stopOutlineThread();
    // Undoes showRunBar: the run bar goes, and the full-screen bar, if there is one, or else the
    // main tool bar returns with the mode bar.
    scanRunToolBar->hide();
    if (fullScreenBar)
        fullScreenBar->show();
    else
        mainToolBar->show();
    modeToolBar->show();
}

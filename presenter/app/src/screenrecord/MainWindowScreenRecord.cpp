// The main window's screen recording through the outside recorder: start and
// stop (start_Record toggles), the frame around the area, the controls locked
// meanwhile, and the report once the file is written.
#include "pictor/MainWindowScreenRecord.h"

#include "pictor/MainWindow.h"
#include "pictor/ModeTables.h"
#include "pictor/NavigationDialog.h"
#include "pictor/QMyView.h"
#include "pictor/RecordAreaBox.h"
#include "pictor/RecordAreaRules.h"

#include "platform/FileManager.h"
#include "platform/ProcessLauncher.h"
#include "platform/Prompter.h"
#include "platform/UserFolders.h"

#include <QAbstractButton>
#include <QAction>
#include <QAudioDeviceInfo>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

void MainWindow::buildScreenRecord()
{
    screenRecord = new MainWindowScreenRecord(*this);
}

// Toggles on screenRecording: with the flag down the area goes to start(), with it up the area is
// ignored and the recording stops. While screenRecord is null the call does nothing.
void MainWindow::start_Record(QRect area)
{
    if (!screenRecord)
        return;
    if (!screenRecording)
        screenRecord->start(area);
    else
        screenRecord->stop();
}

void MainWindow::stop_Record() {}

MainWindowScreenRecord::MainWindowScreenRecord(MainWindow &window) : QObject(&window), w(window)
{
    setObjectName(QStringLiteral("screenRecord"));
    recording::ScreenRecorderSettings settings = recording::ScreenRecorderSettings::fromEnvironment();
    const QString temp = w.services.folders ? w.services.folders->workTempDir() : platform::workTempDir();
    settings.logFolder = temp;
    platform::ProcessLauncher *launcher = w.services.launcher;
    // A launcher from the services is used when there is one; otherwise this object makes its own
    // and keeps it in ownLauncher_, so that it outlasts the constructor.
    if (!launcher) {
        ownLauncher_ = std::make_unique<platform::ProcessLauncher>();
        launcher = ownLauncher_.get();
    }
    session_ = std::make_unique<recording::ScreenRecording>(*launcher, settings, this);
    box_ = std::make_unique<RecordAreaBox>();
    connect(session_.get(), &recording::ScreenRecording::startFailed, this,
            &MainWindowScreenRecord::restoreAfterFailedStart);
    connect(session_.get(), &recording::ScreenRecording::finished, this, &MainWindowScreenRecord::finishStop);
    connect(&panelTimer_, &QTimer::timeout, this, [this] {
        if (NavigationDialog *panel = navigationPanel())
            panel->RefreshRecordBtn();
    });
}

MainWindowScreenRecord::~MainWindowScreenRecord() = default;

// A set variable wins even when its value is empty, and an empty name makes start() record without
// sound.
QString MainWindowScreenRecord::soundInputName() const
{
    if (qEnvironmentVariableIsSet("SUITE_RECORDER_SOUND_DEVICE"))
        return qEnvironmentVariable("SUITE_RECORDER_SOUND_DEVICE");
    return QAudioDeviceInfo::defaultInputDevice().deviceName();
}

NavigationDialog *MainWindowScreenRecord::navigationPanel() const
{
    return w.navigationPanel;
}

QAbstractButton *MainWindowScreenRecord::panelRecordButton() const
{
    QWidget *panel = navigationPanel();
    return panel ? panel->findChild<QAbstractButton *>(QStringLiteral("btnRecordVideo")) : nullptr;
}

// Locks the scan, area, two-sided, settings and mode controls for the length of a recording.
// start() turns them off; finishStop() or restoreAfterFailedStart() turns them on again. Null
// entries are skipped.
void MainWindowScreenRecord::setControlsEnabled(bool enabled)
{
    for (QAction *action : {w.colorScanAct, w.negativeScanAct, w.grayScanAct, w.bwScanAct, w.selectAreaBarAct,
                            w.twoSidedAct, w.settingsBarAct})
        if (action)
            action->setEnabled(enabled);
    for (QPushButton *button : {w.manageModeBtn, w.editModeBtn})
        if (button)
            button->setEnabled(enabled);
}

// Prepares the window, the file names and the sound device, then hands the job to the session. The
// icon, frame, locks and flag set here are undone by restoreAfterFailedStart() if the recorder
// refuses, or by stop() and finishStop() after a recording, so a new change here needs its reverse
// there.
void MainWindowScreenRecord::start(const QRect &requested)
{
    if (session_->isBusy())
        return;  // a stop is still saving
    // The null rectangle stands for the whole screen.
    const QRect screen = w.services.screen ? w.services.screen->geometry() : w.screenRect;
    // A valid request is taken as it is, so the caller must already have shaped it, as
    // RecordSelectDialog does with recordAreaFor. The whole-screen case gets its margin and even
    // size here.
    const QRect area = requested.isValid() ? requested : pictor::recordAreaFor(screen, screen);
    area_ = area;
    if (w.startRecordAct) {
        w.startRecordAct->setIcon(QIcon(QStringLiteral(":/images/end.png")));
        w.startRecordAct->setToolTip(MainWindow::tr("Stop Record"));
        w.startRecordAct->setText(MainWindow::tr("Stop Record"));
    }
    // The frame's outer edge lies 3 pixels outside the area on each side: columns 100 to 739 give
    // a frame from 97 to 742.
    box_->setGeometry(QRect(QPoint(area.left() - 3, area.top() - 3), QPoint(area.right() + 3, area.bottom() + 3)));
    box_->show();
    box_->setBlinking(true);
    setControlsEnabled(false);
    // setChecked() does not emit clicked, so the slot is called by hand, after the button's state
    // has changed.
    if (w.selectAreaBtn && w.selectAreaBtn->isChecked()) {
        w.selectAreaBtn->setChecked(false);
        w.act_SeletArea();
    }

    extension_ = recording::recordExtensionFor(w.config.T1, extension_);
    const QDateTime now = w.services.clock ? w.services.clock->now() : QDateTime::currentDateTime();
    const QString folder = w.workFolder.isEmpty() ? w.saveFolder : w.workFolder;
    // The name stamp is the time of day alone: a start at 14:05:09 passes "140509".
    filePath_ = recording::recordFilePathFor(folder, now.toString(QStringLiteral("hhmmss")), extension_);
    const recording::RecordFiles files = recording::recordFilesFor(filePath_, extension_);
    videoTempPath_ = files.videoTemp;
    wavPath_ = files.wav;

    const QString device = soundInputName();
    if (device.isEmpty())
        prompterOf(w.services).warning(&w, MainWindow::tr("Warning"), MainWindow::tr("Can't find microphone device,the audio will be ignored!"));
    // Only the device is changed, on a copy of the session's settings, so the log folder set in
    // the constructor is kept.
    recording::ScreenRecorderSettings settings = session_->settings();
    settings.soundDevice = device;
    session_->setSettings(settings);

    // The flag is up before the recorder starts: a refusal takes it down again.
    w.screenRecording = true;
    // Sound is asked for only when the Rec Audio choice is on and a device was found. On a refusal
    // the startFailed signal runs restoreAfterFailedStart(); returning here keeps the panel timer
    // from starting.
    if (!session_->start({area, filePath_, extension_, w.config.Info37 && !device.isEmpty()}))
        return;
    if (QAbstractButton *button = panelRecordButton())
        button->setChecked(false);
    panelTimer_.start(1000);
}

// Undoes start() when the recorder could not be started. The warning comes last, so the window is
// back to normal before the message appears.
void MainWindowScreenRecord::restoreAfterFailedStart(const QString &reason)
{
    if (!w.screenRecording)
        return;  // a refused second start changes nothing
    w.screenRecording = false;
    box_->setBlinking(false);
    box_->hide();
    setControlsEnabled(true);
    if (w.startRecordAct) {
        w.startRecordAct->setIcon(QIcon(QStringLiteral(":/images/record.png")));
        w.startRecordAct->setToolTip(MainWindow::tr("Start Record"));
        w.startRecordAct->setText(MainWindow::tr("Start Record"));
    }
    if (QAbstractButton *button = panelRecordButton()) {
        button->setChecked(false);
        button->setText(MainWindow::tr("Record"));
    }
    prompterOf(w.services).warning(&w, MainWindow::tr("Warning"), reason);
}

// Does the visible half of stopping at once and leaves the rest to finishStop(), which runs on the
// session's finished signal. Until then the controls stay locked and the panel's record button is
// disabled.
void MainWindowScreenRecord::stop()
{
    box_->setBlinking(false);
    box_->hide();
    if (QAbstractButton *button = panelRecordButton())
        button->setEnabled(false);
    if (pictor::QMyView *view = w.paneViews[0])
        view->zoomTip().showMessage(MainWindow::tr("Saving video file... Please wait! don't do any thing!"));
    // With the flag down, another start_Record call goes to start(), where isBusy() turns it away
    // while the file is being saved.
    w.screenRecording = false;
    if (w.startRecordAct) {
        w.startRecordAct->setIcon(QIcon(QStringLiteral(":/images/record.png")));
        w.startRecordAct->setText(MainWindow::tr("Start Record"));
        w.startRecordAct->setToolTip(MainWindow::tr("Start Record"));
    }
    // Last, so that if finished is emitted inside this call, finishStop() unlocks the controls
    // after the steps above and not before them.
    session_->stop();
}

// Steps that stop() has done are repeated here, because stop() may not have run before this.
void MainWindowScreenRecord::finishStop(const recording::ScreenRecordResult &result)
{
    // Also the end of a grab that stopped by itself.
    w.screenRecording = false;
    box_->setBlinking(false);
    box_->hide();
    if (w.startRecordAct) {
        w.startRecordAct->setIcon(QIcon(QStringLiteral(":/images/record.png")));
        w.startRecordAct->setText(MainWindow::tr("Start Record"));
        w.startRecordAct->setToolTip(MainWindow::tr("Start Record"));
    }
    setControlsEnabled(true);
    // These three are not in setControlsEnabled(); they are turned on whatever their state was
    // before.
    for (QAction *action : {w.fullScreenBarAct, w.turnLeftBarAct, w.turnRightBarAct})
        if (action)
            action->setEnabled(true);
    QAbstractButton *button = panelRecordButton();
    if (button) {
        button->setText(MainWindow::tr("Record"));
        button->setChecked(false);
    }
    panelTimer_.stop();
    if (pictor::QMyView *view = w.paneViews[0])
        view->zoomTip().hide();
    if (button)
        button->setEnabled(true);
    // The projection's bars come back in the modes that have them; the scan,
    // manage and edit layouts keep their own bars and status bar.
    const pictor::ModeBars *bars = pictor::modeBars(w.currentWorkMode());
    if (bars && bars->drawingSet) {
        w.ShowProjectionBottomBar(true);
        w.ShowProjectionRightBar(true);
    }
    if (QWidget *panel = navigationPanel())
        panel->show();
    reportResult(result);
}

// Cancelled is silent, failure ends with a warning, and a video saved without sound gives a
// warning and then still goes on to the question at the end.
void MainWindowScreenRecord::reportResult(const recording::ScreenRecordResult &result)
{
    using Result = recording::ScreenRecordResult;
    platform::Prompter &prompter = prompterOf(w.services);
    if (result.outcome == Result::Cancelled)
        return;
    // A result that claims success but has no file on disk is reported as a failure.
    if (result.outcome == Result::Failed || !QFileInfo::exists(result.file)) {
        QString message = MainWindow::tr("The recording failed: no file was saved.");
        if (!result.detail.isEmpty())
            message += QLatin1Char('\n') + result.detail;
        if (!result.keptSound.isEmpty())
            message += QLatin1Char('\n') + MainWindow::tr("The sound was kept at ") + result.keptSound;
        prompter.warning(&w, MainWindow::tr("Warning"), message);
        return;
    }
    filePath_ = result.file;
    if (result.outcome == Result::SavedWithoutSound) {
        QString message = result.detail + QLatin1Char('\n') + MainWindow::tr("The video was saved without sound at ") + result.file;
        if (!result.keptSound.isEmpty() && QFileInfo::exists(result.keptSound))
            message += QLatin1Char('\n') + MainWindow::tr("The sound was kept at ") + result.keptSound;
        prompter.warning(&w, MainWindow::tr("Warning"), message);
    }
    platform::MessageRequest ask;
    ask.icon = platform::MessageIcon::Question;
    ask.parent = &w;
    ask.title = MainWindow::tr("Record finished!");
    ask.text = MainWindow::tr("Record finished, Open the file now? file saved at ") + result.file;
    // Apply only lends its button value to Open Folder; the shown labels come from buttonTexts.
    ask.buttons = QMessageBox::Open | QMessageBox::Apply | QMessageBox::Cancel;
    ask.defaultButton = QMessageBox::Open;
    ask.buttonTexts = {{QMessageBox::Open, MainWindow::tr("Open File")},
                       {QMessageBox::Apply, MainWindow::tr("Open Folder")},
                       {QMessageBox::Cancel, MainWindow::tr("Cancel")}};
    const QMessageBox::StandardButton answer = prompter.ask(ask);
    if (answer == QMessageBox::Open)
        QDesktopServices::openUrl(QUrl::fromLocalFile(result.file));
    else if (answer == QMessageBox::Apply)
        platform::revealInFileManager(result.file);
}

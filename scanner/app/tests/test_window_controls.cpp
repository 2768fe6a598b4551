// The scanner window's controls offscreen: the camera picture controls on the
// virtual camera, the scan settings panel and its dialog, the about box, the
// save question and the language change.
#include "WindowFixture.h"

#include "scanner/DiagramScene.h"
#include "scanner/DialogAbout.h"
#include "scanner/ModeTables.h"
#include "scanner/OptionDlg.h"
#include "scanner/Startup.h"
#include "scanner/SystemSetting.h"

#include "scanner_core/FindLunKuoThread.h"

#include "capture/VirtualCamera.h"

#include "platform/SuiteInstance.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <linux/videodev2.h>

using namespace scanner;
using scanner_test::waitFor;

namespace {

// The start value lies outside every control range tested here, so if controlValue leaves it
// untouched, the comparison fails instead of passing by chance.
long virtualControl(int index, uint32_t id)
{
    long value = -99999;
    capture::VirtualCamera::controlValue(index, id, value);
    return value;
}

// A key that was never written gives an invalid QVariant, which reads as 0 through toInt() and as
// empty text through toString().
QVariant storedKey(const QString &file, const QString &key)
{
    QSettings ini(file, QSettings::IniFormat);
    return ini.value(QStringLiteral("Config/") + key);
}

}  // namespace

TEST(ScannerCameraControls, SlidersAndAutoExposureReachTheVirtualCamera)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    w->show();
    DiagramScene *scene = w->cameraScene();
    // The device checks below ask for virtual camera 0, so the scene has to be using that one.
    ASSERT_EQ(scene->mainCameraIndex, 0);
    // The camera opens asynchronously, so the loop must turn until a frame has arrived before the
    // controls are tried.
    ASSERT_TRUE(waitFor([&] { return scene->firstFrameShown; }, 10000));
    // The first scan layout with a camera other than the recorded one stored
    // the driver's defaults, automatic exposure on.
    EXPECT_FALSE(w->isCameraChanged());
    // These are the same 0, 32 and 64 that "Default" restores on the device further down.
    EXPECT_EQ(w->settingsRecord().Info27, 0);
    EXPECT_EQ(w->settingsRecord().Info28, 32);
    EXPECT_EQ(w->settingsRecord().Info29, 64);
    EXPECT_TRUE(w->settingsRecord().Info24);

    // "Video Set" shows the controls.
    auto *videoSet = qobject_cast<QToolButton *>(w->barWidget("videoSetButton"));
    ASSERT_TRUE(videoSet->isVisible());
    // click() acts as a user's press would and also toggles: this one opens the controls, the one
    // at the end of the test closes them.
    videoSet->click();
    for (const QString &name : videoSettingWidgets())
        EXPECT_TRUE(w->barWidget(name)->isVisible()) << name.toStdString();

    auto *brightness = qobject_cast<QSlider *>(w->barWidget("brightnessSlider"));
    EXPECT_EQ(brightness->minimum(), -64);
    EXPECT_EQ(brightness->maximum(), 64);
    // One slider move has to reach two places, the device's control and the settings record, so
    // both are read back.
    brightness->setValue(20);
    EXPECT_EQ(virtualControl(0, V4L2_CID_BRIGHTNESS), 20);
    EXPECT_EQ(w->settingsRecord().Info27, 20);
    qobject_cast<QSlider *>(w->barWidget("contrastSlider"))->setValue(40);
    EXPECT_EQ(virtualControl(0, V4L2_CID_CONTRAST), 40);
    qobject_cast<QSlider *>(w->barWidget("saturationSlider"))->setValue(100);
    EXPECT_EQ(virtualControl(0, V4L2_CID_SATURATION), 100);

    // "Auto" off: manual exposure, slider enabled; moving it stays manual.
    auto *autoCheck = qobject_cast<QCheckBox *>(w->barWidget("autoExposureCheck"));
    auto *exposure = qobject_cast<QSlider *>(w->barWidget("exposureSlider"));
    // While exposure is automatic the slider is locked, and only switching "Auto" off unlocks it.
    EXPECT_FALSE(exposure->isEnabled());
    EXPECT_EQ(virtualControl(0, V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_APERTURE_PRIORITY);
    autoCheck->click();
    EXPECT_TRUE(exposure->isEnabled());
    EXPECT_FALSE(w->settingsRecord().Info24);
    EXPECT_EQ(virtualControl(0, V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_MANUAL);
    // One above the minimum stays in range whatever limits the driver reports.
    exposure->setValue(exposure->minimum() + 1);
    EXPECT_EQ(virtualControl(0, V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_MANUAL);
    EXPECT_EQ(qobject_cast<QLabel *>(w->barWidget("exposureValueLabel"))->text(),
              QString::number(exposure->minimum() + 1));
    // Kept so that the later check can show that neither "Auto" nor "Default" changes the stored
    // exposure.
    const int exposureValue = w->settingsRecord().Info25;
    autoCheck->click();
    EXPECT_EQ(virtualControl(0, V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_APERTURE_PRIORITY);
    EXPECT_FALSE(exposure->isEnabled());

    // "Default": picture controls back to the driver's defaults, exposure kept.
    qobject_cast<QToolButton *>(w->barWidget("defaultButton"))->click();
    EXPECT_EQ(virtualControl(0, V4L2_CID_BRIGHTNESS), 0);
    EXPECT_EQ(virtualControl(0, V4L2_CID_CONTRAST), 32);
    EXPECT_EQ(virtualControl(0, V4L2_CID_SATURATION), 64);
    // The slider has to follow the device back, or the panel would show 20 while the camera uses
    // 0.
    EXPECT_EQ(brightness->value(), 0);
    EXPECT_EQ(w->settingsRecord().Info25, exposureValue);

    videoSet->click();
    for (const QString &name : videoSettingWidgets())
        EXPECT_FALSE(w->barWidget(name)->isVisible()) << name.toStdString();
}

TEST(ScannerCameraControls, LaterStartsKeepTheStoredValues)
{
    WindowFixture fx;
    {
        auto w = fx.makeWindow();
        w->show();
        ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown; }, 10000));
        qobject_cast<QSlider *>(w->barWidget("brightnessSlider"))->setValue(-30);
    }
    auto w = fx.makeWindow();
    // The recorded camera is the one found again, so the driver's defaults must not replace the
    // stored -30.
    EXPECT_FALSE(w->isCameraChanged());
    EXPECT_EQ(w->settingsRecord().Info27, -30);
    EXPECT_EQ(qobject_cast<QSlider *>(w->barWidget("brightnessSlider"))->value(), -30);
    EXPECT_EQ(virtualControl(0, V4L2_CID_BRIGHTNESS), -30);
}

TEST(ScannerCameraControls, SpeedChangeReopensOnlyInScanMode)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    w->show();
    DiagramScene *scene = w->cameraScene();
    ASSERT_TRUE(waitFor([&] { return scene->firstFrameShown; }, 10000));
    auto *speed = qobject_cast<QComboBox *>(w->barWidget("speedCombo"));
    EXPECT_TRUE(scene->preferMjpg);
    // Index 0 is the choice without MJPG and index 1 the one with it. The flag shows the format of
    // the last opening, not the combo's current choice.
    speed->setCurrentIndex(0);
    EXPECT_FALSE(scene->preferMjpg);  // reopened without MJPG
    EXPECT_TRUE(scene->cameraRunning[0]);
    // Leaving scan mode stops the camera, so the next speed change has nothing to reopen.
    qobject_cast<QPushButton *>(w->barWidget("manageModeButton"))->click();
    speed->setCurrentIndex(1);
    EXPECT_FALSE(scene->cameraRunning[0]);
    EXPECT_FALSE(scene->preferMjpg);  // not reopened
}

TEST(ScannerCameraControls, ScanRunCommandsNeedARun)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    // Without a run, pausing and stopping must do nothing. Had the pause taken effect, the enabled
    // states checked below could have changed.
    w->action("pauseAct")->trigger();
    w->action("stopAct")->trigger();
    EXPECT_TRUE(w->action("pauseAct")->isEnabled());
    EXPECT_TRUE(w->action("continueAct")->isEnabled());
}

TEST(ScannerCameraControls, PauseKeepsTheRunAndStopKeepsTheOutlineTheAfterScanStepsNeed)
{
    // A timed or automatic run with deskew or cut after scanning (or neither):
    // pausing a timed run keeps its page count and interval; stopping ends
    // the run, and the page outline goes on only where those steps want it.
    struct Row {
        const char *name;
        bool timed;
        // Name of the settings key that switches the step on, or null when the run has none.
        const char *afterScanKey;
        bool outlineKept;
    };
    const Row rows[] = {{"automatic", false, nullptr, false},
                        {"automatic, deskew", false, "Info17", true},
                        {"automatic, cut", false, "Info18", true},
                        {"timed, deskew", true, "Info17", true},
                        {"timed", true, nullptr, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new fixture for each row keeps a key written for one row from reaching the next.
        WindowFixture fx;
        // The key has to be in the file before makeWindow, because the window takes its settings
        // from there. The block destroys the QSettings object first, which flushes the value.
        if (row.afterScanKey) {
            QSettings ini(AppConfig::defaultFilePath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Config/") + row.afterScanKey, true);
        }
        auto w = fx.makeWindow();
        w->show();
        // Waits for the action as well as the frame, since trigger() does nothing on a disabled
        // action.
        ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown && w->action("colorScanAct")->isEnabled(); },
                            10000));
        scanner::SystemSetting *panel = w->optionsDialog()->panel();
        (row.timed ? panel->timerScanCheck : panel->autoScanCheck)->setChecked(true);
        w->action("colorScanAct")->trigger();
        ASSERT_TRUE(w->isScanRunActive());
        if (row.timed) {
            // The record holds seconds and the timer milliseconds, so a stored 3 gives an interval
            // of 3000.
            const int interval = w->scanRunTimer().interval();
            EXPECT_EQ(interval, w->settingsRecord().Info13 * 1000);
            w->action("pauseAct")->trigger();
            // Pausing stops only the timer. The run itself stays active, which is what lets
            // "continue" resume it with the same interval and page count.
            EXPECT_FALSE(w->scanRunTimer().isActive());
            EXPECT_TRUE(w->isScanRunActive());
            EXPECT_EQ(w->scanRunPages(), 0);
            w->action("continueAct")->trigger();
            EXPECT_TRUE(w->scanRunTimer().isActive());
            EXPECT_EQ(w->scanRunTimer().interval(), interval);
            EXPECT_EQ(w->scanRunPages(), 0);
        } else {
            // An automatic run has no timer to drive it and relies on the outline thread's motion
            // test instead.
            EXPECT_TRUE(w->outlineThread()->motionTest());
        }
        w->action("stopAct")->trigger();
        EXPECT_FALSE(w->isScanRunActive());
        EXPECT_FALSE(w->scanRunTimer().isActive());
        EXPECT_FALSE(w->outlineThread()->motionTest());
        // A plain timed run matches neither branch, so the outline thread's state is left open for
        // it.
        if (row.outlineKept) {
            EXPECT_FALSE(w->outlineThread()->stopRequested());
            EXPECT_TRUE(w->outlineThread()->isRunning());
        } else if (!row.timed) {
            EXPECT_TRUE(w->outlineThread()->stopRequested());
        }
    }
}

TEST(ScannerWindowEvents, DestructionClosesTheCamerasBeforeTheSettingsAreWritten)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    w->show();
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown; }, 10000));
    qobject_cast<QSlider *>(w->barWidget("brightnessSlider"))->setValue(-20);
    const QString file = AppConfig::defaultFilePath();
    bool sceneGone = false;
    QVariant storedWhenTheSceneWent;
    // The lambda runs inside w.reset(), at the moment the scene goes, and notes what the file
    // holds then. Its captured locals are declared before the reset and so are still alive.
    QObject::connect(w->cameraScene(), &QObject::destroyed, [&] {
        sceneGone = true;
        storedWhenTheSceneWent = storedKey(file, QStringLiteral("Info27"));
    });
    w.reset();
    ASSERT_TRUE(sceneGone);
    // Not yet -20 when the scene goes but -20 after the reset: the settings are written between
    // the two. If the file were written first, this check would fail.
    EXPECT_NE(storedWhenTheSceneWent.toInt(), -20);
    EXPECT_EQ(storedKey(file, QStringLiteral("Info27")).toInt(), -20);
}

TEST(ScannerProgramFolder, CaptureSoundComesFromTheProgramsFolderOrTheBuiltInOne)
{
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    // The override applies to the whole process, so the last line of the test takes it back for
    // the tests that follow.
    platform::setProgramDirOverride(programs.path());
    // None in the folder: the built-in sound, which is there.
    EXPECT_EQ(shutterSoundFile(), QStringLiteral(":/scansound.wav"));
    // A resource that does not exist would report size 0, so this also proves that the built-in
    // sound was linked in.
    EXPECT_TRUE(QFile(shutterSoundFile()).size() > 44);
    // One in the folder: that file by its absolute path, whatever the working folder.
    QFile own(programs.filePath(QStringLiteral("scansound.wav")));
    // An empty file is enough: its presence decides the choice, not its content.
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    EXPECT_EQ(shutterSoundFile(), programs.filePath(QStringLiteral("scansound.wav")));
    EXPECT_TRUE(QFileInfo(shutterSoundFile()).isAbsolute());
    platform::setProgramDirOverride(QString());
}

// Each test runs once per build with its own fixture object. The window is a local of the test
// body, so it is destroyed before the fx member it was made from.
class ScanSettingsPanel : public ::testing::TestWithParam<VariantKind> {
protected:
    WindowFixture fx;
};

TEST_P(ScanSettingsPanel, TimerAndAutoScanningExcludeEachOther)
{
    auto w = fx.makeWindow(Variant::of(GetParam()));
    scanner::SystemSetting *p = w->optionsDialog()->panel();
    EXPECT_FALSE(p->timerScanCheck->isChecked());
    EXPECT_FALSE(p->autoScanCheck->isChecked());
    // The casts give the list one element type, as the fields are of different widget classes.
    for (QWidget *f : {static_cast<QWidget *>(p->pagesSpin), static_cast<QWidget *>(p->intervalSpin),
                       static_cast<QWidget *>(p->pagesLabel), static_cast<QWidget *>(p->intervalLabel)})
        EXPECT_FALSE(f->isEnabled());
    // Automatic scanning goes on first, so that checking the timer has something to switch off.
    p->autoScanCheck->setChecked(true);
    p->timerScanCheck->setChecked(true);
    EXPECT_FALSE(p->autoScanCheck->isChecked());
    // The record must follow both boxes, including the one switched off by the program. Otherwise
    // both kinds of run would be stored as on.
    EXPECT_TRUE(w->settingsRecord().Info22);
    EXPECT_FALSE(w->settingsRecord().Info39);
    for (QWidget *f : {static_cast<QWidget *>(p->pagesSpin), static_cast<QWidget *>(p->intervalSpin),
                       static_cast<QWidget *>(p->pagesLabel), static_cast<QWidget *>(p->intervalLabel)})
        EXPECT_TRUE(f->isEnabled());
    p->autoScanCheck->setChecked(true);
    EXPECT_FALSE(p->timerScanCheck->isChecked());
    EXPECT_TRUE(w->settingsRecord().Info39);
    EXPECT_FALSE(w->settingsRecord().Info22);
    EXPECT_FALSE(p->pagesSpin->isEnabled());
    // With the interval taken as seconds, the run timer stays between 3000 and 30000 milliseconds.
    EXPECT_EQ(p->intervalSpin->minimum(), 3);
    EXPECT_EQ(p->intervalSpin->maximum(), 30);
    EXPECT_EQ(p->pagesSpin->maximum(), 30000);
}

TEST_P(ScanSettingsPanel, PaperSizeAndRedefineButton)
{
    QDir().mkpath(platform::configDir());
    {
        QSettings ini(AppConfig::defaultFilePath(), QSettings::IniFormat);
        // 7 is not accepted as a paper size: the panel falls back to A4, and the record is
        // corrected to its index 3, so the bad value does not live on.
        ini.setValue("Config/Info15", 7);
    }
    auto w = fx.makeWindow(Variant::of(GetParam()));
    scanner::SystemSetting *p = w->optionsDialog()->panel();
    EXPECT_EQ(p->pageSizeCombo->currentText(), "A4");
    EXPECT_EQ(w->settingsRecord().Info15, 3);
    EXPECT_EQ(p->redefineButton->text(), "Redefine 'A4' area");
    // The dialog is not open, so isVisible() would be false for every child. isHidden() tells
    // whether the button itself was hidden.
    EXPECT_FALSE(p->redefineButton->isHidden());
    p->pageSizeCombo->setCurrentIndex(1);
    EXPECT_EQ(p->redefineButton->text(), "Redefine 'ID Card' area");
    EXPECT_FALSE(p->redefineButton->isHidden());
    EXPECT_EQ(w->settingsRecord().Info15, 1);
    // The first entry has no area to redefine, so the button disappears with it.
    p->pageSizeCombo->setCurrentIndex(0);
    EXPECT_TRUE(p->redefineButton->isHidden());
}

TEST_P(ScanSettingsPanel, NamingRulesAndTheNumberField)
{
    auto w = fx.makeWindow(Variant::of(GetParam()));
    scanner::SystemSetting *p = w->optionsDialog()->panel();
    EXPECT_TRUE(p->ruleButtons[0]->isChecked());
    // The number field is usable only for rules that count. Capture time (0) and bar code (4)
    // leave it disabled.
    EXPECT_FALSE(p->numberEdit->isEnabled());
    EXPECT_TRUE(p->ruleButtons[4]->isHidden());
    const char *texts[] = {"By capture time", "By number", "By odd number", "By even number", "By bar code"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p->ruleButtons[i]->text(), texts[i]);
    p->ruleButtons[2]->click();
    EXPECT_EQ(w->settingsRecord().Info35, 2);
    EXPECT_TRUE(p->numberEdit->isEnabled());
    // The button is hidden from users, but click() still works on it, so a rule of 4 can be
    // tested.
    p->ruleButtons[4]->click();
    EXPECT_EQ(w->settingsRecord().Info35, 4);
    EXPECT_FALSE(p->numberEdit->isEnabled());
    p->ruleButtons[1]->click();
    // The field takes 0..99999 only; "" and 100000 never reach the record.
    const QValidator *v = p->numberEdit->validator();
    QString text;
    int pos = 0;
    for (const char *bad : {"", "100000", "-1", "abc"}) {
        text = QString::fromLatin1(bad);
        // Compares against Acceptable and not for Invalid, because a validator may call unfinished
        // text Intermediate.
        EXPECT_NE(v->validate(text, pos), QValidator::Acceptable) << bad;
    }
    text = "99999";
    EXPECT_EQ(v->validate(text, pos), QValidator::Acceptable);
    p->numberEdit->setText("123");
    // setText() does not emit editingFinished, the signal on which the record takes the value, so
    // the test emits it.
    emit p->numberEdit->editingFinished();
    EXPECT_EQ(w->settingsRecord().Info36, 123);
}

// Filling the widgets fires their change signals. If those reached the handlers during
// construction, widget defaults could overwrite the stored values, so the record is compared after
// building.
TEST_P(ScanSettingsPanel, BuildingChangesNothingButTheFormatIndex)
{
    QDir().mkpath(platform::configDir());
    {
        QSettings ini(AppConfig::defaultFilePath(), QSettings::IniFormat);
        // The values are chosen to be recognisable: format 2 must appear as PNG, 77 in both
        // quality controls and 41 in the number field.
        ini.setValue("Config/T2", 2);
        ini.setValue("Config/Info4", 77);
        ini.setValue("Config/Info20", 90);
        ini.setValue("Config/Info36", 41);
    }
    // Loaded from the same file before the window exists, as the reference for keys this test did
    // not write.
    AppConfig before(AppConfig::defaultFilePath());
    auto w = fx.makeWindow(Variant::of(GetParam()));
    const AppConfig &after = w->settingsRecord();
    scanner::SystemSetting *p = w->optionsDialog()->panel();
    EXPECT_EQ(after.T2, 2);
    EXPECT_EQ(p->pictureFormatCombo->currentText(), "PNG");
    EXPECT_EQ(after.Info4, 77);
    EXPECT_EQ(p->qualitySpin->value(), 77);
    EXPECT_EQ(p->qualitySlider->value(), 77);
    EXPECT_EQ(after.Info20, 90);
    EXPECT_EQ(after.Info36, 41);
    EXPECT_EQ(p->numberEdit->text(), "41");
    EXPECT_EQ(after.Info2, before.Info2);
    EXPECT_EQ(after.Info13, before.Info13);
    EXPECT_EQ(after.Info14, before.Info14);
    EXPECT_EQ(after.Info21, before.Info21);
    EXPECT_EQ(after.Info35, before.Info35);
    EXPECT_EQ(after.Info37, before.Info37);
    EXPECT_EQ(after.Info38, before.Info38);
    // Quality: spin box and slider follow each other within 5..100.
    p->qualitySpin->setValue(60);
    EXPECT_EQ(p->qualitySlider->value(), 60);
    // The slider clamps 3 to its minimum of 5, and that 5 travels on to the spin box and the
    // record.
    p->qualitySlider->setValue(3);
    EXPECT_EQ(p->qualitySpin->value(), 5);
    EXPECT_EQ(w->settingsRecord().Info4, 5);
    // The angle steps by 90 from -180 to 180.
    EXPECT_EQ(p->rotateAngleEdit->singleStep(), 90);
    EXPECT_EQ(p->rotateAngleEdit->minimum(), -180);
    EXPECT_EQ(p->rotateAngleEdit->maximum(), 180);
    // The builds differ in two labels.
    const bool xp = GetParam() == VariantKind::ScrivoXP;
    EXPECT_EQ(p->autoCutCheck->text(), xp ? "Remove Frame" : "Auto Cut");
    EXPECT_EQ(p->colorBoostCheck->text(), xp ? "Remove BKG" : "Color Boost");
    EXPECT_TRUE(p->uiLanguageCombo->isHidden());
    EXPECT_TRUE(p->autoProcessCheck->isHidden());
    EXPECT_EQ(p->ocrLanguageCombo->itemText(0), "English");
    EXPECT_EQ(p->ocrLanguageCombo->itemText(1), "Chinese (Simplified)");
    ASSERT_GT(p->resolutionCombo->count(), 0);
    EXPECT_TRUE(p->resolutionCombo->itemText(0).contains(QLatin1Char('X')));
}

TEST_P(ScanSettingsPanel, SameSaveFolderDoesNotReloadAndANewOneDoes)
{
    auto w = fx.makeWindow(Variant::of(GetParam()));
    scanner::SystemSetting *p = w->optionsDialog()->panel();
    const QString oldFolder = w->settingsRecord().Path1;
    // The scripted answer has to be queued before the click, because the folder question is
    // answered while the click is being handled.
    fx.prompter.answerFiles({oldFolder});
    const QString saveFolder = w->saveFolderPath();
    p->savePathButton->click();
    EXPECT_EQ(w->saveFolderPath(), saveFolder);
    const QString chosen = fx.folders.root() + "/chosen";
    // The folder is created first, so the choice names one that exists, as a folder dialog would
    // return.
    QDir().mkpath(chosen);
    fx.prompter.answerFiles({chosen});
    p->savePathButton->click();
    EXPECT_EQ(w->settingsRecord().Path1, chosen);
    // Pictures go into a folder below the chosen one, so the path is checked by its prefix and not
    // for equality.
    EXPECT_TRUE(w->saveFolderPath().startsWith(chosen + "/"));
    EXPECT_TRUE(QDir(w->saveFolderPath()).exists());
    EXPECT_EQ(p->savePathEdit->text(), chosen);
    EXPECT_EQ(p->savePathEdit->toolTip(), chosen);
    // A cancelled question must leave the previous choice in the record and not clear it.
    fx.prompter.cancelFiles();
    p->savePathButton->click();
    EXPECT_EQ(w->settingsRecord().Path1, chosen);
}

TEST_P(ScanSettingsPanel, CloseWritesTheFileAndEscapeDoesNot)
{
    auto w = fx.makeWindow(Variant::of(GetParam()));
    OptionDlg *dialog = w->optionsDialog();
    EXPECT_EQ(dialog->windowTitle(), "Scan Settings");
    EXPECT_EQ(dialog->font().pointSize(), 8);
    const QString file = AppConfig::defaultFilePath();
    scanner::SystemSetting *p = dialog->panel();

    // Escape: hidden, nothing written.
    QTimer::singleShot(0, dialog, [dialog, p] {
        p->namePrefixEdit->setText("Escaped");
        emit p->namePrefixEdit->editingFinished();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    w->action("scanSettingsAct")->trigger();
    EXPECT_FALSE(dialog->isVisible());
    // Edits reach the record at once. Escape skips only the writing of the file and does not undo
    // the edit.
    EXPECT_EQ(w->settingsRecord().Info2, "Escaped");
    EXPECT_NE(storedKey(file, "Info2").toString(), "Escaped");

    // Close button: written.
    QTimer::singleShot(0, dialog, [dialog, p] {
        p->namePrefixEdit->setText("Closed");
        emit p->namePrefixEdit->editingFinished();
        // Goes through the button, so the hiding and the writing are tested together as one
        // action.
        dialog->closeButton()->click();
    });
    w->action("scanSettingsAct")->trigger();
    EXPECT_EQ(storedKey(file, "Info2").toString(), "Closed");

    // The window's close box of the dialog: written too.
    QTimer::singleShot(0, dialog, [dialog, p] {
        p->watermarkEdit->setText("Mark");
        emit p->watermarkEdit->editingFinished();
        dialog->close();
    });
    w->action("scanSettingsAct")->trigger();
    EXPECT_EQ(storedKey(file, "Info37").toString(), "Mark");
}

// A parameterised suite runs only for the values listed here, so a further build has to be added
// to this line to be covered.
INSTANTIATE_TEST_SUITE_P(BothBuilds, ScanSettingsPanel, ::testing::Values(VariantKind::Scrivo, VariantKind::ScrivoXP));

TEST(ScannerDialogs, AboutTexts)
{
    // The title is a global that other tests also rely on, so it is set here to keep this test
    // independent of their order.
    g_appTitle = "Paperlyn";
    DialogAbout about(nullptr, g_appTitle);
    EXPECT_EQ(about.windowTitle(), "About Paperlyn");
    EXPECT_EQ(about.textLabel()->text(), "Paperlyn  V4.0");
    EXPECT_EQ(about.objectName(), "DialogAbout");
    EXPECT_EQ(about.size(), QSize(326, 126));
    EXPECT_EQ(about.buttonBox()->standardButtons(), QDialogButtonBox::Close);
}

TEST(ScannerWindowEvents, SaveQuestionWhenLeavingAModifiedPicture)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    w->show();
    // A picture in today's folder, shown in edit mode and then changed.
    QImage page(64, 48, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QString path = w->currentFolderPath() + "/Image00001.jpg";
    ASSERT_TRUE(page.save(path));
    auto *edit = qobject_cast<QPushButton *>(w->barWidget("editModeButton"));
    edit->click();
    w->DisplayImage(path);
    // The enabled state of the save action is what marks the picture as changed. Enabling it
    // stands in for a real edit.
    w->action("saveAct")->setEnabled(true);

    // Queued before the click, since the question is asked and answered inside it.
    fx.prompter.answerMessage(QMessageBox::Cancel);
    qobject_cast<QPushButton *>(w->barWidget("scanModeButton"))->click();
    EXPECT_EQ(w->currentWorkMode(), EditMode);
    // The click has already moved the check mark to the scan button, so after Cancel the window
    // must put it back on the button of the mode it stays in.
    EXPECT_TRUE(edit->isChecked());
    EXPECT_FALSE(qobject_cast<QPushButton *>(w->barWidget("scanModeButton"))->isChecked());
    ASSERT_EQ(fx.prompter.messages().size(), 1);
    EXPECT_EQ(fx.prompter.messages().first().buttons,
              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_EQ(fx.prompter.messages().first().defaultButton, QMessageBox::Cancel);

    fx.prompter.answerMessage(QMessageBox::Discard);
    qobject_cast<QPushButton *>(w->barWidget("manageModeButton"))->click();
    EXPECT_EQ(w->currentWorkMode(), ManageMode);

    // Without changes no question is asked.
    edit->click();
    w->action("saveAct")->setEnabled(false);
    qobject_cast<QPushButton *>(w->barWidget("scanModeButton"))->click();
    EXPECT_EQ(w->currentWorkMode(), ScanMode);
    // Still the two questions from Cancel and Discard: the last mode change added none.
    EXPECT_EQ(fx.prompter.messages().size(), 2);
}

TEST(ScannerWindowEvents, StatusTextOfTheShownPicture)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    qobject_cast<QPushButton *>(w->barWidget("manageModeButton"))->click();
    QImage page(40, 30, QImage::Format_RGB32);
    page.fill(Qt::gray);
    const QString path = fx.folders.root() + "/elsewhere.png";
    ASSERT_TRUE(page.save(path));
    w->DisplayImage(path);
    const QString text = qobject_cast<QLabel *>(w->barWidget("statusLabel"))->text();
    // The file size depends on the PNG encoder, so only the text before and after it is fixed.
    EXPECT_TRUE(text.startsWith("File Name: elsewhere.png      File Size: ")) << text.toStdString();
    // The window appends six spaces to the text the status rules deliver, in the empty case below
    // as well.
    EXPECT_TRUE(text.endsWith("   40 X 30 Pixels      ")) << text.toStdString();
    w->DisplayImage(QString());
    EXPECT_EQ(qobject_cast<QLabel *>(w->barWidget("statusLabel"))->text(), "No images !      ");
}

TEST(ScannerLanguage, ChangeClosesPictorAndStartsItByAbsolutePath)
{
    WindowFixture fx;
    platform::SuiteInstance pictor;
    const QString title = QStringLiteral("KELVARO Visualizer");
    // Claimed by this process, so the window to be closed is the one with exactly this title and
    // the test's own process id.
    ASSERT_TRUE(pictor.claim(QString::fromLatin1(platform::kPictorSegmentKey), platform::kPictorSegmentSize,
                             title.toUtf8()));
    const qint64 self = QCoreApplication::applicationPid();
    // Windows whose titles only contain Pictor's, or that belong to another process, stay.
    const platform::WindowId longer = fx.desktop.addWindow(title + " Helper", self);
    const platform::WindowId stranger = fx.desktop.addWindow(title, self + 1);
    const platform::WindowId own = fx.desktop.addWindow(title, self);
    // The stub closes when asked.
    auto w = fx.makeWindow();
    w->show();
    scanner::SystemSetting *p = w->optionsDialog()->panel();
    // This one change drives the whole chain: the global language, the registry, the record, the
    // closing and starting of Pictor and the closing of the scanner's own window.
    p->uiLanguageCombo->setCurrentIndex(1);
    EXPECT_EQ(g_uiLanguage, 1);
    EXPECT_EQ(fx.registry.value(platform::Hive::CurrentUser, "Software", "SCRIVO_lang").toInt(), 1);
    EXPECT_EQ(w->settingsRecord().Info21, 1);
    // The log holds exactly one entry, so neither of the two similar windows was even asked to
    // close.
    EXPECT_EQ(fx.desktop.log(), QStringList{QStringLiteral("close %1").arg(own)});
    EXPECT_FALSE(fx.desktop.has(own));
    EXPECT_TRUE(fx.desktop.has(longer));
    EXPECT_TRUE(fx.desktop.has(stranger));
    // The start is recorded by the fixture. ASSERT guards the first() calls that follow against an
    // empty list.
    ASSERT_EQ(fx.started.size(), 1);
    EXPECT_EQ(fx.started.first().program, platform::programDir() + "/Pictor.exe");
    EXPECT_TRUE(QDir::isAbsolutePath(fx.started.first().program));
    EXPECT_TRUE(fx.started.first().arguments.isEmpty());
    // The window closes only once the event loop turns again, so the test waits for it. It is
    // closed but not destroyed, which keeps the scene readable afterwards.
    EXPECT_TRUE(waitFor([&] { return !w->isVisible(); }, 5000));
    EXPECT_FALSE(w->cameraScene()->cameraRunning[0]);
    // The settings were written by the dialog's close.
    EXPECT_EQ(storedKey(AppConfig::defaultFilePath(), "Info21").toInt(), 1);
    // The language is a process-wide global, so it goes back to 0 for later tests.
    g_uiLanguage = 0;
}

TEST(ScannerRecording, StartAndTheMenuStopToggleTheControls)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    w->show();
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown; }, 10000));
    QAction *record = w->action("startRecordAct");
    record->trigger();
    ASSERT_TRUE(w->cameraScene()->isRecording());
    // One action both starts and stops. Its text is the sign of which of the two comes next.
    EXPECT_EQ(record->text(), "Stop Record");
    for (const QString &name : controlsDisabledWhileRecording()) {
        // The list mixes actions and bar widgets, so the name is tried as an action first and
        // looked up as a widget when there is none.
        const bool enabled = w->action(name) ? w->action(name)->isEnabled() : w->barWidget(name)->isEnabled();
        EXPECT_FALSE(enabled) << name.toStdString();
    }
    // qWait keeps the event loop turning, so camera frames can still be delivered while the
    // recording runs.
    QTest::qWait(1200);
    // "Stop Record" of the menu goes through the same toggle.
    w->action("stopRecordAct")->trigger();
    EXPECT_FALSE(w->cameraScene()->isRecording());
    EXPECT_EQ(record->text(), "Start Record");
    for (const QString &name : controlsDisabledWhileRecording()) {
        const bool enabled = w->action(name) ? w->action(name)->isEnabled() : w->barWidget(name)->isEnabled();
        EXPECT_TRUE(enabled) << name.toStdString();
    }
    // The file is finished after isRecording() has turned false, and its path appears only then,
    // hence the separate and longer wait.
    ASSERT_TRUE(waitFor([&] { return !w->cameraScene()->lastRecordPath().isEmpty(); }, 20000));
    const QString path = w->cameraScene()->lastRecordPath();
    EXPECT_TRUE(path.startsWith(w->currentFolderPath() + "/record")) << path.toStdString();
    EXPECT_TRUE(path.endsWith(".avi"));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

// A folder that refuses the file, and a write that fails while recording: the
// user is told, and the controls come back.
TEST(ScannerRecording, FailuresAreToldAndTheControlsComeBack)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    w->show();
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown; }, 10000));
    QAction *record = w->action("startRecordAct");
    const QString folder = w->currentFolderPath();
    // With the target folder gone the file cannot be created, which makes the start itself fail.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    record->trigger();
    EXPECT_FALSE(w->cameraScene()->isRecording());
    ASSERT_EQ(fx.prompter.messages().size(), 1);
    EXPECT_EQ(fx.prompter.messages().first().text,
              QStringLiteral("The recording could not be started in %1.").arg(folder));
    // The scanner's warnings are titled as its camera warnings are.
    EXPECT_EQ(fx.prompter.messages().first().title, "Warnning");
    EXPECT_EQ(record->text(), "Start Record");

    // The folder has to exist again before the second attempt, which must get as far as a running
    // recording.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown; }, 10000));
    record->trigger();
    ASSERT_TRUE(w->cameraScene()->isRecording());
    // The failure is simulated by emitting the scene's signal while the recording is really
    // running, so the window's whole reaction is tested without a broken disk.
    emit w->cameraScene()->recordFailed(QStringLiteral("writing x.avi failed (-1)"));
    // The reaction may arrive through the event loop, so the message is waited for and not
    // expected at once.
    ASSERT_TRUE(waitFor([&] { return fx.prompter.messages().size() == 2; }, 10000));
    EXPECT_EQ(fx.prompter.messages().last().text, QStringLiteral("The recording failed: writing x.avi failed (-1)"));
    EXPECT_EQ(fx.prompter.messages().last().title, "Warnning");
    EXPECT_FALSE(w->cameraScene()->isRecording());
    EXPECT_EQ(record->text(), "Start Record");
    // After a failure the controls must be released just as after a normal stop, or the user could
    // not go on working.
    for (const QString &name : controlsDisabledWhileRecording()) {
        const bool enabled = w->action(name) ? w->action(name)->isEnabled() : w->barWidget(name)->isEnabled();
        EXPECT_TRUE(enabled) << name.toStdString();
    }
}

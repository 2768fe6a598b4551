// The camera panel's commands on the main window: over a fake camera that
// records every write as (property, value, flags), and over the virtual
// camera's control table.
#include "presenter/CaptureCameraSource.h"
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"
#include "pictor/VideoSettingDialog.h"
#include "presenter/WorkModes.h"

#include "capture/CameraControls.h"
#include "capture/Subtypes.h"
#include "capture/VirtualCamera.h"

#include "player/AVPlayer.h"
#include "player/GraphicsItemRenderer.h"

#include "pictor_testsupport/WindowTest.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <memory>

using namespace pictor_test;
using capture::VirtualCamera;
using Cam = presenter::CameraSource;

namespace {

// One camera write in comparable form. family tells the two property sets apart, since the same
// property number occurs in both: 4 is the exposure under kCam and the sharpness under kAmp.
struct Write {
    int family;
    long prop, value, flags;
    bool operator==(const Write &o) const
    {
        return family == o.family && prop == o.prop && value == o.value && flags == o.flags;
    }
};

// Lets GoogleTest print a failed comparison as readable tuples. It has to stand in the namespace
// of Write to be found by argument lookup.
std::ostream &operator<<(std::ostream &out, const Write &w)
{
    return out << "(" << (w.family == Cam::CameraControl ? "cam" : "amp") << " " << w.prop << ", " << w.value
               << ", " << w.flags << ")";
}

constexpr int kAmp = Cam::VideoProcAmp;
constexpr int kCam = Cam::CameraControl;

// Minimum and maximum are equal throughout, so the entry describes one fixed picture size at one
// fixed frame interval.
capture::StreamCaps caps(uint32_t subtype, int w, int h)
{
    capture::StreamCaps c;
    c.subtype = subtype;
    c.minWidth = c.maxWidth = w;
    c.minHeight = c.maxHeight = h;
    c.minInterval = c.maxInterval = 333333;
    return c;
}

// Replaces the configured cameras with a single one. Called without a list, it leaves the
// capabilities empty, and the resolution test relies on such a camera working in both modes.
void configureCamera(std::vector<capture::StreamCaps> capabilities = {})
{
    capture::VirtualCameraConfig c;
    c.capabilities = std::move(capabilities);
    VirtualCamera::configure({c});
}

// Surrounds each test with a virtual camera set up anew. Most tests read the writes recorded by
// the fake camera; the last one goes through to the virtual camera's controls.
class MainWindowCameraTest : public WindowTest {
protected:
    static void SetUpTestSuite() { qputenv("SUITE_CAMERA", "virtual"); }
    void SetUp() override
    {
        // The camera is configured before the base class sets up, so whatever is built afterwards
        // finds it in place.
        configureCamera();
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        // The base class tears down first, and the camera table is reset after that, in the
        // reverse order of SetUp().
        WindowTest::TearDown();
        VirtualCamera::resetToDefault();
    }
    MainWindow *build()
    {
        WindowTest::build();
        // Building the window writes settings to the camera. Dropping those records means writes()
        // starts empty and holds what the test itself causes.
        services->camera.sets.clear();
        return window.get();
    }
    // Copies the fake's records into Write values, which can be compared with a literal list.
    // Order is kept, so the comparisons also check the sequence of writes.
    std::vector<Write> writes() const
    {
        std::vector<Write> out;
        for (const FakeCamera::SetCall &s : services->camera.sets)
            out.push_back({s.family, s.prop, s.value, s.flags});
        return out;
    }
};

}  // namespace

TEST_F(MainWindowCameraTest, AutoOffWritesTheStoredExposureManually)
{
    MainWindow *w = build();
    ASSERT_TRUE(namedChild<QCheckBox>(w, "autoExposureCheck")->isChecked());
    ASSERT_FALSE(namedChild<QSlider>(w, "exposureSlider")->isEnabled());
    // Stored directly, without moving the slider, so the -5 in the write can come from the
    // configuration alone. Property 4 is the exposure, and flag 2 marks a manual value, 1 an
    // automatic one.
    w->config.Info25 = -5;
    namedChild<QCheckBox>(w, "autoExposureCheck")->setChecked(false);
    EXPECT_EQ(writes(), (std::vector<Write>{{kCam, 4, -5, 2}}));
    EXPECT_FALSE(w->config.Info24);
    EXPECT_TRUE(namedChild<QSlider>(w, "exposureSlider")->isEnabled());
}

// For a listed model, switching to automatic takes two writes, a manual -12 and then the stored -7
// with the automatic flag. For others the second write stands alone. The same window runs through
// the three lists in turn.
TEST_F(MainWindowCameraTest, AutoOnWritesAManualStepFirstOnlyForTheListedModels)
{
    struct Case {
        QStringList manualBeforeAuto;
        std::vector<Write> expected;
    };
    const Case cases[] = {
        {{QStringLiteral("1A2B")}, {{kCam, 4, -12, 2}, {kCam, 4, -7, 1}}},
        {{QStringLiteral("5643")}, {{kCam, 4, -7, 1}}},
        {{}, {{kCam, 4, -7, 1}}},
    };
    // The lists name models by product number as hexadecimal text, so 0x1a2b matches "1A2B" and
    // not "5643".
    services->camera.product = 0x1a2b;
    MainWindow *w = build();
    for (const Case &c : cases) {
        presenter::CameraSettingModels models = presenter::defaultCameraSettingModels();
        models.manualBeforeAuto = c.manualBeforeAuto;
        w->useCameraModels(models);
        // Goes back to manual so that the setChecked(true) below is a real change; Qt emits no
        // signal when the state stays the same. The write this causes is cleared before the
        // measured step.
        namedChild<QCheckBox>(w, "autoExposureCheck")->setChecked(false);
        w->config.Info25 = -7;
        services->camera.sets.clear();
        namedChild<QCheckBox>(w, "autoExposureCheck")->setChecked(true);
        EXPECT_EQ(writes(), c.expected) << c.manualBeforeAuto.join(',').toStdString();
        EXPECT_TRUE(w->config.Info24);
        EXPECT_FALSE(namedChild<QSlider>(w, "exposureSlider")->isEnabled());
    }
}

TEST_F(MainWindowCameraTest, ExposureSliderWhileAutoChangesNothing)
{
    MainWindow *w = build();
    ASSERT_TRUE(w->config.Info24);
    const QString label = namedChild<QLabel>(w, "exposureValueLabel")->text();
    const int stored = w->config.Info25;
    // Picks a value that differs from the stored one, -4 if that is -3 and otherwise -3, because
    // an equal value would emit no signal. The slider is disabled, but that stops the user and not
    // setValue(), so the handler has to ignore the change.
    namedChild<QSlider>(w, "exposureSlider")->setValue(stored == -3 ? -4 : -3);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(namedChild<QLabel>(w, "exposureValueLabel")->text(), label);
    EXPECT_EQ(w->config.Info25, stored);
    // Manual: the slider writes, stores and shows its value.
    namedChild<QCheckBox>(w, "autoExposureCheck")->setChecked(false);
    // Removes the manual write that unchecking has just made, leaving the slider's own write to be
    // compared.
    services->camera.sets.clear();
    namedChild<QSlider>(w, "exposureSlider")->setValue(-9);
    EXPECT_EQ(writes(), (std::vector<Write>{{kCam, 4, -9, 2}}));
    EXPECT_EQ(namedChild<QLabel>(w, "exposureValueLabel")->text(), QStringLiteral("-9"));
    EXPECT_EQ(w->config.Info25, -9);
}

// Each slider makes one write with its value and flags 0, and stores the value in its own
// configuration field. Contrast and saturation are handed to the renderer as well, where they
// arrive as floating point numbers.
TEST_F(MainWindowCameraTest, PictureSlidersWriteTheValueOnlyAndFeedTheRenderer)
{
    MainWindow *w = build();
    struct Case {
        QSlider *slider;
        long prop;
        int value;
        // Points into the window's configuration, so the table is valid as long as the window
        // lives.
        int *stored;
    };
    const Case cases[] = {{namedChild<QSlider>(w, "brightnessSlider"), 0, 7, &w->config.Info27},
                          {namedChild<QSlider>(w, "contrastSlider"), 1, 40, &w->config.Info28},
                          {namedChild<QSlider>(w, "saturationSlider"), 3, 60, &w->config.Info29},
                          {namedChild<QSlider>(w, "sharpnessSlider"), 4, 5, &w->config.Info35}};
    for (const Case &c : cases) {
        services->camera.sets.clear();
        c.slider->setValue(c.value);
        EXPECT_EQ(writes(), (std::vector<Write>{{kAmp, c.prop, c.value, 0}})) << c.prop;
        EXPECT_EQ(*c.stored, c.value);
    }
    ASSERT_NE(w->activeScene()->rendererItem(), nullptr);
    EXPECT_EQ(w->activeScene()->rendererItem()->contrast(), 40.0);
    EXPECT_EQ(w->activeScene()->rendererItem()->saturation(), 60.0);
}

// Focusing once is a manual write directly followed by an automatic one, both on property 6 with
// value 0. The list comparison fixes their order.
TEST_F(MainWindowCameraTest, FocusButtonFocusesOnce)
{
    MainWindow *w = build();
    namedChild<QToolButton>(w, "focusBtn")->click();
    EXPECT_EQ(writes(), (std::vector<Write>{{kCam, 6, 0, 2}, {kCam, 6, 0, 1}}));
}

TEST_F(MainWindowCameraTest, DefaultWritesEverySettingInOrder)
{
    // Gives the fake a sharpness control with a default of 50, which "Default" writes below. It is
    // set before build(), so the window finds it while it sets up its sliders.
    services->camera.controls[{kAmp, 4}] = {0, 100, 1, 50, 50, 2};  // sharpness
    // A product number the default model lists do not contain, so the first half shows the plain
    // sequence without a fixed sharpness or a manual exposure step.
    services->camera.product = 0x0777;
    MainWindow *w = build();
    // Construction already reset (first run): the sliders show the defaults,
    // yet "Default" writes every value again.
    namedChild<QCheckBox>(w, "autoExposureCheck")->setChecked(false);
    services->camera.sets.clear();
    namedChild<QToolButton>(w, "defaultBtn")->click();
    // The picture settings come first and the exposure last. The exposure of -6 is written with
    // flag 1, automatic, although the box was unchecked just before.
    EXPECT_EQ(writes(), (std::vector<Write>{{kAmp, 4, 50, 0},
                                            {kAmp, 9, 10, 2},
                                            {kAmp, 0, 0, 0},
                                            {kAmp, 1, 32, 0},
                                            {kAmp, 3, 55, 0},
                                            {kCam, 4, -6, 1}}));
    EXPECT_TRUE(namedChild<QCheckBox>(w, "autoExposureCheck")->isChecked());
    EXPECT_FALSE(namedChild<QSlider>(w, "exposureSlider")->isEnabled());

    // Both lists: sharpness 35, and a manual exposure before the automatic one.
    presenter::CameraSettingModels models = presenter::defaultCameraSettingModels();
    // The number is written with its leading zero, four digits as in the other lists. With this
    // entry the sharpness becomes 35 in place of the camera's default of 50.
    models.fixedSharpness = QStringList{QStringLiteral("0777")};
    models.manualBeforeAuto = QStringList{QStringLiteral("0777")};
    w->useCameraModels(models);
    // Moves the brightness away from its default, so the 0 found afterwards in slider and
    // configuration is the result of the reset.
    namedChild<QSlider>(w, "brightnessSlider")->setValue(20);
    services->camera.sets.clear();
    // Calls the reset itself instead of clicking the button. Compared with the first run, the
    // sequence differs in two places: 35 for the sharpness and the additional manual exposure
    // write before the automatic one.
    w->ResetVideoParam();
    EXPECT_EQ(writes(), (std::vector<Write>{{kAmp, 4, 35, 0},
                                            {kAmp, 9, 10, 2},
                                            {kAmp, 0, 0, 0},
                                            {kAmp, 1, 32, 0},
                                            {kAmp, 3, 55, 0},
                                            {kCam, 4, -6, 2},
                                            {kCam, 4, -6, 1}}));
    EXPECT_EQ(namedChild<QSlider>(w, "sharpnessSlider")->value(), 35);
    EXPECT_EQ(w->config.Info35, 35);
    EXPECT_EQ(namedChild<QSlider>(w, "brightnessSlider")->value(), 0);
    EXPECT_EQ(w->config.Info27, 0);
    EXPECT_EQ(namedChild<QSlider>(w, "exposureSlider")->value(), -6);
    EXPECT_EQ(w->config.Info25, -6);
    EXPECT_TRUE(w->config.Info24);
}

// Runs both buttons against cameras that offer compressed formats alone, raw formats alone, or
// both. High speed needs the compressed list and high definition the raw one; without it the click
// is undone, the mode stays and a warning appears.
TEST_F(MainWindowCameraTest, ResolutionButtons)
{
    // MJPG entries serve the high speed mode and YUY2 entries the high definition mode, so each of
    // these cameras lacks one of the two.
    const std::vector<capture::StreamCaps> compressedOnly = {caps(capture::subtype::MJPG, 640, 480),
                                                             caps(capture::subtype::MJPG, 1280, 720)};
    const std::vector<capture::StreamCaps> rawOnly = {caps(capture::subtype::YUY2, 640, 480)};
    struct Case {
        const char *name;
        std::vector<capture::StreamCaps> capabilities;
        bool startHd;
        bool clickHd;
        bool checkedAfter;
        bool hdAfter;
        const char *warning;
    };
    const Case cases[] = {
        {"HD, no HD list", compressedOnly, false, true, false, false,
         "This camera can not work in high resolution mode."},
        {"HS, no HS list", rawOnly, true, false, false, true, "This camera can not work in high speed mode."},
        {"HD, both lists", {}, false, true, true, true, nullptr},
        {"HS, both lists", {}, true, false, true, false, nullptr},
        {"HD, already HD", compressedOnly, true, true, true, true, nullptr},
        {"HS, already HS", rawOnly, false, false, true, false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Camera and services are renewed before the window is built, so each case sees its own
        // formats and starts with an empty list of messages.
        configureCamera(c.capabilities);
        services = std::make_unique<FakeServices>();
        MainWindow *w = build();
        w->config.Info34 = c.startHd;
        QToolButton *button = c.clickHd ? w->highDefinitionBtn : w->highSpeedBtn;
        QToolButton *other = c.clickHd ? w->highSpeedBtn : w->highDefinitionBtn;
        // Sets the buttons to match the starting mode. In the first case the start is high speed
        // and the click goes to high definition, so the clicked button is off and the other one
        // on.
        button->setChecked(c.startHd == c.clickHd);
        other->setChecked(c.startHd != c.clickHd);
        // In the two "already" cases the click turns the active button off and the handler turns
        // it on again. No warning comes even though the list for that mode is the missing one in
        // neither camera's favour.
        button->click();
        EXPECT_EQ(button->isChecked(), c.checkedAfter);
        EXPECT_EQ(w->config.Info34, c.hdAfter);
        const auto messages = services->prompter.messages();
        if (c.warning) {
            // Asserted, not just expected, because the lines below read messages[0].
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages[0].title, QStringLiteral("Warnning"));
            EXPECT_EQ(messages[0].text, QString::fromLatin1(c.warning));
            EXPECT_EQ(messages[0].parent, nullptr);
            EXPECT_EQ(messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        } else {
            EXPECT_TRUE(messages.isEmpty());
        }
        // Holds when the clicked mode is the one in force afterwards; then the other button must
        // be off. After a refusal this check is skipped.
        if (c.checkedAfter && c.hdAfter == c.clickHd) {
            EXPECT_FALSE(other->isChecked());
        }
        // The window uses the services, so it is destroyed before the next round replaces them.
        window.reset();
    }
}

// While the drawing layer is in work the resolution buttons must have no effect. A click toggles
// the button, so finding it as it was before means the handler put it back; this is tried for both
// buttons, both states and both modes.
TEST_F(MainWindowCameraTest, TheDrawingLayerIgnoresResolutionAndPanelButtons)
{
    MainWindow *w = build();
    // A child of a hidden window is invisible in any case. Showing the window makes the later
    // check of the settings panel meaningful.
    w->show();
    w->workOnDrawingLayer();
    for (bool startHd : {false, true}) {
        w->config.Info34 = startHd;
        for (QToolButton *button : {w->highDefinitionBtn, w->highSpeedBtn}) {
            for (bool checked : {false, true}) {
                button->setChecked(checked);
                button->click();
                EXPECT_EQ(button->isChecked(), checked);
                EXPECT_EQ(w->config.Info34, startHd);
            }
        }
    }
    w->SwitchVideoSetting();
    EXPECT_FALSE(namedChild<pictor::VideoSettingDialog>(w, "videoSettingPanel")->isVisible());
    EXPECT_TRUE(services->prompter.messages().isEmpty());
}

// Sets up a mix of states that a working command would disturb: pausing disables pauseAct,
// continuing disables continueAct, and stopping hides playBar. With no series running, the three
// commands must leave the mix untouched.
TEST_F(MainWindowCameraTest, TimedScanBarDoesNothingWithoutASeries)
{
    MainWindow *w = build();
    w->pauseAct->setEnabled(true);
    w->continueAct->setEnabled(true);
    w->playBar->show();
    w->topBar->hide();
    w->modeBar->hide();
    for (void (MainWindow::*slot)() : {&MainWindow::act_Pause, &MainWindow::act_Play, &MainWindow::act_Stop}) {
        (w->*slot)();
        EXPECT_FALSE(w->timedScan().waiting);
        EXPECT_TRUE(w->pauseAct->isEnabled());
        EXPECT_TRUE(w->continueAct->isEnabled());
        // isHidden() tells whether the widget itself was hidden, so it works although the window
        // is not shown here; isVisible() would be false throughout.
        EXPECT_FALSE(w->playBar->isHidden());
        EXPECT_TRUE(w->topBar->isHidden());
        EXPECT_TRUE(w->modeBar->isHidden());
    }
}

TEST_F(MainWindowCameraTest, TimedScanBarPausesContinuesAndStopsASeries)
{
    MainWindow *w = build();
    w->setWorkModeOnly(presenter::ScanMode);
    w->config.Info22 = true;  // a series of pictures 3 s apart runs
    w->config.Info13 = 3;
    // Starts the series through the capture command. Afterwards running says that the series
    // exists, and waiting that its next picture is due.
    w->snapToPic();
    ASSERT_TRUE(w->timedScan().running);
    ASSERT_TRUE(w->timedScan().waiting);
    // Puts the bars and actions by hand into the state of a running series, so the changes checked
    // below come from the three commands.
    w->playBar->show();
    w->topBar->hide();
    w->modeBar->hide();
    w->continueAct->setEnabled(false);
    w->pauseAct->setEnabled(true);

    // Pausing ends the wait for the next picture but not the series, and swaps which of the two
    // actions is enabled.
    w->act_Pause();
    EXPECT_FALSE(w->timedScan().waiting);
    EXPECT_TRUE(w->continueAct->isEnabled());
    EXPECT_FALSE(w->pauseAct->isEnabled());
    w->act_Pause();  // paused already: no change
    EXPECT_TRUE(w->continueAct->isEnabled());

    w->act_Play();
    EXPECT_TRUE(w->timedScan().waiting);
    // The configured 3 seconds become 3 * 1000 = 3000 ms, and continuing begins with a full
    // interval.
    EXPECT_EQ(w->timedScan().intervalMs, 3000);
    EXPECT_FALSE(w->continueAct->isEnabled());
    EXPECT_TRUE(w->pauseAct->isEnabled());

    w->act_Pause();
    // Stopping ends the series and brings the top and mode bars back in place of the play bar.
    w->act_Stop();  // also from the paused state
    EXPECT_FALSE(w->timedScan().waiting);
    EXPECT_TRUE(w->playBar->isHidden());
    EXPECT_FALSE(w->topBar->isHidden());
    EXPECT_FALSE(w->modeBar->isHidden());
    EXPECT_FALSE(w->timedScan().running);
    w->act_Play();  // ended: Continue does not restart it
    EXPECT_FALSE(w->timedScan().waiting);
}

// Goes through the actions rather than the slots, which also covers their connections. The
// interval of 60 seconds must come back as 60000 ms after continuing.
TEST_F(MainWindowCameraTest, TimedScanBarFollowsASeriesTheCaptureCommandStarts)
{
    MainWindow *w = build();
    w->setWorkModeOnly(presenter::ScanMode);
    w->config.Info22 = true;  // timed scanning
    w->config.Info13 = 60;
    w->snapToPic();           // the first press starts the series
    ASSERT_TRUE(w->timedScan().running);
    ASSERT_TRUE(w->timedScan().waiting);
    w->pauseAct->trigger();
    EXPECT_FALSE(w->timedScan().waiting);
    EXPECT_TRUE(w->timedScan().running);
    w->continueAct->trigger();
    EXPECT_TRUE(w->timedScan().waiting);
    EXPECT_EQ(w->timedScan().intervalMs, 60000);
    w->stopAct->trigger();
    EXPECT_FALSE(w->timedScan().running);
    EXPECT_FALSE(w->timedScan().waiting);
    EXPECT_TRUE(w->playBar->isHidden());
}

// The model table lists no camera that asks for the scan callback: opening
// the camera leaves none pending, and CallbackScan leaves none behind.
TEST_F(MainWindowCameraTest, NoScanCallbackIsPendingForAnUnlistedCamera)
{
    MainWindow *w = build();
    // A precondition: the camera is open, or at least a new attempt to open it is pending, so the
    // window has already dealt with the camera when the callback is checked.
    ASSERT_TRUE(w->paneScene(1)->isCamera0Open() || w->cameraReopening().pending);
    EXPECT_FALSE(w->scanCallbackPending());
    w->CallbackScan();
    EXPECT_FALSE(w->scanCallbackPending());
}

TEST_F(MainWindowCameraTest, LockFreezesAndResumesTheLivePicture)
{
    MainWindow *w = build();
    DiagramScene *scene = w->paneScene(1);
    // The player starts some time after the window is built. Locking earlier would leave nothing
    // to pause, hence the wait of up to 15 seconds.
    ASSERT_TRUE(waitFor([&] { return scene->mainPlayer() && scene->mainPlayer()->isPlaying(); }, 15000));
    w->lockBtn->click();
    ASSERT_TRUE(w->lockBtn->isChecked());
    EXPECT_TRUE(scene->mainPlayer()->isPaused());
    w->lockBtn->click();
    EXPECT_FALSE(w->lockBtn->isChecked());
    EXPECT_FALSE(scene->mainPlayer()->isPaused());

    // Locked while another pane has the focus: unlocking resumes the first
    // pane, which the lock froze.
    w->workOnPane(2);
    w->lockBtn->click();
    EXPECT_TRUE(scene->mainPlayer()->isPaused());
    w->lockBtn->click();
    EXPECT_FALSE(scene->mainPlayer()->isPaused());
}

TEST_F(MainWindowCameraTest, SecondCameraWindowOpensAndCloses)
{
    std::vector<capture::VirtualCameraConfig> two(2);
    // The second camera gets a name and product number of its own, so the two can be told apart.
    two[1].name = "Second Virtual Camera";
    two[1].productId = 0x5644;
    VirtualCamera::configure(two);
    services->camera.secondIndex = 1;
    MainWindow *w = build();
    DiagramScene *main = w->paneScene(1);
    ASSERT_EQ(main->secondIndex(), 1);
    pictor::QSecCameraDialog &window = main->secondCameraWindow();
    // Sets a state other than 0, so that the 0 found after opening shows that opening resets it.
    window.setCameraWindowState(1);
    w->pipBtn->click();  // checks it, then opens the second camera in its window
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(main->isCamera1Open());
    EXPECT_EQ(window.cameraWindowState(), 0);
    EXPECT_TRUE(w->switchCameraBtn->isEnabled());
    // The second click closes the window and its camera, and must also clear the button, the
    // matching action and the switch button, which is of use just while the second camera is open.
    w->pipBtn->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(main->isCamera1Open());
    EXPECT_FALSE(w->pipBtn->isChecked());
    EXPECT_FALSE(w->secondCameraAct->isChecked());
    EXPECT_FALSE(w->switchCameraBtn->isEnabled());
    EXPECT_TRUE(main->isCamera0Open());  // the pane keeps its camera
}

// Switching changes the current camera index from 0 to 1 in all sixteen panes and in the drawing
// layer, not just in the pane that shows the picture. A second switch leads back to 0.
TEST_F(MainWindowCameraTest, SwitchCameraSwapsTheCamerasOfEveryPane)
{
    std::vector<capture::VirtualCameraConfig> two(2);
    two[1].name = "Second Virtual Camera";
    two[1].productId = 0x5644;
    VirtualCamera::configure(two);
    MainWindow *w = build();
    DiagramScene *main = w->paneScene(1);
    ASSERT_EQ(main->currentIndex(), main->mainIndex());
    ASSERT_TRUE(main->isCamera0Open());
    // A value other than 0, which switching cameras has to reset.
    w->config.Info23 = 3;
    w->switchCamera();
    for (int pane = 1; pane <= 16; ++pane)
        EXPECT_EQ(w->paneScene(pane)->currentIndex(), 1) << pane;
    EXPECT_EQ(w->drawingLayerScene()->currentIndex(), 1);
    EXPECT_EQ(w->config.Info23, 0);
    // The second camera now plays in the pane, the first in the window.
    EXPECT_TRUE(main->isCamera1Open());
    EXPECT_TRUE(main->isCamera0Open());
    // After the switch the pane still shows its own renderer item; what changed is the camera that
    // feeds it.
    EXPECT_EQ(main->shownItem(), main->rendererItem());
    w->switchCamera();
    EXPECT_EQ(main->currentIndex(), 0);
    EXPECT_TRUE(main->isCamera0Open());
}

TEST_F(MainWindowCameraTest, SwitchCameraNeedsTwoCameras)
{
    MainWindow *w = build();
    DiagramScene *main = w->paneScene(1);
    // A negative second index means there is no second camera. Switching must then keep the main
    // index instead of taking over the negative one.
    ASSERT_LT(main->secondIndex(), 0);
    w->switchCamera();
    EXPECT_EQ(main->currentIndex(), main->mainIndex());
    EXPECT_TRUE(main->isCamera0Open());
}

// Every command of the panel reaches the virtual camera's own controls.
TEST_F(MainWindowCameraTest, CommandsReachTheVirtualCameraControls)
{
    // A camera source over the virtual camera takes the place of the recording fake. It is a local
    // object and the window keeps using it, so it has to outlive the window.
    presenter::CaptureCameraSource source;
    ASSERT_EQ(source.documentCameraIndex(), 0);
    services->cameraOverride = &source;
    MainWindow *w = build();
    const auto control = [](uint32_t id) {
        // A start value far outside the ranges used here, so a failed read cannot pass for a real
        // control value.
        long value = -99999;
        EXPECT_TRUE(VirtualCamera::controlValue(0, id, value)) << id;
        return value;
    };
    // First run: "Default" put the table's defaults on the camera and the sliders.
    EXPECT_EQ(namedChild<QSlider>(w, "brightnessSlider")->value(), 0);
    EXPECT_EQ(namedChild<QSlider>(w, "contrastSlider")->value(), 32);
    EXPECT_EQ(namedChild<QSlider>(w, "saturationSlider")->value(), 64);
    EXPECT_EQ(namedChild<QSlider>(w, "sharpnessSlider")->value(), 50);
    EXPECT_EQ(namedChild<QSlider>(w, "gainSlider")->value(), 0);
    // The slider takes its range from the camera's control table. Values set below lie within such
    // ranges, since QSlider would otherwise clamp them and the comparison would fail.
    EXPECT_EQ(namedChild<QSlider>(w, "brightnessSlider")->minimum(), -64);
    EXPECT_EQ(namedChild<QSlider>(w, "brightnessSlider")->maximum(), 64);

    struct Case {
        QSlider *slider;
        uint32_t id;
        int value;
    };
    const Case cases[] = {{namedChild<QSlider>(w, "brightnessSlider"), V4L2_CID_BRIGHTNESS, -20},
                          {namedChild<QSlider>(w, "contrastSlider"), V4L2_CID_CONTRAST, 50},
                          {namedChild<QSlider>(w, "saturationSlider"), V4L2_CID_SATURATION, 100},
                          {namedChild<QSlider>(w, "sharpnessSlider"), V4L2_CID_SHARPNESS, 70},
                          {namedChild<QSlider>(w, "gainSlider"), V4L2_CID_GAIN, 33}};
    // Checks the value at both ends: the control must have received it, and the slider must not
    // have been moved by an answer from the camera.
    for (const Case &c : cases) {
        c.slider->setValue(c.value);
        EXPECT_EQ(control(c.id), c.value) << c.id;
        EXPECT_EQ(c.slider->value(), c.value);
    }

    // Has to come before the exposure slider is moved, because the slider is ignored while the
    // exposure is automatic.
    namedChild<QCheckBox>(w, "autoExposureCheck")->setChecked(false);
    EXPECT_EQ(control(V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_MANUAL);
    namedChild<QSlider>(w, "exposureSlider")->setValue(-7);
    // The slider counts in powers of two: -7 means 1/128 of a second, about 7.8 ms. The expected
    // control value is taken from the conversion function, so its rounding need not be repeated
    // here.
    EXPECT_EQ(control(V4L2_CID_EXPOSURE_ABSOLUTE), capture::CameraControls::exposureFromLog2Seconds(-7));
    EXPECT_EQ(namedChild<QLabel>(w, "exposureValueLabel")->text(), QStringLiteral("-7"));
    namedChild<QCheckBox>(w, "autoExposureCheck")->setChecked(true);
    // V4L2 knows more than one automatic exposure mode, so the test asks for anything but manual.
    EXPECT_NE(control(V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_MANUAL);

    namedChild<QToolButton>(w, "focusBtn")->click();
    // Focusing once ends with its automatic write, so the control is left at 1.
    EXPECT_EQ(control(V4L2_CID_FOCUS_AUTO), 1);

    // The sliders and controls were moved away from their defaults above, so the values read from
    // here on show that "Default" reached camera and panel alike.
    namedChild<QToolButton>(w, "defaultBtn")->click();
    EXPECT_EQ(control(V4L2_CID_BRIGHTNESS), 0);
    EXPECT_EQ(control(V4L2_CID_CONTRAST), 32);
    EXPECT_EQ(control(V4L2_CID_SATURATION), 64);
    EXPECT_EQ(control(V4L2_CID_SHARPNESS), 50);
    EXPECT_EQ(control(V4L2_CID_GAIN), 0);
    EXPECT_EQ(namedChild<QSlider>(w, "brightnessSlider")->value(), 0);
    EXPECT_EQ(namedChild<QSlider>(w, "saturationSlider")->value(), 64);
    EXPECT_EQ(namedChild<QSlider>(w, "gainSlider")->value(), 0);
    EXPECT_NE(control(V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_MANUAL);
    EXPECT_TRUE(namedChild<QCheckBox>(w, "autoExposureCheck")->isChecked());
    window.reset();  // before the camera source it uses
}

/*
 * Checks input selection, analog standards, restarts and the default open, along with features
 * that only answer as missing. Tests shape the virtual cameras first, open a slot and then compare
 * the slot's record and the console lines. The record carries the settings from one call to the
 * next, so the order of set, open, stop and restart matters.
 */
#include "ManagerFixture.h"

#include <linux/videodev2.h>

using namespace capture;

TEST_F(ManagerTest, SetConnectionTable)
{
    const int expected[5] = {2, 3, 1, 11, 10};
    for (int choice = 0; choice < 5; ++choice) {
        m().setConnection(0, choice);
        EXPECT_EQ(m().record(0).connectionType, expected[choice]);
        EXPECT_EQ(m().record(0).connectionIndex, choice);
        EXPECT_TRUE(m().record(0).useCrossbar);
    }
    // A choice outside 0..4 is ignored as a whole: slot 0 keeps type 10 and index 4 from the
    // loop's last pass, and slot 1 below never gets its crossbar flag.
    m().setConnection(0, 5);
    m().setConnection(0, -1);
    EXPECT_EQ(m().record(0).connectionType, 10);
    EXPECT_EQ(m().record(0).connectionIndex, 4);
    m().setConnection(1, 7);
    EXPECT_FALSE(m().record(1).useCrossbar);
}

TEST_F(ManagerTest, WebcamNeedsNoCrossbar)
{
    ASSERT_TRUE(m().openCameraOnInput(0, 640, 480, 1));
    EXPECT_EQ(console->count("SETUP: You are a webcam or snazzy firewire cam! No Crossbar needed"), 1);
    EXPECT_TRUE(m().isDeviceReady(0));
}

TEST_F(ManagerTest, CaptureCardRoutesTheChosenInput)
{
    VirtualCameraConfig card;
    card.inputs = {{"Television", InputInfo::Type::Tuner},
                   {"Composite1", InputInfo::Type::Camera},
                   {"S-Video", InputInfo::Type::Camera}};
    VirtualCamera::configure({card});
    // Choice 1 maps to connection type 3 in the table above, which this card offers as S-Video.
    ASSERT_TRUE(m().openCameraOnInput(0, 640, 480, 1));
    EXPECT_TRUE(console->has("SETUP: You are not a webcam! Setting Crossbar"));
    EXPECT_TRUE(console->has("SETUP: Found Physical Interface - S-Video"));
    m().stopDevice(0);
    // An input the card lacks does not fail the open; it only logs that the default is used.
    ASSERT_TRUE(m().openCameraOnInput(0, 640, 480, 3));  // USB: not on this card
    EXPECT_TRUE(console->has("SETUP: Didn't find specified Physical Connection type. Using Defualt. "));
}

TEST_F(ManagerTest, AnalogStandards)
{
    VirtualCameraConfig card;
    card.standards = V4L2_STD_PAL_B | V4L2_STD_PAL_G | V4L2_STD_NTSC_M;
    VirtualCamera::configure({card, VirtualCameraConfig{}});
    EXPECT_FALSE(m().setAnalogStandard(0, 1));  // not running
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    ASSERT_TRUE(m().openCamera(1, 640, 480));
    console->clear();
    // With logging off, the failure line expected for camera 1 shows that it is written regardless
    // of the setting.
    CaptureManager::setConsoleLogging(false);
    // Valid indexes run from 0 to 17, so 18 and -1 lie just outside; 17 is looked up at the end.
    EXPECT_FALSE(m().setAnalogStandard(0, 18));
    EXPECT_FALSE(m().setAnalogStandard(0, -1));
    EXPECT_TRUE(m().setAnalogStandard(0, 1));  // PAL_B
    EXPECT_TRUE(m().setAnalogStandard(0, 0));
    EXPECT_FALSE(m().setAnalogStandard(0, 15));  // SECAM_L: not offered, no line
    EXPECT_TRUE(console->lines.empty());
    // Camera 1 has no standards configured. Unlike a standard that is merely not offered, this
    // failure writes a line.
    EXPECT_FALSE(m().setAnalogStandard(1, 1));  // no video decoder
    EXPECT_EQ(console->count("SETUP: couldn't set requested format"), 1);
    EXPECT_EQ(analogStandardBits(17), uint64_t(V4L2_STD_NTSC_443));
    EXPECT_EQ(analogStandardBits(8), uint64_t(V4L2_STD_PAL_Nc));
}

// Both slots ask for 15 frames per second, and 10,000,000 / 15 is the 666666 expected after the
// restart. Slot 0 has recovery on and keeps its threshold of 50; slot 1 has it off and falls back
// to 10000.
TEST_F(ManagerTest, RestartKeepsSizeAndRateAndFreezeSettingsOnlyWithRecovery)
{
    VirtualCamera::configure(std::vector<VirtualCameraConfig>(2));
    m().setIdealFrameRate(0, 15);
    m().setFreezeRecovery(0, true, 50);
    ASSERT_TRUE(m().openCamera(0, 1280, 720));
    m().setIdealFrameRate(1, 15);
    m().setFreezeRecovery(1, false, 50);
    ASSERT_TRUE(m().openCamera(1, 800, 600));

    // Taken as a copy, because the restart rewrites the record and a reference would compare it
    // with itself.
    const StreamFormat before = m().record(0).mediaType;
    ASSERT_TRUE(m().restartDevice(0));
    EXPECT_EQ(m().frameWidth(0), 1280);
    EXPECT_EQ(m().frameHeight(0), 720);
    EXPECT_EQ(m().record(0).requestedFrameTime, 666666);
    EXPECT_EQ(m().record(0).mediaType.subtype, before.subtype);
    EXPECT_EQ(m().record(0).mediaType.interval, before.interval);
    EXPECT_TRUE(m().record(0).useCrossbar);
    EXPECT_TRUE(m().record(0).reconnectOnFreeze);
    EXPECT_EQ(m().record(0).freezeThreshold, 50);

    ASSERT_TRUE(m().restartDevice(1));
    EXPECT_EQ(m().frameWidth(1), 800);
    EXPECT_FALSE(m().record(1).reconnectOnFreeze);
    EXPECT_EQ(m().record(1).freezeThreshold, 10000);
}

TEST_F(ManagerTest, FailedRestartLeavesAFreshRecord)
{
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    // Unplugged while running, so the restart can stop the slot but not open it again. The record
    // is then back at its defaults, width 0 and threshold 10000.
    VirtualCamera::unplug(0, true);
    EXPECT_FALSE(m().restartDevice(0));
    EXPECT_FALSE(m().isDeviceReady(0));
    EXPECT_EQ(m().record(0).width, 0);
    EXPECT_EQ(m().record(0).freezeThreshold, 10000);
    EXPECT_FALSE(m().restartDevice(0));  // a slot that is not running
}

TEST_F(ManagerTest, OpenDefaultKeepsTheDeviceFormat)
{
    VirtualCameraConfig c;
    c.defaultFormat = {subtype::MJPG, 1024, 768, 333333};
    VirtualCamera::configure({c});
    ASSERT_TRUE(m().openDefault(0));
    EXPECT_EQ(m().frameWidth(0), 1024);
    EXPECT_FALSE(m().openDefault(0));  // ready
    EXPECT_FALSE(m().openDefaultOnInput(0, 1));
    // A ready slot refuses both default opens, so it has to be stopped before the next one can
    // succeed.
    m().stopDevice(0);
    ASSERT_TRUE(m().openDefaultOnInput(0, 0));
    EXPECT_TRUE(console->has("SETUP: You are a webcam or snazzy firewire cam! No Crossbar needed"));
}

TEST_F(ManagerTest, StillBranchAndVideoWindowAnswerAsMissing)
{
    CaptureManager::setConsoleLogging(false);
    m().setPreviewTarget(0, 0x1234, 0);
    ASSERT_TRUE(m().openCamera(0, 640, 480));  // a window given: the set-up still runs
    EXPECT_TRUE(console->has("SETUP: Add the Sample Grabber filter to the graph"));
    EXPECT_TRUE(console->has("ERROR: Could not RenderStream - PIN_CATEGORY_STILL"));
    m().resizePreviewWindow(0, 100, 100);
    int calls = 0;
    // A lambda without captures can use only static variables, so the handler reaches the local
    // count through this pointer.
    static int* counter = &calls;
    m().setStillHandler(0, [] { ++*counter; });
    EXPECT_TRUE(VirtualCamera::pushFrame(0));
    EXPECT_EQ(calls, 0);
    EXPECT_NE(CaptureManager::saveGraphToFile(&calls, u"graph.grf"), 0);

    // Logging is still off, yet the first manager wrote its set-up lines; with the still branch
    // off the same open writes none.
    CaptureManager scanner;  // a build without the still branch
    scanner.setStillBranch(false);
    console->clear();
    VirtualCamera::configure(std::vector<VirtualCameraConfig>(1));
    ASSERT_TRUE(scanner.openCamera(0, 640, 480));
    EXPECT_TRUE(console->lines.empty());
}

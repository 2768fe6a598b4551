/*
 * Checks how picture and camera controls are read and written through the manager, and how a
 * fraction becomes a device value. Most tests open slot 0, write through the manager and then read
 * the raw V4L2 value back from VirtualCamera, which shows what reached the device rather than what
 * the manager reports. Refused calls are judged by their return value, untouched outputs and the
 * recorded console lines.
 */
#include "ManagerFixture.h"
#include "capture/Errors.h"

#include <linux/videodev2.h>

using namespace capture;

// 0..255 at 0.5 gives 127.5, cut to 127; 0..100 in steps of 10 at 0.25 gives 25, moved up to 30. A
// 0..1 range acts as a switch that turns on at 0.5. Fractions outside 0..1 end at the nearer
// limit, and 100 with step 40 stays 100, since the next multiple, 120, is above the maximum. An
// empty range or a zero step is refused.
TEST(RasterValue, FractionTable)
{
    struct Case {
        long min, max, step;
        float fraction;
        bool ok;
        long result;
    } cases[] = {
        {0, 255, 1, 0.5f, true, 127},  {0, 100, 10, 0.25f, true, 30}, {0, 1, 1, 0.4f, true, 0},
        {0, 1, 1, 0.5f, true, 1},      {0, 255, 1, 1.5f, true, 255},  {0, 255, 1, -1.0f, true, 0},
        {5, 5, 1, 0.5f, false, 0},     {0, 100, 0, 0.5f, false, 0},   {0, 100, 40, 1.0f, true, 100},
    };
    for (const auto& c : cases) {
        long r = -1;
        EXPECT_EQ(rasterValue(c.min, c.max, c.step, c.fraction, r), c.ok)
            << c.min << ".." << c.max << " step " << c.step << " f " << c.fraction;
        if (c.ok) {
            EXPECT_EQ(r, c.result) << c.min << ".." << c.max << " step " << c.step << " f " << c.fraction;
        }
    }
}

TEST_F(ManagerTest, RasterLineIsWrittenWhateverTheConsoleSetting)
{
    CaptureManager::setConsoleLogging(false);
    long r = 0;
    ASSERT_TRUE(rasterValue(0, 100, 10, 0.25f, r));
    EXPECT_TRUE(console->has(
        "RASTER - pctValue is 0.250000 - value is 25 - step is 10 - mod is 5 - rasterValue is 30"));
}

TEST_F(ManagerTest, ReadAndWriteControlsOfARunningSlot)
{
    long mn = 0, mx = 0, st = 0, cur = 0, fl = 0, df = 0;
    // Builds the manager now, so that any line from its construction is cleared before the empty
    // check below.
    m();
    console->clear();
    EXPECT_FALSE(m().readPictureControl(0, 0, mn, mx, st, cur, fl, df));  // not open: nothing bound
    EXPECT_FALSE(m().writePictureControl(0, 0, 10, 2, false));
    EXPECT_TRUE(console->lines.empty());
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    ASSERT_TRUE(m().readPictureControl(0, 0, mn, mx, st, cur, fl, df));
    EXPECT_EQ(mn, -64);
    EXPECT_EQ(mx, 64);
    EXPECT_EQ(cur, 0);
    EXPECT_EQ(fl, 2);
    EXPECT_TRUE(console->has("Setting video setting 0."));
    EXPECT_TRUE(console->has("Range for video setting 0: Min:-64 Max:64 SteppingDelta:1 Default:0 Flags:2"));
    EXPECT_TRUE(m().writePictureControl(0, 0, 20, 0, false));
    // The logged value is the one before the write, still 0, and the flags are the camera's 2, not
    // the 0 passed in.
    EXPECT_TRUE(console->has("Current value: 0 Flags 2 (Manual)"));
    long v = 0;
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_BRIGHTNESS, v));
    EXPECT_EQ(v, 20);
    // Missing control: false, outputs untouched.
    long a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
    EXPECT_FALSE(m().readCameraControl(0, 2, a, b, c, d, e, f));
    // 1 + 2 + 3 + 4 + 5 + 6 is 21, so a change to any single output shows.
    EXPECT_EQ(a + b + c + d + e + f, 21);
    EXPECT_FALSE(m().writeCameraControl(0, 5, 1, 2, false));
    EXPECT_FALSE(m().writePictureControl(0, 0, 500, 2, false));  // refused by the device
}

TEST_F(ManagerTest, UseDefaultWritesTheDefaultWithTheAutomaticFlag)
{
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    ASSERT_TRUE(m().writeCameraControl(0, 4, -9, 2, false));
    long raw = 0;
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_EXPOSURE_AUTO, raw));
    EXPECT_EQ(raw, V4L2_EXPOSURE_MANUAL);
    ASSERT_TRUE(m().writeCameraControl(0, 4, -2, 2, true));  // value and flags are ignored
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_EXPOSURE_AUTO, raw));
    EXPECT_EQ(raw, V4L2_EXPOSURE_APERTURE_PRIORITY);
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_EXPOSURE_ABSOLUTE, raw));
    // 2^-6 s is 15.625 ms, about 156 of V4L2's 100 µs units.
    EXPECT_EQ(raw, CameraControls::exposureFromLog2Seconds(-6));  // the range's default, -6
    long mn, mx, st, cur, fl, df;
    ASSERT_TRUE(m().readCameraControl(0, 4, mn, mx, st, cur, fl, df));
    EXPECT_EQ(fl, 1);
    EXPECT_EQ(cur, df);
    // A property without an automatic mode still gets its default.
    ASSERT_TRUE(m().writePictureControl(0, 1, 10, 2, false));
    ASSERT_TRUE(m().writePictureControl(0, 1, 0, 0, true));
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_CONTRAST, raw));
    EXPECT_EQ(raw, 32);
}

TEST_F(ManagerTest, FractionWritersStayInsideTheRange)
{
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    ASSERT_TRUE(m().writePictureControlFraction(0, 3, 1.0f, 2));  // saturation 0..128
    long raw = 0;
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_SATURATION, raw));
    EXPECT_EQ(raw, 128);
    ASSERT_TRUE(m().writePictureControlFraction(0, 0, 0.5f, 2));  // brightness -64..64
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_BRIGHTNESS, raw));
    EXPECT_EQ(raw, 0);
    EXPECT_FALSE(m().writeCameraControlFraction(0, 2, 0.5f, 2));
}

TEST_F(ManagerTest, ChipRegistersAnswerAsAMissingKit)
{
    uint8_t v = 9;
    EXPECT_FALSE(m().readChipRegister(0, 0x10, v));
    EXPECT_TRUE(console->has("setVideoSetting - getDevice Error"));
    EXPECT_EQ(m().writeSerialFlash(0, 0, nullptr, 0), -100);
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    // The getDevice line belongs to a slot that is not running; dropping the earlier one lets its
    // absence be checked once the slot is open.
    console->clear();
    EXPECT_FALSE(m().readChipRegister(0, 0x10, v));
    EXPECT_FALSE(m().setRegister726(0, true));
    EXPECT_EQ(v, 9);
    EXPECT_FALSE(console->has("setVideoSetting - getDevice Error"));
}

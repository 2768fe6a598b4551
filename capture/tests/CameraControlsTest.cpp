/*
 * Checks camera settings addressed by a family and a property number, and how they land on the
 * V4L2 controls of a virtual camera. A handle from openCameraControls() translates values and mode
 * flags in both directions, and the tests read the raw control back to see both sides. In the
 * flags 1 stands for automatic and 2 for manual, so a range reporting 3 offers both. Handles keep
 * no values of their own: two on one device see each other's changes.
 */
#include "capture/CameraControls.h"
#include "capture/Errors.h"
#include "capture/VirtualCamera.h"

#include <gtest/gtest.h>
#include <linux/videodev2.h>

using namespace capture;

namespace {

// The virtual cameras are shared by the whole process, so they are reset before and after each
// test to keep changed values and unplugged devices from leaking.
class CameraControlsTest : public ::testing::Test {
protected:
    void SetUp() override { VirtualCamera::resetToDefault(); }
    void TearDown() override { VirtualCamera::resetToDefault(); }
};

}  // namespace

TEST(ExposureScale, ConvertsBetweenLog2SecondsAndHundredMicroseconds)
{
    // One unit is 100 microseconds, so 10000 units are 1 s and log2 gives 0. 78 units are 0.0078
    // s, log2 about -7.002, rounded to -7; back again, 10000 / 128 = 78.125 becomes 78. Zero has
    // no logarithm and is given the same -13 as 1 unit.
    struct Case {
        long units;
        long log2s;
    } cases[] = {{10000, 0}, {5000, -1}, {78, -7}, {156, -6}, {1, -13}, {0, -13}};
    for (const auto& c : cases) EXPECT_EQ(CameraControls::exposureToLog2Seconds(c.units), c.log2s) << c.units;
    EXPECT_EQ(CameraControls::exposureFromLog2Seconds(-7), 78);
    EXPECT_EQ(CameraControls::exposureFromLog2Seconds(0), 10000);
    EXPECT_EQ(CameraControls::exposureFromLog2Seconds(-13), 1);
}

TEST_F(CameraControlsTest, RangesKeepPropertyNumbersAndAutoCapability)
{
    auto c = openCameraControls("virtual:0");
    ASSERT_TRUE(c);
    long mn = 0, mx = 0, st = 0, df = 0, fl = 0;
    ASSERT_TRUE(c->getRange(CameraControls::VideoProcAmp, 0, &mn, &mx, &st, &df, &fl));
    EXPECT_EQ(mn, -64);
    EXPECT_EQ(mx, 64);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(df, 0);
    EXPECT_EQ(fl, 2);
    ASSERT_TRUE(c->getRange(CameraControls::VideoProcAmp, 7, &mn, &mx, &st, &df, &fl));
    EXPECT_EQ(mn, 2800);
    EXPECT_EQ(fl, 3);
    ASSERT_TRUE(c->getRange(CameraControls::CameraControl, 4, &mn, &mx, &st, &df, &fl));
    EXPECT_EQ(mn, -13);
    EXPECT_EQ(mx, -1);
    EXPECT_EQ(df, -6);
    EXPECT_EQ(fl, 3);
}

TEST_F(CameraControlsTest, ExposureManualAndAutomaticMapToTheMenuControl)
{
    auto c = openCameraControls("virtual:0");
    long v = 99, fl = 99;
    ASSERT_TRUE(c->get(CameraControls::CameraControl, 4, &v, &fl));
    EXPECT_EQ(fl, 1);  // aperture priority counts as automatic
    EXPECT_EQ(c->set(CameraControls::CameraControl, 4, -7, 2), kOk);
    long raw = 0;
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_EXPOSURE_AUTO, raw));
    EXPECT_EQ(raw, V4L2_EXPOSURE_MANUAL);
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_EXPOSURE_ABSOLUTE, raw));
    EXPECT_EQ(raw, 78);
    ASSERT_TRUE(c->get(CameraControls::CameraControl, 4, &v, &fl));
    EXPECT_EQ(v, -7);
    EXPECT_EQ(fl, 2);
    // The value 0 lies outside the range -13 to -1, yet the call succeeds: in automatic mode the
    // value is not held to the range.
    EXPECT_EQ(c->set(CameraControls::CameraControl, 4, 0, 1), kOk);
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_EXPOSURE_AUTO, raw));
    EXPECT_EQ(raw, V4L2_EXPOSURE_APERTURE_PRIORITY);  // the only automatic mode the menu offers
}

TEST_F(CameraControlsTest, MissingControlsFailAndLeaveOutputsAlone)
{
    auto c = openCameraControls("virtual:0");
    struct Case {
        CameraControls::Family family;
        long prop;
    } missing[] = {{CameraControls::CameraControl, 2},  {CameraControls::CameraControl, 5},
                   {CameraControls::VideoProcAmp, 6},   {CameraControls::VideoProcAmp, 10},
                   {CameraControls::VideoProcAmp, -1},  {CameraControls::CameraControl, 0}};
    for (const auto& m : missing) {
        // Distinct start values show whether a failed call wrote to its outputs; their sum must
        // still be 65.
        long a = 11, b = 12, s = 13, d = 14, f = 15;
        EXPECT_FALSE(c->getRange(m.family, m.prop, &a, &b, &s, &d, &f)) << m.prop;
        EXPECT_FALSE(c->get(m.family, m.prop, &a, &f));
        EXPECT_EQ(a + b + s + d + f, 11 + 12 + 13 + 14 + 15);
        EXPECT_EQ(c->set(m.family, m.prop, 1, 2), kErrPropertyNotFound);
    }
    // Automatic mode asked of a control that has none.
    EXPECT_NE(c->set(CameraControls::VideoProcAmp, 0, 0, 1), kOk);
    // Out of range: refused, value kept.
    EXPECT_NE(c->set(CameraControls::VideoProcAmp, 0, 1000, 2), kOk);
    long v = 0, f = 0;
    ASSERT_TRUE(c->get(CameraControls::VideoProcAmp, 0, &v, &f));
    EXPECT_EQ(v, 0);
    quint8 reg = 7;
    EXPECT_FALSE(c->readRegister(0x80, &reg));
    EXPECT_EQ(reg, 7);
    EXPECT_FALSE(c->writeRegister(0x80, 1));
}

TEST_F(CameraControlsTest, HandlesByNodeAndByPathShareTheDevice)
{
    auto a = openCameraControls("virtual:0");
    auto b = openCameraControls(VirtualCamera::list()[0].path);
    ASSERT_TRUE(a && b);
    // Flags of 0 name neither mode; the value is set all the same and reads back as manual, 2.
    EXPECT_EQ(a->set(CameraControls::VideoProcAmp, 1, 50, 0), kOk);
    long v = 0, f = 0;
    ASSERT_TRUE(b->get(CameraControls::VideoProcAmp, 1, &v, &f));
    EXPECT_EQ(v, 50);
    EXPECT_EQ(f, 2);
    EXPECT_FALSE(openCameraControls("virtual:5"));
    EXPECT_FALSE(openCameraControls(""));
    // Unplugging also reaches handles opened earlier: they stay valid objects, but their calls
    // fail.
    VirtualCamera::unplug(0, true);
    EXPECT_FALSE(a->isConnected());
    EXPECT_FALSE(a->get(CameraControls::VideoProcAmp, 1, &v, &f));
}

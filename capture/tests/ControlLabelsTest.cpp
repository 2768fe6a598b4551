/*
 * Checks the rules that turn camera controls into something to show: a label for a control or menu
 * item, the automatic switch that belongs to a manual value, and the page step of a slider. Known
 * control ids get fixed labels; for others the driver's text is tidied, and names, ids and ranges
 * that give nothing useful must still yield a usable result.
 */
#include "ControlLabels.h"

#include <gtest/gtest.h>
#include <linux/videodev2.h>

using namespace capture;

TEST(ControlLabels, ReadableConsistentNames)
{
    // Lowering the later words must spare abbreviations such as HDR and LED1. A blank name falls
    // back to the id in decimal: the camera class base 0x9a0900 + 0x105 is 10095109.
    const struct {
        uint32_t id;
        const char* driver;
        const char* label;
    } cases[] = {
        // Known controls: fixed labels whatever the driver calls them.
        {V4L2_CID_AUTO_WHITE_BALANCE, "White Balance Temperature, Auto", "Automatic white balance"},
        {V4L2_CID_WHITE_BALANCE_TEMPERATURE, "White Balance Temperature", "White balance temperature"},
        {V4L2_CID_EXPOSURE_ABSOLUTE, "Exposure (Absolute)", "Exposure"},
        {V4L2_CID_EXPOSURE_AUTO, "Auto Exposure", "Automatic exposure"},
        {V4L2_CID_FOCUS_ABSOLUTE, "Focus (absolute)", "Focus"},
        {V4L2_CID_FOCUS_AUTO, "Focus, Auto", "Automatic focus"},
        {V4L2_CID_ZOOM_ABSOLUTE, "Zoom, Absolute", "Zoom"},
        {V4L2_CID_POWER_LINE_FREQUENCY, "Power Line Frequency", "Power line frequency"},
        // Others: the driver's name tidied the same way.
        {V4L2_CID_CAMERA_CLASS_BASE + 0x100, "Iris, Absolute", "Iris"},
        {V4L2_CID_CAMERA_CLASS_BASE + 0x101, "Privacy (Absolute)", "Privacy"},
        {V4L2_CID_CAMERA_CLASS_BASE + 0x102, "Roll, Auto", "Automatic roll"},
        {V4L2_CID_CAMERA_CLASS_BASE + 0x103, "Auto HDR Mode", "Automatic HDR mode"},
        {V4L2_CID_CAMERA_CLASS_BASE + 0x104, "LED1 Frequency", "LED1 frequency"},
        {V4L2_CID_CAMERA_CLASS_BASE + 0x105, "  ", "Control 10095109"},
    };
    for (const auto& c : cases) EXPECT_EQ(readableControlName(c.id, c.driver), c.label) << c.driver;
}

TEST(ControlLabels, MenuItems)
{
    EXPECT_EQ(readableMenuItem("Manual Mode"), "Manual");
    EXPECT_EQ(readableMenuItem("Aperture Priority Mode"), "Aperture priority");
    EXPECT_EQ(readableMenuItem("50 Hz"), "50 Hz");
    EXPECT_EQ(readableMenuItem("Disabled"), "Disabled");
    // Dropping the ending here would leave an empty item, so the word itself stays.
    EXPECT_EQ(readableMenuItem(" Mode"), "Mode");
    EXPECT_EQ(readableControlName(V4L2_CID_CAMERA_CLASS_BASE + 0x106, "Flicker Filter (Hz)"), "Flicker filter (Hz)");
    EXPECT_EQ(readableMenuItem("NTSC"), "NTSC");
}

TEST(ControlLabels, AutomaticSwitchesOfManualValues)
{
    EXPECT_EQ(automaticSwitchFor(V4L2_CID_FOCUS_ABSOLUTE), uint32_t(V4L2_CID_FOCUS_AUTO));
    EXPECT_EQ(automaticSwitchFor(V4L2_CID_EXPOSURE_ABSOLUTE), uint32_t(V4L2_CID_EXPOSURE_AUTO));
    EXPECT_EQ(automaticSwitchFor(V4L2_CID_WHITE_BALANCE_TEMPERATURE), uint32_t(V4L2_CID_AUTO_WHITE_BALANCE));
    EXPECT_EQ(automaticSwitchFor(V4L2_CID_GAIN), uint32_t(V4L2_CID_AUTOGAIN));
    // Zero means that the value has no automatic switch.
    EXPECT_EQ(automaticSwitchFor(V4L2_CID_CONTRAST), 0u);
}

TEST(ControlLabels, PageStepIsAboutATenthOfTheRangeInWholeSteps)
{
    // A tenth of the range is rounded to whole steps, with one step as the least: 128 / 10 = 12.8
    // gives 13, and 100 / 10 = 10 in steps of 7 gives 7. An empty or reversed range gives one
    // step, and a step of 0 counts as 1.
    const struct {
        long mn, mx, step, page;
    } cases[] = {
        {-64, 64, 1, 13}, {0, 1023, 1, 102}, {2800, 6500, 10, 370}, {0, 2, 1, 1}, {0, 100, 7, 7},
        {5, 5, 1, 1},     {10, 0, 1, 1},     {0, 100, 0, 10},       {0, 100, 250, 250},
    };
    for (const auto& c : cases) EXPECT_EQ(sliderPageStep(c.mn, c.mx, c.step), c.page) << c.mn << ".." << c.mx << "/" << c.step;
}

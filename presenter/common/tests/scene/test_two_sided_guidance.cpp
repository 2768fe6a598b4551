/*
 * Pins down the text sizes, the screen split and the wording used to guide a user through
 * two-sided and timed scans, calling plain functions that need no setup.
 */
#include "presenter/TwoSidedGuidance.h"

#include <gtest/gtest.h>

using namespace presenter;

// Checks both edges of each height band. The upper limit belongs to the band, so 480 still gives
// 13 and 3 while 481 gives 15 and 4; above 1944 the smallest style returns.
TEST(TwoSidedGuidance, StyleByHeight)
{
    struct Case {
        int height, font, pen;
    };
    const Case cases[] = {{0, 13, 3},      {480, 13, 3},    {481, 15, 4},    {600, 15, 4},   {601, 19, 4},
                          {768, 19, 4},    {769, 25, 5},    {1024, 25, 5},   {1025, 31, 6},  {1200, 31, 6},
                          {1201, 43, 8},   {1536, 43, 8},   {1537, 59, 12},  {1944, 59, 12}, {1945, 13, 3},
                          {5000, 13, 3}};
    for (const Case &c : cases) {
        const GuidanceStyle style = guidanceStyle(c.height);
        EXPECT_EQ(style.fontPointSize, c.font) << c.height;
        EXPECT_EQ(style.penWidth, c.pen) << c.height;
    }
}

// An odd width gives its spare column to the right half: 801 splits into 400 and 401, without gap
// or overlap.
TEST(TwoSidedGuidance, HalvesSplitAtTruncatedMiddle)
{
    EXPECT_EQ(guidanceLeftHalf(801, 600), QRect(0, 0, 400, 600));
    EXPECT_EQ(guidanceRightHalf(801, 600), QRect(400, 0, 401, 600));
    EXPECT_EQ(guidanceLeftHalf(800, 1), QRect(0, 0, 400, 1));
    EXPECT_EQ(guidanceRightHalf(800, 1), QRect(400, 0, 400, 1));
}

TEST(TwoSidedGuidance, TextsKeepTheirSpelling)
{
    EXPECT_EQ(guidanceFirstSideText(), QStringLiteral(" <<< Please turn to right side and put to the left area!"));
    EXPECT_EQ(guidanceSecondSideText(),
              QStringLiteral("Please turn to reserve side and put to the right area! >>> "));
}

// The index passed in starts at zero, so 11 of 12 is shown as page 12.
TEST(TwoSidedGuidance, TimedScanPromptCountsFromOne)
{
    EXPECT_EQ(timedScanPrompt(0, 50), QStringLiteral("Timer Scanning . . .  Please put the ( 1 / 50 ) page!"));
    EXPECT_EQ(timedScanPrompt(11, 12), QStringLiteral("Timer Scanning . . .  Please put the ( 12 / 12 ) page!"));
}

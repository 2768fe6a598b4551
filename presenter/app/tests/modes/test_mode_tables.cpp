// The work-mode rules held as data.
#include "pictor/ModeTables.h"

#include <gtest/gtest.h>

using namespace pictor;

TEST(ModeTables, EveryWorkModeHasARowAndNoOtherValue)
{
    EXPECT_EQ(workModes(), QVector<int>({0, 1, 2, 4, 5, 6, 9, 10, 11}));
    for (int mode : {-1, 3, 7, 8, 12})
        EXPECT_EQ(modeBars(mode), nullptr) << mode;
    for (int mode : workModes()) {
        ASSERT_NE(modeBars(mode), nullptr);
        EXPECT_EQ(modeBars(mode)->drawingSet, mode > 2) << mode;
    }
}

TEST(ModeTables, LargeScreensStartAt3000Pixels)
{
    EXPECT_FALSE(isLargeScreen(1920));
    EXPECT_FALSE(isLargeScreen(2999));
    EXPECT_TRUE(isLargeScreen(3000));
    EXPECT_TRUE(isLargeScreen(3840));
}

TEST(ModeTables, TheStartTurnIsRightOnlyForListedModels)
{
    const QVector<int> ids = {0x1234, 0x5643};
    EXPECT_TRUE(startTurnsRight(0x5643, ids));
    EXPECT_TRUE(startTurnsRight(0x1234, ids));
    EXPECT_FALSE(startTurnsRight(0x5644, ids));
    EXPECT_FALSE(startTurnsRight(0, {0}));  // an unknown product id
    // A generic camera (no listed model) turns left.
    EXPECT_FALSE(startTurnsRight(0x0c45));
}

TEST(ModeTables, TheVirtualCameraStaysUprightOtherModelsTurn)
{
    EXPECT_EQ(startTurn(kVirtualCameraProductId), StartTurn::None);
    EXPECT_EQ(startTurn(0x0c45), StartTurn::Left);  // unknown models keep the left turn
    EXPECT_EQ(startTurn(0), StartTurn::Left);
    EXPECT_EQ(startTurn(0x1234, {0x1234}, {}), StartTurn::Right);
    EXPECT_EQ(startTurn(0x1234, {0x1234}, {0x1234}), StartTurn::None);
}

TEST(ModeTables, TwoSidedScanDisablesElevenControls)
{
    EXPECT_EQ(twoSidedControls().size(), 11);
    EXPECT_EQ(twoSidedControls().removeDuplicates(), 0);
}

// The side bar's icons give way only as far as the bar's room needs.
TEST(ModeTables, SideBarIconsShrinkOnlyAsFarAsTheRoomNeeds)
{
    // 18 tools of (icon + 12) pixels and 8 more for the separator.
    const auto height = [](int icon) { return 18 * (icon + 12) + 8; };
    struct Case {
        int room;
        int icon;
    };
    for (const Case &c : {Case{700, 24}, Case{656, 24}, Case{655, 20}, Case{584, 20}, Case{583, 16}, Case{100, 16}}) {
        SCOPED_TRACE(c.room);
        EXPECT_EQ(pictor::sideBarIconSize(height, c.room), c.icon);
    }
    EXPECT_EQ(pictor::sideBarIconSize(nullptr, 10), 24);
}

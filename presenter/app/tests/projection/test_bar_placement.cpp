/*
 * Checks where the floating bars, the image list and the drawing layer go, using only rectangles,
 * heights and mode numbers. Modes 10 and 11 are measured against the desktop and its task bar, the
 * other placed modes against the window and its status bar. The remaining tests cover folding a
 * bar to a strip and fitting its icons to its height.
 */
#include "pictor/BarPlacement.h"

#include <gtest/gtest.h>

using namespace pictor::bars;

TEST(BarPlacement, BarsSitAboveTheTaskBarOverTheDesktopElseAboveTheStatusBar)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect available(0, 0, 1920, 1040);
    EXPECT_EQ(taskBarHeight(screen, available), 40);
    struct Case {
        int mode, windowHeight, statusBar, top;
    };
    // Tops are the lower edge less the bar's 594 and whatever it stands on. Mode 10 gives 1080 -
    // 594 - 40 = 446 whatever the window's 700, and mode 5 gives 1000 - 594 - 30 = 376.
    const Case cases[] = {
        {10, 700, 30, 1080 - 594 - 40},  // desktop: the window does not count
        {11, 700, 0, 446},
        {4, 1080, 30, 1080 - 594 - 30},
        {5, 1000, 30, 376},
        {6, 1000, 0, 406},               // status bar hidden: on the window's edge
        {9, 800, 24, 800 - 594 - 24},
    };
    for (const Case &c : cases)
        EXPECT_EQ(barTop(c.mode, screen, available, c.windowHeight, kBarHeight, c.statusBar), c.top) << c.mode;
    EXPECT_TRUE(overDesktop(10));
    EXPECT_TRUE(overDesktop(11));
    for (int mode : {0, 1, 2, 4, 5, 6, 9})
        EXPECT_FALSE(overDesktop(mode)) << mode;
}

TEST(BarPlacement, OnlyTheProjectionModesBringTheirBarsUpOnceSettled)
{
    for (int mode : {4, 5, 6, 9})
        EXPECT_TRUE(barsComeUpOnceSettled(mode)) << mode;
    // 10 and 11 have a place for their bars, yet the bars do not come up by themselves there.
    for (int mode : {0, 1, 2, 3, 7, 8, 10, 11})
        EXPECT_FALSE(barsComeUpOnceSettled(mode)) << mode;
}

TEST(BarPlacement, DrawingLayerCoversTheDesktopOrTheWindowLessItsStatusBar)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect available(0, 0, 1920, 1040);
    const QRect window(100, 50, 1280, 800);
    EXPECT_EQ(layerGeometry(10, screen, available, window, 30), QRect(0, 0, 1920, 1040));
    EXPECT_EQ(layerGeometry(11, screen, available, window, 30), QRect(0, 0, 1920, 1040));
    EXPECT_EQ(layerGeometry(5, screen, available, window, 30), QRect(100, 50, 1280, 770));
    EXPECT_EQ(layerGeometry(9, screen, available, window, 0), window);
}

TEST(BarPlacement, FoldingLeavesA32PixelStripAtTheBottomOfTheAvailableArea)
{
    const QRect available(0, 0, 1920, 1040);
    const QRect bar(0, 406, 60, 594);
    EXPECT_EQ(foldLine(available), 1039);
    const QRect folded = foldedRect(bar, available);
    // The strip ends on the fold line, so its top is 1039 - 31 = 1008. Left edge and width are
    // kept.
    EXPECT_EQ(folded, QRect(0, 1008, 60, 32));
    EXPECT_TRUE(isFolded(folded, available));
    EXPECT_FALSE(isFolded(bar, available));
    // A task bar at the top moves the available area, not the fold line's rule.
    const QRect below(0, 40, 1920, 1040);
    // The line comes from the area's height, 1040 - 1, and not from bottom(), which is 1079 for
    // this area.
    EXPECT_EQ(foldLine(below), 1039);
    EXPECT_EQ(foldedRect(QRect(5, 100, 50, 594), below), QRect(5, 1008, 50, 32));
}

TEST(BarPlacement, ImageListSitsRightOfThePointerBar)
{
    EXPECT_EQ(imageListPos(64, 1000, 594, 30), QPoint(64, 376));
    EXPECT_EQ(imageListPos(64, 1000, 594, 0), QPoint(64, 406));
}

TEST(BarPlacement, ABarKeepsItsHeightAndShrinksItsIconsToShowEveryEntry)
{
    EXPECT_EQ(barHeight(1000), kBarHeight);
    EXPECT_EQ(barHeight(500), 500);  // a low window: the bar fits in it
    // A height of 0 counts as unknown and gives the full height, not an empty bar.
    EXPECT_EQ(barHeight(0), kBarHeight);

    EXPECT_EQ(fittedIconSide(36, 590, kBarHeight), 36);
    // 602 pixels of entries exceed 594, so the icons must shrink. A side of 35 would do: 35 * 602
    // / 36 is 585.
    const int smaller = fittedIconSide(36, 602, kBarHeight);
    EXPECT_LT(smaller, 36);
    EXPECT_LE(smaller * 602 / 36, kBarHeight);  // the icons' share of the bar fits
    // In proportion the side would be 36 * 300 / 5000, about 2, so the lower limit decides.
    EXPECT_EQ(fittedIconSide(36, 5000, 300), 16);  // never below 16
}

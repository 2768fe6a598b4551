/*
 * Pins the exact texts and tables behind the scanner's status line, dock title, camera panel and
 * font size list. The functions are called directly with plain values, without a window, so
 * spacing and punctuation in the expected strings are part of the contract. The tests share no
 * state and can run in any order.
 */
#include "scanner/StatusRules.h"

#include "presenter/ActionTables.h"

#include <gtest/gtest.h>

using namespace scanner;

// The unit changes at powers of 1000, but the division uses 1024. So 1000 bytes already read as KB
// and give 1000 / 1024 = 0.98, and 1000000 / 1048576 gives 0.95MB.
TEST(StatusRules, SizeText)
{
    struct Row {
        qint64 bytes;
        const char *text;
    };
    const Row rows[] = {
        {0, "0Bytes"},         {999, "999Bytes"},   {1000, "0.98KB"},       {1024, "1.00KB"},
        {999999, "976.56KB"},  {1000000, "0.95MB"}, {1048576, "1.00MB"},    {5242880, "5.00MB"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(sizeText(row.bytes), row.text) << row.bytes;
}

TEST(StatusRules, StatusTextNamesTheFileWhereverItLies)
{
    // With the first argument false, the path, size and pixels passed along are ignored.
    EXPECT_EQ(statusText(false, "/x/a.jpg", 10, QSize(4, 3)), "No images !");
    EXPECT_EQ(statusText(true, "/home/u/Scrivo/2026_12_15/Image00001.jpg", 999, QSize(1280, 960)),
              "File Name: Image00001.jpg      File Size: 999Bytes   1280 X 960 Pixels");
    // A picture outside the current folder still shows its own name.
    EXPECT_EQ(statusText(true, "/elsewhere/p.png", 1000, QSize(2, 2)),
              "File Name: p.png      File Size: 0.98KB   2 X 2 Pixels");
    // A PDF shows no pixel part, whatever the case of its extension.
    EXPECT_EQ(statusText(true, "/d/doc.PDF", 1048576, QSize(5, 5)), "File Name: doc.PDF      File Size: 1.00MB");
}

// The second flag matters only when the first is true; otherwise the title is just the count.
TEST(StatusRules, DockTitle)
{
    EXPECT_EQ(dockTitle(false, true, "/f", 3), "3 images");
    EXPECT_EQ(dockTitle(false, false, "/f", 0), "0 images");
    EXPECT_EQ(dockTitle(true, true, "/f", 3), "Save Path");
    EXPECT_EQ(dockTitle(true, false, "/home/...ivo", 12), "Current Folder >> /home/...ivo    (12 images)");
}

TEST(StatusRules, CameraPanelOrder)
{
    QStringList order;
    QStringList shown;
    for (const PanelRow &row : cameraPanelTable()) {
        order << row.member;
        if (row.visibleAtStart)
            shown << row.member;
    }
    // The table's row order is checked as well as its content, so inserting or moving a row means
    // changing this list.
    EXPECT_EQ(order, (QStringList{"statusLabel", "videoSetButton", "exposureLabel", "exposureSlider",
                                  "exposureValueLabel", "autoLabel", "autoExposureCheck", "panelSpacer1",
                                  "brightnessIcon", "brightnessSlider", "contrastIcon", "contrastSlider",
                                  "saturationIcon", "saturationSlider", "defaultButton", "panelSpacer2",
                                  "speedCombo"}));
    EXPECT_EQ(shown, (QStringList{"statusLabel", "panelSpacer1", "panelSpacer2"}));
}

TEST(StatusRules, FontSizes)
{
    // The text sizes of the scanner's edit bar are the shared list.
    const QStringList items = presenter::fontSizeItems();
    // Stops the test on a wrong count, because first() and last() may not be called on an empty
    // list.
    ASSERT_EQ(items.size(), 28);
    EXPECT_EQ(items.first(), "8");
    EXPECT_EQ(items.at(1), "10");
    EXPECT_EQ(items.last(), "62");
}

/*
 * Checks the functions that supply the window's fixed looks and choices: button style sheets, the
 * icon side for a screen width, the font sizes and the rule that marks a menu entry as current.
 * They are called directly and the results compared, so no window is needed. Sheets are mostly
 * compared character by character, which means that a change of spacing or rule order fails here
 * even if the button would look the same.
 */
#include "pictor/ActionTables.h"

#include <gtest/gtest.h>

using namespace pictor;

// The checked rule repeats the pressed picture, so a button that stays down looks the same as one
// being pressed.
TEST(ActionTables, PanelStyleSheetText)
{
    EXPECT_EQ(panelStyle(),
              QStringLiteral(
                  "QToolButton{color:white;border-image:url(:/images/btnbkg.png);border-width:0px;padding:0px 0px;"
                  "min-height:34px;min-width:34px;}"
                  "QToolButton:hover{color:lightgray;border-image:url(:/images/btnbkg_active.png);padding-top:0px;"
                  "padding-bottom:0px;}"
                  "QToolButton:pressed{color:lightgray;border-image:url(:/images/btnbkg_pressed.png);padding-top:0px;"
                  "padding-bottom:0px;}"
                  "QToolButton:checked{color:lightgray;border-image:url(:/images/btnbkg_pressed.png);padding-top:0px;"
                  "padding-bottom:0px;}"));
}

// These small buttons have no hover picture of their own: the normal one serves both states, and
// pressed and checked share the other.
TEST(ActionTables, CompareStylesUseTheirPicturesAt14px)
{
    // The number goes straight into the picture's name, so 16 gives comp16.png and
    // comp16_pressed.png.
    for (int n : {1, 2, 3, 4, 8, 16}) {
        const QString s = compareStyle(n);
        const QString normal = QStringLiteral(":/images/comp%1.png").arg(n);
        const QString pressed = QStringLiteral(":/images/comp%1_pressed.png").arg(n);
        EXPECT_EQ(s, QStringLiteral("QToolButton{color:white;border-image:url(%1);border-width:0px;padding:0px 0px;"
                                    "min-height:14px;min-width:14px;}"
                                    "QToolButton:hover{color:lightgray;border-image:url(%1);padding-top:0px;"
                                    "padding-bottom:0px;}"
                                    "QToolButton:pressed{color:lightgray;border-image:url(%2);padding-top:0px;"
                                    "padding-bottom:0px;}"
                                    "QToolButton:checked{color:lightgray;border-image:url(%2);padding-top:0px;"
                                    "padding-bottom:0px;}")
                         .arg(normal, pressed))
            << n;
    }
    // Numbers without pictures give an empty sheet instead of one that points to files that do not
    // exist.
    for (int n : {0, 5, 6, 7, 9, 32})
        EXPECT_TRUE(compareStyle(n).isEmpty()) << n;
}

TEST(ActionTables, CameraButtonStylesAndTheirCheckedRule)
{
    const struct {
        QString sheet;
        const char *normal, *hover, *pressed;
        // The two camera buttons have a checked look; default and focus have none, and a stray
        // rule in their sheets fails the test.
        bool checkedRule;
    } cases[] = {
        {secondCameraStyle(), ":/images/2camera.png", ":/images/2camera_active.png", ":/images/2camera_pressed.png", true},
        {switchCameraStyle(), ":/images/2camera1.png", ":/images/2camera1.png", ":/images/2camera2.png", true},
        {defaultButtonStyle(), ":/images/default.png", ":/images/default_active.png", ":/images/default_pressed.png", false},
        {focusButtonStyle(), ":/images/focus.png", ":/images/focus_active.png", ":/images/focus_pressed.png", false},
    };
    for (const auto &c : cases) {
        // Colour and picture must open the sheet; the other states are just searched for, so their
        // order is free.
        EXPECT_TRUE(c.sheet.startsWith(QStringLiteral("QToolButton{color:white;border-image:url(%1);").arg(c.normal)));
        EXPECT_TRUE(c.sheet.contains(QStringLiteral("QToolButton:hover{color:lightgray;border-image:url(%1);").arg(c.hover)));
        EXPECT_TRUE(c.sheet.contains(QStringLiteral("QToolButton:pressed{color:lightgray;border-image:url(%1);").arg(c.pressed)));
        EXPECT_EQ(c.sheet.contains(QLatin1String(":checked")), c.checkedRule) << c.normal;
        EXPECT_TRUE(c.sheet.contains(QLatin1String("min-height:34px;min-width:34px;")));
    }
}

TEST(ActionTables, ModeBarStyleSheetIsExact)
{
    EXPECT_EQ(modeBarStyleSheet(),
              QStringLiteral("QPushButton{margin:0px 0px 0px 0px;border:1px solid silver;border-style: outset;"
                             "border-radius: 0px;padding:5px;background-color:rgb(54, 54, 54);"
                             "background-image:url(../1.jpg);background-position:top right;"
                             "background-origin:content;background-repeat:none;}QPushButton:pressed "
                             "{background-color: rgb(166, 166, 166);border-style: inset;}QPushButton:checked "
                             "{background-color: rgb(166, 166, 166);border-style: inset;}"));
}

TEST(ActionTables, IconSideSwitchesAt3000)
{
    // 2999 and 3000 sit on either side of the switch, so an off-by-one comparison fails.
    const struct {
        int width, side;
    } cases[] = {{1280, 36}, {2999, 36}, {3000, 72}, {3840, 72}};
    for (const auto &c : cases)
        EXPECT_EQ(toolIconSide(c.width), c.side) << c.width;
}

TEST(ActionTables, FontSizeItems)
{
    const QStringList items = fontSizeItems();
    // Asserted first, because the accesses by position below need a filled list.
    ASSERT_EQ(items.size(), 28);
    EXPECT_EQ(items.first(), "8");
    EXPECT_EQ(items[1], "10");
    EXPECT_EQ(items.last(), "62");
}

// The entry's whole number is compared with a stored double without rounding, so 10.5 matches
// neither 10 nor 11, and such a setting leaves a menu without a current entry.
TEST(ActionTables, CurrentEntryComparesAsDouble)
{
    EXPECT_TRUE(isCurrentEntry(10, 10.0));
    EXPECT_FALSE(isCurrentEntry(10, 10.5));
    EXPECT_FALSE(isCurrentEntry(10, 0.0));
}

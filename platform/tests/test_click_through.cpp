/*
 * Switches input transparency on and off for real widgets and checks that visibility and the other
 * window flags survive. One route takes a plain on or off; the other reads the style as an int,
 * derives a click-through style from it and later writes the saved int back. A null widget is
 * refused by both routes.
 */
#include "platform/ClickThrough.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

TEST(ClickThrough, TogglesInputTransparencyAndKeepsTheWindowShown)
{
    QWidget layer;
    layer.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Shown before the switch on purpose: in Qt, changing the window flags of a visible widget
    // hides it, so the visibility checks below catch a switch that does not show it again.
    layer.show();
    ASSERT_TRUE(platform::setClickThrough(&layer, true));
    EXPECT_TRUE(layer.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(layer.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(layer.isVisible());
    ASSERT_TRUE(platform::setClickThrough(&layer, false));
    EXPECT_FALSE(layer.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(layer.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(layer.isVisible());

    // A widget that was never shown must not pop up because its style changed.
    QWidget hidden;
    ASSERT_TRUE(platform::setClickThrough(&hidden, true));
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_FALSE(platform::setClickThrough(nullptr, true));
}

TEST(ClickThrough, AStyleSavedBeforeClickThroughComesBackWhole)
{
    QWidget layer;
    layer.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    layer.show();
    const int saved = platform::inputStyle(&layer);
    ASSERT_TRUE(platform::setInputStyle(&layer, platform::clickThroughStyle(saved)));
    EXPECT_TRUE(layer.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(layer.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(layer.isVisible());
    // A second switch starts from the saved style, not the click-through one.
    ASSERT_TRUE(platform::setInputStyle(&layer, platform::clickThroughStyle(saved)));
    ASSERT_TRUE(platform::setInputStyle(&layer, saved));
    EXPECT_EQ(platform::inputStyle(&layer), saved);
    EXPECT_FALSE(layer.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(layer.isVisible());

    QWidget hidden;
    ASSERT_TRUE(platform::setInputStyle(&hidden, platform::clickThroughStyle(platform::inputStyle(&hidden))));
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_FALSE(platform::setInputStyle(nullptr, 0));
    EXPECT_EQ(platform::inputStyle(nullptr), 0);
}

TEST(ClickThrough, KeepsTheNativeWindowOfAShownWindow)
{
    QWidget layer;
    layer.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    layer.show();
    const WId before = layer.winId();
    ASSERT_TRUE(platform::setClickThrough(&layer, true));
    // A recreated native window would normally get another id, so an equal id means the switch
    // happened in place.
    EXPECT_EQ(layer.winId(), before);
    ASSERT_TRUE(layer.windowHandle());
    // Read from the QWindow, because the widget's own flags could change without the native window
    // following.
    EXPECT_TRUE(layer.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    ASSERT_TRUE(platform::setClickThrough(&layer, false));
    EXPECT_EQ(layer.winId(), before);
    EXPECT_FALSE(layer.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(layer.isVisible());
}

#include "platform/ClickThrough.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(ClickThrough, TogglesInputTransparencyAndKeepsTheWindowShown)
{
    QWidget layer;
    layer.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    layer.show();
    ASSERT_TRUE(platform::setClickThrough(&layer, true));
    EXPECT_TRUE(layer.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(layer.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(layer.isVisible());
    ASSERT_TRUE(platform::setClickThrough(&layer, false));
    EXPECT_FALSE(layer.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(layer.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(layer.isVisible());

    QWidget hidden;
    ASSERT_TRUE(platform::setClickThrough(&hidden, true));
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_FALSE(platform::setClickThrough(nullptr, true));
}

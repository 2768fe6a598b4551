#pragma once
// The steps the programs' panel-clear tests share: a window manager (and a
// compositing manager when asked) with the corner panel mapped on the
// screen, the checks that a window keeps clear of it, and the screenshots'
// names.

#include "suite_testsupport/CornerPanel.h"
#include "suite_testsupport/OtherProgram.h"
#include "suite_testsupport/Screens.h"
#include "suite_testsupport/TestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace suite_test {

// "<program>_panel_clear_<step>_<width>x<height>_<plain|composited>".
inline QString panelClearShotName(const char *program, const char *step, bool composited)
{
    const QSize size = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1_panel_clear_%2_%3x%4_%5")
        .arg(QLatin1String(program))
        .arg(QLatin1String(step))
        .arg(size.width())
        .arg(size.height())
        .arg(composited ? QStringLiteral("composited") : QStringLiteral("plain"));
}

// `shown` lies on the screen clear of the corner panel (see clearOfPanel).
inline ::testing::AssertionResult keptClearOfPanel(QWidget *panel, QWidget *shown, const char *what)
{
    QString why;
    if (clearOfPanel(panel, shown, &why))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": " << why.toStdString();
}

// The X display with its window manager, a compositing manager when asked,
// and the corner panel mapped on the screen, as the X server says.
struct PanelDesk {
    void start(bool composited)
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(wm.start());
        if (composited) {
            ASSERT_TRUE(compositor.start());
        }
        panel = showCornerPanel();
        ASSERT_TRUE(waitFor([&] { return !nativeWindowOnScreen(panel->internalWinId()).isEmpty(); }, 30000));
    }

    WindowManager wm;
    CompositingManager compositor;
    std::unique_ptr<QWidget> panel;
};

}  // namespace suite_test

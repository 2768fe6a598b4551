// Under xvfb-run with openbox: a shown window whose frame is put on or taken
// off keeps the state it is shown again with, also when the window manager
// is slow to answer (paused here while the program goes on).
#include "platform/WindowFlags.h"

#include "OpenboxSession.h"
#include "X11Probe.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/types.h>

namespace {

class X11WindowFlagsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const QString failure = manager_.start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
    void TearDown() override { resumed(); }

    // The window manager stops answering, and answers again from another
    // thread after `ms`: the program's thread may wait for it meanwhile.
    void pauseManagerFor(int ms)
    {
        const pid_t pid = pid_t(manager_.pid());
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);
        resumer_ = std::thread([pid, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            ::kill(pid, SIGCONT);
        });
    }
    void resumed()
    {
        if (resumer_.joinable())
            resumer_.join();
    }

private:
    OpenboxSession manager_;
    std::thread resumer_;
};

bool managerShows(QWidget &window, Qt::WindowState state)
{
    const QStringList states = x11AtomNames(window.winId(), "_NET_WM_STATE");
    const bool maximised = states.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"))
                           && states.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"));
    const bool fullScreen = states.contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN"));
    if (state == Qt::WindowFullScreen)
        return fullScreen && window.isFullScreen();
    return maximised && !fullScreen && window.isMaximized() && !window.isFullScreen();
}

// What the window looks like once the window manager has dealt with it: the
// state it was given, and a size that fills the screen's room for it.
bool settled(QWidget &window, Qt::WindowState state)
{
    const QRect room = state == Qt::WindowFullScreen ? QGuiApplication::primaryScreen()->geometry()
                                                     : QGuiApplication::primaryScreen()->availableGeometry();
    return x11WmState(window.winId()) == 1 && managerShows(window, state)
           && window.width() >= room.width() * 9 / 10 && window.height() >= room.height() * 3 / 4;
}

std::string describe(QWidget &window)
{
    return QStringLiteral("%1x%2 state %3, window manager: %4 (WM_STATE %5)")
        .arg(window.width())
        .arg(window.height())
        .arg(int(window.windowState()))
        .arg(x11AtomNames(window.winId(), "_NET_WM_STATE").join(' '))
        .arg(x11WmState(window.winId()))
        .toStdString();
}

struct FlagChange {
    const char *name;
    bool framelessBefore;
    Qt::WindowState before;
    bool framelessAfter;
    Qt::WindowState after;
};

// The programs' own moves: into a frameless picture mode and back; into full
// screen and back.
const FlagChange kChanges[] = {
    {"frame off, maximised", false, Qt::WindowMaximized, true, Qt::WindowMaximized},
    {"frame on, maximised", true, Qt::WindowMaximized, false, Qt::WindowMaximized},
    {"frame off, full screen", false, Qt::WindowMaximized, true, Qt::WindowFullScreen},
    {"frame on after full screen", true, Qt::WindowFullScreen, false, Qt::WindowMaximized},
};

void showIn(QWidget &window, Qt::WindowState state)
{
    if (state == Qt::WindowFullScreen)
        window.showFullScreen();
    else
        window.showMaximized();
}

TEST_F(X11WindowFlagsTest, StateHoldsThoughTheWindowManagerIsSlow)
{
    for (const FlagChange &change : kChanges) {
        SCOPED_TRACE(change.name);
        QWidget window;
        window.setMinimumSize(500, 170);
        window.resize(640, 200);
        const Qt::WindowFlags framed = window.windowFlags() | Qt::Window;
        window.setWindowFlags(change.framelessBefore ? framed | Qt::FramelessWindowHint : framed);
        showIn(window, change.before);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000)) << describe(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(window, change.before); }, 30000)) << describe(window);

        ASSERT_NO_FATAL_FAILURE(pauseManagerFor(400));
        platform::changeWindowFlags(&window, change.framelessAfter ? framed | Qt::FramelessWindowHint : framed);
        showIn(window, change.after);
        resumed();
        EXPECT_EQ(window.windowFlags().testFlag(Qt::FramelessWindowHint), change.framelessAfter);
        EXPECT_TRUE(QTest::qWaitFor([&] { return settled(window, change.after); }, 30000)) << describe(window);
    }
}

}  // namespace

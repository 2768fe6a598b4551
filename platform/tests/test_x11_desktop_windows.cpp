// Runs under xvfb-run (no window manager): windows of a child program are found
// through the root window's children and closed through WM_DELETE_WINDOW.
#include "platform/X11DesktopWindows.h"

#include "TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QLineEdit>
#include <QTest>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "X11Probe.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Returns the lines the helper has written so far, in order. A file that is not there yet gives an
// empty list, so callers can poll from the moment the helper starts.
QStringList markerLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Polls every 20 ms in this thread without running the Qt event loop. That suits windows of other
// processes; the paste test, whose widgets live in this process, uses the QTRY macros, which keep
// events flowing. The condition is tested before the clock, so one already true succeeds even with
// no time allowed.
template <typename Condition>
bool waitFor(Condition condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Gives each test a helper process with one visible window, already found and stored in window_.
// The helper writes what happens to its window into the marker file, which is how a test sees from
// outside that a close was refused or accepted. Start-up goes manager (if wanted), child, window,
// marker, each awaited before the next.
class X11WindowsTest : public ::testing::Test {
protected:
    virtual bool withWindowManager() const { return false; }

    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X display (xvfb-run)";
        if (withWindowManager()) {
            manager_.start(QStringLiteral("openbox"), {"--sm-disable"});
            ASSERT_TRUE(manager_.waitForStarted(10000)) << "openbox is missing (platform/deps.txt)";
            // The manager has to be in charge before the child's window exists, and a process that
            // has started may not have taken over the display yet.
            ASSERT_TRUE(waitFor([&] { return desktop_.hasWindowManager(); }, 30000));
        }
        marker_ = env_.path("marker.txt");
        // The process id keeps the title apart from those of other test runs on the same display.
        title_ = QStringLiteral("Scanner 扫描 %1").arg(QCoreApplication::applicationPid());
        // With "1" the helper turns down one close request and accepts the next; the hidden window
        // tests pass "0" and see the first one accepted.
        child_.start(helperPath(), {"window", title_, "1", marker_});
        ASSERT_TRUE(child_.waitForStarted(10000));
        ASSERT_TRUE(desktop_.isSupported());
        ASSERT_TRUE(waitFor([&] { return (window_ = desktop_.findExact(title_)) != 0; }, 30000))
            << "child window never appeared";
        // A window found by title need not be shown, as the hidden window tests prove. Waiting
        // here also settles "shown" as the first line the close tests compare.
        ASSERT_TRUE(waitFor([&] { return markerLines(marker_).contains("shown"); }, 10000));
    }
    // GoogleTest calls this even when SetUp failed half way, so each process is checked before it
    // is killed.
    void TearDown() override
    {
        if (child_.state() != QProcess::NotRunning) {
            child_.kill();
            child_.waitForFinished(10000);
        }
        if (manager_.state() != QProcess::NotRunning) {
            manager_.kill();
            manager_.waitForFinished(10000);
        }
    }

    TestEnvironment env_;
    X11DesktopWindows desktop_;
    QProcess manager_;
    QProcess child_;
    QString marker_;
    QString title_;
    WindowId window_ = 0;
};

// The same with a window manager running (EWMH requests go through it).
class X11ManagedWindowsTest : public X11WindowsTest {
protected:
    bool withWindowManager() const override { return true; }
};

}  // namespace

TEST_F(X11WindowsTest, FindsTheChildWindowByTitleAndProcess)
{
    EXPECT_FALSE(desktop_.hasWindowManager());
    EXPECT_EQ(desktop_.title(window_), title_);
    EXPECT_EQ(desktop_.findContains(QStringLiteral("扫描 %1").arg(QCoreApplication::applicationPid())), window_);
    EXPECT_EQ(desktop_.findContains(QStringLiteral("SCANNER 扫描"), Qt::CaseInsensitive), window_);
    EXPECT_EQ(desktop_.findExact(title_.toUpper()), 0u);
    EXPECT_EQ(desktop_.findExact(title_.toUpper(), Qt::CaseInsensitive), window_);
    EXPECT_EQ(desktop_.findContains(QStringLiteral("no such window title")), 0u);
    EXPECT_EQ(desktop_.processId(window_), child_.processId());
    EXPECT_TRUE(desktop_.windowsOfPid(child_.processId()).contains(window_));
    EXPECT_TRUE(desktop_.topLevelWindows().contains(window_));
    EXPECT_FALSE(desktop_.isGone(window_));

    auto factoryMade = createDesktopWindows();
    EXPECT_TRUE(factoryMade->isSupported());
    EXPECT_EQ(factoryMade->findExact(title_), window_);
}

TEST_F(X11WindowsTest, CloseRunsTheWindowsHandlerWhichMayRefuse)
{
    // True says the request was sent, not that the window closed: the first one is refused, and
    // both window and process stay.
    ASSERT_TRUE(desktop_.requestClose(window_));
    ASSERT_TRUE(waitFor([&] { return markerLines(marker_).contains("refused"); }, 10000));
    EXPECT_FALSE(desktop_.waitGone(window_, 300));
    EXPECT_EQ(child_.state(), QProcess::Running);

    ASSERT_TRUE(desktop_.requestClose(window_));
    EXPECT_TRUE(desktop_.waitGone(window_, 20000));
    ASSERT_TRUE(child_.waitForFinished(20000));
    EXPECT_EQ(child_.exitCode(), 0);
    EXPECT_EQ(markerLines(marker_), (QStringList{"shown", "refused", "accepted"}));
    EXPECT_EQ(desktop_.findExact(title_), 0u);
    EXPECT_FALSE(desktop_.requestClose(window_));  // it no longer exists
}

TEST_F(X11WindowsTest, RestoreMaximisedFillsTheScreenWithoutAManager)
{
    // Without this the size check below could pass with nothing done.
    ASSERT_NE(x11WindowSize(window_), x11ScreenSize());
    ASSERT_TRUE(desktop_.restoreMaximised(window_));
    EXPECT_TRUE(waitFor([&] { return x11WindowSize(window_) == x11ScreenSize(); }, 10000));
    EXPECT_TRUE(desktop_.activate(window_));
    EXPECT_FALSE(desktop_.isGone(window_));
    // Minimising and showing the desktop need a window manager.
    EXPECT_FALSE(desktop_.minimise(window_));
    EXPECT_FALSE(desktop_.toggleShowingDesktop());
}

TEST(X11Windows, UnknownWindowsAreHandledQuietly)
{
    X11DesktopWindows desktop;
    ASSERT_TRUE(desktop.isSupported());
    // An id no window is expected to have: queries give empty or 0, isGone gives true and requests
    // give false, with no X error ending the process.
    const WindowId bogus = 0x3fffff0;
    EXPECT_TRUE(desktop.title(bogus).isEmpty());
    EXPECT_EQ(desktop.processId(bogus), 0);
    EXPECT_TRUE(desktop.isGone(bogus));
    EXPECT_FALSE(desktop.requestClose(bogus));
    EXPECT_FALSE(desktop.restoreMaximised(bogus));
    EXPECT_FALSE(desktop.activate(0));

    // A display that cannot be opened leaves an object that can still be called, and its search
    // finds nothing.
    X11DesktopWindows nowhere(":987");
    EXPECT_FALSE(nowhere.isSupported());
    EXPECT_EQ(nowhere.findContains("a"), 0u);
}

TEST_F(X11ManagedWindowsTest, FindsManagedWindowsAndClosesThroughTheManager)
{
    EXPECT_TRUE(desktop_.hasWindowManager());
    EXPECT_EQ(desktop_.title(window_), title_);  // the client, not the manager's frame
    EXPECT_EQ(desktop_.processId(window_), child_.processId());
    // Equality, where the unmanaged test only asks for contains: the manager puts the client
    // inside a frame, and the frame must not be listed beside it.
    EXPECT_EQ(desktop_.windowsOfPid(child_.processId()), QList<WindowId>{window_});
    EXPECT_EQ(desktop_.topLevelWindows().count(window_), 1);

    ASSERT_TRUE(desktop_.requestClose(window_));
    ASSERT_TRUE(waitFor([&] { return markerLines(marker_).contains("refused"); }, 10000));
    EXPECT_FALSE(desktop_.waitGone(window_, 300));
    ASSERT_TRUE(desktop_.requestClose(window_));
    EXPECT_TRUE(desktop_.waitGone(window_, 20000));
    ASSERT_TRUE(child_.waitForFinished(20000));
    EXPECT_EQ(markerLines(marker_), (QStringList{"shown", "refused", "accepted"}));
}

TEST_F(X11ManagedWindowsTest, MinimiseRestoreMaximisedAndShowDesktop)
{
    // ICCCM state 1 is normal and 3 is iconic. Waiting for 1 first makes sure the manager has
    // taken on the window before it is asked to minimise it.
    ASSERT_TRUE(waitFor([&] { return x11WmState(window_) == 1; }, 10000));
    ASSERT_TRUE(desktop_.minimise(window_));
    ASSERT_TRUE(waitFor([&] { return x11WmState(window_) == 3; }, 10000));
    EXPECT_FALSE(desktop_.isGone(window_));  // minimised is not gone
    EXPECT_EQ(desktop_.findExact(title_), window_);

    ASSERT_TRUE(desktop_.restoreMaximised(window_));
    EXPECT_TRUE(waitFor(
        [&] {
            // EWMH has one atom for each direction, so both are needed for a fully maximised
            // window; state 1 shows that it also came back from minimised.
            const QStringList state = x11AtomNames(window_, "_NET_WM_STATE");
            return x11WmState(window_) == 1 && state.contains("_NET_WM_STATE_MAXIMIZED_VERT")
                   && state.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
        },
        10000));

    ASSERT_TRUE(desktop_.toggleShowingDesktop());
    EXPECT_TRUE(waitFor([] { return x11RootCardinal("_NET_SHOWING_DESKTOP") == 1; }, 10000));
    ASSERT_TRUE(desktop_.toggleShowingDesktop());
    EXPECT_TRUE(waitFor([] { return x11RootCardinal("_NET_SHOWING_DESKTOP") == 0; }, 10000));
    EXPECT_TRUE(desktop_.activate(window_));
}

namespace {

// A window its program has hidden is still found and can be asked to close.
void hiddenWindowIsFoundAndAskedToClose(X11DesktopWindows &desktop, const QString &marker)
{
    const QString title = QStringLiteral("Hidden KELVARO %1").arg(QCoreApplication::applicationPid());
    QProcess child;
    child.start(helperPath(), {"window", title, "0", marker, "hide"});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(waitFor([&] { return markerLines(marker).contains("hidden"); }, 30000));
    WindowId hidden = 0;
    // In the callers the fixture's own window is still open; its title lacks these words, so the
    // match is the hidden one.
    ASSERT_TRUE(waitFor([&] { return (hidden = desktop.findContains("hidden kelvaro", Qt::CaseInsensitive)) != 0; },
                        10000));
    EXPECT_TRUE(desktop.isGone(hidden));  // not shown
    EXPECT_EQ(desktop.processId(hidden), child.processId());
    ASSERT_TRUE(desktop.requestClose(hidden));
    EXPECT_TRUE(waitFor([&] { return markerLines(marker).contains("accepted"); }, 20000));
    child.kill();
    child.waitForFinished(10000);
}

}  // namespace

TEST_F(X11WindowsTest, HiddenWindowIsFoundAndAskedToClose)
{
    // A marker file of its own keeps these lines apart from those of the fixture's child.
    hiddenWindowIsFoundAndAskedToClose(desktop_, env_.path("hidden.txt"));
}

TEST_F(X11ManagedWindowsTest, HiddenWindowIsFoundAndAskedToClose)
{
    hiddenWindowIsFoundAndAskedToClose(desktop_, env_.path("hidden.txt"));
}

// Ctrl+V typed through XTest lands in the window under the pointer.
TEST(X11Windows, PastesIntoTheWindowUnderThePointer)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QApplication::clipboard()->setText(QStringLiteral("pasted here"));
    QLineEdit other;
    other.setGeometry(500, 100, 200, 30);
    other.show();
    QLineEdit target;
    target.setGeometry(100, 100, 200, 30);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target, 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, 30000));
    // With activation requested for the other field, text landing in target shows that the pointer
    // decided and not the focus.
    other.activateWindow();
    QCursor::setPos(target.mapToGlobal(QPoint(50, 15)));
    QCoreApplication::processEvents();

    X11DesktopWindows desktop;
    ASSERT_TRUE(desktop.isSupported());
    // The macro runs the event loop while it waits, which is needed because both fields live in
    // this process.
    QTRY_COMPARE_WITH_TIMEOUT(desktop.windowUnderCursor(), static_cast<WindowId>(target.winId()), 5000);
    EXPECT_TRUE(desktop.pasteIntoWindowUnderCursor());
    QTRY_COMPARE_WITH_TIMEOUT(target.text(), QStringLiteral("pasted here"), 5000);
    EXPECT_TRUE(other.text().isEmpty());
}

TEST(X11Windows, TellsWhetherACompositorRuns)
{
    X11DesktopWindows desktop;
    ASSERT_TRUE(desktop.isSupported());
    EXPECT_FALSE(desktop.hasCompositor());  // a bare Xvfb composites nothing
    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"), QStringList());
    ASSERT_TRUE(compositor.waitForStarted(10000)) << "xcompmgr is missing (platform/deps.txt)";
    // The same object must notice the compositor come and go, so the answer cannot be one kept
    // from its creation.
    EXPECT_TRUE(waitFor([&] { return desktop.hasCompositor(); }, 30000));
    compositor.terminate();
    ASSERT_TRUE(compositor.waitForFinished(10000));
    EXPECT_TRUE(waitFor([&] { return !desktop.hasCompositor(); }, 10000));
    // The two fallbacks differ: a display that cannot be opened reports no compositor, while
    // UnsupportedDesktopWindows reports one.
    EXPECT_FALSE(X11DesktopWindows(":987").hasCompositor());
    EXPECT_TRUE(UnsupportedDesktopWindows().hasCompositor());
}

// Under xvfb-run with openbox: a desktop panel's strip of the screen's edge as
// the window manager sees it, following the panel, and the frame of a window
// learnt before it is shown.
#include "platform/DesktopPanel.h"
#include "platform/WindowFrame.h"

#include "OpenboxSession.h"
#include "X11Probe.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class X11PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const QString failure = manager_.start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

private:
    OpenboxSession manager_;
};

std::string describe(const QMargins &m)
{
    return QStringLiteral("%1,%2,%3,%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom()).toStdString();
}

QVector<long> strut(long left, long right, long top, long bottom, long a, long b)
{
    QVector<long> values(12, 0);
    values[0] = left;
    values[1] = right;
    values[2] = top;
    values[3] = bottom;
    const int at = left ? 4 : right ? 6 : top ? 8 : 10;
    values[at] = a;
    values[at + 1] = b;
    return values;
}

TEST_F(X11PanelTest, ThePanelsStripFollowsItAndLeavesTheWorkArea)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const int w = screen.width(), h = screen.height();
    QWidget panel(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel.setFixedSize(64, 330);
    panel.move(w - 64, h - 330);
    ASSERT_TRUE(platform::markAsDesktopPanel(&panel));
    ASSERT_TRUE(platform::reserveScreenStrip(&panel));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, 30000));
    const quint64 id = panel.winId();

    // The right edge, from the panel's top to the screen's foot.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return x11Cardinals(id, "_NET_WM_STRUT_PARTIAL") == strut(0, 64, 0, 0, h - 330, h - 1); }, 30000))
        << x11Cardinals(id, "_NET_WM_STRUT_PARTIAL").size();
    EXPECT_EQ(x11Cardinals(id, "_NET_WM_STRUT"), strut(0, 64, 0, 0, 0, 0).mid(0, 4));
    // The window manager's work area leaves it out, and so does the screen's
    // available area every program reads.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return x11Cardinals(0, "_NET_WORKAREA").mid(0, 4) == QVector<long>{0, 0, w - 64, h}; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QGuiApplication::primaryScreen()->availableGeometry() == QRect(0, 0, w - 64, h); }, 30000));
    // The panel's own place is measured without it.
    EXPECT_EQ(platform::workAreaBesideOwnPanel(QGuiApplication::primaryScreen()->availableGeometry(),
                                               QGuiApplication::primaryScreen()->geometry()),
              QRect(0, 0, w, h));

    // Collapsed to one button at the foot: a strip along the bottom.
    panel.setFixedSize(64, 30);
    panel.move(w - 64, h - 30);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return x11Cardinals(id, "_NET_WM_STRUT_PARTIAL") == strut(0, 0, 0, 30, w - 64, w - 1); }, 30000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return x11Cardinals(0, "_NET_WORKAREA").mid(0, 4) == QVector<long>{0, 0, w, h - 30}; }, 30000));

    // Hidden: nothing kept.
    panel.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return x11Cardinals(id, "_NET_WM_STRUT_PARTIAL").isEmpty(); }, 30000));
    EXPECT_TRUE(x11Cardinals(id, "_NET_WM_STRUT").isEmpty());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return x11Cardinals(0, "_NET_WORKAREA").mid(0, 4) == QVector<long>{0, 0, w, h}; }, 30000));
}

TEST_F(X11PanelTest, AWindowsFrameIsKnownBeforeItShows)
{
    QDialog dialog;
    dialog.resize(300, 200);
    // A window manager that has only just started answers once it runs.
    QMargins before;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !(before = platform::windowFrameMargins(&dialog, 1000)).isNull(); }, 60000));
    EXPECT_GT(before.top(), before.bottom());  // a title bar
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
    // Shown, the frame is what was learnt before, and what the server's
    // window tree shows round the window once it sits in its frame. (Qt's own
    // frame geometry is not the measure: it can stay a stale guess.)
    EXPECT_EQ(platform::windowFrameMargins(&dialog), before);
    EXPECT_TRUE(QTest::qWaitFor([&] { return x11FrameMargins(dialog.winId()) == before; }, 30000))
        << "server frame " << describe(x11FrameMargins(dialog.winId())) << ", learnt " << describe(before);
}

}  // namespace

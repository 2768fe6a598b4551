/*
 * Runs openbox for a test: start() waits in turn for the process, for its announcement on the
 * display and for a real reply, and the destructor ends it.
 */
#include "OpenboxSession.h"

#include "platform/WindowFrame.h"
#include "platform/X11DesktopWindows.h"

#include <QTest>
#include <QWidget>

#include <csignal>

#include <sys/types.h>

QString OpenboxSession::start()
{
    process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!process_.waitForStarted(10000))
        return QStringLiteral("openbox is missing (platform/deps.txt)");
    platform::X11DesktopWindows desktop;
    if (!QTest::qWaitFor([&] { return desktop.hasWindowManager(); }, 30000))
        return QStringLiteral("openbox does not manage the display");
    // Announced is not yet answering; it answers a frame request once it runs.
    QWidget probe;
    if (!QTest::qWaitFor([&] { return !platform::windowFrameMargins(&probe, 1000).isNull(); }, 60000))
        return QStringLiteral("openbox does not answer");
    return QString();
}

OpenboxSession::~OpenboxSession()
{
    // Also covers a start that failed: the process id is then 0, and kill() with 0 would signal
    // the test's own process group.
    if (process_.state() == QProcess::NotRunning)
        return;
    // A test may have left it paused.
    ::kill(pid_t(process_.processId()), SIGCONT);
    // A paused process acts on SIGTERM only once resumed, hence the order.
    process_.terminate();
    process_.waitForFinished(10000);
}

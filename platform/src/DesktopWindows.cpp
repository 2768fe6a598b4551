/*
 * Builds searches, waiting and pasting on the basic window operations that each backend supplies,
 * and picks the backend. The searches go through topLevelWindows() in its order and return the
 * first match, or 0 when there is none or the backend is unsupported.
 */
#include "platform/DesktopWindows.h"

#include "platform/X11DesktopWindows.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

namespace platform {

DesktopWindows::~DesktopWindows() = default;

WindowId DesktopWindows::findExact(const QString &text, Qt::CaseSensitivity cs) const
{
    if (!isSupported())
        return 0;
    for (WindowId id : topLevelWindows())
        if (title(id).compare(text, cs) == 0)
            return id;
    return 0;
}

WindowId DesktopWindows::findContains(const QString &text, Qt::CaseSensitivity cs) const
{
    if (!isSupported())
        return 0;
    for (WindowId id : topLevelWindows())
        if (title(id).contains(text, cs))
            return id;
    return 0;
}

QList<WindowId> DesktopWindows::windowsOfPid(qint64 pid) const
{
    QList<WindowId> found;
    // Pid 0 is turned away because it would match windows that report 0 as their process.
    if (!isSupported() || pid <= 0)
        return found;
    for (WindowId id : topLevelWindows())
        if (processId(id) == pid)
            found.append(id);
    return found;
}

bool DesktopWindows::waitGone(WindowId id, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    // Looks before checking the clock, so a timeout of 0 still gets one look. The calling thread
    // sleeps between looks, and the wait can overrun by about one sleep.
    for (;;) {
        if (isGone(id))
            return true;
        if (timer.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(20);
    }
}

bool DesktopWindows::closeAndWait(WindowId id, int timeoutMs)
{
    return requestClose(id) && waitGone(id, timeoutMs);
}

std::unique_ptr<DesktopWindows> createDesktopWindows()
{
    QString platformName;
    // Before the application exists, the environment tells the platform; anything after a colon is
    // plugin options and is cut off.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        platformName = QGuiApplication::platformName();
    else
        platformName = QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM")).section(QLatin1Char(':'), 0, 0);
    const bool x11 = platformName.isEmpty() ? !qEnvironmentVariableIsEmpty("DISPLAY")
                                            : platformName == QLatin1String("xcb");
    if (x11) {
        auto windows = std::make_unique<X11DesktopWindows>();
        // A display that cannot be opened leads to the unsupported backend, so callers never get a
        // null pointer.
        if (windows->isSupported())
            return windows;
    }
    return std::make_unique<UnsupportedDesktopWindows>();
}

bool DesktopWindows::pasteIntoWindowUnderCursor()
{
    const WindowId target = windowUnderCursor();
    if (target == 0)
        return false;
    activate(target);
    return sendPasteKeys();
}

}  // namespace platform

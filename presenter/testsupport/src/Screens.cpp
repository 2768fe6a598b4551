#include "suite_testsupport/Screens.h"

#include "platform/X11DesktopWindows.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace suite_test {

WindowManager::~WindowManager()
{
    stop();
}

bool WindowManager::start()
{
    process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!process_.waitForStarted(10000))
        return false;
    QTest::qWait(500);
    return true;
}

void WindowManager::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    process_.waitForFinished(5000);
}

CompositingManager::~CompositingManager()
{
    stop();
}

bool CompositingManager::start()
{
    process_.start(QStringLiteral("xcompmgr"), QStringList());
    if (!process_.waitForStarted(10000))
        return false;
    platform::X11DesktopWindows desktop;
    QElapsedTimer clock;
    clock.start();
    while (!desktop.hasCompositor()) {
        if (clock.elapsed() > 30000 || process_.state() == QProcess::NotRunning)
            return false;
        QTest::qWait(50);
    }
    return true;
}

void CompositingManager::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    process_.waitForFinished(5000);
}

bool clickOnScreen(const QPoint &global)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int event = 0, error = 0, major = 0, minor = 0;
    const bool ok = XTestQueryExtension(display, &event, &error, &major, &minor);
    if (ok) {
        // A move onto the point, as a hand makes: the server finds the
        // window under the pointer anew (its input shape may have changed).
        XTestFakeMotionEvent(display, -1, global.x() + 2, global.y() + 2, CurrentTime);
        XSync(display, False);
        XTestFakeMotionEvent(display, -1, global.x(), global.y(), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return ok;
}

VirtualCameraServices::VirtualChoice::VirtualChoice()
{
    qputenv("SUITE_CAMERA", "virtual");
}

VirtualCameraServices::VirtualCameraServices()
{
    fakes.cameraOverride = &camera;
}

void VirtualCameraServices::usePrimaryScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    fakes.screen.screen = screen->geometry();
    fakes.screen.available = screen->availableGeometry();
}

}  // namespace suite_test

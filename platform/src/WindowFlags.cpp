/*
 * Changes a widget's window flags and, for a visible X11 window, waits until the window manager
 * has let go of the old mapping. This keeps a following show() from overlapping with a withdrawal
 * still in progress. In other cases the flags are just set. Qt hides a widget when its flags
 * change, so the caller must show it again.
 */
#include "platform/WindowFlags.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <X11/Xlib.h>

namespace platform {

namespace {

int ignoreFlagErrors(Display *, XErrorEvent *)
{
    return 0;
}

// The ICCCM WM_STATE of the window: 1 normal, 3 iconic, 0 withdrawn, -1 none.
long managedState(Display *display, Window window)
{
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    long state = -1;
    if (XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data)
            == Success
        && data && type == wmState && format == 32 && count >= 1)
        state = reinterpret_cast<const long *>(data)[0];
    if (data)
        XFree(data);
    return state;
}

}  // namespace

void changeWindowFlags(QWidget *window, Qt::WindowFlags flags, int timeoutMs)
{
    if (!window)
        return;
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    const bool shownWindow = x11 && window->isWindow() && window->isVisible()
                             && window->testAttribute(Qt::WA_WState_Created) && window->windowFlags() != flags;
    if (!shownWindow) {
        window->setWindowFlags(flags);
        return;
    }
    // Taken before the change, which may give the widget a new native window; the polling below
    // must watch the old one.
    const Window id = Window(window->winId());
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        window->setWindowFlags(flags);
        return;
    }
    // The handler is process-wide. Without it, polling a window already destroyed would raise an
    // error that ends the program by default.
    XErrorHandler old = XSetErrorHandler(ignoreFlagErrors);
    const long before = managedState(display, id);
    window->setWindowFlags(flags);
    if (before > 0) {
        // The unmapping reaches the server; then the window manager answers
        // by withdrawing the window (WM_STATE removed or set to withdrawn).
        QGuiApplication::sync();
        QElapsedTimer clock;
        clock.start();
        while (managedState(display, id) > 0 && clock.elapsed() < timeoutMs)
            QThread::msleep(2);
    }
    // Collects outstanding errors while they are still ignored; only then may the old handler
    // return.
    XSync(display, False);
    XSetErrorHandler(old);
    XCloseDisplay(display);
}

}  // namespace platform

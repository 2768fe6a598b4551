#include "X11Probe.h"

#include <X11/Xlib.h>

QSize x11WindowSize(quint64 window)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return QSize();
    XWindowAttributes attributes{};
    QSize size;
    XSync(display, False);
    XErrorHandler previous = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    if (XGetWindowAttributes(display, static_cast<Window>(window), &attributes))
        size = QSize(attributes.width, attributes.height);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return size;
}

QSize x11ScreenSize()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return QSize();
    const QSize size(DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display)));
    XCloseDisplay(display);
    return size;
}

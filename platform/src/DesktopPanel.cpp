#include "platform/DesktopPanel.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtPlatformHeaders/QXcbWindowFunctions>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {

bool markAsDesktopPanel(QWidget *widget)
{
    if (!widget || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    widget->winId();
    QWindow *window = widget->windowHandle();
    if (!window)
        return false;
    // Kept as a property of the window: a re-created native window gets it again.
    QXcbWindowFunctions::setWmWindowType(window, QXcbWindowFunctions::Dock);
    return true;
}

bool keepAbove(QWidget *widget, QWidget *owner)
{
    if (!widget || !widget->isWindow() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    QWidget *parent = widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
    QWidget *above = owner ? owner->window() : parent;
    const WId id = widget->winId();
    const WId aboveId = above ? above->winId() : 0;
    // Qt writes the transient parent again whenever it maps the window.
    if (QWindow *window = widget->windowHandle())
        window->setTransientParent(above ? above->windowHandle() : nullptr);
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    if (aboveId)
        XSetTransientForHint(display, Window(id), Window(aboveId));
    else
        XDeleteProperty(display, Window(id), XInternAtom(display, "WM_TRANSIENT_FOR", False));
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

}  // namespace platform

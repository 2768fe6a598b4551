/*
 * Measures the frame a window manager puts around a top-level X11 window, even one not shown yet.
 * It tries three sources in turn: the extents property already on the window, Qt's own geometry
 * for a visible window, and a request to the window manager followed by polling until the timeout.
 * A private display connection serves the queries, with X errors ignored meanwhile. Null margins
 * come back when no source answers, so they can mean either no frame or an unknown one.
 */
#include "platform/WindowFrame.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

namespace {

int ignoreFrameErrors(Display *, XErrorEvent *)
{
    return 0;
}

// _NET_FRAME_EXTENTS of the window (left, right, top, bottom), when set.
bool readFrameExtents(Display *display, Window window, Atom extents, QMargins *margins)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const bool read = XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                                         &after, &data) == Success;
    bool found = false;
    if (read && data && type == XA_CARDINAL && format == 32 && count == 4) {
        // Xlib hands over format 32 items as longs, whatever their size. The property's order
        // differs from that of QMargins: 1, 2, 30, 4 (left, right, top, bottom) becomes
        // QMargins(1, 30, 2, 4).
        const long *values = reinterpret_cast<const long *>(data);
        *margins = QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
        found = true;
    }
    if (data)
        XFree(data);
    return found;
}

bool windowManagerOffers(Display *display, Atom wanted)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    bool offered = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success
        && data && type == XA_ATOM && format == 32) {
        const Atom *atoms = reinterpret_cast<const Atom *>(data);
        for (unsigned long i = 0; i < count && !offered; ++i)
            offered = atoms[i] == wanted;
    }
    if (data)
        XFree(data);
    return offered;
}

}  // namespace

QMargins windowFrameMargins(QWidget *window, int timeoutMs)
{
    if (!window || !window->isWindow() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return QMargins();
    // winId() creates the native window if there is none yet, which lets a window be measured
    // before its first show.
    const Window id = Window(window->winId());
    // The native window may still wait in the program's own connection: the
    // window manager answers only for a window the server knows.
    QGuiApplication::sync();
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return QMargins();
    XErrorHandler old = XSetErrorHandler(ignoreFrameErrors);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    QMargins margins;
    // The window manager's word comes first: Qt's own frame of a shown window
    // can stay a stale guess (taken before the window sat in its frame).
    bool found = readFrameExtents(display, id, extents, &margins);
    if (!found && window->isVisible()) {
        const QRect inside = window->geometry();
        const QRect outside = window->frameGeometry();
        // Equal rectangles mean Qt knows of no frame so far, which is not proof that there is
        // none, so the search goes on.
        if (inside != outside && outside.contains(inside)) {
            // With the inside at left 10 and the outside at left 2, the left margin is 8.
            margins = QMargins(inside.left() - outside.left(), inside.top() - outside.top(),
                               outside.right() - inside.right(), outside.bottom() - inside.bottom());
            found = true;
        }
    }
    // A window manager that does not list the request would not answer it, and the loop would use
    // up the whole timeout.
    if (!found && windowManagerOffers(display, request)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = id;
        event.xclient.message_type = request;
        event.xclient.format = 32;
        // The request goes to the root window with the masks a window manager listens on, while
        // the event itself names the window.
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XFlush(display);
        QElapsedTimer clock;
        clock.start();
        // The property is read before the clock is tested, so even a timeout of 0 gets one try.
        while (!(found = readFrameExtents(display, id, extents, &margins)) && clock.elapsed() < timeoutMs)
            QThread::msleep(5);
    }
    XSync(display, False);
    XSetErrorHandler(old);
    XCloseDisplay(display);
    return found ? margins : QMargins();
}

}  // namespace platform

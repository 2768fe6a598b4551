/*
 * Answers test questions from the X server directly, so results don't depend on the code under
 * test. Each function opens its own Connection, which silences X errors while it lives, and
 * returns an invalid, empty or -1 result when the display or the window can't be read. Lists of
 * 32-bit properties all pass through longs().
 */
#include "X11Probe.h"

#include <QVector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// A display connection whose X errors (windows that went away) are ignored.
class Connection {
public:
    Connection() : display_(XOpenDisplay(nullptr))
    {
        // Errors are dropped because the Xlib calls used here also report failure by their return
        // value. The handler is process-wide and replaced even when the display did not open, so
        // the destructor restores it in both cases.
        previous_ = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    }
    ~Connection()
    {
        if (display_) {
            // Late errors must arrive while the ignoring handler is still installed.
            XSync(display_, False);
            XCloseDisplay(display_);
        }
        XSetErrorHandler(previous_);
    }
    Display *get() const { return display_; }

private:
    Display *display_;
    XErrorHandler previous_;
};

// Reads at most 1024 items. On a type mismatch Xlib succeeds with a count of 0, so the result is
// empty, as for a missing property.
QVector<unsigned long> longs(Display *display, Window window, const char *property, Atom type)
{
    QVector<unsigned long> values;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1024, False, type, &actual,
                           &format, &count, &after, &data) == Success
        && data && format == 32) {
        const unsigned long *items = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count; ++i)
            values.append(items[i]);
    }
    if (data)
        XFree(data);
    return values;
}

}  // namespace

QSize x11WindowSize(quint64 window)
{
    Connection c;
    if (!c.get())
        return QSize();
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(c.get(), static_cast<Window>(window), &attributes))
        return QSize();
    return QSize(attributes.width, attributes.height);
}

QSize x11ScreenSize()
{
    Connection c;
    if (!c.get())
        return QSize();
    return QSize(DisplayWidth(c.get(), DefaultScreen(c.get())), DisplayHeight(c.get(), DefaultScreen(c.get())));
}

QStringList x11AtomNames(quint64 window, const char *property)
{
    Connection c;
    QStringList names;
    if (!c.get())
        return names;
    for (unsigned long atom : longs(c.get(), static_cast<Window>(window), property, XA_ATOM)) {
        char *name = XGetAtomName(c.get(), static_cast<Atom>(atom));
        if (name) {
            names << QString::fromLatin1(name);
            XFree(name);
        }
    }
    return names;
}

long x11RootCardinal(const char *property)
{
    Connection c;
    if (!c.get())
        return -1;
    const QVector<unsigned long> values = longs(c.get(), DefaultRootWindow(c.get()), property, XA_CARDINAL);
    return values.isEmpty() ? -1 : static_cast<long>(values.first());
}

long x11WmState(quint64 window)
{
    Connection c;
    if (!c.get())
        return -1;
    // The property's type is WM_STATE too, so asking for CARDINAL would find nothing. The state is
    // the first item.
    const QVector<unsigned long> values =
        longs(c.get(), static_cast<Window>(window), "WM_STATE", XInternAtom(c.get(), "WM_STATE", False));
    return values.isEmpty() ? -1 : static_cast<long>(values.first());
}

QVector<long> x11Cardinals(quint64 window, const char *property)
{
    Connection c;
    QVector<long> values;
    if (!c.get())
        return values;
    const Window id = window ? Window(window) : DefaultRootWindow(c.get());
    for (unsigned long value : longs(c.get(), id, property, XA_CARDINAL))
        values << long(value);
    return values;
}

QMargins x11FrameMargins(quint64 window)
{
    Connection c;
    if (!c.get())
        return QMargins();
    Display *display = c.get();
    const Window root = DefaultRootWindow(display);
    // The window manager's frame: the window's ancestor just below the root.
    Window frame = Window(window);
    // Climbs until the parent is the root. A window directly below the root stops at once with
    // frame equal to itself, which means no frame.
    for (;;) {
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, frame, &rootReturn, &parent, &children, &count))
            return QMargins();
        if (children)
            XFree(children);
        if (parent == root || !parent)
            break;
        frame = parent;
    }
    if (frame == Window(window))
        return QMargins();
    XWindowAttributes inside{}, outside{};
    if (!XGetWindowAttributes(display, Window(window), &inside) || !XGetWindowAttributes(display, frame, &outside))
        return QMargins();
    int x = 0, y = 0;
    Window child = 0;
    // The window's own x and y are relative to its parent, so its origin is translated to root
    // coordinates to compare with the frame, whose parent is the root.
    if (!XTranslateCoordinates(display, Window(window), root, 0, 0, &x, &y, &child))
        return QMargins();
    // The frame's outer edge, border included, against the window's area.
    const int left = x - outside.x;
    const int top = y - outside.y;
    // The width excludes the border, so both sides are added. Frame at (100, 50), 402 x 325,
    // border 1, and window at (102, 72), 400 x 300: left 2, top 22, right 504 - 502 = 2, bottom
    // 377 - 372 = 5.
    const int right = outside.x + outside.width + 2 * outside.border_width - (x + inside.width);
    const int bottom = outside.y + outside.height + 2 * outside.border_width - (y + inside.height);
    return QMargins(left, top, right, bottom);
}

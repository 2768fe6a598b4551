/*
 * Looks at windows and drives the keyboard through the X server, so that it also works on windows
 * of another process. Windows are found by exact title, and their places come back in root
 * coordinates. Each geometry or focus query, and each batch of keys, runs on a short-lived
 * connection from withDisplay. Keys go through XTest to whatever holds the focus, so
 * hasKeyboardFocus belongs before typing. To aim inside a foreign window, a local widget tree is
 * laid out at its size with layOutAt, and centreOnScreen turns a widget's place there into a
 * screen point.
 */
#include "suite_testsupport/OtherProgram.h"

#include "platform/DesktopWindows.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLayout>
#include <QWidget>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>
#include <memory>

namespace suite_test {

namespace {

int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

bool withDisplay(const std::function<void(Display *)> &act)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // Xlib's default handler ends the process on an error, and a window can vanish between its
    // lookup and a request about it. The handler is process-wide, so the old one is put back
    // below.
    XErrorHandler old = XSetErrorHandler(ignoreErrors);
    act(display);
    // Errors arrive asynchronously; this round trip brings them in while the ignoring handler is
    // still set.
    XSync(display, False);
    XSetErrorHandler(old);
    XCloseDisplay(display);
    return true;
}

platform::DesktopWindows &desktop()
{
    // Kept to the end of the process: it must not outlive its display in a
    // static destructor.
    static platform::DesktopWindows *windows = platform::createDesktopWindows().release();
    return *windows;
}

QList<platform::WindowId> allShown(const QString &title)
{
    QList<platform::WindowId> found;
    if (!desktop().isSupported())
        return found;
    for (platform::WindowId id : desktop().topLevelWindows())
        if (desktop().title(id) == title && !desktop().isGone(id))
            found << id;
    return found;
}

// The first match when several windows share the title; 0 when there is none, which
// nativeWindowOnScreen turns into an empty rectangle.
platform::WindowId findShown(const QString &title)
{
    const QList<platform::WindowId> found = allShown(title);
    return found.isEmpty() ? 0 : found.first();
}

}  // namespace

int shownWindows(const QString &title)
{
    return allShown(title).size();
}

QRect windowOnScreen(const QString &title)
{
    return nativeWindowOnScreen(findShown(title));
}

// Adds the widget's offset in its top level to the place the server gives for that window: a
// window at (100,50) with a widget at (10,20) yields (110,70). Empty while either is not showing.
QRect widgetOnScreen(QWidget *widget)
{
    if (!widget || !widget->isVisible())
        return QRect();
    QWidget *top = widget->window();
    const QRect window = nativeWindowOnScreen(top->internalWinId());
    if (window.isEmpty())
        return QRect();
    return QRect(window.topLeft() + widget->mapTo(top, QPoint(0, 0)), widget->size());
}

QStringList controlsOver(const QRect &area, const QWidget *except)
{
    QStringList over;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == except || !window->isVisible())
            continue;
        for (QWidget *control : window->findChildren<QWidget *>()) {
            const bool isControl = qobject_cast<QAbstractButton *>(control) || qobject_cast<QAbstractSlider *>(control)
                                   || qobject_cast<QComboBox *>(control);
            // findChildren also descends into child dialogs, which are top levels with a round of
            // their own; the window() test keeps their controls from being listed twice. An empty
            // visible region leaves out controls that are scrolled or clipped away.
            if (!isControl || !control->isVisible() || control->window() != window
                || control->visibleRegion().isEmpty())
                continue;
            const QRect place = widgetOnScreen(control);
            if (place.intersects(area))
                over << QStringLiteral("%1 (%2,%3 %4x%5)")
                            .arg(control->objectName())
                            .arg(place.x())
                            .arg(place.y())
                            .arg(place.width())
                            .arg(place.height());
        }
    }
    return over;
}

QRect nativeWindowOnScreen(unsigned long id)
{
    if (!id)
        return QRect();
    QRect rect;
    withDisplay([&](Display *display) {
        XWindowAttributes attributes;
        // IsViewable also demands that all ancestors are mapped, so a window inside an unmapped
        // frame counts as not on the screen.
        if (!XGetWindowAttributes(display, Window(id), &attributes) || attributes.map_state != IsViewable)
            return;
        int x = 0, y = 0;
        Window child = 0;
        // The attributes' own x and y are relative to the parent, which may be a window manager's
        // frame, so the origin is translated to the root.
        if (XTranslateCoordinates(display, Window(id), attributes.root, 0, 0, &x, &y, &child))
            rect = QRect(x, y, attributes.width, attributes.height);
    });
    return rect;
}

// Climbs from the focused window through its parents until it meets the titled window, the root's
// child or the limit of eight windows. The values None and PointerRoot are no windows and end the
// climb at once.
bool hasKeyboardFocus(const QString &title)
{
    const platform::WindowId id = findShown(title);
    if (!id)
        return false;
    bool focused = false;
    withDisplay([&](Display *display) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        // The focus may sit on a window inside the program's top level.
        for (int depth = 0; focus > PointerRoot && depth < 8 && !focused; ++depth) {
            if (focus == Window(id)) {
                focused = true;
                break;
            }
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, focus, &root, &parent, &children, &count))
                break;
            if (children)
                XFree(children);
            if (parent == root)
                break;
            focus = parent;
        }
    });
    return focused;
}

namespace {

bool pressKeys(const std::function<void(Display *)> &act)
{
    bool ok = false;
    withDisplay([&](Display *display) {
        int event = 0, error = 0, major = 0, minor = 0;
        ok = XTestQueryExtension(display, &event, &error, &major, &minor);
        if (ok)
            act(display);
    });
    return ok;
}

// Presses modifiers before the key and releases them after it in reverse order, so none stays held
// for the next tap. On a US layout `A` shares its key with `a` on the second level, so Shift is
// added.
void tap(Display *display, KeySym keysym, Qt::KeyboardModifiers modifiers)
{
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (!code)
        return;
    // A symbol on the key's second level needs Shift.
    if (XkbKeycodeToKeysym(display, code, 0, 0) != keysym && XkbKeycodeToKeysym(display, code, 0, 1) == keysym)
        modifiers |= Qt::ShiftModifier;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    if (modifiers & Qt::ControlModifier)
        XTestFakeKeyEvent(display, control, True, CurrentTime);
    if (modifiers & Qt::ShiftModifier)
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (modifiers & Qt::ShiftModifier)
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
    if (modifiers & Qt::ControlModifier)
        XTestFakeKeyEvent(display, control, False, CurrentTime);
    XSync(display, False);
}

}  // namespace

bool keyOnScreen(unsigned long keysym, Qt::KeyboardModifiers modifiers)
{
    return pressKeys([&](Display *display) { tap(display, KeySym(keysym), modifiers); });
}

// Latin-1 characters have keysyms equal to their codes, so the code is passed on unchanged. The
// whole text is checked before the first key goes out: a line break or a character above 0xff
// means nothing is typed.
bool typeOnScreen(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0xff)
            return false;
    return pressKeys([&](Display *display) {
        for (const QChar c : text)
            tap(display, KeySym(c.unicode()), Qt::NoModifier);
    });
}

void layOutAt(QWidget *ruler, const QSize &size)
{
    // Lets show() make the widget visible to Qt, and so laid out, without putting a window on the
    // screen.
    ruler->setAttribute(Qt::WA_DontShowOnScreen);
    ruler->resize(size);
    ruler->show();
    // Showing may adjust the size, so it is set again before the layout is forced to run.
    ruler->resize(size);
    if (ruler->layout())
        ruler->layout()->activate();
    QCoreApplication::processEvents();
}

// Holds only while `ruler` has the size of `window`. A 40 x 20 widget at (10,30) has its centre at
// (19,9) of itself; with the window at (200,100) the result is (229,139).
QPoint centreOnScreen(QWidget *ruler, QWidget *widget, const QRect &window)
{
    return window.topLeft() + widget->mapTo(ruler, widget->rect().center());
}

}  // namespace suite_test

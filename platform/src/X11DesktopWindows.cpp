/*
 * Finds, inspects and steers other programs' X11 windows over one display connection, opened in
 * the constructor and closed in the destructor. Queries read window properties through cardinals()
 * and walk the window tree; actions first test that the window exists, then prefer an EWMH message
 * to the window manager and fall back to direct X calls where the manager lacks support. Windows
 * can disappear between two calls, so requests that touch them run under an ErrorTrap and a
 * failure becomes an empty, zero or false result. Traps share one process-wide flag and handler,
 * so they need one thread at a time and strict nesting.
 */
#include "platform/X11DesktopWindows.h"

#include <QSet>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <climits>

namespace platform {

namespace {

// Collects X errors raised while a trap is alive instead of ending the process
// (windows of other programs may go away at any moment).
int g_trappedError = 0;

// Xlib ignores the return value; the recorded code is what matters. A later error overwrites an
// earlier one, which is enough because failed() only tests for non-zero.
int trapError(Display *, XErrorEvent *event)
{
    g_trappedError = event->error_code;
    return 0;
}

// Swaps the process-wide X error handler for the life of a scope. An inner trap clears the shared
// flag, so an outer trap has to be read with failed() before another one is opened.
class ErrorTrap {
public:
    explicit ErrorTrap(Display *display) : display_(display)
    {
        // Errors arrive asynchronously. Syncing first delivers those of earlier requests to the
        // handler that was in place when they were sent, not to this trap.
        XSync(display_, False);
        g_trappedError = 0;
        previous_ = XSetErrorHandler(trapError);
    }
    ~ErrorTrap()
    {
        // Requests still in flight must report while trapError is installed; otherwise their
        // errors would reach the previous handler, and Xlib's default one ends the process.
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    bool failed()
    {
        // Costs a round trip, but without it an error of the latest request might not have arrived
        // yet. The flag is cumulative: it covers everything since the trap was opened.
        XSync(display_, False);
        return g_trappedError != 0;
    }

private:
    Display *display_;
    XErrorHandler previous_ = nullptr;
};

// Adding, unlike toggling, leaves an already maximised window maximised.
constexpr long kNetWmStateAdd = 1;
constexpr long kSourcePager = 2;  // EWMH source indication: a pager or taskbar acts for the user

}  // namespace

X11DesktopWindows::X11DesktopWindows(const QByteArray &displayName)
{
    // A null name makes Xlib use the DISPLAY variable. If opening fails, display_ stays null and
    // the queries and actions give up early on that.
    display_ = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (display_)
        root_ = DefaultRootWindow(display_);
}

X11DesktopWindows::~X11DesktopWindows()
{
    if (display_)
        XCloseDisplay(display_);
}

// Needs an open display; the callers here test display_ first. False creates the atom when it is
// unknown, so a name nobody has used yet still gives a usable atom.
unsigned long X11DesktopWindows::atom(const char *name) const
{
    return XInternAtom(display_, name, False);
}

// Reads a whole list of 32-bit items in one request. A missing property, another type or format,
// an empty list and a vanished window all give the same empty vector, so callers can't tell them
// apart.
QVector<unsigned long> X11DesktopWindows::cardinals(unsigned long window, const char *property,
                                                    unsigned long type) const
{
    QVector<unsigned long> values;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    ErrorTrap trap(display_);
    const int rc = XGetWindowProperty(display_, window, atom(property), 0, LONG_MAX / 4, False, type, &actualType,
                                      &format, &count, &after, &data);
    if (rc == Success && !trap.failed() && data && format == 32 && actualType == type) {
        // Xlib hands 32-bit items back as longs.
        const unsigned long *items = reinterpret_cast<const unsigned long *>(data);
        values.reserve(static_cast<int>(count));
        for (unsigned long i = 0; i < count; ++i)
            values.append(items[i]);
    }
    // Data can be allocated even when the type or format was refused above, so it is freed outside
    // that branch.
    if (data)
        XFree(data);
    return values;
}

bool X11DesktopWindows::hasWindowManager() const
{
    if (!display_)
        return false;
    // The root property can outlive a manager that crashed, so its presence alone proves nothing.
    // If root names window 7, window 7 must still exist and name 7 as well.
    const QVector<unsigned long> check = cardinals(root_, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.isEmpty() || check.first() == 0)
        return false;
    // A live manager's check window points to itself.
    const QVector<unsigned long> self = cardinals(check.first(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return !self.isEmpty() && self.first() == check.first();
}

bool X11DesktopWindows::hasCompositor() const
{
    if (!display_)
        return false;
    // A compositor owns a selection named after its screen, such as _NET_WM_CM_S0 for screen 0.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display_));
    return XGetSelectionOwner(display_, atom(name.constData())) != None;
}

bool X11DesktopWindows::wmSupports(const char *atomName) const
{
    // The list of supported atoms can also be left behind on the root by a dead manager, so a live
    // one is required before it is believed.
    if (!hasWindowManager())
        return false;
    return cardinals(root_, "_NET_SUPPORTED", XA_ATOM).contains(atom(atomName));
}

bool X11DesktopWindows::exists(unsigned long window) const
{
    if (!display_ || window == 0)
        return false;
    ErrorTrap trap(display_);
    XWindowAttributes attributes;
    const Status ok = XGetWindowAttributes(display_, window, &attributes);
    return ok != 0 && !trap.failed();
}

// The property's type is the WM_STATE atom itself, not CARDINAL. Results: 0 withdrawn, 1 normal, 3
// iconic, -1 without the property. Callers use ">= 0" to recognise a client window, as managers
// set this on clients and not on their frames.
long X11DesktopWindows::wmState(unsigned long window) const
{
    const unsigned long wmStateAtom = atom("WM_STATE");
    const QVector<unsigned long> state = cardinals(window, "WM_STATE", wmStateAtom);
    return state.isEmpty() ? -1 : static_cast<long>(state.first());
}

QList<unsigned long> X11DesktopWindows::children(unsigned long window) const
{
    QList<unsigned long> list;
    Window rootReturn = 0, parent = 0;
    Window *kids = nullptr;
    unsigned int count = 0;
    ErrorTrap trap(display_);
    if (XQueryTree(display_, window, &rootReturn, &parent, &kids, &count) && !trap.failed()) {
        // XQueryTree lists bottom to top; keep the topmost first.
        for (unsigned int i = count; i > 0; --i)
            list.append(kids[i - 1]);
    }
    if (kids)
        XFree(kids);
    return list;
}

// Climbs to the ancestor just below the root, normally the manager's frame. With client 5 inside
// frame 9, the first pass moves to 9 and the second sees the root as parent and returns 9. If a
// query fails, the last window reached is returned; 64 steps bound the climb should the tree
// change meanwhile.
unsigned long X11DesktopWindows::topAncestor(unsigned long window) const
{
    unsigned long current = window;
    for (int guard = 0; guard < 64; ++guard) {
        Window rootReturn = 0, parent = 0;
        Window *kids = nullptr;
        unsigned int count = 0;
        ErrorTrap trap(display_);
        const Status ok = XQueryTree(display_, current, &rootReturn, &parent, &kids, &count);
        if (kids)
            XFree(kids);
        if (!ok || trap.failed() || parent == 0 || parent == root_)
            return current;
        current = parent;
    }
    return current;
}

// Tests all direct children before descending, topmost first, and returns 0 when nothing is found.
// Depth counts levels: 3 covers children, grandchildren and great-grandchildren, which limits the
// round trips spent on each window.
unsigned long X11DesktopWindows::clientBelow(unsigned long window, int depth) const
{
    if (depth <= 0)
        return 0;
    const QList<unsigned long> kids = children(window);
    for (unsigned long kid : kids)
        if (wmState(kid) >= 0)
            return kid;
    for (unsigned long kid : kids)
        if (const unsigned long found = clientBelow(kid, depth - 1))
            return found;
    return 0;
}

// Lists managed clients first, titled or not, then unlisted windows that have a title. No window
// appears twice.
QList<WindowId> X11DesktopWindows::topLevelWindows() const
{
    QList<WindowId> windows;
    if (!display_)
        return windows;
    QSet<unsigned long> seen, frames;
    QVector<unsigned long> managed = cardinals(root_, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    // By EWMH this list is in mapping order, not stacking order, so reading it backwards then
    // gives the newest window first.
    if (managed.isEmpty())
        managed = cardinals(root_, "_NET_CLIENT_LIST", XA_WINDOW);
    for (int i = managed.size(); i > 0; --i) {  // bottom-to-top list: topmost first
        const unsigned long client = managed.at(i - 1);
        windows.append(client);
        seen.insert(client);
        frames.insert(topAncestor(client));
    }
    // Windows the manager does not list (none running, or hidden windows).
    for (unsigned long child : children(root_)) {
        // With client 5 in frame 9, the root's child is 9, which the client list never names.
        // Without the frames set, a frame that carries a title would be listed beside its own
        // client.
        if (seen.contains(child) || frames.contains(child))
            continue;
        unsigned long candidate = child;
        // An untitled child may be a wrapper, so a client up to three levels below it is tried;
        // that one also needs a title and must be new to the list.
        if (title(candidate).isEmpty())
            candidate = clientBelow(child, 3);
        if (candidate != 0 && !seen.contains(candidate) && !title(candidate).isEmpty()) {
            windows.append(candidate);
            seen.insert(candidate);
        }
    }
    return windows;
}

// Prefers the UTF-8 _NET_WM_NAME and turns to WM_NAME only when that is missing or of another
// type. A _NET_WM_NAME that is present but empty is the answer: an empty title.
QString X11DesktopWindows::title(WindowId id) const
{
    if (!display_ || id == 0)
        return QString();
    const Window window = static_cast<Window>(id);
    ErrorTrap trap(display_);
    const Atom utf8 = atom("UTF8_STRING");
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display_, window, atom("_NET_WM_NAME"), 0, 4096, False, utf8, &actualType, &format,
                           &count, &after, &data) == Success
        && data && actualType == utf8 && format == 8) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<int>(count));
        XFree(data);
        return name;
    }
    if (data)
        XFree(data);
    // Legacy WM_NAME: STRING is Latin-1; other encodings go through Xlib.
    XTextProperty text{};
    // The trap also covers the first request, so a window that vanished there ends here with an
    // empty title.
    if (!XGetWMName(display_, window, &text) || trap.failed() || !text.value)
        return QString();
    QString name;
    if (text.encoding == XA_STRING) {
        name = QString::fromLatin1(reinterpret_cast<const char *>(text.value), static_cast<int>(text.nitems));
    } else if (text.encoding == utf8) {
        name = QString::fromUtf8(reinterpret_cast<const char *>(text.value), static_cast<int>(text.nitems));
    } else {
        char **list = nullptr;
        int listCount = 0;
        // A positive result counts characters that could not be converted, and that text is still
        // usable; only negative values are errors. The first string of the list is taken.
        if (Xutf8TextPropertyToTextList(display_, &text, &list, &listCount) >= Success && list && listCount > 0)
            name = QString::fromUtf8(list[0]);
        if (list)
            XFreeStringList(list);
    }
    XFree(text.value);
    return name;
}

// The client sets this property itself, so 0 means that it did not say, not that the window is
// missing.
qint64 X11DesktopWindows::processId(WindowId id) const
{
    if (!display_ || id == 0)
        return 0;
    const QVector<unsigned long> pid = cardinals(static_cast<Window>(id), "_NET_WM_PID", XA_CARDINAL);
    return pid.isEmpty() ? 0 : static_cast<qint64>(pid.first());
}

// Tells closed from merely minimised. A destroyed window is gone; an unmapped one is gone unless
// its WM_STATE is iconic, so a program that only hides its window counts as having closed it.
bool X11DesktopWindows::isGone(WindowId id) const
{
    if (!display_ || id == 0)
        return true;
    const Window window = static_cast<Window>(id);
    XWindowAttributes attributes;
    {
        ErrorTrap trap(display_);
        if (!XGetWindowAttributes(display_, window, &attributes) || trap.failed())
            return true;  // destroyed
    }
    if (attributes.map_state == IsViewable)
        return false;
    return wmState(window) != IconicState;  // minimised windows are still there
}

// Sends an EWMH request about a window to the manager. True means that the X server raised no
// error, not that the manager acted on it.
bool X11DesktopWindows::sendToRoot(unsigned long window, const char *messageType, long l0, long l1, long l2,
                                   long l3)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.serial = 0;
    event.xclient.send_event = True;
    event.xclient.display = display_;
    event.xclient.window = window;
    event.xclient.message_type = atom(messageType);
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    ErrorTrap trap(display_);
    // The event goes to the root, though it names another window: these masks reach the clients
    // that handle the root's children, which is where a manager listens.
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display_);
    return !trap.failed();
}

// Only asks: after true the program may still refuse or show a question, and isGone() tells
// whether the window went.
bool X11DesktopWindows::requestClose(WindowId id)
{
    if (!exists(id))
        return false;
    const Window window = static_cast<Window>(id);
    // The manager closes only what it manages; hidden (withdrawn) windows are asked directly.
    const long state = wmState(window);
    if ((state == NormalState || state == IconicState) && wmSupports("_NET_CLOSE_WINDOW"))
        return sendToRoot(window, "_NET_CLOSE_WINDOW", CurrentTime, kSourcePager);

    // ICCCM: only a window that takes part in WM_DELETE_WINDOW can be asked.
    const Atom deleteAtom = atom("WM_DELETE_WINDOW");
    Atom *protocols = nullptr;
    int count = 0;
    bool takesDelete = false;
    {
        ErrorTrap trap(display_);
        if (XGetWMProtocols(display_, window, &protocols, &count) && !trap.failed())
            for (int i = 0; i < count; ++i)
                takesDelete = takesDelete || protocols[i] == deleteAtom;
    }
    if (protocols)
        XFree(protocols);
    if (!takesDelete)
        return false;

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.send_event = True;
    event.xclient.display = display_;
    event.xclient.window = window;
    event.xclient.message_type = atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteAtom);
    event.xclient.data.l[1] = CurrentTime;
    ErrorTrap trap(display_);
    // An empty mask delivers the event to the client that created the window, whatever events it
    // selected.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
    return !trap.failed();
}

bool X11DesktopWindows::minimise(WindowId id)
{
    if (!exists(id) || !hasWindowManager())
        return false;  // iconic windows need a manager
    ErrorTrap trap(display_);
    const Status ok = XIconifyWindow(display_, static_cast<Window>(id), DefaultScreen(display_));
    XFlush(display_);
    return ok != 0 && !trap.failed();
}

// Brings a window back maximised, raised and active. On the managed path true means that the
// requests were made; their single results are not examined.
bool X11DesktopWindows::restoreMaximised(WindowId id)
{
    if (!exists(id))
        return false;
    const Window window = static_cast<Window>(id);
    if (!hasWindowManager()) {
        // Nobody manages the window: show it and give it the whole screen.
        ErrorTrap trap(display_);
        const int screen = DefaultScreen(display_);
        XMapRaised(display_, window);
        XMoveResizeWindow(display_, window, 0, 0, static_cast<unsigned>(DisplayWidth(display_, screen)),
                          static_cast<unsigned>(DisplayHeight(display_, screen)));
        XFlush(display_);
        return !trap.failed();
    }
    const long state = wmState(window);
    if (state == NormalState || state == IconicState) {
        // A normal window is iconified too, so both states continue alike: the maximised flags are
        // requested, then the map below brings the window back.
        minimise(id);
        sendToRoot(window, "_NET_WM_STATE", kNetWmStateAdd, static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_VERT")),
                   static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_HORZ")), kSourcePager);
    } else {
        // A withdrawn (hidden) window: the manager reads the state when it is mapped.
        const Atom wanted[2] = {atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ")};
        ErrorTrap trap(display_);
        // Appending keeps other states already stored in the property; replacing would drop them.
        XChangeProperty(display_, window, atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char *>(wanted), 2);
    }
    {
        ErrorTrap trap(display_);
        XMapRaised(display_, window);  // leaves the iconic state
        XFlush(display_);
    }
    // Comes after the map because the fallback in activate() gives the focus only to a viewable
    // window.
    activate(id);
    return true;
}

bool X11DesktopWindows::activate(WindowId id)
{
    if (!exists(id))
        return false;
    const Window window = static_cast<Window>(id);
    if (wmSupports("_NET_ACTIVE_WINDOW"))
        return sendToRoot(window, "_NET_ACTIVE_WINDOW", kSourcePager, CurrentTime, 0);
    ErrorTrap trap(display_);
    XMapRaised(display_, window);
    // The map must have been processed before the state is read. Focusing a window that is not
    // viewable is an X error, so the focus step is skipped then.
    XSync(display_, False);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable)
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XFlush(display_);
    return !trap.failed();
}

bool X11DesktopWindows::toggleShowingDesktop()
{
    if (!wmSupports("_NET_SHOWING_DESKTOP"))
        return false;
    const QVector<unsigned long> current = cardinals(root_, "_NET_SHOWING_DESKTOP", XA_CARDINAL);
    // A missing property counts as not showing, so the first toggle requests 1; a current value of
    // 1 requests 0.
    const long showing = current.isEmpty() ? 0 : static_cast<long>(current.first());
    return sendToRoot(root_, "_NET_SHOWING_DESKTOP", showing ? 0 : 1);
}

WindowId X11DesktopWindows::windowUnderCursor() const
{
    if (!display_)
        return 0;
    ErrorTrap trap(display_);
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // The child is 0 over the bare root. The trap is read here because wmState() below opens its
    // own and clears the flag.
    if (!XQueryPointer(display_, root_, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask) || child == 0
        || trap.failed())
        return 0;
    // With a window manager the root's child is a frame: the client is below it.
    if (wmState(child) >= 0)
        return child;
    const unsigned long client = clientBelow(child, 3);
    // Without any client below, as for a menu or another unmanaged window, the root's child itself
    // is returned.
    return client != 0 ? client : child;
}

// Types Ctrl+V through XTest. The keys go to whichever window has the focus, so the target must be
// active beforehand.
bool X11DesktopWindows::sendPasteKeys()
{
    if (!display_)
        return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor))
        return false;
    const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
    const KeyCode v = XKeysymToKeycode(display_, XK_v);
    // Keycode 0 means that the current keyboard map has no such key.
    if (control == 0 || v == 0)
        return false;
    ErrorTrap trap(display_);
    XTestFakeKeyEvent(display_, control, True, CurrentTime);
    XTestFakeKeyEvent(display_, v, True, CurrentTime);
    XTestFakeKeyEvent(display_, v, False, CurrentTime);
    // Control is released last so that V goes down and up while it is held; leaving this out would
    // keep Control pressed for the whole display.
    XTestFakeKeyEvent(display_, control, False, CurrentTime);
    XSync(display_, False);
    return !trap.failed();
}

}  // namespace platform

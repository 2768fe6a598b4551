/*
 * Works and watches an X11 screen for tests. The two manager classes run openbox and xcompmgr as
 * child processes and wait until the desktop reports them, while the pointer functions send XTest
 * events, each call over a connection of its own. MappedWindows keeps one connection open and
 * records top-level windows: it must be made before the windows of interest are mapped, and poll
 * must run before shownTooSmall can report them. VirtualCameraServices puts its own camera into
 * the fake services.
 */
#include "suite_testsupport/Screens.h"

#include "platform/X11DesktopWindows.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/Xutil.h>

#include <functional>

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
    // Started is not yet managing: wait until it has announced itself.
    platform::X11DesktopWindows desktop;
    // Also ends when the process dies, so a failed start does not use up the 30 seconds.
    if (!QTest::qWaitFor(
            [&] { return desktop.hasWindowManager() || process_.state() == QProcess::NotRunning; }, 30000))
        return false;
    // Asked again, because the wait may have ended with the death of the process.
    return desktop.hasWindowManager();
}

void WindowManager::stop()
{
    // Lets the destructor call this again after an explicit stop.
    if (process_.state() == QProcess::NotRunning)
        return;
    // Gone for sure: a manager still leaving would take the next one's place
    // and the windows mapped meanwhile with it.
    process_.terminate();
    // Asked politely first; a process that is still there after 30 seconds is killed.
    if (!process_.waitForFinished(30000)) {
        process_.kill();
        process_.waitForFinished(30000);
    }
    platform::X11DesktopWindows desktop;
    QElapsedTimer clock;
    clock.start();
    // The end of the process is not taken as enough: the desktop must stop reporting a manager
    // too, for at most 30 seconds more.
    while (desktop.hasWindowManager() && clock.elapsed() < 30000)
        QTest::qWait(20);
}

CompositingManager::~CompositingManager()
{
    stop();
}

// Goes the way of WindowManager::start: wait for the announcement or the death of the process,
// then ask which it was.
bool CompositingManager::start()
{
    process_.start(QStringLiteral("xcompmgr"), QStringList());
    if (!process_.waitForStarted(10000))
        return false;
    platform::X11DesktopWindows desktop;
    if (!QTest::qWaitFor([&] { return desktop.hasCompositor() || process_.state() == QProcess::NotRunning; },
                         30000))
        return false;
    return desktop.hasCompositor();
}

// Returns when the process has ended; unlike WindowManager::stop it does not wait for the desktop
// to notice.
void CompositingManager::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(30000)) {
        process_.kill();
        process_.waitForFinished(30000);
    }
}

namespace {

// Opens the display that DISPLAY names. False means no display or no XTest extension; true means
// that the events were sent, not that a program has dealt with them.
bool withXTest(const std::function<void(Display *)> &act)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int event = 0, error = 0, major = 0, minor = 0;
    const bool ok = XTestQueryExtension(display, &event, &error, &major, &minor);
    if (ok) {
        act(display);
        // Waits until the server has handled the events, before the connection closes.
        XSync(display, False);
    }
    XCloseDisplay(display);
    return ok;
}

}  // namespace

bool clickOnScreen(const QPoint &global)
{
    return withXTest([&](Display *display) {
        // A move onto the point, as a hand makes: the server finds the
        // window under the pointer anew (its input shape may have changed).
        XTestFakeMotionEvent(display, -1, global.x() + 2, global.y() + 2, CurrentTime);
        // Has the server take in the first move before the second. For a click at (100, 50) the
        // pointer goes to (102, 52) and then back, so it moves even if it already stood on the
        // point.
        XSync(display, False);
        XTestFakeMotionEvent(display, -1, global.x(), global.y(), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    });
}

namespace {

// Xlib's default handler ends the process on an error such as BadWindow, which a window gone in
// the meantime causes.
int ignoreXErrors(Display *, XErrorEvent *)
{
    return 0;
}

// The WM_NAME, or else the class, of `window` or of a window inside it (a
// window manager's frame holds the client).
QString clientName(Display *display, Window window, int depth)
{
    char *name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const QString text = QString::fromLocal8Bit(name);
        XFree(name);
        if (!text.isEmpty())
            return text;
    }
    // Xlib allocates the two strings separately, so each is freed by itself.
    XClassHint hint{nullptr, nullptr};
    if (XGetClassHint(display, window, &hint)) {
        const QString text = QString::fromLocal8Bit(hint.res_class ? hint.res_class : "");
        if (hint.res_name)
            XFree(hint.res_name);
        if (hint.res_class)
            XFree(hint.res_class);
        if (!text.isEmpty())
            return text;
    }
    // A depth of 2 covers the window, its children and their children.
    if (depth <= 0)
        return QString();
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    QString found;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        // Goes down into one child before the next and stops at the first text found.
        for (unsigned int i = 0; i < count && found.isEmpty(); ++i)
            found = clientName(display, children[i], depth - 1);
        if (children)
            XFree(children);
    }
    return found;
}

}  // namespace

// Leaves button 1 held down. Moves with movePointerOnScreen then drag, and releaseOnScreen ends
// the drag.
bool pressOnScreen(const QPoint &global)
{
    return withXTest([&global](Display *display) {
        XTestFakeMotionEvent(display, -1, global.x(), global.y(), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
    });
}

bool movePointerOnScreen(const QPoint &global)
{
    return withXTest(
        [&global](Display *display) { XTestFakeMotionEvent(display, -1, global.x(), global.y(), CurrentTime); });
}

bool releaseOnScreen(const QPoint &global)
{
    return withXTest([&global](Display *display) {
        XTestFakeMotionEvent(display, -1, global.x(), global.y(), CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    });
}

MappedWindows::MappedWindows()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return;
    display_ = display;
    const Window root = DefaultRootWindow(display);
    // Asked for before the query below, so a window created in between is not missed. This mask
    // reports direct children of the root only.
    XSelectInput(display, root, SubstructureNotifyMask);
    // The sizes of the windows already there.
    Window rootReturn = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes))
                sizes_.insert(children[i], QSize(attributes.width, attributes.height));
        }
        if (children)
            XFree(children);
    }
    XSync(display, False);
}

MappedWindows::~MappedWindows()
{
    if (display_)
        XCloseDisplay(static_cast<Display *>(display_));
}

void MappedWindows::poll()
{
    auto *display = static_cast<Display *>(display_);
    if (!display)
        return;
    // Brings in the events of everything the server has done up to now; XPending then finds them
    // in the queue.
    XSync(display, False);
    // Positions in maps_ added by this call, to be named after the loop.
    QList<int> fresh;
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case CreateNotify:
            sizes_.insert(event.xcreatewindow.window,
                          QSize(event.xcreatewindow.width, event.xcreatewindow.height));
            break;
        case ConfigureNotify: {
            const QSize size(event.xconfigure.width, event.xconfigure.height);
            sizes_.insert(event.xconfigure.window, size);
            // Counts only while the window is mapped; otherwise just the size for a later map is
            // kept.
            if (open_.contains(event.xconfigure.window)) {
                Map &map = maps_[open_.value(event.xconfigure.window)];
                // Takes the larger of each side: 200x100 followed by 150x300 gives 200x300.
                map.largest = map.largest.expandedTo(size);
            }
            break;
        }
        // Links frame to client, so that mapping the frame can be put down to the program's
        // window. A window handed back to the root adds no link.
        case ReparentNotify:
            // A window manager takes a program's window into its frame.
            if (event.xreparent.parent != DefaultRootWindow(display))
                clients_.insert(event.xreparent.parent, event.xreparent.window);
            break;
        case MapNotify: {
            Map map;
            map.window = event.xmap.window;
            map.client = clients_.value(map.window, map.window);
            // The size known at the moment of mapping, the starting point for judging later
            // growth.
            map.mapped = map.largest = sizes_.value(event.xmap.window);
            map.stillMapped = true;
            // The entry is appended just below, so the present size of maps_ is its index.
            open_.insert(map.window, maps_.size());
            fresh << maps_.size();
            maps_ << map;
            break;
        }
        // Taking the window out of open_ makes a destroy after an unmap harmless, and a later map
        // starts a new entry.
        case UnmapNotify:
        case DestroyNotify: {
            const Window window = event.type == UnmapNotify ? event.xunmap.window : event.xdestroywindow.window;
            if (open_.contains(window))
                maps_[open_.take(window)].stillMapped = false;
            break;
        }
        default:
            break;
        }
    }
    // Names of the windows that still exist (a gone one stays unnamed).
    XErrorHandler previous = XSetErrorHandler(ignoreXErrors);
    for (int index : fresh)
        maps_[index].name = clientName(display, maps_[index].window, 2);
    // Makes errors still on their way arrive while they are being ignored.
    XSync(display, False);
    XSetErrorHandler(previous);
}

// An empty set of clients means no filter. One line is given for each map that fits.
QStringList MappedWindows::shownTooSmall(const QSize &minimum, const QSet<unsigned long> &clients) const
{
    QStringList lines;
    for (const Map &map : maps_) {
        if (!clients.isEmpty() && !clients.contains(map.client))
            continue;
        // Growth is listed whatever the size: 400x300 that became 800x600 counts even if the
        // minimum is 200x100.
        const bool grew = map.largest.width() > map.mapped.width() || map.largest.height() > map.mapped.height();
        // Both sides must fall short. Against a minimum of 200x100, a 300x20 window is not small,
        // a 150x20 one is.
        const bool small = map.mapped.width() < minimum.width() && map.mapped.height() < minimum.height();
        if (grew || small)
            lines << QStringLiteral("0x%1 \"%2\" mapped %3x%4, later %5x%6%7")
                         .arg(map.window, 0, 16)
                         .arg(map.name)
                         .arg(map.mapped.width())
                         .arg(map.mapped.height())
                         .arg(map.largest.width())
                         .arg(map.largest.height())
                         .arg(map.stillMapped ? QString() : QStringLiteral(" (gone)"));
    }
    return lines;
}

VirtualCameraServices::VirtualChoice::VirtualChoice()
{
    // FakeCamera::inventory looks for this value when it has no listing of its own.
    qputenv("SUITE_CAMERA", "virtual");
}

VirtualCameraServices::VirtualCameraServices()
{
    // FakeServices::services() hands out this pointer in place of its own camera, so this object
    // must outlive those services.
    fakes.cameraOverride = &camera;
}

void VirtualCameraServices::usePrimaryScreen()
{
    // Needs a QGuiApplication with a screen. The geometry is copied once, and later changes of the
    // screen are not followed.
    const QScreen *screen = QGuiApplication::primaryScreen();
    fakes.screen.screen = screen->geometry();
    fakes.screen.available = screen->availableGeometry();
}

}  // namespace suite_test

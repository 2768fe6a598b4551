/*
 * Reserves room at a screen edge for a panel on X11, marks windows as docks and keeps one window
 * above another. reserveScreenStrip() hangs a StripKeeper on the panel; when the panel is shown,
 * hidden, moved or resized, the keeper works out the strip again and writes it to the native
 * window over a short-lived X connection of its own. The last strip that was not null is also kept
 * for the whole process, and workAreaBesideOwnPanel() takes it off the available area. The
 * functions that touch a window return false on platforms other than xcb.
 */
#include "platform/DesktopPanel.h"

#include "platform/ScreenStrip.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtPlatformHeaders/QXcbWindowFunctions>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace platform {

namespace {

// Xlib's default handler ends the program on a protocol error. The panel's window can vanish
// before the server handles a request, so such errors are dropped here.
int ignoreStripErrors(Display *, XErrorEvent *)
{
    return 0;
}

// Writes the panel's strip on its native window (both the partial and the
// older whole-edge property), or deletes both for a null strip.
void writeStrip(WId id, const ScreenStrip &strip)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return;
    // The handler belongs to the whole process, not to this connection, so the old one must be put
    // back before returning.
    XErrorHandler old = XSetErrorHandler(ignoreStripErrors);
    const Atom partial = XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False);
    const Atom whole = XInternAtom(display, "_NET_WM_STRUT", False);
    if (strip.isNull()) {
        XDeleteProperty(display, Window(id), partial);
        XDeleteProperty(display, Window(id), whole);
    } else {
        // left, right, top, bottom, then each edge's start and end.
        long values[12] = {};
        // A bottom strip 40 thick with start 0 and end 1919 sets values[3] = 40, values[10] = 0
        // and values[11] = 1919; the other nine entries stay 0.
        const long thickness = strip.thickness;
        switch (strip.edge) {
        case ScreenEdge::Left:
            values[0] = thickness;
            values[4] = strip.start;
            values[5] = strip.end;
            break;
        case ScreenEdge::Right:
            values[1] = thickness;
            values[6] = strip.start;
            values[7] = strip.end;
            break;
        case ScreenEdge::Top:
            values[2] = thickness;
            values[8] = strip.start;
            values[9] = strip.end;
            break;
        case ScreenEdge::Bottom:
            values[3] = thickness;
            values[10] = strip.start;
            values[11] = strip.end;
            break;
        case ScreenEdge::NoEdge:
            break;
        }
        // Xlib takes format 32 data as an array of long, even where a long has 64 bits, so values
        // must not become an array of 32-bit integers.
        XChangeProperty(display, Window(id), partial, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(values), 12);
        // The older property has just the four thicknesses, which are the first four entries of
        // the same array.
        XChangeProperty(display, Window(id), whole, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(values), 4);
    }
    // Waits until the server has handled the requests, so that their errors arrive while the
    // ignoring handler is still set.
    XSync(display, False);
    XSetErrorHandler(old);
    XCloseDisplay(display);
}

// The strip this program's panel reserved last, in device pixels.
ScreenStrip &lastReservedStrip()
{
    static ScreenStrip strip;
    return strip;
}

// Follows the panel and keeps its strip up to date.
class StripKeeper : public QObject {
public:
    // The panel is the parent, so the keeper is deleted with it and nobody else has to own it.
    explicit StripKeeper(QWidget *panel) : QObject(panel), panel_(panel)
    {
        // reserveScreenStrip() looks for this name to see whether the panel already has a keeper.
        setObjectName(QLatin1String(kName));
        panel->installEventFilter(this);
    }

    static constexpr const char *kName = "platformScreenStripKeeper";

    void update()
    {
        // internalWinId() is 0 until a native window exists and, unlike winId(), does not create
        // one.
        if (!panel_ || !panel_->internalWinId())
            return;
        // Stays null for a hidden panel, which makes writeStrip() delete the properties and give
        // the room back.
        ScreenStrip strip;
        if (panel_->isVisible()) {
            // Qt's geometry is in logical pixels while X wants device pixels: at a ratio of 1.5 a
            // frame 40 high becomes 60.
            const qreal ratio = panel_->devicePixelRatioF();
            const QRect frame = panel_->frameGeometry();
            const QRect device(QPoint(qRound(frame.x() * ratio), qRound(frame.y() * ratio)),
                               QSize(qRound(frame.width() * ratio), qRound(frame.height() * ratio)));
            const QScreen *screen = panel_->screen();
            // The geometry of all screens together, because X measures struts from the edges of
            // the root window and not from those of a single monitor.
            const QRect desktop = screen ? screen->virtualGeometry() : QRect();
            const QRect root(QPoint(qRound(desktop.x() * ratio), qRound(desktop.y() * ratio)),
                             QSize(qRound(desktop.width() * ratio), qRound(desktop.height() * ratio)));
            strip = stripForPanel(root, device);
        }
        // Skips the X round trip while the strip stays the same, as in many move events. written_
        // lets the first call through even when its strip equals the initial last_.
        if (written_ && strip == last_)
            return;
        writeStrip(panel_->internalWinId(), strip);
        // Hiding the panel clears its properties but not this shared value, so
        // workAreaBesideOwnPanel() goes on leaving room for it.
        if (!strip.isNull())
            lastReservedStrip() = strip;
        last_ = strip;
        written_ = true;
    }

protected:
    // Only watches: the event is passed on and the panel still handles it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == panel_) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WinIdChange:
                update();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> panel_;
    ScreenStrip last_;
    bool written_ = false;
};

}  // namespace

bool reserveScreenStrip(QWidget *panel)
{
    if (!panel || !panel->isWindow() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    // A second call for the same panel succeeds without adding another keeper.
    if (panel->findChild<QObject *>(QLatin1String(StripKeeper::kName), Qt::FindDirectChildrenOnly))
        return true;
    // Creates the native window if there is none yet, since update() does nothing without one.
    panel->winId();
    auto *keeper = new StripKeeper(panel);
    keeper->update();
    return true;
}

QRect workAreaBesideOwnPanel(const QRect &available, const QRect &screen)
{
    // Strips are kept in device pixels; one ratio for the screen is enough.
    const QScreen *primary = QGuiApplication::primaryScreen();
    const qreal ratio = primary ? primary->devicePixelRatio() : 1.0;
    ScreenStrip strip = lastReservedStrip();
    // Back to logical pixels: 60 device pixels at a ratio of 1.5 are 40. Without a primary screen
    // the ratio is 1 and the thickness stays as it is.
    strip.thickness = qRound(strip.thickness / ratio);
    return areaWithoutStrip(available, screen, strip);
}

bool markAsDesktopPanel(QWidget *widget)
{
    if (!widget || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    // Creates the native window first; before that windowHandle() can be null.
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
    // An explicit owner wins over the parent's window. With neither, above is null and the
    // transient hint is removed further down.
    QWidget *above = owner ? owner->window() : parent;
    const WId id = widget->winId();
    const WId aboveId = above ? above->winId() : 0;
    // Qt writes the transient parent again whenever it maps the window.
    if (QWindow *window = widget->windowHandle())
        window->setTransientParent(above ? above->windowHandle() : nullptr);
    // Writes the hint directly as well, so that a window already on screen gets it now and not at
    // its next mapping.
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

#pragma once
// DesktopWindows over X11 (EWMH/ICCCM through libX11), on its own display
// connection, so it also works before the application object exists.
// With a window manager: _NET_CLIENT_LIST_STACKING, _NET_CLOSE_WINDOW,
// _NET_WM_STATE, _NET_ACTIVE_WINDOW, _NET_SHOWING_DESKTOP. Without one: the
// root's children (XQueryTree), WM_DELETE_WINDOW, and the window resized to
// the screen for "maximised". Use from one thread.

#include "platform/DesktopWindows.h"

#include <QByteArray>
#include <QVector>

struct _XDisplay;

namespace platform {

class X11DesktopWindows : public DesktopWindows {
public:
    // Opens `displayName` (empty: $DISPLAY). isSupported() tells if that worked.
    explicit X11DesktopWindows(const QByteArray &displayName = QByteArray());
    ~X11DesktopWindows() override;
    X11DesktopWindows(const X11DesktopWindows &) = delete;
    X11DesktopWindows &operator=(const X11DesktopWindows &) = delete;

    bool isSupported() const override { return display_ != nullptr; }
    QList<WindowId> topLevelWindows() const override;
    QString title(WindowId id) const override;
    qint64 processId(WindowId id) const override;
    bool isGone(WindowId id) const override;
    bool requestClose(WindowId id) override;
    bool minimise(WindowId id) override;
    bool restoreMaximised(WindowId id) override;
    bool activate(WindowId id) override;
    bool toggleShowingDesktop() override;
    // The pointer's top-level window on the root; keystrokes through XTest.
    WindowId windowUnderCursor() const override;
    bool sendPasteKeys() override;
    // The _NET_WM_CM_S<n> selection of the default screen has an owner.
    bool hasCompositor() const override;

    // True when an EWMH window manager announces itself on the root window.
    bool hasWindowManager() const;

private:
    unsigned long atom(const char *name) const;
    QVector<unsigned long> cardinals(unsigned long window, const char *property, unsigned long type) const;
    bool wmSupports(const char *atomName) const;
    bool exists(unsigned long window) const;
    long wmState(unsigned long window) const;  // -1 when absent
    unsigned long topAncestor(unsigned long window) const;
    unsigned long clientBelow(unsigned long window, int depth) const;
    QList<unsigned long> children(unsigned long window) const;
    bool sendToRoot(unsigned long window, const char *messageType, long l0, long l1 = 0, long l2 = 0, long l3 = 0);

    _XDisplay *display_ = nullptr;
    unsigned long root_ = 0;
};

}  // namespace platform

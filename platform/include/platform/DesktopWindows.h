#pragma once
// Top-level windows of the desktop (all programs'): find by title or process,
// ask to close as the user's close button would, restore, activate.
//
// Title matching, the pid filter and the bounded wait live here; a backend
// supplies the primitives (X11, the "not supported" one, a fake for tests).

#include <QList>
#include <QString>

#include <memory>

namespace platform {

using WindowId = quint64;  // 0 = no window

class DesktopWindows {
public:
    virtual ~DesktopWindows();

    // False where the desktop cannot be reached (offscreen, no display): every
    // search then finds nothing and every request fails.
    virtual bool isSupported() const = 0;
    // Top-level windows, the topmost first (hidden ones with a title included).
    virtual QList<WindowId> topLevelWindows() const = 0;
    virtual QString title(WindowId id) const = 0;
    // Owner process id, 0 when unknown.
    virtual qint64 processId(WindowId id) const = 0;
    // True once the window is destroyed or no longer shown.
    virtual bool isGone(WindowId id) const = 0;

    // Asks the window to close as its close button would; it may refuse.
    // Does not wait. False when the request could not be sent.
    virtual bool requestClose(WindowId id) = 0;
    virtual bool minimise(WindowId id) = 0;
    // Shows the window minimised, then maximised and in front.
    virtual bool restoreMaximised(WindowId id) = 0;
    virtual bool activate(WindowId id) = 0;
    // Shows the desktop, or brings the windows back; false when unsupported.
    virtual bool toggleShowingDesktop() = 0;

    // Desktop input. The top-level window under the mouse pointer (0 when
    // none or unsupported).
    virtual WindowId windowUnderCursor() const { return 0; }
    // Types Ctrl+V into the window that has the keyboard focus; false when
    // keystrokes cannot be sent (no XTest, Wayland, offscreen).
    virtual bool sendPasteKeys() { return false; }
    // True when a translucent window shows what lies below it: on X11 only
    // while a compositing manager owns the _NET_WM_CM_S<screen> selection.
    // Without one, frames and click-through need shaped windows. True where
    // there is no desktop (offscreen windows keep their alpha).
    virtual bool hasCompositor() const { return true; }
    // Brings the window under the pointer to the front and pastes into it.
    bool pasteIntoWindowUnderCursor();

    // First window (topmost first) whose title equals / contains `text`.
    WindowId findExact(const QString &text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    WindowId findContains(const QString &text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    QList<WindowId> windowsOfPid(qint64 pid) const;
    // Polls, without running the event loop, until isGone(id) or `timeoutMs` ends.
    bool waitGone(WindowId id, int timeoutMs) const;
    // requestClose + waitGone.
    bool closeAndWait(WindowId id, int timeoutMs);
};

// The backend for this process: X11 when the application runs on X11 (or, before
// a QGuiApplication exists, when $DISPLAY can be opened and QT_QPA_PLATFORM does
// not ask for offscreen/minimal/wayland); else the unsupported one.
std::unique_ptr<DesktopWindows> createDesktopWindows();

// Backend that finds nothing and refuses every request.
class UnsupportedDesktopWindows : public DesktopWindows {
public:
    bool isSupported() const override { return false; }
    QList<WindowId> topLevelWindows() const override { return {}; }
    QString title(WindowId) const override { return {}; }
    qint64 processId(WindowId) const override { return 0; }
    bool isGone(WindowId) const override { return true; }
    bool requestClose(WindowId) override { return false; }
    bool minimise(WindowId) override { return false; }
    bool restoreMaximised(WindowId) override { return false; }
    bool activate(WindowId) override { return false; }
    bool toggleShowingDesktop() override { return false; }
};

}  // namespace platform

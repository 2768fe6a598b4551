/*
 * Plays a desktop in memory: windows_ holds each window's state and stacking_ their order, front
 * window first. Both must hold the same ids, which addWindow() and removeWindow() see to. Requests
 * are logged before they are checked, so the log also shows those that fail because the id is
 * unknown or support is switched off.
 */
#include "platform/FakeDesktopWindows.h"

namespace platform {

WindowId FakeDesktopWindows::addWindow(const QString &title, qint64 pid, int refuseCloses)
{
    const WindowId id = nextId_++;
    Window window;
    window.title = title;
    window.pid = pid;
    window.refuseCloses = refuseCloses;
    windows_.insert(id, window);
    stacking_.prepend(id);
    return id;
}

void FakeDesktopWindows::removeWindow(WindowId id)
{
    windows_.remove(id);
    stacking_.removeAll(id);
}

QList<WindowId> FakeDesktopWindows::topLevelWindows() const
{
    return supported_ ? stacking_ : QList<WindowId>();
}

QString FakeDesktopWindows::title(WindowId id) const
{
    // An unknown id reads as a default-made Window, not as an error.
    return windows_.value(id).title;
}

qint64 FakeDesktopWindows::processId(WindowId id) const
{
    return windows_.value(id).pid;
}

bool FakeDesktopWindows::isGone(WindowId id) const
{
    const auto it = windows_.find(id);
    // A minimised window still exists, even when it is not shown.
    return it == windows_.end() || (!it->shown && !it->minimised);
}

bool FakeDesktopWindows::requestClose(WindowId id)
{
    log_ << QStringLiteral("close %1").arg(id);
    auto it = windows_.find(id);
    if (!supported_ || it == windows_.end())
        return false;
    ++it->closeRequests;
    // With refuseCloses at 2, the first two requests return true and leave the window open; the
    // third removes it.
    if (it->refuseCloses > 0) {
        --it->refuseCloses;
        return true;  // delivered, refused by the window
    }
    // Erases the entry, so the iterator must not be used after this.
    removeWindow(id);
    return true;
}

bool FakeDesktopWindows::minimise(WindowId id)
{
    log_ << QStringLiteral("minimise %1").arg(id);
    auto it = windows_.find(id);
    if (!supported_ || it == windows_.end())
        return false;
    it->minimised = true;
    it->active = false;
    return true;
}

bool FakeDesktopWindows::restoreMaximised(WindowId id)
{
    log_ << QStringLiteral("restore %1").arg(id);
    auto it = windows_.find(id);
    if (!supported_ || it == windows_.end())
        return false;
    it->shown = true;
    it->minimised = false;
    it->maximised = true;
    // Adds a second log line: restoring window 3 logs "restore 3" and then "activate 3".
    activate(id);
    return true;
}

bool FakeDesktopWindows::activate(WindowId id)
{
    log_ << QStringLiteral("activate %1").arg(id);
    if (!supported_ || !windows_.contains(id))
        return false;
    // Clears the flag everywhere first, so that at most one window is active.
    for (Window &w : windows_)
        w.active = false;
    windows_[id].active = true;
    stacking_.removeAll(id);
    stacking_.prepend(id);
    return true;
}

bool FakeDesktopWindows::sendPasteKeys()
{
    log_ << QStringLiteral("paste");
    return supported_;
}

bool FakeDesktopWindows::toggleShowingDesktop()
{
    log_ << QStringLiteral("desktop");
    if (!supported_)
        return false;
    showingDesktop_ = !showingDesktop_;
    return true;
}

}  // namespace platform

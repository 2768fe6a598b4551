#pragma once
// In-memory DesktopWindows for tests: windows with titles and owner pids, a
// script for how each answers a close request, and a record of every request.

#include "platform/DesktopWindows.h"

#include <QMap>
#include <QStringList>

namespace platform {

class FakeDesktopWindows : public DesktopWindows {
public:
    struct Window {
        QString title;
        qint64 pid = 0;
        bool shown = true;
        bool minimised = false;
        bool maximised = false;
        bool active = false;
        int refuseCloses = 0;  // close requests refused before one is accepted
        int closeRequests = 0;
    };

    // Adds a window on top of the others; returns its id (never 0).
    WindowId addWindow(const QString &title, qint64 pid = 0, int refuseCloses = 0);
    void removeWindow(WindowId id);
    Window window(WindowId id) const { return windows_.value(id); }
    bool has(WindowId id) const { return windows_.contains(id); }
    // Every request, in order, as "close <id>", "minimise <id>", "restore <id>",
    // "activate <id>", "desktop", "paste".
    QStringList log() const { return log_; }
    bool showingDesktop() const { return showingDesktop_; }
    void setSupported(bool supported) { supported_ = supported; }

    bool isSupported() const override { return supported_; }
    QList<WindowId> topLevelWindows() const override;
    QString title(WindowId id) const override;
    qint64 processId(WindowId id) const override;
    bool isGone(WindowId id) const override;
    bool requestClose(WindowId id) override;
    bool minimise(WindowId id) override;
    bool restoreMaximised(WindowId id) override;
    bool activate(WindowId id) override;
    bool toggleShowingDesktop() override;
    // The window set by setWindowUnderCursor; pastes are logged as "paste".
    WindowId windowUnderCursor() const override { return underCursor_; }
    bool sendPasteKeys() override;
    void setWindowUnderCursor(WindowId id) { underCursor_ = id; }
    bool hasCompositor() const override { return compositor_; }
    void setCompositor(bool running) { compositor_ = running; }

private:
    QMap<WindowId, Window> windows_;
    QList<WindowId> stacking_;  // topmost first
    QStringList log_;
    WindowId nextId_ = 0x100;
    bool supported_ = true;
    bool showingDesktop_ = false;
    WindowId underCursor_ = 0;
    bool compositor_ = true;
};

}  // namespace platform

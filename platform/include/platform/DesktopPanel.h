#pragma once
// A program's small floating panel that must stay reachable whatever the
// desktop does: the window manager keeps it above normal windows and leaves
// it shown when it shows the desktop (EWMH dock window type on X11).

class QWidget;

namespace platform {

// Marks the top-level `widget` as such a panel; its native window is made if
// needed. False for a null widget and where the desktop has no such type
// (offscreen, Wayland).
bool markAsDesktopPanel(QWidget *widget);

}  // namespace platform

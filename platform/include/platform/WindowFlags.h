#pragma once
// Changing the flags of a shown top-level window (a frame put on or taken
// off) without the window manager losing the state it is shown again with.

#include <Qt>

class QWidget;

namespace platform {

// Sets `flags` on `window` as QWidget::setWindowFlags does: a shown window is
// hidden and the caller shows it again. Qt keeps the same X window, so on X11
// this waits (at most `timeoutMs`) until the window manager has let the
// hidden window go, as the window manager's rules ask before a window is
// mapped again: a window manager still busy with the old mapping takes the
// new one for its end, drops the state set for it (maximised, full screen)
// and shows the window at its smallest. Nothing waits where no window manager
// manages the window, or off X11.
void changeWindowFlags(QWidget *window, Qt::WindowFlags flags, int timeoutMs = 5000);

}  // namespace platform

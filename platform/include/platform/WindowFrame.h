#pragma once
// The frame the window manager puts round a top-level window (title bar and
// borders), known before the window is first shown, so that the window can be
// placed with its frame inside the work area.

#include <QMargins>

class QWidget;

namespace platform {

// The frame round the top-level `window`: as it is while the window is shown;
// before, as the window manager says it will be (its native window is made
// if needed; the answer is waited for at most `timeoutMs`). Empty margins for
// a null widget, where the desktop does not tell (offscreen, Wayland, a window
// manager without that service) and when no answer comes in time.
QMargins windowFrameMargins(QWidget *window, int timeoutMs = 1000);

}  // namespace platform

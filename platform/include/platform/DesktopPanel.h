#pragma once
// A program's small floating panel that must stay reachable whatever the
// desktop does: the window manager keeps it above normal windows and leaves
// it shown when it shows the desktop (EWMH dock window type on X11).

#include <QRect>

class QWidget;

namespace platform {

// Marks the top-level `widget` as such a panel; its native window is made if
// needed. False for a null widget and where the desktop has no such type
// (offscreen, Wayland).
bool markAsDesktopPanel(QWidget *widget);

// Tells the desktop which strip of the screen's edge the top-level `panel`
// keeps for itself (see ScreenStrip.h), from now on whenever the panel shows,
// moves or changes size, and clears it while the panel is hidden: the window
// manager keeps maximised windows out of the strip, and the work area every
// program reads (QScreen::availableGeometry) leaves it out. Full-screen
// windows still lie under it. False for a null widget and where the desktop
// has no such notion (offscreen, Wayland).
bool reserveScreenStrip(QWidget *panel);

// The work area `available` of `screen` without the strip this program's
// panel reserved last, also one of a panel gone meanwhile (a program that
// builds its panel again reads a work area the window manager has not yet
// given back): for placing the panel itself.
QRect workAreaBesideOwnPanel(const QRect &available, const QRect &screen);

}  // namespace platform

namespace platform {

// Keeps the top-level `widget` stacked above the top-level `owner` whatever
// the window manager does with the owner (raised on a click, or taken for a
// full-screen window): the widget becomes the owner's transient window. A
// null owner gives the widget back to its own parent window. False for a
// null widget and where the desktop has no such notion (offscreen, Wayland).
bool keepAbove(QWidget *widget, QWidget *owner);

}  // namespace platform

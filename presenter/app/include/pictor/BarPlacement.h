#pragma once
// Where the floating bars of the projection modes and the drawing layer go.

#include <QPoint>
#include <QRect>

namespace pictor {
namespace bars {

// Fixed height of the two floating bars and the floating image list.
constexpr int kBarHeight = 594;
// Height of the folded right bar.
constexpr int kFoldedHeight = 32;

// True for the modes whose bars sit over the whole desktop (10 desktop, 11
// presentation program) instead of over the main window.
bool overDesktop(int workMode);

// True for the modes whose floating bars come up a moment after the mode
// starts, once the window has settled (whiteboard, picture, camera, compare).
// Bars still due when another mode has come meanwhile stay hidden.
bool barsComeUpOnceSettled(int workMode);

// The task bar's height: the screen's height less its available height.
int taskBarHeight(const QRect &screen, const QRect &available);

// Top of a floating bar of `dockHeight`: over the desktop above the task bar,
// otherwise on the main window's bottom edge above the status bar (`statusBar`
// is its height, 0 while it is hidden).
int barTop(int workMode, const QRect &screen, const QRect &available, int windowHeight, int dockHeight,
           int statusBar);

// Geometry of the drawing layer: the screen less the task bar over the
// desktop, else the main window less its status bar's height.
QRect layerGeometry(int workMode, const QRect &screen, const QRect &available, const QRect &window,
                    int statusBarHeight);

// The last row of the available area (its height - 1), the bottom of the
// folded right bar.
int foldLine(const QRect &available);
// True when a bar's top lies where folding puts it.
bool isFolded(const QRect &dock, const QRect &available);
// The folded strip: the bar's left and right edges, 32 pixels high at the
// bottom of the available area.
QRect foldedRect(const QRect &dock, const QRect &available);

// Height of a floating bar in a room `room` pixels high: the fixed height,
// or the room when that is lower.
int barHeight(int room);
// The icon side that lets a bar needing `needed` pixels with icons of `side`
// fit into `room` pixels: `side` when it fits, else smaller, at least 16.
int fittedIconSide(int side, int needed, int room);

// Top-left of the floating image list: right of the pointer bar, on the
// main window's bottom edge above the status bar.
QPoint imageListPos(int pointerBarWidth, int windowHeight, int listHeight, int statusBar);

}  // namespace bars
}  // namespace pictor

#pragma once
// Rules of the second-camera window and the shutter flight, as plain functions.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace presenter {
namespace camerawindows {

constexpr int minWidth = 160;
constexpr int minHeight = 120;

// Resize mode a press at `p` starts in a window of `size`: 1 top-left,
// 2 bottom-left, 3 top-right, 4 bottom-right corner, 0 elsewhere.
int hotCorner(QPoint p, QSize size);

// The window geometry after the mouse moved by `d` in resize mode `mode`
// (0 move, 1..4 the corners); never under 160 x 120, the right or bottom
// edge giving way. Mode -1 (or any other) keeps `g`.
QRect dragGeometry(int mode, const QRect &g, QPoint d);

// One shutter step with `stepsLeft` steps left: 1/stepsLeft of the way from
// `start` to `end` (integer divisions toward zero). stepsLeft must be > 0.
QRect shutterStep(const QRect &start, const QRect &end, int stepsLeft);

}  // namespace camerawindows
}  // namespace presenter

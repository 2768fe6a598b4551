#pragma once
// Rules of the scanner's camera windows: the second camera's hot areas, its
// resize limits and capture button, and the zoomable view's steps.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace scanner {
namespace camerawin {

constexpr int kCorner = 15;
constexpr int kButton = 48;
constexpr int kMinWidth = 160;
constexpr int kMinHeight = 120;

// The capture button of a window of this size: 48 x 48 at ((w-48)/2, h-53).
QRect captureButtonRect(QSize size);

// What a press at `p` starts: 1 top-left, 2 bottom-left, 3 top-right,
// 4 bottom-right corner resize (15 x 15 squares); 5 the capture button, only
// when the buttons are shown; 0 a move.
int pressKind(QPoint p, QSize size, bool buttonsShown);

// The window geometry after the mouse moved by `d` during `kind` (0 move,
// 1..4 the corners, the opposite corner staying); never under 160 x 120, the
// right and bottom edges giving way. Other kinds keep `g`.
QRect dragGeometry(int kind, const QRect &g, QPoint d);

}  // namespace camerawin

namespace zoom {

constexpr double kStep = 1.2;
// The factor stays within these bounds so that 1 / factor stays finite.
constexpr double kMinFactor = 1e-3;
constexpr double kMaxFactor = 1e3;

// One wheel or menu step: x 1.2 in, / 1.2 out, held within the bounds.
double stepFactor(double current, bool in);
// Drawn pen width of the crop rectangle: 1 / factor + base, not below 0.5.
double cropPenWidth(double baseWidth, double factor);

}  // namespace zoom
}  // namespace scanner

#pragma once
// Geometry of the recording-area chooser: presets, the area handed to the
// recorder, the corner grips and the drags. Rectangles are inclusive (QRect).

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

namespace pictor {

// Grip squares, the smallest size a grip drag leaves, the margin "Record"
// keeps from the screen edges.
constexpr int kRecordGripSize = 25;
constexpr int kRecordMinWidth = 160;
constexpr int kRecordMinHeight = 120;
constexpr int kRecordScreenMargin = 3;

// Drag modes of the chooser.
enum RecordDragMode { DragNone = -1, DragMove = 0, DragTopLeft = 1, DragBottomLeft = 2, DragTopRight = 3,
                      DragBottomRight = 4 };

// A W x H rectangle centred on the screen (halves rounded down).
QRect recordPresetArea(const QRect &screen, const QSize &size);

// The area "Record" hands on: the dialog's geometry kept 3 pixels inside the
// screen, width and height made even by dropping the last column or row.
QRect recordAreaFor(const QRect &dialog, const QRect &screen);

// The band `width` pixels wide along the edges of a `size` window: the only
// part of the recording frame that shows or takes the mouse, so the recorded
// area stays clickable and no compositor is needed. Empty when the window is
// not wider and taller than two bands.
QRegion recordFrameBand(const QSize &size, int width);

// What of the area chooser (a `size` window whose button row is
// `buttonHeight` high) shows and takes the mouse: a band of grip width along
// the top and the sides, and along the bottom the lower grips and the button
// row. The middle is left out, so the screen shows through it, compositor or
// not. The whole window when it is too small for a middle.
QRegion recordChooserShape(const QSize &size, int buttonHeight);

// Drag mode of a press at `pos` (dialog coordinates) in a dialog of `size`
// whose button row is `buttonHeight` high: the four grips, else move.
int recordDragModeAt(const QPoint &pos, const QSize &size, int buttonHeight);

// Geometry after a grip drag by `delta`: the grip's two edges move, then the
// size is raised to the minimum from the left and top edges.
QRect recordGripDrag(const QRect &geometry, int mode, const QPoint &delta);

// Top-left after moving a `size` window at `pos` by `delta`: not above or left
// of the screen's origin, not past its right or bottom edge.
QPoint recordMoveDrag(const QPoint &pos, const QSize &size, const QPoint &delta, const QRect &screen);

}  // namespace pictor

/*
 * Works out window geometry for dragging by the corners and for the shutter flight. hotCorner
 * numbers the corner under the pointer, and dragGeometry takes the same numbers as its mode, with
 * 0 meaning a plain move. The functions hold no state and only calculate.
 */
#include "presenter/CameraWindows.h"

namespace presenter {
namespace camerawindows {

int hotCorner(QPoint p, QSize size)
{
    const int w = size.width();
    const int h = size.height();
    const bool left = p.x() >= 0 && p.x() <= 14;
    // Each zone is 15 pixels wide, but the last column and row stay outside: at width 200 the
    // right zone is 184 to 198.
    const bool right = p.x() >= w - 16 && p.x() <= w - 2;
    const bool top = p.y() >= 0 && p.y() <= 14;
    const bool bottom = p.y() >= h - 16 && p.y() <= h - 2;
    if (left && top)
        return 1;
    if (left && bottom)
        return 2;
    if (right && top)
        return 3;
    if (right && bottom)
        return 4;
    return 0;
}

QRect dragGeometry(int mode, const QRect &g, QPoint d)
{
    if (mode == 0)
        return g.translated(d);
    if (mode < 1 || mode > 4)
        return g;
    int left = g.left(), top = g.top(), right = g.right(), bottom = g.bottom();
    switch (mode) {
    case 1:
        left += d.x();
        top += d.y();
        break;
    case 2:
        left += d.x();
        bottom += d.y();
        break;
    case 3:
        top += d.y();
        right += d.x();
        break;
    default:
        right += d.x();
        bottom += d.y();
        break;
    }
    // The minimum is restored by moving the right or bottom edge, whichever corner is dragged;
    // left and top stay where the drag put them.
    if (right - left + 1 < minWidth)
        right = left + minWidth - 1;
    if (bottom - top + 1 < minHeight)
        bottom = top + minHeight - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Always measured from the fixed start, not from the last position. With 100 pixels to go and 4
// steps left the offsets are 25, 33, 50 and 100, so the flight speeds up and the last step lands
// exactly on the end. stepsLeft must not be 0, as it is the divisor.
QRect shutterStep(const QRect &start, const QRect &end, int stepsLeft)
{
    const int n = stepsLeft;
    const int left = start.left() + (end.left() - start.left()) / n;
    const int top = start.top() + (end.top() - start.top()) / n;
    const int startWidth = start.right() - start.left();
    const int startHeight = start.bottom() - start.top();
    const int right = left + startWidth + ((end.right() - end.left()) - startWidth) / n;
    const int bottom = top + startHeight + ((end.bottom() - end.top()) - startHeight) / n;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace camerawindows
}  // namespace presenter

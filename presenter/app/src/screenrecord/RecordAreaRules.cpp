/*
 * Plain geometry behind the recording windows, with no state of its own: placing and trimming the
 * area to record, following a mouse drag, and building window shapes that leave the middle open.
 * RecordSelectDialog gets a drag mode from recordDragModeAt on a press, then sends each movement
 * to recordMoveDrag or recordGripDrag. Rectangles follow QRect's inclusive corners, so right is
 * left + width - 1.
 */
#include "pictor/RecordAreaRules.h"

#include <algorithm>

namespace pictor {

QRect recordPresetArea(const QRect &screen, const QSize &size)
{
    // Centred by halving the space left over: 1024 x 768 on a 1920 x 1080 screen at 0,0 gives left
    // 448 and top 156.
    const int left = screen.left() + (screen.width() - size.width()) / 2;
    const int top = screen.top() + (screen.height() - size.height()) / 2;
    return QRect(QPoint(left, top), QPoint(left + size.width() - 1, top + size.height() - 1));
}

QRect recordAreaFor(const QRect &dialog, const QRect &screen)
{
    const int left = std::max(dialog.left(), screen.left() + kRecordScreenMargin);
    const int top = std::max(dialog.top(), screen.top() + kRecordScreenMargin);
    int right = std::min(dialog.right(), screen.left() + screen.width() - 1 - kRecordScreenMargin);
    int bottom = std::min(dialog.bottom(), screen.top() + screen.height() - 1 - kRecordScreenMargin);
    // Whole pixel pairs only: the encoder needs even sizes.
    right = left + 2 * ((right - left + 1) / 2) - 1;
    // An odd row count loses its last row: top 10 and bottom 110 are 101 rows, so bottom becomes
    // 109.
    bottom = top + 2 * ((bottom - top + 1) / 2) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The lower grips sit above the button row. Where grips overlap in a small window the first test
// wins, and a point outside them all means a move.
int recordDragModeAt(const QPoint &pos, const QSize &size, int buttonHeight)
{
    const int g = kRecordGripSize;
    const QRect topLeft(0, 0, g, g);
    const QRect bottomLeft(0, size.height() - buttonHeight - g, g, g);
    const QRect topRight(size.width() - g, 0, g, g);
    const QRect bottomRight(size.width() - g, size.height() - buttonHeight - g, g, g);
    if (topLeft.contains(pos))
        return DragTopLeft;
    if (bottomLeft.contains(pos))
        return DragBottomLeft;
    if (topRight.contains(pos))
        return DragTopRight;
    if (bottomRight.contains(pos))
        return DragBottomRight;
    return DragMove;
}

QRect recordGripDrag(const QRect &geometry, int mode, const QPoint &delta)
{
    QRect r = geometry;
    switch (mode) {
    case DragTopLeft:
        r.setLeft(r.left() + delta.x());
        r.setTop(r.top() + delta.y());
        break;
    case DragBottomLeft:
        r.setLeft(r.left() + delta.x());
        r.setBottom(r.bottom() + delta.y());
        break;
    case DragTopRight:
        r.setTop(r.top() + delta.y());
        r.setRight(r.right() + delta.x());
        break;
    case DragBottomRight:
        r.setRight(r.right() + delta.x());
        r.setBottom(r.bottom() + delta.y());
        break;
    default:
        return geometry;
    }
    if (r.width() < kRecordMinWidth)
        r.setRight(r.left() + kRecordMinWidth - 1);
    if (r.height() < kRecordMinHeight)
        r.setBottom(r.top() + kRecordMinHeight - 1);
    return r;
}

QPoint recordMoveDrag(const QPoint &pos, const QSize &size, const QPoint &delta, const QRect &screen)
{
    int x = std::max(pos.x() + delta.x(), screen.left());
    int y = std::max(pos.y() + delta.y(), screen.top());
    // The right edge is checked after the left, so it wins when the window is wider than the
    // screen: 1024 on 800 at 0 gives x = -224.
    if (x + size.width() > screen.left() + screen.width())
        x = screen.left() + screen.width() - size.width();
    if (y + size.height() > screen.top() + screen.height())
        y = screen.top() + screen.height() - size.height();
    return QPoint(x, y);
}

QRegion recordFrameBand(const QSize &size, int width)
{
    // Without room for a hole the band is empty, and RecordAreaBox then clears its mask.
    if (width <= 0 || size.width() <= 2 * width || size.height() <= 2 * width)
        return QRegion();
    const QRect outer(QPoint(0, 0), size);
    return QRegion(outer).subtracted(QRegion(outer.adjusted(width, width, -width, -width)));
}

QRegion recordChooserShape(const QSize &size, int buttonHeight)
{
    const int g = kRecordGripSize;
    const QRect outer(QPoint(0, 0), size);
    // The lower grips start at height - buttonHeight - g - 1 (as painted).
    const QRect middle(QPoint(g, g), QPoint(size.width() - g - 1, size.height() - buttonHeight - g - 2));
    // With no open middle the whole window is kept as the shape.
    if (size.isEmpty() || middle.isEmpty())
        return QRegion(outer);
    return QRegion(outer).subtracted(QRegion(middle));
}

}  // namespace pictor

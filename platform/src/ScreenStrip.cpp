/*
 * Works out which strip of a screen edge a panel takes up, gives that strip back to an available
 * area, finds the largest area beside a panel and fits a framed window into an area. QRect's
 * right() and bottom() are the last pixels inside, which is why 1 is added or subtracted
 * throughout.
 */
#include "platform/ScreenStrip.h"

#include <algorithm>
#include <array>

namespace platform {

// Thickness runs from the screen edge to the panel's far side. On a 1920x1080 screen at 0,0 a 40
// wide, full-height panel at x 1880 gives Right 1919 - 1880 + 1 = 40. Top and Bottom give 1080,
// above their limit of 270, and drop out. Equal strips go to the first listed; if none fits, the
// result is null.
ScreenStrip stripForPanel(const QRect &screen, const QRect &panel)
{
    if (screen.isEmpty() || panel.isEmpty() || !screen.intersects(panel))
        return {};
    const QRect inside = panel.intersected(screen);
    const std::array<ScreenStrip, 4> strips = {{
        {ScreenEdge::Right, screen.right() - inside.left() + 1, inside.top(), inside.bottom()},
        {ScreenEdge::Bottom, screen.bottom() - inside.top() + 1, inside.left(), inside.right()},
        {ScreenEdge::Left, inside.right() - screen.left() + 1, inside.top(), inside.bottom()},
        {ScreenEdge::Top, inside.bottom() - screen.top() + 1, inside.left(), inside.right()},
    }};
    ScreenStrip best;
    for (const ScreenStrip &strip : strips) {
        const bool across = strip.edge == ScreenEdge::Left || strip.edge == ScreenEdge::Right;
        const int room = (across ? screen.width() : screen.height()) / 4;
        if (strip.thickness > room)
            continue;
        if (best.isNull() || strip.thickness < best.thickness)
            best = strip;
    }
    return best;
}

// The candidates are the full-length parts left, right, above and below the panel. They may
// overlap, and the result is null when the panel covers the whole area.
QRect areaClearOf(const QRect &area, const QRect &panel)
{
    if (area.isEmpty() || panel.isEmpty() || !area.intersects(panel))
        return area;
    const std::array<QRect, 4> parts = {{
        QRect(QPoint(area.left(), area.top()), QPoint(panel.left() - 1, area.bottom())),
        QRect(QPoint(panel.right() + 1, area.top()), QPoint(area.right(), area.bottom())),
        QRect(QPoint(area.left(), area.top()), QPoint(area.right(), panel.top() - 1)),
        QRect(QPoint(area.left(), panel.bottom() + 1), QPoint(area.right(), area.bottom())),
    }};
    QRect best;
    qint64 bestSize = 0;
    for (const QRect &part : parts) {
        if (part.isEmpty())
            continue;
        const qint64 size = qint64(part.width()) * part.height();
        if (size > bestSize) {
            best = part;
            bestSize = size;
        }
    }
    return best;
}

QRect areaWithoutOwnStrip(const QRect &available, const QRect &screen, const QRect &panel)
{
    return areaWithoutStrip(available, screen, stripForPanel(screen, panel));
}

// Grows the area only if it ends exactly where the strip starts: with a Right strip of 40, a
// right() of 1879 becomes 1919. Another value means the strip did not set that edge, so it stays.
QRect areaWithoutStrip(const QRect &available, const QRect &screen, const ScreenStrip &strip)
{
    QRect area = available;
    switch (strip.edge) {
    case ScreenEdge::Right:
        if (area.right() == screen.right() - strip.thickness)
            area.setRight(screen.right());
        break;
    case ScreenEdge::Bottom:
        if (area.bottom() == screen.bottom() - strip.thickness)
            area.setBottom(screen.bottom());
        break;
    case ScreenEdge::Left:
        if (area.left() == screen.left() + strip.thickness)
            area.setLeft(screen.left());
        break;
    case ScreenEdge::Top:
        if (area.top() == screen.top() + strip.thickness)
            area.setTop(screen.top());
        break;
    case ScreenEdge::NoEdge:
        break;
    }
    return area;
}

QRect placeWithin(const QRect &over, const QSize &size, const QMargins &frame, const QRect &available)
{
    if (available.isEmpty() || size.isEmpty())
        return QRect(over.center() - QPoint(size.width() / 2, size.height() / 2), size);
    const QSize framed(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom());
    // Never larger than the available area, which also keeps the clamp bounds below in order.
    const QSize outer = framed.boundedTo(available.size());
    const QPoint centre = over.isEmpty() ? available.center() : over.center();
    // Matches the rounding of QRect::center(): width 100 from 0 has its centre at 49, and 49 - 99
    // / 2 is 0 again.
    int x = centre.x() - (outer.width() - 1) / 2;
    int y = centre.y() - (outer.height() - 1) / 2;
    x = std::clamp(x, available.left(), available.right() - outer.width() + 1);
    y = std::clamp(y, available.top(), available.bottom() - outer.height() + 1);
    // The frame was counted for fitting; the caller gets the inner rectangle.
    return QRect(x, y, outer.width(), outer.height()).marginsRemoved(frame);
}

}  // namespace platform

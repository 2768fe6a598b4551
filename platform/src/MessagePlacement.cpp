/*
 * Picks the top-left corner for a message box, keeping it on the screen and, where there is room,
 * off a rectangle that has to stay visible. The centred place is tried first. Only when it touches
 * the widened rectangle are the places on its four sides compared, and the nearest one that fits
 * wins.
 */
#include "platform/MessagePlacement.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// `start` moved so that a box of `length` lies within [low, low + room).
int inside(int start, int length, int low, int room)
{
    // Also keeps the clamp below valid, as its upper bound would otherwise fall under `low`.
    if (length >= room)
        return low;
    return std::clamp(start, low, low + room - length);
}

}  // namespace

QPoint clearPlace(const QSize &box, const QRect &screen, const QRect &keepClear, const QPoint &centre, int gap)
{
    if (box.isEmpty() || screen.isEmpty())
        return centre;
    const QPoint centred(inside(centre.x() - box.width() / 2, box.width(), screen.left(), screen.width()),
                         inside(centre.y() - box.height() / 2, box.height(), screen.top(), screen.height()));
    if (keepClear.isEmpty())
        return centred;
    const QRect avoid = keepClear.adjusted(-gap, -gap, gap, gap);
    if (!QRect(centred, box).intersects(avoid))
        return centred;
    const std::vector<QPoint> beside = {
        {avoid.left() - box.width(), centred.y()},
        {avoid.right() + 1, centred.y()},
        {centred.x(), avoid.top() - box.height()},
        {centred.x(), avoid.bottom() + 1},
    };
    QPoint best = centred;
    int bestDistance = -1;
    for (const QPoint &place : beside) {
        const QRect rect(place, box);
        if (!screen.contains(rect) || rect.intersects(avoid))
            continue;
        // Horizontal plus vertical shift; on a tie the earlier entry stays: left, right, above,
        // below.
        const int distance = std::abs(place.x() - centred.x()) + std::abs(place.y() - centred.y());
        if (bestDistance < 0 || distance < bestDistance) {
            best = place;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace platform

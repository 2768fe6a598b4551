#pragma once
// Where a panel that stays on top of everything lies on the screen, and where
// other controls may go around it: the strip of the screen's edge the panel
// keeps for itself, an area without the part the panel covers, and a
// window's place inside the work area that leaves the strip out.

#include <QMargins>
#include <QRect>

namespace platform {

enum class ScreenEdge { NoEdge, Left, Right, Top, Bottom };

// A strip along one edge of the screen: `thickness` pixels deep from the
// edge, from `start` to `end` (inclusive, screen coordinates) along it.
struct ScreenStrip {
    ScreenEdge edge = ScreenEdge::NoEdge;
    int thickness = 0;
    int start = 0;
    int end = 0;

    bool isNull() const { return edge == ScreenEdge::NoEdge; }
    bool operator==(const ScreenStrip &o) const
    {
        return edge == o.edge && thickness == o.thickness && start == o.start && end == o.end;
    }
};

// The strip a panel at `panel` keeps on `screen`: along the edge it lies
// nearest to, the shallower one when it sits in a corner, deep enough to hold
// the panel. None for an empty panel, a panel outside the screen, or one that
// lies further than a quarter of the screen from every edge.
ScreenStrip stripForPanel(const QRect &screen, const QRect &panel);

// `area` without the part `panel` covers: of the parts of `area` beside,
// above and below the panel, the largest. `area` itself when the panel lies
// outside it; an empty rectangle when the panel covers all of it.
QRect areaClearOf(const QRect &area, const QRect &panel);

// The work area as it is without the panel's own strip, for placing the panel
// itself: `available` grows back to the screen's edge on the panel's side
// when it ends exactly where the panel's strip begins there.
QRect areaWithoutOwnStrip(const QRect &available, const QRect &screen, const QRect &panel);
// The same for a strip as reserved.
QRect areaWithoutStrip(const QRect &available, const QRect &screen, const ScreenStrip &strip);

// A window's place: its inside of `size`, with the window manager's `frame`
// around it, centred over `over`, made smaller where the framed window does
// not fit `available` and moved inside it. The inside's geometry.
QRect placeWithin(const QRect &over, const QSize &size, const QMargins &frame, const QRect &available);

}  // namespace platform

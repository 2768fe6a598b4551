// The strip a panel keeps on the screen's edge, and the room left around it.
#include "platform/ScreenStrip.h"

#include <gtest/gtest.h>

using platform::ScreenEdge;
using platform::ScreenStrip;

namespace {

struct StripCase {
    const char *name;
    QRect screen;
    QRect panel;
    ScreenStrip strip;
};

const StripCase kStripCases[] = {
    // The presenter's panel in the bottom-right corner: the narrow side wins.
    {"corner 1024x768", {0, 0, 1024, 768}, {960, 438, 64, 330}, {ScreenEdge::Right, 64, 438, 767}},
    {"corner 1920x1080", {0, 0, 1920, 1080}, {1856, 750, 64, 330}, {ScreenEdge::Right, 64, 750, 1079}},
    // Above a bottom task bar: still the right edge.
    {"above a task bar", {0, 0, 1024, 768}, {960, 398, 64, 330}, {ScreenEdge::Right, 64, 398, 727}},
    // Collapsed to one button at the bottom.
    {"collapsed", {0, 0, 1024, 768}, {960, 738, 64, 30}, {ScreenEdge::Bottom, 30, 960, 1023}},
    {"left edge", {0, 0, 1024, 768}, {0, 100, 64, 330}, {ScreenEdge::Left, 64, 100, 429}},
    {"top edge", {0, 0, 1024, 768}, {200, 0, 330, 40}, {ScreenEdge::Top, 40, 200, 529}},
    // Beside a right task bar: deep enough to hold the panel.
    {"beside a right task bar", {0, 0, 1024, 768}, {912, 438, 64, 330}, {ScreenEdge::Right, 112, 438, 767}},
    // A second screen's origin.
    {"offset screen", {1024, 0, 1280, 1024}, {2240, 694, 64, 330}, {ScreenEdge::Right, 64, 694, 1023}},
    // Part of the panel off the screen: the part on it counts.
    {"partly off", {0, 0, 1024, 768}, {990, 438, 64, 330}, {ScreenEdge::Right, 34, 438, 767}},
    {"in the middle", {0, 0, 1024, 768}, {480, 200, 64, 330}, {}},
    {"outside", {0, 0, 1024, 768}, {1100, 200, 64, 330}, {}},
    {"empty panel", {0, 0, 1024, 768}, {960, 438, 0, 0}, {}},
    {"empty screen", {}, {960, 438, 64, 330}, {}},
};

TEST(ScreenStrip, StripForPanel)
{
    for (const StripCase &c : kStripCases) {
        const ScreenStrip got = platform::stripForPanel(c.screen, c.panel);
        EXPECT_EQ(int(got.edge), int(c.strip.edge)) << c.name;
        EXPECT_EQ(got.thickness, c.strip.thickness) << c.name;
        EXPECT_EQ(got.start, c.strip.start) << c.name;
        EXPECT_EQ(got.end, c.strip.end) << c.name;
    }
}

struct ClearCase {
    const char *name;
    QRect area;
    QRect panel;
    QRect clear;
};

const ClearCase kClearCases[] = {
    // A full-screen window under the corner panel keeps the part left of it.
    {"corner 1024x768", {0, 0, 1024, 768}, {960, 438, 64, 330}, {0, 0, 960, 768}},
    {"corner 1920x1080", {0, 0, 1920, 1080}, {1856, 750, 64, 330}, {0, 0, 1856, 1080}},
    // A bar along the bottom: the panel's height takes less than its width.
    {"bottom bar", {0, 700, 1024, 68}, {960, 438, 64, 330}, {0, 700, 960, 68}},
    // A tall list on the right whose lower part the panel covers: above it.
    {"right list", {900, 0, 124, 768}, {960, 438, 64, 330}, {900, 0, 124, 438}},
    {"untouched", {0, 0, 900, 768}, {960, 438, 64, 330}, {0, 0, 900, 768}},
    {"touching edge only", {0, 0, 960, 768}, {960, 438, 64, 330}, {0, 0, 960, 768}},
    {"covered", {970, 500, 20, 20}, {960, 438, 64, 330}, {}},
    {"panel on the left", {0, 0, 1024, 768}, {0, 100, 64, 330}, {64, 0, 960, 768}},
    {"panel on top", {0, 0, 1024, 768}, {200, 0, 330, 40}, {0, 40, 1024, 728}},
    {"empty panel", {0, 0, 1024, 768}, {}, {0, 0, 1024, 768}},
};

TEST(ScreenStrip, AreaClearOfThePanel)
{
    for (const ClearCase &c : kClearCases) {
        const QRect got = platform::areaClearOf(c.area, c.panel);
        EXPECT_EQ(got, c.clear) << c.name;
        if (!got.isEmpty()) {
            EXPECT_FALSE(got.intersects(c.panel)) << c.name;
        }
    }
}

struct OwnCase {
    const char *name;
    QRect available;
    QRect screen;
    QRect panel;
    QRect without;
};

const OwnCase kOwnCases[] = {
    // The work area ends where the panel's strip begins: it was the panel's.
    {"own strip", {0, 0, 960, 768}, {0, 0, 1024, 768}, {960, 438, 64, 330}, {0, 0, 1024, 768}},
    {"own strip above a task bar", {0, 0, 960, 728}, {0, 0, 1024, 768}, {960, 398, 64, 330}, {0, 0, 1024, 728}},
    // Not yet reserved: as it is.
    {"not reserved", {0, 0, 1024, 768}, {0, 0, 1024, 768}, {960, 438, 64, 330}, {0, 0, 1024, 768}},
    // A wider bar of another program on the right: its strip stays.
    {"wider other bar", {0, 0, 900, 768}, {0, 0, 1024, 768}, {960, 438, 64, 330}, {0, 0, 900, 768}},
    {"own strip at the bottom", {0, 0, 1024, 738}, {0, 0, 1024, 768}, {960, 738, 64, 30}, {0, 0, 1024, 768}},
    {"own strip on the left", {64, 0, 960, 768}, {0, 0, 1024, 768}, {0, 100, 64, 330}, {0, 0, 1024, 768}},
    {"own strip on top", {0, 40, 1024, 728}, {0, 0, 1024, 768}, {200, 0, 330, 40}, {0, 0, 1024, 768}},
    {"floating panel", {0, 0, 1024, 768}, {0, 0, 1024, 768}, {480, 200, 64, 330}, {0, 0, 1024, 768}},
};

TEST(ScreenStrip, WorkAreaWithoutThePanelsOwnStrip)
{
    for (const OwnCase &c : kOwnCases)
        EXPECT_EQ(platform::areaWithoutOwnStrip(c.available, c.screen, c.panel), c.without) << c.name;
}

struct PlaceCase {
    const char *name;
    QRect over;
    QSize size;
    QMargins frame;
    QRect available;
    QRect place;
};

const PlaceCase kPlaceCases[] = {
    // Fits: centred over the window beneath.
    {"centred", {0, 0, 1856, 1080}, {972, 598}, {1, 22, 1, 1}, {0, 0, 1856, 1080}, {442, 251, 972, 598}},
    // Wider than the work area left of the panel: as wide as it, inside it.
    {"too wide", {0, 0, 960, 768}, {972, 598}, {1, 22, 1, 1}, {0, 0, 960, 768}, {1, 95, 958, 598}},
    // Too tall too.
    {"too big", {0, 0, 960, 768}, {972, 900}, {1, 22, 1, 1}, {0, 0, 960, 768}, {1, 22, 958, 745}},
    // Over a window near the edge: pushed back inside.
    {"pushed in", {800, 600, 200, 100}, {400, 300}, {}, {0, 0, 960, 768}, {560, 468, 400, 300}},
    {"pushed in left", {-100, -50, 200, 100}, {400, 300}, {}, {0, 0, 960, 768}, {0, 0, 400, 300}},
    // A work area that does not start at the origin.
    {"offset area", {0, 0, 1024, 768}, {600, 400}, {}, {64, 30, 960, 738}, {212, 184, 600, 400}},
    // Nothing beneath: the middle of the work area.
    {"no window beneath", {}, {400, 300}, {}, {0, 0, 1000, 700}, {300, 200, 400, 300}},
};

TEST(ScreenStrip, PlaceWithinTheWorkArea)
{
    for (const PlaceCase &c : kPlaceCases) {
        const QRect got = platform::placeWithin(c.over, c.size, c.frame, c.available);
        EXPECT_EQ(got, c.place) << c.name;
        EXPECT_TRUE(c.available.contains(got.marginsAdded(c.frame))) << c.name;
    }
}

}  // namespace

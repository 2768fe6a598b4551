// Geometry rules of the annotation items: handle places, resize steps,
// arrow heads and tool polygons.
#include "presenter/ItemGeometry.h"

#include <gtest/gtest.h>

#include <QtMath>

#include <cmath>

using namespace ItemGeometry;

namespace {

// One row for each direction number. The numbers run clockwise from the top edge: 0 is the top
// middle, 1 the top-right corner, and so on to 7 at the top left. The two item sizes matter
// together: on the square one a mix-up of width and height would go unseen, on the 300 x 100 one
// it shows.
struct HandleCase {
    int direction;
    QPointF at200;     // 200 x 200 item, P = s = 20
    QPointF at300x100; // 300 x 100 item, P = s = 20
    QPointF centre300x100;  // corner or edge middle it stands on
    Qt::CursorShape cursor;
};

// Opposite handles share a cursor because both drag along the same axis: 0 and 4 vertical, 2 and 6
// horizontal, 1 and 5 on one diagonal, 3 and 7 on the other.
const HandleCase handleCases[] = {
    {0, {90, -10}, {140, -10}, {150, 0}, Qt::SizeVerCursor},
    {1, {190, -10}, {290, -10}, {300, 0}, Qt::SizeBDiagCursor},
    {2, {190, 90}, {290, 40}, {300, 50}, Qt::SizeHorCursor},
    {3, {190, 190}, {290, 90}, {300, 100}, Qt::SizeFDiagCursor},
    {4, {90, 190}, {140, 90}, {150, 100}, Qt::SizeVerCursor},
    {5, {-10, 190}, {-10, 90}, {0, 100}, Qt::SizeBDiagCursor},
    {6, {-10, 90}, {-10, 40}, {0, 50}, Qt::SizeHorCursor},
    {7, {-10, -10}, {-10, -10}, {0, 0}, Qt::SizeFDiagCursor},
};

} // namespace

TEST(HandleGeometry, PositionsAndCursorsByDirection)
{
    for (const HandleCase &c : handleCases) {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(handlePosition(c.direction, 200, 200, 20, 20), c.at200);
        const QPointF at = handlePosition(c.direction, 300, 100, 20, 20);
        EXPECT_EQ(at, c.at300x100);
        // Adding half of the 20-unit handle turns its top-left corner into its centre. For
        // direction 2, (290, 40) becomes (300, 50), the middle of the right edge, so each handle
        // straddles the border.
        EXPECT_EQ(at + QPointF(10, 10), c.centre300x100);
        EXPECT_EQ(handleCursor(c.direction), c.cursor);
    }
}

// Here P and s differ, so swapping them in the geometry changes the results, which the table
// above, with 20 for both, cannot show.
TEST(HandleGeometry, SmallerHandleUsesItsOwnSizeForTheFarSides)
{
    // P = 20, s = 6 on a 100 x 60 item: W' = 120, H' = 80.
    EXPECT_EQ(handlePosition(0, 100, 60, 20, 6), QPointF(54, -10));
    // The near sides stay at -P/2 = -10 whatever s is. The far ones fit W' - 1.5 s = 120 - 9 = 111
    // and 80 - 9 = 71, and the middles fit half the extent less s, such as 80 / 2 - 6 = 34 for
    // direction 6.
    EXPECT_EQ(handlePosition(3, 100, 60, 20, 6), QPointF(111, 71));
    EXPECT_EQ(handlePosition(6, 100, 60, 20, 6), QPointF(-10, 34));
    // Directions end at 7, and a number beyond them gives the origin.
    EXPECT_EQ(handlePosition(8, 100, 60, 20, 6), QPointF(0, 0));
}

namespace {

// The frame is in the item's own coordinates as they were before the step, so a negative x or y
// means that the left or top edge moved outwards. The last position is in scene coordinates and is
// where the next step measures from.
struct ResizeCase {
    const char *name;
    int direction;
    QPointF delta;
    QRectF frame;
    QPointF lastScenePos;
};

// A 200 x 200 item at (100, 100); every drag starts at the scene point (200, 200).
const ResizeCase resizeCases[] = {
    {"top grows", 0, {0, -30}, {0, -30, 200, 230}, {200, 170}},
    {"top-right grows", 1, {30, -30}, {0, -30, 230, 230}, {230, 170}},
    {"right grows", 2, {30, 0}, {0, 0, 230, 200}, {230, 200}},
    {"bottom-right grows", 3, {30, 30}, {0, 0, 230, 230}, {230, 230}},
    {"bottom grows", 4, {0, 30}, {0, 0, 200, 230}, {200, 230}},
    {"bottom-left grows", 5, {-30, 30}, {-30, 0, 230, 230}, {170, 230}},
    {"left grows", 6, {-30, 0}, {-30, 0, 230, 200}, {170, 200}},
    {"top-left grows", 7, {-30, -30}, {-30, -30, 230, 230}, {170, 170}},
    {"top ignores sideways", 0, {25, -30}, {0, -30, 200, 230}, {225, 170}},
    {"right ignores vertical", 2, {30, 25}, {0, 0, 230, 200}, {230, 225}},
    {"bottom ignores sideways", 4, {25, 30}, {0, 0, 200, 230}, {225, 230}},
    {"left ignores vertical", 6, {-30, 25}, {-30, 0, 230, 200}, {170, 225}},
    {"top past bottom", 0, {0, 250}, {0, 180, 200, 20}, {200, 280}},
    {"top-right past", 1, {-250, 250}, {0, 180, 20, 20}, {120, 280}},
    {"right past left", 2, {-250, 0}, {0, 0, 20, 200}, {120, 200}},
    {"bottom-right past", 3, {-250, -250}, {0, 0, 20, 20}, {120, 120}},
    {"bottom past top", 4, {0, -250}, {0, 0, 200, 20}, {200, 120}},
    {"bottom-left past", 5, {250, -250}, {180, 0, 20, 20}, {280, 120}},
    {"left past right", 6, {250, 0}, {180, 0, 20, 200}, {280, 200}},
    {"top-left past", 7, {250, 250}, {180, 180, 20, 20}, {280, 280}},
};

} // namespace

// Each case is a single step. Unclamped, the reference point is simply the pointer, even on an
// axis the handle ignores. Clamped, it is the scene place of the stopped edge: "top past bottom"
// would leave 200 - 250 = -50 of height, so the height becomes 20, the top edge stops at y = 180,
// and the reference is 100 + 180 = 280 instead of the pointer's 450.
TEST(ResizeStepRule, GrowAndShrinkPastTheMinimumByDirection)
{
    const QTransform itemToScene = QTransform::fromTranslate(100, 100);
    for (const ResizeCase &c : resizeCases) {
        SCOPED_TRACE(c.name);
        const QPointF start(200, 200);
        const ResizeStep step = resizeStep(c.direction, start, start + c.delta, QSizeF(200, 200),
                                           itemToScene);
        EXPECT_EQ(step.frame, c.frame);
        EXPECT_EQ(step.lastScenePos, c.lastScenePos);
    }
}

// Feeds each result into the next step, as a real drag does. At x = 200 the width would be 0, so
// it is held at 20 and the edge stops at 180. At 250 nothing moves. Going back to 100 then
// measures 100 - 180 = -80, which gives a width of 100 with the edge under the pointer. Measured
// from 250 instead, the step would be -150 and the edge would overshoot to 30.
TEST(ResizeStepRule, ClampedLeftEdgeFollowsThePointerBackFromWhereItStopped)
{
    // Left edge of a 200-wide item at x = 0 dragged 250 to the right in five
    // steps, then back to x = 100.
    QTransform itemToScene;
    double left = 0;
    QSizeF frame(200, 200);
    QPointF last(0, 100);
    for (double x : {50.0, 100.0, 150.0, 200.0, 250.0, 100.0}) {
        itemToScene = QTransform::fromTranslate(left, 0);
        const ResizeStep step = resizeStep(6, last, QPointF(x, 100), frame, itemToScene);
        // The frame is relative to the item's current origin, so its x is a shift to add up, not a
        // new position. The transform must be rebuilt from the sum before the next step.
        left += step.frame.x();
        frame = step.frame.size();
        last = step.lastScenePos;
        EXPECT_GE(frame.width(), MinimumResizeSize);
        EXPECT_DOUBLE_EQ(left + frame.width(), 200.0) << "right edge moved at x = " << x;
        EXPECT_DOUBLE_EQ(last.x(), left) << "reference point left the edge at x = " << x;
    }
    EXPECT_DOUBLE_EQ(left, 100.0);
    EXPECT_DOUBLE_EQ(frame.width(), 100.0);
}

// Fixes the order of the corners and their slight lopsidedness. Exact 30 degree sides would end at
// (17.3205, 10) and (17.3205, -10).
TEST(ArrowHeadRule, HorizontalArrowPointsAtItsFirstPoint)
{
    const QPolygonF head = arrowHead(QLineF(0, 0, 100, 0));
    ASSERT_EQ(head.size(), 3);
    EXPECT_EQ(head[0], QPointF(0, 0));
    EXPECT_NEAR(head[1].x(), 17.2832, 1e-3);
    EXPECT_NEAR(head[1].y(), 10.0643, 1e-3);
    EXPECT_NEAR(head[2].x(), 17.3628, 1e-3);
    EXPECT_NEAR(head[2].y(), -9.9263, 1e-3);
}

// The lines cover all four axis directions, slanted ones, and one of length 1, whose head still
// has its full size.
TEST(ArrowHeadRule, CornersLieTwentyBackAlongTheLineAtThirtyDegrees)
{
    const QLineF lines[] = {{0, 0, 100, 0},   {0, 0, 0, 100},    {0, 0, -100, 0},
                            {0, 0, 0, -100},  {10, 20, 73, -41}, {-5, -5, -90, 33},
                            {40, 40, 41, 40}, {0, 0, -3, -300}};
    for (const QLineF &line : lines) {
        SCOPED_TRACE(QString("%1,%2 -> %3,%4").arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2()).toStdString());
        const QPolygonF head = arrowHead(line);
        ASSERT_EQ(head.size(), 3);
        EXPECT_EQ(head[0], line.p1());
        const double along = std::atan2(line.dy(), line.dx());
        for (int i : {1, 2}) {
            const QPointF side = head[i] - line.p1();
            EXPECT_NEAR(std::hypot(side.x(), side.y()), ArrowHeadSize, 1e-9);
            double off = std::atan2(side.y(), side.x()) - along;
            // The difference of two angles can be off by a full turn, so it is folded into -pi to
            // pi. For the line to (-100, 0), one side lies near -150 degrees and the line at 180.
            // Their difference of -330 becomes 30.
            off = std::remainder(off, 2 * M_PI);
            // 3.14 for pi leaves each side within a few thousandths of 30 degrees.
            EXPECT_NEAR(std::abs(off), M_PI / 6, 0.01);
        }
        const double a1 = std::atan2(head[1].y() - line.y1(), head[1].x() - line.x1()) - along;
        const double a2 = std::atan2(head[2].y() - line.y1(), head[2].x() - line.x1()) - along;
        // The absolute value above would accept two corners on the same side of the line. Offsets
        // of opposite sign have a negative product.
        EXPECT_LT(std::remainder(a1, 2 * M_PI) * std::remainder(a2, 2 * M_PI), 0) << "sides on one side";
    }
}

// A line too short to have a direction gives an empty polygon, and so does one with a NaN
// coordinate. The last check keeps the cut-off from growing: a length of 0.001 must still get a
// head.
TEST(ArrowHeadRule, LineWithoutLengthHasNoHead)
{
    EXPECT_TRUE(arrowHead(QLineF(30, 30, 30, 30)).isEmpty());
    EXPECT_TRUE(arrowHead(QLineF(30, 30, 30 + 1e-12, 30)).isEmpty());
    EXPECT_TRUE(arrowHead(QLineF(0, 0, qQNaN(), 0)).isEmpty());
    EXPECT_EQ(arrowHead(QLineF(30, 30, 30.001, 30)).size(), 3);
}

// Closed shapes repeat their first point at the end, so the square has five points and the
// triangle four. Type 103 is an open line of two points. The types on either side of the range, 99
// and 106, give an empty polygon.
TEST(DiagramPolygons, ModelShapesAroundTheOrigin)
{
    const QPolygonF square({{-100, -100}, {100, -100}, {100, 100}, {-100, 100}, {-100, -100}});
    EXPECT_EQ(diagramPolygon(100), square);
    EXPECT_EQ(diagramPolygon(104), square);
    EXPECT_EQ(diagramPolygon(105), square);
    EXPECT_EQ(diagramPolygon(102),
              QPolygonF(QVector<QPointF>{{0, -100}, {100, 100}, {-100, 100}, {0, -100}}));
    EXPECT_EQ(diagramPolygon(103), QPolygonF(QVector<QPointF>{{-100, -100}, {100, 100}}));
    EXPECT_TRUE(diagramPolygon(99).isEmpty());
    EXPECT_TRUE(diagramPolygon(106).isEmpty());

    const QPolygonF ellipse = diagramPolygon(101);
    // Only the corner points are measured against the radius below, and a square's corners could
    // pass that too. Asking for more than 16 points makes sure that the outline is really round.
    ASSERT_GT(ellipse.size(), 16);
    EXPECT_EQ(ellipse.first(), ellipse.last());
    for (const QPointF &p : ellipse)
        EXPECT_NEAR(std::hypot(p.x(), p.y()), 100.0, 0.5);
}

// Arrow: bounding rectangle, head geometry and painting (black, 6 wide, dashed).
#include "presenter/Arrow.h"
#include "presenter/ItemGeometry.h"

#include "ItemsTestSupport.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QPen>

#include <cmath>

namespace {

// The two thresholds leave a wide range of greys between them, so a half-covered antialiased pixel
// counts neither as dash nor as background.
bool whitish(QRgb p) { return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240; }
bool blackish(QRgb p) { return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60; }

// The scene owns the arrow once addItem has run, so the raw pointer stays valid for as long as the
// fixture lives.
struct ArrowScene {
    ArrowScene(QLineF line, QPen pen)
    {
        scene.setSceneRect(0, 0, 200, 100);
        arrow = new Arrow(line, nullptr);
        arrow->setPen(pen);
        scene.addItem(arrow);
    }
    QGraphicsScene scene;
    Arrow *arrow;
};

} // namespace

TEST(ArrowBasics, TypeLineAndDefaultPen)
{
    Arrow arrow(QLineF(1, 2, 3, 4), nullptr);
    // QGraphicsItem::UserType is 65536, so this is UserType + 4.
    EXPECT_EQ(arrow.type(), 65540);
    EXPECT_EQ(arrow.line(), QLineF(1, 2, 3, 4));
    EXPECT_EQ(arrow.contextMenu, nullptr);
    EXPECT_EQ(arrow.parentItem(), nullptr);
    EXPECT_TRUE(arrow.arrowHead.isEmpty());
    EXPECT_EQ(arrow.pen().color(), QColor(Qt::black));
    EXPECT_EQ(arrow.pen().widthF(), 6.0);
    EXPECT_EQ(arrow.pen().style(), Qt::DashLine);
}

TEST(ArrowBasics, BoundingRectangleLeavesRoomForTheHead)
{
    struct Case {
        QLineF line;
        int width;
        QRectF expected;
    };
    const Case cases[] = {
        {{10, 20, 110, 20}, 6, {-33, -23, 186, 86}},   // e = 43
        {{110, 70, 10, 20}, 2, {-31, -21, 182, 132}},  // e = 41, reversed line
        {{0, 0, 0, 0}, 0, {-40, -40, 80, 80}},         // e = 40
        {{5, 5, 6, 6}, 5, {-37.5, -37.5, 86, 86}},     // e = 42.5
    };
    // The margin e is 40 plus half the pen width, added on each side of the line's normalised box.
    // In the first row e = 40 + 3 = 43, so the left edge is 10 - 43 = -33 and the width is 100 + 2
    // * 43 = 186.
    for (const Case &c : cases) {
        Arrow arrow(c.line, nullptr);
        QPen pen = arrow.pen();
        pen.setWidth(c.width);
        arrow.setPen(pen);
        EXPECT_EQ(arrow.boundingRect(), c.expected) << c.width;
    }
}

TEST(ArrowPaint, EveryArrowIsBlackSixWideAndDashed)
{
    // Whatever pen the tools set: a colour, a width, a style.
    for (const QPen &pen : {QPen(QBrush(Qt::red), 2, Qt::SolidLine), QPen(QBrush(Qt::blue), 14, Qt::DotLine)}) {
        SCOPED_TRACE(pen.widthF());
        ArrowScene s(QLineF(20, 50, 180, 50), pen);
        const QImage image = renderScene(s.scene);
        // Nothing coloured anywhere.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Black blended into white gives equal channels, so antialiased edges pass, while
                // red or blue from the pen that was set would push the sum far above 12.
                ASSERT_LE(qAbs(qRed(p) - qBlue(p)) + qAbs(qRed(p) - qGreen(p)), 12) << x << "," << y;
            }
        // Dashed: black dashes with white gaps along the line.
        int dark = 0;
        int gaps = 0;
        // The head sits at the start of the line, near x = 20. Counting from 60 keeps its solid
        // fill out of the dash statistics.
        for (int x = 60; x < 180; ++x) {
            dark += blackish(image.pixel(x, 50)) ? 1 : 0;
            gaps += whitish(image.pixel(x, 50)) ? 1 : 0;
        }
        EXPECT_GT(dark, 40);
        EXPECT_GT(gaps, 8);
        // 6 wide: rows 48 to 52 are covered in a dash, row 55 is not.
        int darkColumn = -1;
        // Two dark pixels with one column between them put x + 1 inside a dash, away from its
        // blended ends, so the row checks below measure the width of the line only.
        for (int x = 60; x < 180 && darkColumn < 0; ++x)
            if (blackish(image.pixel(x, 50)) && blackish(image.pixel(x + 2, 50)))
                darkColumn = x + 1;
        ASSERT_GE(darkColumn, 0);
        EXPECT_TRUE(blackish(image.pixel(darkColumn, 48)));
        EXPECT_TRUE(blackish(image.pixel(darkColumn, 52)));
        EXPECT_TRUE(whitish(image.pixel(darkColumn, 55)));
        // The head is filled black away from the line.
        for (QPoint p : {QPoint(31, 50), QPoint(33, 45), QPoint(33, 55), QPoint(36, 42)})
            EXPECT_TRUE(blackish(image.pixel(p))) << p.x() << "," << p.y();
        EXPECT_TRUE(whitish(image.pixel(30, 36)));
        // Painting stores the head it drew in arrowHead, which was empty on a fresh arrow.
        EXPECT_EQ(s.arrow->arrowHead, ItemGeometry::arrowHead(s.arrow->line()));
    }
}

TEST(ArrowShape, HitAreaHoldsLineAndHeadBeforeAnyPaint)
{
    Arrow arrow(QLineF(20, 50, 180, 50), nullptr);
    const QPainterPath shape = arrow.shape();
    EXPECT_TRUE(shape.contains(QPointF(100, 50)));
    // This point is 6 above the line, beyond the 3 that half the pen covers, so only the head can
    // contain it. The hit area therefore can't depend on the arrowHead that painting fills in.
    EXPECT_TRUE(shape.contains(QPointF(33, 44)));
    EXPECT_FALSE(shape.contains(QPointF(100, 70)));
}

TEST(ArrowPaint, ZeroLengthLineHasNoHead)
{
    ArrowScene s(QLineF(50, 50, 50, 50), QPen(QBrush(Qt::red), 6, Qt::SolidLine));
    const QImage image = renderScene(s.scene);
    EXPECT_TRUE(s.arrow->arrowHead.isEmpty());
    const QRectF hit = s.arrow->shape().boundingRect();
    // A line without length has no direction, and dividing by its length would give NaN or
    // infinite head points. Those would show up here in the hit area.
    EXPECT_TRUE(std::isfinite(hit.width()) && std::isfinite(hit.height()));
    EXPECT_TRUE(whitish(image.pixel(65, 50)));
    EXPECT_TRUE(whitish(image.pixel(50, 65)));

    // Dragged out again, the head comes back.
    s.arrow->setLine(QLineF(50, 50, 150, 50));
    // The second render is needed before the check, because it is painting that refreshes
    // arrowHead.
    renderScene(s.scene);
    EXPECT_EQ(s.arrow->arrowHead.size(), 3);
}

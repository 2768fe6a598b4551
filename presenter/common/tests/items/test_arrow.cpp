// Arrow: bounding rectangle, head geometry and painting in the item's own pen.
#include "presenter/Arrow.h"
#include "presenter/ItemGeometry.h"

#include "ItemsTestSupport.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QPen>

#include <cmath>

namespace {

bool reddish(QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; }
bool whitish(QRgb p) { return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240; }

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
    for (const Case &c : cases) {
        Arrow arrow(c.line, nullptr);
        QPen pen = arrow.pen();
        pen.setWidth(c.width);
        arrow.setPen(pen);
        EXPECT_EQ(arrow.boundingRect(), c.expected) << c.width;
    }
}

TEST(ArrowPaint, LineAndSolidHeadInThePenColour)
{
    ArrowScene s(QLineF(20, 50, 180, 50), QPen(QBrush(Qt::red), 4, Qt::DashLine));
    const QImage image = renderScene(s.scene);
    // Nothing black anywhere: the chosen colour is used.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_GT(qRed(image.pixel(x, y)), 200) << x << "," << y;
    // The line stays dashed.
    int red = 0;
    int gaps = 0;
    for (int x = 60; x < 180; ++x) {
        red += reddish(image.pixel(x, 50)) ? 1 : 0;
        gaps += whitish(image.pixel(x, 50)) ? 1 : 0;
    }
    EXPECT_GT(red, 40);
    EXPECT_GT(gaps, 8);
    // The head is filled solid away from the line.
    for (QPoint p : {QPoint(31, 50), QPoint(33, 45), QPoint(33, 55), QPoint(36, 42)})
        EXPECT_TRUE(reddish(image.pixel(p))) << p.x() << "," << p.y();
    EXPECT_TRUE(whitish(image.pixel(30, 38)));
    EXPECT_EQ(s.arrow->arrowHead, ItemGeometry::arrowHead(s.arrow->line()));
}

TEST(ArrowPaint, LineWidthFollowsThePen)
{
    struct Case {
        double width;
        bool coversRow54;
    };
    for (const Case &c : {Case{4, false}, Case{12, true}}) {
        ArrowScene s(QLineF(20, 50, 180, 50), QPen(QBrush(Qt::blue), c.width, Qt::SolidLine));
        const QImage image = renderScene(s.scene);
        EXPECT_EQ(qBlue(image.pixel(120, 54)) > 200 && qRed(image.pixel(120, 54)) < 80, c.coversRow54)
            << c.width;
        EXPECT_TRUE(qBlue(image.pixel(120, 50)) > 200 && qRed(image.pixel(120, 50)) < 80);
    }
}

TEST(ArrowShape, HitAreaHoldsLineAndHeadBeforeAnyPaint)
{
    Arrow arrow(QLineF(20, 50, 180, 50), nullptr);
    const QPainterPath shape = arrow.shape();
    EXPECT_TRUE(shape.contains(QPointF(100, 50)));
    EXPECT_TRUE(shape.contains(QPointF(33, 44)));
    EXPECT_FALSE(shape.contains(QPointF(100, 70)));
}

TEST(ArrowPaint, ZeroLengthLineHasNoHead)
{
    ArrowScene s(QLineF(50, 50, 50, 50), QPen(QBrush(Qt::red), 6, Qt::SolidLine));
    const QImage image = renderScene(s.scene);
    EXPECT_TRUE(s.arrow->arrowHead.isEmpty());
    const QRectF hit = s.arrow->shape().boundingRect();
    EXPECT_TRUE(std::isfinite(hit.width()) && std::isfinite(hit.height()));
    EXPECT_TRUE(whitish(image.pixel(65, 50)));
    EXPECT_TRUE(whitish(image.pixel(50, 65)));

    // Dragged out again, the head comes back.
    s.arrow->setLine(QLineF(50, 50, 150, 50));
    renderScene(s.scene);
    EXPECT_EQ(s.arrow->arrowHead.size(), 3);
}

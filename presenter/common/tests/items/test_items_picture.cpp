// One scene with every item kind, selected, rendered to a picture that is
// kept under the build's screenshots folder for a look.
#include "presenter/Arrow.h"
#include "presenter/DiagramItem.h"
#include "presenter/DiagramTextItem.h"
#include "presenter/EResizeFocus.h"

#include "ItemsTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QGraphicsScene>
#include <QPen>

namespace {

// The item belongs to the scene once added, so the returned pointer is good only while the scene
// lives. Colours and widths are set before renderShape, so that the shape is drawn with them.
DiagramItem *addShape(QGraphicsScene &scene, DiagramItem::DiagramType type, QRectF rect,
                      QColor fill, QColor line, int alpha)
{
    auto *item = new DiagramItem(type, nullptr);
    item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    item->fillColor = fill;
    item->lineColor = line;
    item->alpha = alpha;
    item->lineWidth = item->baseLineWidth = 8;
    scene.addItem(item);
    item->renderShape(rect);
    return item;
}

// All three channels must be above 245, which tolerates slight blending with the background but
// counts any clear tint as painted.
bool white(QRgb p) { return qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 245; }

} // namespace

TEST(ItemsPicture, EveryKindSelectedWithHandles)
{
    QGraphicsScene scene;
    // The scene starts at (0, 0), and the checks below use scene coordinates directly as pixel
    // positions. Moving or resizing anything here means working out those positions again.
    scene.setSceneRect(0, 0, 720, 420);

    addShape(scene, DiagramItem::Rect, QRectF(30, 30, 180, 120), QColor(255, 220, 0), Qt::blue, 160);
    DiagramItem *ellipse =
        addShape(scene, DiagramItem::Ellipse, QRectF(260, 30, 200, 140), Qt::transparent, Qt::red, 255);
    // Rubs across the left side of the outline only. At y = 130, 30 below the centre, the
    // ellipse's edge is near x = 270, inside the erased stretch from 250 to 330.
    ellipse->eraseSegment(QPointF(250, 130), QPointF(330, 130), 16);
    addShape(scene, DiagramItem::Triangle, QRectF(500, 30, 180, 150), QColor(0, 160, 80), Qt::black, 255);

    auto *freeHand = new DiagramItem(DiagramItem::FreeHand, nullptr);
    freeHand->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    freeHand->lineColor = QColor(128, 0, 160);
    freeHand->lineWidth = 7;
    scene.addItem(freeHand);
    const QPointF stroke[] = {{40, 330}, {80, 250}, {120, 360}, {160, 240}, {200, 340}, {230, 280}};
    freeHand->beginStroke(stroke[0]);
    // Six points make five segments, each starting where the one before ended. The bound must
    // follow the length of the array.
    for (int i = 1; i < 6; ++i)
        freeHand->drawStrokeSegment(stroke[i - 1], stroke[i], 13);
    freeHand->shrinkToMask();

    auto *arrow = new Arrow(QLineF(280, 240, 470, 380), nullptr);
    arrow->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    arrow->setPen(QPen(QBrush(QColor(230, 120, 0)), 5, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
    scene.addItem(arrow);

    auto *text = new DiagramTextItem(nullptr);
    text->setFont(QFont(QStringLiteral("DejaVu Sans"), 22));
    text->setDefaultTextColor(QColor(20, 20, 120));
    text->setPlainText(QStringLiteral("Annotation"));
    text->setPos(500, 260);
    scene.addItem(text);

    // The scene's list also holds child items, so the flag picks out those that can be selected.
    for (QGraphicsItem *item : scene.items())
        if (item->flags() & QGraphicsItem::ItemIsSelectable)
            item->setSelected(true);

    const QImage image = renderScene(scene);
    const QString folder = QStringLiteral(SUITE_BIN_DIR "/../screenshots");
    QDir().mkpath(folder);
    // Saved before the pixel checks, so a failing check still leaves the picture to look at.
    ASSERT_TRUE(image.save(folder + QStringLiteral("/annotation-items.png")));

    // Rectangle fill and outline, the ellipse's erased gap, the triangle, the
    // free-hand stroke, the arrow's head, the text, and handles everywhere.
    EXPECT_FALSE(white(image.pixel(120, 90)));
    // Three units inside the left edge, within the 8-wide outline. Blue at alpha 160 over white
    // keeps a red of 255 - 160 = 95, hence the limit of 120 instead of something near zero.
    EXPECT_TRUE(qBlue(image.pixel(33, 60)) > 200 && qRed(image.pixel(33, 60)) < 120);
    // This pixel and the next mirror each other about the centre line y = 100. The lower one falls
    // in the erased gap, while the upper one shows that the outline is still there.
    EXPECT_TRUE(white(image.pixel(274, 130)));
    EXPECT_TRUE(qRed(image.pixel(274, 70)) > 200 && qGreen(image.pixel(274, 70)) < 60);
    EXPECT_TRUE(white(image.pixel(360, 100)));
    EXPECT_TRUE(qGreen(image.pixel(590, 140)) > 120 && qRed(image.pixel(590, 140)) < 40);
    EXPECT_FALSE(white(image.pixel(80, 253)));
    // The arrow's head, black whatever the pen.
    EXPECT_TRUE(qRed(image.pixel(293, 252)) < 60 && qGreen(image.pixel(293, 252)) < 60
                && qBlue(image.pixel(293, 252)) < 60);
    // Glyph places depend on the font, so matching pixels are counted in an area instead of
    // probing one spot. The limits fit the text colour (20, 20, 120) and shut out white and black.
    // The margin of 4 keeps the item's border out of the count.
    int textPixels = 0;
    const QRect textArea = text->mapToScene(text->boundingRect()).boundingRect().toRect();
    for (int y = textArea.top() + 4; y < textArea.bottom() - 4; ++y)
        for (int x = textArea.left() + 4; x < textArea.right() - 4; ++x)
            textPixels += qBlue(image.pixel(x, y)) > 90 && qRed(image.pixel(x, y)) < 60 ? 1 : 0;
    EXPECT_GT(textPixels, 100);
    for (DiagramItem *shape : {ellipse, freeHand}) {
        for (EResizeFocus *h : shape->handles) {
            ASSERT_TRUE(h->isVisible());
            const QPoint centre = h->mapToScene(h->rect().center()).toPoint();
            // Steps 6 pixels up for the top handles and left for the left ones, away from the
            // shape, so that its own outline is not taken for the handle. Direction 7 moves by
            // (-6, -6), while 2, 3 and 4 are read at their centre.
            const QPoint outward = centre + QPoint(h->direction == 5 || h->direction == 6 || h->direction == 7 ? -6 : 0,
                                                   h->direction == 0 || h->direction == 1 || h->direction == 7 ? -6 : 0);
            EXPECT_FALSE(white(image.pixel(outward))) << h->direction;
        }
    }
}

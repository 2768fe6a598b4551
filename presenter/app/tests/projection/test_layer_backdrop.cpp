// The drawing layer's background without a compositor: the window beneath,
// painted again as its scenes change.
#include "pictor/LayerBackdrop.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The colour the layer's background shows at `point` of its viewport.
QColor backgroundAt(QGraphicsView &layer, const QPoint &point)
{
    const QBrush brush = layer.backgroundBrush();
    if (brush.texture().isNull())
        return QColor();
    const QPointF onScene = layer.mapToScene(point);
    const QPointF onTexture = brush.transform().inverted().map(onScene);
    const QImage texture = brush.texture().toImage();
    const QPoint pixel = (onTexture * texture.devicePixelRatioF()).toPoint();
    if (!texture.rect().contains(pixel))
        return QColor();
    return texture.pixelColor(pixel);
}

struct Stage {
    Stage()
    {
        window.setGeometry(100, 100, 400, 300);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new QGraphicsView(&scene, &window);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        layout->addWidget(view);
        scene.setSceneRect(0, 0, 400, 300);
        scene.setBackgroundBrush(Qt::white);
        window.show();
        // The layer covers the window's right half.
        layer.setScene(&layerScene);
        layer.setFrameShape(QFrame::NoFrame);
        layer.setGeometry(300, 100, 200, 300);
        layerScene.setSceneRect(0, 0, 200, 300);
        layer.show();
    }
    QWidget window;
    QGraphicsScene scene;
    QGraphicsView *view = nullptr;
    QGraphicsScene layerScene;
    QGraphicsView layer;
};

}  // namespace

TEST(LayerBackdrop, ShowsTheWindowBeneathAndFollowsItsScenes)
{
    Stage stage;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage.window, 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage.layer, 30000));
    pictor::LayerBackdrop backdrop;
    ASSERT_TRUE(backdrop.follow(&stage.window, &stage.layer, {&stage.scene}));
    EXPECT_TRUE(backdrop.isFollowing());
    EXPECT_EQ(backdrop.refreshes(), 1);
    // The window's picture at the layer's place: white everywhere now.
    EXPECT_EQ(backgroundAt(stage.layer, QPoint(50, 50)), QColor(Qt::white));

    // A red square on the window's scene at window x 220..280, y 40..100:
    // the layer's x 20..80 (the layer starts at the window's x 200).
    auto *square = stage.scene.addRect(QRectF(220, 40, 60, 60), QPen(Qt::NoPen), QBrush(Qt::red));
    EXPECT_TRUE(QTest::qWaitFor([&] { return backgroundAt(stage.layer, QPoint(50, 70)) == QColor(Qt::red); }, 10000));
    EXPECT_EQ(backgroundAt(stage.layer, QPoint(150, 70)), QColor(Qt::white));
    // Part of the live picture moves: the layer follows.
    square->setPos(100, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return backgroundAt(stage.layer, QPoint(150, 70)) == QColor(Qt::red); }, 10000));
    EXPECT_EQ(backgroundAt(stage.layer, QPoint(50, 70)), QColor(Qt::white));

    // Stopped: changes no longer paint it.
    backdrop.stop();
    EXPECT_FALSE(backdrop.isFollowing());
    const int painted = backdrop.refreshes();
    square->setBrush(Qt::blue);
    // A refresh it would have made comes within a frame time: a later change
    // on a scene that is still followed shows that time has passed.
    QGraphicsScene other;
    pictor::LayerBackdrop witness;
    QGraphicsView otherLayer(&other);
    ASSERT_TRUE(witness.follow(&stage.window, &otherLayer, {&stage.scene}));
    square->setBrush(Qt::green);
    EXPECT_TRUE(QTest::qWaitFor([&] { return witness.refreshes() > 1; }, 10000));
    EXPECT_EQ(backdrop.refreshes(), painted);
    EXPECT_EQ(backgroundAt(stage.layer, QPoint(150, 70)), QColor(Qt::red));
}

TEST(LayerBackdrop, NeedsAWindowAndALayer)
{
    pictor::LayerBackdrop backdrop;
    QGraphicsView layer;
    EXPECT_FALSE(backdrop.follow(nullptr, &layer, {}));
    EXPECT_FALSE(backdrop.follow(&layer, nullptr, {}));
    EXPECT_FALSE(backdrop.isFollowing());
    backdrop.refresh();  // nothing to paint
    EXPECT_EQ(backdrop.refreshes(), 0);
}

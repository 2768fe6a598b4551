// Items drawn with the mouse, one band erased, rendered to a picture that is
// kept under the build's screenshots folder for a look.
#include "FakeSceneHost.h"
#include "ItemsTestSupport.h"

#include "presenter/DiagramTextItem.h"
#include "presenter/WorkModes.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Draws one item of each kind with the mouse, wipes a vertical band, adds the page area, then
// renders the scene, saves the picture and samples its pixels. Colour checks use wide thresholds,
// so smoothed edges do not matter; white here means each channel is above 245.
bool white(QRgb p) { return qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 245; }

}  // namespace

TEST(ScenePicture, DrawnItemsWithAnErasedBandAndThePageArea)
{
    FakeSceneHost host;
    host.settings.lineColour = QColor(0, 0, 220);
    host.settings.fillColour = QColor(255, 220, 0);
    host.settings.textColour = QColor(150, 0, 0);
    host.settings.lineWidth = 8;
    host.settings.eraserSize = 24;
    host.settings.textPointSize = 20;
    ProbeScene scene(&host);
    scene.setSceneRect(0, 0, 640, 400);
    SceneMouse mouse(scene);

    scene.setMode(AnnotatingScene::ShapeMode);
    scene.setItemType(DiagramItem::Rect);
    mouse.drag(QPointF(40, 40), QPointF(260, 200), 5);
    scene.setItemType(DiagramItem::Ellipse);
    mouse.drag(QPointF(300, 40), QPointF(420, 160), 5);
    scene.setItemType(DiagramItem::FreeHand);
    mouse.drag(QPointF(60, 260), QPointF(240, 360), 9);
    scene.setItemType(DiagramItem::Line);
    mouse.drag(QPointF(460, 60), QPointF(600, 180), 3);
    scene.setMode(AnnotatingScene::TextMode);
    mouse.press(QPointF(300, 250));
    mouse.release(QPointF(300, 250));
    ASSERT_NE(scene.lastTextItem(), nullptr);
    scene.lastTextItem()->setPlainText(QStringLiteral("Page 12"));
    scene.setMode(AnnotatingScene::EraseMode);
    // The eraser is 24 wide, so the band runs from about x 138 to 162. It cuts the rectangle but
    // ends above the free-hand stroke, which starts at y 260.
    mouse.drag(QPointF(150, 20), QPointF(150, 220), 8);

    // Set last, because with the select button on in this mode the earlier drags would not have
    // reached the drawing tools.
    host.mode = presenter::CameraMode;
    host.selectArea = true;
    scene.setMode(AnnotatingScene::AreaMode);
    mouse.drag(QPointF(20, 20), QPointF(620, 380), 4);
    scene.clearSelection();

    // The checks below use scene coordinates as pixel positions, so they rely on a picture
    // rendered one to one.
    const QImage image = renderScene(scene);
    const QString folder = QStringLiteral(SUITE_BIN_DIR "/../screenshots");
    QDir().mkpath(folder);
    ASSERT_TRUE(image.save(folder + QStringLiteral("/annotating-scene.png")));

    // Rectangle fill, its outline, the erased band through both.
    EXPECT_TRUE(qRed(image.pixel(100, 120)) > 200 && qBlue(image.pixel(100, 120)) < 60);
    // The outline is 8 wide and starts at x 40, so x 44 is its middle.
    EXPECT_TRUE(qBlue(image.pixel(44, 120)) > 180 && qRed(image.pixel(44, 120)) < 60);
    EXPECT_TRUE(white(image.pixel(150, 120)));
    EXPECT_TRUE(white(image.pixel(150, 44)));
    // The ellipse, the free-hand stroke, the line near its tip.
    EXPECT_TRUE(qRed(image.pixel(360, 100)) > 200 && qBlue(image.pixel(360, 100)) < 60);
    // This is the midpoint of the stroke from (60, 260) to (240, 360).
    EXPECT_FALSE(white(image.pixel(150, 310)));
    EXPECT_FALSE(white(image.pixel(595, 175)));
    // The page area's green outline.
    int green = 0;
    // The outline is dashed, so gaps are expected: more than 100 green pixels out of 600 are
    // enough.
    for (int x = 20; x < 620; ++x) {
        const QRgb p = image.pixel(x, 20);
        green += qGreen(p) > 200 && qRed(p) < 80 && qBlue(p) < 80 ? 1 : 0;
    }
    EXPECT_GT(green, 100);
}

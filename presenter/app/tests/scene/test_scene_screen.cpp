// Pictor's window on a real X display in the projection camera mode: the
// virtual page plays live in the pane, and a drawn shape shows on top of it.
#include "presenter/CaptureCameraSource.h"
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"
#include "presenter/WorkModes.h"

#include "presenter/DiagramItem.h"

#include "player/GraphicsItemRenderer.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Pictures.h"
#include "pictor_testsupport/Screens.h"

#include "pictor/QMyView.h"

#include <QMenu>
#include <QGraphicsView>
#include <QTest>

#include <gtest/gtest.h>

using namespace pictor_test;

namespace {

// Share of pixels of `area` that differ clearly between two grabs.
double changedShare(const QImage &a, const QImage &b, const QRect &area, const QRect &skip)
{
    return pointShare(area, 2, [&](int x, int y) { return std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 40; },
                      skip);
}

// Share of pixels of `area` as bright as paper.
double brightShare(const QImage &image, const QRect &area)
{
    return pixelShare(image, area, [](QRgb p) { return qGray(p) > 200; }, 2);
}

}  // namespace

TEST(SceneScreen, ProjectionCameraModeShowsTheLivePageUnderDrawnItems)
{
    TempUserFolders folders;
    // The page drifts and turns a little from frame to frame.
    qputenv("SUITE_CAMERA_SCENE", "drift_x=0.002;spin=0.1");

    VirtualCameraServices live;
    ASSERT_EQ(live.camera.documentCameraIndex(), 0);
    MainWindow window(live.services());
    ASSERT_FALSE(window.noCameraStop());
    window.resize(1200, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));

    ASSERT_EQ(window.currentWorkMode(), presenter::CameraMode);
    DiagramScene *scene = window.activeScene();
    ASSERT_NE(scene, nullptr);
    // The start closes the camera once more and reopens it on a timer.
    ASSERT_TRUE(waitFor([&] { return !window.cameraReopening().pending && scene->isCamera0Open(); }, 10000));
    liveplay::GraphicsItemRenderer *renderer = scene->rendererItem();
    ASSERT_TRUE(waitFor([&] { return renderer->framesReceived() > 3; }, 120000));

    // A small magenta rectangle drawn on the page.
    auto *shape = new DiagramItem(DiagramItem::Rect, namedChild<QMenu>(&window, "itemMenu"));
    shape->fillColor = QColor(255, 0, 255);
    shape->lineColor = QColor(255, 0, 255);
    scene->addItem(shape);
    shape->setZValue(10);
    shape->renderShape(QRectF(1100, 850, 240, 150));
    window.FitToView();
    ASSERT_TRUE(waitForRepaint(&window));

    QGraphicsView *view = window.activeView();
    ASSERT_NE(view, nullptr);
    const QRect viewArea = inWindow(view, &window);
    const QRect shapeArea = view->mapFromScene(shape->sceneBoundingRect()).boundingRect().translated(viewArea.topLeft());

    const uint64_t framesBefore = renderer->framesReceived();
    const QImage first = grab(&window).convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(waitFor([&] { return renderer->framesReceived() > framesBefore + 10; }, 120000));
    ASSERT_TRUE(waitForRepaint(&window));
    const QImage second = grab(&window).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(saveGrab(first, QStringLiteral("pictor_camera_mode_1")).isEmpty());
    EXPECT_FALSE(saveGrab(second, QStringLiteral("pictor_camera_mode_2")).isEmpty());

    // The page moved between the grabs.
    EXPECT_GT(changedShare(first, second, viewArea.intersected(first.rect()), shapeArea), 0.01);
    // The page shows in both: a bright sheet over a good part of the pane.
    for (const QImage *img : {&first, &second})
        EXPECT_GT(brightShare(*img, viewArea.intersected(img->rect())), 0.1);
    // The drawn shape lies on top of the live picture in both grabs.
    const QPoint inShape = shapeArea.center();
    for (const QImage *img : {&first, &second}) {
        const QColor c = img->pixelColor(inShape);
        EXPECT_GT(c.red(), 200);
        EXPECT_LT(c.green(), 60);
        EXPECT_GT(c.blue(), 200);
    }
    window.close();
}

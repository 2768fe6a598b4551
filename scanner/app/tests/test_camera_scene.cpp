// The camera scene offscreen on virtual cameras: frame size, cut, turns,
// "Lock Screen", the watchdog, the work modes, the crop area and the mouse.
#include "SceneFixture.h"

#include "presenter/Arrow.h"
#include "presenter/CameraSettingsRules.h"
#include "presenter/DiagramItem.h"
#include "presenter/WorkModes.h"
#include "suite_testsupport/Pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QtTest>

using scanner_test::waitFor;

namespace {

// Puts the scene in scan mode at 1280 x 960 and waits for a first frame.
void openAt1280(SceneFixture &fx)
{
    // The resolution index goes into the configuration before the mode switch, because the switch
    // opens the camera with whatever index is stored there. Callers that need a picture wait for
    // it or push one themselves after this returns.
    DiagramScene &scene = fx.make();
    fx.host->config.Info23 = fx.indexOf(QSize(1280, 960));
    ASSERT_GE(fx.host->config.Info23, 0);
    fx.host->workMode = presenter::ScanMode;
    scene.switchMode(presenter::ScanMode);
    ASSERT_TRUE(scene.cameraRunning[0]);
    ASSERT_EQ(scene.mainResolution, QSize(1280, 960));
}

// One frame pushed by the deterministic virtual camera and taken.
void pushAndRead(DiagramScene &scene)
{
    // The push hands camera 0 one frame and the read takes it in the same call, so the caller can
    // check the scene at once without running the event loop. This counts on the free-running
    // camera being off, which Deterministic sees to.
    capture::VirtualCamera::pushFrame(0);
    scene.readFarme();
}

// Switches the virtual camera to pushed frames for the length of a scope, also when an ASSERT
// leaves the test early. Tests declare it before the SceneFixture, so it is destroyed after the
// fixture and the scene is gone before frames run freely again.
struct Deterministic {
    Deterministic() { capture::VirtualCamera::setDeterministic(true); }
    ~Deterministic() { capture::VirtualCamera::setDeterministic(false); }
};

// Sends the event straight to the scene, past the view, so positions are scene coordinates and
// neither the view's scale nor its scrolling plays a part.
void sceneMouse(QGraphicsScene &scene, QEvent::Type type, QPointF pos, Qt::MouseButton button = Qt::LeftButton)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(pos);
    // A move names no button as its cause but still reports the held one in buttons(); a release
    // is the reverse. Handlers that tell a drag from a hover depend on this split.
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : button);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
    event.setButtonDownScenePos(button, pos);
    QApplication::sendEvent(&scene, &event);
}

// Moves twice, to the midpoint and then to the end, so that a shape is resized on the way as with
// a real mouse. From (100, 100) to (105, 105) the first move lands on (102.5, 102.5).
void drag(QGraphicsScene &scene, QPointF from, QPointF to)
{
    sceneMouse(scene, QEvent::GraphicsSceneMousePress, from);
    sceneMouse(scene, QEvent::GraphicsSceneMouseMove, (from + to) / 2);
    sceneMouse(scene, QEvent::GraphicsSceneMouseMove, to);
    sceneMouse(scene, QEvent::GraphicsSceneMouseRelease, to);
}

// Collects the items whose type() is DiagramItem::Type, which makes the static cast valid. The
// crop rectangle is a DiagramItem too, so it counts here beside drawn annotations.
QList<DiagramItem *> shapes(QGraphicsScene &scene)
{
    QList<DiagramItem *> out;
    for (QGraphicsItem *item : scene.items())
        if (item->type() == DiagramItem::Type)
            out << static_cast<DiagramItem *>(item);
    return out;
}

}  // namespace

TEST(CameraScene, ListsTheCamerasAndTheirSizes)
{
    SceneFixture fx(2);
    DiagramScene &scene = fx.make();
    EXPECT_EQ(scene.mainCameraIndex, 0);
    EXPECT_EQ(scene.secondCameraIndex, 1);
    EXPECT_EQ(scene.cameraNames, (QStringList{"Virtual Camera 0camera0", "Virtual Camera 1camera1"}));
    EXPECT_EQ(scene.cameraModelIds[0], "5643");
    EXPECT_EQ(fx.host->config.Info30, "5643");
    EXPECT_TRUE(fx.host->cameraChanged);
    ASSERT_FALSE(scene.mainSizes.isEmpty());
    EXPECT_EQ(scene.mainSizes.first(), QSize(2592, 1944));
    // Sizes run from the largest pixel count down, and equal counts may follow each other. The
    // product is taken in 64 bits, and widths under 640 must not appear in the list.
    for (int i = 1; i < scene.mainSizes.size(); ++i) {
        const QSize a = scene.mainSizes.at(i - 1), b = scene.mainSizes.at(i);
        EXPECT_GE(qint64(a.width()) * a.height(), qint64(b.width()) * b.height());
        EXPECT_GE(b.width(), 640);
    }
    EXPECT_EQ(scene.secondResolution, scene.secondSizes.first());
    // The second camera's window takes a quarter of each side of the main resolution, for instance
    // 320 x 240 at 1280 x 960, and stays hidden until that camera is opened.
    EXPECT_EQ(scene.secondCameraWindow().size(), scene.mainResolution / 4);
    EXPECT_FALSE(scene.secondCameraWindow().isVisible());
}

TEST(CameraScene, FullFrameUnturnedAndTurnedByNinetyDegrees)
{
    SceneFixture fx;
    openAt1280(fx);
    DiagramScene &scene = *fx.scene;
    ASSERT_TRUE(waitFor([&] { return scene.firstFrameShown; }, 10000));
    EXPECT_EQ(scene.frameImage.size(), QSize(1280, 960));
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 1280, 960));
    EXPECT_EQ(scene.videoArea, QRect(0, 0, 1280, 960));
    EXPECT_EQ(fx.host->firstFrames, 1);
    EXPECT_GT(fx.outline.frames, 0);

    // A new turn takes effect through ReCalVideoArea: the scene rectangle swaps its sides at once,
    // while the picture follows only with a later frame, hence the wait.
    for (double angle : {90.0, -90.0}) {
        fx.host->rotation = angle;
        scene.ReCalVideoArea();
        EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 960, 1280)) << angle;
        ASSERT_TRUE(waitFor([&] { return scene.frameImage.size() == QSize(960, 1280); }, 10000)) << angle;
    }
    // A half turn keeps the sides of the unturned frame. The picture before it was 960 x 1280, so
    // reaching 1280 x 960 shows that a frame with the new turn was taken.
    fx.host->rotation = 180;
    scene.ReCalVideoArea();
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 1280, 960));
    ASSERT_TRUE(waitFor([&] { return scene.frameImage.size() == QSize(1280, 960); }, 10000));
}

TEST(CameraScene, ConvertedFrameMatchesThePlainSwapAndMirror)
{
    Deterministic deterministic;
    SceneFixture fx;
    openAt1280(fx);
    DiagramScene &scene = *fx.scene;
    // Paper numbers count from one and 0 stands for no paper, so paper 2 reads its area from
    // ps[1].
    fx.host->config.Info15 = 2;
    fx.host->config.ps[1] = {0.25, 0.25, 0.5, 0.5};
    scene.ReCalVideoArea();
    // The stored fractions are scaled by the frame: 0.25 x 1280 = 320, 0.25 x 960 = 240, and half
    // of each side gives 640 x 480. QRect corners are inclusive, which makes the last pixel (959,
    // 719) and not (960, 720).
    EXPECT_EQ(scene.videoArea, QRect(QPoint(320, 240), QPoint(959, 719)));
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 640, 480));
    for (int i = 0; i < 3; ++i) {
        pushAndRead(scene);
        // The reference: the library's raw rows, then swap, mirror and cut.
        QImage raw(1280, 960, QImage::Format_RGB888);
        // Taking the frame in pushAndRead does not use it up, so the same latest frame can be read
        // again here as the reference.
        ASSERT_TRUE(scene.capture.copyLatestFrame(0, raw.bits(), size_t(raw.bytesPerLine()),
                                                  size_t(raw.sizeInBytes()), false, false));
        const QImage reference = raw.rgbSwapped().mirrored(false, true).copy(320, 240, 640, 480);
        ASSERT_EQ(scene.frameImage.size(), QSize(640, 480));
        // Images of different formats do not compare equal, so the scene's frame is brought to
        // RGB888 first. After that the comparison is exact, pixel for pixel.
        EXPECT_EQ(scene.frameImage.convertToFormat(QImage::Format_RGB888), reference) << i;
    }
    // While a page area is redefined the whole frame shows.
    fx.host->redefining = true;
    // The paper area in ps[1] is still stored, but redefining overrides it, because a new area has
    // to be drawn on the whole frame.
    scene.ReCalVideoArea();
    pushAndRead(scene);
    EXPECT_EQ(scene.frameImage.size(), QSize(1280, 960));
}

TEST(CameraScene, AShrinkingViewScalesEachFrameOnceAndShowsIt)
{
    Deterministic deterministic;
    SceneFixture fx;
    openAt1280(fx);
    DiagramScene &scene = *fx.scene;
    // 800 / 1280 and 600 / 960 are both 0.625, so the view has to shrink the frame. The scaling
    // counter is only of interest with a factor below 1.
    fx.view->fitToView();  // 1280 x 960 into 800 x 600
    ASSERT_LT(fx.view->transform().m11(), 1.0);
    pushAndRead(scene);
    ASSERT_EQ(scene.frameImage.size(), QSize(1280, 960));
    // The count is taken before the first paint, so the differences below are the scalings that
    // the grabs caused.
    const int before = scene.shownFrameScalings();
    const QImage first = fx.view->viewport()->grab().toImage();
    const QImage frame = scene.frameImage.convertToFormat(QImage::Format_RGB32);
    // Painting the same frame a second time must reuse the scaled picture: two grabs add one
    // scaling. The frame pushed next makes the kept picture stale and costs exactly one more.
    fx.view->viewport()->grab();
    EXPECT_EQ(scene.shownFrameScalings(), before + 1);
    pushAndRead(scene);
    fx.view->viewport()->grab();
    EXPECT_EQ(scene.shownFrameScalings(), before + 2);

    // The view showed the frame: its middle matches the frame's middle.
    const QPoint inView = fx.view->mapFromScene(QPointF(640, 480));
    const QRgb shown = first.pixel(inView);
    const QRgb taken = frame.pixel(640, 480);
    // A pixel of the shrunk picture blends several frame pixels, so the colours are compared with
    // a tolerance and not for equality.
    EXPECT_NEAR(qRed(shown), qRed(taken), 40);
    EXPECT_NEAR(qGreen(shown), qGreen(taken), 40);
    EXPECT_NEAR(qBlue(shown), qBlue(taken), 40);
}

TEST(CameraScene, LockScreenFreezesBothPicturesAndTheWatchdog)
{
    Deterministic deterministic;
    SceneFixture fx(2);
    openAt1280(fx);
    DiagramScene &scene = *fx.scene;
    scene.openCamara1();
    ASSERT_TRUE(scene.cameraRunning[1]);
    // Camera 1 gets its frame first because the single readFarme inside pushAndRead takes the
    // frames of both cameras.
    const auto pushBoth = [&] {
        capture::VirtualCamera::pushFrame(1);
        pushAndRead(scene);
    };
    qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The clock reads the local variable by reference, so adding to it moves the scene's time
    // without any real waiting.
    scene.setClock([&] { return now; });
    pushBoth();
    ASSERT_TRUE(scene.firstFrameShown);
    ASSERT_FALSE(scene.secondCameraWindow().image().isNull());
    // A QImage gets a new cache key when it is replaced or changed, so equal keys prove that no
    // new frame was stored, even if that frame would have looked the same.
    const qint64 before = scene.frameImage.cacheKey();
    const qint64 secondBefore = scene.secondCameraWindow().image().cacheKey();
    const int frames = scene.framesSinceOpen();
    fx.host->locked = true;
    // Each step of 6000 ms is longer than either watchdog limit, 2500 or 5000 ms, so a watchdog
    // that went on counting under the lock would ask for a restart here.
    for (int i = 0; i < 3; ++i) {
        now += 6000;
        pushBoth();
    }
    EXPECT_EQ(scene.frameImage.cacheKey(), before);
    EXPECT_EQ(scene.secondCameraWindow().image().cacheKey(), secondBefore);
    EXPECT_EQ(scene.framesSinceOpen(), frames);
    EXPECT_TRUE(fx.host->workModesSet.isEmpty());  // no restart while locked
    fx.host->locked = false;
    pushBoth();
    EXPECT_NE(scene.frameImage.cacheKey(), before);
    EXPECT_NE(scene.secondCameraWindow().image().cacheKey(), secondBefore);
}

TEST(CameraScene, WatchdogReopensAFrozenCameraThroughManageMode)
{
    for (bool mjpg : {false, true}) {
        Deterministic deterministic;
        SceneFixture fx;
        // The speed setting has to be in place before the camera opens, because the scene picks
        // its format, and with it the watchdog limit, at that point.
        fx.host->highSpeed = mjpg;
        openAt1280(fx);
        DiagramScene &scene = *fx.scene;
        EXPECT_EQ(scene.preferMjpg, mjpg);
        const qint64 limit = mjpg ? 2500 : 5000;
        // The scene ran on the real clock until now. Starting 10 seconds ahead puts the first
        // check past either limit, so a new period begins at a time the test knows.
        qint64 now = QDateTime::currentMSecsSinceEpoch() + 10000;
        scene.setClock([&] { return now; });
        scene.readFarme();  // a first check starts the period at `now`
        fx.host->workModesSet.clear();

        // Before the first frame nothing restarts.
        now += limit + 1;
        scene.readFarme();
        EXPECT_TRUE(fx.host->workModesSet.isEmpty());
        pushAndRead(scene);
        ASSERT_TRUE(scene.firstFrameShown);
        // The camera freezes: no frame in the next period.
        now += limit;
        scene.readFarme();
        EXPECT_TRUE(fx.host->workModesSet.isEmpty()) << "at the limit";
        now += 1;
        scene.readFarme();  // the period held the first frame: a new one starts
        EXPECT_TRUE(fx.host->workModesSet.isEmpty());
        now += limit + 1;
        scene.readFarme();
        // The restart is two mode changes asked of the host, manage mode (1) to close the camera
        // and scan mode (0) to open it again. Their order matters, since switching to the mode
        // already active would return at once.
        EXPECT_EQ(fx.host->workModesSet, (QList<int>{1, 0})) << mjpg;
        EXPECT_EQ(scene.sceneMode, presenter::ScanMode);
        EXPECT_TRUE(scene.cameraRunning[0]);
        // Reopening clears the first-frame flag, so the watchdog is held off again until the
        // reopened camera delivers.
        EXPECT_FALSE(scene.firstFrameShown);
        pushAndRead(scene);
        EXPECT_TRUE(scene.firstFrameShown);
    }
}

TEST(CameraScene, WorkModeTable)
{
    SceneFixture fx;
    DiagramScene &scene = fx.make();
    const QString file = fx.folders.root() + "/page.png";
    QImage page(300, 200, QImage::Format_RGB32);
    page.fill(Qt::blue);
    ASSERT_TRUE(page.save(file));

    // The host and the scene each keep a mode of their own, so the tests set the host's before
    // switching the scene's.
    fx.host->workMode = presenter::WhiteboardMode;
    scene.switchMode(presenter::WhiteboardMode);  // the scene starts in 4: nothing happens
    EXPECT_TRUE(scene.picture.isNull());
    fx.host->workMode = presenter::ScanMode;
    scene.switchMode(presenter::ScanMode);
    EXPECT_TRUE(scene.cameraRunning[0]);
    // The counter is cleared so that any view fitting done by the repeated switch would show up.
    // Repeating the active mode must not touch the camera or the view.
    fx.host->fits = 0;
    scene.switchMode(presenter::ScanMode);  // again: returns at once
    EXPECT_EQ(fx.host->fits, 0);

    fx.host->workMode = presenter::WhiteboardMode;
    scene.switchMode(presenter::WhiteboardMode);
    EXPECT_FALSE(scene.cameraRunning[0]);
    // Leaving scan mode for the whiteboard stops the camera and puts up a white page as large as
    // the screen, which also sets the scene rectangle.
    EXPECT_EQ(scene.picture.size(), DiagramScene::screenSize());
    EXPECT_EQ(scene.picture.toImage().pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(scene.sceneRect().size(), QSizeF(DiagramScene::screenSize()));

    fx.host->workMode = presenter::PictureMode;
    // The answer is given in advance because switchMode asks for the file before it returns.
    fx.prompter.answerFiles({file});
    scene.switchMode(presenter::PictureMode);
    EXPECT_EQ(scene.picture.size(), QSize(300, 200));
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 300, 200));
    fx.prompter.cancelFiles();
    scene.switchMode(presenter::PictureMode);  // mode 5 always asks again
    EXPECT_EQ(fx.prompter.fileRequests().size(), 2);
    EXPECT_EQ(fx.prompter.fileRequests().last().filter,
              "jpeg files(*.jpg);;bmp  files(*.bmp);;png  files(*.png);;tiff files(*.tif)");

    fx.host->workMode = presenter::CameraMode;
    // A paper area and a turn are set up on purpose here, to show that this mode ignores the first
    // and resets the second.
    fx.host->config.Info15 = 2;
    fx.host->config.ps[1] = {0.25, 0.25, 0.5, 0.5};
    fx.host->rotation = 90;
    scene.switchMode(presenter::CameraMode);
    EXPECT_TRUE(scene.cameraRunning[0]);
    EXPECT_EQ(scene.videoArea.size(), scene.mainResolution);  // projection camera: the whole frame
    EXPECT_EQ(fx.host->rotation, 0);                          // every switch resets the turn

    fx.host->workMode = presenter::ManageMode;
    scene.switchMode(presenter::ManageMode);
    EXPECT_FALSE(scene.cameraRunning[0]);
    EXPECT_FALSE(scene.cameraOpen);
}

TEST(CameraScene, StoredResolutionIndexBeyondTheListUsesTheFirstSize)
{
    SceneFixture fx;
    DiagramScene &scene = fx.make();
    // An index past the end of the size list, as after a change to a camera with fewer sizes, must
    // not stop the camera from opening. The first entry, which is the largest, is used instead.
    fx.host->config.Info23 = 99;
    fx.host->workMode = presenter::ScanMode;
    scene.switchMode(presenter::ScanMode);
    EXPECT_EQ(scene.mainResolution, scene.mainSizes.first());
    EXPECT_TRUE(scene.cameraRunning[0]);
}

TEST(CameraScene, ChangeVideoSizeOutsideTheListChangesNothing)
{
    SceneFixture fx;
    openAt1280(fx);
    DiagramScene &scene = *fx.scene;
    const int stored = fx.host->config.Info23;
    // These are the nearest invalid indexes at both ends, one before the first entry and one past
    // the last. The camera has to go on running at its old size, and the stored index must stay as
    // it was.
    for (int index : {-1, int(scene.mainSizes.size())}) {
        scene.ChangeVideoSize(index);
        EXPECT_EQ(scene.mainResolution, QSize(1280, 960));
        EXPECT_EQ(fx.host->config.Info23, stored);
        EXPECT_TRUE(scene.cameraRunning[0]);
    }
    const int hd = fx.indexOf(QSize(1920, 1080));
    scene.ChangeVideoSize(hd);
    EXPECT_EQ(scene.mainResolution, QSize(1920, 1080));
    EXPECT_EQ(fx.host->config.Info23, hd);
}

TEST(CropArea, ScanModeDragDrawsTheCropRectangleClickRemovesIt)
{
    SceneFixture fx;
    openAt1280(fx);
    DiagramScene &scene = *fx.scene;
    // Select mode takes the hand-drag away from the view, so the mouse draws on the scene instead
    // of scrolling it.
    scene.applySelectMode(true);
    EXPECT_EQ(fx.view->dragMode(), QGraphicsView::NoDrag);
    drag(scene, {100, 100}, {105, 105});
    DiagramItem *crop = scene.cropRectItem();
    ASSERT_NE(crop, nullptr);
    EXPECT_DOUBLE_EQ(crop->itemWidth, 20);  // a short drag still gives 20 x 20
    EXPECT_DOUBLE_EQ(crop->itemHeight, 20);
    EXPECT_EQ(crop->lineColor, QColor(Qt::darkYellow));
    EXPECT_EQ(crop->penStyle, int(Qt::DashLine));
    // The pen follows the scale of the picture: 1280 / 800 = 1.6 scene units as the base and 2.6
    // for the drawn line, so the rectangle stays visible on a frame that the view shrinks.
    EXPECT_DOUBLE_EQ(crop->baseLineWidth, 1280.0 / 800.0);
    EXPECT_DOUBLE_EQ(crop->lineWidth, 1280.0 / 800.0 + 1.0);
    EXPECT_EQ(crop->contextMenu, nullptr);  // no menu in scan mode
    // One drag, one rectangle: the view drags again.
    EXPECT_EQ(fx.view->dragMode(), QGraphicsView::ScrollHandDrag);

    // The first drag ended select mode, so it is switched on again. The new rectangle replaces the
    // old one, and its corners are put in order: dragging from (400, 300) to (200, 100) gives
    // position (200, 100) and size 200 x 200.
    scene.applySelectMode(true);
    drag(scene, {400, 300}, {200, 100});  // towards the top left
    crop = scene.cropRectItem();
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(crop->pos(), QPointF(200, 100));
    EXPECT_DOUBLE_EQ(crop->itemWidth, 200);
    EXPECT_DOUBLE_EQ(crop->itemHeight, 200);

    scene.applySelectMode(true);
    sceneMouse(scene, QEvent::GraphicsSceneMousePress, {50, 50});
    sceneMouse(scene, QEvent::GraphicsSceneMouseRelease, {50, 50});
    EXPECT_EQ(scene.cropRectItem(), nullptr);  // a click leaves no rectangle
    // Unlike a finished drag, a click does not end select mode, so the next drag can still draw a
    // rectangle.
    EXPECT_EQ(fx.view->dragMode(), QGraphicsView::NoDrag);
    EXPECT_EQ(fx.host->editSteps, 0);  // the crop path records no undo step

    scene.applySelectMode(false);
    EXPECT_EQ(fx.view->dragMode(), QGraphicsView::ScrollHandDrag);
}

TEST(CropArea, EditModeWithSelectDrawsTheCropRectangleProjectionDrawsAnnotations)
{
    SceneFixture fx;
    DiagramScene &scene = fx.make();
    fx.host->workMode = presenter::EditMode;
    scene.switchMode(presenter::EditMode);
    scene.setSceneRect(0, 0, 800, 600);
    // The select switch wins over the annotation tool: with it on, a drag in shape mode makes a
    // crop rectangle. The one shape counted below is that rectangle itself.
    fx.host->select = true;
    scene.applySelectMode(true);
    scene.setMode(AnnotatingScene::ShapeMode);
    drag(scene, {10, 10}, {200, 150});
    ASSERT_NE(scene.cropRectItem(), nullptr);
    EXPECT_EQ(scene.cropRectItem()->contextMenu, &fx.host->renameMenu);
    EXPECT_EQ(shapes(scene).size(), 1);

    for (int mode : {4, 6}) {
        fx.host->workMode = mode;
        fx.host->select = false;
        scene.switchMode(mode);
        // Switching the mode can change the scene rectangle, for the whiteboard to the screen's
        // size, so it is set again after each switch to hold the drag.
        scene.setSceneRect(0, 0, 800, 600);
        scene.setMode(AnnotatingScene::ShapeMode);
        scene.setItemType(DiagramItem::Rect);
        const int steps = fx.host->editSteps;
        drag(scene, {300, 300}, {305, 305});
        EXPECT_EQ(scene.cropRectItem(), nullptr) << mode;
        const QList<DiagramItem *> drawn = shapes(scene);
        // Finding one shape in both rounds also shows that switching the mode removed the earlier
        // ones, first the crop rectangle and then the shape of the round before.
        ASSERT_EQ(drawn.size(), 1) << mode;
        EXPECT_DOUBLE_EQ(drawn.first()->itemWidth, 20);
        EXPECT_DOUBLE_EQ(drawn.first()->itemHeight, 20);
        // An annotation is one undo step, whereas drawing a crop rectangle records none.
        EXPECT_EQ(fx.host->editSteps, steps + 1);
    }
}

TEST(CropArea, LinesClicksAndFreeHand)
{
    SceneFixture fx;
    DiagramScene &scene = fx.make();
    fx.host->workMode = presenter::EditMode;
    scene.switchMode(presenter::EditMode);
    scene.setSceneRect(0, 0, 800, 600);
    scene.setMode(AnnotatingScene::ShapeMode);

    scene.setItemType(DiagramItem::Line);
    // The drag is 3 across and 4 down, so the line would be 5 long. It is stretched to the minimum
    // length of 20 while its start stays at the press point.
    drag(scene, {100, 100}, {103, 104});
    QList<Arrow *> lines;
    for (QGraphicsItem *item : scene.items())
        if (auto *line = dynamic_cast<Arrow *>(item))
            lines << line;
    ASSERT_EQ(lines.size(), 1);
    EXPECT_NEAR(lines.first()->line().length(), 20.0, 1e-9);
    EXPECT_EQ(lines.first()->line().p1(), QPointF(100, 100));  // from the press point

    scene.setMode(AnnotatingScene::ShapeMode);
    scene.setItemType(DiagramItem::Rect);
    sceneMouse(scene, QEvent::GraphicsSceneMousePress, {400, 300});
    sceneMouse(scene, QEvent::GraphicsSceneMouseRelease, {400, 300});
    const QList<DiagramItem *> drawn = shapes(scene);
    ASSERT_EQ(drawn.size(), 1);
    // A click with the rectangle tool drops a shape of the default size, 100 x 100. The minimum of
    // 20 applies to short drags, not to clicks.
    EXPECT_DOUBLE_EQ(drawn.first()->itemWidth, 100);
    EXPECT_DOUBLE_EQ(drawn.first()->itemHeight, 100);
    EXPECT_GE(fx.host->movesBack, 1);

    scene.setMode(AnnotatingScene::ShapeMode);
    scene.setItemType(DiagramItem::FreeHand);
    sceneMouse(scene, QEvent::GraphicsSceneMousePress, {500, 400});
    sceneMouse(scene, QEvent::GraphicsSceneMouseRelease, {500, 400});
    // The count of one is the rectangle drawn before, so the click added nothing to the scene.
    EXPECT_EQ(shapes(scene).size(), 1);  // the click's stroke is gone
}

TEST(CropArea, FullyErasedShapesAreDeleted)
{
    SceneFixture fx;
    DiagramScene &scene = fx.make();
    fx.host->workMode = presenter::EditMode;
    scene.switchMode(presenter::EditMode);
    scene.setSceneRect(0, 0, 800, 600);
    // The eraser is far larger than the 30 x 30 rectangle, and its path at y = 115 runs through
    // the rectangle's middle from one side to the other, so nothing of the shape can be left.
    fx.host->drawing.eraserSize = 400;
    scene.setMode(AnnotatingScene::ShapeMode);
    scene.setItemType(DiagramItem::Rect);
    drag(scene, {100, 100}, {130, 130});
    ASSERT_EQ(shapes(scene).size(), 1);
    scene.setMode(AnnotatingScene::EraseMode);
    drag(scene, {50, 115}, {200, 115});
    EXPECT_TRUE(shapes(scene).isEmpty());  // deleted, not hidden
}

TEST(CropArea, SaveAreaStoresSinglePrecisionFractions)
{
    SceneFixture fx;
    openAt1280(fx);
    DiagramScene &scene = *fx.scene;
    // Redefining shows the whole frame, so the drawn rectangle is measured against 1280 x 960 and
    // not against an area cut earlier.
    fx.host->redefining = true;
    fx.host->config.Info15 = 2;
    scene.ReCalVideoArea();
    scene.applySelectMode(true);
    // The rectangle is 437 - 100 = 337 wide and 311 - 50 = 261 high, the numerators of the
    // fractions below.
    drag(scene, {100, 50}, {437, 311});
    ASSERT_NE(scene.cropRectItem(), nullptr);
    scene.SavePagesize();
    const PageRect &p = fx.host->config.ps[1];
    // The division is done in float and only the result is widened to double. The exact
    // comparisons hold the stored values to that rounding, so changing the arithmetic to double
    // would fail here.
    EXPECT_EQ(p.l, double(100.0f / 1280.0f));
    EXPECT_EQ(p.t, double(50.0f / 960.0f));
    EXPECT_EQ(p.w, double(337.0f / 1280.0f));
    EXPECT_EQ(p.h, double(261.0f / 960.0f));
    EXPECT_NE(p.w, 337.0 / 1280.0);  // not the double quotient
    EXPECT_EQ(fx.host->redefinitionsEnded, 1);
    // Saving hides the crop rectangle but keeps the item, so cropRectItem() is still not null.
    EXPECT_FALSE(scene.cropRectItem()->isVisible());
    // The new paper area holds at once; the single-precision fractions
    // truncate 50 to 49 on the way back.
    EXPECT_EQ(scene.videoArea, QRect(QPoint(100, 49), QPoint(436, 308)));

    // Paper 0 stores nothing but still ends the redefinition.
    PageRect before[5];
    // The copy is taken after the first save, so it holds the new paper 2 area, which the save
    // with paper 0 must leave alone as well.
    std::copy(std::begin(fx.host->config.ps), std::end(fx.host->config.ps), before);
    fx.host->redefining = true;
    fx.host->config.Info15 = 0;
    scene.applySelectMode(true);
    drag(scene, {10, 10}, {300, 300});
    scene.SavePagesize();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fx.host->config.ps[i].l, before[i].l);
        EXPECT_EQ(fx.host->config.ps[i].w, before[i].w);
    }
    EXPECT_EQ(fx.host->redefinitionsEnded, 2);
}

TEST(CropArea, RightClickOutsideRedefinitionOpensNoMenuFullScreenTogglesTheBar)
{
    SceneFixture fx;
    openAt1280(fx);
    DiagramScene &scene = *fx.scene;
    fx.host->fullScreen = true;
    sceneMouse(scene, QEvent::GraphicsSceneMousePress, {10, 10}, Qt::RightButton);
    EXPECT_FALSE(fx.host->barVisible);
    sceneMouse(scene, QEvent::GraphicsSceneMousePress, {10, 10}, Qt::RightButton);
    EXPECT_TRUE(fx.host->barVisible);
    // Only the host's mode changes here; the scene is not switched. With full screen off, the
    // right click has neither a bar to toggle nor an area being redefined.
    fx.host->workMode = presenter::EditMode;
    fx.host->fullScreen = false;
    sceneMouse(scene, QEvent::GraphicsSceneMousePress, {10, 10}, Qt::RightButton);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(CameraScene, MissingCamerasAreToldAndNothingOpens)
{
    {
        SceneFixture fx(0);
        DiagramScene &scene = fx.make();
        EXPECT_EQ(scene.mainCameraIndex, -1);
        // Opening without a main camera must return with a message and leave both the running and
        // the open flag unset.
        scene.openCamara0();
        EXPECT_FALSE(scene.cameraRunning[0]);
        EXPECT_FALSE(scene.cameraOpen);
        const QList<platform::MessageRequest> told = fx.prompter.messages();
        ASSERT_EQ(told.size(), 2);
        EXPECT_EQ(told[0].title, "Warnning");
        EXPECT_EQ(told[0].text, "No scanner device! Or scanner device invalid!");
        EXPECT_EQ(told[1].title, "Warnning");
        EXPECT_EQ(told[1].text, "Can't find the main camera!");
    }
    SceneFixture fx(1);
    openAt1280(fx);
    DiagramScene &scene = *fx.scene;
    EXPECT_EQ(scene.secondCameraIndex, -1);
    scene.openCamara1();
    EXPECT_FALSE(scene.cameraRunning[1]);
    EXPECT_FALSE(scene.secondCameraWindow().isVisible());
    // The host is told of the failure besides the user's message, so that it can put its own
    // switch back.
    EXPECT_EQ(fx.host->secondFailures, 1);  // "Camera2" is unchecked again
    ASSERT_EQ(fx.prompter.messages().size(), 1);
    EXPECT_EQ(fx.prompter.messages().first().title, "Warnning");
    EXPECT_EQ(fx.prompter.messages().first().text, "Can't find the second camera!");
    EXPECT_TRUE(scene.cameraRunning[0]);  // the document camera goes on
}

// A PDF shows a placeholder: a text in edit and manage mode, a blank
// elsewhere; an empty path no picture; a picture file itself.
TEST(CameraScene, PicturesAndPdfPlaceholders)
{
    SceneFixture fx;
    DiagramScene &scene = fx.make();
    // The placeholder takes its size from the viewport, less 2 pixels each way, so the view needs
    // a known size and must be shown before the first picture.
    fx.view->resize(500, 400);
    fx.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fx.view.get(), 30000));
    // Counts the pixels darker than mid-grey. A blank page has next to none and drawn text has
    // many, so the threshold of 20 tells them apart without depending on the font.
    const auto darkPixels = [](const QPixmap &pixmap) {
        const QImage image = pixmap.toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < 128;
        return n;
    };
    struct Case {
        int mode;
        bool text;
    } cases[] = {{2, true}, {1, true}, {4, false}};
    for (const Case &c : cases) {
        fx.host->workMode = c.mode;
        scene.switchMode(c.mode);
        // No such file is created: the placeholder is chosen by the extension alone, in any mix of
        // upper and lower case.
        scene.displayImage(fx.folders.root() + "/pages.Pdf");
        EXPECT_EQ(scene.picture.size(), fx.view->viewport()->size() - QSize(2, 2)) << c.mode;
        EXPECT_EQ(darkPixels(scene.picture) > 20, c.text) << c.mode;
        EXPECT_EQ(scene.sceneRect().size(), QSizeF(scene.picture.size())) << c.mode;
    }
    // The edit mode's and the manage mode's texts differ.
    fx.host->workMode = presenter::EditMode;
    scene.switchMode(presenter::EditMode);
    scene.displayImage("a.PDF");
    const QImage edit = scene.picture.toImage();
    fx.host->workMode = presenter::ManageMode;
    scene.switchMode(presenter::ManageMode);
    scene.displayImage("a.PDF");
    EXPECT_NE(scene.picture.toImage(), edit);

    scene.displayImage(QString());
    EXPECT_TRUE(scene.picture.isNull());
    const QString file = fx.folders.root() + "/page.png";
    QImage page(300, 200, QImage::Format_RGB32);
    page.fill(Qt::darkGreen);
    ASSERT_TRUE(page.save(file));
    scene.displayImage(file);
    EXPECT_EQ(scene.picture.size(), QSize(300, 200));
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 300, 200));
}

// A picture over the suite's pixel limit is refused from its header (nothing
// is decoded): the page stays empty and the user is told why.
TEST(CameraScene, APictureOverThePixelLimitIsRefusedWithAMessage)
{
    SceneFixture fx;
    DiagramScene &scene = fx.make();
    fx.host->workMode = presenter::ManageMode;
    scene.switchMode(presenter::ManageMode);
    const QString huge = fx.folders.root() + "/huge.png";
    ASSERT_TRUE(suite_test::writeLargePng(huge, 12000, 9000));
    // Only messages that come after this point are checked, so anything said while the scene was
    // set up does not disturb the count.
    const int before = fx.prompter.messages().size();
    scene.displayImage(huge);
    EXPECT_TRUE(scene.picture.isNull());
    const QList<platform::MessageRequest> said = fx.prompter.messages().mid(before);
    ASSERT_EQ(said.size(), 1);
    // The message names the size, 108 million pixels in all, so the user can see why the picture
    // was refused. The 3000 x 2000 one below has 6 million and opens without a further message.
    EXPECT_TRUE(said[0].text.contains("12000 x 9000")) << qPrintable(said[0].text);

    // A picture within the limit still opens whole.
    const QString page = fx.folders.root() + "/page.png";
    ASSERT_TRUE(suite_test::writeLargePng(page, 3000, 2000));
    scene.displayImage(page);
    EXPECT_EQ(scene.picture.size(), QSize(3000, 2000));
    EXPECT_EQ(fx.prompter.messages().size(), before + 1);
}

// The stored picture settings reach the camera with its first frame, only
// when one of brightness, contrast and saturation is set.
TEST(CameraScene, StoredControlsAreWrittenWithTheFirstFrame)
{
    for (bool stored : {false, true}) {
        SceneFixture fx;
        DiagramScene &scene = fx.make();
        long min = 0, max = 0, step = 0, current = 0, flags = 0, initial = 0;
        scanner::AppConfig &config = fx.host->config;
        config.Info23 = fx.indexOf(QSize(1280, 960));
        fx.host->workMode = presenter::ScanMode;
        scene.switchMode(presenter::ScanMode);
        ASSERT_TRUE(scene.cameraRunning[0]);
        // The sixth argument receives the value to compare, here before the event loop has had a
        // chance to take a frame. The second call below reads the same position after the first
        // frame.
        ASSERT_TRUE(scene.capture.readPictureControl(0, presenter::kPropBrightness, min, max, step, initial, flags,
                                                     current));
        // Takes an end of the range that differs from the present value, so that a write can be
        // seen: with a range of 0 to 255 and a value of 128 it is 255, and with a value of 255 it
        // is 0.
        const long wanted = initial == max ? min : max;
        // The settings are filled in after the camera was opened, so they can reach it only with
        // the first frame. -1 means not set: one value is enough to trigger the write, and with
        // all three at -1 the camera keeps its own.
        if (stored) {
            config.Info27 = int(wanted);
            config.Info28 = -1;
            config.Info29 = -1;
        } else {
            config.Info27 = config.Info28 = config.Info29 = -1;
        }
        ASSERT_TRUE(waitFor([&] { return scene.firstFrameShown; }, 10000));
        long defaultValue = 0;
        ASSERT_TRUE(scene.capture.readPictureControl(0, presenter::kPropBrightness, min, max, step, current, flags,
                                                     defaultValue));
        EXPECT_EQ(current, stored ? wanted : initial) << stored;
    }
}

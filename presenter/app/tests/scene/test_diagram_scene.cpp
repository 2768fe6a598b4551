// The live scene on the virtual camera (offscreen): camera choice, opening,
// closing, swapping, resizing, unplugging, controls, pictures and modes.
#include "FakeSceneHost.h"

#include "pictor/DiagramScene.h"

#include "capture/Errors.h"
#include "capture/VirtualCamera.h"

#include "player/AVPlayer.h"
#include "player/GraphicsItemRenderer.h"
#include "player/WidgetRenderer.h"

#include "pictor_testsupport/Cameras.h"
#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Pictures.h"
#include "presenter/WorkModes.h"

#include <QDir>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <linux/videodev2.h>

using namespace scene_test;
using capture::VirtualCamera;
using pictor_test::configureCameras;
using pictor_test::hasDarkPixel;
using pictor_test::waitFor;

namespace {

// Finds a size in a format list without looking at the rate; the first match wins, and -1 means
// the size is not listed. The result is the kind of index ChangeVideoSize() takes.
int indexOf(const presenter::FormatRows &rows, int w, int h)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].width == w && rows[i].height == h)
            return i;
    return -1;
}

// Each test gets a new host, and TearDown resets the virtual cameras, which are reached through
// static calls and would otherwise carry an unplugged state or a changed control into the next
// test. Scenes are locals of the test bodies, so they are gone before the host they were given a
// pointer to.
class LiveScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("SUITE_CAMERA", "virtual"); }
    void SetUp() override { configureCameras(1); }
    void TearDown() override { VirtualCamera::resetToDefault(); }

    std::unique_ptr<DiagramScene> makeScene(int cameras)
    {
        // The cameras are configured before the inventory is read, because the scene is built from
        // that one reading.
        configureCameras(cameras);
        auto scene = std::make_unique<DiagramScene>(nullptr, nullptr, &host, presenter::CameraInventory::read());
        host.first = scene.get();
        return scene;
    }

    // Waits up to 15 seconds until the renderer has counted more than `after` frames and its frame
    // size matches. Passing the count taken just before a reopen keeps earlier frames from
    // satisfying the check.
    static bool framesFrom(liveplay::VideoRenderer *renderer, uint64_t after, QSize size)
    {
        return waitFor([&] { return renderer->framesReceived() > after && renderer->videoFrameSize() == size; },
                       15000);
    }

    FakeSceneHost host;
};

}  // namespace

TEST_F(LiveScene, SeventeenIdleScenesStartNoThread)
{
    configureCameras(2);
    const presenter::CameraInventory inventory = presenter::CameraInventory::read();
    // Linux keeps one directory per thread of the process here, so the number of entries is the
    // number of threads.
    auto threads = [] {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    // Counted after the inventory was read, so that a thread started by the reading is not blamed
    // on the scenes.
    const int before = threads();
    std::vector<std::unique_ptr<DiagramScene>> scenes;
    for (int i = 0; i < 17; ++i)
        scenes.push_back(std::make_unique<DiagramScene>(nullptr, nullptr, &host, inventory));
    EXPECT_EQ(threads(), before);
    EXPECT_EQ(scenes.back()->secondIndex(), 1);
}

TEST_F(LiveScene, NoCameraWarnsAndOpensNothing)
{
    auto scene = makeScene(0);
    EXPECT_EQ(scene->mainIndex(), -1);
    EXPECT_EQ(scene->secondIndex(), -1);
    EXPECT_TRUE(scene->mainFormats().compressed.isEmpty());
    EXPECT_TRUE(scene->mainFormats().raw.isEmpty());
    EXPECT_EQ(scene->windowCameraSize(), QSize(1600, 1200));
    scene->openCamara0();
    // The whole list is compared, as "title|text" entries, so an additional message would fail the
    // test as well as a different one.
    EXPECT_EQ(host.messages(), QStringList{QStringLiteral("Warnning|Can't find the main camera!")});
    EXPECT_FALSE(scene->isCamera0Open());
    EXPECT_EQ(host.resets, 0);
}

TEST_F(LiveScene, OneCameraIsTheDocumentCameraAndTheSecondWarns)
{
    auto scene = makeScene(1);
    EXPECT_EQ(scene->mainIndex(), 0);
    EXPECT_EQ(scene->secondIndex(), -1);
    EXPECT_EQ(scene->mainProductId(), QStringLiteral("5643"));
    EXPECT_EQ(scene->mainMediaUrl(), QStringLiteral("avdevice:v4l2:virtual:0"));
    // The settings record learns the document camera and asks for a reset.
    EXPECT_EQ(host.config.Info30, QStringLiteral("5643"));
    EXPECT_EQ(host.resets, 1);
    // The first scene stored the product id in the host's settings. A second scene on the same
    // host finds the same camera there, so the count of resets stays at 1.
    auto again = std::make_unique<DiagramScene>(nullptr, nullptr, &host, presenter::CameraInventory::read());
    EXPECT_EQ(host.resets, 1);

    scene->openCamara1();
    EXPECT_EQ(host.messages(), QStringList{QStringLiteral("Warnning|Can't find the second camera!")});
    EXPECT_EQ(host.secondUnchecked, 1);
    EXPECT_FALSE(scene->isCamera1Open());
}

TEST_F(LiveScene, ThreeCamerasTakeTheLastAsSecond)
{
    auto scene = makeScene(3);
    EXPECT_EQ(scene->mainIndex(), 0);
    // The camera in the middle is passed over: with indexes 0, 1 and 2 the document camera is 0
    // and the second camera is 2.
    EXPECT_EQ(scene->secondIndex(), 2);
    EXPECT_EQ(scene->savedIndex(), 2);
    EXPECT_EQ(scene->secondProductId(), QStringLiteral("5645"));
    EXPECT_EQ(scene->secondMediaUrl(), QStringLiteral("avdevice:v4l2:virtual:2"));
    EXPECT_EQ(scene->cameraNames().size(), 3);
}

TEST_F(LiveScene, FormatListsOfTheVirtualCamera)
{
    auto scene = makeScene(2);
    const presenter::FormatLists &main = scene->mainFormats();
    ASSERT_FALSE(main.compressed.isEmpty());
    // The inner parentheses are needed: without them the preprocessor would split the macro
    // argument at the commas between the braces. The order of the list matters too, since other
    // tests take index 0 for 2592x1944.
    EXPECT_EQ(main.compressed.first(), (presenter::VideoFormat{2592, 1944, 15}));
    EXPECT_EQ(main.compressed.last(), (presenter::VideoFormat{640, 480, 30}));
    EXPECT_EQ(main.raw.first(), (presenter::VideoFormat{1920, 1080, 5}));
    EXPECT_EQ(main.raw.size(), 3);
    const presenter::FormatLists &second = scene->secondFormats();
    EXPECT_EQ(second.compressed.last(), (presenter::VideoFormat{640, 480, 30}));
    EXPECT_EQ(second.compressed.size() + second.raw.size(), main.compressed.size() + main.raw.size());
    // The window camera takes the second camera's first compressed size...
    EXPECT_EQ(scene->windowCameraSize(), QSize(2592, 1944));
    // ...or with high definition on, its first raw size.
    host.config.Info34 = true;
    // A new scene is built after the setting changed, so the size is checked on one that had high
    // definition on from its construction.
    auto highDefinition = std::make_unique<DiagramScene>(nullptr, nullptr, &host, presenter::CameraInventory::read());
    EXPECT_EQ(highDefinition->windowCameraSize(), QSize(1920, 1080));
}

TEST_F(LiveScene, OpensAndClosesTheDocumentCamera)
{
    auto scene = makeScene(1);
    scene->openCamara0();
    ASSERT_TRUE(scene->isCamera0Open());
    ASSERT_NE(scene->mainPlayer(), nullptr);
    EXPECT_EQ(scene->mainOptionsText(), presenter::cameraOptionsText(2592, 1944, 15));
    EXPECT_EQ(scene->mainPlayer()->optionsForFormat().value(QStringLiteral("input_format")).toString(),
              QStringLiteral("mjpeg"));
    EXPECT_TRUE(scene->rendererItem()->isVisible());
    EXPECT_EQ(scene->shownItem(), scene->rendererItem());
    EXPECT_TRUE(scene->paneToolBar()->isHidden());
    EXPECT_GE(host.fits, 1);
    EXPECT_FALSE(host.shownHighDefinition);
    // One frame is enough here, as the renderer has to count past 0. The scene rectangle is
    // compared only after that frame has arrived.
    EXPECT_TRUE(framesFrom(scene->rendererItem(), 0, QSize(2592, 1944)));
    EXPECT_EQ(scene->sceneRect(), QRectF(0, 0, 2592, 1944));  // mode 6: the whole frame

    scene->closeCamara0();
    EXPECT_FALSE(scene->isCamera0Open());
    EXPECT_EQ(scene->mainPlayer(), nullptr);
    EXPECT_FALSE(scene->rendererItem()->isVisible());
    EXPECT_EQ(scene->shownItem(), scene->pictureItem());
    EXPECT_FALSE(scene->paneToolBar()->isHidden());
    // With the camera closed, the scene shrinks from the frame's size to that of the pane tool
    // bar.
    EXPECT_EQ(scene->sceneRect(), QRectF(0, 0, scene->paneToolBar()->width(), scene->paneToolBar()->height()));

    // Closing a closed camera does nothing, not even the pane tool bar.
    scene->paneToolBar()->hide();
    // The bar was hidden by hand because closing an open camera shows it. Were the second close to
    // run the same steps again, the bar would reappear and the next check would fail.
    scene->closeCamara0();
    EXPECT_TRUE(scene->paneToolBar()->isHidden());
    EXPECT_TRUE(host.messages().isEmpty());
}

TEST_F(LiveScene, ChangeVideoSizeReopensAtTheListedSizeOrStaysClosed)
{
    auto scene = makeScene(1);
    scene->openCamara0();
    const int hd = indexOf(scene->mainFormats().compressed, 1280, 720);
    ASSERT_GE(hd, 0);
    // Taken before the size changes, so frames already received at 2592x1944 don't count towards
    // the wait below.
    const uint64_t before = scene->rendererItem()->framesReceived();
    scene->ChangeVideoSize(hd);
    EXPECT_TRUE(scene->isCamera0Open());
    EXPECT_EQ(host.config.Info23, hd);
    EXPECT_EQ(scene->sceneCameraSize(), QSize(1280, 720));
    EXPECT_EQ(scene->mainOptionsText(), presenter::cameraOptionsText(1280, 720, 30));
    EXPECT_TRUE(framesFrom(scene->rendererItem(), before, QSize(1280, 720)));

    // A size the list does not hold: the device chooses the rate.
    scene->ChangeVideoSize(-1);
    EXPECT_FALSE(scene->isCamera0Open());
    EXPECT_EQ(scene->mainPlayer(), nullptr);
    // The list's size is one past its last index, the other end of the range from -1. The camera
    // is already closed at this point, and the call must not open it.
    scene->ChangeVideoSize(scene->mainFormats().compressed.size());
    EXPECT_FALSE(scene->isCamera0Open());

    // Outside the camera modes the size changes but the camera stays closed.
    host.mode = 2;
    // Index 0 is the list's first entry, 2592x1944, which differs from the 1280x720 set earlier
    // and so shows that the size was taken over although no camera opened.
    scene->ChangeVideoSize(0);
    EXPECT_EQ(scene->sceneCameraSize(), QSize(2592, 1944));
    EXPECT_FALSE(scene->isCamera0Open());
}

TEST_F(LiveScene, UnlistedSizeLeavesTheRateOut)
{
    auto scene = makeScene(1);
    host.config.Info34 = true;  // the raw list has no 2592x1944
    // The rate is looked up for 2592x1944 first and then for this fallback size. The raw list has
    // neither, so the rate is 0 and the player gets no "framerate" option at all.
    host.orgW = 1000;
    host.orgH = 1000;
    scene->openCamara0();
    EXPECT_EQ(scene->mainOptionsText(), presenter::cameraOptionsText(2592, 1944, 0));
    EXPECT_FALSE(scene->mainPlayer()->optionsForFormat().contains(QStringLiteral("framerate")));
    EXPECT_TRUE(host.shownHighDefinition);
    // The fallback size is listed: its rate is taken.
    scene->closeCamara0();
    host.orgW = 1280;
    host.orgH = 720;
    scene->openCamara0();
    // Only the rate comes from the fallback's entry: 1280x720 is listed at 10, while the size
    // asked for remains 2592x1944.
    EXPECT_EQ(scene->mainOptionsText(), presenter::cameraOptionsText(2592, 1944, 10));
}

TEST_F(LiveScene, SwapPutsTheDocumentCameraInTheWindowAtVga)
{
    auto scene = makeScene(2);
    scene->openCamara0();
    ASSERT_TRUE(scene->isCamera0Open());
    // The two roles change places: the document camera is reopened at 640x480 in the floating
    // window, and the current and saved indexes are exchanged.
    scene->switchToOtherCamera();
    EXPECT_EQ(scene->currentIndex(), scene->secondIndex());
    EXPECT_EQ(scene->savedIndex(), scene->mainIndex());
    ASSERT_TRUE(scene->isCamera0Open());
    EXPECT_EQ(scene->mainOptionsText(), presenter::cameraOptionsText(640, 480, 30));
    EXPECT_FALSE(scene->secondCameraWindow().isHidden());
    EXPECT_TRUE(framesFrom(scene->secondCameraWindow().video(), 0, QSize(640, 480)));

    // The second camera now plays in the scene at the scene camera size.
    const uint64_t before = scene->rendererItem()->framesReceived();
    scene->openCamara1();
    ASSERT_TRUE(scene->isCamera1Open());
    EXPECT_EQ(scene->shownItem(), scene->rendererItem());
    EXPECT_TRUE(framesFrom(scene->rendererItem(), before, QSize(2592, 1944)));
    // The document camera had also played at 2592x1944, so the frame size alone can't tell which
    // camera is in the scene. The device's own count shows that camera 1 delivered.
    EXPECT_GT(VirtualCamera::framesDelivered(1), 0);

    // Closing the window's camera closes the document camera.
    scene->closeCurrentCamera();
    // After the swap the window holds camera 0, so closing the current camera ends that one and
    // leaves camera 1 playing in the scene.
    EXPECT_FALSE(scene->isCamera0Open());
    EXPECT_TRUE(scene->isCamera1Open());
    EXPECT_TRUE(scene->secondCameraWindow().isHidden());
    EXPECT_GE(host.panelUnchecked, 1);
    EXPECT_EQ(scene->currentIndex(), scene->secondIndex());  // window state 0 keeps the swap

    scene->closeCamara1();
    EXPECT_EQ(scene->secondPlayer(), nullptr);
    EXPECT_TRUE(host.messages().isEmpty());
}

TEST_F(LiveScene, UnplugReportsTheErrorAndTheCameraComesBack)
{
    auto scene = makeScene(1);
    scene->openCamara0();
    ASSERT_TRUE(framesFrom(scene->rendererItem(), 0, QSize(2592, 1944)));

    VirtualCamera::unplug(0, true);
    // The failure is reported some time after the unplugging, hence the wait. The checks that
    // follow do not wait: once the message is seen, the player must be gone and the pane tool bar
    // back.
    ASSERT_TRUE(waitFor([&] { return !host.messages().isEmpty(); }, 15000));
    EXPECT_EQ(host.messages(), QStringList{QStringLiteral("Error|Camera error!")});
    EXPECT_FALSE(scene->isCamera0Open());
    EXPECT_EQ(scene->mainPlayer(), nullptr);
    EXPECT_FALSE(scene->rendererItem()->isVisible());
    EXPECT_FALSE(scene->paneToolBar()->isHidden());

    VirtualCamera::unplug(0, false);
    // The renderer has counted frames from before the unplugging, so the reopened camera must get
    // past this number.
    const uint64_t before = scene->rendererItem()->framesReceived();
    scene->openCamara0();
    EXPECT_TRUE(framesFrom(scene->rendererItem(), before, QSize(2592, 1944)));
    EXPECT_TRUE(scene->isCamera0Open());
    EXPECT_EQ(host.messages().size(), 1);
}

TEST_F(LiveScene, SecondCameraFailureClosesItsWindowQuietly)
{
    auto scene = makeScene(2);
    scene->openCamara1();
    ASSERT_TRUE(scene->isCamera1Open());
    ASSERT_TRUE(framesFrom(scene->secondCameraWindow().video(), 0, QSize(640, 480)));
    VirtualCamera::unplug(1, true);
    // Waits for the closed state and not for a message, because a failing second camera shows
    // none, unlike the document camera in the test above.
    EXPECT_TRUE(waitFor([&] { return !scene->isCamera1Open(); }, 15000));
    EXPECT_EQ(scene->secondPlayer(), nullptr);
    EXPECT_TRUE(scene->secondCameraWindow().isHidden());
    EXPECT_TRUE(host.messages().isEmpty());
}

TEST_F(LiveScene, ControlsReadAndWriteTheCameraAndReportFailures)
{
    auto scene = makeScene(1);
    long min = 0, max = 0, step = 0, value = 0, flags = 0, def = 0;
    // The two kinds of call report differently: the getters return false on failure, while the
    // setters return 0 on success and something else on failure.
    EXPECT_FALSE(scene->getVideoProcAmp(0, &min, &max, &step, &value, &flags, &def));  // closed
    EXPECT_NE(scene->setVideoSetting(0, 10, 2, false), 0);

    scene->openCamara0();
    ASSERT_TRUE(scene->getVideoProcAmp(0, &min, &max, &step, &value, &flags, &def));
    EXPECT_LT(min, max);
    // A quarter of the way up the range, so it lies within the limits but differs from the
    // minimum; a range of 0 to 100 would give 25.
    const long wanted = min + (max - min) / 4;
    EXPECT_EQ(scene->setVideoSetting(0, wanted, 2, false), 0);
    long seen = 0;
    // Reads the value from the virtual device and not back through the scene, which proves that
    // the write arrived. Property 0 is brightness here, and property 7 below is white balance.
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_BRIGHTNESS, seen));
    EXPECT_EQ(seen, wanted);
    // Brightness has no automatic mode: asking for it is a reported failure.
    EXPECT_NE(scene->setVideoSetting(0, wanted, 2, true), 0);
    // White balance has one: manual switches it off, automatic back on.
    ASSERT_TRUE(scene->getVideoProcAmp(7, &min, &max, &step, &value, &flags, &def));
    EXPECT_EQ(scene->setVideoSetting(7, min, 2, false), 0);
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_AUTO_WHITE_BALANCE, seen));
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(scene->setVideoSetting(7, min, 2, true), 0);
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_AUTO_WHITE_BALANCE, seen));
    EXPECT_EQ(seen, 1);
    // A property the camera lacks is a failure, not a success.
    EXPECT_NE(scene->setCameraControl(77, 1, 2, false), 0);
    EXPECT_NE(scene->setVideoSetting(77, 1, 2, false), 0);
    EXPECT_FALSE(scene->getCameraControl(77, &min, &max, &step, &value, &flags, &def));
    uchar reg = 0;
    // These two fail on the virtual camera even while it is open.
    EXPECT_FALSE(scene->readCameraRegister1005(&reg));
    EXPECT_FALSE(scene->initCameraKeys());
}

TEST_F(LiveScene, SwitchModeGuards)
{
    auto scene = makeScene(1);
    host.mode = 4;
    // A marker: a switch that is carried out puts the rotation back to 0, as the one to
    // PictureMode does below. The 90 still standing shows that nothing ran.
    host.rotation = 90;
    scene->switchMode(presenter::WhiteboardMode);  // the initial mode: nothing
    EXPECT_EQ(host.itemsDeleted, 0);
    EXPECT_EQ(host.refreshMs, -1);
    EXPECT_EQ(host.rotation, 90);

    // Two cancelled answers, one for each PictureMode switch below. Repeating that mode is not
    // skipped as it is for the whiteboard: it asks for a file again.
    host.prompter.cancelFiles();
    host.prompter.cancelFiles();
    host.mode = 5;
    scene->switchMode(presenter::PictureMode);
    scene->switchMode(presenter::PictureMode);
    ASSERT_EQ(host.prompter.fileRequests().size(), 2);
    EXPECT_EQ(host.prompter.fileRequests().first().filter,
              QStringLiteral("jpeg files(*.jpg);;bmp  files(*.bmp);;png  files(*.png);;tiff files(*.tif)"));
    EXPECT_EQ(host.refreshMs, 50);
    EXPECT_EQ(host.rotation, 0);

    host.mode = 4;
    scene->switchMode(presenter::WhiteboardMode);
    EXPECT_EQ(scene->sceneRect(), QRectF(QPointF(0, 0), DiagramScene::desktopSize()));
    EXPECT_EQ(scene->storedPicture().size(), DiagramScene::desktopSize());
    EXPECT_EQ(scene->storedPicture().toImage().pixelColor(3, 3), QColor(Qt::white));
    // Taken after the switch that did the work, so the repeated one must leave the count
    // unchanged.
    const int deleted = host.itemsDeleted;
    scene->switchMode(presenter::WhiteboardMode);
    EXPECT_EQ(host.itemsDeleted, deleted);

    host.mode = 6;
    scene->switchMode(presenter::CameraMode);
    EXPECT_TRUE(scene->isCamera0Open());
    EXPECT_EQ(scene->videoArea(), QRect(0, 0, 2592, 1944));
    scene->switchMode(presenter::EditMode);
    EXPECT_FALSE(scene->isCamera0Open());
    // The scene keeps a mode of its own: host.mode is still 6 here, yet sceneMode() gives
    // EditMode.
    EXPECT_EQ(scene->sceneMode(), presenter::EditMode);
}

TEST_F(LiveScene, PdfPlaceholderTexts)
{
    auto scene = makeScene(1);
    QGraphicsView view(scene.get());
    // A frame one pixel wide on each side leaves a viewport of 400x300, the size the placeholder
    // picture is expected to have.
    view.resize(402, 302);
    struct Case {
        int mode;
        bool text;
    } cases[] = {{2, true}, {1, true}, {0, false}, {4, false}};
    // Holds the picture from mode 2 for the comparison in mode 1, so the case for mode 2 has to
    // come first in the table.
    QImage edit;
    for (const Case &c : cases) {
        host.mode = c.mode;
        // The file does not exist and its extension is in mixed case: the placeholder is chosen by
        // the name alone, whatever the case of its letters.
        scene->showPicture(QStringLiteral("/nowhere/x.PdF"));
        const QImage shown = scene->pictureItem()->pixmap().toImage();
        EXPECT_EQ(shown.size(), QSize(400, 300)) << c.mode;
        EXPECT_EQ(hasDarkPixel(shown), c.text) << c.mode;
        EXPECT_TRUE(scene->pictureItem()->isVisible());
        EXPECT_EQ(scene->sceneRect().size(), scene->pictureItem()->boundingRect().size());
        if (c.mode == 2)
            edit = shown;
        if (c.mode == 1) {
            EXPECT_NE(shown, edit);  // "Can't display !" is not "Can't edit !"
    }

    // While the camera plays outside compare mode, nothing changes.
    host.mode = 6;
        }
    scene->openCamara0();
    // The picture is emptied first, so a placeholder drawn by the next call would show up as a
    // pixmap that is no longer null.
    scene->pictureItem()->setPixmap(QPixmap());
    scene->showPicture(QStringLiteral("x.pdf"));
    EXPECT_TRUE(scene->pictureItem()->pixmap().isNull());
    EXPECT_TRUE(scene->isCamera0Open());
    host.mode = 9;
    // In mode 9 the same call does close the camera, and it fills the emptied picture with a
    // placeholder.
    scene->showPicture(QStringLiteral("x.pdf"));
    EXPECT_FALSE(scene->isCamera0Open());
    EXPECT_FALSE(scene->pictureItem()->pixmap().isNull());
}

TEST_F(LiveScene, ComparePanesLoadPictures)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.png"));
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    ASSERT_TRUE(picture.save(file));

    auto scene = makeScene(1);
    scene->openCamara0();
    scene->showComparePicture(file);
    EXPECT_FALSE(scene->isCamera0Open());
    EXPECT_EQ(scene->pictureItem()->pixmap().size(), QSize(320, 200));
    // PNG is lossless, so the colour can be compared exactly.
    EXPECT_EQ(scene->pictureItem()->pixmap().toImage().pixelColor(5, 5), QColor(10, 200, 30));
    // The scene is the item's bounding rectangle (half a pixel round a smooth picture).
    EXPECT_EQ(scene->sceneRect(), QRectF(0, 0, 321, 201));
    EXPECT_TRUE(scene->pictureItem()->isVisible());
    EXPECT_TRUE(scene->paneToolBar()->isHidden());

    // Takes the pane back to its empty state: the bar returns, the picture is hidden and the
    // scene's own mode becomes the whiteboard's.
    scene->ShowSelection();
    EXPECT_FALSE(scene->paneToolBar()->isHidden());
    EXPECT_FALSE(scene->pictureItem()->isVisible());
    EXPECT_EQ(scene->sceneMode(), presenter::WhiteboardMode);

    QImage dropped(64, 48, QImage::Format_RGB32);
    dropped.fill(Qt::red);
    scene->ShowImage(dropped);
    EXPECT_EQ(scene->storedPicture().size(), QSize(64, 48));
    EXPECT_EQ(scene->shownItem(), scene->pictureItem());
    EXPECT_TRUE(scene->pictureItem()->isVisible());
    // The same half pixel on each side makes 65x49 out of 64x48.
    EXPECT_EQ(scene->sceneRect(), QRectF(0, 0, 65, 49));

    // The pane tool bar's buttons reach the window directly.
    scene->CompareSelectImage();
    EXPECT_EQ(host.compareImageMs, 10);
    EXPECT_EQ(host.compareClicks, 1);
    scene->CompareCaptureImage();
    EXPECT_EQ(host.compareCaptures, 1);
    scene->CompareSelectCamera();
    EXPECT_EQ(host.compareCameras, 1);
}

TEST_F(LiveScene, PageAreaCommands)
{
    auto scene = makeScene(1);
    host.mode = 0;
    // Page numbers count from 1, so page 1 uses ps[0].
    host.config.Info15 = 1;
    host.config.ps[0] = {0.25, 0.25, 0.5, 0.5};
    scene->ReCalVideoArea();
    // 0.25 of 2592 is 648 and 0.25 of 1944 is 486; half the frame is 1296x972. A QRect includes
    // its bottom right corner, which is therefore 648 + 1296 - 1 = 1943 and 486 + 972 - 1 = 1457.
    EXPECT_EQ(scene->videoArea(), QRect(QPoint(648, 486), QPoint(1943, 1457)));
    EXPECT_EQ(scene->sceneRect(), QRectF(0, 0, 1296, 972));
    host.rotation = -90;
    scene->ChangeVideoArea();
    // A quarter turn exchanges width and height, so 1296x972 becomes 972x1296.
    EXPECT_EQ(scene->sceneRect(), QRectF(0, 0, 972, 1296));
    EXPECT_GE(host.fits, 1);

    // Save: the drawn area becomes page rectangle 1; index 5 stores nothing.
    auto *area = new DiagramItem(DiagramItem::Rect, nullptr);
    // The scene takes ownership of the item, so the test must not delete it.
    scene->addItem(area);
    area->setPos(100, 50);
    area->itemWidth = 648;
    area->itemHeight = 486;
    scene->setAreaItem(area);
    host.selecting = true;
    scene->SavePagesize();
    // The expected value is divided in float and then widened, since the exact comparison would
    // fail against a division in double. Width and height need no such care: 648 / 2592 and 486 /
    // 1944 are exactly 0.25.
    EXPECT_EQ(host.config.ps[0].l, double(100.0f / 2592.0f));
    EXPECT_EQ(host.config.ps[0].t, double(50.0f / 1944.0f));
    EXPECT_EQ(host.config.ps[0].w, 0.25);
    EXPECT_EQ(host.config.ps[0].h, 0.25);
    EXPECT_FALSE(host.selecting);
    EXPECT_FALSE(area->isVisible());
    EXPECT_EQ(host.redefinitionsEnded, 1);

    host.config.Info15 = 5;
    const PageRect kept[4] = {host.config.ps[0], host.config.ps[1], host.config.ps[2], host.config.ps[3]};
    // The area is moved after the copies are taken, so a store into page 1 would turn its left
    // edge into 0 and be noticed.
    area->setPos(0, 0);
    scene->SavePagesize();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(host.config.ps[i], kept[i]);
}

TEST_F(LiveScene, TwoSidedPageOneKeepsTheLeftHalf)
{
    auto scene = makeScene(1);
    scene->startTwoSidedScan();
    EXPECT_TRUE(scene->isTwoSided());
    // An odd width tests the rounding: 1001 / 2 gives 500, so columns 0 to 499 are kept. The red
    // column 499 is the last of these, and a cut or an offset wrong by one pixel would lose or
    // move it.
    QImage image(1001, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 10; ++y)
        image.setPixel(499, y, qRgb(255, 0, 0));
    scene->CapturePage1(image);
    EXPECT_EQ(scene->page1Image().size(), QSize(500, 10));
    EXPECT_EQ(scene->page1Image().pixel(499, 0), qRgb(255, 0, 0));
    scene->endTwoSidedScan();
    EXPECT_FALSE(scene->isTwoSided());
    EXPECT_TRUE(scene->page1Image().isNull());

    scene->OCR_to_filename();
    scene->BCR_to_filename();
    // OCR asks for a name with false and BCR with true, in the order of the calls.
    EXPECT_EQ(host.namedBy, (std::vector<bool>{false, true}));
}

TEST_F(LiveScene, RecordingMarkBlinksByTheSecond)
{
    auto scene = makeScene(1);
    int second = 2;
    // Replaces the clock so that the test need not wait for real seconds. The variable is captured
    // by reference: assigning to it changes what the scene reads at its next paint.
    scene->setSecondsClock([&] { return second; });
    QImage target(16, 16, QImage::Format_RGB32);
    // render() paints into the image at once, without a view, so the host's marks can be compared
    // right after each call.
    auto paint = [&] {
        QPainter painter(&target);
        scene->render(&painter, QRectF(0, 0, 16, 16), QRectF(0, 0, 16, 16));
    };
    host.recording = true;
    host.mode = 6;
    scene->switchMode(presenter::CameraMode);
    paint();
    second = 3;
    paint();
    // The even second 2 asks for the lit mark and the odd second 3 for the dark one.
    EXPECT_EQ(host.marks, (std::vector<bool>{true, false}));
    host.recording = false;
    paint();
    EXPECT_EQ(host.marks.size(), 2u);
    host.recording = true;
    host.mode = 4;
    scene->switchMode(presenter::WhiteboardMode);
    paint();
    // A recording alone is not enough: in the whiteboard mode the paint adds no mark, so the count
    // stays at 2.
    EXPECT_EQ(host.marks.size(), 2u);
}

// An empty compare pane's bar shows its three buttons whole under the suite's
// style sheet: none waits behind an overflow arrow.
TEST_F(LiveScene, PaneBarShowsAllThreeButtonsUnderTheSuiteStyle)
{
    QFile style(QStringLiteral(":main.qss"));
    ASSERT_TRUE(style.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
    // The style sheet applies to the whole application, so it is taken off even when an ASSERT
    // returns early. Being declared before the scene and the view, this object is destroyed after
    // them.
    struct StyleOff {
        ~StyleOff() { qApp->setStyleSheet(QString()); }
    } styleOff;
    auto scene = makeScene(0);
    QGraphicsView view(scene.get());
    view.resize(900, 600);
    view.show();
    // A widget counts as visible only once its window is shown, and the buttons get their places
    // from the bar's layout, so the checks wait for the view.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 30000));
    scene->paneToolBar()->show();
    auto *bar = qobject_cast<QToolBar *>(scene->paneToolBar()->widget());
    ASSERT_NE(bar, nullptr);
    const QStringList names = {"compareLoadBtn", "compareCaptureSceneBtn", "compareCameraSceneBtn"};
    EXPECT_TRUE(waitFor([&] {
        for (const QString &name : names) {
            auto *button = bar->findChild<QToolButton *>(name);
            if (!button || !button->isVisible() || !bar->rect().contains(button->geometry()))
                return false;
        }
        // Qt gives this object name to the tool bar's overflow arrow. The arrow can exist while
        // hidden, so its visibility is what counts and not its presence.
        for (QWidget *arrow : bar->findChildren<QWidget *>(QStringLiteral("qt_toolbar_ext_button")))
            if (arrow->isVisible())
                return false;
        return true;
    })) << "bar " << bar->width() << " wants " << bar->sizeHint().width();
}

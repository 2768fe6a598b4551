// The window's capture wiring on the virtual camera: the page outline drawn
// over the live picture from the outline thread, the crop area cutting the
// saved page, the capture animation, and the second camera's capture button
// saving its still.
#include "WindowFixture.h"

#include "scanner/CaptureControls.h"
#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"
#include "scanner/QMyView.h"
#include "scanner/QSecCameraDialog.h"
#include "scanner/ThreadOutlineSource.h"

#include "scanner_core/FindLunKuoThread.h"

#include "presenter/DiagramItem.h"
#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"
#include "presenter/QShutterWin.h"
#include "presenter/ScannerAppConfig.h"

#include "suite_testsupport/Cameras.h"

#include <capture/VirtualCamera.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGraphicsView>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using scanner_test::saveGrab;
using scanner_test::waitFor;

namespace {

std::unique_ptr<MainWindow> liveWindow(WindowFixture &fx)
{
    auto w = fx.makeWindow();
    w->resize(1024, 768);
    w->show();
    if (!waitFor([&] { return w->cameraScene()->firstFrameShown; }, 20000))
        return nullptr;
    if (w->currentWorkMode() != scanner::ScanMode)
        qobject_cast<QPushButton *>(w->barWidget("scanModeButton"))->click();
    return w;
}

// A capture's flight to its thumbnail disables the capture actions until it
// lands: a user's next click waits for them.
bool triggerWhenEnabled(QAction *action)
{
    if (!action || !waitFor([&] { return action->isEnabled(); }, 20000))
        return false;
    action->trigger();
    return true;
}

// Waits until the scene has taken `frames` more frames (so it repainted).
bool moreFrames(DiagramScene *scene, int frames)
{
    const int from = scene->framesSinceOpen();
    return waitFor([&] { return scene->framesSinceOpen() >= from + frames; }, 20000);
}

int greenNear(const QImage &image, QPoint at, int radius)
{
    int n = 0;
    const QRect r = QRect(at - QPoint(radius, radius), QSize(2 * radius + 1, 2 * radius + 1)).intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > 200 && c.red() < 90 && c.blue() < 90)
                ++n;
        }
    return n;
}

// A left drag by the mouse over the view's viewport.
void dragOver(QWidget *viewport, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 6; ++i) {
        const QPoint at = from + (to - from) * i / 6;
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
}

}  // namespace

TEST(ScannerCaptureWiring, OutlineSourceFollowsTheThread)
{
    scanner::FindLunKuoThread thread;
    scanner::ThreadOutlineSource source(thread);
    // A white page on a dark desk.
    QImage frame(640, 480, QImage::Format_RGB888);
    frame.fill(QColor(30, 25, 20));
    for (int y = 100; y < 380; ++y)
        for (int x = 150; x < 500; ++x)
            frame.setPixelColor(x, y, Qt::white);
    QPoint corners[4];
    // A stopped thread keeps no frame and has no outline.
    source.takeFrame(frame);
    EXPECT_FALSE(source.outlineCorners(corners));
    for (const QPoint &p : corners)
        EXPECT_EQ(p, QPoint(0, 0));
    thread.startSearching();
    ASSERT_TRUE(waitFor([&] {
        source.takeFrame(frame);
        return source.outlineCorners(corners);
    }, 20000));
    EXPECT_NEAR(corners[0].x(), 150, 6);
    EXPECT_NEAR(corners[0].y(), 100, 6);
    EXPECT_NEAR(corners[2].x(), 499, 6);
    EXPECT_NEAR(corners[2].y(), 379, 6);
    thread.stopSearching(true);
    EXPECT_FALSE(source.outlineCorners(corners));
}

TEST(ScannerCaptureWiring, LivePageGetsItsOutlineDrawn)
{
    WindowFixture fx;
    {
        // Box removal after scanning: the outline shows over the live page.
        QSettings ini(scanner::AppConfig::defaultFilePath(), QSettings::IniFormat);
        ini.setValue("Config/Info18", true);
    }
    auto w = liveWindow(fx);
    ASSERT_TRUE(w);
    DiagramScene *scene = w->cameraScene();
    ASSERT_TRUE(w->outlineThread()->isRunning());
    // The thread finds the virtual page where the camera put it.
    QPoint corners[4];
    float angle = 0;
    QSize frame;
    ASSERT_TRUE(waitFor([&] {
        frame = scene->frameImage.size();
        return w->outlineThread()->outlineCorners(corners, &angle);
    }, 30000));
    const auto truth = capture::VirtualCamera::pageCorners(frame.width(), frame.height());
    const double diagonal = std::hypot(frame.width(), frame.height());
    for (int i = 0; i < 4; ++i) {
        double best = 1e9;
        for (const auto &t : truth)
            best = std::min(best, std::hypot(corners[i].x() - t[0], corners[i].y() - t[1]));
        EXPECT_LT(best, diagonal * 0.01) << corners[i].x() << "," << corners[i].y();
    }
    // Painted over the live picture: green at each corner, none in the middle.
    ASSERT_TRUE(moreFrames(scene, 3));
    const QImage shot = w->grab().toImage();
    EXPECT_FALSE(saveGrab(shot, "scanner_window_outline").isEmpty());
    QMyView *view = w->cameraView();
    auto inWindow = [&](QPointF scenePoint) {
        return view->viewport()->mapTo(w.get(), view->mapFromScene(scenePoint));
    };
    QPoint drawn[4];
    ASSERT_TRUE(w->outlineThread()->outlineCorners(drawn, &angle));
    for (const QPoint &corner : drawn)
        EXPECT_GT(greenNear(shot, inWindow(corner), 5), 8) << corner.x() << "," << corner.y();
    EXPECT_EQ(greenNear(shot, inWindow((drawn[0] + drawn[2]) / 2), 20), 0);

    // Without the switches no outline is drawn.
    scanner::AppConfig &config = const_cast<scanner::AppConfig &>(w->settingsRecord());
    config.Info18 = false;
    ASSERT_TRUE(moreFrames(scene, 3));
    const QImage plain = w->grab().toImage();
    for (const QPoint &corner : drawn)
        EXPECT_EQ(greenNear(plain, inWindow(corner), 5), 0);
}

// A page the folder refuses leaves the green outline on the live page: the
// outline the switches ask for stays, without a change of mode.
TEST(ScannerCaptureWiring, AFailedSaveLeavesTheOutlineOn)
{
    WindowFixture fx;
    {
        QSettings ini(scanner::AppConfig::defaultFilePath(), QSettings::IniFormat);
        ini.setValue("Config/Info18", true);
    }
    auto w = liveWindow(fx);
    ASSERT_TRUE(w);
    DiagramScene *scene = w->cameraScene();
    QPoint seen[4];
    // Painted (a grab paints the view) with the outline on it.
    auto outlineOnScreen = [&] {
        w->grab();
        return scene->shownOutline(seen);
    };
    ASSERT_TRUE(waitFor(outlineOnScreen, 30000));

    // The dated folder is taken by a file: the page cannot be saved.
    const QString folder = w->currentFolderPath();
    QDir(folder).removeRecursively();
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const int before = fx.prompter.messages().size();
    w->action("captureAct")->trigger();
    ASSERT_EQ(fx.prompter.messages().size(), before + 1);
    EXPECT_TRUE(fx.prompter.messages().last().text.startsWith("The page could not be saved:"));
    EXPECT_EQ(w->currentWorkMode(), scanner::ScanMode);
    EXPECT_FALSE(w->outlineThread()->stopRequested());
    ASSERT_TRUE(moreFrames(scene, 3));
    EXPECT_TRUE(waitFor(outlineOnScreen, 10000));
    // Green at the outline's corners in the window.
    const QImage shot = w->grab().toImage();
    QMyView *view = w->cameraView();
    int green = 0;
    for (const QPoint &corner : seen)
        green += greenNear(shot, view->viewport()->mapTo(w.get(), view->mapFromScene(QPointF(corner))), 5) > 8 ? 1 : 0;
    EXPECT_GE(green, 3);
    QFile::remove(folder);
}

TEST(ScannerCaptureWiring, CaptureSavesTheCropArea)
{
    WindowFixture fx;
    auto w = liveWindow(fx);
    ASSERT_TRUE(w);
    scanner::AppConfig &config = const_cast<scanner::AppConfig &>(w->settingsRecord());
    config.T2 = scanner::AppConfig::PngFormat;  // png keeps the pixels
    config.Info35 = 1;
    config.Info36 = 0;
    DiagramScene *scene = w->cameraScene();
    QMyView *view = w->cameraView();
    QWidget *viewport = view->viewport();
    const QSize frame = scene->frameImage.size();

    // "Select" and a drag over the live page: the crop rectangle.
    w->action("selectAct")->trigger();
    ASSERT_EQ(view->dragMode(), QGraphicsView::NoDrag);
    const QPoint from = view->mapFromScene(QPointF(frame.width() * 0.3, frame.height() * 0.25));
    const QPoint to = view->mapFromScene(QPointF(frame.width() * 0.7, frame.height() * 0.6));
    dragOver(viewport, from, to);
    DiagramItem *crop = scene->cropRectItem();
    ASSERT_NE(crop, nullptr);
    const QRect area(QPoint(int(crop->pos().x()), int(crop->pos().y())),
                     QSize(int(crop->itemWidth), int(crop->itemHeight)));
    ASSERT_GT(area.width(), 100);
    ASSERT_GT(area.height(), 100);

    w->action("captureAct")->trigger();
    const QString folder = w->currentFolderPath();
    const QString page = folder + "/Image00000.png";
    ASSERT_TRUE(QFile::exists(page)) << QDir(folder).entryList(QDir::Files).join(' ').toStdString();
    const QImage saved(page);
    EXPECT_EQ(saved.size(), area.size());
    // The saved page is that part of the frame: the page edge the camera drew
    // lies where it lies in the frame.
    const QImage shown = scene->frameImage;
    int differing = 0;
    for (int y = 0; y < saved.height(); y += 16)
        for (int x = 0; x < saved.width(); x += 16)
            if (std::abs(qGray(saved.pixel(x, y)) - qGray(shown.pixel(area.left() + x, area.top() + y))) > 60)
                ++differing;
    EXPECT_LT(differing, (saved.width() / 16 + 1) * (saved.height() / 16 + 1) / 20);

    // A rectangle moved partly beyond the frame is cut at its edges.
    crop->setPos(frame.width() - 200, frame.height() - 150);
    w->action("captureAct")->trigger();
    EXPECT_EQ(QImageReader(folder + "/Image00001.png").size(), QSize(200, 150));

    // A hidden rectangle (area selection off) leaves the frame whole.
    w->action("selectAct")->trigger();
    ASSERT_FALSE(crop->isVisible());
    w->action("captureAct")->trigger();
    EXPECT_EQ(QImageReader(folder + "/Image00002.png").size(), scene->frameImage.size());
}

TEST(ScannerCaptureWiring, CaptureFliesThePageToItsThumbnail)
{
    WindowFixture fx;
    auto w = liveWindow(fx);
    ASSERT_TRUE(w);
    scanner::AppConfig &config = const_cast<scanner::AppConfig &>(w->settingsRecord());
    config.T2 = scanner::AppConfig::PngFormat;
    config.Info35 = 1;
    config.Info36 = 0;
    DiagramScene *scene = w->cameraScene();
    QMyView *view = w->cameraView();
    auto *list = w->findChild<ImageListWin *>("imageList");
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitFor([&] { return list->view->isVisible(); }, 10000));
    ASSERT_FALSE(w->action("camera2Act")->isEnabled());  // no second camera
    EXPECT_EQ(w->findChild<presenter::QShutterWin *>("shutterWin"), nullptr);
    const QRect viewOnScreen(view->mapToGlobal(QPoint(0, 0)), view->size());

    // Where a flight ends: the thumbnail's place in the list, on the screen,
    // ten pixels further right and down.
    auto landingOf = [&](ImageThumbnail *thumb) {
        const QRect inView = list->view->mapFromScene(thumb->sceneBoundingRect()).boundingRect();
        return QRect(list->view->viewport()->mapToGlobal(inView.topLeft()) + QPoint(10, 10), inView.size());
    };
    auto checkFlight = [&](const QString &file, const QRect &start) {
        SCOPED_TRACE(file.toStdString());
        auto *shutter = w->findChild<presenter::QShutterWin *>("shutterWin");
        ASSERT_TRUE(shutter);
        ASSERT_FALSE(list->thumbnails.isEmpty());
        ImageThumbnail *thumb = list->thumbnails.last();
        EXPECT_EQ(thumb->GetFilePath(), file);
        EXPECT_TRUE(shutter->flying());
        EXPECT_TRUE(shutter->isVisible());
        EXPECT_EQ(shutter->stepsLeft(), 4);
        EXPECT_EQ(shutter->startRect(), start);
        EXPECT_EQ(shutter->geometry(), start);
        EXPECT_EQ(shutter->endRect(), landingOf(thumb));
        EXPECT_EQ(shutter->picture(), QImage(file).convertToFormat(shutter->picture().format()));
        // The capture actions wait for the landing.
        for (const QString &name : scanner::shutterCaptureControls())
            EXPECT_FALSE(w->action(name)->isEnabled()) << name.toStdString();
        ASSERT_TRUE(waitFor([&] { return !shutter->flying(); }, 20000));
        EXPECT_EQ(shutter->geometry(), QRect(-1, -1, 1, 1));
        EXPECT_TRUE(thumb->isVisible());
        for (const QString &name : scanner::shutterCaptureControls())
            EXPECT_EQ(w->action(name)->isEnabled(), name != QLatin1String("camera2Act")) << name.toStdString();
    };

    // The whole frame as the view shows it, zoomed out to lie well inside.
    view->zoomStep(false);
    view->zoomStep(false);
    w->action("captureAct")->trigger();
    const QString folder = w->currentFolderPath();
    QRect whole = view->mapFromScene(scene->sceneRect()).boundingRect();
    whole.moveTopLeft(view->viewport()->mapToGlobal(whole.topLeft()));
    ASSERT_TRUE(viewOnScreen.contains(whole));
    checkFlight(folder + "/Image00000.png", whole);

    // Zoomed in beyond the view: the flight starts from the view itself.
    for (int i = 0; i < 6; ++i)
        view->zoomStep(true);
    w->action("captureAct")->trigger();
    checkFlight(folder + "/Image00001.png", viewOnScreen);
    w->FitToView();

    // A crop area starts from its own rectangle.
    w->action("selectAct")->trigger();
    const QSize frame = scene->frameImage.size();
    dragOver(view->viewport(), view->mapFromScene(QPointF(frame.width() * 0.3, frame.height() * 0.25)),
             view->mapFromScene(QPointF(frame.width() * 0.7, frame.height() * 0.6)));
    DiagramItem *crop = scene->cropRectItem();
    ASSERT_NE(crop, nullptr);
    const QRectF area(QPointF(int(crop->pos().x()), int(crop->pos().y())),
                      QSizeF(int(crop->itemWidth), int(crop->itemHeight)));
    QRect cropStart = view->mapFromScene(area).boundingRect();
    cropStart.moveTopLeft(view->viewport()->mapToGlobal(cropStart.topLeft()));
    w->action("captureAct")->trigger();
    checkFlight(folder + "/Image00002.png", cropStart);
    EXPECT_TRUE(fx.prompter.messages().isEmpty());

    // A window closed during a flight takes the animation with it.
    w->action("selectAct")->trigger();
    w->action("captureAct")->trigger();
    QPointer<presenter::QShutterWin> shutter = w->findChild<presenter::QShutterWin *>("shutterWin");
    ASSERT_TRUE(shutter && shutter->flying());
    w.reset();
    EXPECT_TRUE(shutter.isNull());
}

TEST(ScannerCaptureWiring, SecondCameraButtonSavesItsStill)
{
    WindowFixture fx;
    scanner_test::configureCameras(2);
    struct Reset {
        ~Reset() { capture::VirtualCamera::resetToDefault(); }
    } reset;
    auto w = liveWindow(fx);
    ASSERT_TRUE(w);
    DiagramScene *scene = w->cameraScene();
    auto *imageList = w->findChild<ImageListWin *>("imageList");
    ASSERT_NE(imageList, nullptr);
    const int before = imageList->thumbnails.size();
    QAction *camera2 = w->action("camera2Act");
    ASSERT_TRUE(waitFor([&] { return camera2->isEnabled(); }, 10000));
    camera2->trigger();
    QSecCameraDialog &second = scene->secondCameraWindow();
    ASSERT_TRUE(waitFor([&] { return second.isVisible() && !second.image().isNull(); }, 20000));
    const QSize size = second.image().size();

    // The first click shows the button, the second one captures.
    const QPoint button(second.width() / 2, second.height() - 53 + 24);
    QTest::mouseClick(&second, Qt::LeftButton, Qt::NoModifier, button);
    const QString folder = w->currentFolderPath();
    EXPECT_TRUE(QDir(folder).entryList({"Sec*.jpg"}, QDir::Files).isEmpty());
    QTest::mouseClick(&second, Qt::LeftButton, Qt::NoModifier, button);
    QStringList stills = QDir(folder).entryList({"Sec*.jpg"}, QDir::Files);
    ASSERT_EQ(stills.size(), 1);
    EXPECT_TRUE(QRegularExpression("^Sec[0-9]{6}\\.jpg$").match(stills.first()).hasMatch()) << stills.first().toStdString();
    EXPECT_EQ(QImageReader(folder + "/" + stills.first()).size(), size);
    EXPECT_EQ(imageList->thumbnails.size(), before + 1);
    EXPECT_EQ(w->currentImageFile(), folder + "/" + stills.first());
    const QString status = qobject_cast<QLabel *>(w->barWidget("statusLabel"))->text();
    EXPECT_TRUE(status.endsWith(QStringLiteral("   %1 X %2 Pixels      ").arg(size.width()).arg(size.height())))
        << status.toStdString();

    // A second still in the same second gets a free name, never the first's.
    QTest::mouseClick(&second, Qt::LeftButton, Qt::NoModifier, button);
    stills = QDir(folder).entryList({"Sec*.jpg"}, QDir::Files);
    EXPECT_EQ(stills.size(), 2);
    EXPECT_TRUE(fx.prompter.messages().isEmpty());
    ASSERT_TRUE(triggerWhenEnabled(camera2));
    EXPECT_FALSE(second.isVisible());
}

TEST(ScannerCaptureWiring, EditModeShowsTheLastPage)
{
    WindowFixture fx;
    auto w = liveWindow(fx);
    ASSERT_TRUE(w);
    scanner::AppConfig &config = const_cast<scanner::AppConfig &>(w->settingsRecord());
    config.T2 = scanner::AppConfig::PngFormat;
    config.Info35 = 1;
    config.Info36 = 0;
    DiagramScene *scene = w->cameraScene();
    // Two pages, the second a grey one: edit mode opens on it.
    w->action("captureAct")->trigger();
    ASSERT_TRUE(triggerWhenEnabled(w->action("grayScanAct")));
    const QString last = w->currentFolderPath() + "/Image00001.png";
    ASSERT_TRUE(QFile::exists(last));
    auto *edit = qobject_cast<QPushButton *>(w->barWidget("editModeButton"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(waitFor([&] { return edit->isEnabled(); }, 5000));
    edit->click();
    ASSERT_EQ(w->currentWorkMode(), scanner::EditMode);
    ASSERT_TRUE(waitFor([&] { return scene->picture.size() == QImage(last).size(); }, 5000))
        << scene->picture.width() << "x" << scene->picture.height();
    EXPECT_EQ(scene->sceneRect().size().toSize(), QImage(last).size());
    EXPECT_TRUE(scene->picture.toImage().isGrayscale());
    EXPECT_EQ(w->currentImageFile(), last);
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_window_edit_last_page").isEmpty());

    // Back to scan mode, a third page, and manage mode shows that one.
    qobject_cast<QPushButton *>(w->barWidget("scanModeButton"))->click();
    ASSERT_TRUE(waitFor([&] { return scene->firstFrameShown && w->action("colorScanAct")->isEnabled(); }, 20000));
    w->action("colorScanAct")->trigger();
    const QString third = w->currentFolderPath() + "/Image00002.png";
    ASSERT_TRUE(QFile::exists(third));
    qobject_cast<QPushButton *>(w->barWidget("manageModeButton"))->click();
    ASSERT_EQ(w->currentWorkMode(), scanner::ManageMode);
    EXPECT_EQ(w->currentImageFile().toStdString(), third.toStdString());
}

namespace {

// The mean height of the virtual page's blue title bar in a frame, as a
// fraction of the frame's height (-1 without one).
double blueBarHeight(const QImage &frame)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < frame.height(); y += 4)
        for (int x = 0; x < frame.width(); x += 4) {
            const QColor c = frame.pixelColor(x, y);
            if (c.blue() > 120 && c.red() < 80 && c.green() < 110) {
                sum += y;
                ++n;
            }
        }
    return n ? sum / n / frame.height() : -1;
}

}  // namespace

TEST(ScannerCaptureWiring, TurningTheLiveSceneTurnsTheFrameNotTheView)
{
    WindowFixture fx;
    auto w = liveWindow(fx);
    ASSERT_TRUE(w);
    DiagramScene *scene = w->cameraScene();
    const QSize upright = scene->frameImage.size();
    ASSERT_FALSE(upright.isEmpty());
    EXPECT_LT(blueBarHeight(scene->frameImage), 0.5);  // the title near the top

    auto turned = [&](QSize size) {
        return waitFor([&] { return scene->frameImage.size() == size; }, 20000);
    };
    w->action("turnRightAct")->trigger();
    EXPECT_EQ(scene->sceneRect().size().toSize(), upright.transposed());
    ASSERT_TRUE(turned(upright.transposed()));
    EXPECT_FALSE(w->cameraView()->transform().isRotating());

    w->action("turnRightAct")->trigger();  // 180
    ASSERT_TRUE(turned(upright));
    EXPECT_EQ(scene->sceneRect().size().toSize(), upright);
    ASSERT_TRUE(waitFor([&] { return blueBarHeight(scene->frameImage) > 0.5; }, 20000));

    w->action("turnRightAct")->trigger();  // -90
    ASSERT_TRUE(turned(upright.transposed()));
    w->action("turnRightAct")->trigger();  // 0
    ASSERT_TRUE(turned(upright));
    ASSERT_TRUE(waitFor([&] { return blueBarHeight(scene->frameImage) < 0.5; }, 20000));

    // Two turns left: upside down again; a capture saves the page as shown.
    w->action("turnLeftAct")->trigger();
    ASSERT_TRUE(turned(upright.transposed()));
    w->action("turnLeftAct")->trigger();
    ASSERT_TRUE(turned(upright));
    ASSERT_TRUE(waitFor([&] { return blueBarHeight(scene->frameImage) > 0.5; }, 20000));
    EXPECT_FALSE(w->cameraView()->transform().isRotating());
    scanner::AppConfig &config = const_cast<scanner::AppConfig &>(w->settingsRecord());
    config.T2 = scanner::AppConfig::PngFormat;
    w->action("captureAct")->trigger();
    const QImage page(w->currentImageFile());
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(blueBarHeight(page), 0.5);
}

namespace {

int redPixels(const QImage &image, const QRect &rect)
{
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                ++n;
        }
    return n;
}

}  // namespace

TEST(ScannerCaptureWiring, PictureInPictureWithItsDateStamp)
{
    WindowFixture fx;
    scanner_test::configureCameras(2);
    struct Reset {
        ~Reset() { capture::VirtualCamera::resetToDefault(); }
    } reset;
    auto w = liveWindow(fx);
    ASSERT_TRUE(w);
    scanner::AppConfig &config = const_cast<scanner::AppConfig &>(w->settingsRecord());
    config.T2 = scanner::AppConfig::PngFormat;
    config.Info35 = 1;
    config.Info36 = 0;
    ASSERT_TRUE(config.Info38);  // the watermark switch also stamps the date
    DiagramScene *scene = w->cameraScene();
    QMyView *view = w->cameraView();
    const QSize frame = scene->frameImage.size();

    // A page without the second camera: nothing red in its top-left quarter.
    w->action("captureAct")->trigger();
    const QString folder = w->currentFolderPath();
    const QImage plain(folder + "/Image00000.png");
    ASSERT_EQ(plain.size(), frame);

    QAction *camera2 = w->action("camera2Act");
    ASSERT_TRUE(waitFor([&] { return camera2->isEnabled(); }, 10000));
    camera2->trigger();
    QSecCameraDialog &second = scene->secondCameraWindow();
    ASSERT_TRUE(waitFor([&] { return second.isVisible() && !second.image().isNull(); }, 20000));
    // The window over the view's top-left part of the page.
    const QPoint at = view->viewport()->mapToGlobal(view->mapFromScene(QPointF(frame.width() * 0.1, frame.height() * 0.1)));
    second.move(at);
    second.resize(320, 240);
    ASSERT_TRUE(waitFor([&] { return second.pos() == at && second.size() == QSize(320, 240); }, 5000));
    const QRect onView = second.geometry().translated(-(view->mapToGlobal(QPoint(0, 0)) + QPoint(1, 1)));
    const QRect inScene = view->mapToScene(onView).boundingRect().toRect();
    ASSERT_TRUE(QRect(QPoint(0, 0), frame).contains(inScene));

    w->action("captureAct")->trigger();
    const QImage pip(folder + "/Image00001.png");
    ASSERT_EQ(pip.size(), frame);
    EXPECT_FALSE(saveGrab(pip, "scanner_picture_in_picture_page").isEmpty());
    // The date stamp's red letters at the top of the pasted picture.
    const QRect stampArea(inScene.topLeft(), QSize(inScene.width(), inScene.height() / 4));
    EXPECT_GT(redPixels(pip, stampArea), 20);
    EXPECT_EQ(redPixels(plain, stampArea), 0);
    // Outside the window's rectangle the page is the plain camera picture.
    const QRect away(QPoint(frame.width() * 3 / 4, frame.height() * 3 / 4), QSize(40, 40));
    int differing = 0;
    for (int y = away.top(); y <= away.bottom(); y += 4)
        for (int x = away.left(); x <= away.right(); x += 4)
            if (std::abs(qGray(pip.pixel(x, y)) - qGray(plain.pixel(x, y))) > 40)
                ++differing;
    EXPECT_LT(differing, 5);

    // Without the watermark switch: the picture without a stamp.
    config.Info38 = false;
    w->action("captureAct")->trigger();
    EXPECT_EQ(redPixels(QImage(folder + "/Image00002.png"), stampArea), 0);
    ASSERT_TRUE(triggerWhenEnabled(camera2));
}

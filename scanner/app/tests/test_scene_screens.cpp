// The camera scene in the scanner's window on a real X display with a window
// manager: the live page with its green outline, and a road by mouse and keys
// through the crop area, the second camera's window and the view recorder.
#include "WindowFixture.h"

#include "scanner_testsupport/ShownWindow.h"

#include "SceneFixture.h"

#include "scanner/DiagramScene.h"
#include "scanner/OptionDlg.h"
#include "scanner/SystemSetting.h"
#include "scanner/QMyView.h"
#include "scanner/QSecCameraDialog.h"

#include "scanner_core/FindLunKuoThread.h"

#include "presenter/DiagramItem.h"
#include "presenter/ScannerAppConfig.h"
#include "presenter/WorkModes.h"

#include "suite_testsupport/Cameras.h"
#include "suite_testsupport/RecordingTestSupport.h"

#include "capture/VirtualCamera.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cmath>

using scanner_test::clickAction;
using scanner_test::clickVisible;
using scanner_test::saveGrab;
using scanner_test::waitFor;

namespace {

std::unique_ptr<MainWindow> startWindow(WindowFixture &fx)
{
    auto w = fx.makeWindow();
    if (!scanner_test::showMaximisedLive(w.get()))
        return nullptr;
    if (!scanner_test::waitForRepaint(w.get()))
        return nullptr;
    return w;
}

// A drag by the mouse on a visible widget: the press point must not be
// covered by anything else.
bool dragOn(QWidget *widget, QPoint from, QPoint to, int steps = 6)
{
    const QPoint global = widget->mapToGlobal(from);
    if (QApplication::widgetAt(global) != widget)
        return false;
    QCursor::setPos(global);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        QCursor::setPos(widget->mapToGlobal(at));
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
    return true;
}

// Pixels of a colour (within a tolerance) in a rectangle of a picture.
int countNear(const QImage &image, const QRect &rect, QColor colour, int tolerance = 40)
{
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance
                && std::abs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// A drag that moves a window by `delta`: the pointer's screen points are
// fixed, each event's local point follows the window as it moves.
bool dragWindow(QWidget *window, QPoint from, QPoint delta, int steps = 6)
{
    // Nothing (a capture's flight, a tool tip) may lie over the press point.
    if (!waitFor([&] { return QApplication::widgetAt(window->mapToGlobal(from)) == window; }, 30000))
        return false;
    const QPoint start = window->mapToGlobal(from);
    QCursor::setPos(start);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i) {
        const QPoint global = start + delta * i / steps;
        QCursor::setPos(global);
        const QPoint local = window->mapFromGlobal(global);
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &move);
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(start + delta));
    return true;
}

// One notch of the mouse wheel over a widget (away from the user: zoom in).
void wheelOn(QWidget *widget, QPoint at, bool away)
{
    QCursor::setPos(widget->mapToGlobal(at));
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, away ? 120 : -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

QPoint inWindowOf(MainWindow &w, QPoint viewportPoint)
{
    return w.cameraView()->viewport()->mapTo(&w, viewportPoint);
}

}  // namespace

class SceneScreens : public ScreenWindowTest {};

TEST_F(SceneScreens, LiveViewWithTheGreenPageOutline)
{
    {
        // Box removal after scanning: the outline shows over the live page.
        QSettings ini(scanner::AppConfig::defaultFilePath(), QSettings::IniFormat);
        ini.setValue("Config/Info18", true);
    }
    auto w = startWindow(fx);
    ASSERT_TRUE(w);
    // The window's own outline thread finds the virtual page.
    DiagramScene *scene = w->cameraScene();
    QPoint corners[4];
    float angle = 0;
    ASSERT_TRUE(waitFor([&] { return w->outlineThread()->outlineCorners(corners, &angle); }, 30000));
    const QSize frame = scene->frameImage.size();
    const auto truth = capture::VirtualCamera::pageCorners(frame.width(), frame.height());
    for (int i = 0; i < 4; ++i) {
        double best = 1e9;
        for (const auto &t : truth)
            best = std::min(best, std::hypot(corners[i].x() - t[0], corners[i].y() - t[1]));
        EXPECT_LT(best, std::hypot(frame.width(), frame.height()) * 0.01) << corners[i].x() << "," << corners[i].y();
    }
    const int frames = scene->framesSinceOpen();
    ASSERT_TRUE(waitFor([&] { return scene->framesSinceOpen() >= frames + 3; }, 30000));
    ASSERT_TRUE(w->outlineThread()->outlineCorners(corners, &angle));
    const QImage shot = w->grab().toImage();
    EXPECT_FALSE(saveGrab(shot, "scanner_scene_outline").isEmpty());
    QMyView *view = w->cameraView();
    for (const QPoint &corner : corners) {
        const QPoint at = inWindowOf(*w, view->mapFromScene(corner));
        EXPECT_GT(countNear(shot, QRect(at - QPoint(6, 6), QSize(13, 13)), QColor(0, 255, 0)), 10)
            << corner.x() << "," << corner.y();
    }
    // No green away from the outline: the page's centre.
    const QPoint centre = inWindowOf(*w, view->mapFromScene((corners[0] + corners[2]) / 2));
    EXPECT_EQ(countNear(shot, QRect(centre - QPoint(20, 20), QSize(41, 41)), QColor(0, 255, 0)), 0);
    // The scene keeps the outline it drew, for the cut after a capture.
    QPoint drawn[4];
    ASSERT_TRUE(scene->shownOutline(drawn));
    for (const QPoint &corner : drawn) {
        double best = 1e9;
        for (const auto &t : truth)
            best = std::min(best, std::hypot(corner.x() - t[0], corner.y() - t[1]));
        EXPECT_LT(best, std::hypot(frame.width(), frame.height()) * 0.01) << corner.x() << "," << corner.y();
    }
}

TEST_F(SceneScreens, ClickOnlyRoadThroughCropAreaSecondCameraAndRecorder)
{
    scanner_test::configureCameras(2);
    struct Reset {
        ~Reset() { capture::VirtualCamera::resetToDefault(); }
    } reset;
    auto w = startWindow(fx);
    ASSERT_TRUE(w);
    DiagramScene *scene = w->cameraScene();
    QMyView *view = w->cameraView();
    QWidget *viewport = view->viewport();
    auto *mainBar = w->findChild<QToolBar *>("mainToolBar");
    ASSERT_NE(mainBar, nullptr);
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_scene_live").isEmpty());

    // "Select", then a drag over the live page draws the crop rectangle.
    ASSERT_TRUE(clickAction(mainBar, w->action("selectAct")));
    EXPECT_EQ(view->dragMode(), QGraphicsView::NoDrag);
    const QPoint from = viewport->rect().center() - QPoint(150, 100);
    const QPoint to = viewport->rect().center() + QPoint(150, 100);
    ASSERT_TRUE(dragOn(viewport, from, to));
    DiagramItem *crop = scene->cropRectItem();
    ASSERT_NE(crop, nullptr);
    const QRectF drawn = view->mapToScene(QRect(from, to)).boundingRect();
    EXPECT_NEAR(crop->pos().x(), drawn.left(), 2);
    EXPECT_NEAR(crop->itemWidth, drawn.width(), 3);
    EXPECT_EQ(view->dragMode(), QGraphicsView::ScrollHandDrag);
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    QImage shot = w->grab().toImage();
    EXPECT_FALSE(saveGrab(shot, "scanner_scene_crop").isEmpty());
    const QPoint topEdge = inWindowOf(*w, QPoint((from.x() + to.x()) / 2, from.y()));
    EXPECT_GT(countNear(shot, QRect(topEdge - QPoint(30, 3), QSize(61, 7)), QColor(Qt::darkYellow), 50), 5);

    // A click selects it; its bottom-right handle drags it larger.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, view->mapFromScene(crop->mapToScene(
                                                                      QPointF(crop->itemWidth / 2, 2))));
    ASSERT_TRUE(waitFor([&] { return crop->isSelected(); }, 30000));
    ASSERT_TRUE(scanner_test::waitForRepaint(viewport));
    const double widthBefore = crop->itemWidth;
    const double heightBefore = crop->itemHeight;
    const QPoint handle = view->mapFromScene(crop->mapToScene(QPointF(crop->itemWidth, crop->itemHeight)));
    ASSERT_TRUE(dragOn(viewport, handle, handle + QPoint(60, 40)));
    EXPECT_GT(crop->itemWidth, widthBefore + 20);
    EXPECT_GT(crop->itemHeight, heightBefore + 10);
    EXPECT_EQ(scene->cropRectItem(), crop);
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_scene_crop_resized").isEmpty());

    // The wheel over the picture: five notches in are 1.2^5, the crop pen
    // thins with the zoom; five out come back.
    const double fitted = view->zoomFactor();
    const QPoint middle = viewport->rect().center();
    for (int i = 0; i < 5; ++i)
        wheelOn(viewport, middle, true);
    EXPECT_NEAR(view->zoomFactor(), fitted * std::pow(1.2, 5), 1e-9);
    EXPECT_NEAR(crop->lineWidth, std::max(0.5, crop->baseLineWidth + 1.0 / view->zoomFactor()), 1e-9);
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_scene_wheel_zoomed").isEmpty());
    for (int i = 0; i < 5; ++i)
        wheelOn(viewport, middle, false);
    EXPECT_NEAR(view->zoomFactor(), fitted, 1e-9);

    // "Select" again and a click without a drag removes the rectangle.
    ASSERT_TRUE(clickAction(mainBar, w->action("selectAct")));  // off
    ASSERT_TRUE(clickAction(mainBar, w->action("selectAct")));  // on
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, viewport->rect().center() + QPoint(0, 140));
    EXPECT_EQ(scene->cropRectItem(), nullptr);
    ASSERT_TRUE(clickAction(mainBar, w->action("selectAct")));  // off

    // "Camera2": the second camera's window; a corner drag stops at 160 x 120.
    ASSERT_TRUE(clickAction(mainBar, w->action("camera2Act")));
    QSecCameraDialog &second = scene->secondCameraWindow();
    ASSERT_TRUE(waitFor([&] { return second.isVisible() && !second.image().isNull(); }, 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second, 30000));
    second.activateWindow();
    waitFor([&] { return second.isActiveWindow(); }, 30000);
    const QPoint corner(second.width() - 5, second.height() - 5);
    ASSERT_TRUE(dragOn(&second, corner, corner - QPoint(1000, 1000)));
    ASSERT_TRUE(waitFor([&] { return second.size() == QSize(160, 120); }, 30000)) << second.width() << "x"
                                                                                 << second.height();
    QTest::qWait(500);  // the window manager has had its say
    EXPECT_EQ(second.size(), QSize(160, 120));
    // The capture button answers after a first click into the window.
    QSignalSpy captures(scene, &DiagramScene::secondCameraCaptureRequested);
    const QPoint button(second.width() / 2, second.height() - 53 + 24);
    QTest::mouseClick(&second, Qt::LeftButton, Qt::NoModifier, button);
    EXPECT_EQ(captures.count(), 0);
    QTest::mouseClick(&second, Qt::LeftButton, Qt::NoModifier, button);
    EXPECT_EQ(captures.count(), 1);
    // A drag inside it (away from the corners and the button) moves it.
    const QPoint placed = second.pos();
    ASSERT_TRUE(dragWindow(&second, QPoint(40, 30), QPoint(200, 150)));
    ASSERT_TRUE(waitFor([&] { return second.pos() == placed + QPoint(200, 150); }, 30000))
        << second.x() << "," << second.y() << " from " << placed.x() << "," << placed.y();
    EXPECT_EQ(second.size(), QSize(160, 120));
    // The whole screen: the second camera's window floats over the main one
    // (once the uncovered part of the main window has repainted).
    const QRect onScreen = second.frameGeometry();
    const QImage screen = scanner_test::screenWhen([&](const QImage &shot) {
        return countNear(shot, QRect(onScreen.topLeft(), QSize(16, 16)), QColor(Qt::blue), 60) > 10;
    });
    EXPECT_FALSE(saveGrab(screen, "scanner_scene_second_camera").isEmpty());
    EXPECT_GT(countNear(screen, QRect(onScreen.topLeft(), QSize(16, 16)), QColor(Qt::blue), 60), 10);
    w->activateWindow();
    ASSERT_TRUE(clickAction(mainBar, w->action("camera2Act")));
    EXPECT_FALSE(second.isVisible());

    // "Start Record", two seconds, and again to stop: an 8-frame-a-second file.
    ASSERT_TRUE(waitFor([&] { return w->action("startRecordAct")->isEnabled(); }, 30000));
    ASSERT_TRUE(clickAction(mainBar, w->action("startRecordAct")));
    ASSERT_TRUE(scene->isRecording());
    QElapsedTimer clock;
    clock.start();
    const QSize recorded = scene->mainResolution;
    ASSERT_TRUE(waitFor([&] { return w->action("startRecordAct")->text() == "Recording"; }, 30000));
    ASSERT_TRUE(waitFor([&] { return scene->firstFrameShown; }, 30000));
    // The recorded frames a second show in the status bar.
    QLabel *rate = nullptr;
    ASSERT_TRUE(waitFor([&] {
        rate = qobject_cast<QLabel *>(w->barWidget("frameRateLabel"));
        return rate && rate->isVisible() && rate->text().endsWith(" fps");
    }, 10000));
    bool number = false;
    EXPECT_GT(rate->text().section(' ', 0, 0).toDouble(&number), 0.0);
    EXPECT_TRUE(number) << rate->text().toStdString();
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_scene_recording").isEmpty());
    QTest::qWait(int(std::max<qint64>(0, 2000 - clock.elapsed())));
    const qint64 elapsed = clock.elapsed();
    ASSERT_TRUE(clickAction(mainBar, w->action("startRecordAct")));
    EXPECT_FALSE(scene->isRecording());
    ASSERT_TRUE(waitFor([&] { return !scene->lastRecordPath().isEmpty(); }, 20000));
    const auto streams = rectest::probe(scene->lastRecordPath());
    const rectest::ProbedStream video = rectest::streamOf(streams, "video");
    EXPECT_EQ(QSize(video.width, video.height), recorded);
    EXPECT_EQ(video.frameRate, "8/1");
    EXPECT_GE(video.frames, int(elapsed * 8 / 1000) - 3);
    EXPECT_LE(video.frames, int(elapsed * 8 / 1000) + 6);  // the click's own time counts too
    EXPECT_EQ(w->action("startRecordAct")->text(), "Start Record");
    EXPECT_FALSE(rate->isVisible());
    // The file shows the live page, not a blank picture.
    const std::vector<QImage> frames = rectest::decodeFrames(scene->lastRecordPath(), video.width, video.height);
    ASSERT_FALSE(frames.empty());
    int lo = 255, hi = 0;
    for (int y = 0; y < frames.back().height(); y += 8)
        for (int x = 0; x < frames.back().width(); x += 8) {
            lo = std::min(lo, qGray(frames.back().pixel(x, y)));
            hi = std::max(hi, qGray(frames.back().pixel(x, y)));
        }
    EXPECT_GT(hi - lo, 100);
    EXPECT_FALSE(saveGrab(frames.back(), "scanner_scene_recorded_frame").isEmpty());

    // "Turn Right", then a recording stands upright: 960 wide, 1280 high.
    auto *side = w->findChild<QToolBar *>("sideToolBar");
    ASSERT_NE(side, nullptr);
    ASSERT_TRUE(waitFor([&] { return scene->firstFrameShown && w->action("startRecordAct")->isEnabled(); }, 30000));
    const QSize shownBefore = scene->frameImage.size();
    ASSERT_TRUE(clickAction(side, w->action("turnRightAct")));
    ASSERT_TRUE(waitFor([&] { return scene->frameImage.size() == shownBefore.transposed(); }, 30000));
    ASSERT_TRUE(clickAction(mainBar, w->action("startRecordAct")));
    ASSERT_TRUE(scene->isRecording());
    clock.restart();
    ASSERT_TRUE(waitFor([&] { return scene->firstFrameShown; }, 30000));
    EXPECT_EQ(scene->frameImage.size(), recorded.transposed());
    QTest::qWait(int(std::max<qint64>(0, 2000 - clock.elapsed())));
    const qint64 turnedElapsed = clock.elapsed();
    const QImage shownTurned = scene->frameImage.convertToFormat(QImage::Format_RGB888);
    ASSERT_TRUE(clickAction(mainBar, w->action("startRecordAct")));
    EXPECT_FALSE(scene->isRecording());
    const QString turnedPath = scene->lastRecordPath();
    const rectest::ProbedStream turned = rectest::streamOf(rectest::probe(turnedPath), "video");
    EXPECT_EQ(QSize(turned.width, turned.height), recorded.transposed());
    EXPECT_EQ(turned.frameRate, "8/1");
    EXPECT_GE(turned.frames, int(turnedElapsed * 8 / 1000) - 3);
    EXPECT_LE(turned.frames, int(turnedElapsed * 8 / 1000) + 6);
    const std::vector<QImage> upright = rectest::decodeFrames(turnedPath, turned.width, turned.height);
    ASSERT_FALSE(upright.empty());
    // The file shows the page as the view does (only the desk's counter and
    // the compression differ), not upside down.
    ASSERT_EQ(upright.back().size(), shownTurned.size());
    EXPECT_GT(rectest::psnr(upright.back(), shownTurned), 25.0);
    EXPECT_LT(rectest::psnr(upright.back(), shownTurned.mirrored(true, true)), 20.0);
    EXPECT_FALSE(saveGrab(upright.back(), "scanner_scene_recorded_turned_frame").isEmpty());
    ASSERT_TRUE(waitFor([&] { return scene->firstFrameShown; }, 30000));
    EXPECT_EQ(scene->frameImage.size(), shownBefore.transposed());
    ASSERT_TRUE(clickAction(side, w->action("turnLeftAct")));
    EXPECT_TRUE(waitFor([&] { return scene->frameImage.size() == shownBefore; }, 30000));
    w->close();
}

namespace {

// Clicks a menu entry of the open popup menu by its text.
bool clickMenuEntry(const QString &text)
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    for (QAction *a : menu->actions())
        if (a->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
            return true;
        }
    return false;
}

}  // namespace

TEST_F(SceneScreens, RedefiningThePaperAreaByDragAndSaveArea)
{
    auto w = startWindow(fx);
    ASSERT_TRUE(w);
    DiagramScene *scene = w->cameraScene();
    auto *mainBar = w->findChild<QToolBar *>("mainToolBar");
    scanner::OptionDlg *dialog = w->optionsDialog();
    ASSERT_NE(dialog, nullptr);

    // Scan Settings: paper size "A5" and its "Redefine" button.
    bool chosen = false;
    QString stuck;  // the step that did not come, for the failure message
    QTimer::singleShot(0, [&] {
        if (!waitFor([&] { return dialog->isVisible() && QTest::qWaitForWindowExposed(dialog, 30000); }, 15000)) {
            stuck = "the settings dialog";
            return;
        }
        scanner_test::waitForRepaint(dialog);
        QComboBox *size = dialog->panel()->pageSizeCombo;
        // The list is opened and A5 clicked; on a loaded machine a click can
        // land while the list still settles, so the two steps are tried again.
        bool listShown = false;
        for (int attempt = 0; attempt < 5 && size->currentIndex() != 2; ++attempt) {
            QWidget *popup = nullptr;
            if (!QApplication::activePopupWidget() && !clickVisible(size))
                continue;
            if (!waitFor([&] {
                    popup = QApplication::activePopupWidget();
                    return popup && popup->windowHandle() && popup->windowHandle()->isExposed();
                }, 10000))
                continue;
            listShown = true;
            QTest::qWait(QApplication::doubleClickInterval() + 100);
            auto *list = popup->findChild<QAbstractItemView *>();
            if (!list)
                continue;
            const QRect a5 = list->visualRect(list->model()->index(2, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, a5.center());
            waitFor([&] { return size->currentIndex() == 2 || !QApplication::activePopupWidget(); }, 5000);
        }
        if (!listShown) {
            stuck = "the paper size list";
            dialog->reject();
            return;
        }
        if (!waitFor([&] { return size->currentIndex() == 2 && !QApplication::activePopupWidget(); }, 30000)) {
            stuck = QStringLiteral("choosing A5 (index %1)").arg(size->currentIndex());
            dialog->reject();
            return;
        }
        chosen = clickVisible(dialog->panel()->redefineButton);
        if (!chosen) {
            stuck = "the Redefine button";
            dialog->reject();
        }
    });
    ASSERT_TRUE(clickAction(mainBar, w->action("scanSettingsAct")));
    ASSERT_TRUE(chosen) << stuck.toStdString();
    ASSERT_TRUE(waitFor([&] { return w->isFullScreen() && scene->firstFrameShown; }, 30000));
    QMyView *view = w->cameraView();
    QWidget *viewport = view->viewport();
    ASSERT_TRUE(waitFor([&] { return QTest::qWaitForWindowExposed(w.get(), 30000) && viewport->isVisible(); }, 30000));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    // The whole frame shows while the area is redefined; a drag draws it.
    EXPECT_EQ(scene->videoArea.size(), scene->mainResolution);
    EXPECT_EQ(view->dragMode(), QGraphicsView::NoDrag);

    // First a rectangle that is cancelled: "Cancel" of the right-click menu
    // keeps the stored area and brings the settings back, where "Redefine"
    // starts again.
    const PageRect kept = w->settingsRecord().ps[1];
    ASSERT_TRUE(dragOn(viewport, view->mapFromScene(QPointF(40, 40)), view->mapFromScene(QPointF(400, 300))));
    ASSERT_NE(scene->cropRectItem(), nullptr);
    bool cancelled = false;
    QTimer::singleShot(0, [&] {
        if (!waitFor([] { return QApplication::activePopupWidget() != nullptr; }, 30000))
            return;
        scanner_test::waitForRepaint(QApplication::activePopupWidget());
        if (!clickMenuEntry("Cancel"))
            QApplication::activePopupWidget()->close();
    });
    QTimer again;
    again.setInterval(100);
    QObject::connect(&again, &QTimer::timeout, [&] {
        if (!dialog->isVisible() || !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
            return;
        again.stop();
        cancelled = !w->isFullScreen() && (!scene->cropRectItem() || !scene->cropRectItem()->isVisible())
                    && clickVisible(dialog->panel()->redefineButton);
        if (!cancelled)
            dialog->reject();
    });
    again.start();
    // The menu opens on the press; the button's release goes to the menu.
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, view->mapFromScene(QPointF(200, 150)));
    ASSERT_TRUE(waitFor([&] { return cancelled; }, 60000));
    EXPECT_EQ(w->settingsRecord().ps[1].l, kept.l);
    EXPECT_EQ(w->settingsRecord().ps[1].w, kept.w);
    ASSERT_TRUE(waitFor([&] { return w->isFullScreen() && scene->firstFrameShown; }, 30000));
    ASSERT_TRUE(waitFor([&] { return QTest::qWaitForWindowExposed(w.get(), 30000) && viewport->isVisible(); }, 30000));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_EQ(view->dragMode(), QGraphicsView::NoDrag);

    const QPoint from = view->mapFromScene(QPointF(scene->mainResolution.width() * 0.2,
                                                   scene->mainResolution.height() * 0.25));
    const QPoint to = view->mapFromScene(QPointF(scene->mainResolution.width() * 0.7,
                                                 scene->mainResolution.height() * 0.8));
    ASSERT_TRUE(dragOn(viewport, from, to));
    DiagramItem *crop = scene->cropRectItem();
    ASSERT_NE(crop, nullptr);
    const QRect area(QPoint(int(crop->pos().x()), int(crop->pos().y())),
                     QSize(int(crop->itemWidth), int(crop->itemHeight)));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_scene_redefine_area").isEmpty());

    // A right click offers "Save Area"; afterwards the settings come back.
    bool closed = false;
    QTimer::singleShot(0, [&] {
        if (!waitFor([] { return QApplication::activePopupWidget() != nullptr; }, 30000))
            return;
        scanner_test::waitForRepaint(QApplication::activePopupWidget());
        saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "scanner_scene_save_area_menu");
        if (!clickMenuEntry("Save Area"))
            QApplication::activePopupWidget()->close();
    });
    // The settings dialog comes back modal: its close button, once it shows.
    QTimer closer;
    closer.setInterval(100);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!dialog->isVisible() || !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
            return;
        closer.stop();
        closed = clickVisible(dialog->closeButton());
        if (!closed)
            dialog->reject();
    });
    closer.start();
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, (from + to) / 2);
    ASSERT_TRUE(waitFor([&] { return closed; }, 60000));
    const scanner::AppConfig &config = w->settingsRecord();
    EXPECT_EQ(config.Info15, 2);
    const QSize frame = scene->mainResolution;
    EXPECT_EQ(config.ps[1].l, double(float(area.left()) / float(frame.width())));
    EXPECT_EQ(config.ps[1].w, double(float(area.width()) / float(frame.width())));
    EXPECT_FALSE(w->isFullScreen());
    EXPECT_FALSE(w->action("selectAct")->isChecked());
    // The page is shown cut to the new area.
    ASSERT_TRUE(waitFor([&] { return std::abs(scene->frameImage.width() - area.width()) <= 1; }, 30000))
        << scene->frameImage.width() << " " << area.width();
    EXPECT_LE(std::abs(scene->frameImage.height() - area.height()), 1);
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_scene_area_saved").isEmpty());
    w->close();
}

TEST_F(SceneScreens, ProjectionLayoutsAndLockScreenByClicks)
{
    auto w = startWindow(fx);
    ASSERT_TRUE(w);
    DiagramScene *scene = w->cameraScene();

    // "Projection": the live camera with the floating bars.
    ASSERT_TRUE(clickVisible(w->barWidget("projectionModeButton")));
    ASSERT_EQ(w->currentWorkMode(), presenter::CameraMode);
    auto *pointerBar = w->findChild<QToolBar *>("pointerToolBar");
    auto *drawBar = w->findChild<QToolBar *>("drawToolBar");
    ASSERT_TRUE(pointerBar && drawBar);
    ASSERT_TRUE(waitFor([&] { return scene->firstFrameShown && pointerBar->isVisible() && drawBar->isVisible(); },
                        15000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pointerBar->window(), 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(drawBar->window(), 30000));
    // Both bars show all their entries at the screen's edges.
    const QRect screenArea = QGuiApplication::primaryScreen()->availableGeometry();
    for (QToolBar *bar : {pointerBar, drawBar}) {
        const QRect onScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        EXPECT_TRUE(screenArea.contains(onScreen)) << bar->objectName().toStdString();
        for (QAction *a : bar->actions())
            if (!a->isSeparator() && a->isVisible()) {
                EXPECT_TRUE(bar->widgetForAction(a) && bar->widgetForAction(a)->isVisible())
                    << bar->objectName().toStdString() << " " << a->objectName().toStdString();
            }
    }
    EXPECT_LT(pointerBar->mapToGlobal(QPoint(0, 0)).x(), screenArea.center().x());
    EXPECT_GT(drawBar->mapToGlobal(QPoint(0, 0)).x(), screenArea.center().x());
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "scanner_projection_camera")
                     .isEmpty());

    // "Lock Screen": the camera goes on delivering, the picture stands still.
    QAction *lock = w->action("lockScreenAct");
    ASSERT_TRUE(clickAction(pointerBar, lock));
    ASSERT_TRUE(lock->isChecked());
    const int shown = scene->framesSinceOpen();
    const qint64 frozenKey = scene->frameImage.cacheKey();
    const int delivered = capture::VirtualCamera::framesDelivered(0);
    ASSERT_TRUE(waitFor([&] { return capture::VirtualCamera::framesDelivered(0) >= delivered + 10; }, 20000));
    QTest::qWait(0);
    EXPECT_EQ(scene->framesSinceOpen(), shown);
    EXPECT_EQ(scene->frameImage.cacheKey(), frozenKey);
    ASSERT_TRUE(clickAction(pointerBar, lock));
    EXPECT_FALSE(lock->isChecked());
    EXPECT_TRUE(waitFor([&] { return scene->framesSinceOpen() > shown + 2; }, 20000));

    // The whiteboard and back to the camera from the pointer bar.
    ASSERT_TRUE(clickAction(pointerBar, w->action("whiteBoardModeAct")));
    EXPECT_EQ(w->currentWorkMode(), presenter::WhiteboardMode);
    EXPECT_EQ(scene->sceneMode, presenter::WhiteboardMode);
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "scanner_projection_whiteboard")
                     .isEmpty());
    ASSERT_TRUE(waitFor([&] { return pointerBar->isVisible(); }, 30000));
    ASSERT_TRUE(clickAction(pointerBar, w->action("videoModeAct")));
    EXPECT_EQ(w->currentWorkMode(), presenter::CameraMode);
    ASSERT_TRUE(waitFor([&] { return scene->firstFrameShown; }, 15000));

    // "E&xit" leaves projection for the scan layout.
    ASSERT_TRUE(waitFor([&] { return drawBar->isVisible(); }, 30000));
    ASSERT_TRUE(clickAction(drawBar, w->action("exitAct")));
    ASSERT_TRUE(waitFor([&] { return w->currentWorkMode() == presenter::ScanMode && scene->firstFrameShown; }, 15000));
    EXPECT_FALSE(pointerBar->isVisible());
    EXPECT_FALSE(drawBar->isVisible());
    w->close();
}

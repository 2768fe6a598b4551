// The compare commands on the virtual cameras: a picture file, the second
// camera's window and the live camera into the focused pane.
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"
#include "pictor/QMyView.h"
#include "pictor/QSecCameraDialog.h"

#include "capture/VirtualCamera.h"

#include "player/AVPlayer.h"
#include "player/GraphicsItemRenderer.h"

#include "pictor_testsupport/Cameras.h"
#include "pictor_testsupport/Pictures.h"
#include "pictor_testsupport/WindowTest.h"
#include "presenter/WorkModes.h"

#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QGraphicsPixmapItem>
#include <QPainter>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using capture::VirtualCamera;
using namespace pictor_test;

namespace {

bool playing(liveplay::AVPlayer *player)
{
    return player && player->isPlaying();
}

// Camera streams playing in all sixteen panes.
int liveStreams(const MainWindow &w)
{
    int n = 0;
    for (int pane = 1; pane <= 16; ++pane)
        if (DiagramScene *scene = w.paneScene(pane))
            n += int(playing(scene->mainPlayer())) + int(playing(scene->secondPlayer()));
    return n;
}

// Panes that hold a camera open.
int openCameras(const MainWindow &w)
{
    int n = 0;
    for (int pane = 1; pane <= 16; ++pane)
        if (DiagramScene *scene = w.paneScene(pane))
            n += int(scene->isCamera0Open()) + int(scene->isCamera1Open());
    return n;
}

class CompareCommands : public WindowTest {
protected:
    static void SetUpTestSuite() { qputenv("SUITE_CAMERA", "virtual"); }
    void TearDown() override
    {
        WindowTest::TearDown();
        g_iWifiMode = 1;
        VirtualCamera::resetToDefault();
    }
    void build(int cameras)
    {
        configureCameras(cameras);
        WindowTest::build();
        ASSERT_FALSE(window->noCameraStop());
    }
    // The compare mode's layout of `panes` panes.
    void comparePanes(int panes)
    {
        window->setWorkModeOnly(presenter::CompareMode);
        window->ShowViews(panes);
    }
    // Focuses pane index + 1 as its pane button does.
    void focusPane(int index)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), QStringLiteral("FocusToView%1").arg(index + 1).toLatin1()));
        ASSERT_EQ(window->focusedPane(), index + 1);
        ASSERT_EQ(window->activeScene(), window->paneScene(index + 1));
        ASSERT_EQ(window->activeView(), paneViewOf(window, index + 1));
    }
    QList<QWidget *> cameraButtons() const
    {
        return {window->highSpeedBtn, window->highDefinitionBtn, window->outputSizeCombo, window->lockBtn,
                window->captureBtn};
    }
    QString savePicture(const QImage &image, const QString &name)
    {
        const QString path = QDir(folders.root()).filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

}  // namespace

TEST_F(CompareCommands, SelectCameraLeavesOneLiveStreamInTheFocusedPane)
{
    build(2);
    DiagramScene *first = window->paneScene(1);
    ASSERT_TRUE(first->isCamera0Open());  // the camera pane of the start
    // A second stream in another pane.
    window->paneScene(2)->openCamara0();
    ASSERT_TRUE(waitFor([&] { return liveStreams(*window) == 2; }, 15000));
    for (QWidget *button : cameraButtons())
        button->hide();

    comparePanes(16);
    for (int pane : {3, 1, 15}) {
        focusPane(pane);
        DiagramScene *focused = window->paneScene(pane + 1);
        const quint64 before = focused->rendererItem()->framesReceived();
        window->CompareSelectCamera();
        EXPECT_TRUE(focused->isCamera0Open()) << pane;
        EXPECT_EQ(openCameras(*window), 1) << pane;
        EXPECT_TRUE(waitFor([&] { return liveStreams(*window) == 1 && playing(focused->mainPlayer()); }, 15000))
            << pane;
        // Panes 2 to 16 keep no player of their own but the focused one.
        for (int i = 1; i < 16; ++i)
            if (i != pane) {
                EXPECT_EQ(window->paneScene(i + 1)->mainPlayer(), nullptr) << pane << " " << i;
            }
        EXPECT_EQ(first->mainPlayer(), nullptr);
        EXPECT_TRUE(waitFor([&] { return focused->rendererItem()->framesReceived() > before; }, 120000)) << pane;
        EXPECT_EQ(focused->shownItem(), focused->rendererItem());
        EXPECT_DOUBLE_EQ(focused->rendererItem()->rotation(), 0);
    }
    for (QWidget *button : cameraButtons())
        EXPECT_FALSE(button->isHidden()) << button->objectName().toStdString();
}

TEST_F(CompareCommands, SelectCameraOverWiFiOpensNoCamera)
{
    build(1);
    ASSERT_TRUE(window->paneScene(1)->isCamera0Open());
    for (QWidget *button : cameraButtons())
        button->hide();
    comparePanes(4);
    window->paneScene(1)->openCamara0();  // a live pane beside the focused one
    ASSERT_TRUE(window->paneScene(1)->isCamera0Open());
    g_iWifiMode = 2;
    focusPane(2);
    window->CompareSelectCamera();
    EXPECT_FALSE(window->paneScene(3)->isCamera0Open());
    EXPECT_FALSE(window->paneScene(3)->isCamera1Open());
    EXPECT_EQ(openCameras(*window), 1);  // the other pane keeps its camera
    EXPECT_TRUE(window->paneScene(1)->isCamera0Open());
    for (QWidget *button : cameraButtons())
        EXPECT_FALSE(button->isHidden()) << button->objectName().toStdString();
}

TEST_F(CompareCommands, CaptureWindowComesUpCentredOnce)
{
    build(2);
    window->setWindowState(Qt::WindowNoState);
    window->resize(1920, 1080);
    ASSERT_EQ(window->size(), QSize(1920, 1080));
    DiagramScene *first = window->paneScene(1);
    pictor::QSecCameraDialog &second = first->secondCameraWindow();
    second.resize(640, 480);
    // Another pane is focused; its own (unused) window has another size.
    window->paneScene(2)->secondCameraWindow().resize(300, 200);
    comparePanes(2);
    focusPane(1);

    window->CompareCaptureImage();
    ASSERT_TRUE(waitFor([&] { return second.isVisible(); }));
    EXPECT_EQ(second.cameraWindowState(), 1);
    EXPECT_EQ(second.pos(), QPoint(640, 300));
    EXPECT_EQ(second.size(), QSize(640, 480));
    // The cameras swapped: the document camera plays in the window.
    EXPECT_EQ(first->currentIndex(), first->secondIndex());
    EXPECT_TRUE(first->isCamera0Open());

    // Up already: nothing happens.
    second.move(10, 20);
    window->CompareCaptureImage();
    EXPECT_EQ(second.pos(), QPoint(10, 20));
    EXPECT_EQ(first->currentIndex(), first->secondIndex());

    // A picture chosen meanwhile closes the window's camera first.
    services->prompter.cancelFiles();
    window->CompareSelectImage();
    EXPECT_FALSE(second.isVisible());
    EXPECT_FALSE(first->isCamera0Open());
    EXPECT_EQ(first->currentIndex(), first->mainIndex());
}

TEST_F(CompareCommands, SelectImageShowsThePictureAndCancelChangesNothing)
{
    build(1);
    DiagramScene *first = window->paneScene(1);
    const QString path = savePicture(quarters(300, 200), QStringLiteral("page.png"));
    comparePanes(3);
    focusPane(0);
    first->openCamara0();  // the focused pane shows the camera
    ASSERT_TRUE(first->isCamera0Open());
    const QRectF liveRect = first->sceneRect();

    services->prompter.cancelFiles();
    window->CompareSelectImage();
    ASSERT_EQ(services->prompter.fileRequests().size(), 1);
    const platform::FileRequest request = services->prompter.fileRequests().first();
    EXPECT_EQ(request.caption, QStringLiteral("Select a picture"));
    EXPECT_EQ(request.filter, QStringLiteral("image files(*.jpg *.bmp *.png *.tif)"));
    EXPECT_EQ(request.dir, window->workFolder);
    EXPECT_TRUE(first->isCamera0Open());
    EXPECT_EQ(first->shownItem(), first->rendererItem());
    EXPECT_EQ(first->sceneRect(), liveRect);

    services->prompter.answerFiles({path});
    window->CompareSelectImage();
    EXPECT_FALSE(first->isCamera0Open());
    EXPECT_EQ(first->shownItem(), first->pictureItem());
    EXPECT_TRUE(first->pictureItem()->isVisible());
    // The scene is the picture item's bounds (a smoothly drawn pixmap item
    // reaches half a pixel beyond the picture).
    EXPECT_EQ(first->pictureItem()->pixmap().size(), QSize(300, 200));
    EXPECT_EQ(first->sceneRect(), first->pictureItem()->boundingRect().translated(0.5, 0.5));
    EXPECT_TRUE(first->sceneRect().contains(QRectF(0, 0, 300, 200)));
    EXPECT_TRUE(first->paneToolBar()->isHidden());
    const QImage shown = first->pictureItem()->pixmap().toImage();
    EXPECT_EQ(QColor(shown.pixel(10, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(290, 190)), QColor(Qt::yellow));

    // The pane's own button defers the command by 10 ms.
    focusPane(2);
    DiagramScene *third = window->paneScene(3);
    services->prompter.answerFiles({path});
    third->CompareSelectImage();
    EXPECT_TRUE(third->pictureItem()->pixmap().isNull());
    ASSERT_TRUE(waitFor([&] { return !third->pictureItem()->pixmap().isNull(); }));
    EXPECT_EQ(third->pictureItem()->pixmap().size(), QSize(300, 200));
    EXPECT_TRUE(third->sceneRect().contains(QRectF(0, 0, 300, 200)));
    EXPECT_EQ(services->prompter.fileRequests().size(), 3);
}

// Two panes side by side: a picture on the left, the camera on the right.
TEST_F(CompareCommands, TwoPanesShowThePictureAndTheCamera)
{
    build(1);
    window->setWindowState(Qt::WindowNoState);
    window->resize(1280, 600);
    comparePanes(2);
    window->show();

    focusPane(1);
    window->CompareSelectCamera();
    focusPane(0);
    services->prompter.answerFiles({savePicture(quarters(400, 300), QStringLiteral("left.png"))});
    window->CompareSelectImage();
    DiagramScene *right = window->paneScene(2);
    ASSERT_TRUE(waitFor([&] { return right->rendererItem()->framesReceived() > 2; }, 120000));
    focusPane(1);
    window->FitToView();

    const QImage shot = grab(window.get());
    saveGrab(shot, QStringLiteral("compare_two_panes"));
    const QWidget *leftView = paneViewOf(window, 1)->viewport();
    const QPoint leftCentre = leftView->mapTo(window.get(), leftView->rect().center());
    // The left pane's picture is centred: its four quarters meet there.
    EXPECT_EQ(QColor(shot.pixel(leftCentre - QPoint(20, 20))), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(leftCentre + QPoint(20, 20))), QColor(Qt::yellow));
    // The right pane shows the camera's white page on its desk, not the
    // black of an empty view.
    const QWidget *rightView = paneViewOf(window, 2)->viewport();
    const QRect rightArea = inWindow(rightView, window.get());
    int page = 0, black = 0;
    for (int y = rightArea.top(); y <= rightArea.bottom(); y += 2)
        for (int x = rightArea.left(); x <= rightArea.right(); x += 2) {
            const int grey = qGray(shot.pixel(x, y));
            page += grey > 200;
            black += grey < 10;
        }
    const int samples = (rightArea.width() / 2) * (rightArea.height() / 2);
    EXPECT_GT(page, samples / 20);
    EXPECT_LT(black, samples / 2);
}

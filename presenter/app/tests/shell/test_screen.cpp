// Pictor's window on a real X display (xvfb) with a window manager, on the
// virtual camera: maximised, bars at the top, status bar at the bottom.
#include "presenter/CaptureCameraSource.h"
#include "pictor/MainWindow.h"
#include "pictor/QMyView.h"
#include "pictor/Startup.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Pictures.h"
#include "pictor_testsupport/Screens.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace pictor_test;

namespace {

struct Shot {
    QImage image;
    QRect geometry;
    QRect available;
    bool maximised = false;
    QRect modeBar, topBar, statusBar, scanButton, cameraPane;
    QRgb windowColour = 0;
    bool barsHidden = false;
    bool sideDockOverBars = false;
    bool projectionControls = false;
    QRect captureButton;
};

}  // namespace

TEST(PictorScreen, ShowsMaximisedWithItsBarsOnTheVirtualCamera)
{
    TempUserFolders folders;
    WindowManager wm;
    ASSERT_TRUE(wm.start());

    VirtualCameraServices live;
    ASSERT_EQ(live.camera.documentCameraIndex(), 0);
    live.usePrimaryScreen();

    Shot shot;
    // Polls without blocking: the pass may process events (splash, exposure)
    // before its own event loop runs. Quits once the grab is taken.
    QTimer poll;
    int readyTicks = 0;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!shot.image.isNull() || clock.elapsed() > 20000) {
            QCoreApplication::quit();
            return;
        }
        MainWindow *w = GetMainWindow();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const bool ready = w && w->isVisible() && w->frameGeometry().width() >= available.width() - 2
                           && w->frameGeometry().height() >= available.height() - 2;
        if (!ready || ++readyTicks < 5)
            return;
        shot.barsHidden = !w->modeBar->isVisible() && !w->topBar->isVisible();
        shot.sideDockOverBars = w->sideBarDock.isVisible() && w->sideBarDock.geometry().intersects(w->modeBar->geometry());
        shot.image = grab(w);
        shot.geometry = w->frameGeometry();
        shot.available = available;
        shot.maximised = w->windowState() & Qt::WindowMaximized;
        shot.modeBar = w->modeBar->geometry();
        shot.topBar = w->topBar->geometry();
        shot.statusBar = w->statusBar->geometry();
        shot.scanButton = inWindow(w->scanModeBtn, w);
        shot.windowColour = w->palette().color(QPalette::Window).rgb();
        if (w->activeView() && w->activeView()->isVisible())
            shot.cameraPane = inWindow(w->activeView(), w);
        // The projection camera mode's status bar on a live camera.
        shot.projectionControls = !w->statusInfoLabel->isVisible() && w->captureBtn->isVisible()
                                  && w->zoomSlider->isVisible() && w->lockBtn->isVisible()
                                  && w->captureBtn->parentWidget() == w->statusBar;
        shot.captureButton = inWindow(w->captureBtn, w);
        w->close();
    });
    poll.start(100);
    EXPECT_EQ(pictor::runPictorPasses(live.services()), 0);
    wm.stop();

    ASSERT_FALSE(shot.image.isNull());
    const QString saved = saveGrab(shot.image, QStringLiteral("pictor_main_window"));
    EXPECT_FALSE(saved.isEmpty());
    const QImage img = shot.image.convertToFormat(QImage::Format_RGB32);

    EXPECT_TRUE(shot.maximised);
    EXPECT_GE(shot.geometry.width(), shot.available.width() - 2);
    EXPECT_GE(shot.geometry.height(), shot.available.height() - 2);

    // The program starts in the projection camera mode: no mode or top bar.
    EXPECT_TRUE(shot.barsHidden);
    // The status bar spans the bottom edge.
    EXPECT_EQ(shot.statusBar.bottom(), img.height() - 1);
    EXPECT_EQ(shot.statusBar.left(), 0);
    EXPECT_EQ(shot.statusBar.width(), img.width());
    EXPECT_TRUE(shot.projectionControls);
    EXPECT_FALSE(shot.sideDockOverBars);

    // Pixels: the capture button inside the status bar is drawn (its picture
    // has more than a flat face).
    const QRect captureRect = shot.captureButton.intersected(img.rect());
    ASSERT_FALSE(captureRect.isEmpty());
    EXPECT_TRUE(shot.statusBar.contains(captureRect.center()));
    EXPECT_GT(distinctColours(img, captureRect), 4);
    // Above the status bar only the live camera pane shows (no stray widget),
    // and the status bar has its own face.
    ASSERT_FALSE(shot.cameraPane.isEmpty());
    EXPECT_EQ(shot.cameraPane.top(), 0);
    EXPECT_EQ(shot.cameraPane.bottom(), shot.statusBar.top() - 1);
    EXPECT_EQ(shot.cameraPane.left(), 0);
    EXPECT_EQ(shot.cameraPane.width(), img.width());
    const QRgb background = shot.windowColour;
    EXPECT_NE(img.pixel(img.width() / 2, shot.statusBar.top()), background);
}

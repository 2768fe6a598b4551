// The projection camera mode on a real X display (xvfb) on the virtual
// camera: the live pane fills the window above the status bar, which holds
// the camera and view controls; the mode and top bars are gone.
#include "presenter/CaptureCameraSource.h"
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"
#include "pictor/QMyView.h"
#include "presenter/WorkModes.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Pictures.h"
#include "pictor_testsupport/Screens.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace pictor_test;

namespace {

// Colours over every other pixel of `area`, to four bits a channel.
int coarseColours(const QImage &image, const QRect &area)
{
    return distinctColours(image, area, 2, 0xf0f0f0);
}

}  // namespace

TEST(ModeScreens, ProjectionCameraModeShowsThePaneAndTheControls)
{
    TempUserFolders folders;
    // A window manager maximises the window.
    WindowManager wm;
    ASSERT_TRUE(wm.start());
    VirtualCameraServices live;
    ASSERT_EQ(live.camera.documentCameraIndex(), 0);
    live.usePrimaryScreen();

    MainWindow w(live.services());
    ASSERT_EQ(w.currentWorkMode(), presenter::CameraMode);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
    // The delayed second opening shows the live picture and the status bar.
    ASSERT_TRUE(waitFor([&] { return !w.cameraReopening().pending; }, 10000));
    ASSERT_TRUE(waitFor([&] { return w.activeScene()->isCamera0Open(); }, 10000));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(waitFor([&] { return w.width() >= available.width() - 2; }, 10000));
    // Until the camera's picture shows in the middle of the pane.
    QImage shot;
    const auto pictureShown = [&] {
        shot = grab(&w).convertToFormat(QImage::Format_RGB32);
        const QRect p = inWindow(w.activeView(), &w);
        return coarseColours(shot, p.adjusted(p.width() / 4, p.height() / 4, -p.width() / 4, -p.height() / 4)) > 8;
    };
    EXPECT_TRUE(waitFor(pictureShown, 15000));
    EXPECT_FALSE(saveGrab(shot, QStringLiteral("pictor_mode6")).isEmpty());

    EXPECT_FALSE(w.modeBar->isVisible());
    EXPECT_FALSE(w.topBar->isVisible());
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    const QRect bar = inWindow(w.statusBar, &w);
    EXPECT_EQ(bar.bottom(), shot.height() - 1);
    EXPECT_EQ(bar.width(), shot.width());

    // The pane fills everything above the status bar.
    const QRect pane = inWindow(w.activeView(), &w);
    EXPECT_EQ(pane.top(), 0);
    EXPECT_EQ(pane.left(), 0);
    EXPECT_EQ(pane.width(), shot.width());
    EXPECT_EQ(pane.bottom(), bar.top() - 1);
    // The virtual camera's picture shows in it.
    EXPECT_GT(coarseColours(shot, pane.adjusted(pane.width() / 4, pane.height() / 4, -pane.width() / 4,
                                                  -pane.height() / 4)),
              8);

    // The controls sit inside the status bar, left to right in the mode's order.
    QList<QWidget *> order = {w.videoSetBtn, w.zoomOutBtn, w.zoomSlider, w.zoomInBtn,    w.fitViewBtn,
                              w.turnLeftBtn, w.rotateSlider, w.turnRightBtn, w.lockBtn, w.captureBtn,
                              w.fullScreenBtn};
    int lastX = -1;
    for (QWidget *control : order) {
        SCOPED_TRACE(control->objectName().toStdString());
        ASSERT_TRUE(control->isVisible());
        const QRect r = inWindow(control, &w);
        EXPECT_TRUE(bar.contains(r.center()));
        EXPECT_GT(r.left(), lastX);
        lastX = r.left();
        EXPECT_GT(coarseColours(shot, r), 2);  // drawn, not a blank patch
    }
    EXPECT_FALSE(w.statusInfoLabel->isVisible());
    w.close();
    wm.stop();
}

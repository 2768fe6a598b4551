// The capture on a real display: the desktop grab, and the status bar after
// a capture in the projection camera mode (grab saved for a look).
#include "presenter/CaptureCameraSource.h"
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"
#include "presenter/QShutterWin.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Screens.h"

#include "player/GraphicsItemRenderer.h"

#include <QAction>
#include <QDir>
#include "presenter/QShutterWin.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace pictor_test;

namespace {

// Gives identify's answer as one string, for example "PNG 1920 1080"; if the program cannot be
// started the result is empty, so the caller's comparison fails.
QString identify(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h"), path});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace

TEST(CaptureScreen, DesktopGrabAndCameraCaptureWithTheStatusBar)
{
    // Locals are destroyed in reverse order, so the window goes first, while the camera services
    // and the folders it uses still exist.
    TempUserFolders folders;
    VirtualCameraServices live;
    ASSERT_EQ(live.camera.documentCameraIndex(), 0);
    MainWindow window(live.services());
    ASSERT_FALSE(window.noCameraStop());
    window.resize(1200, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));
    const QString folder = window.workFolder;

    window.config.T2 = AppConfig::PngFormat;
    window.saveDesktopToPicture();
    const QString desktop = folder + QStringLiteral("/ZArero092653.png");
    ASSERT_TRUE(QFile::exists(desktop));
    EXPECT_EQ(window.currentFilePath, desktop);
    // geometry() counts device-independent pixels, which equal the display's real pixels only at a
    // device pixel ratio of 1.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(identify(desktop), QStringLiteral("PNG %1 %2").arg(screen.width()).arg(screen.height()));

    // A camera capture: the status bar names it.
    liveplay::GraphicsItemRenderer *renderer = window.activeScene()->rendererItem();
    ASSERT_NE(renderer, nullptr);
    // Frames arrive asynchronously; without this wait the capture could be asked for before there
    // is a picture to take.
    ASSERT_TRUE(waitFor([&] { return !renderer->GetCurrentFrame().isNull(); }, 120000));
    // Both captures get the stem ZArero092653, so the new suffix keeps the desktop PNG from
    // satisfying the existence check below.
    window.config.T2 = AppConfig::JpgFormat;
    window.statusBar->show();
    window.snapToPic();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(folder + QStringLiteral("/ZArero092653.jpg")); }, 10000));
    // Only the start is compared, since the byte count depends on how the frame compresses.
    EXPECT_TRUE(window.statusInfoLabel->text().startsWith(QStringLiteral("File Name: ZArero092653.jpg      File Size: ")))
        << window.statusInfoLabel->text().toStdString();
    // The shutter flight ends.
    ASSERT_TRUE(waitFor([&] {
        // Looked up afresh on each poll, so no pointer to a deleted shutter is kept; none found
        // counts as landed.
        const auto *shutter = window.findChild<presenter::QShutterWin *>();
        return !shutter || !shutter->flying();
    }));
    const QImage shot = grab(&window);
    EXPECT_FALSE(saveGrab(shot, QStringLiteral("pictor_capture_status_bar")).isEmpty());
    window.close();
}

#include "suite_testsupport/Screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace suite_test {

WindowManager::~WindowManager()
{
    stop();
}

bool WindowManager::start()
{
    process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!process_.waitForStarted(10000))
        return false;
    QTest::qWait(500);
    return true;
}

void WindowManager::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    process_.waitForFinished(5000);
}

VirtualCameraServices::VirtualChoice::VirtualChoice()
{
    qputenv("SUITE_CAMERA", "virtual");
}

VirtualCameraServices::VirtualCameraServices()
{
    fakes.cameraOverride = &camera;
}

void VirtualCameraServices::usePrimaryScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    fakes.screen.screen = screen->geometry();
    fakes.screen.available = screen->availableGeometry();
}

}  // namespace suite_test

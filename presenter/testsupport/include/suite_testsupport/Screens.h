#pragma once
// Helpers of the tests on a real X display: a window manager, and fake
// services on the virtual camera through the capture library.

#include "suite_testsupport/TestSupport.h"

#include "presenter/CaptureCameraSource.h"

#include <QProcess>

namespace suite_test {

// The openbox window manager on the test's display while it lives.
class WindowManager {
public:
    WindowManager() = default;
    ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;
    // Starts it and gives it half a second to take the display; false when it
    // does not start.
    bool start();
    // Ends it and waits for it to go.
    void stop();

private:
    QProcess process_;
};

// The xcompmgr compositing manager on the test's display while it lives.
class CompositingManager {
public:
    CompositingManager() = default;
    ~CompositingManager();
    CompositingManager(const CompositingManager &) = delete;
    CompositingManager &operator=(const CompositingManager &) = delete;
    // Starts it and waits until it owns the compositing selection; false when
    // it does not start or never takes the selection.
    bool start();
    void stop();

private:
    QProcess process_;
};

// A real click of the left button at a point of the screen, through the X
// server (XTest): it reaches whichever window the server finds there, as a
// user's click would. False without XTest.
bool clickOnScreen(const QPoint &global);

// Fake services whose camera is the capture library's, on the virtual camera
// (SUITE_CAMERA is set to "virtual" before the camera is made). Make it after
// TempUserFolders.
struct VirtualCameraServices {
    VirtualCameraServices();
    // The fake screen takes the display's geometry and work area.
    void usePrimaryScreen();
    presenter::Services services() { return fakes.services(); }

private:
    struct VirtualChoice {
        VirtualChoice();
    } choice_;

public:
    presenter::CaptureCameraSource camera;
    FakeServices fakes;
};

}  // namespace suite_test

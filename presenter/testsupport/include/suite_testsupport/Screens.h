#pragma once
// Helpers of the tests on a real X display: a window manager, and fake
// services on the virtual camera through the capture library.

#include "suite_testsupport/TestSupport.h"

#include "presenter/CaptureCameraSource.h"

#include <QHash>
#include <QList>
#include <QProcess>
#include <QSet>
#include <QSize>
#include <QStringList>

namespace suite_test {

// The openbox window manager on the test's display while it lives.
class WindowManager {
public:
    WindowManager() = default;
    ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;
    // Starts it and waits until it manages the display (its
    // _NET_SUPPORTING_WM_CHECK window is up); false when it does not start or
    // never gets there.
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

// The left button through the X server (XTest), in parts: a press, moves of
// the pointer and a release, so that a drag can run between them. False
// without XTest.
bool pressOnScreen(const QPoint &global);
bool movePointerOnScreen(const QPoint &global);
bool releaseOnScreen(const QPoint &global);

// Watches, from a connection of its own, the windows that the X server maps
// on the root (a window manager's frames, and windows it does not manage):
// each map with the window's size at that moment, and the size each window
// grows to while it stays mapped.
class MappedWindows {
public:
    struct Map {
        unsigned long window = 0;
        unsigned long client = 0;  // the program's window in a frame, else the window
        QString name;     // the client's WM_NAME or class, when one is found
        QSize mapped;     // the size when mapped
        QSize largest;    // the largest size while it stayed mapped
        bool stillMapped = false;
    };
    MappedWindows();
    ~MappedWindows();
    MappedWindows(const MappedWindows &) = delete;
    MappedWindows &operator=(const MappedWindows &) = delete;
    bool isOpen() const { return display_ != nullptr; }
    // Reads the events that have come since the last call.
    void poll();
    QList<Map> maps() const { return maps_; }
    // The maps of windows shown smaller than they became, or smaller than
    // `minimum` both ways, as lines for a failure message. With `clients`,
    // only the maps of those windows (a program's own) count.
    QStringList shownTooSmall(const QSize &minimum, const QSet<unsigned long> &clients = {}) const;

private:
    void *display_ = nullptr;
    QHash<unsigned long, QSize> sizes_;
    QHash<unsigned long, int> open_;  // window -> index in maps_ while mapped
    QHash<unsigned long, unsigned long> clients_;  // frame -> the window it holds
    QList<Map> maps_;
};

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

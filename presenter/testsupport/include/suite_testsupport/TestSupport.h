#pragma once
// Test support shared by the programs' tests: per-user folders in a
// temporary folder, environment variables, fake services (or the virtual
// camera), a scripted prompter, collected warnings, entry names of menus and
// bars, triggering by object name, bounded waits, window grabs saved under
// build*/screenshots/.

#include "presenter/Services.h"

#include "platform/FakeDesktopWindows.h"
#include "platform/RegistryStore.h"
#include "platform/ScriptedPrompter.h"
#include "platform/SoundPlayer.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QWidget;

namespace suite_test {

// Points HOME and the XDG folders at a fresh temporary folder while it lives.
class TempUserFolders {
public:
    TempUserFolders();
    ~TempUserFolders();
    TempUserFolders(const TempUserFolders &) = delete;
    TempUserFolders &operator=(const TempUserFolders &) = delete;
    QString root() const { return dir_.path(); }
    QString configFolder() const;

private:
    QTemporaryDir dir_;
    QMap<QByteArray, QByteArray> saved_;
};

// Sets an environment variable for the life of the object, then restores it
// (or unsets it when it was not set).
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *name_;
    bool had_;
    QByteArray saved_;
};

// A disk that fills up: for the life of the object no file of this process
// grows beyond `bytes` (writes past it fail with the system's "File too
// large"), as a full disk makes them fail. The old limit comes back after.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(qint64 bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;

private:
    unsigned long long savedCurrent_ = 0;
    void (*savedHandler_)(int) = nullptr;
};

class FixedClock : public presenter::Clock {
public:
    QDateTime time = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53));
    QDateTime now() const override { return time; }
};

class FakeScreen : public presenter::ScreenGeometry {
public:
    QRect screen = QRect(0, 0, 1920, 1080);
    QRect available = QRect(0, 0, 1920, 1040);
    QRect geometry() const override { return screen; }
    QRect availableGeometry() const override { return available; }
};

class TempFolders : public presenter::UserFolderSource {
public:
    QString settingsFile(const QString &name) const override;
    QString workTempDir() const override;
};

// A camera with a control table; records every set(). Its inventory is
// `listing` when set; otherwise, when the test chose the virtual camera
// (SUITE_CAMERA=virtual), what the capture library lists then; otherwise no
// camera. It never hands the machine's own cameras to a test.
class FakeCamera : public presenter::CameraSource {
public:
    struct Control {
        long min, max, step, def, value, flags;
    };
    int documentIndex = 0;
    int secondIndex = -1;
    int product = 0x5643;
    std::map<std::pair<int, long>, Control> controls;  // (family, property)
    struct SetCall {
        int family;
        long prop, value, flags;
    };
    std::vector<SetCall> sets;
    bool hasListing = false;
    presenter::CameraInventory listing;
    void setListing(const presenter::CameraInventory &inventory)
    {
        listing = inventory;
        hasListing = true;
    }

    // Brightness, contrast, saturation, sharpness, gain and exposure.
    static FakeCamera typical();

    int documentCameraIndex() const override { return documentIndex; }
    int secondCameraIndex() const override { return secondIndex; }
    int productId() const override { return product; }
    presenter::CameraInventory inventory() const override;
    bool getRange(Family family, long prop, long *min, long *max, long *step, long *def, long *flags) override;
    bool get(Family family, long prop, long *value, long *flags) override;
    int set(Family family, long prop, long value, long flags) override;
};

// Records what the window hands to the desktop and what it starts; answers
// `answer` (true: the handler took it).
class RecordingLauncher : public presenter::DesktopLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };
    QList<QUrl> opened;
    QList<Start> started;
    bool answer = true;
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return answer;
    }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        started.push_back({program, arguments});
        return answer;
    }
};

// Every fake service in one place; services() hands them to a window.
struct FakeServices {
    FakeServices();
    platform::ScriptedPrompter prompter;
    platform::FakeDesktopWindows desktop;
    platform::CountingSoundPlayer sound;
    FixedClock clock;
    FakeScreen screen;
    TempFolders folders;
    FakeCamera camera;
    RecordingLauncher opener;
    std::unique_ptr<platform::RegistryStore> registry;
    // Set to use another camera source (e.g. the virtual camera's).
    presenter::CameraSource *cameraOverride = nullptr;
    presenter::Services services();
};

// Collects Qt warnings while it lives (and forwards them to the previous handler).
class WarningCollector {
public:
    WarningCollector();
    ~WarningCollector();
    QStringList warnings() const;
    // Warnings about connections to missing slots or signals.
    QStringList connectionWarnings() const;
};

// The object names of menu or bar entries in order: "|" for a separator, the
// widget's name for a widget entry, else the action's.
QStringList entryNames(const QList<QAction *> &actions);
// The same for the entries of a bar (or any widget's actions).
QStringList entryNames(const QWidget *bar);

// The widget's rectangle in `window`'s coordinates.
QRect inWindow(const QWidget *widget, const QWidget *window);

// The one object of type T with this object name below `window` (a pointer
// or a smart pointer to it); null when there is none or more than one.
template <class T, class Window>
T *namedChild(const Window &window, const char *objectName)
{
    const QList<T *> found = (&*window)->template findChildren<T *>(QString::fromLatin1(objectName));
    return found.size() == 1 ? found.first() : nullptr;
}

// The QAction or button with this object name inside the window, triggered or clicked.
bool trigger(QWidget *window, const QString &objectName);
// Runs the event loop until `condition` holds or `timeoutMs` passes. The
// default bound is generous: the suite runs on loaded machines (four copies on
// two cores), and a condition that holds ends the wait at once.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 30000);
// Asks `widget`'s window for a repaint and runs the event loop until the
// window or a widget in it has painted: the layouts and updates asked for
// before are on it then. True at once when nothing of the window shows on
// the screen (covered whole); false when it is hidden or nothing paints
// within the bound.
bool waitForRepaint(QWidget *widget, int timeoutMs = 30000);
// Moves the pointer onto `pos` of `widget` (QTest::mouseMove) and runs the
// event loop until the move has reached the widget; false when it does not
// within the bound.
bool moveMouseAndWait(QWidget *widget, const QPoint &pos, int timeoutMs = 10000);
// Grabs the whole screen until `shows` holds for the grab (or the bound
// passes) and hands back the last grab: what a window manager or a repaint
// puts on the screen comes in its own time.
QImage screenWhen(const std::function<bool(const QImage &)> &shows, int timeoutMs = 30000);

// A program's window that closes asks the application to quit. A test has no
// running main loop for that request to end: it would stay, and every later
// menu, modal dialog or drag of the process would return as soon as it began.
// Runs the application's loop for a moment, which clears the request.
void clearQuitRequest();
// The window's pixels.
QImage grab(QWidget *window);
// Saves a grab as build*/screenshots/<name>.png; the path, empty on failure.
QString saveGrab(const QImage &image, const QString &name);

}  // namespace suite_test

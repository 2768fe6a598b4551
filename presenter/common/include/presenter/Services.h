#pragma once
// The outside services a program's main window uses, handed over as one
// struct of interfaces: each program's main() builds the real set
// (RealServices), tests hand fakes.

#include "presenter/CameraInventory.h"

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {
class Prompter;
class ProcessLauncher;
class DesktopWindows;
class SoundPlayer;
class RegistryStore;
}  // namespace platform

namespace presenter {

class Clock {
public:
    virtual ~Clock();
    virtual QDateTime now() const = 0;
};

// Primary screen geometry, read when bars are sized and panels placed.
class ScreenGeometry {
public:
    virtual ~ScreenGeometry();
    virtual QRect geometry() const = 0;
    virtual QRect availableGeometry() const = 0;
};

class UserFolderSource {
public:
    virtual ~UserFolderSource();
    // Path of a settings file in the per-user config folder.
    virtual QString settingsFile(const QString &name) const = 0;
    // Private folder for scratch files.
    virtual QString workTempDir() const = 0;
};

// The document camera and the second camera as the window sees them. Property
// numbers and flags are the capture library's (1 automatic, 2 manual).
class CameraSource {
public:
    enum Family { CameraControl, VideoProcAmp };
    virtual ~CameraSource();
    // -1 when there is no document camera / no second camera.
    virtual int documentCameraIndex() const = 0;
    virtual int secondCameraIndex() const = 0;
    // USB product id of the document camera, 0 when unknown.
    virtual int productId() const = 0;
    // The listed cameras with their formats, as the scenes play them.
    virtual CameraInventory inventory() const = 0;
    virtual bool getRange(Family family, long prop, long *min, long *max, long *step, long *def,
                          long *flags) = 0;
    virtual bool get(Family family, long prop, long *value, long *flags) = 0;
    // 0 or an error code.
    virtual int set(Family family, long prop, long value, long flags) = 0;
};

// Hands files and folders to the desktop's handler and starts programs that
// outlive this one; tests hand one that records the requests.
class DesktopLauncher {
public:
    virtual ~DesktopLauncher();
    // Opens a file or folder with the desktop's default handler.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts `program` (an absolute path) detached, with an argument list.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

struct Services {
    platform::Prompter *prompter = nullptr;
    platform::ProcessLauncher *launcher = nullptr;
    platform::DesktopWindows *desktop = nullptr;
    UserFolderSource *folders = nullptr;
    platform::SoundPlayer *sound = nullptr;
    Clock *clock = nullptr;
    CameraSource *cameras = nullptr;
    ScreenGeometry *screen = nullptr;
    platform::RegistryStore *registry = nullptr;
    DesktopLauncher *opener = nullptr;
};

// The prompter the services hand, else the process's own.
platform::Prompter &prompterOf(const Services &services);

}  // namespace presenter

#pragma once
// The real services of a program's process: the current prompter, the
// per-user folders, the system clock, the primary screen, the shutter sound,
// the process launcher, the registry store, the desktop's windows and file
// handler, and the capture library's cameras (listed once, when the set is
// made). Each program's main() makes one and hands services() to its window.

#include "presenter/Services.h"

#include <QString>

#include <memory>

namespace presenter {

// The desktop's handler (xdg-open through QDesktopServices) and the platform
// launcher's detached start.
class SystemDesktopLauncher : public DesktopLauncher {
public:
    bool openUrl(const QUrl &url) override;
    bool startDetached(const QString &program, const QStringList &arguments) override;
};

class RealServices {
public:
    // `shutterSound`: the resource of the shutter sound, loaded on first use.
    explicit RealServices(const QString &shutterSound = QStringLiteral(":/scansound.wav"));
    ~RealServices();
    RealServices(const RealServices &) = delete;
    RealServices &operator=(const RealServices &) = delete;
    Services services() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace presenter

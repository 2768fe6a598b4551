#pragma once
// Opening a folder with the desktop's handler (xdg-open) without holding up
// the window: the handler may take many seconds to fail (none set for
// folders) or stay until its own window closes, so its end is waited for on
// the event loop and only then is it told whether the folder opened.

#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace platform {
class ChildProcess;
class ProcessLauncher;
}  // namespace platform

namespace quiz {

class DesktopOpener {
public:
    DesktopOpener();
    // Handlers still running are ended; their `done` is not called.
    ~DesktopOpener();
    DesktopOpener(const DesktopOpener &) = delete;
    DesktopOpener &operator=(const DesktopOpener &) = delete;

    // Starts the handler with the URL as its one argument. `done` runs on
    // this thread's event loop, never before open() returns: true once the
    // handler ended with status 0; false when there is none (not beside the
    // program nor on PATH), or it ended with another status or by a signal.
    void open(const QUrl &url, std::function<void(bool opened)> done);
    // Handlers started and not yet ended.
    int running() const { return int(running_.size()); }

private:
    std::unique_ptr<platform::ProcessLauncher> launcher_;
    std::unique_ptr<QObject> context_;
    std::vector<std::shared_ptr<platform::ChildProcess>> running_;
};

}  // namespace quiz

#include "quizapp/DesktopOpener.h"

#include "platform/ProcessLauncher.h"

#include <QObject>
#include <QProcess>

#include <algorithm>

namespace quiz {

DesktopOpener::DesktopOpener()
    : launcher_(std::make_unique<platform::ProcessLauncher>()), context_(std::make_unique<QObject>())
{
}

DesktopOpener::~DesktopOpener()
{
    for (const auto &child : running_)
        child->onFinished({});
}

void DesktopOpener::open(const QUrl &url, std::function<void(bool opened)> done)
{
    // What the handler prints is of no use here; kept, it would grow for as
    // long as a handler that waits for its window runs.
    const platform::ChildChannels quiet{QProcess::nullDevice(), QProcess::nullDevice()};
    std::shared_ptr<platform::ChildProcess> child =
        launcher_->start(QStringLiteral("xdg-open"), {url.toString()}, quiet);
    if (!child) {
        QMetaObject::invokeMethod(
            context_.get(), [done = std::move(done)] { done(false); }, Qt::QueuedConnection);
        return;
    }
    running_.push_back(child);
    platform::ChildProcess *handler = child.get();
    child->onFinished([this, handler, done = std::move(done)] {
        const bool opened = !handler->crashed() && handler->exitCode() == 0;
        // The handle goes after this call: its process object is the sender.
        QMetaObject::invokeMethod(
            context_.get(),
            [this, handler] {
                running_.erase(std::remove_if(running_.begin(), running_.end(),
                                              [handler](const auto &c) { return c.get() == handler; }),
                               running_.end());
            },
            Qt::QueuedConnection);
        done(opened);
    });
}

}  // namespace quiz

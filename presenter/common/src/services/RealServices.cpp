/*
 * Supplies the implementations behind the Services interfaces and bundles them. RealServices owns
 * one Impl that holds an object for each service, and services() fills a struct of plain pointers
 * into it. The small classes here pass calls on to Qt or the platform layer; the sound player is
 * made at its first use, and the prompter is looked up at each question.
 */
#include "presenter/RealServices.h"

#include "presenter/CaptureCameraSource.h"

#include "platform/DesktopWindows.h"
#include "platform/ProcessLauncher.h"
#include "platform/Prompter.h"
#include "platform/RegistryStore.h"
#include "platform/SoundPlayer.h"
#include "platform/UserFolders.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>

namespace presenter {

Clock::~Clock() = default;
ScreenGeometry::~ScreenGeometry() = default;
UserFolderSource::~UserFolderSource() = default;
CameraSource::~CameraSource() = default;
DesktopLauncher::~DesktopLauncher() = default;

// A Services without a prompter falls back to the one installed in the platform layer, so the
// caller gets a reference either way.
platform::Prompter &prompterOf(const Services &services)
{
    return services.prompter ? *services.prompter : platform::prompter();
}

bool SystemDesktopLauncher::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool SystemDesktopLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    return platform::ProcessLauncher::startDetached(program, arguments);
}

namespace {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class PrimaryScreen : public ScreenGeometry {
public:
    QRect geometry() const override
    {
        // The screen is asked for at each call, so a change of primary screen is followed; without
        // one the rectangle is empty.
        const QScreen *s = QGuiApplication::primaryScreen();
        return s ? s->geometry() : QRect();
    }
    QRect availableGeometry() const override
    {
        const QScreen *s = QGuiApplication::primaryScreen();
        return s ? s->availableGeometry() : QRect();
    }
};

class PlatformFolders : public UserFolderSource {
public:
    QString settingsFile(const QString &name) const override { return platform::configFile(name); }
    QString workTempDir() const override { return platform::workTempDir(); }
};

// The shutter sound, loaded on first use (after the application exists).
class ShutterSound : public platform::SoundPlayer {
public:
    explicit ShutterSound(const QString &resource) : resource_(resource) {}
    bool play() override
    {
        // Made once and kept, so later plays reuse the same player.
        if (!player_)
            player_ = std::make_unique<platform::EffectSoundPlayer>(resource_);
        return player_->play();
    }

private:
    QString resource_;
    std::unique_ptr<platform::EffectSoundPlayer> player_;
};

// Asks through whatever prompter is installed at the time of the question.
class CurrentPrompter : public platform::Prompter {
public:
    QMessageBox::StandardButton ask(const platform::MessageRequest &request) override
    {
        // This object must not itself be installed as platform::prompter(), or ask() would call
        // itself without end.
        return platform::prompter().ask(request);
    }
    platform::FileAnswer askFiles(const platform::FileRequest &request) override
    {
        return platform::prompter().askFiles(request);
    }
    platform::InputAnswer askInput(const platform::InputRequest &request) override
    {
        return platform::prompter().askInput(request);
    }
    void notify(const platform::MessageRequest &request, platform::MessageAnswered answered) override
    {
        platform::prompter().notify(request, std::move(answered));
    }
};

}  // namespace

// Building this does real work: the member cameras reads the list of attached cameras in its
// constructor. Members are destroyed in reverse order, opener first and prompter last.
struct RealServices::Impl {
    explicit Impl(const QString &shutterSound) : sound(shutterSound) {}
    CurrentPrompter prompter;
    PlatformFolders folders;
    SystemClock clock;
    PrimaryScreen screen;
    ShutterSound sound;
    platform::ProcessLauncher launcher;
    platform::RegistryStore registry;
    std::unique_ptr<platform::DesktopWindows> desktop = platform::createDesktopWindows();
    CaptureCameraSource cameras;
    SystemDesktopLauncher opener;
};

RealServices::RealServices(const QString &shutterSound) : impl_(std::make_unique<Impl>(shutterSound)) {}
// Defined here, where Impl is complete, since unique_ptr must be able to delete it.
RealServices::~RealServices() = default;

// The pointers are borrowed: they are valid only while this RealServices lives, and copies of the
// struct share the same objects.
Services RealServices::services() const
{
    Services s;
    s.prompter = &impl_->prompter;
    s.launcher = &impl_->launcher;
    s.desktop = impl_->desktop.get();
    s.folders = &impl_->folders;
    s.sound = &impl_->sound;
    s.clock = &impl_->clock;
    s.cameras = &impl_->cameras;
    s.screen = &impl_->screen;
    s.registry = &impl_->registry;
    s.opener = &impl_->opener;
    return s;
}

}  // namespace presenter

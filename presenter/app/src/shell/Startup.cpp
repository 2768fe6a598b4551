// Pictor's entry: language passes, single instance, the main window's life.
#include "pictor/Startup.h"

#include "pictor/CaptureCameraSource.h"
#include "pictor/MainWindow.h"

#include "platform/DesktopWindows.h"
#include "platform/ProcessLauncher.h"
#include "platform/Prompter.h"
#include "platform/RegistryStore.h"
#include "platform/SoundPlayer.h"
#include "platform/SuiteInstance.h"
#include "platform/UiLanguage.h"
#include "platform/UserFolders.h"
#include "resources/Scramble.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSplashScreen>
#include <QTextCodec>
#include <QTranslator>

namespace {
MainWindow *g_mainWindow = nullptr;
}

bool restartRequested = false;
QString windowTitle;

MainWindow *GetMainWindow()
{
    return g_mainWindow;
}

void SetMainWindow(MainWindow *window)
{
    g_mainWindow = window;
}

namespace pictor {

Clock::~Clock() = default;
ScreenGeometry::~ScreenGeometry() = default;
UserFolderSource::~UserFolderSource() = default;
CameraSource::~CameraSource() = default;

TranslationFiles translationFilesFor(int language)
{
    switch (language) {
    case 0:
        return {QStringLiteral("://lg/eh"), QString()};
    case 1:
        return {QStringLiteral("://lg/ce"), QStringLiteral("://lg/qtd/ce")};
    case 2:
        return {QStringLiteral("://lg/cet"), QStringLiteral("://lg/qtd/cet")};
    default:
        return {};
    }
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

LanguageTranslators::LanguageTranslators(FileReader reader) : reader_(std::move(reader)) {}

LanguageTranslators::~LanguageTranslators()
{
    if (installed_) {
        QCoreApplication::removeTranslator(qt_.get());
        QCoreApplication::removeTranslator(program_.get());
    }
}

bool LanguageTranslators::install(int language)
{
    if (installed_)
        return true;
    files_ = translationFilesFor(language);
    program_ = std::make_unique<QTranslator>();
    qt_ = std::make_unique<QTranslator>();
    if (files_.program.isEmpty())
        return false;
    programBytes_ = resources::descrambleTranslation(reader_(files_.program));
    if (programBytes_.isEmpty()
        || !program_->load(reinterpret_cast<const uchar *>(programBytes_.constData()), programBytes_.size()))
        return false;
    if (!files_.qt.isEmpty()) {
        qtBytes_ = reader_(files_.qt);
        if (!qtBytes_.isEmpty())
            qt_->load(reinterpret_cast<const uchar *>(qtBytes_.constData()), qtBytes_.size());
    }
    QCoreApplication::installTranslator(program_.get());
    QCoreApplication::installTranslator(qt_.get());
    installed_ = true;
    return true;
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
    bool play() override
    {
        if (!player_)
            player_ = std::make_unique<platform::EffectSoundPlayer>(QStringLiteral(":/scansound.wav"));
        return player_->play();
    }

private:
    std::unique_ptr<platform::EffectSoundPlayer> player_;
};

// Asks through whatever prompter is installed at the time of the question.
class CurrentPrompter : public platform::Prompter {
public:
    QMessageBox::StandardButton ask(const platform::MessageRequest &request) override
    {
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
};

// Another Pictor owns the segment: bring its window up.
void showRunningCopy(const Services &services)
{
    std::unique_ptr<platform::DesktopWindows> own;
    platform::DesktopWindows *desktop = services.desktop;
    if (!desktop) {
        own = platform::createDesktopWindows();
        desktop = own.get();
    }
    if (const platform::WindowId id = desktop->findContains(windowTitle))
        desktop->restoreMaximised(id);
}

// Claims Pictor's segment with the title. False when another live Pictor owns it.
bool claimSingleInstance(platform::SuiteInstance &instance, const Services &services)
{
    const QString key = QString::fromLatin1(platform::kPictorSegmentKey);
    if (instance.claim(key, platform::kPictorSegmentSize, windowTitle.toUtf8()))
        return true;
    if (platform::SuiteInstance::isPresent(key)) {
        showRunningCopy(services);
        return false;
    }
    // Neither owned by another copy nor creatable: run without the segment.
    qWarning("Pictor: the single-instance segment cannot be created");
    return true;
}

}  // namespace

struct RealServices::Impl {
    CurrentPrompter prompter;
    PlatformFolders folders;
    SystemClock clock;
    PrimaryScreen screen;
    ShutterSound sound;
    platform::ProcessLauncher launcher;
    platform::RegistryStore registry;
    std::unique_ptr<platform::DesktopWindows> desktop = platform::createDesktopWindows();
    CaptureCameraSource cameras;
};

RealServices::RealServices() : impl_(std::make_unique<Impl>()) {}
RealServices::~RealServices() = default;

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
    return s;
}

int runPictorPasses(const Services &services)
{
    // File names and texts stay UTF-8 (a GBK locale codec would mis-encode them).
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    qApp->setStyleSheet(QString::fromUtf8(readWholeFile(QStringLiteral(":main.qss"))));
    QSplashScreen splash(QPixmap(QStringLiteral(":/images/") + QStringLiteral("splash_KELVARO.png")));

    platform::RegistryStore ownRegistry;
    platform::RegistryStore &registry = services.registry ? *services.registry : ownRegistry;
    platform::SuiteInstance instance;
    std::unique_ptr<LanguageTranslators> translators;
    MainWindow *window = nullptr;
    bool firstPass = true;

    for (;;) {
        uiLanguage = platform::readUiLanguage(registry, platform::LanguageWriteBack::Yes);
        translators.reset();
        translators = std::make_unique<LanguageTranslators>();
        translators->install(uiLanguage);
        windowTitle = MainWindow::tr("KELVARO Visualizer");

        if (firstPass) {
            firstPass = false;
            if (!claimSingleInstance(instance, services))
                return 0;
        }

        splash.setDisabled(true);
        splash.show();

        // The old window saves its settings before the new one loads them.
        SetMainWindow(nullptr);
        delete window;
        window = new MainWindow(services);
        SetMainWindow(window);

        if (window->noCameraStop()) {
            QCoreApplication::quit();
            break;
        }
        restartRequested = false;
        window->show();
        window->update();
        window->activateWindow();
        splash.finish(window);
        QApplication::exec();
        if (!restartRequested)
            break;
    }
    SetMainWindow(nullptr);
    delete window;
    return 0;
}

int runPictor(int &argc, char **argv, const Services &services)
{
    QDir::setCurrent(platform::programDir());
    platform::RegistryStore ownRegistry;
    platform::RegistryStore &registry = services.registry ? *services.registry : ownRegistry;
    registry.setValue(platform::Hive::CurrentUser, QStringLiteral("Software\\GNU\\Xvid"),
                      QStringLiteral("display_status"), 0);

    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setAutoSipEnabled(true);
    return runPictorPasses(services);
}

}  // namespace pictor

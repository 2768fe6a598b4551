// Scrivo's process: Pictor's presence first, then the application and the pass.
#include "scanner/ScannerMain.h"

#include "scanner/MainWindow.h"
#include "scanner/ScannerServices.h"
#include "scanner/Startup.h"

#include "platform/DesktopWindows.h"
#include "platform/ProcessLauncher.h"
#include "platform/Prompter.h"
#include "platform/RegistryStore.h"
#include "platform/SuiteInstance.h"
#include "platform/UserFolders.h"
#include "resources/Scramble.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextCodec>
#include <QTranslator>

namespace scanner {

bool startDetachedProgram(const QString &program, const QStringList &arguments)
{
    return platform::ProcessLauncher::startDetached(program, arguments);
}

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program's scrambled translation and Qt's own, installed in this order.
class Translators {
public:
    void install(int language)
    {
        const TranslationNames names = translationNamesFor(language);
        programBytes_ = resources::descrambleTranslation(readAll(names.program));
        if (programBytes_.isEmpty()
            || !program_.load(reinterpret_cast<const uchar *>(programBytes_.constData()), programBytes_.size()))
            return;
        QCoreApplication::installTranslator(&program_);
        if (names.qt.isEmpty())
            return;
        qtBytes_ = readAll(names.qt);
        if (!qtBytes_.isEmpty() && qt_.load(reinterpret_cast<const uchar *>(qtBytes_.constData()), qtBytes_.size()))
            QCoreApplication::installTranslator(&qt_);
    }

private:
    QByteArray programBytes_;
    QByteArray qtBytes_;
    QTranslator program_;
    QTranslator qt_;
};

class RealWindow : public StartedWindow {
public:
    RealWindow(const ScannerServices &services, const Variant &variant) : window_(services, variant) {}
    QWidget *widget() override { return &window_; }
    bool hasDocumentCamera() const override { return window_.hasDocumentCamera(); }

private:
    MainWindow window_;
};

}  // namespace

int runScanner(int &argc, char **argv, const Variant &variant)
{
    // Without Pictor nothing is shown and nothing is written.
    if (!pictorRunning())
        return 0;
    setCurrentVariant(variant);
    platform::RegistryStore registry;
    registry.setValue(platform::Hive::CurrentUser, QStringLiteral("Software\\GNU\\Xvid"),
                      QStringLiteral("display_status"), 0);

    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // Relative names (the manual, the shutter sound) resolve in the program folder.
    QDir::setCurrent(platform::programDir());

    std::unique_ptr<platform::DesktopWindows> desktop = platform::createDesktopWindows();
    Translators translators;
    ScannerServices services;
    services.prompter = &platform::prompter();
    services.desktop = desktop.get();
    services.registry = &registry;
    services.startDetached = startDetachedProgram;
    services.openUrl = openWithDesktop;

    StartupContext context;
    context.registry = &registry;
    context.desktop = desktop.get();
    context.prompter = services.prompter;
    context.installTranslators = [&translators](int language) { translators.install(language); };
    context.createWindow = [&services, &variant]() -> std::unique_ptr<StartedWindow> {
        return std::make_unique<RealWindow>(services, variant);
    };
    platform::SuiteInstance instance;
    runScannerPass(context, instance);
    return 0;
}

}  // namespace scanner

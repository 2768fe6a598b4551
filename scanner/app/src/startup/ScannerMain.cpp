// Scrivo's process: Pictor's presence first, then the application and the pass.
#include "scanner/ScannerMain.h"

#include "scanner/MainWindow.h"
#include "scanner/Startup.h"

#include "scanner_core/PageMemory.h"

#include "presenter/RealServices.h"
#include "presenter/Translators.h"

#include "platform/DebugLog.h"
#include "platform/DesktopWindows.h"
#include "platform/Prompter.h"
#include "platform/RegistryStore.h"
#include "platform/SuiteInstance.h"
#include "platform/UserFolders.h"

#include <QApplication>
#include <QDir>
#include <QTextCodec>

namespace scanner {

namespace {

class RealWindow : public StartedWindow {
public:
    RealWindow(const presenter::Services &services, const Variant &variant) : window_(services, variant) {}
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
    platform::applyDebugLogSwitch();
    setCurrentVariant(variant);
    // Pages are processed in page-sized buffers: reused, not mapped anew.
    keepPageBuffersInHeap();
    platform::RegistryStore registry;
    registry.setValue(platform::Hive::CurrentUser, QStringLiteral("Software\\GNU\\Xvid"),
                      QStringLiteral("display_status"), 0);

    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // Relative names (the manual, the shutter sound) resolve in the program folder.
    QDir::setCurrent(platform::programDir());

    presenter::LanguageTranslators translators(presenter::Program::Scrivo);
    std::unique_ptr<platform::DesktopWindows> desktop = platform::createDesktopWindows();
    // The window's services (and their camera listing) once this is the one instance.
    std::unique_ptr<presenter::RealServices> real;

    StartupContext context;
    context.registry = &registry;
    context.desktop = desktop.get();
    context.prompter = &platform::prompter();
    context.installTranslators = [&translators](int language) { translators.install(language); };
    context.createWindow = [&real, &variant]() -> std::unique_ptr<StartedWindow> {
        real = std::make_unique<presenter::RealServices>();
        return std::make_unique<RealWindow>(real->services(), variant);
    };
    platform::SuiteInstance instance;
    runScannerPass(context, instance);
    return 0;
}

}  // namespace scanner

#pragma once
// Scrivo's entry: Pictor's presence, the interface language, the single
// instance, the one main window and its event loop. One pass: a language
// change closes Scrivo and starts Pictor instead of rebuilding the window.

#include <QLocale>
#include <QString>

#include <functional>
#include <memory>

class MainWindow;
class QWidget;

namespace platform {
class DesktopWindows;
class Prompter;
class RegistryStore;
class SuiteInstance;
}  // namespace platform

// The one main window (null before its constructor ran and after main ended).
MainWindow *GetMainWindow();
void SetMainWindow(MainWindow *window);

// Interface language of this run: 0 English, 1 Simplified, 2 Traditional Chinese.
extern int &g_uiLanguage;
// The translated product title (context "MainWindow").
extern QString g_appTitle;

namespace scanner {

class Variant;

// The fixed title of the scanner's main window, in every language; Pictor and
// a second start look for it.
extern const char kWindowTitle[];  // "Scanner"
// Payload of the single-instance segment while the scanner owns it.
extern const char kInstanceMark[];

// The stored language as this run uses it: 0, 1 and 2 as they are, 1000 or
// none by the locale (Chinese 1, else 0; never written back), anything else
// English.
int chooseUiLanguage(platform::RegistryStore &registry, const QLocale &locale = QLocale());

enum class InstanceResult {
    Claimed,       // this process is the one scanner
    PeerShown,     // a running scanner's window was brought back maximised
    PeerHidden,    // a scanner runs but shows no window of its own
    OtherProgram,  // the segment belongs to another program of the suite
    Unavailable,   // the segment can be neither claimed nor found: run anyway
};
// Claims the single-instance segment, or brings the owner's window back: the
// window titled exactly "Scanner" that belongs to the owning process.
InstanceResult claimSingleInstance(platform::SuiteInstance &instance, platform::DesktopWindows &desktop);

// What start-up hands the window and what it asks of it.
class StartedWindow {
public:
    virtual ~StartedWindow();
    virtual QWidget *widget() = 0;
    // False when the scene found no document camera.
    virtual bool hasDocumentCamera() const = 0;
};

struct StartupContext {
    platform::RegistryStore *registry = nullptr;
    platform::DesktopWindows *desktop = nullptr;
    platform::Prompter *prompter = nullptr;
    // Installs the program's and Qt's translators of a language.
    std::function<void(int language)> installTranslators;
    // Builds the hidden main window.
    std::function<std::unique_ptr<StartedWindow>()> createWindow;
    QLocale locale;
};

enum class StartOutcome { NoPictor, PeerShown, PeerHidden, OtherProgram, NoCamera, Ran };

// Whether Pictor runs (its segment has a live owner).
bool pictorRunning();

// The capture sound: "scansound.wav" of the program's folder, whatever the
// working folder; the built-in one when the folder has none.
QString shutterSoundFile();

// The part of main after the application exists: language, translators,
// title, single instance, window, event loop. The caller keeps `instance`
// (the single-instance claim) alive as long as the window runs.
StartOutcome runScannerPass(const StartupContext &context, platform::SuiteInstance &instance);

}  // namespace scanner

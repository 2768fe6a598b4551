// Scrivo's start-up pass: language, translators, single instance, window.
#include "scanner/Startup.h"

#include "presenter/SettingsTypes.h"

#include "platform/DesktopWindows.h"
#include "platform/Prompter.h"
#include "platform/RegistryStore.h"
#include "platform/SuiteInstance.h"
#include "platform/UiLanguage.h"
#include "platform/UserFolders.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {
// Not an owning pointer. runScannerPass only ever sets it to null and does not store the window it
// creates, so readers must expect null.
MainWindow *g_mainWindow = nullptr;
}

// A second name for uiLanguage, not a copy: the assignment in runScannerPass changes both.
int &g_uiLanguage = uiLanguage;
// Empty until runScannerPass fills it, which happens after the translators are installed.
QString g_appTitle;

MainWindow *GetMainWindow()
{
    return g_mainWindow;
}

void SetMainWindow(MainWindow *window)
{
    g_mainWindow = window;
}

namespace scanner {

// Compared in full with the titles of the running instance's windows. If the window's title and
// this text drift apart, a running scanner is reported as PeerHidden and not brought forward.
const char kWindowTitle[] = "Scanner";
// Written into the shared segment by the instance that claims it, and read back by later starts to
// tell a scanner from another program that uses the same key.
const char kInstanceMark[] = "S";

StartedWindow::~StartedWindow() = default;

int chooseUiLanguage(platform::RegistryStore &registry, const QLocale &locale)
{
    // Asks for no write-back, so choosing a language leaves the stored setting as it was. A stored
    // 2 is used as it is, while 3 or -1 becomes 0.
    const int stored = platform::readUiLanguage(registry, platform::LanguageWriteBack::No, locale);
    // A value that names no translation falls back to English.
    return (stored >= 0 && stored <= 2) ? stored : 0;
}

InstanceResult claimSingleInstance(platform::SuiteInstance &instance, platform::DesktopWindows &desktop)
{
    const QString key = QString::fromLatin1(platform::kSingleInstanceKey);
    // Claiming comes before asking who holds the key. Asking first would leave a gap in which two
    // starts could both find the key free.
    if (instance.claim(key, platform::kSingleInstanceSize, QByteArray(kInstanceMark)))
        return InstanceResult::Claimed;
    // The claim failed although nobody holds the key, so the segment itself could not be made.
    // This is kept apart from a running peer because the caller still starts in this case.
    if (!platform::SuiteInstance::isPresent(key))
        return InstanceResult::Unavailable;
    // The answer-card program guards its single instance with the same key.
    if (platform::SuiteInstance::payload(key) != QByteArray(kInstanceMark))
        return InstanceResult::OtherProgram;
    // Only the owner's own window, never another program's "... Scanner".
    const qint64 owner = platform::SuiteInstance::ownerPid(key);
    const QString title = QString::fromLatin1(kWindowTitle);
    // Titles must match exactly: of the owner's windows, "Scanner" is restored and "My Scanner" is
    // passed over. The first match ends the search.
    for (const platform::WindowId id : desktop.windowsOfPid(owner)) {
        if (desktop.title(id) == title) {
            desktop.restoreMaximised(id);
            return InstanceResult::PeerShown;
        }
    }
    // A scanner holds the key but has no window with that title. The caller ends this start
    // without a message.
    return InstanceResult::PeerHidden;
}

QString shutterSoundFile()
{
    const QString own = QDir(platform::programDir()).filePath(QStringLiteral("scansound.wav"));
    // A sound file beside the program wins over the built-in resource. isFile is also false for a
    // folder of that name, which then falls back to the resource.
    return QFileInfo(own).isFile() ? own : QStringLiteral(":/scansound.wav");
}

bool pictorRunning()
{
    return platform::SuiteInstance::isPresent(QString::fromLatin1(platform::kPictorSegmentKey));
}

StartOutcome runScannerPass(const StartupContext &context, platform::SuiteInstance &instance)
{
    g_uiLanguage = chooseUiLanguage(*context.registry, context.locale);
    if (context.installTranslators)
        context.installTranslators(g_uiLanguage);
    // Translated only now because translate() looks the text up in the translators installed at
    // the moment of the call. Moved above the installation, it would give the source text.
    g_appTitle = QCoreApplication::translate("MainWindow", "Paperlyn");

    platform::UnsupportedDesktopWindows noDesktop;
    platform::DesktopWindows &desktop = context.desktop ? *context.desktop : noDesktop;
    // Only Claimed and Unavailable leave the switch and go on to the window. The other three
    // results return before createWindow runs, so a second start never builds a window or its
    // services.
    switch (claimSingleInstance(instance, desktop)) {
    case InstanceResult::Claimed:
        break;
    case InstanceResult::Unavailable:
        qWarning("Scrivo: the single-instance segment cannot be created");
        break;
    case InstanceResult::PeerShown:
        return StartOutcome::PeerShown;
    case InstanceResult::PeerHidden:
        return StartOutcome::PeerHidden;
    case InstanceResult::OtherProgram:
        if (context.prompter)
            context.prompter->warning(nullptr, QCoreApplication::translate("MainWindow", "Warnning"),
                                      QCoreApplication::translate(
                                          "MainWindow",
                                          "Another program of the suite is running. Close it and start the "
                                          "scanner again."));
        return StartOutcome::OtherProgram;
    }

    // createWindow is called without a test, unlike installTranslators and the prompter, so the
    // context must supply it and it must return a window.
    std::unique_ptr<StartedWindow> window = context.createWindow();
    QWidget *widget = window->widget();
    widget->hide();
    // The window has to exist before it can be asked about its camera, which is why it is created
    // hidden first. On this return the unique_ptr destroys it unseen.
    if (!window->hasDocumentCamera()) {
        SetMainWindow(nullptr);
        return StartOutcome::NoCamera;
    }
    widget->showMaximized();
    widget->update();
    // Blocks until the application quits; the lines below are the shutdown.
    QApplication::exec();
    // The window's destructor saves the settings record.
    window.reset();
    // Cleared after the window is gone, so code run by its destructor still sees whatever pointer
    // was set.
    SetMainWindow(nullptr);
    return StartOutcome::Ran;
}

}  // namespace scanner

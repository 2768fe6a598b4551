// Pictor's entry: language passes, single instance, the main window's life.
#include "pictor/Startup.h"

#include "pictor/MainWindow.h"

#include "platform/DesktopWindows.h"
#include "platform/ProcessLauncher.h"
#include "platform/Prompter.h"
#include "platform/RegistryStore.h"
#include "platform/SoundPlayer.h"
#include "platform/SuiteInstance.h"
#include "platform/UiLanguage.h"
#include "platform/UserFolders.h"
#include "presenter/PictorLog.h"
#include "presenter/Translators.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSplashScreen>
#include <QTextCodec>

namespace {
// Starts the program and carries it through restarts. runPictor prepares the process and creates
// the QApplication, then runPictorPasses loops: read the language, install the translators, build
// a window, run the event loop. A pass that ends with restartRequested set is followed by another
// with a new window. The first pass also claims the single instance, after the translators are in
// place, because the translated title goes into the segment and serves to find a running copy's
// window. GetMainWindow returns null while a window is being deleted or built.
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

namespace {

// Another Pictor owns the segment: bring its window up.
void showRunningCopy(const presenter::Services &services)
{
    // Declared outside the if, so that an object created here lives until the window has been
    // restored.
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
bool claimSingleInstance(platform::SuiteInstance &instance, const presenter::Services &services)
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

// Needs an existing QApplication, and returns 0 on each way out.
int runPictorPasses(const presenter::Services &services)
{
    // File names and texts stay UTF-8 (a GBK locale codec would mis-encode them).
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    qApp->setStyleSheet(QString::fromUtf8(presenter::readWholeFile(QStringLiteral(":main.qss"))));
    QSplashScreen splash(QPixmap(QStringLiteral(":/images/") + QStringLiteral("splash_KELVARO.png")));

    platform::RegistryStore ownRegistry;
    platform::RegistryStore &registry = services.registry ? *services.registry : ownRegistry;
    // Lives outside the loop, so one claim lasts through all restarts.
    platform::SuiteInstance instance;
    std::unique_ptr<presenter::LanguageTranslators> translators;
    MainWindow *window = nullptr;
    bool firstPass = true;

    for (;;) {
        uiLanguage = platform::readUiLanguage(registry, platform::LanguageWriteBack::Yes);
        // The old set is destroyed before the new one is made; assigning alone would build the new
        // set while the old one still existed.
        translators.reset();
        translators = std::make_unique<presenter::LanguageTranslators>(presenter::Program::Pictor);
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
        // Cleared just before the event loop, so only a request made while it runs leads to
        // another pass.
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

int runPictor(int &argc, char **argv, const presenter::Services &services)
{
    presenter::quietDebugLines();
    QDir::setCurrent(platform::programDir());
    platform::RegistryStore ownRegistry;
    platform::RegistryStore &registry = services.registry ? *services.registry : ownRegistry;
    registry.setValue(platform::Hive::CurrentUser, QStringLiteral("Software\\GNU\\Xvid"),
                      QStringLiteral("display_status"), 0);

    // Closing the last window does not end the event loop; exec() returns only after an explicit
    // quit or exit.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt requires this attribute to be set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The passes delete the window before they return, so it does not outlive the application
    // object.
    QApplication app(argc, argv);
    app.setAutoSipEnabled(true);
    return runPictorPasses(services);
}

}  // namespace pictor

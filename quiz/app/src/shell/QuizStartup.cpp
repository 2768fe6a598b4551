/*
 * Decides whether the quiz program may run and takes it from start to exit. runQuizmark() leaves
 * at once unless presenterRunning() agrees, then claims the single-instance mark and loads the
 * language. A later copy restores the window of the running one and ends; the first copy builds
 * the main dialog over its sound and link services. Both ways return 0, so the exit code does not
 * tell them apart.
 */
#include "quizapp/QuizStartup.h"

#include "quizapp/DesktopOpener.h"
#include "quizapp/MainDialog.h"
#include "quizapp/MyGraphicsScene.h"

#include "platform/DebugLog.h"
#include "platform/DesktopWindows.h"
#include "platform/RegistryStore.h"
#include "platform/SoundPlayer.h"
#include "platform/SuiteInstance.h"
#include "platform/UiLanguage.h"

#include "presenter/Translators.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>

#include <memory>

namespace quiz {

QuizTranslationFiles quizTranslationFiles(int language)
{
    const presenter::TranslationFiles files = presenter::translationFilesFor(presenter::Program::Quizmark, language);
    return {files.program, files.qt};
}

// Setting SUITE_QUIZ_ALONE to exactly "1" lets the program start without Pictor's segment; any
// other value counts as unset.
bool presenterRunning()
{
    return qgetenv("SUITE_QUIZ_ALONE") == "1" || platform::SuiteInstance::isPresent(QLatin1String(platform::kPictorSegmentKey));
}

bool restoreRunningCopy(platform::DesktopWindows &desktop)
{
    if (!desktop.isSupported())
        return false;
    // An id of 0 means that no window title matched.
    const platform::WindowId id = desktop.findContains(MainDialog::programTitle(), Qt::CaseInsensitive);
    return id != 0 && desktop.restoreMaximised(id);
}

int runQuizmark(int argc, char **argv)
{
    if (!presenterRunning())
        return 0;
    platform::applyDebugLogSwitch();
    // The single-instance segment goes with its owner, even after a crash.
    platform::SuiteInstance instance;
    const bool first = instance.claim(QLatin1String(platform::kSingleInstanceKey), platform::kSingleInstanceSize);

    QApplication app(argc, argv);
    // The language first: the running copy's title is in it.
    platform::RegistryStore registry;
    const int language = platform::readUiLanguage(registry, platform::LanguageWriteBack::No);
    qDebug() << "lang=" << language;
    presenter::LanguageTranslators translators(presenter::Program::Quizmark);
    translators.install(language);
    if (!first) {
        if (std::unique_ptr<platform::DesktopWindows> desktop = platform::createDesktopWindows())
            restoreRunningCopy(*desktop);
        return 0;
    }

    const QString soundFile = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("scansound.wav"));
    platform::EffectSoundPlayer sound(QFile::exists(soundFile) ? soundFile : QStringLiteral(":/scansound.wav"));
    DesktopOpener opener;
    QuizServices services;
    services.sound = &sound;
    services.openUrl = [&opener](const QUrl &url, std::function<void(bool)> done) {
        opener.open(url, std::move(done));
    };

    auto dialog = std::make_unique<MainDialog>(services);
    setMainDialog(dialog.get());
    // A negative index means no document camera: the window is not shown, the event loop is not
    // entered, and control falls through to the same cleanup.
    if (dialog->cameraScene()->documentCamera() >= 0) {
        dialog->showMaximized();
        app.exec();
    }
    // The global pointer is cleared before the dialog is destroyed, so it never refers to a
    // deleted object.
    setMainDialog(nullptr);
    dialog.reset();
    return 0;
}

}  // namespace quiz

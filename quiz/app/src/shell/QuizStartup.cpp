#include "quizapp/QuizStartup.h"

#include "quizapp/MainDialog.h"
#include "quizapp/MyGraphicsScene.h"

#include "platform/DesktopWindows.h"
#include "platform/RegistryStore.h"
#include "platform/SoundPlayer.h"
#include "platform/SuiteInstance.h"
#include "platform/UiLanguage.h"

#include "resources/Scramble.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTranslator>

#include <memory>

namespace quiz {

QuizTranslationFiles quizTranslationFiles(int language)
{
    switch (language) {
    case 1:
        return {QStringLiteral("://lg/ce"), QStringLiteral(":/lg/qtd/ce")};
    case 2:
        return {QStringLiteral("://lg/cet"), QStringLiteral(":/lg/qtd/cet")};
    default:
        return {};
    }
}

bool presenterRunning()
{
    return qgetenv("SUITE_QUIZ_ALONE") == "1" || platform::SuiteInstance::isPresent(QLatin1String(platform::kPictorSegmentKey));
}

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

int runQuizmark(int argc, char **argv)
{
    if (!presenterRunning())
        return 0;
    // The single-instance segment goes with its owner, even after a crash.
    platform::SuiteInstance instance;
    const bool first = instance.claim(QLatin1String(platform::kSingleInstanceKey), platform::kSingleInstanceSize);

    QApplication app(argc, argv);
    if (!first) {
        // The running copy's window carries the program title.
        std::unique_ptr<platform::DesktopWindows> desktop = platform::createDesktopWindows();
        if (desktop && desktop->isSupported())
            if (const platform::WindowId id =
                    desktop->findContains(QStringLiteral("OMR(Optical Mark Reader) System"), Qt::CaseInsensitive))
                desktop->restoreMaximised(id);
        return 0;
    }

    platform::RegistryStore registry;
    const int language = platform::readUiLanguage(registry, platform::LanguageWriteBack::No);
    qDebug() << "lang=" << language;
    const QuizTranslationFiles files = quizTranslationFiles(language);
    auto *programTranslator = new QTranslator(&app);
    QTranslator qtTranslator;
    QByteArray programBytes, qtBytes;
    if (!files.program.isEmpty()) {
        programBytes = resources::descrambleTranslation(readAll(files.program));
        if (!programBytes.isEmpty() &&
            programTranslator->load(reinterpret_cast<const uchar *>(programBytes.constData()), programBytes.size()))
            QCoreApplication::installTranslator(programTranslator);
        qtBytes = readAll(files.qt);
        if (!qtBytes.isEmpty() && qtTranslator.load(reinterpret_cast<const uchar *>(qtBytes.constData()), qtBytes.size()))
            QCoreApplication::installTranslator(&qtTranslator);
    }

    const QString soundFile = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("scansound.wav"));
    platform::EffectSoundPlayer sound(QFile::exists(soundFile) ? soundFile : QStringLiteral(":/scansound.wav"));
    QuizServices services;
    services.sound = &sound;
    services.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

    auto dialog = std::make_unique<MainDialog>(services);
    setMainDialog(dialog.get());
    if (dialog->cameraScene()->documentCamera() >= 0) {
        dialog->showMaximized();
        app.exec();
    }
    setMainDialog(nullptr);
    dialog.reset();
    QCoreApplication::removeTranslator(&qtTranslator);
    delete programTranslator;
    return 0;
}

}  // namespace quiz

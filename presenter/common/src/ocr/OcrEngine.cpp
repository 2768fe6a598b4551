/*
 * Runs the external tesseract program on one picture and leaves its text in outBase + ".txt".
 * run() checks the input, the program and the language data, then starts the child and polls it
 * while watching stop_. The text is written under a ".part" name and renamed only after success,
 * so the target name does not hold half-written output. Each failing path puts a translated
 * message in error_ to go with the Result.
 */
#include "presenter/OcrEngine.h"

#include "presenter/OcrLanguages.h"

#include <platform/ProcessLauncher.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace presenter {

QStringList ocrEngineEnvironment()
{
    // Keeps an OpenMP build of tesseract to one thread per child.
    return {QStringLiteral("OMP_THREAD_LIMIT=1")};
}

OcrEngine::OcrEngine(QString program) : program_(std::move(program)) {}

// Sets only a flag; run() sees it between waits and ends the child itself. run() does not clear
// it, so reset() has to come before the next run.
void OcrEngine::stop() { stop_ = true; }
void OcrEngine::reset() { stop_ = false; }

OcrEngine::Result OcrEngine::run(const QString &languageCode, const QString &imagePath, const QString &outBase)
{
    error_.clear();
    if (imagePath.isEmpty() || outBase.isEmpty() || !QFileInfo::exists(imagePath)) {
        error_ = QCoreApplication::translate("OcrEngine", "The picture to recognise is missing.");
        return Result::Failed;
    }
    if (platform::ProcessLauncher::resolve(program_).isEmpty()) {
        error_ = QCoreApplication::translate("OcrEngine", "The OCR program \"%1\" is not installed.").arg(program_);
        return Result::EngineMissing;
    }
    const QString code = languageCode.isEmpty() ? QStringLiteral("eng") : languageCode;
    const QString lang = tesseractLanguage(code, installedTesseractLanguages(program_));
    if (lang.isEmpty()) {
        error_ = QCoreApplication::translate("OcrEngine",
                                             "The OCR language data for \"%1\" is not installed.").arg(code);
        return Result::LanguageMissing;
    }

    // tesseract appends ".txt" to the base it is given.
    const QString partBase = outBase + QStringLiteral(".part");
    const QString partFile = partBase + QStringLiteral(".txt");
    const QString target = outBase + QStringLiteral(".txt");
    // A leftover from an earlier run would pass the exists() test below and be taken for this
    // run's text.
    QFile::remove(partFile);

    platform::ProcessLauncher launcher;
    launcher.setChildEnvironment(ocrEngineEnvironment());
    auto child = launcher.start(program_, {imagePath, partBase, QStringLiteral("-l"), lang},
                                QFileInfo(imagePath).absolutePath());
    if (!child) {
        error_ = QCoreApplication::translate("OcrEngine", "The OCR program could not be started.");
        return Result::EngineMissing;
    }
    while (!child->waitForFinished(20)) {
        if (stop_) {
            child->end(0);
            QFile::remove(partFile);
            error_ = QCoreApplication::translate("OcrEngine", "Recognition stopped.");
            return Result::Stopped;
        }
    }
    // A stop can arrive during the last wait, when the child has already finished; its text is
    // dropped all the same.
    if (stop_) {
        QFile::remove(partFile);
        error_ = QCoreApplication::translate("OcrEngine", "Recognition stopped.");
        return Result::Stopped;
    }
    if (child->crashed() || child->exitCode() != 0 || !QFileInfo::exists(partFile)) {
        QFile::remove(partFile);
        error_ = QCoreApplication::translate("OcrEngine", "The OCR program failed: %1")
                     .arg(QString::fromLocal8Bit(child->readOutput()).trimmed());
        return Result::Failed;
    }
    // rename() does not replace: drop the older result first.
    QFile::remove(target);
    if (!QFile::rename(partFile, target)) {
        QFile::remove(partFile);
        error_ = QCoreApplication::translate("OcrEngine", "The text file \"%1\" could not be written.").arg(target);
        return Result::Failed;
    }
    return Result::Done;
}

// Folds the outcome into a number: mode 1 runs the engine and gives 0 for Done or 2 for anything
// else, mode 0 gives 1 and other modes give 2, both without running.
int Do_OCR(const QString &languageCode, const QString &imagePath, const QString &outBase, int mode,
           OcrEngine &engine)
{
    if (mode == 0)
        return 1;
    if (mode != 1)
        return 2;
    return engine.run(languageCode, imagePath, outBase) == OcrEngine::Result::Done ? 0 : 2;
}

}  // namespace presenter

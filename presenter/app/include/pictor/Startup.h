#pragma once
// Pictor's entry: the language and restart loop, the single instance, and the
// process-wide values every part of the program reads.

#include "pictor/Services.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QCoreApplication;
class QTranslator;
class MainWindow;

// The one main window (null before the first is built and after the end).
MainWindow *GetMainWindow();
void SetMainWindow(MainWindow *window);

// Set by the settings panel when the interface language changes.
extern bool restartRequested;
// The translated program title; also the payload of Pictor's segment.
extern QString windowTitle;

namespace pictor {

// Resources of one interface language: the program's scrambled translation
// and Qt's own; empty names for a language without files.
struct TranslationFiles {
    QString program;
    QString qt;
};
TranslationFiles translationFilesFor(int language);

// Reads a resource or file whole; empty when it cannot.
using FileReader = std::function<QByteArray(const QString &path)>;
QByteArray readWholeFile(const QString &path);

// The translators of one language pass. The program translation is loaded
// from its de-scrambled bytes; only when that succeeds are the program's and
// Qt's translators installed, in this order. Removed again when destroyed.
class LanguageTranslators {
public:
    explicit LanguageTranslators(FileReader reader = readWholeFile);
    ~LanguageTranslators();
    LanguageTranslators(const LanguageTranslators &) = delete;
    LanguageTranslators &operator=(const LanguageTranslators &) = delete;

    // True when the program translation loaded and both translators went in.
    bool install(int language);
    bool installed() const { return installed_; }
    QTranslator *programTranslator() const { return program_.get(); }
    QTranslator *qtTranslator() const { return qt_.get(); }
    TranslationFiles files() const { return files_; }

private:
    FileReader reader_;
    QByteArray programBytes_;  // the translator reads from this buffer
    QByteArray qtBytes_;
    std::unique_ptr<QTranslator> program_;
    std::unique_ptr<QTranslator> qt_;
    TranslationFiles files_;
    bool installed_ = false;
};

// Owns the real services of a Pictor process.
class RealServices {
public:
    RealServices();
    ~RealServices();
    Services services() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// main() of Pictor: prepares the process, guards the single instance, chooses
// the language, builds and shows the main window and runs the event loop until
// the window ends without a language restart. Returns 0 on every path.
int runPictor(int &argc, char **argv, const Services &services);
// The part of runPictor after the application object exists (tests run it
// inside their own application).
int runPictorPasses(const Services &services);

}  // namespace pictor

#pragma once
// The interface-language translators of a program: its scrambled program
// translation and Qt's own, chosen by the program and the language index.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QTranslator;

namespace presenter {

// The programs of the suite; each has its own translation resources.
enum class Program { Pictor, Scrivo, Quizmark };

// Resources of one interface language: the program's scrambled translation
// and Qt's own; empty names for a language without files.
struct TranslationFiles {
    QString program;
    QString qt;
};
TranslationFiles translationFilesFor(Program program, int language);

// Reads a resource or file whole; empty when it cannot.
using FileReader = std::function<QByteArray(const QString &path)>;
QByteArray readWholeFile(const QString &path);

// The translators of one language pass. The program translation is loaded
// from its de-scrambled bytes; only when that succeeds are the program's and
// Qt's translators installed, in this order. Removed again when destroyed.
class LanguageTranslators {
public:
    explicit LanguageTranslators(Program program, FileReader reader = readWholeFile);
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
    Program programId_;
    FileReader reader_;
    QByteArray programBytes_;  // the translator reads from this buffer
    QByteArray qtBytes_;
    std::unique_ptr<QTranslator> program_;
    std::unique_ptr<QTranslator> qt_;
    TranslationFiles files_;
    bool installed_ = false;
};

}  // namespace presenter

/*
 * Chooses, loads and installs the translations of one program. install() picks the paths by
 * program and language, fetches the bytes through the reader, descrambles the program's own file
 * and installs it with Qt's; the destructor takes both out again.
 */
#include "presenter/Translators.h"

#include "resources/Scramble.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

namespace presenter {

TranslationFiles translationFilesFor(Program program, int language)
{
    // Pictor names Qt's translations "://lg/qtd/..."; the scanner and the
    // answer-card program ":/lg/qtd/...". The answer-card program has no
    // English program translation.
    const QString qtPrefix = program == Program::Pictor ? QStringLiteral("://lg/qtd/") : QStringLiteral(":/lg/qtd/");
    switch (language) {
    case 0:
        if (program == Program::Quizmark)
            return {};
        return {QStringLiteral("://lg/eh"), QString()};
    case 1:
        return {QStringLiteral("://lg/ce"), qtPrefix + QStringLiteral("ce")};
    case 2:
        return {QStringLiteral("://lg/cet"), qtPrefix + QStringLiteral("cet")};
    default:
        return {};
    }
}

// An empty result stands for a missing or unreadable file as well as for an empty one.
QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

LanguageTranslators::LanguageTranslators(Program program, FileReader reader)
    : programId_(program), reader_(std::move(reader))
{
}

LanguageTranslators::~LanguageTranslators()
{
    if (installed_) {
        QCoreApplication::removeTranslator(qt_.get());
        QCoreApplication::removeTranslator(program_.get());
    }
}

bool LanguageTranslators::install(int language)
{
    // One object installs one language: once that has succeeded, a further call changes nothing,
    // even with another language.
    if (installed_)
        return true;
    files_ = translationFilesFor(programId_, language);
    program_ = std::make_unique<QTranslator>();
    qt_ = std::make_unique<QTranslator>();
    if (files_.program.isEmpty())
        return false;
    // QTranslator::load() does not copy these bytes, so they are kept in members for as long as
    // the translators are in use.
    programBytes_ = resources::descrambleTranslation(reader_(files_.program));
    if (programBytes_.isEmpty()
        || !program_->load(reinterpret_cast<const uchar *>(programBytes_.constData()), programBytes_.size()))
        return false;
    // Qt's texts are optional: if they are missing or do not load, install() still succeeds.
    if (!files_.qt.isEmpty()) {
        qtBytes_ = reader_(files_.qt);
        if (!qtBytes_.isEmpty())
            qt_->load(reinterpret_cast<const uchar *>(qtBytes_.constData()), qtBytes_.size());
    }
    // Qt searches the translator installed last first, so qt_ is asked before program_.
    QCoreApplication::installTranslator(program_.get());
    QCoreApplication::installTranslator(qt_.get());
    installed_ = true;
    return true;
}

}  // namespace presenter

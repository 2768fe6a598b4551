/*
 * Maps the languages a user can choose to the data that tesseract has installed. A row of the
 * table gives a code; tesseractLanguage() turns that code into an ordered list of data names and
 * takes the first one found among those that installedTesseractLanguages() reads from the program
 * itself. An empty result means that no fitting data is installed.
 */
#include "presenter/OcrLanguages.h"

#include <platform/ProcessLauncher.h>

namespace presenter {

namespace {
// Callers address this table by row, so a new entry in the middle shifts the rows after it. The
// "-frak" codes are not passed on as they stand; tesseractLanguage() translates them.
const OcrLanguage kLanguages[] = {
    {"ara", "Arabic"},
    {"bul", "Bulgarian"},
    {"cat", "Catalan"},
    {"ces", "Czech"},
    {"chi_sim", "Chinese (Simplified)"},
    {"chi_tra", "Chinese (Traditional)"},
    {"chr", "Cherokee"},
    {"dan", "Danish"},
    {"dan-frak", "Danish (Fraktur)"},
    {"deu", "German"},
    {"deu-frak", "German (Fraktur)"},
    {"ell", "Greek"},
    {"eng", "English"},
    {"fin", "Finnish"},
    {"fra", "French"},
    {"heb", "Hebrew"},
    {"hin", "Hindi"},
    {"hun", "Hungarian"},
    {"ind", "Indonesian"},
    {"ita", "Italian"},
    {"jpn", "Japanese"},
    {"kor", "Korean"},
    {"lav", "Latvian"},
    {"lit", "Lithuanian"},
    {"nld", "Dutch"},
    {"nor", "Norwegian"},
    {"pol", "Polish"},
    {"por", "Portuguese"},
    {"ron", "Romanian"},
    {"rus", "Russian"},
    {"slk", "Slovakian"},
    {"slk-frak", "Slovakian (Fraktur)"},
    {"slv", "Slovenian"},
    {"spa", "Spanish"},
    {"srp", "Serbian (Latin)"},
    {"swe", "Swedish"},
    {"swe-frak", "Swedish (Fraktur)"},
    {"tgl", "Tagalog"},
    {"tha", "Thai"},
    {"tur", "Turkish"},
    {"ukr", "Ukrainian"},
    {"vie", "Vietnamese"},
};
constexpr int kCount = int(sizeof(kLanguages) / sizeof(kLanguages[0]));
}  // namespace

const OcrLanguage *ocrLanguages() { return kLanguages; }
int ocrLanguageCount() { return kCount; }

QString ocrLanguageCode(int row)
{
    // Row -1, as for no selection, also falls back to English.
    if (row < 0 || row >= kCount)
        return QStringLiteral("eng");
    return QString::fromLatin1(kLanguages[row].code);
}

QString tesseractLanguage(const QString &code, const QStringList &installed)
{
    QStringList candidates;
    if (code.endsWith(QLatin1String("-frak"))) {
        // "dan-frak" loses its last 5 characters and tries "dan_frak", "frk", "script/Fraktur" and
        // "dan" in that order.
        const QString base = code.left(code.size() - 5);
        // Own Fraktur data, then the Fraktur script data, then the base language.
        candidates << base + QStringLiteral("_frak") << QStringLiteral("frk") << QStringLiteral("script/Fraktur")
                   << base;
    } else if (code == QLatin1String("srp")) {
        // The table offers Serbian in Latin letters, while tesseract's plain "srp" data is
        // Cyrillic, so that name is not tried.
        candidates << QStringLiteral("srp_latn") << QStringLiteral("script/Latin");
    } else {
        candidates << code;
    }
    for (const QString &c : candidates) {
        if (installed.contains(c))
            return c;
    }
    return QString();
}

QStringList installedTesseractLanguages(const QString &program)
{
    platform::ProcessLauncher launcher;
    auto child = launcher.start(program, {QStringLiteral("--list-langs")});
    if (!child)
        return {};
    // A program that hangs gives an empty list, which OcrEngine::run() then reports as missing
    // language data.
    if (!child->waitForFinished(10000)) {
        child->end(500);
        return {};
    }
    QStringList langs;
    const QList<QByteArray> lines = child->readOutput().split('\n');
    for (const QByteArray &line : lines) {
        const QString l = QString::fromUtf8(line).trimmed();
        // The first line is a heading ("List of available languages ...").
        if (l.isEmpty() || l.contains(QLatin1Char(' ')))
            continue;
        langs << l;
    }
    return langs;
}

}  // namespace presenter

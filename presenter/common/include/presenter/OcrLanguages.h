#pragma once
// The OCR language list: its 42 rows (code and name, the row index is the
// stored language index) and the mapping of the codes to tesseract's data.

#include <QString>
#include <QStringList>

namespace presenter {

struct OcrLanguage {
    const char *code;  // the code the engines get
    const char *name;  // the name the list shows
};

// The rows in list order.
const OcrLanguage *ocrLanguages();
int ocrLanguageCount();
// Code of a row; "eng" when the row is out of range.
QString ocrLanguageCode(int row);

// tesseract's data name for a list code: Fraktur variants go to the Fraktur
// script data where the language has none of its own ("deu-frak" to "frk"
// when there is no "deu_frak"), Serbian (Latin) to "srp_latn". `installed`
// is the list of installed data names; an empty result means no data fits.
QString tesseractLanguage(const QString &code, const QStringList &installed);

// The data names `tesseract --list-langs` reports (empty when the program is
// missing).
QStringList installedTesseractLanguages(const QString &program = QStringLiteral("tesseract"));

}  // namespace presenter

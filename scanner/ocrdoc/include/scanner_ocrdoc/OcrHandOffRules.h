#pragma once
// Rules of the window's OCR hand-off: the language rows, the document a run
// writes, the run's own work files, names from recognised or decoded text,
// and the digit helpers.

#include <QString>
#include <QStringList>

namespace scanner {

// The scanner's two OCR languages: row 0 "eng" (English), row 1 "chi_sim".
int scannerOcrLanguageCount();
// Code of a row; a row outside the table (a stored index of 2) gives "eng".
QString scannerOcrLanguageCode(int row);
QString scannerOcrLanguageName(int row);

// The document of a run: the picture's full name plus ".doc", ".xls" or ".txt".
QString ocrOutputPath(const QString &picturePath, int outputType);

// The fixed names of the work files a run leaves in its folder.
QStringList ocrWorkFileNames();
// Removes those files (and only those) from the folder; the folder itself stays.
void removeOcrWorkFiles(const QString &folder);

// A file-name stem from recognised text or bar-code data: separators, "..",
// control characters and characters no file name may hold removed, trimmed.
// Empty when nothing usable is left.
QString safeNameFromText(const QString &text);

// The digit a Chinese numeral or look-alike character stands for; -1 for
// any other character.
int toDigital(QChar character);
// The last `length` digits of the last run of at least `length` digits; empty when there is none.
QString FindNumberStr(const QString &text, int length);

}  // namespace scanner

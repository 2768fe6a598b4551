/*
 * Small stand-alone rules around handing a picture to recognition and using its result: the
 * language list, output and work file names, and helpers that turn recognised text into file
 * names, digits and numbers. The functions keep no state, and only removeOcrWorkFiles touches the
 * disk.
 */
#include "scanner_ocrdoc/OcrHandOffRules.h"

#include "scanner_ocrdoc/OcrDocumentWriter.h"

#include <QDir>
#include <QFile>

namespace scanner {

namespace {
struct HandOffLanguage {
    const char *code;
    const char *name;
};
// The names are shown translated in the context "scanner::OcrDlg".
const HandOffLanguage kHandOffLanguages[2] = {{"eng", QT_TRANSLATE_NOOP("scanner::OcrDlg", "English")},
                                              {"chi_sim", QT_TRANSLATE_NOOP("scanner::OcrDlg", "Chinese (Simplified)")}};

// Each digit's formal numeral first, then characters of similar shape.
const char16_t *const kDigitLookAlikes[10] = {
    u"\u96F6\u9700\u96FC\u96FE\u96EF\u96F1\u9701",
    u"\u58F9\u58F8\u58F6\u81FA\u559C\u76CD\u8431\u7F6E\u7F5D\u91CF",
    u"\u8D30\u8CB3\u8CAE\u6234\u6216\u5A01\u6B66\u6210",
    u"\u53C1\u53C4\u53C2\u755A\u5CBA\u82D3\u5782\u6089",
    u"\u8086\u8084\u7EC5\u9289\u868C\u8082\u857C\u8C84",
    u"\u4F0D\u4F4F\u4EFB\u4F4D\u4EFE\u4FB8\u4F84\u4F3E",
    u"\u9646\u9639\u9645\u9648\u962E\u6CD5\u4F49\u4F1D",
    u"\u67D2\u6E20\u67D3\u6881\u6788\u79F6\u6825\u6CAC",
    u"\u634C\u636F\u62D7\u6312\u63C4\u522B\u5225\u5220",
    u"\u7396\u73AB\u739F\u653B\u653C\u575F\u574E\u7EB9",
};
}  // namespace

int scannerOcrLanguageCount() { return 2; }

// Any row but 1 gives the first entry, so a row of -1 still yields a usable code.
QString scannerOcrLanguageCode(int row)
{
    return QString::fromLatin1(kHandOffLanguages[row == 1 ? 1 : 0].code);
}

QString scannerOcrLanguageName(int row)
{
    return QString::fromLatin1(kHandOffLanguages[row == 1 ? 1 : 0].name);
}

// The ending is added to the full picture name, so "page.jpg" becomes "page.jpg.xls". Unknown
// types are treated as Word.
QString ocrOutputPath(const QString &picturePath, int outputType)
{
    switch (outputType) {
    case OcrExcelOutput: return picturePath + QStringLiteral(".xls");
    case OcrTextOutput: return picturePath + QStringLiteral(".txt");
    default: return picturePath + QStringLiteral(".doc");
    }
}

QStringList ocrWorkFileNames()
{
    return {QStringLiteral("tmp132fwet3.jpg"), QStringLiteral("tmp132fwet3.tif"), QStringLiteral("temp.jpg"),
            QStringLiteral("tmp.tif"),         QStringLiteral("temp.txt")};
}

// An empty folder must be refused, since QDir would take it as the current directory and files
// there would go. Missing files are passed over.
void removeOcrWorkFiles(const QString &folder)
{
    if (folder.isEmpty()) return;
    const QDir dir(folder);
    for (const QString &name : ocrWorkFileNames()) QFile::remove(dir.filePath(name));
}

// Makes recognised text usable as a file name: "..a/b:c.." loses the slash and colon, its double
// dots shrink to one, and the dots at both ends go, leaving "abc". The result is empty if nothing
// usable remains.
QString safeNameFromText(const QString &text)
{
    QString out;
    for (const QChar ch : text) {
        if (ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format) continue;
        if (QStringLiteral("/\\:*?\"<>|").contains(ch)) continue;
        out += ch;
    }
    while (out.contains(QStringLiteral(".."))) out.replace(QStringLiteral(".."), QStringLiteral("."));
    out = out.trimmed();
    while (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('-'))) out = out.mid(1).trimmed();
    while (out.endsWith(QLatin1Char('.'))) out.chop(1);
    // The second trim removes a blank that the cut may leave at the end.
    return out.left(120).trimmed();
}

// Searches the rows up to their closing zero. The row number is the digit, and -1 means the
// character is in none of them.
int toDigital(QChar character)
{
    for (int digit = 0; digit < 10; ++digit)
        for (const char16_t *p = kDigitLookAlikes[digit]; *p; ++p)
            if (character.unicode() == *p) return digit;
    return -1;
}

// Reads backwards and returns the last length digits of the last run that is long enough.
// "A12345B67" with length 4 drops "67" at the B and returns "2345". An empty string means there is
// no such run.
QString FindNumberStr(const QString &text, int length)
{
    if (length <= 0) return QString();
    QString collected;
    for (int i = text.size() - 1; i >= 0; --i) {
        const QChar ch = text[i];
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            collected.prepend(ch);
            if (collected.size() >= length) break;
        } else {
            collected.clear();
        }
    }
    return collected.size() >= length ? collected : QString();
}

}  // namespace scanner

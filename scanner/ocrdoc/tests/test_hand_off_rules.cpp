// The hand-off's rules: names from outside text, the run's own files, the
// language rows and the digit helpers.
#include "scanner_ocrdoc/OcrDocumentWriter.h"
#include "scanner_ocrdoc/OcrHandOffRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace scanner;

// Separators, colons and control characters are dropped, not replaced, outer blanks are cut and a
// double dot inside a name becomes one. "../../etc/passwd" ends as "etcpasswd", and a text made up
// of such characters alone gives an empty name.
TEST(OcrHandOffRules, NamesFromBarcodesAndTextStayInTheirFolder)
{
    struct Case {
        QString text, name;
    } cases[] = {{"INV-2024/07", "INV-202407"},
                 {"../../etc/passwd", "etcpasswd"},
                 {"..", ""},
                 {"  a\tb\x01" "c  ", "abc"},
                 {"C:\\x\\y", "Cxy"},
                 {"report..final", "report.final"},
                 {QString::fromUtf8("发票 123"), QString::fromUtf8("发票 123")},
                 {"/", ""}};
    for (const Case &c : cases) {
        const QString name = safeNameFromText(c.text);
        EXPECT_EQ(name, c.name) << c.text.toStdString();
        EXPECT_FALSE(name.contains('/'));
        EXPECT_FALSE(name.contains(".."));
    }
}

// "temp1.jpg" differs by one character from the writer's temp.jpg: the removal has to go by exact
// name, not by a pattern.
TEST(OcrHandOffRules, OnlyTheRunsOwnFilesAreRemoved)
{
    QTemporaryDir dir;
    const QStringList theirs{"cache.db", "temp1.jpg", "notes.txt"};
    for (const QString &n : ocrWorkFileNames() + theirs) {
        QFile f(dir.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    removeOcrWorkFiles(dir.path());
    for (const QString &n : ocrWorkFileNames()) EXPECT_FALSE(QFile::exists(dir.filePath(n))) << n.toStdString();
    for (const QString &n : theirs) EXPECT_TRUE(QFile::exists(dir.filePath(n))) << n.toStdString();
    // To QDir an empty path is the current directory, so an empty folder name must not lead to a
    // removal there.
    removeOcrWorkFiles(QString());  // nothing happens
}

TEST(OcrHandOffRules, LanguagesAndOutputs)
{
    EXPECT_EQ(scannerOcrLanguageCode(0), "eng");
    EXPECT_EQ(scannerOcrLanguageCode(1), "chi_sim");
    EXPECT_EQ(scannerOcrLanguageCode(2), "eng");  // a stored index past the table
    EXPECT_EQ(scannerOcrLanguageCode(-1), "eng");
    EXPECT_EQ(scannerOcrLanguageName(1), "Chinese (Simplified)");
    // The extension is added to the full name instead of replacing ".jpg", so page.jpg and
    // page.png would get separate outputs.
    EXPECT_EQ(ocrOutputPath("/s/page.jpg", OcrWordOutput), "/s/page.jpg.doc");
    EXPECT_EQ(ocrOutputPath("/s/page.jpg", OcrExcelOutput), "/s/page.jpg.xls");
    EXPECT_EQ(ocrOutputPath("/s/page.jpg", OcrTextOutput), "/s/page.jpg.txt");
}

TEST(OcrHandOffRules, DigitsFromNumeralsAndRuns)
{
    EXPECT_EQ(toDigital(QChar(0x58F9)), 1);
    EXPECT_EQ(toDigital(QChar(0x96F6)), 0);
    EXPECT_EQ(toDigital(QChar(0x7EB9)), 9);
    EXPECT_EQ(toDigital(QChar('1')), -1);
    EXPECT_EQ(toDigital(QChar('a')), -1);
    // Runs of digits are not joined: "12a34" has no run of 3. Length 3 gives the run 678, not
    // digits out of 12345; length 4 finds no run of exactly that length and takes the last four of
    // 12345.
    struct Case {
        QString text;
        int length;
        QString result;
    } cases[] = {{"ab12345cd678", 3, "678"},
                 {"ab12345cd678", 4, "2345"},
                 {QString::fromUtf8("1987年05月06日"), 4, "1987"},
                 {"12a34", 3, ""},
                 {"", 1, ""},
                 {"123", 0, ""}};
    for (const Case &c : cases) EXPECT_EQ(FindNumberStr(c.text, c.length), c.result) << c.text.toStdString();
}

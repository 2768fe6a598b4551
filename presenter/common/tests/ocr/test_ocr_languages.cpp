/*
 * Checks the table of OCR languages and the way its codes are matched with installed Tesseract
 * data. A row gives a code, and the code gives the name of a data file, or nothing when no
 * suitable one is installed. The matching is tested with made-up lists, and the last test asks the
 * tesseract on this machine.
 */
#include "presenter/OcrLanguages.h"

#include <gtest/gtest.h>

using namespace presenter;

TEST(OcrLanguages, ListRowsAndCodes)
{
    // The dialog stores a language as its row number, so moving or inserting an entry would change
    // what a stored number means.
    ASSERT_EQ(ocrLanguageCount(), 42);
    struct Row { int row; const char *code; const char *name; };
    const Row rows[] = {{0, "ara", "Arabic"},          {4, "chi_sim", "Chinese (Simplified)"},
                        {5, "chi_tra", "Chinese (Traditional)"}, {8, "dan-frak", "Danish (Fraktur)"},
                        {12, "eng", "English"},        {20, "jpn", "Japanese"},
                        {21, "kor", "Korean"},         {30, "slk", "Slovakian"},
                        {34, "srp", "Serbian (Latin)"}, {41, "vie", "Vietnamese"}};
    for (const Row &r : rows) {
        EXPECT_STREQ(ocrLanguages()[r.row].code, r.code) << r.row;
        EXPECT_STREQ(ocrLanguages()[r.row].name, r.name) << r.row;
        EXPECT_EQ(ocrLanguageCode(r.row), QString::fromLatin1(r.code));
    }
    // Rows run from 0 to 41; one below and one above fall back to English.
    EXPECT_EQ(ocrLanguageCode(-1), "eng");
    EXPECT_EQ(ocrLanguageCode(42), "eng");
}

TEST(OcrLanguages, CodesMapToTesseractData)
{
    const QStringList all = {"eng", "deu", "dan", "deu_frak", "frk", "srp", "srp_latn", "chi_sim", "swe"};
    const QStringList noFraktur = {"eng", "deu", "dan", "swe", "srp"};
    struct Case { const char *code; QStringList installed; const char *expected; };
    // A Fraktur code tries its own data, then the Fraktur script data, then the base language.
    // Serbian (Latin) has no such last step, because plain "srp" is the wrong script.
    const Case cases[] = {
        {"eng", all, "eng"},
        {"chi_sim", all, "chi_sim"},
        {"chi_tra", all, ""},             // no data installed
        {"deu-frak", all, "deu_frak"},    // own Fraktur data first
        {"dan-frak", all, "frk"},         // the Fraktur script data
        {"dan-frak", {"script/Fraktur", "dan"}, "script/Fraktur"},
        {"swe-frak", noFraktur, "swe"},   // else the base language
        {"slk-frak", noFraktur, ""},
        {"srp", all, "srp_latn"},         // Serbian (Latin), not Cyrillic "srp"
        {"srp", noFraktur, ""},
        {"srp", {"script/Latin"}, "script/Latin"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tesseractLanguage(c.code, c.installed), QString::fromLatin1(c.expected)) << c.code;
}

TEST(OcrLanguages, InstalledDataCoversDefaultRows)
{
    // The rows the program preselects (English and both Chinese) have data.
    const QStringList installed = installedTesseractLanguages();
    ASSERT_FALSE(installed.isEmpty()) << "tesseract is not installed";
    // A space would mean that the heading line of --list-langs was taken for a language.
    EXPECT_FALSE(installed.first().contains(' '));
    for (int row : {4, 5, 12})
        EXPECT_EQ(tesseractLanguage(ocrLanguageCode(row), installed), ocrLanguageCode(row)) << row;
    EXPECT_TRUE(installedTesseractLanguages("/nonexistent/tesseract").isEmpty());
}

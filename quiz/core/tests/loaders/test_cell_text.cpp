/*
 * Pins down how cellText turns a spreadsheet cell into text. Each table row puts one value into a
 * cell of a fresh one-sheet document and compares the text read back; a further test reads around
 * the edges of a small sheet. An empty cell gives a single blank, a position outside the sheet
 * gives a null string, and reading must leave the sheet's size as it was.
 */
#include "quiz/ListLoaders.h"

#include "xls/XlsDocument.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct CellCase {
    const char *name;
    std::function<void(XlsCell &)> set;
    QString expected;
};

class CellTextTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellTextTest, ReadsTheCellAsText)
{
    XlsDocument doc;
    ASSERT_TRUE(doc.createBlank(1));
    XlsSheet *sheet = doc.sheetAt(0);
    // Position (1, 1) hides a difference in argument order: cellAt takes row then column, cellText
    // column then row.
    GetParam().set(*sheet->cellAt(1, 1));
    EXPECT_EQ(cellText(sheet, 1, 1), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CellTextTest,
    ::testing::Values(
        CellCase{"empty", [](XlsCell &) {}, QStringLiteral(" ")},
        CellCase{"cleared", [](XlsCell &c) { c.setInt(5); c.clear(); }, QStringLiteral(" ")},
        CellCase{"integer", [](XlsCell &c) { c.setInt(42); }, QStringLiteral("42")},
        CellCase{"negative", [](XlsCell &c) { c.setInt(-7); }, QStringLiteral("-7")},
        CellCase{"double_whole", [](XlsCell &c) { c.setDouble(3.0); }, QStringLiteral("3")},
        CellCase{"double_half", [](XlsCell &c) { c.setDouble(2.5); }, QStringLiteral("2.5")},
        CellCase{"double_six_digits", [](XlsCell &c) { c.setDouble(3.14159265); }, QStringLiteral("3.14159")},
        CellCase{"double_large", [](XlsCell &c) { c.setDouble(1234567.0); }, QStringLiteral("1.23457e+06")},
        CellCase{"narrow_ascii", [](XlsCell &c) { c.setNarrowText("007"); }, QStringLiteral("007")},
        CellCase{"narrow_utf8", [](XlsCell &c) { c.setNarrowText("M\xC3\xBCller"); }, QString::fromUtf8("Müller")},
        CellCase{"narrow_latin1", [](XlsCell &c) { c.setNarrowText("M\xFCller"); }, QString::fromUtf8("Müller")},
        CellCase{"narrow_latin1_end", [](XlsCell &c) { c.setNarrowText("Jos\xE9"); }, QString::fromUtf8("José")},
        CellCase{"wide", [](XlsCell &c) { c.setWideText(u"王小明"); }, QString::fromUtf8("王小明")},
        CellCase{"wide_blank", [](XlsCell &c) { c.setWideText(u"  Ann "); }, QStringLiteral("  Ann ")},
        CellCase{"error", [](XlsCell &c) { c.setError(0x07); }, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CellTextTest, GivesNothingOutsideTheSheetAndNeverGrowsIt)
{
    XlsDocument doc;
    ASSERT_TRUE(doc.createBlank(1));
    XlsSheet *sheet = doc.sheetAt(0);
    // Setting only row 2, column 3 makes the sheet 3 rows by 4 columns.
    sheet->cellAt(2, 3)->setInt(1);
    ASSERT_EQ(sheet->rowCount(), 3);
    ASSERT_EQ(sheet->columnCount(), 4);

    struct Position {
        int column, row;
        QString expected;
    };
    for (const Position &p : {Position{3, 2, QStringLiteral("1")}, Position{0, 0, QStringLiteral(" ")},
                              Position{3, 3, QString()}, Position{4, 2, QString()}, Position{-1, 0, QString()},
                              Position{0, -1, QString()}, Position{255, 65535, QString()},
                              Position{1000, 100000, QString()}}) {
        const QString text = cellText(sheet, p.column, p.row);
        EXPECT_EQ(text, p.expected) << p.column << "," << p.row;
        // QString treats a null string as equal to an empty one, so the comparison above cannot
        // tell them apart and isNull is checked as well.
        EXPECT_EQ(text.isNull(), p.expected.isNull()) << p.column << "," << p.row;
    }
    EXPECT_EQ(sheet->rowCount(), 3);
    EXPECT_EQ(sheet->columnCount(), 4);
    EXPECT_EQ(cellText(nullptr, 0, 0), QString());
}

}  // namespace

// Reading the engine's layout: boxes into lines, tables and pictures, the
// page metrics, and damaged input that must not crash.
#include "OcrFixtures.h"
#include "scanner_ocrdoc/OcrDocumentWriter.h"
#include "scanner_ocrdoc/OcrLayout.h"
#include "scanner_ocrdoc/OcrWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace scanner;
using namespace scanner::testing;

TEST(OcrLayout, FixturePageGivesLinesRowsAndMetrics)
{
    OcrLayout layout;
    ASSERT_TRUE(layout.parseRegions(ocrFixturePage()));
    ASSERT_EQ(layout.lines.size(), 5u);
    EXPECT_EQ(layout.lines[0].text, "Title");
    EXPECT_EQ(layout.lines[4].text, "dd");  // blanks and line feeds removed
    // The last two lines share row 3 as segments side by side. Each line holds one box, so its
    // first and last box equal its own index.
    const int rows[] = {0, 1, 2, 3, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(layout.lines[size_t(i)].row, rows[i]) << i;
        EXPECT_EQ(layout.lines[size_t(i)].firstBox, i);
        EXPECT_EQ(layout.lines[size_t(i)].lastBox, i);
    }
    EXPECT_EQ(layout.textLeft, 100);
    EXPECT_EQ(layout.textRight, 900);
    EXPECT_EQ(layout.bodyHeight, 30);
    EXPECT_EQ(layout.pageWidth, 1000);
    ASSERT_EQ(layout.tables.size(), 1u);
    EXPECT_EQ(layout.tables[0].cells.size(), 6u);
    ASSERT_EQ(layout.pictures.size(), 1u);
    EXPECT_EQ(layout.pictures[0].right, 499);
    EXPECT_EQ(layout.pictures[0].bottom, 799);
}

TEST(OcrLayout, BoxesJoinWhenTheGapIsAtMostOneCharacter)
{
    // Two boxes of 2 characters, 100 wide together: c = 25.
    struct Case {
        double x2;
        size_t lines;
    } cases[] = {{50, 1}, {75, 1}, {76, 2}};
    for (const Case &c : cases) {
        OcrLayout layout;
        // The second box lies 2 lower and still counts as the same row. At 75 the gap is 25,
        // exactly one character, and the boxes join; at 76 it is 26 and they stay apart. A joined
        // line's width includes the gap: 75 + 50 = 125.
        QJsonArray boxes{ocrBox(0, 0, 50, 20, "ab"), ocrBox(c.x2, 2, 50, 20, "cd")};
        ASSERT_TRUE(layout.parseRegions(QJsonObject{{"textstart", boxes}}));
        ASSERT_EQ(layout.lines.size(), c.lines) << c.x2;
        if (c.lines == 1) {
            EXPECT_EQ(layout.lines[0].text, "abcd");
            EXPECT_EQ(layout.lines[0].width, c.x2 + 50);
        } else {
            EXPECT_EQ(layout.lines[1].row, 0);  // same row, second segment
        }
    }
}

TEST(OcrLayout, ExtentLeavesOutFirstThreeAndLastTwoBoxesOfLongPages)
{
    QJsonArray boxes;
    for (int i = 0; i < 12; ++i) {
        // Boxes 0 to 2 and 10 to 11 reach from 5 to 995, the seven between them from 100 to 500.
        // If the outer ones counted, the text edges would come out as 5 and 995.
        const double x = (i < 3 || i >= 10) ? 5 : 100;
        const double w = (i < 3 || i >= 10) ? 990 : 400;
        boxes.append(ocrBox(x, 40.0 * i, w, 20, "t"));
    }
    OcrLayout layout;
    ASSERT_TRUE(layout.parseRegions(QJsonObject{{"textstart", boxes}, {"width", 1000}, {"height", 600}}));
    EXPECT_EQ(layout.textLeft, 100);
    EXPECT_EQ(layout.textRight, 500);
    EXPECT_EQ(layout.lines.size(), 12u);
    EXPECT_EQ(layout.lines.back().row, 11);
}

TEST(OcrLayout, BodyHeightIsTheMostFrequentHeightLargerOnTies)
{
    QJsonArray boxes{ocrBox(0, 0, 10, 30, "a"), ocrBox(0, 100, 10, 30.5, "b"), ocrBox(0, 200, 10, 40, "c"),
                     ocrBox(0, 300, 10, 40, "d")};
    OcrLayout layout;
    ASSERT_TRUE(layout.parseRegions(QJsonObject{{"textstart", boxes}}));
    EXPECT_EQ(layout.bodyHeight, 40);  // 30 and 30.5 share an entry: 2 against 2
}

TEST(OcrLayout, MissingOrOddTextstart)
{
    OcrLayout layout;
    EXPECT_FALSE(layout.parseRegions(QJsonObject{{"width", 5}}));
    // A textstart that is no array fails when the page has no other region; with a table beside it
    // the page is still read.
    EXPECT_FALSE(layout.parseRegions(QJsonObject{{"textstart", 3}}));
    QJsonObject table{{"id", 0}, {"rows", 1}, {"cols", 1}, {"units", QJsonArray{ocrCell("x")}}};
    EXPECT_TRUE(layout.parseRegions(QJsonObject{{"textstart", 3}, {"table", QJsonArray{table}}}));
    EXPECT_TRUE(layout.parseRegions(QJsonObject{{"textstart", QJsonArray{}}}));
    // An empty array is accepted and yields one empty line, so the layout has a line even without
    // text.
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].width, 0);
    EXPECT_TRUE(layout.lines[0].text.isEmpty());
    EXPECT_FALSE(layout.parseJson("{\"textstart\": ["));
    // Valid JSON, but the top level has to be an object.
    EXPECT_FALSE(layout.parseJson("[1,2]"));
}

TEST(OcrLayout, DamagedBoxesDoNotCrash)
{
    // Empty texts, zero heights and widths, NaN-free but odd numbers.
    QJsonArray boxes{ocrBox(0, 0, 10, 0, ""), ocrBox(12, 0, 10, 0, ""), ocrBox(0, 50, 0, 0, "x"),
                     ocrBox(-5, -5, -1, -1, "y"), QJsonValue("not an object"), QJsonValue(7)};
    OcrLayout layout;
    ASSERT_TRUE(layout.parseRegions(QJsonObject{{"textstart", boxes}}));
    EXPECT_FALSE(layout.lines.empty());
    // A zero height or an empty text must not turn the body height into NaN or infinity.
    EXPECT_TRUE(std::isfinite(layout.bodyHeight));
}

// The size is 10 x height / body height, rounded: 29 on 30 gives 9.67, so 10. Results are held
// between 6 and 1638, Word's largest size; 15 on 30 gives 5 and becomes 6. A body height of zero
// or less, or an infinite height, gives 10.
TEST(OcrFontSize, OnePointPerTenthOfTheBodyHeight)
{
    struct Case {
        double body, height;
        int points;
    } cases[] = {{30, 30, 10}, {30, 45, 15}, {30, 15, 6}, {30, 27, 9}, {30, 29, 10},
                 {30, 0, 6},   {0, 30, 10},  {-3, 30, 10}, {30, 1e12, 1638},
                 {30, std::numeric_limits<double>::infinity(), 10}};
    for (const Case &c : cases)
        EXPECT_EQ(OcrDocumentWriter::fontSizeFor(c.body, c.height), c.points) << c.body << " " << c.height;
}

// Cells are stored column by column and counted from 0: with 2 rows, cell 3 is row 3 % 2 = 1 of
// column 3 / 2 = 1. Cell 0 merges rows 0 to 1; a merge whose last row lies past the table is not
// taken.
TEST(OcrTable, CellPlacesAndMergesStayInsideTheTable)
{
    OcrTableRegion t;
    t.rows = 2;
    t.cols = 3;
    t.cells.resize(7);
    t.cells[0].merge0 = 0;
    t.cells[0].merge1 = 1;
    t.cells[2].merge0 = 1;
    t.cells[2].merge1 = 0;  // merge1 0: never a merge
    t.cells[3].merge0 = 0;
    t.cells[3].merge1 = 5;  // past the rows
    EXPECT_TRUE(t.usable());
    EXPECT_EQ(t.cellRow(3), 1);
    EXPECT_EQ(t.cellColumn(3), 1);
    EXPECT_TRUE(t.mergesDown(0));
    EXPECT_FALSE(t.mergesDown(2));
    EXPECT_FALSE(t.mergesDown(3));
    // Seven cells are stored for 2 x 3 = 6 places, so index 6 is the first one outside.
    EXPECT_FALSE(t.cellInside(6));
    EXPECT_FALSE(t.cellInside(-1));
    // 2000000000 x 3 does not fit a 32-bit int, so the check must not rely on a product that has
    // overflowed.
    for (int rows : {0, -1, 2000000000}) {
        t.rows = rows;
        EXPECT_FALSE(t.usable()) << rows;
        EXPECT_FALSE(t.cellInside(0));
    }
}

// The characters on both sides of a joint decide: two Chinese ones get no blank, Latin beside
// Chinese gets one, and the full-width comma takes none on either side. Empty words are passed
// over, so they leave no double blank.
TEST(OcrWords, BlanksBetweenWordsNoneBetweenChineseCharacters)
{
    struct Case {
        QStringList words;
        const char *line;
    } cases[] = {
        {{"Hello", "world"}, "Hello world"},
        {{"中", "文", "字"}, "中文字"},
        {{"扫描", "仪"}, "扫描仪"},
        {{"Qt", "中文"}, "Qt 中文"},
        {{"中文", "Qt"}, "中文 Qt"},
        {{"你好", "，", "世界", "。"}, "你好，世界。"},
        {{"(a)", "，", "b"}, "(a)，b"},
        {{"かな", "カナ", "한국"}, "かなカナ한국"},
        {{"𠀀", "字"}, "𠀀字"},  // outside the basic plane
        {{"", "a", "", "b"}, "a b"},
        {{}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(joinRecognisedWords(c.words), QString::fromUtf8(c.line)) << c.line;
    EXPECT_FALSE(needsSpaceBetween("", "a"));
    EXPECT_TRUE(needsSpaceBetween("checks", "every"));
    EXPECT_FALSE(isUnspacedCharacter(0x00A0));
}

TEST(OcrLayout, SpacedEngineTextKeepsItsBlanksAndJoinsBoxesAsWords)
{
    // Two boxes in one row with a gap under one character width join.
    const QJsonArray boxes{ocrBox(100, 100, 200, 30, "two  words"), ocrBox(305, 100, 100, 30, "more"),
                           ocrBox(100, 200, 100, 30, "中文"), ocrBox(202, 200, 100, 30, "字符")};
    OcrLayout spaced;
    ASSERT_TRUE(spaced.parseRegions(QJsonObject{{"textstart", boxes}, {"wordspaced", true}}));
    ASSERT_EQ(spaced.lines.size(), 2u);
    // The double blank inside the first box shrinks to one, and a blank joins it to the next box.
    // The Chinese boxes join without one, as in joinRecognisedWords.
    EXPECT_EQ(spaced.lines[0].text, "two words more");
    EXPECT_EQ(spaced.lines[1].text, QString::fromUtf8("中文字符"));
    // The engine's own layout drops every blank.
    OcrLayout plain;
    ASSERT_TRUE(plain.parseRegions(QJsonObject{{"textstart", boxes}}));
    EXPECT_EQ(plain.lines[0].text, "twowordsmore");
}

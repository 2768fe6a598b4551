// The layout writer against recording sinks: the exact calls for headings,
// paragraphs, segments, tables with merges and pictures, in Word and Excel.
#include "OcrFixtures.h"
#include "scanner_ocrdoc/DocumentSinks.h"
#include "scanner_ocrdoc/OcrDocumentWriter.h"
#include "scanner_ocrdoc/RecordingSinks.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace scanner;
using namespace scanner::testing;

namespace {
QStringList joinedCalls(const QStringList &calls) { return calls; }

// Reads a page into a layout for the tests to write from. The check is an EXPECT because gtest's
// ASSERT macros cannot stand in a function that returns a value; a failed parse is reported and
// the test goes on with what the layout holds.
OcrLayout parsed(const QJsonObject &page)
{
    OcrLayout layout;
    EXPECT_TRUE(layout.parseRegions(page));
    return layout;
}
}  // namespace

// Compares the whole call list, so an extra call, a missing one or a changed order fails here. A
// real page image is saved first because the picture region is cut out of it while the layout is
// written.
TEST(OcrDocumentWriter, WordCallsForTheFixturePage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage page(500, 700, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QString pagePath = dir.filePath("page.tif");
    ASSERT_TRUE(page.save(pagePath));

    const OcrLayout layout = parsed(ocrFixturePage());
    RecordingWordSink word;
    OcrDocumentWriter writer(layout, OcrWordOutput, &word, nullptr);
    // The image and the work folder must be set before writeLayout, which cuts the picture and
    // passes its file name to insertPicture.
    writer.setPageImage(pagePath);
    writer.setWorkFolder(dir.path());
    writer.writeLayout();
    const QString picture = QDir(dir.path()).filePath("temp.jpg");
    // Font sizes are ten points per body height: 45 / 30 gives 15, 30 / 30 gives 10. Cells come
    // column by column, as table, row, column and text; the lower cell of column 1 gets no
    // selectCell since the merge of rows 1 to 2 covers it.
    const QStringList expected{
        // heading: 45 high on a body of 30, two fills of two blanks
        "setParagraphAlignment 0", "setFont 15 000", "typeText \"    Title\"", "typeParagraph 1",
        // a paragraph over two lines: the second typed on after a blank
        "setParagraphAlignment 0", "setFont 10 000", "typeText \"aaaaaaaaaa\"", "typeText \" bbbbb\"",
        "typeParagraph 1",
        // the table anchored in the line of box 2
        "insertTable 2 3 1", "setCellsVerticalAlignment 1 1", "selectCell 1 1 1 \"h1\"", "mergeCells 1 1 1 2 1",
        "selectCell 1 1 2 \"h2\"", "selectCell 1 2 2 \"v2\"", "selectCell 1 1 3 \"h3\"", "selectCell 1 2 3 \"v3\"",
        "moveToCell 1", "typeParagraph 1",
        // a row of two segments
        "setParagraphAlignment 0", "setFont 10 000", "typeText \"cc\"", "setFont 10 000", "typeText \"    dd\"",
        // the picture anchored in the line of box 4
        "insertPicture " + picture, "typeParagraph 1"};
    EXPECT_EQ(joinedCalls(word.calls), expected);
    EXPECT_EQ(writer.wordTableCount(), 1);
    // The collected text takes a line feed at a change of row, even between the two lines that
    // Word gets as one paragraph, while segments of one row stay together. Cell texts are left
    // out.
    EXPECT_EQ(writer.collectedText(), "    Title\naaaaaaaaaa\nbbbbb\ncc    dd");

    // The picture is cut from the page with a 10 pixel margin, scale 0.5.
    const QImage cut(picture);
    ASSERT_FALSE(cut.isNull());
    // The page image is 500 wide for a layout width of 1000, hence the scale. 220 less two margins
    // of 10 is 200 pixels, or 400 layout units; 170 gives 150 pixels and 300 units.
    EXPECT_EQ(cut.width(), 220);
    EXPECT_EQ(cut.height(), 170);
}

// The text in front of a table goes into one cell merged over the table's width, B to D for three
// columns, with the table in the rows below. The last digit of mergeRange and insertValue is 1 for
// bordered table cells and 0 for plain text.
TEST(OcrDocumentWriter, ExcelCallsForTheFixturePage)
{
    const OcrLayout layout = parsed(ocrFixturePage());
    RecordingSheetSink sheet;
    OcrDocumentWriter writer(layout, OcrExcelOutput, nullptr, &sheet);
    writer.writeLayout();
    writer.finishSheet();
    const QStringList expected{"mergeRange B1:D1 0",
                               "insertValue 1 2 \"    Title\naaaaaaaaaa\nbbbbb\n\" 0",
                               "insertValue 2 2 \"h1\" 1",
                               "mergeRange B2:B3 1",
                               "insertValue 2 3 \"h2\" 1",
                               "insertValue 3 3 \"v2\" 1",
                               "insertValue 2 4 \"h3\" 1",
                               "insertValue 3 4 \"v3\" 1",
                               "autoFit",
                               "setRowHeight 1 2 100",
                               // the text after the last table is kept
                               "insertValue 6 2 \"cc    dd\" 0",
                               "autoFit"};
    EXPECT_EQ(sheet.calls, expected);
    // A table moves the row counter on by its rows plus 3: 2 + 2 + 3 = 7. The text that follows
    // sits one row above the counter, in row 6.
    EXPECT_EQ(writer.excelRow(), 7);
}

// Two one-column tables, tied to boxes 0 and 1 by their ids, show how the rows count on. The first
// fills rows 2 and 3, rows 4 and 5 stay empty, the text "two" takes row 6 and the second table
// starts in row 7, which leaves the counter at 7 + 2 + 3 = 12.
TEST(OcrDocumentWriter, SecondTableStartsThreeRowsBelowTheFirst)
{
    QJsonArray boxes{ocrBox(100, 100, 300, 30, "one"), ocrBox(100, 300, 300, 30, "two")};
    auto table = [](int id, const QString &t) {
        return QJsonObject{{"id", id}, {"rows", 2}, {"cols", 1},
                           {"units", QJsonArray{ocrCell(t + "1"), ocrCell(t + "2")}}};
    };
    const OcrLayout layout =
        parsed(QJsonObject{{"textstart", boxes}, {"table", QJsonArray{table(0, "a"), table(1, "b")}}});
    RecordingSheetSink sheet;
    OcrDocumentWriter writer(layout, OcrExcelOutput, nullptr, &sheet);
    writer.writeLayout();
    EXPECT_TRUE(sheet.calls.contains("insertValue 2 2 \"a1\" 1"));
    EXPECT_TRUE(sheet.calls.contains("mergeRange B6:B6 0"));
    EXPECT_TRUE(sheet.calls.contains("insertValue 6 2 \"two\n\" 0") ||
                sheet.calls.contains("insertValue 6 2 \"two\" 0"));
    EXPECT_TRUE(sheet.calls.contains("insertValue 7 2 \"b1\" 1"));
    EXPECT_TRUE(sheet.calls.contains("setRowHeight 6 2 100"));
    EXPECT_EQ(writer.excelRow(), 12);
}

// Segment 0 ends at 100 and segment 1 starts gapChars x 20 further on. A gap of 0.4 is 8 units and
// gives no blank, 0.7 is 14 and gives one, 1.0 is 20 and gives one, 2.5 is 50 and gives two: a
// remainder of one half adds no blank.
TEST(OcrDocumentWriter, SegmentGapsInCharacterWidths)
{
    // Second segment 2 characters, 40 wide: c = 20 (one blank per fill, height 30).
    struct Case {
        double gapChars;
        QString typed;
    } cases[] = {{0.7, " xy"}, {0.4, "xy"}, {2.5, "  xy"}, {1.0, " xy"}};
    for (const Case &c : cases) {
        OcrLayout layout;
        layout.bodyHeight = 30;
        layout.textLeft = 0;
        layout.textRight = 400;
        layout.lines = {OcrTextLine{100, 30, 0, 0, 0, 0, 0, "abcde"},
                        OcrTextLine{40, 30, 100 + c.gapChars * 20, 0, 0, 1, 1, "xy"}};
        RecordingWordSink word;
        OcrDocumentWriter writer(layout, OcrWordOutput, &word, nullptr);
        writer.writeSegment(0, 1);
        EXPECT_EQ(word.calls, QStringList({"setFont 10 000", "typeText \"" + c.typed + "\""})) << c.gapChars;
    }
}

// The place of a single line decides its kind. At 110 it counts as flush left, at 140 as indented
// by four blanks. From 300 to 600 it leaves 200 and 300 free at the sides and is centred (1); from
// 560 to 890 it leaves 10 at the right and is right aligned (2). The alignment is first reset to
// 0, so none carries over from an earlier paragraph.
TEST(OcrDocumentWriter, ParagraphKindsByPosition)
{
    // Body 30, text from 100 to 900.
    struct Case {
        double x, w, h;
        QStringList calls;
    } cases[] = {
        {110, 300, 30, {"setParagraphAlignment 0", "setFont 10 000", "typeText \"abc\""}},
        {140, 300, 30, {"setParagraphAlignment 0", "setFont 10 000", "typeText \"    abc\""}},
        {300, 300, 30, {"setParagraphAlignment 0", "setParagraphAlignment 1", "setFont 10 000", "typeText \"abc\""}},
        {560, 330, 30, {"setParagraphAlignment 0", "setParagraphAlignment 2", "setFont 10 000", "typeText \"abc\""}},
        {180, 300, 15, {"setParagraphAlignment 0", "setParagraphAlignment 1", "setFont 6 000", "typeText \"abc\""}},
    };
    for (const Case &c : cases) {
        OcrLayout layout;
        layout.bodyHeight = 30;
        layout.textLeft = 100;
        layout.textRight = 900;
        // OcrTextLine takes width and height first, then left and top edge, row, first and last
        // box, and text. The case with height 15 would give 5 points on a body of 30 and is raised
        // to the floor of 6.
        layout.lines = {OcrTextLine{c.w, c.h, c.x, 0, 0, 0, 0, "abc"}};
        RecordingWordSink word;
        OcrDocumentWriter writer(layout, OcrWordOutput, &word, nullptr);
        writer.writeParagraph(0);
        EXPECT_EQ(word.calls, c.calls) << c.x;
        EXPECT_EQ(writer.collectedText(), "abc");  // the four blanks are not collected
    }
}

TEST(OcrDocumentWriter, ParagraphContinuesOnlyWhenTheLineReachesTheRightEdge)
{
    // A ends short of the right edge (900) by 50 (< 60 = 900/15) or by 70 (> 60).
    struct Case {
        double aWidth;
        bool breaks;
    } cases[] = {{800, false}, {750, false}, {730, true}};
    for (const Case &c : cases) {
        OcrLayout layout;
        layout.bodyHeight = 30;
        layout.textLeft = 100;
        layout.textRight = 900;
        // Ten characters: A reaches the edge within two of them in every case.
        layout.lines = {OcrTextLine{c.aWidth, 30, 100, 0, 0, 0, 0, QString(10, 'a')},
                        OcrTextLine{500, 30, 100, 40, 1, 1, 1, "b"}};
        RecordingWordSink word;
        OcrDocumentWriter writer(layout, OcrWordOutput, &word, nullptr);
        EXPECT_EQ(writer.paragraphBreak(0, 1), c.breaks) << c.aWidth;
        EXPECT_EQ(word.calls.contains("typeParagraph 1"), c.breaks);
        EXPECT_EQ(writer.collectedText(), "\n");
    }
    OcrLayout layout;
    layout.lines = {OcrTextLine{1, 1, 0, 0, 0, 0, 0, "a"}, OcrTextLine{1, 1, 0, 0, 0, 1, 1, "b"}};
    OcrDocumentWriter writer(layout, OcrWordOutput, nullptr, nullptr);
    EXPECT_FALSE(writer.paragraphBreak(0, 1));  // same row
    EXPECT_FALSE(writer.paragraphBreak(1, 2));  // past the last line
    EXPECT_TRUE(writer.collectedText().isEmpty());
}

// The four tables hang on box 0. The first has no rows, so its cells are typed as text with a
// blank between them. The second claims a cell count far past a 32-bit int and is typed as text
// too, and the third has no cells to write. The fourth is usable at 1 x 1 and is written as a
// table.
TEST(OcrDocumentWriter, DamagedTablesAreWrittenAsTextOrSkipped)
{
    QJsonArray boxes{ocrBox(100, 100, 300, 30, "intro")};
    QJsonObject noRows{{"id", 0}, {"rows", 0}, {"cols", 2}, {"units", QJsonArray{ocrCell("p"), ocrCell("q")}}};
    QJsonObject huge{{"id", 0}, {"rows", 2000000000}, {"cols", 2000000000}, {"units", QJsonArray{ocrCell("r")}}};
    QJsonObject negative{{"id", 0}, {"rows", -2}, {"cols", 1}, {"units", QJsonArray{}}};
    // More cells than rows x cols, and merges reaching out of the table.
    QJsonObject extra{{"id", 0},
                      {"rows", 1},
                      {"cols", 1},
                      {"units", QJsonArray{ocrCell("s", 0, -1, 4), ocrCell("beyond")}}};
    const OcrLayout layout =
        parsed(QJsonObject{{"textstart", boxes}, {"table", QJsonArray{noRows, huge, negative, extra}}});
    RecordingWordSink word;
    RecordingSheetSink sheet;
    OcrDocumentWriter wordWriter(layout, OcrWordOutput, &word, nullptr);
    wordWriter.writeLayout();
    EXPECT_TRUE(word.calls.contains("typeText \"p q\""));
    EXPECT_TRUE(word.calls.contains("typeText \"r\""));
    EXPECT_TRUE(word.calls.contains("insertTable 1 1 1"));
    EXPECT_TRUE(word.calls.contains("selectCell 1 1 1 \"s\""));
    EXPECT_FALSE(word.calls.join('|').contains("beyond"));
    EXPECT_FALSE(word.calls.join('|').contains("mergeCells"));

    OcrDocumentWriter sheetWriter(layout, OcrExcelOutput, nullptr, &sheet);
    sheetWriter.writeLayout();
    // The unusable tables take no sheet rows: the usable one still starts in row 2.
    EXPECT_TRUE(sheet.calls.contains("insertValue 2 2 \"s\" 1"));
    EXPECT_FALSE(sheet.calls.join('|').contains("beyond"));
}

// Tables start in column B, so 27 columns end at sheet column 1 + 27 = 28, which is AB. The cells
// hold 0 to 26, so "26" stands in the last one.
TEST(OcrDocumentWriter, WideTablesGetTwoLetterColumns)
{
    QJsonArray units;
    for (int i = 0; i < 27; ++i) units.append(ocrCell(QString::number(i)));
    QJsonObject wide{{"id", 0}, {"rows", 1}, {"cols", 27}, {"units", units}};
    const OcrLayout layout = parsed(QJsonObject{{"textstart", QJsonArray{ocrBox(0, 0, 10, 10, "t")}},
                                                {"table", QJsonArray{wide}}});
    RecordingSheetSink sheet;
    OcrDocumentWriter writer(layout, OcrExcelOutput, nullptr, &sheet);
    writer.writeLayout();
    EXPECT_EQ(sheet.calls.value(0), "mergeRange B1:AB1 0");
    EXPECT_TRUE(sheet.calls.contains("insertValue 2 28 \"26\" 1"));
    EXPECT_EQ(sheetColumnName(26), "Z");
    EXPECT_EQ(sheetColumnName(27), "AA");
    // The letters count without a zero: 26 x 26 + 26 = 702 is ZZ, and 703 needs a third letter.
    // Columns count from 1, so 0 has an empty name.
    EXPECT_EQ(sheetColumnName(702), "ZZ");
    EXPECT_EQ(sheetColumnName(703), "AAA");
    EXPECT_EQ(sheetColumnName(0), "");
    EXPECT_EQ(sheetRangeText(2, 5, 4, 5), "B5:D5");
}

// An empty text list still yields one empty line, which gives the regions with id 0 a line to hang
// on although no box exists.
TEST(OcrDocumentWriter, PagesWithoutTextOrWidthStillWriteTheirRegions)
{
    QTemporaryDir dir;
    QImage page(300, 200, QImage::Format_RGB32);
    page.fill(Qt::gray);
    ASSERT_TRUE(page.save(dir.filePath("p.png")));
    // No page width: the engine's coordinates are taken as pixels.
    QJsonObject picture{{"id", 0}, {"x", 50}, {"y", 50}, {"w", 100}, {"h", 80}};
    QJsonObject table{{"id", 0}, {"rows", 1}, {"cols", 1}, {"units", QJsonArray{ocrCell("only")}}};
    const OcrLayout layout = parsed(QJsonObject{
        {"textstart", QJsonArray{}}, {"table", QJsonArray{table}}, {"picture", QJsonArray{picture}}});
    RecordingWordSink word;
    OcrDocumentWriter writer(layout, OcrWordOutput, &word, nullptr);
    writer.setPageImage(dir.filePath("p.png"));
    writer.setWorkFolder(dir.path());
    writer.writeLayout();
    EXPECT_TRUE(word.calls.contains("selectCell 1 1 1 \"only\""));
    EXPECT_TRUE(word.calls.contains("insertPicture " + dir.filePath("temp.jpg")));
    const QImage cut(dir.filePath("temp.jpg"));
    // At scale 1 the margin of 10 on each side gives 100 + 20 by 80 + 20.
    EXPECT_EQ(cut.size(), QSize(120, 100));
}

// Zero heights give a body height of 0, and empty texts have no characters to divide a width by.
// The font size then falls back to 10 points instead of coming from a division by the body height.
TEST(OcrDocumentWriter, ZeroBodyHeightAndEmptyTextsDoNotCrash)
{
    QJsonArray boxes{ocrBox(0, 0, 10, 0, ""), ocrBox(30, 0, 10, 0, ""), ocrBox(0, 100, 50, 0, "abc"),
                     ocrBox(200, 100, 0, 0, "d")};
    const OcrLayout layout = parsed(QJsonObject{{"textstart", boxes}});
    EXPECT_EQ(layout.bodyHeight, 0);
    RecordingWordSink word;
    OcrDocumentWriter writer(layout, OcrWordOutput, &word, nullptr);
    writer.writeLayout();
    EXPECT_TRUE(writer.collectedText().contains("abc"));
    EXPECT_TRUE(word.calls.contains("setFont 10 000"));
}

TEST(OcrDocumentWriter, TextFileIsReplacedNotAppended)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.txt");
    {
        // The inner block closes the file before the writer opens it, so the old bytes are on
        // disk. They are longer than "fresh", and a write without truncation would leave their
        // tail behind.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stale text from an earlier run\n");
    }
    const OcrLayout layout = parsed(QJsonObject{{"textstart", QJsonArray{ocrBox(0, 0, 100, 20, "fresh")}}});
    OcrDocumentWriter writer(layout, OcrTextOutput, nullptr, nullptr);
    writer.writeLayout();
    ASSERT_TRUE(writer.writeText(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("fresh\n"));
    // A successful write empties the collected text, so a later write does not repeat it.
    EXPECT_TRUE(writer.collectedText().isEmpty());
    EXPECT_FALSE(writer.writeText(dir.filePath("missing/folder/x.txt")));
}

// An open that fails ends the run after that one call: nothing is typed, saved or closed, and
// officeMissing tells this case from later failures.
TEST(OcrDocumentWriter, OpenFailuresStopWordAndLeaveExcelEmpty)
{
    QTemporaryDir dir;
    const OcrLayout layout = parsed(ocrFixturePage());
    RecordingWordSink word;
    word.openResult = false;
    OcrWriteResult r = writeOcrDocument(layout, OcrWordOutput, dir.filePath("a.doc"), QString(), dir.path(), &word,
                                        nullptr);
    EXPECT_TRUE(r.officeMissing);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(word.calls, QStringList({"open 0"}));

    RecordingSheetSink sheet;
    sheet.openResult = false;
    r = writeOcrDocument(layout, OcrExcelOutput, dir.filePath("a.xls"), QString(), dir.path(), nullptr, &sheet);
    EXPECT_TRUE(r.officeMissing);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(sheet.calls, QStringList({"open 0 0"}));

    // A save that fails is reported, not taken for a written document.
    RecordingWordSink failing;
    failing.saveResult = false;
    r = writeOcrDocument(layout, OcrWordOutput, dir.filePath("b.doc"), QString(), dir.path(), &failing, nullptr);
    // The sink did open, so officeMissing stays false. The failed save clears written, and the
    // sink is still closed as the last call.
    EXPECT_FALSE(r.officeMissing);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(failing.calls.last(), "close");
}

// The document files: RTF under the ".doc" name and the BIFF8 workbook,
// checked by other programs (LibreOffice and pdftotext, xlrd) where present.
#include "OcrFixtures.h"
#include "scanner_ocrdoc/OcrDocumentWriter.h"
#include "scanner_ocrdoc/RecordingSinks.h"
#include "scanner_ocrdoc/RtfWordSink.h"
#include "scanner_ocrdoc/XlsSheetSink.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace scanner;
using namespace scanner::testing;

namespace {
// A heading, two paragraphs and a 3 x 4 table whose last column merges its
// two lower cells.
QJsonObject reportPage()
{
    QJsonArray boxes{ocrBox(300, 60, 420, 50, "Quarterly"), ocrBox(100, 200, 800, 30, "Firstparagraph"),
                     ocrBox(100, 260, 500, 30, "Secondparagraph"), ocrBox(100, 700, 400, 30, "Closingwords")};
    // The texts run down the columns, three cells each: Name, Anna and Ben form the first column.
    const QStringList texts{"Name", "Anna", "Ben", "Math", "91", "78", "Art", "85", "88", "Note", "Merged", ""};
    QJsonArray cells;
    // Counted from 0, cell 10 is row 10 % 3 = 1 of column 10 / 3 = 3 and merges rows 1 to 2. Cell
    // 11 lies below it, covered by the merge.
    for (int i = 0; i < texts.size(); ++i) cells.append(ocrCell(texts[i], i == 11 ? 1 : 0, i == 10 ? 1 : 0, i == 10 ? 2 : 0));
    // Id 2 ties the table to the third box, so three texts come before it and "Closingwords" after
    // it.
    QJsonObject table{{"id", 2}, {"rows", 3}, {"cols", 4}, {"units", cells}};
    return QJsonObject{{"textstart", boxes}, {"table", QJsonArray{table}}, {"width", 1000}, {"height", 1400}};
}

// The status stays at -1 unless the program ended normally, so a crash, a timeout and a program
// that never started look alike. Standard output alone is kept, not the error stream.
struct ProgramRun {
    int status = -1;
    QByteArray out;
};

ProgramRun runProgram(const QString &program, const QStringList &args, const QString &home = QString())
{
    QProcess p;
    if (!home.isEmpty()) {
        // The environment set here replaces the inherited one, so it starts as a copy of the
        // system's; with HOME alone, PATH and the rest would be gone.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    // Waits up to ten minutes. A program that could not be started also ends up here. The wait
    // after the kill lets the process end before the QProcess is destroyed.
    if (!p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished(10000);
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

bool haveProgram(const QString &name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

// The text LibreOffice renders from a document, through a PDF.
QString officeText(const QString &document, const QTemporaryDir &dir)
{
    // A profile of its own keeps soffice apart from the user's settings and from an instance
    // already running. The PDF takes the document's base name, and the "-" makes pdftotext write
    // to standard output.
    const QString outDir = dir.filePath("pdf");
    const ProgramRun r = runProgram("soffice",
                             {"-env:UserInstallation=file://" + dir.filePath("profile"), "--headless",
                              "--convert-to", "pdf", "--outdir", outDir, document},
                             dir.path());
    EXPECT_EQ(r.status, 0);
    const QString pdf = QDir(outDir).filePath(QFileInfo(document).completeBaseName() + ".pdf");
    const ProgramRun t = runProgram("pdftotext", {"-layout", pdf, "-"});
    EXPECT_EQ(t.status, 0) << pdf.toStdString();
    return QString::fromUtf8(t.out);
}
}  // namespace

TEST(RtfWordSink, ParagraphsFontsAlignmentAndNoStrayWords)
{
    RtfWordSink word;
    ASSERT_TRUE(word.open(false));
    word.setParagraphAlignment(1);
    word.setFont(15, false, false, false);
    word.typeText("Head {x} \\ \u00e9\u4e2d");
    word.typeParagraph(0);  // nothing
    word.typeParagraph(1);
    word.setParagraphAlignment(2);
    word.setFont(6, true, false, false);
    word.typeText("small");
    const QByteArray rtf = word.rtf();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("\\pard\\plain\\qc\\sl360\\slmult1{\\fs30 Head \\{x\\} \\\\ \\u233?\\u20013?}\\par"))
        << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\pard\\plain\\qr\\sl360\\slmult1{\\fs12\\b small}\\par"));
    // "small" has no typeParagraph after it, yet two paragraph ends are counted: rtf() closes the
    // open paragraph, and typeParagraph(0) adds none.
    EXPECT_EQ(rtf.count("\\par\n"), 2);
    EXPECT_FALSE(rtf.contains("Font"));
}

TEST(RtfWordSink, TablesWithVerticalMergesAndPictures)
{
    QTemporaryDir dir;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setDotsPerMeterX(200 * 5);
    picture.setDotsPerMeterY(200 * 5);
    ASSERT_TRUE(picture.save(dir.filePath("temp.jpg"), "JPG", 100));
    RtfWordSink word;
    ASSERT_TRUE(word.open(false));
    word.insertTable(2, 2, 1);
    word.setCellsVerticalAlignment(1, 1);
    word.selectCell(1, 1, 1, "top");
    word.selectCell(1, 2, 1, "low");
    // Both cells are filled before the merge, so both texts must survive it: they land in the
    // upper cell, parted by \line, and the lower cell becomes the continuation marked \clvmrg.
    word.mergeCells(1, 1, 1, 2, 1);
    word.selectCell(1, 1, 2, "b");
    word.selectCell(1, 9, 9, "outside");  // ignored
    word.mergeCells(4, 1, 1, 2, 1);       // no such table
    word.moveToCell(1);
    word.typeParagraph(1);
    word.insertPicture(dir.filePath("temp.jpg"));
    word.insertPicture(dir.filePath("missing.jpg"));
    const QByteArray rtf = word.rtf();
    EXPECT_EQ(rtf.count("\\row"), 2);
    EXPECT_EQ(rtf.count("\\clvmgf"), 1);
    EXPECT_EQ(rtf.count("\\clvmrg"), 1);
    EXPECT_EQ(rtf.count("\\clvertalc"), 4);
    EXPECT_TRUE(rtf.contains("{\\fs20 top\\line low}\\cell"));
    EXPECT_FALSE(rtf.contains("outside"));
    // 40 pixels at 1000 dots per metre: 4 cm, 2268 twips.
    EXPECT_TRUE(rtf.contains("\\pard\\plain\\qc{\\pict\\jpegblip\\picw40\\pich20\\picwgoal2267\\pichgoal1133"))
        << rtf.toStdString();
    // The missing file adds no picture. The goal sizes above are cut, not rounded: 40 pixels at
    // 1000 per metre are 2267.7 twips, written as 2267.
    EXPECT_EQ(rtf.count("\\pict"), 1);
    EXPECT_FALSE(word.saveAs(dir.filePath("no/such/folder/x.doc")));
    EXPECT_FALSE(word.lastError().isEmpty());
}

TEST(XlsSheetSink, MisuseAndRangesAreReported)
{
    QTemporaryDir dir;
    XlsSheetSink sheet(dir.filePath("a.xls"));
    EXPECT_FALSE(sheet.insertValue(1, 1, "x", false));  // before open
    EXPECT_FALSE(sheet.lastError().isEmpty());
    XlsSheetSink unnamed{QString()};
    EXPECT_FALSE(unnamed.open(false, false));
    ASSERT_TRUE(sheet.open(false, false));
    EXPECT_FALSE(sheet.insertValue(0, 1, "x", false));
    EXPECT_TRUE(sheet.mergeRange(2, 5, 4, 5, true));
    // mergeRange takes column, row, column, row, the reverse of insertValue's order. This is
    // C5:C6, which shares C5 with the range before.
    EXPECT_FALSE(sheet.mergeRange(3, 5, 3, 6, true));  // overlaps B5:D5
    // A BIFF8 sheet has 256 columns, so a range to column 300 does not fit.
    EXPECT_FALSE(sheet.mergeRange(1, 1, 300, 1, false));
    // The widest line counts, with Chinese characters as two: 2 + 2 + 1 = 5 against 2 for "ab".
    EXPECT_EQ(XlsSheetSink::textWidth("ab\n\u4e2d\u6587x"), 5);
}

TEST(OcrDocumentFiles, ReportPageAsDocWorkbookAndText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    OcrLayout layout;
    ASSERT_TRUE(layout.parseRegions(reportPage()));

    // Word: RTF under the ".doc" name.
    RtfWordSink word;
    const QString doc = dir.filePath("page.doc");
    OcrWriteResult r = writeOcrDocument(layout, OcrWordOutput, doc, QString(), dir.path(), &word, nullptr);
    ASSERT_TRUE(r.written) << r.error.toStdString();

    // Excel: a workbook that replaces an existing file.
    const QString xls = dir.filePath("page.xls");
    {
        QFile old(xls);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older file");
    }
    XlsSheetSink sheet(xls);
    r = writeOcrDocument(layout, OcrExcelOutput, xls, QString(), dir.path(), nullptr, &sheet);
    ASSERT_TRUE(r.written) << r.error.toStdString();

    // Text.
    const QString txt = dir.filePath("page.txt");
    r = writeOcrDocument(layout, OcrTextOutput, txt, QString(), dir.path(), nullptr, nullptr);
    ASSERT_TRUE(r.written);
    QFile t(txt);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(t.readAll()), "        Quarterly\nFirstparagraph\nSecondparagraph\nClosingwords\n");

    if (QFile::exists("/usr/bin/python3")) {
        // Exit code 3 tells a missing xlrd from a workbook that cannot be read. formatting_info is
        // needed for the merged ranges, the row height and the borders printed at the end.
        const char *script =
            "import sys\n"
            "try:\n import xlrd\nexcept ImportError:\n sys.exit(3)\n"
            "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
            "s = b.sheet_by_index(0)\n"
            "for r in range(s.nrows):\n"
            " for c in range(s.ncols):\n"
            "  v = s.cell_value(r, c)\n"
            "  if v != '': print(r, c, repr(v))\n"
            "for m in sorted(s.merged_cells): print('merge', *m)\n"
            "print('height', s.rowinfo_map[0].height)\n"
            "x = b.xf_list[s.cell_xf_index(1, 1)]\n"
            "print('border', x.border.top_line_style, x.border.left_line_style)\n";
        const ProgramRun x = runProgram("/usr/bin/python3", {"-c", script, xls});
        if (x.status == 3) {
            std::cout << "python3-xlrd is not installed: the workbook is not read back\n";
        } else {
            EXPECT_EQ(x.status, 0);
            // xlrd counts from 0, so row 2, column 2 of the sheet prints as 1 1. Merged ranges
            // print as first and end row, first and end column, with the ends excluded: 2 4 4 5 is
            // E3:E4. The height is in twips, 2000 / 20 = 100 points. The closing words stand in
            // row 7, one above the counter at 2 + 3 + 3 = 8.
            EXPECT_EQ(QString::fromUtf8(x.out),
                      "0 1 '        Quarterly\\nFirstparagraph\\nSecondparagraph\\n'\n"
                      "1 1 'Name'\n1 2 'Math'\n1 3 'Art'\n1 4 'Note'\n"
                      "2 1 'Anna'\n2 2 '91'\n2 3 '85'\n2 4 'Merged'\n"
                      "3 1 'Ben'\n3 2 '78'\n3 3 '88'\n"
                      "6 1 'Closingwords'\n"
                      "merge 0 1 1 5\nmerge 2 4 4 5\n"
                      "height 2000\n"
                      "border 1 1\n");
        }
    }

    // The skip comes after the workbook and text checks, so a machine without these programs loses
    // just the rendering.
    if (!haveProgram("soffice") || !haveProgram("pdftotext"))
        GTEST_SKIP() << "soffice or pdftotext is not installed: the document is not rendered";
    const QString text = officeText(doc, dir);
    for (const char *w : {"Quarterly", "Firstparagraph", "Secondparagraph", "Closingwords", "Name", "Anna", "Ben",
                          "Math", "91", "78", "Art", "Note", "Merged"})
        EXPECT_TRUE(text.contains(w)) << w << "\n" << text.toStdString();
    // The heading comes first, the closing words last, the table between.
    EXPECT_LT(text.indexOf("Quarterly"), text.indexOf("Anna"));
    // indexOf gives -1 for a missing word, which could satisfy an order check, so the loop above
    // has to show that the words are present.
    EXPECT_LT(text.indexOf("Anna"), text.indexOf("Closingwords"));
}

// Our files read by other programs, and other programs' files read by us.
#include "TestUtil.h"
#include "../src/XlsDump.h"
#include "xls/CompoundDocument.h"
#include "xls/XlsDocument.h"

#include <gtest/gtest.h>

using namespace xlstest;

namespace {
bool haveXlrd() { return havePythonModule("xlrd"); }

// xlrd's listing of a file; its log (warnings) goes into `log`.
std::string xlrdDump(const std::filesystem::path& file, std::string& log)
{
    // The log sits beside the workbook, so the workbook has to be in a writable folder; the
    // callers below pass only files in a TempDir. Keeping stderr out of stdout lets the listing be
    // compared character for character.
    const std::string logFile = file.string() + ".log";
    const CommandResult r = run("/usr/bin/python3 " + quote(xlsdumpScript()) + " " + quote(file.string()) + " 2>" +
                                quote(logFile));
    log = readText(logFile);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void; the caller still
    // gets whatever output there was.
    EXPECT_EQ(r.status, 0) << log;
    return r.out;
}

// A workbook with every kind of value, several row blocks and a shared
// string table of more than three pieces.
void fillSample(XlsDocument& doc)
{
    // Sheets 0 and 2 are filled below and sheet 1 stays blank, so an empty sheet between full ones
    // is covered too.
    doc.createBlank(3);
    XlsSheet* s = doc.sheetAt(0);
    s->cellAt(0, 0)->setWideText(u"Score");
    s->cellAt(0, 1)->setNarrowText("M\xc3\xbcller");
    s->cellAt(0, 2)->setWideText(u"\u4e2d\u6587 Zo\u00eb");
    // Text that looks like a number; it has to come back as text with its zeros.
    s->cellAt(0, 3)->setWideText(u"001");
    s->cellAt(0, 4)->setWideText(u"tab\there");
    const double doubles[] = {1.23, 2.5, 3.0, 0.123, 1e-5, 0.00005, 300000.5, -12.75, 1e300, 123456789.5};
    for (size_t i = 0; i < std::size(doubles); ++i) s->cellAt(1, int(i))->setDouble(doubles[i]);
    // 536870911 is 2^29 - 1, the largest integer that fits the 30-bit packed number form of the
    // format. 536870912 and -536870913 lie just outside that range on either side, so they need
    // another form.
    const int32_t ints[] = {1, 2, 3, -1, 536870911, 536870912, -536870913, 2147483647};
    for (size_t i = 0; i < std::size(ints); ++i) s->cellAt(2, int(i))->setInt(ints[i]);
    for (int r = 3; r < 150; ++r)
        for (int c = 0; c < 12; ++c) {
            // About one cell in five is left without a value, which puts gaps in the rows: at r =
            // 3, c = 4 the sum is 25 and the cell is skipped. In the same row c = 0 gets 300, c =
            // 1 gets 3.25 and c = 2 gets "answer CCC". The quarters are exact in binary, so these
            // doubles have no rounding of their own.
            XlsCell* cell = s->cellAt(r, c);
            if ((r * 7 + c) % 5 == 0) continue;
            if (c % 3 == 0) cell->setInt(r * 100 + c);
            else if (c % 3 == 1) cell->setDouble(r + c / 4.0);
            else cell->setWideText(u"answer " + std::u16string(size_t(r % 9), u"ABCD"[size_t(c % 4)]));
        }
    XlsSheet* t = doc.sheetAt(2);
    // Letter, run length and accents repeat with periods 26, 50 and 3, together 1950, so all 400
    // strings differ and a shared table cannot merge any. Row 1, for example, is "long text ", 41
    // times b and one accented e.
    for (int i = 0; i < 400; ++i)
        t->cellAt(i, 0)->setWideText(u"long text " + std::u16string(40 + size_t(i % 50), char16_t(u'a' + i % 26)) +
                                     std::u16string(size_t(i % 3), u'\u00e9'));
    // Each of these three is longer than one record can hold (8224 bytes): 9000 characters at one
    // byte, or 5000 Chinese ones at two bytes each. They must be split over continuation records
    // and joined again on reading.
    t->cellAt(0, 1)->setWideText(std::u16string(9000, u'x'));
    t->cellAt(1, 1)->setWideText(std::u16string(5000, u'\u4e2d'));
    t->cellAt(2, 1)->setNarrowText(std::string(9000, 'n'));
}
} // namespace

TEST(OtherReaders, ReadOurWorkbookAsWeWroteIt)
{
    TempDir dir;
    const auto path = dir / "sample.xls";
    XlsDocument doc;
    fillSample(doc);
    // Taken from memory before saving, so each reader is measured against what was put in and not
    // against our own reading of the file.
    const std::string expected = xls::dumpDocument(doc);
    ASSERT_TRUE(doc.saveToFile(path.u16string())) << doc.lastError();

    // Our own reader.
    XlsDocument back;
    ASSERT_TRUE(back.loadFile(path.u16string()));
    EXPECT_EQ(xls::dumpDocument(back), expected);

    // A skip leaves the test at once, so the container checks below run only where xlrd is
    // installed as well.
    if (!haveXlrd()) GTEST_SKIP() << "python3-xlrd is not installed";
    std::string log;
    EXPECT_EQ(xlrdDump(path, log), expected);
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;

    // The stream through the container readers.
    xls::CompoundDocument c;
    ASSERT_TRUE(c.open(path.u16string(), xls::BlockFile::Read));
    std::vector<uint8_t> stream;
    // These bytes are the reference for the size olefile reports and for the content gsf extracts.
    ASSERT_EQ(c.readStream(u"Workbook", stream), 1);
    if (havePythonModule("olefile")) {
        // With this setting olefile raises an exception even for the mildest defect it knows. Its
        // traceback goes to stdout through 2>&1, so it breaks the comparison and shows up in the
        // failure message.
        const CommandResult r = run(
            "/usr/bin/python3 -c \"import olefile,sys;o=olefile.OleFileIO(sys.argv[1],raise_defects=olefile.DEFECT_POTENTIAL);"
            "print(o.listdir(),o.get_size('Workbook'))\" " + quote(path.string()) + " 2>&1");
        EXPECT_EQ(r.out, "[['Workbook']] " + std::to_string(stream.size()) + "\n");
    }
    if (haveProgram("gsf")) {
        run("gsf cat " + quote(path.string()) + " Workbook > " + quote((dir / "gsf.bin").string()));
        EXPECT_TRUE(readFile(dir / "gsf.bin") == stream);
    }
}

TEST(OtherReaders, SeeBlankWorkbooksWithTheirSheets)
{
    if (!haveXlrd()) GTEST_SKIP() << "python3-xlrd is not installed";
    TempDir dir;
    for (int n : {1, 3}) {
        XlsDocument doc;
        doc.createBlank(n);
        const auto path = dir / ("blank" + std::to_string(n) + ".xls");
        ASSERT_TRUE(doc.saveToFile(path.u16string()));
        std::string log;
        std::string expected;
        // Indexes count from 0 and names from 1: for n = 1 the whole listing is S0, a tab and
        // Sheet1, with no cell lines after it.
        for (int i = 0; i < n; ++i) expected += "S" + std::to_string(i) + "\tSheet" + std::to_string(i + 1) + "\n";
        EXPECT_EQ(xlrdDump(path, log), expected);
        EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
    }
}

// LibreOffice and Gnumeric come with scripts/install-deps (xls/deps.txt); a
// machine without them skips this check.
TEST(OtherReaders, OfficeProgramsConvertOurWorkbookToTheSameValues)
{
    const bool soffice = haveProgram("soffice");
    const bool ssconvert = haveProgram("ssconvert");
    if (!soffice && !ssconvert) GTEST_SKIP() << "neither soffice nor ssconvert is installed";
    TempDir dir;
    const auto path = dir / "list.xls";
    XlsDocument doc;
    doc.createBlank(1);
    XlsSheet* s = doc.sheetAt(0);
    s->cellAt(0, 0)->setWideText(u"No.");
    s->cellAt(0, 1)->setWideText(u"Name");
    s->cellAt(0, 2)->setWideText(u"Score");
    // Stored as a number this would come out of the CSV export as 1, so the expected 001 shows
    // that the cell type survived.
    s->cellAt(1, 0)->setWideText(u"001");
    s->cellAt(1, 1)->setNarrowText("M\xc3\xbcller");
    s->cellAt(1, 2)->setDouble(1.23);
    s->cellAt(2, 0)->setWideText(u"002");
    s->cellAt(2, 1)->setWideText(u"\u4e2d\u6587");
    s->cellAt(2, 2)->setInt(42);
    ASSERT_TRUE(doc.saveToFile(path.u16string()));
    if (soffice) {
        // HOME points into the temporary folder so that soffice keeps its profile there and does
        // not depend on the user's own. The cd makes list.xls and out resolve in that folder too.
        const CommandResult r = run("cd " + quote(dir.path().string()) +
                                    " && HOME=" + quote(dir.path().string()) +
                                    " soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' "
                                    "--outdir out list.xls >/dev/null 2>&1");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(readText(dir / "out" / "list.csv"), "No.,Name,Score\n001,M\xc3\xbcller,1.23\n002,\xe4\xb8\xad\xe6\x96\x87,42\n");
    }
    if (ssconvert) {
        const CommandResult r = run("ssconvert --export-type=Gnumeric_stf:stf_csv " + quote(path.string()) + " " +
                                    quote((dir / "g.csv").string()) + " >/dev/null 2>&1");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(readText(dir / "g.csv"), "No.,Name,Score\n001,M\xc3\xbcller,1.23\n002,\xe4\xb8\xad\xe6\x96\x87,42\n");
    }
}

class OtherWriters : public ::testing::TestWithParam<std::string> {};

// Each fixture's cells as we read them equal xlrd's reading (committed beside
// it); saving again keeps them, for us and for xlrd.
TEST_P(OtherWriters, TheirFilesReadAndRoundTripWithXlrdsValues)
{
    const std::string name = GetParam();
    const std::string expected = readText(fixture(name + ".xlrd.txt"));
    ASSERT_FALSE(expected.empty());
    XlsDocument doc;
    ASSERT_TRUE(doc.loadFile(fixture(name + ".xls").u16string())) << doc.lastError();
    EXPECT_EQ(xls::dumpDocument(doc), expected);

    TempDir dir;
    const auto saved = dir / "again.xls";
    ASSERT_TRUE(doc.saveToFile(saved.u16string())) << doc.lastError();
    // A fresh document, so nothing left from the first load can make the comparison pass.
    XlsDocument back;
    ASSERT_TRUE(back.loadFile(saved.u16string())) << back.lastError();
    EXPECT_EQ(xls::dumpDocument(back), expected);
    // No skip here: without xlrd the committed listing still checks both loads.
    if (haveXlrd()) {
        std::string log;
        EXPECT_EQ(xlrdDump(saved, log), expected);
        EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OtherWriters,
                         ::testing::Values("xlwt_mixed", "libreoffice_list", "gnumeric_list", "writeexcel_sst",
                                           "libreoffice_formulas", "gnumeric_formulas"));

// Workbooks made in LibreOffice and Gnumeric with computed columns: each
// formula cell holds its last result, of its own kind.
TEST(OtherWriters, FormulaCellsReadAsTheirResults)
{
    for (const char* name : {"libreoffice_formulas.xls", "gnumeric_formulas.xls"}) {
        XlsDocument doc;
        ASSERT_TRUE(doc.loadFile(fixture(name).u16string())) << doc.lastError();
        XlsSheet* s = doc.sheetAt(0);
        // Rows and columns count from 0, so (3, 0) is A4. The result is a Double although 3 is
        // whole.
        EXPECT_EQ(s->cellAt(3, 0)->type(), XlsCell::Double) << name; // =1+2
        EXPECT_EQ(s->cellAt(3, 0)->toDouble(), 3.0) << name;
        EXPECT_EQ(s->cellAt(1, 3)->toDouble(), 19.5) << name;          // =B2+C2
        EXPECT_EQ(s->cellAt(3, 3)->toDouble(), 22.6) << name;          // =SUM(D2:D3)
        // A true or false result reads as an Integer of 1 or 0: D2 holds 19.5, which is at least
        // 10, so this one is 1.
        EXPECT_EQ(s->cellAt(1, 4)->type(), XlsCell::Integer) << name; // =D2>=10
        EXPECT_EQ(s->cellAt(1, 4)->toInt(), 1) << name;
        EXPECT_EQ(s->cellAt(2, 4)->toInt(), 0) << name;
        EXPECT_EQ(s->cellAt(1, 5)->text(), u"No. Ana") << name;
        EXPECT_EQ(s->cellAt(2, 5)->text(), u"\u4e2d\u6587 Zo\u00eb") << name;
        EXPECT_EQ(s->cellAt(3, 1)->type(), XlsCell::Error) << name;   // =1/0
        EXPECT_EQ(XlsCell::errorText(s->cellAt(3, 1)->errorCode()), "#DIV/0!") << name;
        EXPECT_EQ(s->cellAt(3, 2)->type(), XlsCell::Empty) << name;   // =""
        // =REPT("ab";5000): LibreOffice keeps all 10000 characters, over CONTINUE
        // records; Gnumeric writes the first 8221 (xlrd reads the same).
        const std::u16string rept = s->cellAt(3, 4)->text();
        std::u16string ab;
        for (int i = 0; i < 5000; ++i) ab += u"ab";
        // rfind with position 0 matches only at the start of the name, so it works as a prefix
        // test.
        EXPECT_EQ(rept.size(), std::string(name).rfind("libre", 0) == 0 ? 10000u : 8221u) << name;
        // Comparing with a prefix of the same length serves both programs; 8221 is odd, so the
        // shorter text ends in the middle of a pair, on an a.
        EXPECT_EQ(rept, ab.substr(0, rept.size())) << name;
    }
}

/*
 * Tests whole documents: creating sheets and cells, loading files, and saving them. Input files
 * are made by StreamBuilder, which joins raw records, and workbookWith(), which wraps cell records
 * in a small valid workbook; saveContainer() then puts the stream in a compound file for
 * loadFile(). That way a test can feed in records the library would not write itself, including
 * damaged ones. Later tests look at the file system around a save: permissions, owners, links,
 * leftover files and the old content after a failure.
 */
#include "TestUtil.h"
#include "../src/ByteIO.h"
#include "xls/CompoundDocument.h"
#include "xls/XlsDocument.h"

#include <gtest/gtest.h>

#include <set>

#include <sys/stat.h>
#include <unistd.h>

using namespace xlstest;

namespace {
// Builds a Workbook stream record by record.
class StreamBuilder {
public:
    // Writes one record with its code and size low byte first. Nothing is split, so a test that
    // wants a CONTINUE record adds it itself, and the data must be shorter than 65536 bytes to fit
    // the size field. Returning the builder allows calls to be chained.
    StreamBuilder& rec(uint16_t code, std::vector<uint8_t> data)
    {
        bytes.push_back(uint8_t(code)); bytes.push_back(uint8_t(code >> 8));
        bytes.push_back(uint8_t(data.size())); bytes.push_back(uint8_t(data.size() >> 8));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    static std::vector<uint8_t> u16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
    // The common start of a cell record: row, column and a format index of 0, 6 bytes in all.
    // `rest` is what the record kind adds, such as 4 bytes for an RK value.
    static std::vector<uint8_t> cell(uint16_t row, uint16_t col, std::vector<uint8_t> rest)
    {
        std::vector<uint8_t> d{uint8_t(row), uint8_t(row >> 8), uint8_t(col), uint8_t(col >> 8), 0, 0};
        d.insert(d.end(), rest.begin(), rest.end());
        return d;
    }
    static std::vector<uint8_t> u32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
    static std::vector<uint8_t> f64(double d) { std::vector<uint8_t> v(8); xls::putF64(v.data(), d); return v; }
    std::vector<uint8_t> bytes;
};

// The 16 data bytes of a BOF record: version 0x0600, then the type, which is 5 for the workbook
// globals and 0x10 for a worksheet.
std::vector<uint8_t> bof(uint16_t type) { return {0x00, 0x06, uint8_t(type), uint8_t(type >> 8), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }

// A workbook with one sheet "Data" whose cells are given by `cells`.
std::vector<uint8_t> workbookWith(const std::function<void(StreamBuilder&)>& cells,
                                  std::vector<uint8_t> sst = {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 'h', 'i'},
                                  std::vector<uint8_t> dims = {0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 3, 0, 0, 0})
{
    StreamBuilder globals;
    globals.rec(0x0809, bof(5));
    // Remembers where the sheet record starts, because the position it must hold is not known
    // until the globals are complete.
    const size_t boundAt = globals.bytes.size();
    globals.rec(0x0085, {0, 0, 0, 0, 0, 0, 4, 0, 'D', 'a', 't', 'a'});
    globals.rec(0x00FC, sst);
    globals.rec(0x000A, {});
    // The sheet's BOF comes directly after the globals, so their length is its position. The field
    // lies behind the sheet record's 4-byte header. This has to happen before the sheet's bytes
    // are appended.
    xls::putU32(globals.bytes.data() + boundAt + 4, uint32_t(globals.bytes.size()));
    StreamBuilder sheet;
    sheet.rec(0x0809, bof(0x10));
    // By default the declared grid has 10 rows and 3 columns, each stored as last index plus one.
    sheet.rec(0x0200, dims);
    cells(sheet);
    sheet.rec(0x000A, {});
    globals.bytes.insert(globals.bytes.end(), sheet.bytes.begin(), sheet.bytes.end());
    return globals.bytes;
}

// Returns void because the ASSERT macros need that. A failed one leaves just this helper, and the
// calling test goes on. The name can be changed to make a container without a "Workbook" stream.
void saveContainer(const std::filesystem::path& p, const std::vector<uint8_t>& stream, const char16_t* name = u"Workbook")
{
    xls::CompoundDocument doc;
    ASSERT_TRUE(doc.create(p.u16string()));
    ASSERT_EQ(doc.makeFile(name), 1);
    ASSERT_EQ(doc.writeStream(name, stream.data(), uint32_t(stream.size())), 1);
    ASSERT_TRUE(doc.close());
}
} // namespace

TEST(XlsDocument, BlankWorkbooksHaveNumberedSheets)
{
    XlsDocument doc;
    // A count of 0 still gives one sheet.
    doc.createBlank(0);
    EXPECT_EQ(doc.sheetCount(), 1);
    // A second createBlank() replaces the sheets instead of adding to them.
    doc.createBlank(3);
    ASSERT_EQ(doc.sheetCount(), 3);
    EXPECT_EQ(doc.sheetName(0), u"Sheet1");
    EXPECT_EQ(doc.sheetName(1), u"Sheet2");
    EXPECT_EQ(doc.sheetName(2), u"Sheet3");
    EXPECT_EQ(doc.sheetAt(2)->name(), u"Sheet3");
    EXPECT_EQ(doc.sheetAt(3), nullptr);
    EXPECT_EQ(doc.sheetAt(-1), nullptr);
    // A name already in use is refused with nullptr, and no sheet is added.
    EXPECT_EQ(doc.addWorksheet("Sheet2"), nullptr);
    XlsSheet* inserted = doc.addWorksheet("Front", 0);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(doc.sheetAt(0), inserted);
    EXPECT_EQ(inserted->index(), 0);
    // Inserting at the front moves the other sheets up, and their index() has to follow.
    EXPECT_EQ(doc.sheetAt(1)->index(), 1);
    EXPECT_EQ(doc.sheetName(0), u"Front");
    EXPECT_EQ(doc.sheetName(1), u"Sheet1");
}

TEST(XlsDocument, SheetsGrowOnDemandWithinTheLimits)
{
    XlsDocument doc;
    doc.createBlank(1);
    XlsSheet* s = doc.sheetAt(0);
    // Rows run from 0 to 65535 and columns from 0 to 255. A position outside gives nullptr and, as
    // rowCount() shows below, does not grow the grid.
    EXPECT_EQ(s->cellAt(0, 256), nullptr);
    EXPECT_EQ(s->cellAt(65536, 0), nullptr);
    EXPECT_EQ(s->cellAt(-1, 0), nullptr);
    EXPECT_EQ(s->rowCount(), 0);
    XlsCell* c = s->cellAt(5, 3);
    ASSERT_NE(c, nullptr);
    // The counts are the highest index plus one: row 5 and column 3 give 6 and 4.
    EXPECT_EQ(s->rowCount(), 6);
    EXPECT_EQ(s->columnCount(), 4);
    EXPECT_EQ(c->type(), XlsCell::Empty);
    EXPECT_EQ(s->cellAt(5, 3), c);
    ASSERT_NE(s->cellAt(65535, 255), nullptr);
    EXPECT_EQ(s->rowCount(), 65536);
    EXPECT_EQ(s->cellAt(5, 3), c); // earlier cells stay where they are
    // findCell() does not create anything: the position is within the grid by now, but no cell was
    // asked for there. Use cellAt() where a missing cell should be made.
    EXPECT_EQ(s->findCell(100, 100), nullptr);
}

TEST(XlsDocument, CellsConvertBetweenTheirTypes)
{
    XlsCell c;
    EXPECT_EQ(c.type(), XlsCell::Empty);
    EXPECT_EQ(c.narrowText(), nullptr);
    c.setDouble(-2.75);
    // The fraction is cut off towards zero, so -2.75 becomes -2 and not -3.
    EXPECT_EQ(c.toInt(), -2);
    EXPECT_EQ(c.toDouble(), -2.75);
    c.setDouble(1e20);
    // A value beyond the int range is held at the limit and does not wrap around.
    EXPECT_EQ(c.toInt(), 2147483647);
    c.setInt(7);
    EXPECT_EQ(c.toDouble(), 7.0);
    EXPECT_EQ(c.wideText(), nullptr);
    c.setWideText(u"abc");
    EXPECT_EQ(std::u16string(c.wideText()), u"abc");
    // Each text getter answers for its own type alone: a wide text has no narrowText(). text()
    // works for narrow text as well, as used below.
    EXPECT_EQ(c.narrowText(), nullptr);
    EXPECT_EQ(c.toInt(), 0);
    c.setWideText(u"");
    // An empty text does not make a text cell but clears the cell. The same holds for
    // setNarrowText("").
    EXPECT_EQ(c.type(), XlsCell::Empty);
    EXPECT_EQ(c.wideText(), nullptr);
    // Narrow text is UTF-8: the two bytes C3 BC are the single character U+00FC in text().
    c.setNarrowText("M\xc3\xbcller");
    EXPECT_EQ(c.type(), XlsCell::NarrowText);
    EXPECT_EQ(c.text(), u"M\u00fcller");
    c.setNarrowText("");
    EXPECT_EQ(c.type(), XlsCell::Empty);
}

TEST(XlsDocument, LoadsEachKindOfCellRecord)
{
    TempDir dir;
    const auto path = dir / "cells.xls";
    using B = StreamBuilder;
    // The workbook declares 10 rows and 3 columns and has one shared string, "hi". Some records
    // below go beyond both on purpose.
    saveContainer(path, workbookWith([](StreamBuilder& s) {
        s.rec(0x027E, B::cell(0, 0, B::u32(0x3FF80000)));             // RK 1.5 float form
        s.rec(0x0203, B::cell(0, 1, B::f64(3.0)));                     // Number 3.0
        s.rec(0x0205, B::cell(0, 2, {1, 0}));                          // TRUE
        // The second byte tells an error from a boolean: 1 makes 0x07 an error code, while the 0
        // in the record above makes its 1 a TRUE.
        s.rec(0x0205, B::cell(1, 0, {0x07, 1}));                       // #DIV/0!
        s.rec(0x0006, B::cell(1, 1, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0})); // formula = 1.0
        s.rec(0x00FD, B::cell(1, 2, B::u32(5)));                       // string index beyond the table
        s.rec(0x027E, B::cell(2, 0, B::u32((150u << 2) | 3)));        // RK integer 150 / 100
        s.rec(0x027E, B::cell(2, 1, B::u32((123u << 2) | 3)));        // 1.23
        s.rec(0x027E, B::cell(2, 2, B::u32((200u << 2) | 3)));        // 2
        // Row 3 from column 0, then pairs of a 2-byte format and a 4-byte RK value, and last the
        // final column, 1. The RK values 6 and 10 are the integers 1 and 2.
        s.rec(0x00BD, {3, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0x0A, 0, 0, 0, 1, 0}); // MulRK 1, 2
        s.rec(0x00FD, B::cell(4, 0, B::u32(0)));                       // "hi"
        s.rec(0x0204, B::cell(4, 1, {3, 0, 0, 'M', 0xFC, 'h'}));       // LABEL, Latin-1
        s.rec(0x0201, B::cell(4, 2, {}));                              // blank
        s.rec(0x027E, B::cell(12, 5, B::u32(6)));                      // outside the declared grid
    }));
    XlsDocument doc;
    ASSERT_TRUE(doc.loadFile(path.u16string())) << doc.lastError();
    ASSERT_EQ(doc.sheetCount(), 1);
    EXPECT_EQ(doc.sheetName(0), u"Data");
    XlsSheet* s = doc.sheetAt(0);
    // The cell at row 12, column 5 extends the declared 10 by 3 grid to 13 by 6.
    EXPECT_EQ(s->rowCount(), 13);
    EXPECT_EQ(s->columnCount(), 6);
    struct Expect {
        int row, col, type;
        double value;
    };
    // A Number of 3.0 stays a Double although it is whole, while the RK form of 200 / 100 becomes
    // an Integer. The string index beyond the table gives an empty cell and does not fail the
    // load.
    const Expect cases[] = {
        {0, 0, XlsCell::Double, 1.5}, {0, 1, XlsCell::Double, 3.0},  {0, 2, XlsCell::Integer, 1},
        {1, 0, XlsCell::Error, 0},    {1, 1, XlsCell::Double, 1.0},  {1, 2, XlsCell::Empty, 0},
        {2, 0, XlsCell::Double, 1.5}, {2, 1, XlsCell::Double, 1.23}, {2, 2, XlsCell::Integer, 2},
        {3, 0, XlsCell::Integer, 1},  {3, 1, XlsCell::Integer, 2},   {4, 2, XlsCell::Empty, 0},
        {12, 5, XlsCell::Integer, 1},
    };
    for (const Expect& e : cases) {
        // cellAt() makes a cell where there is none, so the pointer is valid for the expected
        // empty cells too.
        XlsCell* c = s->cellAt(e.row, e.col);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->type(), e.type) << e.row << "," << e.col;
        EXPECT_EQ(c->toDouble(), e.value) << e.row << "," << e.col;
    }
    EXPECT_EQ(s->cellAt(1, 0)->errorCode(), 0x07);
    EXPECT_STREQ(s->cellAt(4, 0)->narrowText(), "hi");
    // The byte 0xFC is outside ASCII, so this label becomes wide text, whereas the plain "hi"
    // above is kept as narrow text.
    EXPECT_EQ(s->cellAt(4, 1)->type(), XlsCell::WideText);
    EXPECT_EQ(s->cellAt(4, 1)->text(), u"M\u00fch");
}

TEST(XlsDocument, DeclaredGridSizeIsKeptButNotAllocated)
{
    TempDir dir;
    const auto path = dir / "dims.xls";
    // The row end is the bytes 0, 0, 1, 0 = 65536 and the column end 0, 1 = 256, the largest grid
    // there is. No cell records follow, so the size comes from the declaration alone.
    saveContainer(path, workbookWith([](StreamBuilder&) {}, {0, 0, 0, 0, 0, 0, 0, 0},
                                     {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}));
    XlsDocument doc;
    ASSERT_TRUE(doc.loadFile(path.u16string())) << doc.lastError();
    EXPECT_EQ(doc.sheetAt(0)->rowCount(), 65536);
    EXPECT_EQ(doc.sheetAt(0)->columnCount(), 256);
    // One more in each direction, 65537 rows and 257 columns, must be refused.
    saveContainer(path, workbookWith([](StreamBuilder&) {}, {0, 0, 0, 0, 0, 0, 0, 0},
                                     {0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 0}));
    EXPECT_FALSE(doc.loadFile(path.u16string()));
    // The same document held a sheet from the first load. A file that fails this late leaves it
    // with no sheets, not with the earlier ones.
    EXPECT_EQ(doc.sheetCount(), 0);
    EXPECT_FALSE(doc.lastError().empty());
}

TEST(XlsDocument, CompressedTextFollowsTheCodePage)
{
    TempDir dir;
    const auto path = dir / "cp.xls";
    StreamBuilder g;
    g.rec(0x0809, bof(5));
    // Names code page 1252 ahead of the sheet name and the strings that depend on it.
    g.rec(0x0042, StreamBuilder::u16(1252));
    const size_t boundAt = g.bytes.size();
    // In code page 1252 the byte 0x80 is the euro sign, whereas in Latin-1 it is a control
    // character. The byte therefore shows which of the two was used.
    g.rec(0x0085, {0, 0, 0, 0, 0, 0, 2, 0, 'S', 0x80});
    g.rec(0x00FC, {1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0x80, 0x93, 0xE9});
    g.rec(0x000A, {});
    xls::putU32(g.bytes.data() + boundAt + 4, uint32_t(g.bytes.size()));
    g.rec(0x0809, bof(0x10));
    // There is no record with the grid's size in this sheet, so the cell record itself has to make
    // the grid.
    g.rec(0x00FD, StreamBuilder::cell(0, 0, StreamBuilder::u32(0)));
    g.rec(0x000A, {});
    saveContainer(path, g.bytes);
    XlsDocument doc;
    ASSERT_TRUE(doc.loadFile(path.u16string())) << doc.lastError();
    EXPECT_EQ(doc.sheetName(0), u"S\u20ac");
    EXPECT_EQ(doc.sheetAt(0)->cellAt(0, 0)->text(), u"\u20ac\u201c\u00e9");
}

TEST(XlsDocument, RefusesFilesThatAreNotWorkbooks)
{
    TempDir dir;
    XlsDocument doc;
    doc.createBlank(2);
    // Missing file: the earlier content stays.
    EXPECT_FALSE(doc.loadFile((dir / "missing.xls").u16string()));
    EXPECT_EQ(doc.sheetCount(), 2);
    // A file that is no compound document is turned down before the document is touched, so the
    // two blank sheets remain.
    EXPECT_FALSE(doc.loadFile(fixture("damaged_plain_text.xls").u16string()));
    EXPECT_EQ(doc.sheetCount(), 2);
    // A container without "Workbook": no sheets.
    saveContainer(dir / "other.ole", {1, 2, 3}, u"Book");
    // Here the container opens but lacks the stream it needs. From this point on a failure clears
    // the document, unlike the two above.
    EXPECT_FALSE(doc.loadFile((dir / "other.ole").u16string()));
    EXPECT_EQ(doc.sheetCount(), 0);
    EXPECT_FALSE(doc.lastError().empty());
    // A stream that does not start with BOF.
    saveContainer(dir / "nobof.xls", {0x0A, 0, 0, 0});
    EXPECT_FALSE(doc.loadFile((dir / "nobof.xls").u16string()));
    EXPECT_EQ(doc.sheetCount(), 0);
}

TEST(XlsDocument, LoadsReadOnlyFiles)
{
    TempDir dir;
    const auto path = dir / "students.xls";
    XlsDocument out;
    out.createBlank(1);
    out.sheetAt(0)->cellAt(1, 0)->setWideText(u"007");
    ASSERT_TRUE(out.saveToFile(path.u16string())) << out.lastError();
    // Owner-read is now the sole permission, so a load that opened the file for writing as well
    // would fail for an ordinary user.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    XlsDocument in;
    // Goes through the std::string form of the path, where most tests here use UTF-16.
    ASSERT_TRUE(in.loadFile(path.string())) << in.lastError();
    EXPECT_EQ(in.sheetAt(0)->cellAt(1, 0)->text(), u"007");
}

TEST(XlsDocument, SavingNeverLeavesAHalfWrittenFile)
{
    TempDir dir;
    const auto path = dir / "results.xls";
    XlsDocument first;
    first.createBlank(1);
    first.sheetAt(0)->cellAt(0, 0)->setWideText(u"old");
    ASSERT_TRUE(first.saveToFile(path.u16string()));
    // The whole file is kept as bytes, so that even a change that would still load is noticed.
    const auto before = readFile(path);

    // A file or link of another's beside the target, under the name an
    // earlier version wrote to, is neither removed nor written through.
    writeFile(path.string() + ".saving~", {'k', 'e', 'e', 'p'});
    writeFile(dir / "victim", {'v'});
    std::filesystem::create_symlink(dir / "victim", path.string() + ".saving~link");
    XlsDocument second;
    second.createBlank(1);
    second.sheetAt(0)->cellAt(0, 0)->setWideText(u"new");

    // A folder that does not exist.
    EXPECT_FALSE(second.saveToFile((dir / "no" / "such.xls").u16string()));

    EXPECT_TRUE(readFile(path) == before);

    // Success replaces the file and leaves nothing of its own beside it.
    ASSERT_TRUE(second.saveToFile(path.u16string())) << second.lastError();
    XlsDocument check;
    ASSERT_TRUE(check.loadFile(path.u16string()));
    EXPECT_EQ(check.sheetAt(0)->cellAt(0, 0)->text(), u"new");
    // Comparing the complete set of names finds a temporary file under whatever name it was left.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"results.xls", "results.xls.saving~", "results.xls.saving~link", "victim"}));
    EXPECT_EQ(readText(path.string() + ".saving~"), "keep");
    EXPECT_EQ(readText(dir / "victim"), "v");
}

TEST(XlsDocument, SaveAndLoadKeepEveryValue)
{
    TempDir dir;
    XlsDocument doc;
    doc.createBlank(2);
    XlsSheet* s = doc.sheetAt(1);
    // The values need different record forms: 1.23 and 0.1 fit the compact form as hundredths,
    // while 1e-5 and 1e300 need a full Number. -0.0 checks that the sign of zero is kept.
    const double doubles[] = {1.23, 2.5, 0.1, 1e-5, 300000.5, -0.0, 1e300, 123456789.125, -7.5};
    for (size_t i = 0; i < std::size(doubles); ++i) s->cellAt(int(i), 0)->setDouble(doubles[i]);
    // Values on both sides of the 30-bit limits, then the limits of int32_t. The smallest is
    // written as a subtraction because 2147483648 is no int literal.
    const int32_t ints[] = {0, 1, -1, (1 << 29) - 1, 1 << 29, -(1 << 29), -(1 << 29) - 1, 2147483647, -2147483647 - 1};
    for (size_t i = 0; i < std::size(ints); ++i) s->cellAt(int(i), 1)->setInt(ints[i]);
    s->cellAt(0, 2)->setNarrowText("plain");
    s->cellAt(1, 2)->setNarrowText("M\xc3\xbcller");
    s->cellAt(2, 2)->setNarrowText("\xe4\xb8\xad\xe6\x96\x87");
    s->cellAt(3, 2)->setWideText(u"001");
    // 20000 characters are more than one piece of 8224 bytes holds, at one or two bytes each, so
    // this text has to cross CONTINUE records.
    s->cellAt(4, 2)->setWideText(std::u16string(20000, u'\u00e9'));
    ASSERT_TRUE(doc.saveToFile((dir / "all.xls").u16string())) << doc.lastError();

    XlsDocument back;
    ASSERT_TRUE(back.loadFile((dir / "all.xls").u16string())) << back.lastError();
    ASSERT_EQ(back.sheetCount(), 2);
    XlsSheet* b = back.sheetAt(1);
    for (size_t i = 0; i < std::size(doubles); ++i) {
        const XlsCell* c = b->cellAt(int(i), 0);
        EXPECT_EQ(c->type(), XlsCell::Double) << doubles[i];
        const double v = c->toDouble();
        // Compared as bytes, since == would accept 0.0 for -0.0.
        EXPECT_EQ(std::memcmp(&v, &doubles[i], 8), 0) << doubles[i] << " read " << v;
    }
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(b->cellAt(int(i), 1)->toDouble(), double(ints[i])) << ints[i];
    EXPECT_EQ(b->cellAt(1, 1)->type(), XlsCell::Integer);
    EXPECT_STREQ(b->cellAt(0, 2)->narrowText(), "plain");
    EXPECT_EQ(b->cellAt(1, 2)->text(), u"M\u00fcller");
    EXPECT_EQ(b->cellAt(2, 2)->text(), u"\u4e2d\u6587");
    EXPECT_EQ(b->cellAt(3, 2)->text(), u"001");
    EXPECT_EQ(b->cellAt(4, 2)->text(), std::u16string(20000, u'\u00e9'));
}

// A formula cell holds its last result, and a save writes that value.
TEST(XlsDocument, FormulaCellsHoldTheirCachedResults)
{
    using B = StreamBuilder;
    // Builds what follows the common cell fields in a formula record: an 8-byte result, padded
    // with zeros if shorter, then options, a chain field, the formula's length of 3 and its
    // tokens.
    auto result = [](std::vector<uint8_t> r) {
        r.resize(8, 0);
        std::vector<uint8_t> rest{0, 0, 0, 0, 0, 0, 3, 0, 0x1E, 1, 0}; // options, chain, formula "=1"
        r.insert(r.end(), rest.begin(), rest.end());
        return r;
    };
    // The last two result bytes of 0xFF mark a result that is no number. Byte 0 then gives the
    // kind (0 text, 1 boolean, 2 error, 3 empty text) and byte 2 the boolean or the error code.
    auto special = [&](uint8_t kind, uint8_t value) { return result({kind, 0, value, 0, 0, 0, 0xFF, 0xFF}); };
    // STRING record data: count, flags, characters.
    auto narrowString = [](const std::string& s) {
        std::vector<uint8_t> d{uint8_t(s.size()), uint8_t(s.size() >> 8), 0};
        d.insert(d.end(), s.begin(), s.end());
        return d;
    };
    const std::vector<uint8_t> resultNumber = result(B::f64(3.0));
    const std::vector<uint8_t> resultHalf = result(B::f64(-0.5));
    TempDir dir;
    const auto path = dir / "formulas.xls";
    saveContainer(path, workbookWith([&](StreamBuilder& s) {
        s.rec(0x0006, B::cell(0, 0, resultNumber));                  // =1+2
        s.rec(0x0006, B::cell(0, 1, resultHalf));
        s.rec(0x0006, B::cell(0, 2, special(1, 1)));                 // TRUE
        s.rec(0x0006, B::cell(0, 3, special(1, 0)));                 // FALSE
        s.rec(0x0006, B::cell(0, 4, special(2, 0x2A)));              // #N/A
        s.rec(0x0006, B::cell(0, 5, special(3, 0)));                 // ""
        // Kind 0 holds no text itself. The text comes in a STRING record after the formula, so the
        // loader must remember which cell is waiting for it.
        s.rec(0x0006, B::cell(1, 0, special(0, 0)));                 // text
        s.rec(0x0207, narrowString("Total"));
        s.rec(0x0006, B::cell(1, 1, special(0, 0)));                 // shared formula, then its text
        // A shared formula record may stand between the formula and its STRING, and must not end
        // the wait for the text.
        s.rec(0x04BC, {1, 0, 1, 0, 1, 1, 0, 0, 3, 0, 0x1E, 1, 0});
        s.rec(0x0207, {2, 0, 1, 0x2D, 0x4E, 0x87, 0x65});            // UTF-16 text
        s.rec(0x0006, B::cell(1, 2, special(0, 0)));                 // text over a CONTINUE
        // Five characters are declared and two are here. The CONTINUE starts with a new flags byte
        // and gives the other three with 16 bits each.
        s.rec(0x0207, {5, 0, 0, 'a', 'b'});
        s.rec(0x003C, {1, 0xE9, 0, 'c', 0, 'd', 0});                 // flags: 16-bit from here
        // The next record is the sheet's EOF, so no text ever arrives and the cell is expected to
        // stay empty.
        s.rec(0x0006, B::cell(1, 3, special(0, 0)));                 // text result without its STRING
    }));
    XlsDocument doc;
    ASSERT_TRUE(doc.loadFile(path.u16string())) << doc.lastError();
    // Used for the loaded document and again for its saved copy, so both must give the same types
    // and values.
    auto check = [](XlsDocument& d) {
        XlsSheet* s = d.sheetAt(0);
        EXPECT_EQ(s->cellAt(0, 0)->type(), XlsCell::Double);
        EXPECT_EQ(s->cellAt(0, 0)->toDouble(), 3.0);
        EXPECT_EQ(s->cellAt(0, 1)->toDouble(), -0.5);
        EXPECT_EQ(s->cellAt(0, 2)->type(), XlsCell::Integer);
        EXPECT_EQ(s->cellAt(0, 2)->toInt(), 1);
        EXPECT_EQ(s->cellAt(0, 3)->type(), XlsCell::Integer);
        EXPECT_EQ(s->cellAt(0, 3)->toInt(), 0);
        EXPECT_EQ(s->cellAt(0, 4)->type(), XlsCell::Error);
        EXPECT_EQ(s->cellAt(0, 4)->errorCode(), 0x2A);
        EXPECT_EQ(XlsCell::errorText(s->cellAt(0, 4)->errorCode()), "#N/A");
        EXPECT_EQ(s->cellAt(0, 5)->type(), XlsCell::Empty);
        EXPECT_STREQ(s->cellAt(1, 0)->narrowText(), "Total");
        EXPECT_EQ(s->cellAt(1, 1)->text(), u"\u4e2d\u6587");
        EXPECT_EQ(s->cellAt(1, 2)->text(), u"ab\u00e9cd");
        EXPECT_EQ(s->cellAt(1, 3)->type(), XlsCell::Empty);
    };
    check(doc);
    // Saved as plain values, read back the same by us and by xlrd.
    const auto again = dir / "again.xls";
    ASSERT_TRUE(doc.saveToFile(again.u16string())) << doc.lastError();
    XlsDocument back;
    ASSERT_TRUE(back.loadFile(again.u16string())) << back.lastError();
    check(back);
    // The comparison with xlrd is left out where Python lacks that module, and the test still
    // passes.
    if (havePythonModule("xlrd")) {
        const CommandResult r = run("/usr/bin/python3 " + quote(xlsdumpScript()) + " " + quote(again.string()) +
                                    " 2>/dev/null");
        // TRUE and FALSE were loaded as integers and are therefore listed as the numbers 1 and 0.
        // The two empty cells have no line. The literal is broken before "cd" because c and d are
        // hex digits and would be taken into the \xa9 escape.
        EXPECT_EQ(r.out, "S0\tData\n0\t0\t0\tn\t3\n0\t0\t1\tn\t-0.5\n0\t0\t2\tn\t1\n0\t0\t3\tn\t0\n0\t0\t4\te\t#N/A\n"
                         "0\t1\t0\ts\tTotal\n0\t1\t1\ts\t\xe4\xb8\xad\xe6\x96\x87\n0\t1\t2\ts\tab\xc3\xa9" "cd\n");
    }
}

// A stream cut short inside the records is damage: the load fails with a
// reason instead of returning a workbook with rows missing.
TEST(XlsDocument, RefusesWorkbookStreamsThatEndTooSoon)
{
    using B = StreamBuilder;
    // Five RK cells with the values 0 to 4. Each cell record takes 14 bytes and the closing EOF 4,
    // which the cuts below rely on.
    const auto good = workbookWith([](StreamBuilder& s) {
        for (uint16_t r = 0; r < 5; ++r) s.rec(0x027E, B::cell(r, 0, B::u32((r << 2) | 2)));
    });
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        const char* reason;
    };
    // Cutting 4 bytes removes the EOF, 4 + 14 the last cell as well, and 4 + 14 + 5 ends the
    // stream in the middle of the fourth cell record.
    auto withoutLast = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.end() - long(n)); };
    std::vector<uint8_t> zeroTail = withoutLast(4 + 14);
    // Zeros read as records with code 0 and no data, so the 64 bytes look like 16 whole records.
    // The missing EOF is what gives the damage away.
    zeroTail.resize(zeroTail.size() + 64, 0); // the rest of the stream read as zeros
    std::vector<uint8_t> chart = good;   // a chart substream that never ends
    StreamBuilder c;
    c.rec(0x0809, bof(0x20)).rec(0x1002, std::vector<uint8_t>(16, 0));
    // The worksheet before it is complete with its own EOF, so the fault lies in the added
    // substream alone.
    chart.insert(chart.end(), c.bytes.begin(), c.bytes.end());
    std::vector<uint8_t> missingSheet = good; // the sheet record points past the stream
    // The position field is at byte 24: the BOF record takes 4 + 16 bytes and the sheet record's
    // header 4 more.
    xls::putU32(missingSheet.data() + 16 + 4 + 4, uint32_t(good.size() + 100));
    const Case cases[] = {
        {"sheet without EOF", withoutLast(4), "EOF"},
        {"sheet cut after a cell", withoutLast(4 + 14), "EOF"},
        {"cut inside a cell record", withoutLast(4 + 14 + 5), "truncated"},
        {"zeros where the records should be", zeroTail, "EOF"},
        {"chart substream without EOF", chart, "EOF"},
        {"sheet listed past the end", missingSheet, "beyond the end"},
    };
    TempDir dir;
    for (const Case& k : cases) {
        saveContainer(dir / "cut.xls", k.stream);
        XlsDocument doc;
        EXPECT_FALSE(doc.loadFile((dir / "cut.xls").u16string())) << k.what;
        EXPECT_EQ(doc.sheetCount(), 0) << k.what;
        // A part of the message is searched for, so the wording may change as long as the reason
        // stays recognisable.
        EXPECT_NE(doc.lastError().find(k.reason), std::string::npos) << k.what << ": " << doc.lastError();
    }
    // The uncut stream must load, which shows that the failures above come from the damage and not
    // from the way the stream is built.
    saveContainer(dir / "good.xls", good);
    XlsDocument doc;
    ASSERT_TRUE(doc.loadFile((dir / "good.xls").u16string())) << doc.lastError();
    EXPECT_EQ(doc.sheetAt(0)->findCell(4, 0)->toInt(), 4);
}

// The format counts a text's characters in 16 bits: a longer text is never
// cut; the save fails, names the cell, and leaves the old file.
TEST(XlsDocument, RefusesToSaveATextLongerThanACellHolds)
{
    TempDir dir;
    const auto path = dir / "long.xls";
    XlsDocument doc;
    doc.createBlank(2);
    doc.sheetAt(0)->cellAt(0, 0)->setWideText(u"kept");
    ASSERT_TRUE(doc.saveToFile(path.u16string())) << doc.lastError();
    const auto before = readFile(path);

    struct Case {
        std::function<void(XlsCell*)> set;
        bool fits;
    };
    // 65535 is the largest 16-bit count, so each text type is tried with exactly that length and
    // with one more.
    const Case cases[] = {
        {[](XlsCell* c) { c->setWideText(std::u16string(65535, u'\u4e2d')); }, true},
        {[](XlsCell* c) { c->setWideText(std::u16string(65536, u'w')); }, false},
        {[](XlsCell* c) { c->setNarrowText(std::string(65535, 'n')); }, true},
        {[](XlsCell* c) { c->setNarrowText(std::string(65536, 'n')); }, false},
        // 40000 two-byte UTF-8 characters are 40000 characters, not 80000.
        {[](XlsCell* c) {
             std::string s;
             for (int i = 0; i < 40000; ++i) s += "\xc3\xa9";
             c->setNarrowText(s);
         }, true},
    };
    for (const Case& k : cases) {
        XlsDocument d;
        d.createBlank(2);
        // Column 27 is AB, since 0 to 25 are A to Z and 26 is AA. Row 2 is shown as 3 and the
        // second sheet is named "Sheet2", hence the cell name in the message below.
        k.set(d.sheetAt(1)->cellAt(2, 27));
        const bool saved = d.saveToFile(path.u16string());
        EXPECT_EQ(saved, k.fits) << d.lastError();
        if (k.fits) {
            XlsDocument back;
            ASSERT_TRUE(back.loadFile(path.u16string())) << back.lastError();
            EXPECT_EQ(back.sheetAt(1)->cellAt(2, 27)->text(), d.sheetAt(1)->cellAt(2, 27)->text());
            // Puts the old file back after a successful save, as the refused cases compare with
            // `before`.
            writeFile(path, before);
            continue;
        }
        EXPECT_NE(d.lastError().find("cell AB3 of sheet \"Sheet2\""), std::string::npos) << d.lastError();
        EXPECT_NE(d.lastError().find("65536"), std::string::npos) << d.lastError();
        // The refused save must leave the earlier file the same to the byte.
        EXPECT_TRUE(readFile(path) == before);
    }
}

// Saving over a file keeps its permissions (and owner where the user may
// change it); a symbolic link is written through to the file it names.
TEST(XlsDocument, SavingOverAFileKeepsItsPermissionsAndLinks)
{
    namespace fs = std::filesystem;
    TempDir dir;
    auto save = [](const fs::path& p, const char16_t* text) {
        XlsDocument d;
        d.createBlank(1);
        d.sheetAt(0)->cellAt(0, 0)->setWideText(text);
        EXPECT_TRUE(d.saveToFile(p.u16string())) << d.lastError();
    };
    auto textOf = [](const fs::path& p) {
        XlsDocument d;
        // A failed load returns a marker text, so the comparison in the test fails with a readable
        // message.
        return d.loadFile(p.u16string()) ? d.sheetAt(0)->cellAt(0, 0)->text() : u"(unreadable)";
    };
    auto modeOf = [](const fs::path& p) {
        struct stat st;
        // The mask 07777 keeps the permission and special bits and drops the file type. A file
        // that cannot be examined gives 0, which matches none of the modes expected here.
        return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0u;
    };
    const auto marks = dir / "marks.xls";
    for (mode_t mode : {0600, 0640, 0664}) {
        save(marks, u"old");
        // chmod is not subject to the umask, so the file really has this mode whatever the user's
        // settings are.
        ASSERT_EQ(::chmod(marks.c_str(), mode), 0);
        save(marks, u"new");
        EXPECT_EQ(modeOf(marks), mode);
        EXPECT_EQ(textOf(marks), u"new");
    }
    // A file the user made read-only is kept (the folder is writable: the
    // rename alone would replace it), and nothing is left beside it.
    for (mode_t mode : {0444, 0400, 0440, 0464}) {
        ::chmod(marks.c_str(), 0600);
        // The mode was set back to 0600 just above because the file is still read-only from the
        // round before, and this save would be refused.
        save(marks, u"old");
        ASSERT_EQ(::chmod(marks.c_str(), mode), 0);
        XlsDocument d;
        d.createBlank(1);
        d.sheetAt(0)->cellAt(0, 0)->setWideText(u"new");
        // 0464 lets the group write but not the owner, and has to be refused like the others.
        EXPECT_FALSE(d.saveToFile(marks.u16string())) << mode;
        EXPECT_NE(d.lastError().find("the file is read-only"), std::string::npos) << d.lastError();
        EXPECT_EQ(modeOf(marks), mode);
        EXPECT_EQ(textOf(marks), u"old") << mode;
        // A name that starts with a dot would be a temporary file the refused save left behind.
        for (const auto& e : fs::directory_iterator(dir.path()))
            EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
    }
    ::chmod(marks.c_str(), 0600);
    // A new file gets the usual permissions for new files.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    save(dir / "fresh.xls", u"x");
    // The umask can be read just by setting it, which is why it is set and put back above. With a
    // mask of 022 the new file has to get 0644.
    EXPECT_EQ(modeOf(dir / "fresh.xls"), 0666u & ~mask);

    // Owner and group: only root may give the file to another user.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(marks.c_str(), 4321, 4322), 0);
        ASSERT_EQ(::chmod(marks.c_str(), 0640), 0);
        // The process runs as root here, so a newly made file would belong to root. The save has
        // to hand it to the old owner and group and still end with mode 0640.
        save(marks, u"owned");
        struct stat st;
        ASSERT_EQ(::stat(marks.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }

    // Links: relative, absolute, a chain, and one whose file does not exist yet.
    fs::create_directory(dir / "data");
    save(dir / "data" / "real.xls", u"old");
    ASSERT_EQ(::chmod((dir / "data" / "real.xls").c_str(), 0600), 0);
    // The target is relative to the folder of the link, not to the directory the test runs in, so
    // a save has to resolve it from there.
    fs::create_symlink("data/real.xls", dir / "relative.xls");
    fs::create_symlink(dir / "relative.xls", dir / "chain.xls");
    // The folder exists but the file does not. Saving through this link must create the file and
    // not put a plain file in place of the link.
    fs::create_symlink(dir / "data" / "later.xls", dir / "dangling.xls");
    for (const char* link : {"relative.xls", "chain.xls"}) {
        save(dir / link, u"through the link");
        // Replacing a file by rename would turn the link itself into a plain file, so the link's
        // type is checked as well as the content of its target.
        EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
        EXPECT_EQ(textOf(dir / "data" / "real.xls"), u"through the link") << link;
        EXPECT_EQ(modeOf(dir / "data" / "real.xls"), 0600u) << link;
        // Restores the old text, so the next link has to write through by itself to pass.
        save(dir / "data" / "real.xls", u"old");
    }
    save(dir / "dangling.xls", u"made");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.xls"));
    EXPECT_EQ(textOf(dir / "data" / "later.xls"), u"made");
    // Nothing is left beside the files.
    for (const auto& e : fs::directory_iterator(dir / "data"))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

// A folder is neither loaded (it used to throw std::bad_alloc) nor replaced.
TEST(XlsDocument, RefusesAFolderWithAReason)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "d.xls");
    XlsDocument doc;
    doc.createBlank(1);
    EXPECT_FALSE(doc.loadFile((dir / "d.xls").u16string()));
    EXPECT_NE(doc.lastError().find("folder"), std::string::npos) << doc.lastError();
    // The blank sheet is still there, as the folder is refused before the document is changed.
    EXPECT_EQ(doc.sheetCount(), 1);
    EXPECT_FALSE(doc.saveToFile((dir / "d.xls").u16string()));
    EXPECT_NE(doc.lastError().find("folder"), std::string::npos) << doc.lastError();
    // The refused save must leave the folder in place.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "d.xls"));
}

/*
 * Fills documents through the cell interface, turns them into a Workbook stream and inspects both
 * the records and the raw bytes. Built keeps the document and its stream together, so that
 * positions stored in Index, DBCell and sheet records can be followed into the bytes they should
 * point at. The last two tests close the circle by parsing a written stream and by loading a
 * container saved on disk.
 */
#include "../src/ByteIO.h"
#include "xls/CompoundDocument.h"
#include "xls/Workbook.h"
#include "xls/Worksheet.h"
#include "xls/XlsDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace xls;
using CB = CellBlock;

namespace {
// Fill `doc` first, then call build(), and look at records or `bytes` after that. A change to a
// cell after build() is not in `bytes`.
struct Built {
    XlsDocument doc;
    std::vector<uint8_t> bytes;
    Worksheet& sheet(size_t i = 0) { return *doc.worksheets()[i]; }
    // Flattens the cells of the row blocks into one list in stream order. The pointers lead into
    // the document's own blocks, so they hold just as long as these are not rebuilt.
    std::vector<CB*> cells(size_t i = 0)
    {
        std::vector<CB*> out;
        for (auto& b : sheet(i).cellTable.blocks)
            for (auto& c : b.cells) out.push_back(&c);
        return out;
    }
};

void build(Built& b) { b.bytes = b.doc.workbookStream(); }
} // namespace

TEST(WorkbookStream, OneTextCellGivesTheDocumentedRecords)
{
    Built b;
    b.doc.createBlank(1);
    b.doc.sheetAt(0)->cellAt(0, 0)->setWideText(u"Score");
    build(b);
    Worksheet& ws = b.sheet();
    EXPECT_EQ(ws.index.firstRow, 0u);
    EXPECT_EQ(ws.index.lastRowPlus1, 1u);
    EXPECT_EQ(ws.index.positions.size(), 1u);
    EXPECT_EQ(ws.dimensions.firstRow, 0u);
    EXPECT_EQ(ws.dimensions.lastRowPlus1, 1u);
    EXPECT_EQ(ws.dimensions.firstColumn, 0);
    EXPECT_EQ(ws.dimensions.lastColumnPlus1, 1);
    ASSERT_EQ(ws.cellTable.blocks.size(), 1u);
    const RowBlock& block = ws.cellTable.blocks[0];
    ASSERT_EQ(block.rows.size(), 1u);
    EXPECT_EQ(block.rows[0].row, 0);
    EXPECT_EQ(block.rows[0].lastColumnPlus1, 1);
    ASSERT_EQ(block.cells.size(), 1u);
    ASSERT_EQ(block.cells[0].type, 0x00FD);
    EXPECT_EQ(block.cells[0].as<CB::LabelSST>()->stringIndex, 0u);
    // The distance from the DBCell back to the first Row record: 20 bytes for the Row record (4
    // header, 16 data) and 14 for the LabelSST (4 header, 10 data).
    EXPECT_EQ(block.dbCell.firstRowOffset, 34u);
    // Offsets count from the end of the first Row record. With a single row its first cell starts
    // right there, so the offset is 0.
    EXPECT_EQ(block.dbCell.offsets, std::vector<uint16_t>{0});
    const auto& sst = b.doc.workbook().sharedStrings;
    EXPECT_EQ(sst.totalCount, 1u);
    EXPECT_EQ(sst.uniqueCount, 1u);
}

TEST(WorkbookStream, EqualTextsShareOneString)
{
    Built b;
    b.doc.createBlank(2);
    b.doc.sheetAt(0)->cellAt(0, 0)->setWideText(u"A");
    b.doc.sheetAt(1)->cellAt(3, 2)->setWideText(u"A");
    b.doc.sheetAt(1)->cellAt(4, 2)->setNarrowText("A");
    build(b);
    const auto& sst = b.doc.workbook().sharedStrings;
    // totalCount counts the cells that use a string and uniqueCount the strings stored. The table
    // belongs to the workbook, so the cells on both sheets share index 0.
    EXPECT_EQ(sst.totalCount, 3u);
    EXPECT_EQ(sst.uniqueCount, 2u); // 16-bit "A" and 8-bit "A" are kept apart
    EXPECT_EQ(b.cells(0)[0]->as<CB::LabelSST>()->stringIndex, 0u);
    EXPECT_EQ(b.cells(1)[0]->as<CB::LabelSST>()->stringIndex, 0u);
    EXPECT_EQ(b.cells(1)[1]->as<CB::LabelSST>()->stringIndex, 1u);
    EXPECT_FALSE(sst.strings[1].wide);
}

TEST(WorkbookStream, NumbersUseTheCompactFormOnlyWhenExact)
{
    Built b;
    b.doc.createBlank(1);
    XlsSheet* s = b.doc.sheetAt(0);
    s->cellAt(0, 0)->setInt(1);
    s->cellAt(0, 1)->setInt(2);
    s->cellAt(0, 2)->setInt(3);
    // Column 3 is left out on purpose: the gap ends the run, so 5 becomes a single RK record.
    s->cellAt(0, 4)->setInt(5);
    s->cellAt(1, 0)->setDouble(2.5);
    s->cellAt(1, 2)->setDouble(3.0);
    s->cellAt(1, 4)->setDouble(0.123);
    // 2^29 is one above the largest 30-bit integer, so this int must be written as a full Number.
    s->cellAt(2, 0)->setInt(1 << 29);
    s->cellAt(2, 2)->setDouble(1e-5);
    s->cellAt(2, 4)->setDouble(300000.5);
    s->cellAt(3, 0)->setInt(-(1 << 29) - 5);
    s->cellAt(3, 1)->setInt(7); // an RK run does not take the Number before it
    build(b);
    const auto cells = b.cells();
    // Twelve cells give ten records, because 1, 2 and 3 are joined in one MulRK.
    ASSERT_EQ(cells.size(), 10u);
    ASSERT_EQ(cells[0]->type, 0x00BD);
    const auto* m = cells[0]->as<CB::MulRK>();
    ASSERT_EQ(m->items.size(), 3u);
    // Integers are stored as the value shifted left by two plus 2, so 1, 2 and 3 become 6, 10 and
    // 14.
    EXPECT_EQ(m->items[0].rk, 6u);
    EXPECT_EQ(m->items[1].rk, 10u);
    EXPECT_EQ(m->items[2].rk, 14u);
    EXPECT_EQ(m->lastColumn, 2);
    ASSERT_EQ(cells[1]->type, 0x027E);
    EXPECT_EQ(cells[1]->as<CB::RK>()->rk, 22u);
    ASSERT_EQ(cells[2]->type, 0x027E);
    EXPECT_EQ(cells[2]->as<CB::RK>()->rk, 0x406F4001u);
    ASSERT_EQ(cells[3]->type, 0x027E);
    EXPECT_EQ(cells[3]->as<CB::RK>()->rk, 0x40080000u);
    ASSERT_EQ(cells[4]->type, 0x0203);
    EXPECT_EQ(cells[4]->as<CB::Number>()->value, 0.123);
    ASSERT_EQ(cells[5]->type, 0x0203);
    EXPECT_EQ(cells[5]->as<CB::Number>()->value, 536870912.0);
    ASSERT_EQ(cells[6]->type, 0x0203);
    EXPECT_EQ(cells[6]->as<CB::Number>()->value, 1e-5);
    ASSERT_EQ(cells[7]->type, 0x027E);
    ASSERT_EQ(cells[8]->type, 0x0203);
    EXPECT_EQ(cells[8]->as<CB::Number>()->value, -536870917.0);
    ASSERT_EQ(cells[9]->type, 0x027E);
}

TEST(WorkbookStream, PositionsPointAtTheirRecords)
{
    Built b;
    b.doc.createBlank(3);
    XlsSheet* s = b.doc.sheetAt(0);
    s->cellAt(0, 0)->setWideText(u"first");
    s->cellAt(0, 1)->setInt(1);
    s->cellAt(1, 3)->setDouble(0.5);
    s->cellAt(2, 0)->setWideText(u"third");
    s->cellAt(40, 2)->setInt(40);
    b.doc.sheetAt(2)->cellAt(70, 1)->setWideText(u"other sheet");
    build(b);
    const auto& bytes = b.bytes;
    // Each sheet record's position is the worksheet's BOF.
    const auto& bound = b.doc.workbook().boundSheets;
    ASSERT_EQ(bound.size(), 3u);
    for (const auto& bs : bound) {
        ASSERT_LT(bs->position + 8, bytes.size());
        EXPECT_EQ(getU16(bytes.data() + bs->position), 0x0809);
        // Past the 4 header bytes and the 2-byte version comes the type, and 0x0010 stands for a
        // worksheet.
        EXPECT_EQ(getU16(bytes.data() + bs->position + 6), 0x0010);
    }
    // Rows 0 and 40: two row blocks, the second holding row 40.
    Worksheet& ws = b.sheet(0);
    // A row block covers 32 rows, so row 40 falls in the second one.
    ASSERT_EQ(ws.cellTable.blocks.size(), 2u);
    EXPECT_EQ(ws.cellTable.blocks[1].rows.size(), 1u);
    EXPECT_EQ(ws.cellTable.blocks[1].rows[0].row, 40);
    ASSERT_EQ(ws.index.positions.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        const uint32_t p = ws.index.positions[k];
        ASSERT_LT(p + 8, bytes.size());
        EXPECT_EQ(getU16(bytes.data() + p), 0x00D7);
        // The DBCell's first field leads back to the block's first Row record.
        const uint32_t back = getU32(bytes.data() + p + 4);
        EXPECT_EQ(getU16(bytes.data() + p - back), 0x0208);
        // Its offsets lead from the second Row record's start to each row's first cell.
        const RowBlock& block = ws.cellTable.blocks[k];
        // Skips one Row record of 20 bytes, the point from which the first offset counts.
        uint32_t cell = p - back + 20;
        for (size_t j = 0; j < block.rows.size(); ++j) {
            // The offsets start 8 bytes into the record, after the header and the 32-bit distance.
            // Each is relative to the first cell of the row before it, so they are summed up and
            // not applied to one base.
            cell += getU16(bytes.data() + p + 8 + 2 * j);
            const uint16_t code = getU16(bytes.data() + cell);
            EXPECT_TRUE(CB::isCellCode(code)) << std::hex << code;
            // The row number is the first field after the cell record's header, which proves that
            // the offset led to the right row and not just to some cell.
            EXPECT_EQ(getU16(bytes.data() + cell + 4), block.rows[j].row);
        }
    }
    // An empty sheet: no row blocks and one position of 0.
    Worksheet& empty = b.sheet(1);
    EXPECT_TRUE(empty.cellTable.blocks.empty());
    EXPECT_EQ(empty.index.positions, std::vector<uint32_t>{0});
    EXPECT_EQ(empty.dimensions.lastRowPlus1, 0u);
    // Later sheets are not selected.
    EXPECT_TRUE(b.sheet(0).window2.options & 0x0200);
    EXPECT_FALSE(b.sheet(1).window2.options & 0x0200);
}

TEST(WorkbookStream, RowsWithoutValuesKeepEmptyBlocks)
{
    Built b;
    b.doc.createBlank(1);
    // cellAt() makes the cell and grows the grid to 36 rows and 3 columns, but no value is set.
    // The 36 rows need two blocks, though neither has a row or cell to write.
    ASSERT_NE(b.doc.sheetAt(0)->cellAt(35, 2), nullptr);
    build(b);
    Worksheet& ws = b.sheet();
    ASSERT_EQ(ws.cellTable.blocks.size(), 2u);
    for (auto& block : ws.cellTable.blocks) {
        EXPECT_EQ(block.dbCell.firstRowOffset, 0u);
        EXPECT_TRUE(block.dbCell.offsets.empty());
    }
    // The dimensions follow the size of the grid, not the cells with values: 35 + 1 rows and 2 + 1
    // columns.
    EXPECT_EQ(ws.dimensions.lastRowPlus1, 36u);
    EXPECT_EQ(ws.dimensions.lastColumnPlus1, 3);
    EXPECT_EQ(ws.dimensions.firstRow, 0u);
}

TEST(WorkbookStream, ParsesWhatItWrites)
{
    Built b;
    b.doc.createBlank(2);
    XlsSheet* s = b.doc.sheetAt(1);
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 20; ++c) {
            XlsCell* cell = s->cellAt(r, c);
            // One cell in four gets no value, so the rows have gaps and runs of differing kinds.
            switch ((r + c) % 4) {
            case 0: cell->setInt(r * 100 + c); break;
            case 1: cell->setDouble(r + c / 8.0); break;
            case 2: cell->setWideText(u"t" + std::u16string(size_t(c), u'\u00e9')); break;
            default: break;
            }
        }
    build(b);
    XlsDocument parsed;
    // The parser must use up the stream to its last byte. A smaller result would mean that it
    // stopped early.
    EXPECT_EQ(parsed.parseWorkbookStream(b.bytes.data(), b.bytes.size()), b.bytes.size());
    ASSERT_EQ(parsed.worksheets().size(), 2u);
    size_t cells = 0;
    for (auto& block : parsed.worksheets()[1]->cellTable.blocks) cells += block.cells.size();
    EXPECT_GT(cells, 0u);
    // The text depends on the column alone, so the 20 columns give 20 distinct strings however
    // many rows repeat them.
    EXPECT_EQ(parsed.workbook().sharedStrings.strings.size(), b.doc.workbook().sharedStrings.strings.size());
}

TEST(WorkbookStream, WritesIntoTheOpenContainer)
{
    XlsDocument doc;
    doc.createBlank(1);
    doc.sheetAt(0)->cellAt(2, 1)->setInt(12);
    EXPECT_FALSE(doc.writeWorkbookStream()); // no container open
    const std::string path =
        (std::filesystem::temp_directory_path() / ("xls-stream-" + std::to_string(::getpid()) + ".xls")).string();
    ASSERT_TRUE(doc.container().create(std::u16string(path.begin(), path.end())));
    // The stream must exist in the container before writeWorkbookStream() is called here, and the
    // container is closed before the file is loaded again.
    ASSERT_EQ(doc.container().makeFile(u"Workbook"), 1);
    EXPECT_TRUE(doc.writeWorkbookStream());
    EXPECT_TRUE(doc.container().close());
    XlsDocument back;
    ASSERT_TRUE(back.loadFile(path)) << back.lastError();
    EXPECT_EQ(back.sheetAt(0)->cellAt(2, 1)->toInt(), 12);
    std::filesystem::remove(path);
}

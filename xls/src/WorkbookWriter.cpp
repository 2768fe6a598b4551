// Rebuilding the workbook stream from the sheets.
#include "ByteIO.h"
#include "TextCodec.h"
#include "xls/RkValue.h"
#include "xls/Workbook.h"
#include "xls/Worksheet.h"
#include "xls/XlsDocument.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

namespace xls::detail {

// Shared strings of one save: equal texts share one entry.
class StringPool {
public:
    // The table must be empty at this point and outlive the pool: the maps start empty, and the
    // indexes handed out are positions in the table.
    explicit StringPool(Workbook::SharedStringTable& table) : table_(table) {}

    // Call once per text cell, as each call counts one reference. For the cells "a", "b", "a" it
    // returns 0, 1, 0 and leaves totalCount at 3 and uniqueCount at 2. Narrow and wide cells are
    // looked up in separate maps.
    uint32_t indexOf(const XlsCell& cell)
    {
        ++table_.totalCount;
        if (cell.type() == XlsCell::NarrowText) {
            const std::string& text = cell.narrowString();
            auto it = narrow_.find(text);
            if (it != narrow_.end()) return it->second;
            LongString s;
            // ASCII bytes can be stored as they are. Other narrow text is UTF-8 and has to be
            // decoded first; if its characters all lie below 0x100 it still takes one byte each,
            // so C3 A9 is stored as E9.
            if (isAscii(text)) {
                s.setNarrow(text);
            } else {
                const std::u16string wide = utf8ToUtf16(text);
                if (fitsLatin1(wide))
                    s.setNarrow(utf16ToLatin1(wide));
                else
                    s.setText(wide);
            }
            return narrow_[text] = append(std::move(s));
        }
        const std::u16string& text = cell.wideString();
        auto it = wide_.find(text);
        if (it != wide_.end()) return it->second;
        LongString s;
        s.setText(text);
        return wide_[text] = append(std::move(s));
    }

private:
    // Adds without looking for duplicates, so the caller checks its map first. The index returned
    // is what LabelSST cells store.
    uint32_t append(LongString&& s)
    {
        table_.strings.push_back(std::move(s));
        table_.uniqueCount = uint32_t(table_.strings.size());
        return table_.uniqueCount - 1;
    }

    Workbook::SharedStringTable& table_;
    std::unordered_map<std::string, uint32_t> narrow_;
    std::unordered_map<std::u16string, uint32_t> wide_;
};

// XF indexes of the cell formats of one save.
using FormatIndexes = std::map<XlsCellFormat, uint16_t>;

// Turns one XlsSheet into the records of a Worksheet. The formats of the whole document are
// collected first, then the caller gives them XF indexes, and only then can build() run, because
// it writes those indexes into the cells. File offsets are left at 0 here and filled in once sizes
// are known.
class SheetWriter {
public:
    // Called for one sheet after another with the same map and list. The list keeps the order of
    // first use, which the sorted map does not; the index 0 is a placeholder until the XFs are
    // numbered.
    static void collectFormats(const XlsSheet& sheet, FormatIndexes& indexes, std::vector<XlsCellFormat>& order)
    {
        for (const auto& f : sheet.formats_)
            if (indexes.emplace(f.second, 0).second) order.push_back(f.second);
    }

    static void build(const XlsSheet& sheet, Worksheet& ws, StringPool& pool, const FormatIndexes& xfs)
    {
        using CB = CellBlock;
        const int R = sheet.rows_;
        const int C = sheet.columns_;
        // Starting value beyond the rows in use. The first row started replaces it, and the check
        // after the loop sets 0 when no row was started.
        ws.index.firstRow = 100000;
        ws.dimensions.firstRow = 100000;
        ws.dimensions.firstColumn = 1000;
        ws.index.lastRowPlus1 = uint32_t(R);
        ws.dimensions.lastRowPlus1 = uint32_t(R);
        ws.dimensions.lastColumnPlus1 = uint16_t(C);
        // Index 0 serves cells without a format, and also those whose format got no XF of its own,
        // as its map entry is still 0.
        auto xfOf = [&](int r, int c) -> uint16_t {
            const auto f = sheet.formats_.find({r, c});
            if (f == sheet.formats_.end()) return 0;
            const auto x = xfs.find(f->second);
            return x == xfs.end() ? 0 : x->second;
        };
        auto& blocks = ws.cellTable.blocks;
        // One block for each 32 rows, rounded up: 33 rows give 2 blocks, and row 32 goes to the
        // second. Blocks without content are kept, so that r / 32 stays a direct index.
        blocks.resize(size_t((R + 31) / 32));
        bool any = false;
        for (size_t ri = 0; ri < sheet.cells_.size() && int(ri) < R; ++ri) {
            const int r = int(ri);
            const auto& row = sheet.cells_[ri];
            RowBlock& block = blocks[size_t(r / 32)];
            bool rowStarted = false;
            const auto height = sheet.rowHeights_.find(r);
            // Adds the row's record on first need, so a row with neither cells nor a height of its
            // own gets none. It must run before a cell of the row is added:
            // updateRowBlockOffsets() matches cells to rows by walking both in the same order.
            auto startRow = [&]() {
                if (rowStarted) return;
                rowStarted = true;
                if (!any) {
                    any = true;
                    ws.index.firstRow = ws.dimensions.firstRow = uint32_t(r);
                }
                block.rows.emplace_back();
                RowBlock::Row& rec = block.rows.back();
                rec.row = uint16_t(r);
                rec.firstColumn = 0;
                rec.lastColumnPlus1 = uint16_t(C);
                if (height != sheet.rowHeights_.end()) {
                    rec.height = height->second;
                    rec.flags = 0x0140; // a height of its own
                }
                // Reserves the row's place in DBCELL, which makes that record's size right before
                // updateRowBlockOffsets() fills in the value.
                block.dbCell.offsets.push_back(0);
            };
            // A height alone is reason enough for a row record, even if no cell follows.
            if (height != sheet.rowHeights_.end()) startRow();
            const int width = std::min(int(row.size()), C);
            // No step in the loop header: each branch moves c itself, and a run of numbers moves
            // it past several cells.
            for (int c = 0; c < width;) {
                const XlsCell* cellPtr = row[size_t(c)].get();
                if (!cellPtr || cellPtr->isEmpty()) {
                    // An empty cell with a format of its own (a bordered part of a merge).
                    if (cellPtr && sheet.formats_.count({r, c})) {
                        startRow();
                        if (uint16_t(c) < ws.dimensions.firstColumn) ws.dimensions.firstColumn = uint16_t(c);
                        block.cells.emplace_back();
                        auto* b = block.cells.back().make<CB::Blank>();
                        b->row = uint16_t(r);
                        b->column = uint16_t(c);
                        b->xfIndex = xfOf(r, c);
                    }
                    ++c;
                    continue;
                }
                const XlsCell& cell = *cellPtr;
                startRow();
                if (uint16_t(c) < ws.dimensions.firstColumn) ws.dimensions.firstColumn = uint16_t(c);
                uint32_t rk = 0;
                const bool isNumber = cell.type() == XlsCell::Integer || cell.type() == XlsCell::Double;
                if (isNumber && rkOf(cell, rk)) {
                    // A run of neighbouring cells of the same kind that all fit RK.
                    std::vector<uint32_t> run{rk};
                    int next = c + 1;
                    // rk is overwritten here, which is fine because the first value is already in
                    // the run. The run ends at a missing cell, at another type or at a value that
                    // does not fit RK.
                    while (next < width && row[size_t(next)] && row[size_t(next)]->type() == cell.type() &&
                           rkOf(*row[size_t(next)], rk)) {
                        run.push_back(rk);
                        ++next;
                    }
                    block.cells.emplace_back();
                    // Integers in columns 2, 3 and 4 become one MulRK with column 2 and lastColumn
                    // 4, and c goes on at 5. A single value takes the plain RK record.
                    if (run.size() >= 2) {
                        auto* m = block.cells.back().make<CB::MulRK>();
                        m->row = uint16_t(r);
                        m->column = uint16_t(c);
                        for (size_t k = 0; k < run.size(); ++k)
                            m->items.push_back({xfOf(r, c + int(k)), run[k]});
                        m->lastColumn = uint16_t(c + int(run.size()) - 1);
                    } else {
                        auto* one = block.cells.back().make<CB::RK>();
                        one->row = uint16_t(r);
                        one->column = uint16_t(c);
                        one->xfIndex = xfOf(r, c);
                        one->rk = run[0];
                    }
                    c = next;
                    continue;
                }
                block.cells.emplace_back();
                if (cell.type() == XlsCell::Error) {
                    auto* e = block.cells.back().make<CB::BoolErr>();
                    e->row = uint16_t(r);
                    e->column = uint16_t(c);
                    e->xfIndex = xfOf(r, c);
                    e->value = cell.errorCode();
                    // The same record holds booleans and error codes; this field tells that the
                    // value is an error code.
                    e->isError = 1;
                } else if (isNumber) {
                    // Takes numbers without an RK form, among them integers beyond 30 bits, which
                    // a double still holds exactly.
                    auto* n = block.cells.back().make<CB::Number>();
                    n->row = uint16_t(r);
                    n->column = uint16_t(c);
                    n->xfIndex = xfOf(r, c);
                    n->value = cell.toDouble();
                } else {
                    auto* l = block.cells.back().make<CB::LabelSST>();
                    l->row = uint16_t(r);
                    l->column = uint16_t(c);
                    l->xfIndex = xfOf(r, c);
                    // Cells are visited by sheet, row and column, so the shared strings stand in
                    // the order of first use.
                    l->stringIndex = pool.indexOf(cell);
                }
                ++c;
            }
        }
        if (!any) {
            ws.index.firstRow = ws.dimensions.firstRow = 0;
            ws.dimensions.firstColumn = 0;
        }
        // One place per block, to be filled by updateRowBlockOffsets(). The count must be final
        // now, since the size of INDEX depends on it and later offsets depend on that size.
        ws.index.positions.assign(blocks.empty() ? 1 : blocks.size(), 0);
        writeColumnWidths(sheet, ws);
        writeMerges(sheet, ws);
    }

    // The BIFF XF of a cell format: a cell XF over the Normal style.
    static std::unique_ptr<Workbook::XF> xfFor(const XlsCellFormat& f)
    {
        auto xf = std::make_unique<Workbook::XF>();
        xf->fontIndex = 0;
        xf->formatIndex = 0;
        xf->typeProtection = 0x0001; // locked, a cell XF, parent style 0
        // Horizontal alignment sits in the low bits, wrapping in bit 3, vertical alignment from
        // bit 4. Clamping keeps an odd value from running into its neighbours. Horizontal 2 with
        // wrapping and vertical 1 gives 2 + 8 + 16 = 26.
        xf->alignment = uint8_t((std::clamp(f.horizontal, 0, 3)) | (f.wrap ? 0x08 : 0) |
                                (std::clamp(f.vertical, 0, 2) << 4));
        // Marks the alignment, and the borders if there are any, as set by this XF and not taken
        // from the parent style.
        xf->usedAttributes = uint8_t(0x10 | (f.borders ? 0x20 : 0));
        constexpr uint32_t black = 8;
        if (f.borders) {
            // Each hex digit of 0x1111 is the line style of one side. The left and right colours
            // are packed here at bits 16 and 23, those of top and bottom in borderColours at bits
            // 0 and 7.
            xf->borderLines = 0x1111u | (black << 16) | (black << 23); // thin on four sides
            xf->borderColours = black | (black << 7);
        } else {
            xf->borderLines = 0;
            xf->borderColours = 0;
        }
        return xf;
    }

private:
    static void writeColumnWidths(const XlsSheet& sheet, Worksheet& ws)
    {
        ws.columnInfos.clear();
        for (const auto& w : sheet.columnWidths_) {
            Record r(0x007D, 12);
            r.data.resize(12, 0);
            // First and last column are the same, so each record covers one column; neighbours of
            // equal width are not joined.
            putU16(&r.data[0], uint16_t(w.first));
            putU16(&r.data[2], uint16_t(w.first));
            putU16(&r.data[4], w.second);
            putU16(&r.data[6], 15);
            putU16(&r.data[8], 0x0002); // a width of its own
            ws.columnInfos.push_back(std::move(r));
        }
    }

    static void writeMerges(const XlsSheet& sheet, Worksheet& ws)
    {
        ws.mergedCells.clear();
        constexpr size_t kPerRecord = 1026; // what one record holds
        // A full record has 2 + 8 * 1026 = 8210 data bytes, below the 8224 limit, so none needs a
        // CONTINUE. For 2000 ranges this makes two records, with 1026 and 974.
        for (size_t i = 0; i < sheet.merges_.size(); i += kPerRecord) {
            const size_t n = std::min(kPerRecord, sheet.merges_.size() - i);
            Record r(0x00E5, uint32_t(2 + 8 * n));
            r.data.resize(2 + 8 * n, 0);
            putU16(&r.data[0], uint16_t(n));
            for (size_t k = 0; k < n; ++k) {
                const XlsMergedRange& m = sheet.merges_[i + k];
                uint8_t* p = &r.data[2 + 8 * k];
                // The order is both rows, then both columns, not corner by corner.
                putU16(p, uint16_t(m.firstRow));
                putU16(p + 2, uint16_t(m.lastRow));
                putU16(p + 4, uint16_t(m.firstColumn));
                putU16(p + 6, uint16_t(m.lastColumn));
            }
            ws.mergedCells.push_back(std::move(r));
        }
    }

public:

private:
    // Choosing the encoder by cell type keeps the type: a double 5.0 is stored in a form that
    // decodeRk() reports as a double, not as an integer. Meant for number cells only.
    static bool rkOf(const XlsCell& cell, uint32_t& rk)
    {
        return cell.type() == XlsCell::Integer ? encodeRkInteger(cell.toInt(), rk)
                                               : encodeRkDouble(cell.toDouble(), rk);
    }
};

} // namespace xls::detail

using namespace xls;

namespace {
// "A1" style name of a cell.
std::string cellName(int row, int column)
{
    std::string letters;
    // Letters have no zero digit, hence the c - 1. Column 27 starts with c = 28, giving "B", then
    // c = 1, giving "A", so row 0 is named "AB1".
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}
} // namespace

// Returns false at the first sheet with a text that is too long, and describes its first such cell
// in why, if given. Texts have to pass this before a save, since layout() writes the count in 16
// bits.
bool XlsDocument::checkCellLimits(std::string* why) const
{
    constexpr size_t kMaxChars = 0xFFFF; // a string's character count is 16 bits
    for (int i = 0; i < sheetCount(); ++i) {
        bool ok = true;
        sheets_[size_t(i)]->forEachCell([&](int r, int c, const XlsCell& cell) {
            // The walk goes on after a hit, so this keeps the first message from being
            // overwritten.
            if (!ok) return;
            size_t units = 0;
            if (cell.type() == XlsCell::WideText)
                units = cell.wideString().size();
            else if (cell.type() == XlsCell::NarrowText && cell.narrowString().size() > kMaxChars)
                units = utf8ToUtf16(cell.narrowString()).size();
            if (units <= kMaxChars) return;
            ok = false;
            if (why)
                *why = "cell " + cellName(r, c) + " of sheet \"" + utf16ToUtf8(sheetName(i)) + "\" holds " +
                       std::to_string(units) + " characters; a cell can hold at most 65535";
        });
        if (!ok) return false;
    }
    return true;
}

// First step of a save: rebuilds the shared strings, the sheet list, the XFs and the worksheets
// from the sheets' cells. Sizes are final afterwards, but positions within the stream are not yet
// set.
void XlsDocument::buildWorksheetRecords()
{
    worksheets_.clear();
    Workbook::SharedStringTable& sst = workbook_->sharedStrings;
    // The pool hands out positions starting at 0, so strings left from reading or from an earlier
    // save must go first.
    sst.strings.clear();
    sst.totalCount = sst.uniqueCount = 0;
    sst.continuationIndices.clear();
    detail::StringPool pool(sst);
    // One sheet record per sheet.
    while (workbook_->boundSheets.size() < sheets_.size()) {
        auto b = std::make_unique<Workbook::BoundSheet>();
        // Names follow the position: with one sheet record and three sheets, "Sheet2" and "Sheet3"
        // are added.
        b->name.narrow = "Sheet" + std::to_string(workbook_->boundSheets.size() + 1);
        workbook_->boundSheets.push_back(std::move(b));
    }
    workbook_->boundSheets.resize(sheets_.size());
    // Number formats are not kept: XFs that named one of the file's own fall back to General.
    for (auto& xf : workbook_->xfs)
        if (!(xf->formatIndex <= 22 || (xf->formatIndex >= 37 && xf->formatIndex <= 49))) xf->formatIndex = 0;
    // The cell formats' XFs follow the workbook's own.
    if (!ownXfCountKnown_) {
        // Noted on the first save only. Later saves cut the list back to this count, so the XFs
        // added for formats do not pile up: with 21 of its own and two formats, each save uses 21
        // and 22 again.
        ownXfCount_ = workbook_->xfs.size();
        ownXfCountKnown_ = true;
    }
    workbook_->xfs.resize(std::min(ownXfCount_, workbook_->xfs.size()));
    detail::FormatIndexes formatXfs;
    std::vector<XlsCellFormat> formats;
    // Goes over all sheets before any is built, so equal formats on different sheets share one XF.
    for (const auto& sheet : sheets_) detail::SheetWriter::collectFormats(*sheet, formatXfs, formats);
    for (const XlsCellFormat& f : formats) {
        if (workbook_->xfs.size() >= 4000) break; // the most a workbook holds; the rest stay plain
        // The index is the size before the push, that is, the place the new XF is about to take.
        formatXfs[f] = uint16_t(workbook_->xfs.size());
        workbook_->xfs.push_back(detail::SheetWriter::xfFor(f));
    }
    for (size_t i = 0; i < sheets_.size(); ++i) {
        auto ws = std::make_unique<Worksheet>();
        // Leaves just the first sheet selected.
        if (i > 0) ws->window2.options &= uint16_t(~Worksheet::Window2::Selected);
        detail::SheetWriter::build(*sheets_[i], *ws, pool, formatXfs);
        worksheets_.push_back(std::move(ws));
    }
}

// Sheets follow the globals without a gap, so with globals of 1000 bytes and a first sheet of 600
// the positions are 1000 and 1600. Storing them changes no size, as the field has a fixed width.
void XlsDocument::updateBoundSheetOffsets()
{
    uint32_t pos = workbook_->recordSize();
    for (size_t i = 0; i < worksheets_.size() && i < workbook_->boundSheets.size(); ++i) {
        workbook_->boundSheets[i]->position = pos;
        pos += worksheets_[i]->recordSize();
    }
}

// Fills in INDEX and DBCELL by following the stream position p through each sheet. The sizes added
// before the blocks must match what the worksheet writes before them, or the positions will point
// elsewhere.
void XlsDocument::updateRowBlockOffsets()
{
    uint32_t p = workbook_->recordSize();
    for (auto& ws : worksheets_) {
        p += ws->bof.recordSize() + ws->index.recordSize() + ws->dimensions.recordSize();
        for (auto& r : ws->columnInfos) p += r.recordSize();
        auto& blocks = ws->cellTable.blocks;
        for (size_t k = 0; k < blocks.size(); ++k) {
            RowBlock& block = blocks[k];
            uint32_t rowsSize = 0;
            for (auto& r : block.rows) rowsSize += r.recordSize();
            // Cell bytes of each row, in the order of the block's rows.
            std::vector<uint32_t> perRow(block.rows.size(), 0);
            uint32_t cellsSize = 0;
            // Only moves forward, which relies on build() adding rows and cells in the same order.
            // Rows without cells are passed over and keep 0 bytes.
            size_t ri = 0;
            for (auto& c : block.cells) {
                while (ri + 1 < block.rows.size() && block.rows[ri].row != c.row()) ++ri;
                const uint32_t n = c.recordSize();
                if (ri < perRow.size()) perRow[ri] += n;
                cellsSize += n;
            }
            // The position of the block's DBCELL, counted from the start of the workbook stream.
            if (k < ws->index.positions.size()) ws->index.positions[k] = p + rowsSize + cellsSize;
            // The distance back from DBCELL to the block's first row record.
            block.dbCell.firstRowOffset = rowsSize + cellsSize;
            block.dbCell.offsets.assign(block.rows.size(), 0);
            // The first offset runs from the end of the first row record, 20 bytes long, to the
            // first cell; each later one is the cell size of the row before. Three rows with 30,
            // 14 and 18 bytes of cells give 40, 30 and 14.
            for (size_t j = 0; j < block.rows.size(); ++j)
                block.dbCell.offsets[j] = uint16_t(j == 0 ? rowsSize - 20 : perRow[j - 1]);
            p += rowsSize + cellsSize + block.dbCell.recordSize();
        }
        p += ws->window2.recordSize() + ws->eof.recordSize();
        for (auto& r : ws->mergedCells) p += r.recordSize();
    }
}

// Writes the sheets in the order used for computing positions; dest needs room for the sum of all
// recordSize() values.
size_t XlsDocument::writeAllRecords(uint8_t* dest)
{
    size_t pos = workbook_->write(dest);
    for (auto& ws : worksheets_) pos += ws->write(dest + pos);
    return pos;
}

// Running out of memory gives an empty vector, with the reason in error_. Other exceptions pass
// through.
std::vector<uint8_t> XlsDocument::workbookStream()
{
    try {
        return buildStream();
    } catch (const std::bad_alloc&) {
        error_.assign("not enough memory to write the workbook");
        return std::vector<uint8_t>();
    }
}

// The order is fixed: records first, as offsets are sums of their sizes, then the offsets, then
// the bytes. Filling in offsets leaves sizes unchanged, so the two offset steps do not disturb
// each other.
std::vector<uint8_t> XlsDocument::buildStream()
{
    buildWorksheetRecords();
    updateBoundSheetOffsets();
    updateRowBlockOffsets();
    size_t total = workbook_->recordSize();
    for (auto& ws : worksheets_) total += ws->recordSize();
    std::vector<uint8_t> bytes(total, 0);
    const size_t written = writeAllRecords(bytes.data());
    // Drops the unused tail if less was written than measured.
    bytes.resize(written);
    return bytes;
}

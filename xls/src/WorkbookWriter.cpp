// Rebuilding the workbook stream from the sheets.
#include "TextCodec.h"
#include "xls/RkValue.h"
#include "xls/Workbook.h"
#include "xls/Worksheet.h"
#include "xls/XlsDocument.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace xls::detail {

// Shared strings of one save: equal texts share one entry.
class StringPool {
public:
    explicit StringPool(Workbook::SharedStringTable& table) : table_(table) {}

    uint32_t indexOf(const XlsCell& cell)
    {
        ++table_.totalCount;
        if (cell.type() == XlsCell::NarrowText) {
            const std::string& text = cell.narrowString();
            auto it = narrow_.find(text);
            if (it != narrow_.end()) return it->second;
            LongString s;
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

class SheetWriter {
public:
    static void build(const XlsSheet& sheet, Worksheet& ws, StringPool& pool)
    {
        using CB = CellBlock;
        const int R = sheet.rows_;
        const int C = sheet.columns_;
        ws.index.firstRow = 100000;
        ws.dimensions.firstRow = 100000;
        ws.dimensions.firstColumn = 1000;
        ws.index.lastRowPlus1 = uint32_t(R);
        ws.dimensions.lastRowPlus1 = uint32_t(R);
        ws.dimensions.lastColumnPlus1 = uint16_t(C);
        auto& blocks = ws.cellTable.blocks;
        blocks.resize(size_t((R + 31) / 32));
        bool any = false;
        for (size_t ri = 0; ri < sheet.cells_.size() && int(ri) < R; ++ri) {
            const int r = int(ri);
            const auto& row = sheet.cells_[ri];
            RowBlock& block = blocks[size_t(r / 32)];
            bool rowStarted = false;
            const int width = std::min(int(row.size()), C);
            for (int c = 0; c < width;) {
                const XlsCell* cellPtr = row[size_t(c)].get();
                if (!cellPtr || cellPtr->isEmpty()) {
                    ++c;
                    continue;
                }
                const XlsCell& cell = *cellPtr;
                if (!any) {
                    any = true;
                    ws.index.firstRow = ws.dimensions.firstRow = uint32_t(r);
                }
                if (uint16_t(c) < ws.dimensions.firstColumn) ws.dimensions.firstColumn = uint16_t(c);
                if (!rowStarted) {
                    rowStarted = true;
                    block.rows.emplace_back();
                    RowBlock::Row& rec = block.rows.back();
                    rec.row = uint16_t(r);
                    rec.firstColumn = 0;
                    rec.lastColumnPlus1 = uint16_t(C);
                    block.dbCell.offsets.push_back(0);
                }
                uint32_t rk = 0;
                const bool isNumber = cell.type() == XlsCell::Integer || cell.type() == XlsCell::Double;
                if (isNumber && rkOf(cell, rk)) {
                    // A run of neighbouring cells of the same kind that all fit RK.
                    std::vector<uint32_t> run{rk};
                    int next = c + 1;
                    while (next < width && row[size_t(next)] && row[size_t(next)]->type() == cell.type() &&
                           rkOf(*row[size_t(next)], rk)) {
                        run.push_back(rk);
                        ++next;
                    }
                    block.cells.emplace_back();
                    if (run.size() >= 2) {
                        auto* m = block.cells.back().make<CB::MulRK>();
                        m->row = uint16_t(r);
                        m->column = uint16_t(c);
                        for (uint32_t v : run) m->items.push_back({0, v});
                        m->lastColumn = uint16_t(c + int(run.size()) - 1);
                    } else {
                        auto* one = block.cells.back().make<CB::RK>();
                        one->row = uint16_t(r);
                        one->column = uint16_t(c);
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
                    e->value = cell.errorCode();
                    e->isError = 1;
                } else if (isNumber) {
                    auto* n = block.cells.back().make<CB::Number>();
                    n->row = uint16_t(r);
                    n->column = uint16_t(c);
                    n->value = cell.toDouble();
                } else {
                    auto* l = block.cells.back().make<CB::LabelSST>();
                    l->row = uint16_t(r);
                    l->column = uint16_t(c);
                    l->stringIndex = pool.indexOf(cell);
                }
                ++c;
            }
        }
        if (!any) {
            ws.index.firstRow = ws.dimensions.firstRow = 0;
            ws.dimensions.firstColumn = 0;
        }
        ws.index.positions.assign(blocks.empty() ? 1 : blocks.size(), 0);
    }

private:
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
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}
} // namespace

bool XlsDocument::checkCellLimits(std::string* why) const
{
    constexpr size_t kMaxChars = 0xFFFF; // a string's character count is 16 bits
    for (int i = 0; i < sheetCount(); ++i) {
        bool ok = true;
        sheets_[size_t(i)]->forEachCell([&](int r, int c, const XlsCell& cell) {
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

void XlsDocument::buildWorksheetRecords()
{
    worksheets_.clear();
    Workbook::SharedStringTable& sst = workbook_->sharedStrings;
    sst.strings.clear();
    sst.totalCount = sst.uniqueCount = 0;
    sst.continuationIndices.clear();
    detail::StringPool pool(sst);
    // One sheet record per sheet.
    while (workbook_->boundSheets.size() < sheets_.size()) {
        auto b = std::make_unique<Workbook::BoundSheet>();
        b->name.narrow = "Sheet" + std::to_string(workbook_->boundSheets.size() + 1);
        workbook_->boundSheets.push_back(std::move(b));
    }
    workbook_->boundSheets.resize(sheets_.size());
    // Number formats are not kept: XFs that named one of the file's own fall back to General.
    for (auto& xf : workbook_->xfs)
        if (!(xf->formatIndex <= 22 || (xf->formatIndex >= 37 && xf->formatIndex <= 49))) xf->formatIndex = 0;
    for (size_t i = 0; i < sheets_.size(); ++i) {
        auto ws = std::make_unique<Worksheet>();
        if (i > 0) ws->window2.options &= uint16_t(~Worksheet::Window2::Selected);
        detail::SheetWriter::build(*sheets_[i], *ws, pool);
        worksheets_.push_back(std::move(ws));
    }
}

void XlsDocument::updateBoundSheetOffsets()
{
    uint32_t pos = workbook_->recordSize();
    for (size_t i = 0; i < worksheets_.size() && i < workbook_->boundSheets.size(); ++i) {
        workbook_->boundSheets[i]->position = pos;
        pos += worksheets_[i]->recordSize();
    }
}

void XlsDocument::updateRowBlockOffsets()
{
    uint32_t p = workbook_->recordSize();
    for (auto& ws : worksheets_) {
        p += ws->bof.recordSize() + ws->index.recordSize() + ws->dimensions.recordSize();
        auto& blocks = ws->cellTable.blocks;
        for (size_t k = 0; k < blocks.size(); ++k) {
            RowBlock& block = blocks[k];
            uint32_t rowsSize = 0;
            for (auto& r : block.rows) rowsSize += r.recordSize();
            // Cell bytes of each row, in the order of the block's rows.
            std::vector<uint32_t> perRow(block.rows.size(), 0);
            uint32_t cellsSize = 0;
            size_t ri = 0;
            for (auto& c : block.cells) {
                while (ri + 1 < block.rows.size() && block.rows[ri].row != c.row()) ++ri;
                const uint32_t n = c.recordSize();
                if (ri < perRow.size()) perRow[ri] += n;
                cellsSize += n;
            }
            if (k < ws->index.positions.size()) ws->index.positions[k] = p + rowsSize + cellsSize;
            block.dbCell.firstRowOffset = rowsSize + cellsSize;
            block.dbCell.offsets.assign(block.rows.size(), 0);
            for (size_t j = 0; j < block.rows.size(); ++j)
                block.dbCell.offsets[j] = uint16_t(j == 0 ? rowsSize - 20 : perRow[j - 1]);
            p += rowsSize + cellsSize + block.dbCell.recordSize();
        }
        p += ws->window2.recordSize() + ws->eof.recordSize();
    }
}

size_t XlsDocument::writeAllRecords(uint8_t* dest)
{
    size_t pos = workbook_->write(dest);
    for (auto& ws : worksheets_) pos += ws->write(dest + pos);
    return pos;
}

std::vector<uint8_t> XlsDocument::workbookStream()
{
    try {
        return buildStream();
    } catch (const std::bad_alloc&) {
        error_.assign("not enough memory to write the workbook");
        return std::vector<uint8_t>();
    }
}

std::vector<uint8_t> XlsDocument::buildStream()
{
    buildWorksheetRecords();
    updateBoundSheetOffsets();
    updateRowBlockOffsets();
    size_t total = workbook_->recordSize();
    for (auto& ws : worksheets_) total += ws->recordSize();
    std::vector<uint8_t> bytes(total, 0);
    const size_t written = writeAllRecords(bytes.data());
    bytes.resize(written);
    return bytes;
}

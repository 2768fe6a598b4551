/*
 * Holds one sheet's cells as rows of separately allocated cells, with formats, merges, heights and
 * widths kept beside them. cellAt creates a cell on demand and widens the used extent, rows_ by
 * columns_, while findCell and forEachCell only look. loadFromWorksheet empties the sheet first,
 * then goes through the parsed records, decodes each by its record type and stores the value
 * through cellAt. The setters return false for a position outside the sheet.
 */
#include "xls/XlsSheet.h"

#include "ByteIO.h"
#include "StringIO.h"
#include "TextCodec.h"
#include "xls/RkValue.h"
#include "xls/Worksheet.h"
#include "xls/XlsDocument.h"

XlsSheet::XlsSheet(XlsDocument* document, int index) : document_(document), index_(index) {}

// Rows grow one by one to the length they need, so they may differ in length. The vectors hold
// pointers to the cells, so a returned address stays good when a later call makes a vector grow.
// Null means a position outside the sheet or no memory.
XlsCell* XlsSheet::cellAt(int row, int column)
{
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) return nullptr;
    try {
        if (size_t(row) >= cells_.size()) cells_.resize(size_t(row) + 1);
        auto& line = cells_[size_t(row)];
        if (size_t(column) >= line.size()) line.resize(size_t(column) + 1);
        auto& cell = line[size_t(column)];
        if (!cell) cell = std::make_unique<XlsCell>();
        // The extent grows only once the cell exists, so a failed allocation does not widen it.
        if (column >= columns_) columns_ = column + 1;
        if (row >= rows_) rows_ = row + 1;
        return cell.get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const XlsCell* XlsSheet::findCell(int row, int column) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return nullptr;
    // The extent can come from the file's dimensions and reach past what is stored, and a row may
    // be shorter than columns_, so both vector sizes are checked as well.
    if (size_t(row) >= cells_.size() || size_t(column) >= cells_[size_t(row)].size()) return nullptr;
    return cells_[size_t(row)][size_t(column)].get();
}

void XlsSheet::forEachCell(const std::function<void(int, int, const XlsCell&)>& visit) const
{
    for (size_t r = 0; r < cells_.size(); ++r)
        for (size_t c = 0; c < cells_[r].size(); ++c)
            if (cells_[r][c] && !cells_[r][c]->isEmpty()) visit(int(r), int(c), *cells_[r][c]);
}

bool XlsSheet::setCellFormat(int row, int column, const XlsCellFormat& format)
{
    // Creating the cell makes the extent cover a position that has a format but no value.
    if (!cellAt(row, column)) return false;
    try {
        formats_[{row, column}] = format;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

const XlsCellFormat* XlsSheet::cellFormat(int row, int column) const
{
    const auto it = formats_.find({row, column});
    return it == formats_.end() ? nullptr : &it->second;
}

bool XlsSheet::mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    if (firstRow < 0 || firstColumn < 0 || lastRow >= kMaxRows || lastColumn >= kMaxColumns) return false;
    if (lastRow < firstRow || lastColumn < firstColumn) return false;
    if (lastRow == firstRow && lastColumn == firstColumn) return false;
    // Two ranges overlap when, in both directions, each starts no later than the other ends. With
    // A1:C1 merged, a range from (0,1) to (1,1) meets it in row 0, column 1 and is refused.
    for (const XlsMergedRange& m : merges_)
        if (firstRow <= m.lastRow && m.firstRow <= lastRow && firstColumn <= m.lastColumn &&
            m.firstColumn <= lastColumn)
            return false;
    // Creating the last corner widens the extent over the whole range, even if its cells are
    // empty.
    if (!cellAt(lastRow, lastColumn)) return false;
    try {
        merges_.push_back(XlsMergedRange{firstRow, lastRow, firstColumn, lastColumn});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool XlsSheet::setRowHeight(int row, double points)
{
    // Written as a negated range so that NaN is refused too. Cell (row, 0) is created to bring the
    // row into the extent.
    if (!(points >= 0.05 && points <= 409.5) || !cellAt(row, 0)) return false;
    // Stored in twentieths of a point, rounded: 100 becomes 2000, and the limits 0.05 and 409.5
    // become 1 and 8190. A stored height is therefore never 0, which leaves 0.0 free to mean "not
    // set" in rowHeight.
    rowHeights_[row] = uint16_t(points * 20 + 0.5);
    return true;
}

double XlsSheet::rowHeight(int row) const
{
    const auto it = rowHeights_.find(row);
    return it == rowHeights_.end() ? 0.0 : it->second / 20.0;
}

bool XlsSheet::setColumnWidth(int column, double characters)
{
    if (column < 0 || column >= kMaxColumns || !(characters >= 0 && characters <= 255)) return false;
    // Stored in 1/256 of a character: 20 becomes 5120, and the largest width, 255, becomes 65280,
    // which still fits 16 bits.
    columnWidths_[column] = uint16_t(characters * 256 + 0.5);
    return true;
}

double XlsSheet::columnWidth(int column) const
{
    const auto it = columnWidths_.find(column);
    return it == columnWidths_.end() ? 0.0 : it->second / 256.0;
}

std::u16string XlsSheet::name() const
{
    return document_ ? document_->sheetName(index_) : std::u16string();
}

namespace {
void setFromRk(XlsCell* cell, uint32_t rk)
{
    // cellAt's null is accepted here, so callers can pass its result on unchecked.
    if (!cell) return;
    const xls::RkCell v = xls::decodeRk(rk);
    if (v.isInteger)
        cell->setInt(v.intValue);
    else
        cell->setDouble(v.doubleValue);
}

// Compressed text that is not plain ASCII is decoded into a wide text.
void setFromString(XlsCell* cell, const xls::LongString& s, uint16_t codePage)
{
    if (!cell) return;
    if (s.wide) {
        cell->setWideText(s.wideText);
        return;
    }
    const std::string& bytes = s.narrow;
    if (xls::isAscii(bytes))
        cell->setNarrowText(bytes);
    else
        cell->setWideText(xls::decodeCompressed(bytes, codePage));
}
// A formula cell holds its last result: a number, a boolean, an error, an
// empty text, or a text in the STRING record that follows the formula.
void setFromFormula(XlsCell* cell, const xls::CellBlock::Formula& f, uint16_t codePage)
{
    if (!cell) return;
    const auto& r = f.result;
    // Unless bytes 6 and 7 are both 0xFF, the result is a plain double. Otherwise byte 0 tells the
    // kind, and byte 2 holds the boolean or the error code.
    if (r[6] != 0xFF || r[7] != 0xFF) {
        cell->setDouble(xls::getF64(r.data()));
        return;
    }
    switch (r[0]) {
    case 0: { // text
        xls::LongString s;
        if (xls::readContinuedLongString(f.string.data.data(), f.string.data.size(), f.string.continuationIndices, s))
            setFromString(cell, s, codePage);
        break;
    }
    case 1:
        cell->setInt(r[2] ? 1 : 0);
        break;
    case 2:
        cell->setError(r[2]);
        break;
    default: // 3: an empty text
        break;
    }
}
} // namespace

bool XlsSheet::loadFromWorksheet(const xls::Worksheet& ws, const std::vector<xls::LongString>& strings,
                                 uint16_t codePage, std::string* error)
{
    using namespace xls;
    // Old content goes before the size check, so a refused load leaves an empty sheet.
    cells_.clear();
    formats_.clear();
    merges_.clear();
    rowHeights_.clear();
    columnWidths_.clear();
    rows_ = columns_ = 0;
    if (ws.hasDimensions) {
        const uint32_t r = ws.dimensions.lastRowPlus1;
        const uint32_t c = ws.dimensions.lastColumnPlus1;
        // Compared while still unsigned, before the casts to int below.
        if (r > uint32_t(kMaxRows) || c > uint32_t(kMaxColumns)) {
            if (error) *error = "sheet size beyond 65536 rows or 256 columns";
            return false;
        }
        rows_ = int(r);
        columns_ = int(c);
    }
    for (const RowBlock& block : ws.cellTable.blocks) {
        for (const CellBlock& cb : block.cells) {
            const CellBlock::CellRecord* rec = cb.record.get();
            if (!rec || !rec->isValid()) continue;
            const int row = rec->row;
            const int col = rec->column;
            switch (cb.type) {
            case 0x027E:
                setFromRk(cellAt(row, col), cb.as<CellBlock::RK>()->rk);
                break;
            case 0x00BD: {
                const auto* m = cb.as<CellBlock::MulRK>();
                // Stops at whichever ends first, the items or the last column: from column 2 to
                // lastColumn 4 at most items 0, 1 and 2 are used.
                for (size_t i = 0; i < m->items.size() && col + int(i) <= m->lastColumn; ++i)
                    setFromRk(cellAt(row, col + int(i)), m->items[i].rk);
                break;
            }
            case 0x0203:
                if (XlsCell* c = cellAt(row, col)) c->setDouble(cb.as<CellBlock::Number>()->value);
                break;
            case 0x0205: {
                const auto* b = cb.as<CellBlock::BoolErr>();
                if (XlsCell* c = cellAt(row, col)) {
                    if (b->isError) c->setError(b->value);
                    else c->setInt(b->value ? 1 : 0);
                }
                break;
            }
            case 0x00FD: {
                const uint32_t i = cb.as<CellBlock::LabelSST>()->stringIndex;
                // An index outside the string table creates no cell, because cellAt is called only
                // after the check.
                if (i < strings.size()) setFromString(cellAt(row, col), strings[i], codePage);
                break;
            }
            case 0x0204:
                setFromString(cellAt(row, col), cb.as<CellBlock::Label>()->text, codePage);
                break;
            case 0x0006:
                setFromFormula(cellAt(row, col), *cb.as<CellBlock::Formula>(), codePage);
                break;
            default: // blanks stay empty
                break;
            }
        }
    }
    return true;
}

// One worksheet: a grid of cells that grows on demand.
#pragma once

#include "xls/XlsCell.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class XlsDocument;

namespace xls {
class Worksheet;
namespace detail { class SheetWriter; }
struct LongString;
} // namespace xls

// Rows 0..65535 and columns 0..255. Cells are stored only where they were
// touched, so a large declared grid costs no memory; cell pointers stay valid
// until the document rebuilds its sheets (load, createBlank, addWorksheet).
class XlsSheet {
public:
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;

    XlsSheet(XlsDocument* document, int index);

    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    // Null outside 0..65535 x 0..255 (or when memory runs out); otherwise the
    // grid first grows to cover the position (so reading past the end
    // enlarges what a save writes).
    XlsCell* cellAt(int row, int column);
    // Read-only look-up that never grows the sheet: null when nothing is stored there.
    const XlsCell* findCell(int row, int column) const;
    // Visits the non-empty cells row by row, left to right.
    void forEachCell(const std::function<void(int row, int column, const XlsCell&)>& visit) const;

    XlsDocument* document() const { return document_; }
    int index() const { return index_; }
    std::u16string name() const;

    // Fills the grid from a worksheet's records; false when its declared size
    // is beyond the sheet limits.
    bool loadFromWorksheet(const xls::Worksheet& worksheet, const std::vector<xls::LongString>& strings,
                           uint16_t codePage, std::string* error = nullptr);

private:
    friend class XlsDocument;
    friend class xls::detail::SheetWriter;

    XlsDocument* document_;
    int index_;
    int rows_ = 0;
    int columns_ = 0;
    // Row r holds the cells touched in it, by column; each cell is allocated
    // once so its address never changes.
    std::vector<std::vector<std::unique_ptr<XlsCell>>> cells_;
};

// One worksheet: a grid of cells that grows on demand.
#pragma once

#include "xls/XlsCell.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class XlsDocument;

namespace xls {
class Worksheet;
namespace detail { class SheetWriter; }
struct LongString;
} // namespace xls

// How a cell looks: thin black borders on all four sides, wrapped text and
// its alignment.
struct XlsCellFormat {
    enum Horizontal { General = 0, Left = 1, Centre = 2, Right = 3 };
    enum Vertical { Top = 0, Middle = 1, Bottom = 2 };
    bool borders = false;
    bool wrap = false;
    int horizontal = General;
    int vertical = Bottom;
    bool operator==(const XlsCellFormat& o) const
    {
        return borders == o.borders && wrap == o.wrap && horizontal == o.horizontal && vertical == o.vertical;
    }
    bool operator<(const XlsCellFormat& o) const
    {
        return std::tie(borders, wrap, horizontal, vertical) < std::tie(o.borders, o.wrap, o.horizontal, o.vertical);
    }
};

// A rectangle of cells shown as one (rows and columns inclusive).
struct XlsMergedRange {
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
};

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

    // Formats, merges, row heights and column widths are written by a save;
    // a loaded workbook starts without them.
    // False outside the sheet; the grid grows to cover the cell.
    bool setCellFormat(int row, int column, const XlsCellFormat& format);
    // Null when the cell has no format of its own.
    const XlsCellFormat* cellFormat(int row, int column) const;
    // False outside the sheet, for a single cell, or when the range overlaps
    // one merged before.
    bool mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn);
    const std::vector<XlsMergedRange>& mergedRanges() const { return merges_; }
    // Height in points (0.05 to 409.5); false outside the sheet or the heights.
    bool setRowHeight(int row, double points);
    // 0 when the row has the default height.
    double rowHeight(int row) const;
    // Width in characters of the default font (0 to 255).
    bool setColumnWidth(int column, double characters);
    double columnWidth(int column) const;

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
    std::map<std::pair<int, int>, XlsCellFormat> formats_;
    std::vector<XlsMergedRange> merges_;
    std::map<int, uint16_t> rowHeights_;    // twips
    std::map<int, uint16_t> columnWidths_;  // 1/256 of a character
};

/*
 * Writes recognised tables into a one-sheet workbook held in memory. open() creates the workbook,
 * the editing methods work on its sheet, and save() or saveAs() puts it on disk. Callers count
 * rows and columns from 1 and the sheet from 0, so positions are shifted by one on the way in.
 * Methods that need the sheet refuse to work before open() and leave a message in error_.
 */
#include "scanner_ocrdoc/XlsSheetSink.h"

#include "xls/XlsDocument.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace scanner {

XlsSheetSink::XlsSheetSink(const QString &fileName) : fileName_(fileName) {}

XlsSheetSink::~XlsSheetSink() = default;

bool XlsSheetSink::open(bool, bool)
{
    // A former workbook is dropped even if the new one then fails to open.
    close();
    if (fileName_.isEmpty()) {
        error_ = QStringLiteral("no file name for the workbook");
        return false;
    }
    auto doc = std::make_unique<XlsDocument>();
    if (!doc->createBlank(1) || !doc->sheetAt(0)) {
        error_ = QString::fromStdString(doc->lastError());
        return false;
    }
    // The workbook is taken over only once it has a sheet, so sheet_ is never set without a
    // document behind it.
    document_ = std::move(doc);
    sheet_ = document_->sheetAt(0);
    return true;
}

void XlsSheetSink::close()
{
    // sheet_ points into the document and does not own anything; it is cleared first so that it
    // never outlives its target.
    sheet_ = nullptr;
    document_.reset();
}

bool XlsSheetSink::ready(const char *what)
{
    if (sheet_) return true;
    error_ = QStringLiteral("%1: the workbook is not open").arg(QLatin1String(what));
    return false;
}

bool XlsSheetSink::insertValue(int row, int column, const QString &value, bool borders)
{
    if (!ready("insertValue")) return false;
    XlsCell *cell = sheet_->cellAt(row - 1, column - 1);
    if (!cell) {
        error_ = QStringLiteral("insertValue: no cell at row %1, column %2").arg(row).arg(column);
        return false;
    }
    if (!cell->setWideText(value.toStdU16String())) return false;
    if (borders) {
        // Starts from the cell's present format, so that adding borders keeps its alignment and
        // wrapping.
        const XlsCellFormat *old = sheet_->cellFormat(row - 1, column - 1);
        XlsCellFormat f = old ? *old : XlsCellFormat();
        f.borders = true;
        sheet_->setCellFormat(row - 1, column - 1, f);
    }
    return true;
}

bool XlsSheetSink::mergeRange(int column1, int row1, int column2, int row2, bool borders)
{
    if (!ready("mergeRange")) return false;
    // The corners may come in any order: rows 5 and 2 become 1 to 4, counted from zero.
    const int r1 = std::min(row1, row2) - 1, r2 = std::max(row1, row2) - 1;
    const int c1 = std::min(column1, column2) - 1, c2 = std::max(column1, column2) - 1;
    if (r1 < 0 || c1 < 0 || r2 >= XlsSheet::kMaxRows || c2 >= XlsSheet::kMaxColumns) {
        error_ = QStringLiteral("mergeRange: %1 lies outside the sheet").arg(sheetRangeText(column1, row1, column2, row2));
        return false;
    }
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            const XlsCellFormat *old = sheet_->cellFormat(r, c);
            XlsCellFormat f = old ? *old : XlsCellFormat();
            f.vertical = XlsCellFormat::Middle;
            f.wrap = true;
            // Borders are only ever added here; passing false keeps those that insertValue has
            // set.
            f.borders = f.borders || borders;
            sheet_->setCellFormat(r, c, f);
        }
    }
    // A single cell gets the format above but needs no merge, and counts as success.
    if (r1 == r2 && c1 == c2) return true;
    if (!sheet_->mergeCells(r1, c1, r2, c2)) {
        error_ = QStringLiteral("mergeRange: %1 overlaps a merged range").arg(sheetRangeText(column1, row1, column2, row2));
        return false;
    }
    return true;
}

double XlsSheetSink::textWidth(const QString &text)
{
    double longest = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        double w = 0;
        // Code units from 0x1100 up count as two columns, the others as one. The widest line
        // decides: "ab\n中文字" has lines of 2 and 6 and gives 6.
        for (const QChar ch : line) w += ch.unicode() >= 0x1100 ? 2 : 1;
        longest = std::max(longest, w);
    }
    return longest;
}

bool XlsSheetSink::autoFit()
{
    if (!ready("autoFit")) return false;
    // Cells inside a merge over several columns do not widen their column.
    auto inWideMerge = [&](int r, int c) {
        // Merges within one column do not count as wide, so their text still helps to set that
        // column's width.
        for (const XlsMergedRange &m : sheet_->mergedRanges())
            if (m.firstColumn != m.lastColumn && r >= m.firstRow && r <= m.lastRow && c >= m.firstColumn &&
                c <= m.lastColumn)
                return true;
        return false;
    };
    std::map<int, double> widths;
    sheet_->forEachCell([&](int r, int c, const XlsCell &cell) {
        if (inWideMerge(r, c)) return;
        const QString text = QString::fromStdU16String(cell.text());
        // One more character leaves some room beside the text. A new map entry starts at 0, so the
        // first cell of a column sets its width.
        widths[c] = std::max(widths[c], textWidth(text) + 1);
    });
    // A longest text of 3 gives 4, which is raised to 8.43; very long texts stop at 100 and do not
    // stretch the column further.
    for (const auto &w : widths) sheet_->setColumnWidth(w.first, std::clamp(w.second, 8.43, 100.0));
    for (int r = 0; r < sheet_->rowCount(); ++r) {
        for (int c = 0; c < sheet_->columnCount(); ++c) {
            const XlsCell *cell = sheet_->findCell(r, c);
            const XlsCellFormat *old = sheet_->cellFormat(r, c);
            // Cells with neither format nor content are passed over, so empty ones do not pick up
            // a format.
            if (!old && (!cell || cell->isEmpty())) continue;
            XlsCellFormat f = old ? *old : XlsCellFormat();
            f.horizontal = XlsCellFormat::Left;
            sheet_->setCellFormat(r, c, f);
        }
    }
    return true;
}

// The column is ignored, since a height applies to the whole row.
bool XlsSheetSink::setRowHeight(int row, int, int height)
{
    if (!ready("setRowHeight")) return false;
    if (!sheet_->setRowHeight(row - 1, height)) {
        error_ = QStringLiteral("setRowHeight: row %1 cannot be %2 points high").arg(row).arg(height);
        return false;
    }
    return true;
}

// Writes to the name given at construction, the one open() insists on.
bool XlsSheetSink::save() { return saveAs(fileName_); }

bool XlsSheetSink::saveAs(const QString &path)
{
    if (!ready("saveAs")) return false;
    if (path.isEmpty()) {
        error_ = QStringLiteral("no file name for the workbook");
        return false;
    }
    if (!document_->saveToFile(path.toStdU16String())) {
        error_ = QString::fromStdString(document_->lastError());
        return false;
    }
    return true;
}

}  // namespace scanner

#pragma once
// What the layout writer asks of a word-processing document and of a
// spreadsheet. Table, row and column numbers count from 1.

#include <QString>

namespace scanner {

class WordSink {
public:
    virtual ~WordSink() = default;
    // A new empty document with one and a half line spacing; false when
    // no document can be made.
    virtual bool open(bool visible) = 0;
    virtual void typeText(const QString &text) = 0;
    // n paragraph ends; none for n <= 0.
    virtual void typeParagraph(int n) = 0;
    // 0 left, 1 centre, 2 right.
    virtual void setParagraphAlignment(int alignment) = 0;
    virtual void setFont(float size, bool bold, bool italic, bool underline) = 0;
    virtual void insertTable(int rows, int cols, int autoFit) = 0;
    // 0 top, 1 centre, 2 bottom, for every cell of the table.
    virtual void setCellsVerticalAlignment(int table, int alignment) = 0;
    virtual void selectCell(int table, int row, int column, const QString &text) = 0;
    virtual void mergeCells(int table, int row1, int column1, int row2, int column2) = 0;
    // The cursor goes behind the table.
    virtual void moveToCell(int table) = 0;
    // A picture on its own centred line.
    virtual void insertPicture(const QString &file) = 0;
    // False (with lastError()) when the document could not be written.
    virtual bool saveAs(const QString &path) = 0;
    virtual void close() = 0;
    virtual QString lastError() const { return QString(); }
};

class SheetSink {
public:
    virtual ~SheetSink() = default;
    // A new workbook for the file (an existing file is replaced on save).
    virtual bool open(bool visible, bool displayAlerts) = 0;
    virtual bool insertValue(int row, int column, const QString &value, bool borders) = 0;
    // The range from (column1, row1) to (column2, row2): centred vertically,
    // wrapped and merged.
    virtual bool mergeRange(int column1, int row1, int column2, int row2, bool borders) = 0;
    // Columns fitted to their contents, the used range aligned left.
    virtual bool autoFit() = 0;
    // Height in points.
    virtual bool setRowHeight(int row, int column, int height) = 0;
    virtual bool save() = 0;
    virtual bool saveAs(const QString &path) = 0;
    virtual void close() = 0;
    virtual QString lastError() const { return QString(); }
};

// Column letters of a sheet: 1 "A", 26 "Z", 27 "AA"; empty below 1.
QString sheetColumnName(int column);
// "B5:D5" for columns 2..4 of row 5; empty when a column is below 1.
QString sheetRangeText(int column1, int row1, int column2, int row2);

}  // namespace scanner

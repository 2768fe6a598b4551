/*
 * Stands in for a real document or workbook, so the writer's requests can be examined without
 * creating a file. Both classes override every pure virtual call of their interface, and the
 * public lists can be read afterwards. Each sink has its own list, so the order between word calls
 * and sheet calls cannot be read from them. lastError() keeps the base version and stays empty,
 * even when a call returns false.
 */
#pragma once
// Sinks that only note the calls made on them, one line per call, for
// checking what the layout writer asks for and in which order.

#include "scanner_ocrdoc/DocumentSinks.h"

#include <QStringList>

namespace scanner {

class RecordingWordSink : public WordSink {
public:
    bool open(bool visible) override;
    void typeText(const QString &text) override;
    void typeParagraph(int n) override;
    void setParagraphAlignment(int alignment) override;
    void setFont(float size, bool bold, bool italic, bool underline) override;
    void insertTable(int rows, int cols, int autoFit) override;
    void setCellsVerticalAlignment(int table, int alignment) override;
    void selectCell(int table, int row, int column, const QString &text) override;
    void mergeCells(int table, int row1, int column1, int row2, int column2) override;
    void moveToCell(int table) override;
    void insertPicture(const QString &file) override;
    bool saveAs(const QString &path) override;
    void close() override;

    QStringList calls;
    bool openResult = true;
    // Starts true like openResult; the sheet sink has no matching field for save() and saveAs().
    bool saveResult = true;
};

class RecordingSheetSink : public SheetSink {
public:
    bool open(bool visible, bool displayAlerts) override;
    bool insertValue(int row, int column, const QString &value, bool borders) override;
    bool mergeRange(int column1, int row1, int column2, int row2, bool borders) override;
    bool autoFit() override;
    bool setRowHeight(int row, int column, int height) override;
    bool save() override;
    bool saveAs(const QString &path) override;
    void close() override;

    QStringList calls;
    bool openResult = true;
};

}  // namespace scanner

#pragma once
// A spreadsheet written as an Excel 97 workbook (".xls") with the
// workbook library: values with borders, merged and wrapped ranges, column
// widths fitted to the texts and row heights.

#include "scanner_ocrdoc/DocumentSinks.h"

#include <memory>

class XlsDocument;
class XlsSheet;

namespace scanner {

class XlsSheetSink : public SheetSink {
public:
    explicit XlsSheetSink(const QString &fileName);
    ~XlsSheetSink() override;

    // A new workbook of one sheet; an existing file is replaced on save.
    bool open(bool visible, bool displayAlerts) override;
    bool insertValue(int row, int column, const QString &value, bool borders) override;
    bool mergeRange(int column1, int row1, int column2, int row2, bool borders) override;
    // Column widths from the longest line of their texts (merged ranges over
    // several columns left out); every used cell aligned left.
    bool autoFit() override;
    bool setRowHeight(int row, int column, int height) override;
    bool save() override;
    bool saveAs(const QString &path) override;
    void close() override;
    QString lastError() const override { return error_; }

    // Width in characters a text takes: wide (East Asian) characters count two.
    static double textWidth(const QString &text);

private:
    bool ready(const char *what);

    QString fileName_;
    std::unique_ptr<XlsDocument> document_;
    XlsSheet *sheet_ = nullptr;
    QString error_;
};

}  // namespace scanner

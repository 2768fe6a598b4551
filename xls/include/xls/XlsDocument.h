// Excel 97 (BIFF8) workbooks: load, create, edit and save.
//
//   XlsDocument doc;
//   if (doc.loadFile(u"students.xls") && doc.sheetCount() > 0) {
//       XlsSheet* s = doc.sheetAt(0);
//       for (int r = 0; r < s->rowCount(); ++r)
//           if (const XlsCell* c = s->findCell(r, 0)) use(c->text());
//   }
//
//   XlsDocument out;
//   out.createBlank(1);
//   out.sheetAt(0)->cellAt(0, 0)->setWideText(u"Score");
//   if (!out.saveToFile(u"results.xls")) report(out.lastError());
//
// Nothing here throws or opens dialogs; failures come back as false with a
// reason in lastError().
#pragma once

#include "xls/XlsCell.h"
#include "xls/XlsSheet.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace xls {
class CompoundDocument;
class Workbook;
class Worksheet;
} // namespace xls

class XlsDocument {
public:
    XlsDocument();
    ~XlsDocument();
    XlsDocument(const XlsDocument&) = delete;
    XlsDocument& operator=(const XlsDocument&) = delete;

    // Loads a workbook, opening the file read-only. False when the file is
    // not a readable Excel 97 workbook: when it cannot be opened, the earlier
    // content stays; when it opens but is damaged, the document has no sheets.
    bool loadFile(const std::u16string& path);
    bool loadFile(const std::string& utf8Path);
    // The same from a file image held in memory.
    bool loadBuffer(const uint8_t* data, size_t size);

    // A new workbook with n (at least 1) empty sheets "Sheet1", "Sheet2", ...;
    // false (with lastError()) only when memory runs out.
    bool createBlank(int n);
    // Adds an empty sheet (name in UTF-8) at the end (position -1) or at the
    // position; null when a sheet of that name exists, the name is empty or
    // memory runs out.
    XlsSheet* addWorksheet(const char* name, int position = -1);

    // Writes the workbook beside the target, reads it back to check it, then
    // replaces the target, keeping its permissions (and owner where the user
    // may); a symbolic link is written through to the file it names. On
    // failure the target is untouched and false is returned. A target the
    // user made read-only is kept too ("the file is read-only"). A text longer
    // than a cell can hold (65,535 UTF-16 units) fails the save: nothing is cut.
    bool saveToFile(const std::u16string& path);
    bool saveToFile(const std::string& utf8Path);

    int sheetCount() const { return int(sheets_.size()); }
    // Null for an index outside 0..sheetCount()-1.
    XlsSheet* sheetAt(int index) const;
    std::u16string sheetName(int index) const;
    const std::string& lastError() const { return error_; }

    // Stream level: parse and build the "Workbook" stream.
    size_t parseWorkbookStream(const uint8_t* bytes, size_t length);
    void buildWorksheetRecords();
    void updateBoundSheetOffsets();
    void updateRowBlockOffsets();
    size_t writeAllRecords(uint8_t* dest);
    // Rebuilds the records from the sheets and returns the stream bytes;
    // empty (with lastError()) when memory runs out.
    std::vector<uint8_t> workbookStream();
    // Writes the stream "Workbook" of the open container.
    bool writeWorkbookStream();

    xls::Workbook& workbook() { return *workbook_; }
    std::vector<std::unique_ptr<xls::Worksheet>>& worksheets() { return worksheets_; }
    xls::CompoundDocument& container() { return *container_; }

private:
    bool outOfMemory(const char* what);
    void makeBlank(int n);
    std::vector<uint8_t> buildStream();
    XlsSheet* insertWorksheet(const char* name, int position);
    bool loadFromContainer();
    bool saveReplacing(const std::filesystem::path& target, std::filesystem::path& temp);
    // False (with the sheet and cell named) when a cell holds more than the format can.
    bool checkCellLimits(std::string* why) const;
    void resetRecords();
    void rebuildSheets();
    void pairSheets(const std::vector<size_t>& offsets);
    bool fail(const std::string& why);

    std::unique_ptr<xls::CompoundDocument> container_;
    std::unique_ptr<xls::Workbook> workbook_;
    std::vector<std::unique_ptr<xls::Worksheet>> worksheets_;
    std::vector<std::unique_ptr<XlsSheet>> sheets_;
    std::string error_;
    // XFs of the workbook itself; the cell formats' XFs follow them.
    size_t ownXfCount_ = 0;
    bool ownXfCountKnown_ = false;
};

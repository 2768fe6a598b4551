// Feeds arbitrary bytes to the reader: whole files (they start with the
// compound-document signature) or bare Workbook streams. Whatever loads is
// also written again and parsed back.
#include "xls/CompoundDocument.h"
#include "xls/Workbook.h"
#include "xls/Worksheet.h"
#include "xls/XlsDocument.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XlsDocument doc;
    if (size >= 8 && std::memcmp(data, xls::kCompoundSignature, 8) == 0) {
        if (!doc.loadBuffer(data, size)) return 0;
    } else {
        doc.parseWorkbookStream(data, size);
        if (!doc.lastError().empty()) return 0;
        for (size_t i = 0; i < doc.worksheets().size(); ++i) {
            XlsSheet sheet(&doc, int(i));
            sheet.loadFromWorksheet(*doc.worksheets()[i], doc.workbook().sharedStrings.strings, 0);
        }
        return 0;
    }
    size_t chars = 0;
    for (int i = 0; i < doc.sheetCount(); ++i)
        doc.sheetAt(i)->forEachCell([&](int, int, const XlsCell& c) { chars += c.text().size(); });
    const std::vector<uint8_t> again = doc.workbookStream();
    XlsDocument back;
    back.parseWorkbookStream(again.data(), again.size());
    return int(chars & 0);
}

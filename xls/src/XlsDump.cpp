#include "XlsDump.h"

#include <cstdio>

namespace xls {

std::string escapeText(const std::u16string& text)
{
    std::string out;
    for (char c : utf16ToUtf8(text)) {
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\\') out += "\\\\";
        else out.push_back(c);
    }
    return out;
}

std::string dumpDocument(const XlsDocument& doc)
{
    std::string out;
    char buf[64];
    for (int i = 0; i < doc.sheetCount(); ++i) {
        out += "S" + std::to_string(i) + "\t" + escapeText(doc.sheetName(i)) + "\n";
        doc.sheetAt(i)->forEachCell([&](int r, int c, const XlsCell& cell) {
            out += std::to_string(i) + "\t" + std::to_string(r) + "\t" + std::to_string(c) + "\t";
            if (cell.type() == XlsCell::Integer || cell.type() == XlsCell::Double) {
                std::snprintf(buf, sizeof buf, "%.17g", cell.toDouble());
                out += std::string("n\t") + buf + "\n";
            } else {
                out += "s\t" + escapeText(cell.text()) + "\n";
            }
        });
    }
    return out;
}

} // namespace xls

/*
 * Turns a workbook into tab-separated text, one sheet after another. The cell type decides how a
 * value is written: both number types go through formatNumber, errors become their display text
 * and whatever is left is treated as text. Sheet names and texts pass through escapeText, so a tab
 * or line break inside them cannot split a field or a line.
 */
#include "XlsDump.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

std::string formatNumber(double v)
{
    char buf[64];
    // Seventeen significant digits bring back any finite double, so the loop ends on an exact form
    // at the latest there.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    // Whole numbers below 1e17 are written out ("400", not "4e+02").
    if (const char* e = std::strchr(buf, 'e')) {
        const int exponent = std::atoi(e + 1);
        // For 400 the loop stops at "4e+02"; exponent 2 gives precision 3, which prints 400.
        if (exponent >= 0 && exponent < 17) std::snprintf(buf, sizeof buf, "%.*g", exponent + 1, v);
    }
    return buf;
}

std::string dumpDocument(const XlsDocument& doc)
{
    std::string out;
    for (int i = 0; i < doc.sheetCount(); ++i) {
        out += "S" + std::to_string(i) + "\t" + escapeText(doc.sheetName(i)) + "\n";
        doc.sheetAt(i)->forEachCell([&](int r, int c, const XlsCell& cell) {
            out += std::to_string(i) + "\t" + std::to_string(r) + "\t" + std::to_string(c) + "\t";
            if (cell.type() == XlsCell::Integer || cell.type() == XlsCell::Double) {
                out += "n\t" + formatNumber(cell.toDouble()) + "\n";
            } else if (cell.type() == XlsCell::Error) {
                out += "e\t" + XlsCell::errorText(cell.errorCode()) + "\n";
            } else {
                out += "s\t" + escapeText(cell.text()) + "\n";
            }
        });
    }
    return out;
}

} // namespace xls

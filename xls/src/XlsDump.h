// A plain-text listing of a document's cells, the same form that
// tests/xlsdump.py prints for another reader.
#pragma once

#include "TextCodec.h"
#include "xls/XlsDocument.h"

#include <string>

namespace xls {

// "S<sheet>\t<name>" per sheet, then "<sheet>\t<row>\t<col>\t<n|s|e>\t<value>"
// per non-empty cell; numbers as formatNumber() writes them, texts UTF-8 with
// \t \n \\ escaped, errors as "#DIV/0!" and the like.
std::string dumpDocument(const XlsDocument& doc);
// The shortest %g form (fewest significant digits) that reads back as exactly
// v, written out in full below 1e17: 0.1, 1.23, 400, 1e-05, 1e+300.
std::string formatNumber(double v);
std::string escapeText(const std::u16string& text);

} // namespace xls

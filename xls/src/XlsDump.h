// A plain-text listing of a document's cells, the same form that
// tests/xlsdump.py prints for another reader.
#pragma once

#include "TextCodec.h"
#include "xls/XlsDocument.h"

#include <string>

namespace xls {

// "S<sheet>\t<name>" per sheet, then "<sheet>\t<row>\t<col>\t<n|s>\t<value>"
// per non-empty cell; numbers as %.17g, texts UTF-8 with \t \n \\ escaped.
std::string dumpDocument(const XlsDocument& doc);
std::string escapeText(const std::u16string& text);

} // namespace xls

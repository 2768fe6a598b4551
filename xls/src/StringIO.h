// Reading and writing the BIFF8 string forms inside one record's data.
#pragma once

#include "ByteIO.h"
#include "xls/Record.h"

namespace xls {

bool readShortString(ByteReader& r, ShortString& s);
void writeShortString(ByteWriter& w, const ShortString& s);
// A long string that lies whole in one record (no CONTINUE inside it).
bool readLongString(ByteReader& r, LongString& s);
// A long string that fills a record's data and may run over CONTINUE
// boundaries (positions in `bounds`), each of which starts with a flags byte.
bool readContinuedLongString(const uint8_t* p, size_t n, const std::vector<uint32_t>& bounds, LongString& s);
// Count, flags (0 or 1) and characters; runs and extension data are not written.
void writeLongString(ByteWriter& w, const LongString& s);
inline uint32_t longStringSize(const LongString& s) { return 3 + s.charBytes(); }

} // namespace xls

/*
 * Turns the bytes of one worksheet substream into record objects and lays them out again in stream
 * order. Worksheet::read looks at each record header and picks the member that consumes the
 * record; cell data goes on to the cell table, which splits it into row blocks. These readers
 * return the bytes consumed, with 0 for failure, and the loops advance by that count. write() is
 * given no buffer length, so the destination must already have room for recordSize() bytes.
 */
#include "xls/Worksheet.h"

#include "ByteIO.h"

namespace xls {

namespace {
constexpr uint16_t kRow = 0x0208;
constexpr uint16_t kDBCell = 0x00D7;
constexpr uint16_t kEOF = 0x000A;
constexpr uint16_t kBOF = 0x0809;

// Skips one record; 0 when it does not fit.
size_t skipRecord(const uint8_t* src, size_t avail)
{
    uint16_t code, size;
    // The header takes 4 bytes itself: a record of size 10 needs 14, and with 12 left it is
    // refused instead of being stepped past the end.
    if (!peekRecord(src, avail, code, size) || size_t(size) + 4 > avail) return 0;
    return size_t(size) + 4;
}

// Skips a substream from its BOF to the matching EOF; 0 when it has none.
size_t skipSubstream(const uint8_t* src, size_t avail)
{
    size_t pos = 0;
    int depth = 0;
    uint16_t code, size;
    while (peekRecord(src + pos, avail - pos, code, size)) {
        const size_t n = skipRecord(src + pos, avail - pos);
        if (n == 0) return 0;
        pos += n;
        if (code == kBOF) ++depth;
        // For BOF, BOF, EOF, EOF the depth runs 1, 2, 1, 0, so an inner EOF does not end the skip.
        if (code == kEOF && --depth <= 0) return pos;
    }
    return 0; // the stream ended inside it
}

bool setError(std::string* error, const char* why)
{
    if (error) *error = why;
    return false;
}
} // namespace

// RowBlock::read stops in front of these codes and leaves them unconsumed for Worksheet::read.
bool Worksheet::isSheetCode(uint16_t code)
{
    return code == kEOF || code == kBOF || code == 0x020B || code == 0x0200 || code == 0x023E;
}

// A block ends after its DBCell record, before a sheet-level code, or where no further record
// header can be read.
size_t RowBlock::read(const uint8_t* src, size_t avail)
{
    size_t pos = 0;
    uint16_t code, size;
    while (peekRecord(src + pos, avail - pos, code, size)) {
        if (Worksheet::isSheetCode(code)) break;
        size_t n = 0;
        if (code == kRow) {
            rows.emplace_back();
            n = rows.back().read(src + pos, avail - pos);
        } else if (CellBlock::isCellCode(code)) {
            cells.emplace_back();
            n = cells.back().read(src + pos, avail - pos);
        } else if (code == kDBCell) {
            n = dbCell.read(src + pos, avail - pos);
            if (n == 0) return 0;
            return pos + n;
        } else {
            // A record of another kind is consumed but not kept, so write() will not reproduce it.
            Record skipped;
            n = skipped.read(src + pos, avail - pos);
        }
        if (n == 0) return 0;
        pos += n;
    }
    return pos;
}

uint32_t RowBlock::recordSize()
{
    uint32_t n = dbCell.recordSize();
    for (auto& r : rows) n += r.recordSize();
    for (auto& c : cells) n += c.recordSize();
    return n;
}

size_t RowBlock::write(uint8_t* dest)
{
    size_t pos = 0;
    for (auto& r : rows) pos += r.write(dest + pos);
    for (auto& c : cells) pos += c.write(dest + pos);
    // The DBCell must come last: read() closes the block there, and whatever followed it would
    // land in the next block.
    pos += dbCell.write(dest + pos);
    return pos;
}

// Blocks are appended, so when a foreign record interrupts the cell data, a later call from
// Worksheet::read continues the same table.
size_t Worksheet::CellTable::read(const uint8_t* src, size_t avail)
{
    size_t pos = 0;
    uint16_t code, size;
    while (peekRecord(src + pos, avail - pos, code, size) &&
           (code == kRow || code == kDBCell || CellBlock::isCellCode(code))) {
        blocks.emplace_back();
        const size_t n = blocks.back().read(src + pos, avail - pos);
        if (n == 0) return 0;
        pos += n;
    }
    return pos;
}

Worksheet::Worksheet() : bof(BOF::WorksheetType) {}

size_t Worksheet::read(const uint8_t* src, size_t avail, std::string* error)
{
    size_t pos = 0;
    bool first = true;
    uint16_t code, size;
    while (peekRecord(src + pos, avail - pos, code, size)) {
        size_t n = 0;
        if (code == kEOF) {
            n = eof.read(src + pos, avail - pos);
            // The comma operator drops the false from setError() and returns 0, the failure value
            // of this method.
            if (n == 0) return setError(error, "truncated record"), 0;
            return pos + n;
        }
        if (code == kBOF) {
            // Only a BOF in first place is the sheet's own. A later one opens a nested substream,
            // skipped whole so that its EOF is not taken for the sheet's.
            n = first ? bof.read(src + pos, avail - pos) : skipSubstream(src + pos, avail - pos);
        } else if (code == 0x020B) {
            n = index.read(src + pos, avail - pos);
        } else if (code == 0x0200) {
            n = dimensions.read(src + pos, avail - pos);
            hasDimensions = n != 0 && dimensions.isValid();
        } else if (code == 0x023E) {
            n = window2.read(src + pos, avail - pos);
        } else if (code == kRow || code == kDBCell || CellBlock::isCellCode(code)) {
            n = cellTable.read(src + pos, avail - pos);
        } else {
            n = skipRecord(src + pos, avail - pos);
        }
        if (n == 0) return setError(error, "truncated record"), 0;
        first = false;
        pos += n;
    }
    // A sheet without its EOF record is cut short: rows would be missing.
    if (pos < avail) return setError(error, "truncated record"), 0;
    // Here the bytes are used up exactly, so the records were whole and just the EOF is absent.
    return setError(error, "a sheet ends without its EOF record (the file is cut short)"), 0;
}

uint32_t Worksheet::recordSize()
{
    uint32_t n = bof.recordSize() + index.recordSize() + dimensions.recordSize() + window2.recordSize() +
                 eof.recordSize();
    for (auto& b : cellTable.blocks) n += b.recordSize();
    for (auto& r : columnInfos) n += r.recordSize();
    for (auto& r : mergedCells) n += r.recordSize();
    return n;
}

size_t Worksheet::write(uint8_t* dest)
{
    size_t pos = bof.write(dest);
    pos += index.write(dest + pos);
    for (auto& r : columnInfos) pos += r.write(dest + pos);
    pos += dimensions.write(dest + pos);
    for (auto& b : cellTable.blocks) pos += b.write(dest + pos);
    pos += window2.write(dest + pos);
    for (auto& r : mergedCells) pos += r.write(dest + pos);
    pos += eof.write(dest + pos);
    return pos;
}

} // namespace xls

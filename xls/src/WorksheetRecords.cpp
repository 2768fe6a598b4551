/*
 * Converts the data bytes of the sheet's Index, Dimensions, Window2, Row and DBCell records into
 * members and back. Each encode() must keep the field order and widths of its decode(), or a
 * written file will not read back the same. valid_ takes the reader's state right after the
 * required fields, so whatever is read later does not affect it.
 */
#include "xls/Worksheet.h"

#include "ByteIO.h"
#include "StringIO.h"

namespace xls {

using Row = RowBlock::Row;
using DBCell = RowBlock::DBCell;

// Four fixed 32-bit fields make 16 bytes, plus 4 for each position: 3 positions give 28.
uint32_t Worksheet::Index::dataSize() { return dataSizeValue = 16 + 4 * uint32_t(positions.size()); }
uint32_t Worksheet::Index::recordSize() { return recordSizeValue = continuedSize(dataSize()); }

void Worksheet::Index::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    reserved = r.u32();
    firstRow = r.u32();
    lastRowPlus1 = r.u32();
    reserved2 = r.u32();
    valid_ = r.ok();
    // Cleared so that a second decode does not append to the first; a tail shorter than 4 bytes is
    // ignored.
    positions.clear();
    while (r.left() >= 4) positions.push_back(r.u32());
}

void Worksheet::Index::encode(uint8_t* out)
{
    ByteWriter w(out);
    w.u32(reserved);
    w.u32(firstRow);
    w.u32(lastRowPlus1);
    w.u32(reserved2);
    for (uint32_t p : positions) w.u32(p);
}

void Worksheet::Dimensions::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    firstRow = r.u32();
    lastRowPlus1 = r.u32();
    firstColumn = r.u16();
    lastColumnPlus1 = r.u16();
    valid_ = r.ok();
    // Read after valid_ is set, so a record of 12 bytes that lacks this field still counts as
    // valid.
    reserved = r.u16();
}

void Worksheet::Dimensions::encode(uint8_t* out)
{
    ByteWriter w(out);
    w.u32(firstRow);
    w.u32(lastRowPlus1);
    w.u16(firstColumn);
    w.u16(lastColumnPlus1);
    w.u16(reserved);
}

void Worksheet::Window2::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    options = r.u16();
    firstVisibleRow = r.u16();
    firstVisibleColumn = r.u16();
    valid_ = r.ok();
    // The full layout is seven 16-bit fields and one 32-bit field, 18 bytes. A shorter record
    // leaves these members as they were, yet encode() writes all 18.
    if (n >= 18) {
        gridColour = r.u16();
        unused = r.u16();
        pageBreakZoom = r.u16();
        normalZoom = r.u16();
        reserved = r.u32();
    }
}

void Worksheet::Window2::encode(uint8_t* out)
{
    ByteWriter w(out);
    for (uint16_t v : {options, firstVisibleRow, firstVisibleColumn, gridColour, unused, pageBreakZoom, normalZoom})
        w.u16(v);
    w.u32(reserved);
}

void Row::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    row = r.u16();
    firstColumn = r.u16();
    lastColumnPlus1 = r.u16();
    height = r.u16();
    unused = r.u16();
    reserved = r.u16();
    flags = r.u32();
    valid_ = r.ok();
}

void Row::encode(uint8_t* out)
{
    ByteWriter w(out);
    for (uint16_t v : {row, firstColumn, lastColumnPlus1, height, unused, reserved}) w.u16(v);
    w.u32(flags);
}

// 4 bytes for the first offset and 2 for each entry: 5 entries give 14.
uint32_t DBCell::dataSize() { return dataSizeValue = 4 + 2 * uint32_t(offsets.size()); }
uint32_t DBCell::recordSize() { return recordSizeValue = continuedSize(dataSize()); }

void DBCell::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    firstRowOffset = r.u32();
    valid_ = r.ok();
    // As with the index, old entries go first, and an odd last byte is ignored.
    offsets.clear();
    while (r.left() >= 2) offsets.push_back(r.u16());
}

void DBCell::encode(uint8_t* out)
{
    ByteWriter w(out);
    w.u32(firstRowOffset);
    for (uint16_t o : offsets) w.u16(o);
}

} // namespace xls

/*
 * Converts the cell records of a worksheet between their stored bytes and fields. CellBlock::read
 * looks at the record code, makes the matching record object and lets it read itself. Each decode
 * takes its fields through a bounded reader and notes in valid_ whether the fixed part was
 * complete, and the matching encode writes the fields back in the same order. The encoders write
 * without bounds checks, so dataSize() must agree with what encode emits. A formula also owns the
 * records that follow it, and its reading, writing and sizing cover them all.
 */
#include "xls/Worksheet.h"

#include "ByteIO.h"
#include "StringIO.h"

namespace xls {

namespace {
using CB = CellBlock;

// These three 16-bit fields are the 6 bytes that open the single-cell records; writePosition must
// keep the same order.
void readPosition(ByteReader& r, CB::CellRecord& c)
{
    c.row = r.u16();
    c.column = r.u16();
    c.xfIndex = r.u16();
}

void writePosition(ByteWriter& w, const CB::CellRecord& c)
{
    w.u16(c.row);
    w.u16(c.column);
    w.u16(c.xfIndex);
}
} // namespace

void CB::Blank::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    readPosition(r, *this);
    // A record that is too short yields zeros for the missing fields, and only valid_ tells them
    // from real zeros.
    valid_ = r.ok();
}

void CB::Blank::encode(uint8_t* out)
{
    ByteWriter w(out);
    writePosition(w, *this);
}

void CB::BoolErr::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    readPosition(r, *this);
    value = r.u8();
    isError = r.u8();
    valid_ = r.ok();
}

void CB::BoolErr::encode(uint8_t* out)
{
    ByteWriter w(out);
    writePosition(w, *this);
    w.u8(value);
    w.u8(isError);
}

void CB::LabelSST::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    readPosition(r, *this);
    stringIndex = r.u32();
    valid_ = r.ok();
}

void CB::LabelSST::encode(uint8_t* out)
{
    ByteWriter w(out);
    writePosition(w, *this);
    w.u32(stringIndex);
}

// The 6 counts the bytes of writePosition; the rest must match what writeLongString puts out.
uint32_t CB::Label::dataSize() { return dataSizeValue = 6 + longStringSize(text); }
uint32_t CB::Label::recordSize() { return recordSizeValue = continuedSize(dataSize()); }

void CB::Label::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    readPosition(r, *this);
    // The text is tried only after a complete position, so valid_ needs both parts.
    valid_ = r.ok() && readLongString(r, text);
}

void CB::Label::encode(uint8_t* out)
{
    ByteWriter w(out);
    writePosition(w, *this);
    writeLongString(w, text);
}

// The 6 covers row, first column and last column, with 2 bytes for each cell's format index: three
// cells take 12 bytes.
uint32_t CB::MulBlank::dataSize() { return dataSizeValue = 6 + 2 * uint32_t(xfIndexes.size()); }
uint32_t CB::MulBlank::recordSize() { return recordSizeValue = continuedSize(dataSize()); }

void CB::MulBlank::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    row = r.u16();
    column = r.u16();
    xfIndexes.clear();
    // Four bytes satisfy the reader so far, but n - 6 below would wrap around for anything shorter
    // than 6.
    valid_ = r.ok() && n >= 6;
    if (!valid_) return;
    // The cell count is not stored and follows from the length: 12 bytes give (12 - 6) / 2 = 3.
    const size_t count = (n - 6) / 2;
    for (size_t i = 0; i < count; ++i) xfIndexes.push_back(r.u16());
    // Taken from the end of the record and not from the reader, because it comes after the list.
    lastColumn = getU16(p + n - 2);
    xfIndex = xfIndexes.empty() ? 0 : xfIndexes[0];
}

void CB::MulBlank::encode(uint8_t* out)
{
    ByteWriter w(out);
    w.u16(row);
    w.u16(column);
    for (uint16_t x : xfIndexes) w.u16(x);
    w.u16(lastColumn);
}

// 6 bytes for row, first and last column, then 6 per cell (a 16-bit format index and a 32-bit
// value): two cells take 18 bytes.
uint32_t CB::MulRK::dataSize() { return dataSizeValue = 6 + 6 * uint32_t(items.size()); }
uint32_t CB::MulRK::recordSize() { return recordSizeValue = continuedSize(dataSize()); }

void CB::MulRK::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    row = r.u16();
    column = r.u16();
    items.clear();
    // Guards the subtraction below, as in MulBlank.
    valid_ = r.ok() && n >= 6;
    if (!valid_) return;
    const size_t count = (n - 6) / 6;
    items.resize(count);
    for (size_t i = 0; i < count; ++i) {
        items[i].xfIndex = r.u16();
        items[i].rk = r.u32();
    }
    lastColumn = getU16(p + n - 2);
    // The record as a whole carries the format of its first cell, or 0 when it has none.
    xfIndex = items.empty() ? 0 : items[0].xfIndex;
}

void CB::MulRK::encode(uint8_t* out)
{
    ByteWriter w(out);
    w.u16(row);
    w.u16(column);
    for (const Item& it : items) {
        w.u16(it.xfIndex);
        w.u32(it.rk);
    }
    w.u16(lastColumn);
}

void CB::Number::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    readPosition(r, *this);
    value = r.f64();
    valid_ = r.ok();
}

void CB::Number::encode(uint8_t* out)
{
    ByteWriter w(out);
    writePosition(w, *this);
    w.f64(value);
}

void CB::RK::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    readPosition(r, *this);
    rk = r.u32();
    valid_ = r.ok();
}

void CB::RK::encode(uint8_t* out)
{
    ByteWriter w(out);
    writePosition(w, *this);
    w.u32(rk);
}

// ---------------------------------------------------------------- formula

uint32_t CB::Formula::Array::dataSize() { return dataSizeValue = 12 + uint32_t(formula.size()); }
uint32_t CB::Formula::Array::recordSize() { return recordSizeValue = continuedSize(dataSize()); }

void CB::Formula::Array::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    firstRow = r.u16();
    lastRow = r.u16();
    firstColumn = r.u8();
    lastColumn = r.u8();
    options = r.u16();
    unused = r.u32();
    valid_ = r.ok();
    // The fixed part is 2 + 2 + 1 + 1 + 2 + 4 = 12 bytes and the formula is all that follows.
    // min() stops the start from passing the end of a shorter record, which then gets an empty
    // formula.
    formula.assign(p + std::min<size_t>(12, n), p + n);
}

void CB::Formula::Array::encode(uint8_t* out)
{
    ByteWriter w(out);
    w.u16(firstRow);
    w.u16(lastRow);
    w.u8(firstColumn);
    w.u8(lastColumn);
    w.u16(options);
    w.u32(unused);
    w.bytes(formula.data(), formula.size());
}

uint32_t CB::Formula::ShrFmla::dataSize() { return dataSizeValue = 8 + uint32_t(formula.size()); }
uint32_t CB::Formula::ShrFmla::recordSize() { return recordSizeValue = continuedSize(dataSize()); }

void CB::Formula::ShrFmla::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    firstRow = r.u16();
    lastRow = r.u16();
    firstColumn = r.u8();
    lastColumn = r.u8();
    unused = r.u16();
    valid_ = r.ok();
    // Same scheme as in Array, with a fixed part of 2 + 2 + 1 + 1 + 2 = 8 bytes.
    formula.assign(p + std::min<size_t>(8, n), p + n);
}

void CB::Formula::ShrFmla::encode(uint8_t* out)
{
    ByteWriter w(out);
    w.u16(firstRow);
    w.u16(lastRow);
    w.u8(firstColumn);
    w.u8(lastColumn);
    w.u16(unused);
    w.bytes(formula.data(), formula.size());
}

void CB::Formula::Table::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    firstRow = r.u16();
    lastRow = r.u16();
    firstColumn = r.u8();
    lastColumn = r.u8();
    options = r.u16();
    inputRow = r.u16();
    inputColumn = r.u16();
    secondInputRow = r.u16();
    secondInputColumn = r.u16();
    valid_ = r.ok();
}

void CB::Formula::Table::encode(uint8_t* out)
{
    ByteWriter w(out);
    w.u16(firstRow);
    w.u16(lastRow);
    w.u8(firstColumn);
    w.u8(lastColumn);
    // The order of this list is the stored order and must match decode.
    for (uint16_t v : {options, inputRow, inputColumn, secondInputRow, secondInputColumn}) w.u16(v);
}

// Picks the member that holds the record following the formula; null when attachedCode is -1. The
// codes 0x00BC and 0x04BC have a member each, so the code is preserved when writing back.
Record* CB::Formula::attached()
{
    switch (attachedCode) {
    case 0x0036: return &table;
    case 0x00BC: return &shrFmla;
    case 0x0221: return &array;
    case 0x04BC: return &shrFmla1;
    default: return nullptr;
    }
}

void CB::Formula::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    readPosition(r, *this);
    for (uint8_t& b : result) b = r.u8();
    options = r.u16();
    chainHalf = r.u16();
    valid_ = r.ok();
    // The bytes after the fixed 18 are kept as they are and written back unchanged by encode.
    rest.assign(p + std::min<size_t>(18, n), p + n);
}

void CB::Formula::encode(uint8_t* out)
{
    ByteWriter w(out);
    writePosition(w, *this);
    w.bytes(result.data(), result.size());
    w.u16(options);
    w.u16(chainHalf);
    w.bytes(rest.data(), rest.size());
}

uint32_t CB::Formula::dataSize() { return dataSizeValue = 18 + uint32_t(rest.size()); }

// Counts the formula and the records that belong to it, under the same conditions as write(), so a
// buffer of this size fits what write() produces.
uint32_t CB::Formula::recordSize()
{
    uint32_t n = continuedSize(dataSize());
    if (Record* a = attached()) n += a->recordSize();
    if (string.dataSize() != 0) n += string.recordSize();
    return recordSizeValue = n;
}

size_t CB::Formula::read(const uint8_t* src, size_t avail)
{
    size_t used = CellRecord::read(src, avail);
    if (used == 0) return 0;
    uint16_t code, size;
    // Reset first, so that a code from an earlier read cannot make attached() answer for this one.
    attachedCode = -1;
    if (peekRecord(src + used, avail - used, code, size) &&
        (code == 0x0036 || code == 0x00BC || code == 0x0221 || code == 0x04BC)) {
        attachedCode = code;
        const size_t n = attached()->read(src + used, avail - used);
        // Once a following record has been recognised, failing to read it fails the whole formula
        // instead of leaving the record to the caller.
        if (n == 0) return 0;
        used += n;
    }
    // The string record is looked for whether or not an attached record came before it, and is
    // always the last part.
    if (peekRecord(src + used, avail - used, code, size) && code == 0x0207) {
        const size_t n = string.read(src + used, avail - used);
        if (n == 0) return 0;
        used += n;
    }
    return used;
}

// Writes in the order that read() expects: formula, attached record, string.
size_t CB::Formula::write(uint8_t* dest)
{
    size_t n = CellRecord::write(dest);
    if (Record* a = attached()) n += a->write(dest + n);
    if (string.dataSize() != 0) n += string.write(dest + n);
    return n;
}

// ---------------------------------------------------------------- cell block

bool CB::isCellCode(uint16_t code)
{
    // Keep this list in step with the switch in CB::read, which returns 0 for a code it does not
    // know.
    switch (code) {
    case 0x0006: case 0x00BD: case 0x00BE: case 0x00FD: case 0x0201:
    case 0x0203: case 0x0204: case 0x0205: case 0x027E:
        return true;
    default:
        return false;
    }
}

size_t CB::read(const uint8_t* src, size_t avail)
{
    uint16_t code, size;
    // Only peeks: the new record reads again from src, header included. An unknown code returns 0
    // and leaves the present record in place.
    if (!peekRecord(src, avail, code, size)) return 0;
    switch (code) {
    case 0x0006: make<Formula>(); break;
    case 0x00BD: make<MulRK>(); break;
    case 0x00BE: make<MulBlank>(); break;
    case 0x00FD: make<LabelSST>(); break;
    case 0x0201: make<Blank>(); break;
    case 0x0203: make<Number>(); break;
    case 0x0204: make<Label>(); break;
    case 0x0205: make<BoolErr>(); break;
    case 0x027E: make<RK>(); break;
    default: return 0;
    }
    return record->read(src, avail);
}

size_t CB::write(uint8_t* dest) { return record ? record->write(dest) : 0; }
uint32_t CB::recordSize() { return record ? record->recordSize() : 0; }
// Without a record this gives 0, which is also a real row, so callers that care must check record.
uint16_t CB::row() const { return record ? record->row : 0; }
uint16_t CB::column() const { return record ? record->column : 0; }

} // namespace xls

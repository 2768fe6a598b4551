/*
 * Translates the records of the workbook globals to and from their field layouts. Each decode()
 * has an encode() that handles the same fields in the same order, so a change to one needs the
 * same change in the other and in the record's size. Parsing sets valid_ from the reader's state,
 * which turns bad when the data runs out. Records that hold a name or a list compute their size
 * anew on each request, because the content may have changed since.
 */
#include "xls/Workbook.h"

#include "ByteIO.h"
#include "StringIO.h"

namespace xls {

BOF::BOF(uint16_t t) : Record(0x0809, 16), type(t) {}

void BOF::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    version = r.u16();
    type = r.u16();
    // Taken right after the version and type, so a shorter BOF without the later fields still
    // counts as valid.
    valid_ = r.ok();
    build = r.u16();
    year = r.u16();
    historyFlags = r.u32();
    lowestVersion = r.u32();
}

void BOF::encode(uint8_t* out)
{
    ByteWriter w(out);
    w.u16(version);
    w.u16(type);
    w.u16(build);
    w.u16(year);
    w.u32(historyFlags);
    w.u32(lowestVersion);
}

void Workbook::Window1::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    horizontalPosition = r.u16();
    verticalPosition = r.u16();
    width = r.u16();
    height = r.u16();
    options = r.u16();
    activeSheet = r.u16();
    firstVisibleTab = r.u16();
    selectedSheets = r.u16();
    tabBarWidthRatio = r.u16();
    valid_ = r.ok();
}

void Workbook::Window1::encode(uint8_t* out)
{
    ByteWriter w(out);
    // Nine 16-bit fields, 18 bytes in all, in the order in which decode() reads them.
    for (uint16_t v : {horizontalPosition, verticalPosition, width, height, options, activeSheet, firstVisibleTab,
                       selectedSheets, tabBarWidthRatio})
        w.u16(v);
}

// The 16 given to Record covers the 14 fixed bytes and the count and flags of a name without
// characters. The dataSize() call at the end brings the size up to date with the default name.
Workbook::Font::Font() : Record(0x0031, 16)
{
    name.wide = true;
    name.wideText = u"Arial";
    dataSize();
}

// Five 16-bit fields and four single bytes make the fixed 14.
uint32_t Workbook::Font::dataSize() { return dataSizeValue = 14 + name.byteSize(); }
uint32_t Workbook::Font::recordSize() { return recordSizeValue = dataSize() + 4; }

void Workbook::Font::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    height = r.u16();
    options = r.u16();
    colourIndex = r.u16();
    weight = r.u16();
    escapement = r.u16();
    underline = r.u8();
    family = r.u8();
    characterSet = r.u8();
    reserved = r.u8();
    // The name comes last, so its result covers the fixed fields too: a reader that ran short
    // earlier fails here as well.
    valid_ = readShortString(r, name);
}

void Workbook::Font::encode(uint8_t* out)
{
    ByteWriter w(out);
    w.u16(height);
    w.u16(options);
    w.u16(colourIndex);
    w.u16(weight);
    w.u16(escapement);
    w.u8(underline);
    w.u8(family);
    w.u8(characterSet);
    w.u8(reserved);
    writeShortString(w, name);
}

// The fields add up to 20 bytes: three 16-bit ones, four single bytes, two 32-bit ones and a last
// 16-bit one.
void Workbook::XF::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    fontIndex = r.u16();
    formatIndex = r.u16();
    typeProtection = r.u16();
    alignment = r.u8();
    rotation = r.u8();
    indent = r.u8();
    usedAttributes = r.u8();
    borderLines = r.u32();
    borderColours = r.u32();
    patternColours = r.u16();
    valid_ = r.ok();
}

void Workbook::XF::encode(uint8_t* out)
{
    ByteWriter w(out);
    w.u16(fontIndex);
    w.u16(formatIndex);
    w.u16(typeProtection);
    w.u8(alignment);
    w.u8(rotation);
    w.u8(indent);
    w.u8(usedAttributes);
    w.u32(borderLines);
    w.u32(borderColours);
    w.u16(patternColours);
}

// A built-in style has the XF index and two single bytes. Another has the index and a long string:
// the narrow name "Total" gives 2 + 3 + 5 = 10.
uint32_t Workbook::Style::dataSize() { return dataSizeValue = isBuiltin() ? 4 : 2 + longStringSize(name); }
uint32_t Workbook::Style::recordSize() { return recordSizeValue = dataSize() + 4; }

void Workbook::Style::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    xfIndex = r.u16();
    // In BIFF8 the built-in mark is part of the first field, so xfIndex must be read before the
    // layout is chosen.
    if (isBuiltin()) {
        builtinId = r.u8();
        outlineLevel = r.u8();
        valid_ = r.ok();
    } else {
        valid_ = readLongString(r, name);
    }
}

void Workbook::Style::encode(uint8_t* out)
{
    ByteWriter w(out);
    w.u16(xfIndex);
    if (isBuiltin()) {
        w.u8(builtinId);
        w.u8(outlineLevel);
    } else {
        writeLongString(w, name);
    }
}

// 14 is the size with the default name: 6 fixed bytes, count, flags and six characters.
Workbook::BoundSheet::BoundSheet() : Record(0x0085, 14)
{
    name.wide = false;
    name.narrow = "Sheet1";
}

uint32_t Workbook::BoundSheet::dataSize() { return dataSizeValue = 6 + name.byteSize(); }
uint32_t Workbook::BoundSheet::recordSize() { return recordSizeValue = dataSize() + 4; }

void Workbook::BoundSheet::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    // On a save, XlsDocument::updateBoundSheetOffsets() sets this anew to where the sheet's BOF
    // lands.
    position = r.u32();
    visibility = r.u8();
    sheetType = r.u8();
    valid_ = readShortString(r, name);
}

void Workbook::BoundSheet::encode(uint8_t* out)
{
    ByteWriter w(out);
    w.u32(position);
    w.u8(visibility);
    w.u8(sheetType);
    writeShortString(w, name);
}

uint32_t Workbook::ExtSST::dataSize() { return dataSizeValue = 2 + 8 * uint32_t(buckets.size()); }
// A long bucket list can exceed one record, so the size goes through continuedSize() instead of
// adding a single header.
uint32_t Workbook::ExtSST::recordSize() { return recordSizeValue = continuedSize(dataSize()); }

void Workbook::ExtSST::decode(const uint8_t* p, size_t n)
{
    ByteReader r(p, n);
    stringsPerBucket = r.u16();
    buckets.clear();
    // Takes whole 8-byte buckets only; fewer than 8 bytes at the end are ignored and do not make
    // the record invalid.
    while (r.left() >= 8) {
        Bucket b;
        b.streamPosition = r.u32();
        b.offset = r.u16();
        b.reserved = r.u16();
        buckets.push_back(b);
    }
    valid_ = r.ok();
}

void Workbook::ExtSST::encode(uint8_t* out)
{
    ByteWriter w(out);
    w.u16(stringsPerBucket);
    for (const Bucket& b : buckets) {
        w.u32(b.streamPosition);
        w.u16(b.offset);
        w.u16(b.reserved);
    }
}

} // namespace xls

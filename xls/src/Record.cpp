/*
 * Splits a byte stream into records, each with a four-byte header of code and payload size, and
 * writes them back, joining and cutting payloads that spill into continue records. Reading ends in
 * decode() and writing starts from encode(); the base versions just keep the payload as raw bytes
 * in data. The sizes held in dataSizeValue and recordSizeValue tie both directions together, so
 * they are refreshed on each path. The string types at the end choose between one-byte and UTF-16
 * storage.
 */
#include "xls/Record.h"

#include "ByteIO.h"
#include "TextCodec.h"

#include <algorithm>
#include <cstring>

namespace xls {

bool peekRecord(const uint8_t* p, size_t avail, uint16_t& code, uint16_t& size)
{
    // On false, code and size are left untouched. True promises only a full header, so callers
    // must still check that the payload fits.
    if (!p || avail < 4) return false;
    code = getU16(p);
    size = getU16(p + 2);
    return true;
}

Record::Record(uint16_t c, uint32_t fixedDataSize)
    : code(c), dataSizeValue(fixedDataSize), recordSizeValue(fixedDataSize + 4), fixedDataSize_(fixedDataSize)
{
}

Record::~Record() = default;

// Rounds up to whole pieces, each costing a four-byte header. An empty payload still needs one: 0
// gives 4, while kMaxRecordData + 1 gives two pieces and d + 8.
uint32_t Record::continuedSize(uint32_t d)
{
    const uint32_t pieces = d == 0 ? 1 : (d + kMaxRecordData - 1) / kMaxRecordData;
    return d + 4 * pieces;
}

size_t Record::readRaw(const uint8_t* src, size_t avail)
{
    uint16_t c, n;
    if (!peekRecord(src, avail, c, n) || size_t(n) + 4 > avail) return 0;
    code = c;
    data.assign(src + 4, src + 4 + n);
    continuationIndices.clear();
    size_t used = 4 + size_t(n);
    uint16_t nc, nn;
    while (peekRecord(src + used, avail - used, nc, nn) && nc == kContinueCode) {
        if (size_t(nn) + 4 > avail - used) return 0;
        // Marks where the piece starts in the joined payload, headers excluded. A 10-byte record
        // followed by a 6-byte continue record stores index 10, leaves 16 bytes in data and
        // consumes 24.
        continuationIndices.push_back(uint32_t(data.size()));
        data.insert(data.end(), src + used + 4, src + used + 4 + nn);
        used += 4 + size_t(nn);
    }
    dataSizeValue = uint32_t(data.size());
    recordSizeValue = uint32_t(used);
    return used;
}

size_t Record::read(const uint8_t* src, size_t avail)
{
    uint16_t c, n, nc, nn;
    if (!peekRecord(src, avail, c, n) || size_t(n) + 4 > avail) return 0;
    valid_ = true;
    if (!peekRecord(src + 4 + n, avail - 4 - n, nc, nn) || nc != kContinueCode) {
        // One piece: decoded in place.
        code = c;
        continuationIndices.clear();
        dataSizeValue = n;
        recordSizeValue = uint32_t(n) + 4;
        decode(src + 4, n);
        keepEncodableSize();
        return size_t(n) + 4;
    }
    const size_t used = readRaw(src, avail);
    if (used == 0) return 0;
    decode(data.data(), data.size());
    keepEncodableSize();
    // The count is what was consumed from the source, even if keepEncodableSize() has just raised
    // the stored sizes.
    return used;
}

void Record::keepEncodableSize()
{
    // A typed encoder writes all its fixed fields: a record read shorter than
    // them (a damaged file) is written whole, with the missing fields as decoded.
    if (dataSizeValue >= fixedDataSize_) return;
    dataSizeValue = fixedDataSize_;
    recordSize();
}

void Record::decode(const uint8_t* p, size_t n)
{
    // After readRaw() the bytes already sit in data, and assigning a vector from its own range is
    // not allowed.
    if (p != data.data()) data.assign(p, p + n);
}

void Record::encode(uint8_t* out)
{
    if (out != data.data() && !data.empty()) std::memcpy(out, data.data(), std::min<size_t>(data.size(), dataSizeValue));
}

size_t Record::writeRaw(uint8_t* dest) const
{
    const uint32_t total = uint32_t(data.size());
    std::vector<uint32_t> cuts;
    // Recorded cuts are reused so the pieces keep their original boundaries; those at 0, past the
    // end or not increasing are dropped. Without any, the payload is cut at every kMaxRecordData
    // bytes.
    if (!continuationIndices.empty()) {
        for (uint32_t c : continuationIndices)
            if (c > 0 && c < total && (cuts.empty() || c > cuts.back())) cuts.push_back(c);
    } else {
        for (uint32_t c = kMaxRecordData; c < total; c += kMaxRecordData) cuts.push_back(c);
    }
    cuts.push_back(total);
    size_t out = 0;
    uint32_t begin = 0;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const uint32_t len = cuts[i] - begin;
        // Only the first piece carries the record's own code. With cuts 10 and 16 this writes 10
        // bytes under code, then 6 under kContinueCode, and returns 24.
        putU16(dest + out, i == 0 ? code : kContinueCode);
        putU16(dest + out + 2, uint16_t(len));
        if (len) std::memcpy(dest + out + 4, data.data() + begin, len);
        out += 4 + len;
        begin = cuts[i];
    }
    return out;
}

size_t Record::write(uint8_t* dest)
{
    const uint32_t d = dataSize();
    recordSize();
    if (continuationIndices.empty() && d <= kMaxRecordData) {
        putU16(dest, code);
        putU16(dest + 2, uint16_t(d));
        encode(dest + 4);
        return size_t(d) + 4;
    }
    // The buffer must have its full size before encode() fills it, since writeRaw() takes the
    // total from data.size().
    data.resize(d);
    encode(data.data());
    return writeRaw(dest);
}

uint32_t Record::dataSize() { return dataSizeValue; }

uint32_t Record::recordSize()
{
    if (!continuationIndices.empty()) {
        uint32_t pieces = 1;
        for (uint32_t c : continuationIndices)
            if (c > 0 && c < dataSizeValue) ++pieces;
        recordSizeValue = dataSizeValue + 4 * pieces;
    } else {
        recordSizeValue = continuedSize(dataSizeValue);
    }
    return recordSizeValue;
}

// ---------------------------------------------------------------- strings

uint32_t ShortString::byteSize() const { return 2 + charCount() * (wide ? 2 : 1); }

void ShortString::setText(const std::u16string& t)
{
    const std::u16string cut = t.substr(0, 255);
    // Tested after the cut, so a character beyond the first 255 units cannot force wide storage.
    wide = !fitsLatin1(cut);
    if (wide) {
        wideText = cut;
        narrow.clear();
    } else {
        narrow = utf16ToLatin1(cut);
        wideText.clear();
    }
}

std::u16string ShortString::text(uint16_t codePage) const
{
    return wide ? wideText : decodeCompressed(narrow, codePage);
}

void LongString::setText(const std::u16string& t)
{
    const std::u16string cut = t.substr(0, 0xFFFF);
    wide = true;
    wideText = cut;
    narrow.clear();
    // Formatting runs and extension data belong to the old text, so their counts are reset along
    // with the flags.
    flags = HighByte;
    runCount = 0;
    extSize = 0;
    charCount = uint32_t(cut.size());
}

void LongString::setNarrow(const std::string& latin1)
{
    wide = false;
    narrow = latin1.substr(0, 0xFFFF);
    wideText.clear();
    flags = 0;
    runCount = 0;
    extSize = 0;
    charCount = uint32_t(narrow.size());
}

std::u16string LongString::text(uint16_t codePage) const
{
    return wide ? wideText : decodeCompressed(narrow, codePage);
}

} // namespace xls

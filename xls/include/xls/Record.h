// BIFF8 records: the base record with CONTINUE handling, and the string forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace xls {

constexpr uint16_t kContinueCode = 0x003C;
constexpr uint32_t kMaxRecordData = 8224;

// Header of the record at p, or false when fewer than 4 bytes remain.
bool peekRecord(const uint8_t* p, size_t avail, uint16_t& code, uint16_t& size);

class Record {
public:
    explicit Record(uint16_t code = 0, uint32_t fixedDataSize = 0);
    virtual ~Record();
    Record(const Record&) = default;
    Record& operator=(const Record&) = default;
    Record(Record&&) noexcept = default;
    Record& operator=(Record&&) noexcept = default;

    // Reads the record at src and any CONTINUE records after it; returns the
    // bytes consumed, or 0 when the record does not fit in avail.
    virtual size_t read(const uint8_t* src, size_t avail);
    // Writes recordSize() bytes; returns the bytes written.
    virtual size_t write(uint8_t* dest);
    virtual uint32_t dataSize();
    virtual uint32_t recordSize();

    // False when the data was shorter than the record's fixed fields.
    bool isValid() const { return valid_; }

    uint16_t code;
    std::vector<uint8_t> data;
    uint32_t dataSizeValue;
    uint32_t recordSizeValue;
    std::vector<uint32_t> continuationIndices;

    // Record size of d data bytes cut into pieces of at most 8224 bytes.
    static uint32_t continuedSize(uint32_t d);

protected:
    // Fills the typed fields from n data bytes at p; the base record keeps the bytes in data.
    virtual void decode(const uint8_t* p, size_t n);
    // Writes dataSize() bytes of data at out; the base record copies data.
    virtual void encode(uint8_t* out);
    size_t readRaw(const uint8_t* src, size_t avail);
    void keepEncodableSize();
    size_t writeRaw(uint8_t* dest) const;
    bool valid_ = true;
    // Bytes a typed record's encoder writes at least; a shorter record as read
    // is written at this size.
    uint32_t fixedDataSize_ = 0;
};

// Short name (Font, BoundSheet): u8 count, u8 flags, characters.
struct ShortString {
    bool wide = false;
    std::string narrow;    // 8-bit characters as stored
    std::u16string wideText;

    uint32_t byteSize() const; // count, flags and characters
    uint32_t charCount() const { return uint32_t(wide ? wideText.size() : narrow.size()); }
    void setText(const std::u16string& text); // compressed when every unit fits 8 bits
    std::u16string text(uint16_t codePage = 0) const;
};

// Long string (shared strings, style names): u16 count, u8 flags, optional
// run count and extension size, characters, runs, extension.
struct LongString {
    enum Flags : uint8_t { HighByte = 0x01, ExtData = 0x04, RichText = 0x08 };
    bool wide = false;
    std::string narrow;
    std::u16string wideText;
    uint8_t flags = 0;
    uint16_t runCount = 0;
    uint32_t extSize = 0;
    uint32_t charCount = 0;

    uint32_t charBytes() const { return wide ? uint32_t(wideText.size()) * 2 : uint32_t(narrow.size()); }
    void setText(const std::u16string& text);
    void setNarrow(const std::string& latin1);
    std::u16string text(uint16_t codePage = 0) const;
    bool operator==(const LongString& o) const
    {
        return wide == o.wide && narrow == o.narrow && wideText == o.wideText;
    }
};

} // namespace xls

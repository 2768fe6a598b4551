#include "StringIO.h"

namespace xls {

namespace {
bool readChars(ByteReader& r, size_t count, bool wide, std::string& narrow, std::u16string& wideText)
{
    narrow.clear();
    wideText.clear();
    if (count > r.left() / (wide ? 2 : 1)) {
        r.skip(r.left() + 1); // marks the reader as short
        return false;
    }
    if (wide) {
        wideText.resize(count);
        for (size_t i = 0; i < count; ++i) wideText[i] = char16_t(r.u16());
    } else {
        narrow.assign(reinterpret_cast<const char*>(r.here()), count);
        r.skip(count);
    }
    return r.ok();
}
} // namespace

bool readShortString(ByteReader& r, ShortString& s)
{
    const uint8_t count = r.u8();
    const uint8_t flags = r.u8();
    if (!r.ok()) return false;
    s.wide = (flags & 1) != 0;
    return readChars(r, count, s.wide, s.narrow, s.wideText);
}

void writeShortString(ByteWriter& w, const ShortString& s)
{
    w.u8(uint8_t(s.charCount()));
    w.u8(s.wide ? 1 : 0);
    if (s.wide)
        for (char16_t c : s.wideText) w.u16(uint16_t(c));
    else
        w.bytes(s.narrow.data(), s.narrow.size());
}

bool readLongString(ByteReader& r, LongString& s)
{
    const uint16_t count = r.u16();
    s.flags = r.u8();
    s.runCount = (s.flags & LongString::RichText) ? r.u16() : 0;
    s.extSize = (s.flags & LongString::ExtData) ? r.u32() : 0;
    if (!r.ok()) return false;
    s.wide = (s.flags & LongString::HighByte) != 0;
    s.charCount = count;
    if (!readChars(r, count, s.wide, s.narrow, s.wideText)) return false;
    return r.skip(size_t(s.runCount) * 4) && r.skip(s.extSize);
}

void writeLongString(ByteWriter& w, const LongString& s)
{
    w.u16(uint16_t(s.wide ? s.wideText.size() : s.narrow.size()));
    w.u8(s.wide ? 1 : 0);
    if (s.wide)
        for (char16_t c : s.wideText) w.u16(uint16_t(c));
    else
        w.bytes(s.narrow.data(), s.narrow.size());
}

} // namespace xls

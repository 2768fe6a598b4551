/*
 * Moves BIFF8 strings between record bytes and the ShortString and LongString types. Short strings
 * have a one-byte character count, long ones a two-byte count and optional formatting runs and
 * extension data, which are stepped over and not kept. Strings within one record go through
 * readChars(), while the continued form walks the raw bytes itself, since its width may change at
 * each boundary.
 */
#include "StringIO.h"

#include "TextCodec.h"

#include <algorithm>

namespace xls {

namespace {
// Fills one of the two texts and leaves the other empty.
bool readChars(ByteReader& r, size_t count, bool wide, std::string& narrow, std::u16string& wideText)
{
    narrow.clear();
    wideText.clear();
    // Dividing what is left, instead of multiplying count, keeps the check free of overflow and
    // comes before anything is allocated.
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
    // The count has one byte, so the text may have at most 255 characters.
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
    // The optional lengths stand before the characters, the run count first; the data they
    // describe follows the characters.
    s.runCount = (s.flags & LongString::RichText) ? r.u16() : 0;
    s.extSize = (s.flags & LongString::ExtData) ? r.u32() : 0;
    if (!r.ok()) return false;
    s.wide = (s.flags & LongString::HighByte) != 0;
    s.charCount = count;
    if (!readChars(r, count, s.wide, s.narrow, s.wideText)) return false;
    // Skipping to the end matters to a caller that reads on, and a string whose trailing data is
    // cut short fails here.
    return r.skip(size_t(s.runCount) * 4) && r.skip(s.extSize);
}

bool readContinuedLongString(const uint8_t* p, size_t n, const std::vector<uint32_t>& bounds, LongString& s)
{
    s = LongString();
    if (!p || n < 3) return false;
    uint32_t count = getU16(p);
    s.flags = p[2];
    size_t pos = 3;
    // The run count and extension size are stepped over unread; what follows the characters is
    // left alone.
    if (s.flags & LongString::RichText) pos += 2;
    if (s.flags & LongString::ExtData) pos += 4;
    if (pos > n) return false;
    s.charCount = count;
    s.wide = (s.flags & LongString::HighByte) != 0;
    bool pieceWide = s.wide;
    size_t bi = 0;
    while (count > 0) {
        while (bi < bounds.size() && bounds[bi] < pos) ++bi;
        if (bi < bounds.size() && bounds[bi] == pos) {
            if (pos >= n) return false;
            pieceWide = (p[pos] & 1) != 0;
            ++pos;
            ++bi;
            if (pieceWide && !s.wide) {
                s.wideText = latin1ToUtf16(s.narrow);
                s.narrow.clear();
                s.wide = true;
            }
        }
        // The outer minimum keeps a boundary beyond the data from stretching the piece past n.
        const size_t end = std::min<size_t>(bi < bounds.size() ? bounds[bi] : n, n);
        const size_t unit = pieceWide ? 2 : 1;
        const size_t take = std::min<size_t>(count, (end - pos) / unit);
        // Also ends the loop when a wide piece has a single odd byte left.
        if (take == 0) return false; // characters missing
        for (size_t k = 0; k < take; ++k) {
            if (pieceWide) s.wideText.push_back(char16_t(getU16(p + pos + 2 * k)));
            else if (s.wide) s.wideText.push_back(char16_t(p[pos + k]));
            else s.narrow.push_back(char(p[pos + k]));
        }
        pos += take * unit;
        count -= uint32_t(take);
    }
    return true;
}

void writeLongString(ByteWriter& w, const LongString& s)
{
    // These 3 bytes plus the characters must match longStringSize(), from which record sizes are
    // computed.
    w.u16(uint16_t(s.wide ? s.wideText.size() : s.narrow.size()));
    w.u8(s.wide ? 1 : 0);
    if (s.wide)
        for (char16_t c : s.wideText) w.u16(uint16_t(c));
    else
        w.bytes(s.narrow.data(), s.narrow.size());
}

} // namespace xls

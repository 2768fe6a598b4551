/*
 * Measures, writes and parses the shared string table, whose data may run over several CONTINUE
 * pieces. One routine, layout(), serves both measuring and writing, so the sizes and the bytes
 * come from the same splitting rules. Measuring stores the piece starts in continuationIndices,
 * and recordSize() counts a header for each of them. Parsing needs the same list filled in
 * beforehand, because it tells where a flags byte interrupts a string's characters.
 */
#include "xls/Workbook.h"

#include "ByteIO.h"
#include "TextCodec.h"

#include <algorithm>

namespace xls {

namespace {
constexpr uint32_t kPiece = kMaxRecordData;
constexpr uint32_t kMinRoom = 12;

// Both fromByte and n count bytes, also for 16-bit text, so there they must be even; layout()
// trims its pieces to keep them so.
void putChars(uint8_t* out, const LongString& s, uint32_t fromByte, uint32_t n)
{
    if (!out || n == 0) return;
    if (!s.wide) {
        std::memcpy(out, s.narrow.data() + fromByte, n);
        return;
    }
    for (uint32_t i = 0; i < n; i += 2) putU16(out + i, uint16_t(s.wideText[(fromByte + i) / 2]));
}
} // namespace

// Places the strings in pieces of at most 8224 bytes. A string that does not
// fit is split at the piece end (a 16-bit one on a whole character); every
// piece that continues a string starts with that string's flags byte.
uint32_t Workbook::SharedStringTable::layout(std::vector<uint32_t>& bounds, uint8_t* out) const
{
    // Offsets count from the start of the data, without record headers. Here d is the next free
    // byte, after the two 4-byte counts, and limit is the end of the current piece.
    bounds.clear();
    uint32_t d = 8;
    uint32_t limit = kPiece;
    if (out) {
        putU32(out, totalCount);
        putU32(out + 4, uniqueCount);
    }
    for (const LongString& s : strings) {
        const uint32_t c = s.charBytes();
        const uint8_t flags = s.wide ? 1 : 0;
        auto header = [&]() {
            if (out) {
                putU16(out + d, uint16_t(s.wide ? s.wideText.size() : s.narrow.size()));
                out[d + 2] = flags;
            }
            d += 3;
        };
        auto whole = [&]() {
            header();
            putChars(out ? out + d : nullptr, s, 0, c);
            d += c;
        };
        if (d + 3 + c <= limit) {
            whole();
            continue;
        }
        // Too little room to be worth a split, so the string starts a new piece. Its own header
        // comes first there, so no extra flags byte is written.
        if (limit - d < kMinRoom) {
            bounds.push_back(d);
            limit = d + kPiece;
            if (d + 3 + c <= limit) {
                whole();
                continue;
            }
        }
        // At least 9 bytes remain here after the 3-byte header, and room is smaller than c, so the
        // loop below runs at least once. A narrow string of 10000 characters at offset 8 puts 8213
        // bytes here and the other 1787 after the boundary at 8224, ending at 10012.
        uint32_t room = limit - d - 3;
        if (s.wide && room % 2) --room;
        header();
        putChars(out ? out + d : nullptr, s, 0, room);
        d += room;
        bounds.push_back(d);
        uint32_t done = room;
        // The flags byte takes one byte of the piece; 16-bit text gives up one more to stay on
        // whole characters.
        const uint32_t per = s.wide ? kPiece - 2 : kPiece - 1;
        // The first boundary is already recorded above, so the loop adds only the later ones.
        bool first = true;
        while (done < c) {
            if (!first) bounds.push_back(d);
            first = false;
            const uint32_t n = std::min(per, c - done);
            if (out) out[d] = flags;
            d += 1;
            putChars(out ? out + d : nullptr, s, done, n);
            d += n;
            done += n;
        }
        // Later strings go on filling the last, partly used piece.
        limit = bounds.back() + kPiece;
    }
    return d;
}

uint32_t Workbook::SharedStringTable::dataSize()
{
    dataSizeValue = layout(continuationIndices, nullptr);
    return dataSizeValue;
}

uint32_t Workbook::SharedStringTable::recordSize()
{
    dataSize();
    return recordSizeValue = dataSizeValue + 4 + 4 * uint32_t(continuationIndices.size());
}

void Workbook::SharedStringTable::encode(uint8_t* out)
{
    // A local list leaves continuationIndices as the last measuring left it.
    std::vector<uint32_t> bounds;
    layout(bounds, out);
}

// Strings may run across CONTINUE boundaries; at each boundary inside a
// string's characters a flags byte gives the width of the next piece.
void Workbook::SharedStringTable::decode(const uint8_t* p, size_t n)
{
    strings.clear();
    // Stays false on each early return, so a table that breaks off is reported as invalid even
    // though the strings read before it are kept.
    valid_ = false;
    const size_t size = n;
    if (size < 8) return;
    totalCount = getU32(p);
    uniqueCount = getU32(p + 4);
    const std::vector<uint32_t>& bounds = continuationIndices;
    size_t bi = 0;
    size_t pos = 8;
    // A string takes at least 3 bytes, so a huge declared count cannot cause a huge reservation.
    strings.reserve(std::min<size_t>(uniqueCount, size / 3));
    for (uint32_t i = 0; i < uniqueCount; ++i) {
        if (pos + 3 > size) return; // more strings declared than the data holds
        LongString s;
        uint32_t count = getU16(p + pos);
        s.flags = p[pos + 2];
        pos += 3;
        if (s.flags & LongString::RichText) {
            if (pos + 2 > size) return;
            s.runCount = getU16(p + pos);
            pos += 2;
        }
        if (s.flags & LongString::ExtData) {
            if (pos + 4 > size) return;
            s.extSize = getU32(p + pos);
            pos += 4;
        }
        s.charCount = count;
        s.wide = (s.flags & LongString::HighByte) != 0;
        bool pieceWide = s.wide;
        while (count > 0) {
            while (bi < bounds.size() && bounds[bi] < pos) ++bi;
            // Only a boundary exactly where characters are due has a flags byte; those passed
            // while reading headers were skipped above.
            if (bi < bounds.size() && bounds[bi] == pos) {
                if (pos >= size) return;
                pieceWide = (p[pos] & 1) != 0;
                ++pos;
                ++bi;
                // The width can change within one string. Once a wide piece turns up, the text so
                // far is widened and later narrow pieces are widened byte by byte.
                if (pieceWide && !s.wide) {
                    s.wideText = latin1ToUtf16(s.narrow);
                    s.narrow.clear();
                    s.wide = true;
                }
            }
            const size_t end = bi < bounds.size() ? bounds[bi] : size;
            const size_t unit = pieceWide ? 2 : 1;
            const size_t n = std::min<size_t>(count, (end - pos) / unit);
            if (n == 0) return; // characters missing
            if (pieceWide) {
                for (size_t k = 0; k < n; ++k) s.wideText.push_back(char16_t(getU16(p + pos + 2 * k)));
            } else if (s.wide) {
                for (size_t k = 0; k < n; ++k) s.wideText.push_back(char16_t(p[pos + k]));
            } else {
                s.narrow.append(reinterpret_cast<const char*>(p + pos), n);
            }
            pos += n * unit;
            count -= uint32_t(n);
        }
        // Formatting runs take 4 bytes each. The 64-bit sum cannot wrap, so the comparison with
        // size holds for any declared lengths.
        const uint64_t skip = uint64_t(s.runCount) * 4 + s.extSize;
        if (pos + skip > size) return;
        pos += size_t(skip);
        strings.push_back(std::move(s));
    }
    valid_ = true;
}

} // namespace xls

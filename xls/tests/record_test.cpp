/*
 * Builds BIFF records in memory, writes them to bytes and compares these with expected bytes,
 * offsets or sizes, then reads bytes back and checks what was understood. The helpers size their
 * buffer with recordSize() and then call write(), so each test that uses them also checks that the
 * two agree. The middle part covers the shared string table, whose strings may be split over
 * CONTINUE pieces at places the format restricts. The last test runs a list of typed records
 * through read, write and read again with too little data.
 */
#include "../src/ByteIO.h"
#include "xls/Workbook.h"
#include "xls/Worksheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace xls;

namespace {
// The buffer is exactly recordSize() bytes long, so write() must not need more than it announced.
// A different return value fails the calling test but still hands back the buffer.
std::vector<uint8_t> writeRecord(Record& r)
{
    std::vector<uint8_t> out(r.recordSize());
    const size_t n = r.write(out.data());
    EXPECT_EQ(n, out.size());
    return out;
}

// Piece sizes of a written record and its CONTINUE records.
std::vector<uint32_t> pieces(const std::vector<uint8_t>& bytes)
{
    std::vector<uint32_t> sizes;
    size_t pos = 0;
    // Each piece starts with four bytes: a 16-bit code and a 16-bit data size, both low byte
    // first. The loop stops when no whole header is left.
    while (pos + 4 <= bytes.size()) {
        // The first piece may have any code, and each later one must be a CONTINUE record, 0x003C.
        EXPECT_EQ(getU16(bytes.data() + pos), sizes.empty() ? getU16(bytes.data()) : 0x003C);
        sizes.push_back(getU16(bytes.data() + pos + 2));
        // With data sizes 8224 and 776 the position goes 0, 8228, 9008.
        pos += 4 + sizes.back();
    }
    // Landing exactly on the end shows that the sizes in the headers add up to the bytes written,
    // with nothing left over.
    EXPECT_EQ(pos, bytes.size());
    return sizes;
}

// The data bytes of a written record.
std::vector<uint8_t> dataOf(Record& r)
{
    // Just the first four header bytes are dropped. A record that was split would keep its
    // CONTINUE headers in the result, so this suits records that fit in one piece.
    const auto bytes = writeRecord(r);
    return std::vector<uint8_t>(bytes.begin() + 4, bytes.end());
}
} // namespace

TEST(Record, SplitsLongDataIntoContinueRecords)
{
    // A piece holds at most 8224 data bytes. 16448 is exactly two full pieces and must not get an
    // empty third one, 16449 needs a third piece of one byte, and an empty record still has one
    // header.
    const std::pair<uint32_t, std::vector<uint32_t>> cases[] = {
        {9000, {8224, 776}}, {16448, {8224, 8224}}, {8224, {8224}}, {0, {0}}, {16449, {8224, 8224, 1}}};
    for (const auto& [size, expected] : cases) {
        Record r(0x1234, size);
        r.data.assign(size, 0xAB);
        const auto bytes = writeRecord(r);
        EXPECT_EQ(pieces(bytes), expected) << size;
        // Four header bytes are counted per piece: 9000 data bytes in two pieces take 9008.
        EXPECT_EQ(r.recordSize(), size + 4 * expected.size());
    }
}

TEST(Record, KeepsThePiecesItWasReadWith)
{
    std::vector<uint8_t> in;
    // Appends one whole record: code and size low byte first, then `size` copies of `fill`. The
    // different fill values make a piece that lands in the wrong place visible.
    auto put = [&](uint16_t code, uint16_t size, uint8_t fill) {
        in.push_back(uint8_t(code)); in.push_back(uint8_t(code >> 8));
        in.push_back(uint8_t(size)); in.push_back(uint8_t(size >> 8));
        in.insert(in.end(), size, fill);
    };
    put(0x00EC, 100, 1);
    put(0x003C, 50, 2);
    put(0x003C, 7, 3);
    // A following record that is no CONTINUE. read() has to stop in front of it, which is why the
    // result is four bytes less than the input.
    put(0x000A, 0, 0);
    Record r;
    EXPECT_EQ(r.read(in.data(), in.size()), in.size() - 4);
    EXPECT_EQ(r.data.size(), 157u);
    // The indices are offsets into the joined data, without headers, where each continuation
    // begins: 100, then 100 + 50 = 150.
    EXPECT_EQ(r.continuationIndices, (std::vector<uint32_t>{100, 150}));
    // The 157 bytes would fit in one piece, so getting the same bytes back proves that the
    // remembered boundaries are used instead of a new split.
    const auto out = writeRecord(r);
    // std::equal walks over the length of `out` alone. The size check after it is needed to catch
    // an output that is too short.
    EXPECT_TRUE(std::equal(out.begin(), out.end(), in.begin()));
    EXPECT_EQ(out.size(), in.size() - 4);
}

TEST(Record, RefusesARecordLongerThanTheStream)
{
    // The header promises 0x0E = 14 data bytes, but three follow.
    const uint8_t bytes[] = {0x03, 0x02, 0x0E, 0x00, 1, 2, 3};
    Worksheet::CellTable::RowBlock::CellBlock::Number n;
    EXPECT_EQ(n.read(bytes, sizeof bytes), 0u);
    // The first record is whole with no data, but its CONTINUE promises 16 bytes and has one. The
    // damaged continuation makes the whole read return 0.
    const uint8_t withBadContinue[] = {0x03, 0x02, 0x00, 0x00, 0x3C, 0x00, 0x10, 0x00, 1};
    EXPECT_EQ(n.read(withBadContinue, sizeof withBadContinue), 0u);
}

TEST(Record, NewRecordsCarryTheirDefaults)
{
    BOF bof;
    // Fields are stored low byte first, so the first two pairs are 0x0600 and 0x0005.
    EXPECT_EQ(dataOf(bof), (std::vector<uint8_t>{0x00, 0x06, 0x05, 0x00, 0xA0, 0x19, 0xCD, 0x07, 0xC9, 0xC0, 0x00, 0x00,
                                                 0x06, 0x03, 0x00, 0x00}));
    Workbook::Window1 w1;
    EXPECT_EQ(dataOf(w1), (std::vector<uint8_t>{0x78, 0, 0x78, 0, 0x1F, 0x3B, 0x54, 0x24, 0x38, 0, 0, 0, 0, 0, 1, 0,
                                                0x58, 0x02}));
    Workbook::Font font;
    // The name at the end is a length of 5, a flag of 1 for 16-bit characters, then "Arial" with
    // two bytes per character. The sheet name below has flag 0 and one byte per character.
    EXPECT_EQ(dataOf(font), (std::vector<uint8_t>{0xC8, 0, 0, 0, 0xFF, 0x7F, 0x90, 0x01, 0, 0, 0, 0, 0, 0, 5, 1, 'A', 0,
                                                  'r', 0, 'i', 0, 'a', 0, 'l', 0}));
    Workbook::XF xf;
    EXPECT_EQ(dataOf(xf), (std::vector<uint8_t>{0, 0, 0, 0, 0xF5, 0xFF, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0,
                                                0x20}));
    Workbook::Style style;
    EXPECT_EQ(dataOf(style), (std::vector<uint8_t>{0x00, 0x80, 0x00, 0xFF}));
    Workbook::BoundSheet bs;
    EXPECT_EQ(dataOf(bs), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 6, 0, 'S', 'h', 'e', 'e', 't', '1'}));
    Worksheet::Window2 w2;
    EXPECT_EQ(dataOf(w2), (std::vector<uint8_t>{0xB6, 0x06, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    Worksheet::CellTable::RowBlock::Row row;
    EXPECT_EQ(dataOf(row), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    Worksheet::Index index;
    // The parentheses matter: they make 20 zero bytes, where braces would make the two elements 20
    // and 0.
    EXPECT_EQ(dataOf(index), std::vector<uint8_t>(20, 0));
}

// ---------------------------------------------------------------- shared strings

namespace {
// Narrow strings take one byte per character and wide ones two, so the tests can work out byte
// positions from character counts.
LongString narrowString(size_t n, char c = 'a') { LongString s; s.setNarrow(std::string(n, c)); return s; }
LongString wideString(size_t n, char16_t c = u'\u4e2d') { LongString s; s.setText(std::u16string(n, c)); return s; }

Workbook::SharedStringTable tableOf(std::vector<LongString> strings)
{
    Workbook::SharedStringTable t;
    t.strings = std::move(strings);
    // Both counts are set by hand, as if each string were used by one cell. Together they fill the
    // first 8 bytes of the record's data, ahead of the strings.
    t.uniqueCount = t.totalCount = uint32_t(t.strings.size());
    return t;
}
} // namespace

TEST(SharedStringTable, PlacesPieceBoundariesAsDocumented)
{
    // `bounds` are data offsets where continuations begin. `dataSize` includes the flag byte
    // repeated after a split inside a string, but no record headers.
    struct Case {
        const char* what;
        std::vector<LongString> strings;
        std::vector<uint32_t> bounds;
        uint32_t dataSize;
    };
    // Counts take 8 bytes and each string 3 more before its characters. In the 8-bit split the
    // first string ends at 8 + 3 + 8193 = 8204, the second puts 3 + 17 bytes up to 8224, and its
    // other 83 characters follow a flag byte: 8224 + 84 = 8308. In the next case 17 bytes remain
    // for 16-bit characters, so 8 of them fit and the piece ends at 8223, because a character is
    // never halved.
    const Case cases[] = {
        {"fits", {narrowString(10)}, {}, 21},
        {"under 12 bytes left starts a new piece", {narrowString(8208), narrowString(3)}, {8219}, 8225},
        {"8-bit split at the piece end", {narrowString(8193), narrowString(100)}, {8224}, 8308},
        {"16-bit with even room ends a byte early", {narrowString(8193), wideString(100)}, {8223}, 8408},
        {"16-bit with odd room", {narrowString(8194), wideString(100)}, {8224}, 8409},
        {"long 8-bit string, full continuation of 8223", {narrowString(20000)}, {8224, 16448}, 20013},
        {"long 16-bit string, full continuation of 8222", {wideString(10000)}, {8223, 16446}, 20013},
        {"string that exactly fills its pieces", {narrowString(8213 + 8223)}, {8224}, 16448},
    };
    for (const Case& c : cases) {
        auto t = tableOf(c.strings);
        // dataSize() has to be called before continuationIndices is looked at: tableOf() does not
        // set the indices, and this call works them out.
        EXPECT_EQ(t.dataSize(), c.dataSize) << c.what;
        EXPECT_EQ(t.continuationIndices, c.bounds) << c.what;
        EXPECT_EQ(t.recordSize(), c.dataSize + 4 + 4 * c.bounds.size()) << c.what;
    }
}

TEST(SharedStringTable, ContinuationsInsideAStringStartWithItsFlags)
{
    auto t = tableOf({narrowString(8193), wideString(5000, u'\u00e9'), narrowString(9000, 'z'), narrowString(5)});
    const auto bytes = writeRecord(t);
    size_t pos = 0;
    std::vector<uint8_t> firstBytes;
    while (pos < bytes.size()) {
        const uint16_t size = getU16(bytes.data() + pos + 2);
        EXPECT_LE(size, 8224);
        // The first piece is left out because it begins with the counts, not with a flag byte.
        if (pos > 0) firstBytes.push_back(bytes[pos + 4]);
        pos += 4 + size;
    }
    // Wide string: its split and one full continuation; then the 8-bit one.
    ASSERT_GE(firstBytes.size(), 3u);
    EXPECT_EQ(firstBytes[0], 0x01);
    EXPECT_EQ(firstBytes[1], 0x01);
    EXPECT_EQ(firstBytes.back(), 0x00);

    Workbook::SharedStringTable back;
    ASSERT_EQ(back.read(bytes.data(), bytes.size()), bytes.size());
    ASSERT_TRUE(back.isValid());
    ASSERT_EQ(back.strings.size(), t.strings.size());
    for (size_t i = 0; i < t.strings.size(); ++i) EXPECT_TRUE(back.strings[i] == t.strings[i]) << i;
}

namespace {
// A raw SST record with CONTINUE pieces, as another writer makes it.
std::vector<uint8_t> rawRecord(const std::vector<std::vector<uint8_t>>& pieces)
{
    std::vector<uint8_t> out;
    // Each piece is copied as given, with its own header and without any split or added flag byte.
    // The caller thus decides where the boundaries lie and can make damaged input.
    for (size_t i = 0; i < pieces.size(); ++i) {
        const uint16_t code = i == 0 ? 0x00FC : 0x003C;
        out.push_back(uint8_t(code)); out.push_back(uint8_t(code >> 8));
        out.push_back(uint8_t(pieces[i].size())); out.push_back(uint8_t(pieces[i].size() >> 8));
        out.insert(out.end(), pieces[i].begin(), pieces[i].end());
    }
    return out;
}
} // namespace

TEST(SharedStringTable, ReadsMixedWidthPiecesAsLatin1)
{
    // "M\xFC" 8-bit, then the rest of the string in a 16-bit piece: "ller\u4e2d".
    const auto bytes = rawRecord({{1, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0x00, 'M', 0xFC},
                                  {0x01, 'l', 0, 'l', 0, 'e', 0, 'r', 0, 0x2D, 0x4E}});
    Workbook::SharedStringTable t;
    ASSERT_EQ(t.read(bytes.data(), bytes.size()), bytes.size());
    ASSERT_TRUE(t.isValid());
    ASSERT_EQ(t.strings.size(), 1u);
    EXPECT_EQ(t.strings[0].text(), u"M\u00fcller\u4e2d");
    // And the other way round: a 16-bit start continued by 8-bit characters.
    const auto back = rawRecord({{1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0x01, 0x2D, 0x4E}, {0x00, 0xE9, 'x'}});
    // The same table object is read into again, so read() must replace the earlier string and not
    // add to it.
    ASSERT_EQ(t.read(back.data(), back.size()), back.size());
    EXPECT_EQ(t.strings[0].text(), u"\u4e2d\u00e9x");
}

TEST(SharedStringTable, DropsRichTextRunsAndExtensionsWhenWritten)
{
    // count 2, flags rich+ext, 1 run, 3 extension bytes, "ab", run, extension.
    const auto bytes = rawRecord({{2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0x0C, 1, 0, 3, 0, 0, 0, 'a', 'b', 0, 0, 1, 0, 9, 9, 9,
                                   1, 0, 0, 'c'}});
    Workbook::SharedStringTable t;
    // To reach "c" the reader must step over one run of 4 bytes and 3 extension bytes after "ab".
    // If it did not, the second string would start inside them.
    ASSERT_EQ(t.read(bytes.data(), bytes.size()), bytes.size());
    ASSERT_EQ(t.strings.size(), 2u);
    EXPECT_EQ(t.strings[0].runCount, 1);
    EXPECT_EQ(t.strings[0].extSize, 3u);
    EXPECT_EQ(t.strings[1].text(), u"c");
    const auto out = writeRecord(t);
    // The flags byte becomes 0 and the run, the extension and their counts are gone: 8 + (3 + 2) +
    // (3 + 1) = 17 bytes.
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 4, out.end()),
              (std::vector<uint8_t>{2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 'a', 'b', 1, 0, 0, 'c'}));
}

TEST(SharedStringTable, FailsWhenItDeclaresMoreThanItHolds)
{
    // In the third entry 0xFFFF runs of 4 bytes would need 262140 bytes. In the fourth the
    // continuation has its flag and then a single byte where a 16-bit character needs two.
    const std::vector<std::vector<uint8_t>> bad[] = {
        {{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 'a'}},             // huge count
        {{1, 0, 0, 0, 1, 0, 0, 0, 200, 0, 0, 'a', 'b'}},                   // characters missing
        {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0x08, 0xFF, 0xFF, 'a'}},           // runs beyond the data
        {{1, 0, 0, 0, 1, 0, 0, 0, 4, 0, 1, 'a', 0}, {0x01, 'b'}},          // half a 16-bit character
        {{1, 0, 0}},                                                        // shorter than its counts
    };
    for (const auto& pieces : bad) {
        const auto bytes = rawRecord(pieces);
        Workbook::SharedStringTable t;
        // The result of read() is not checked: the record headers are right and just the content
        // is wrong, which isValid() has to report.
        t.read(bytes.data(), bytes.size());
        EXPECT_FALSE(t.isValid());
    }
}

// Every typed record read from a damaged file with fewer bytes than its fixed
// fields is written in exactly recordSize() bytes: nothing past the buffer.
TEST(Record, ShortRecordsAreWrittenWithinTheirSize)
{
    using CT = Worksheet::CellTable;
    using CB = CT::RowBlock::CellBlock;
    // Factories instead of objects, because each round needs fresh records: one for its code, one
    // to read into and one to read back.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<Record>()>>> kinds = {
        {"BOF", [] { return std::make_unique<BOF>(); }},
        {"Window1", [] { return std::make_unique<Workbook::Window1>(); }},
        {"Font", [] { return std::make_unique<Workbook::Font>(); }},
        {"XF", [] { return std::make_unique<Workbook::XF>(); }},
        {"Style", [] { return std::make_unique<Workbook::Style>(); }},
        {"BoundSheet", [] { return std::make_unique<Workbook::BoundSheet>(); }},
        {"SST", [] { return std::make_unique<Workbook::SharedStringTable>(); }},
        {"ExtSST", [] { return std::make_unique<Workbook::ExtSST>(); }},
        {"Index", [] { return std::make_unique<Worksheet::Index>(); }},
        {"Dimensions", [] { return std::make_unique<Worksheet::Dimensions>(); }},
        {"Window2", [] { return std::make_unique<Worksheet::Window2>(); }},
        {"Row", [] { return std::make_unique<CT::RowBlock::Row>(); }},
        {"DBCell", [] { return std::make_unique<CT::RowBlock::DBCell>(); }},
        {"Blank", [] { return std::make_unique<CB::Blank>(); }},
        {"BoolErr", [] { return std::make_unique<CB::BoolErr>(); }},
        {"LabelSST", [] { return std::make_unique<CB::LabelSST>(); }},
        {"Label", [] { return std::make_unique<CB::Label>(); }},
        {"MulBlank", [] { return std::make_unique<CB::MulBlank>(); }},
        {"MulRK", [] { return std::make_unique<CB::MulRK>(); }},
        {"Number", [] { return std::make_unique<CB::Number>(); }},
        {"RK", [] { return std::make_unique<CB::RK>(); }},
        {"Formula", [] { return std::make_unique<CB::Formula>(); }},
        {"Array", [] { return std::make_unique<CB::Formula::Array>(); }},
        {"ShrFmla", [] { return std::make_unique<CB::Formula::ShrFmla>(); }},
        {"Table", [] { return std::make_unique<CB::Formula::Table>(); }},
    };
    for (const auto& [name, make] : kinds) {
        for (uint16_t length : {0, 1, 3, 5}) {
            const uint16_t code = make()->code;
            std::vector<uint8_t> in = {uint8_t(code), uint8_t(code >> 8), uint8_t(length), uint8_t(length >> 8)};
            // The filler is 1 and not 0, so a count or length field taken from these few bytes is
            // not simply zero.
            in.insert(in.end(), length, 0x01);
            std::unique_ptr<Record> r = make();
            ASSERT_EQ(r->read(in.data(), in.size()), in.size()) << name << " " << length;
            const uint32_t size = r->recordSize();
            // The 64 bytes of 0xEE behind the announced size act as a fence: if write() runs over,
            // their count drops below 64.
            std::vector<uint8_t> out(size + 64, 0xEE);
            EXPECT_EQ(r->write(out.data()), size) << name << " " << length;
            EXPECT_EQ(std::count(out.begin() + size, out.end(), 0xEE), 64) << name << " " << length;
            // What was written reads back as one whole record.
            std::unique_ptr<Record> back = make();
            EXPECT_EQ(back->read(out.data(), size), size) << name << " " << length;
        }
    }
}

/*
 * Tests the container format by writing files and checking them in several ways: raw bytes at
 * fixed offsets, the library's own reader and, where installed, olefile and gsf. The helpers
 * follow the sector tables by hand, so a mistake shared by the library's writer and reader can
 * still be noticed. The cases run from exact layout through directory order, refusals and
 * rewriting to damaged, shortened and oversized input. BlockFile, which handles whole 512-byte
 * blocks, has tests of its own.
 */
#include "TestUtil.h"
#include "../src/ByteIO.h"
#include "xls/CompoundDocument.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace xls;
using namespace xlstest;

namespace {

// Gives the sector that follows sector i. A FAT sector holds 128 entries of four bytes, and sector
// n starts at (n + 1) * 512 because the header fills the first 512 bytes. For i = 130 this reads
// entry 2 of the second FAT sector. The listed FAT sectors must cover i; nothing is checked here.
int32_t fatAt(const std::vector<uint8_t>& file, const std::vector<int32_t>& fatSectors, uint32_t i)
{
    const int32_t sector = fatSectors[i / 128];
    return int32_t(getU32(file.data() + (size_t(sector) + 1) * 512 + 4 * (i % 128)));
}

std::vector<int32_t> headerFatSectors(const std::vector<uint8_t>& file)
{
    std::vector<int32_t> v;
    // The header holds the number of FAT sectors at offset 44 and their list from offset 76. There
    // is room for 109 of them, far more than the largest file here needs.
    for (uint32_t i = 0; i < getU32(file.data() + 44); ++i) v.push_back(int32_t(getU32(file.data() + 76 + 4 * i)));
    return v;
}

// Entries are 128 bytes, four to a sector. The directory's chain is not followed, so only entries
// in its first sector can be relied on. The pointer goes into the file vector and is good only
// while that is unchanged.
const uint8_t* dirEntry(const std::vector<uint8_t>& file, int index)
{
    const uint32_t firstDir = getU32(file.data() + 48);
    return file.data() + (size_t(firstDir) + 1) * 512 + 128 * size_t(index);
}

bool writeContainer(const std::filesystem::path& path, const std::vector<uint8_t>& data)
{
    CompoundDocument doc;
    // Stops at the first step that fails. close comes last and its result counts too, so true
    // means the whole sequence worked.
    return doc.create(path.u16string()) && doc.makeFile(u"Workbook") == CompoundDocument::Ok &&
           doc.writeStream(u"Workbook", data.data(), uint32_t(data.size())) == CompoundDocument::Ok && doc.close();
}

// olefile in strict mode and gsf must both see the stream "Workbook" with these bytes.
void checkWithOtherReaders(const std::filesystem::path& file, const std::vector<uint8_t>& data)
{
    // A reader that is not installed is passed over without failing the test.
    if (havePythonModule("olefile")) {
        const CommandResult r = run(
            "/usr/bin/python3 -c \"import olefile,sys;o=olefile.OleFileIO(sys.argv[1],raise_defects=olefile.DEFECT_POTENTIAL);"
            "print(o.listdir(),o.get_size('Workbook'))\" " + quote(file.string()) + " 2>&1");
        // The command sends stderr into the same output, so a Python error message appears in the
        // failure text.
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, "[['Workbook']] " + std::to_string(data.size()) + "\n");
    }
    if (haveProgram("gsf")) {
        const std::filesystem::path out = file.string() + ".gsf";
        const CommandResult r = run("gsf cat " + quote(file.string()) + " Workbook > " + quote(out.string()));
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(readFile(out) == data) << "gsf cat differs for " << data.size() << " bytes";
    }
}

} // namespace

// The parameter is the length in bytes of the one stream written.
class WrittenLayout : public ::testing::TestWithParam<uint32_t> {};

TEST_P(WrittenLayout, MatchesTheDocumentedLayoutAndOtherReaders)
{
    const uint32_t length = GetParam();
    TempDir dir;
    const auto path = dir / "f.xls";
    const std::vector<uint8_t> data = pattern(length, 3);
    ASSERT_TRUE(writeContainer(path, data));
    const std::vector<uint8_t> file = readFile(path);
    // The smallest possible file has three blocks: header, FAT and directory.
    ASSERT_GE(file.size(), 512u * 3);
    ASSERT_EQ(file.size() % 512, 0u);
    const std::vector<int32_t> fatSectors = headerFatSectors(file);
    EXPECT_EQ(getU32(file.data() + 48), 1u); // first directory sector
    EXPECT_EQ(fatSectors[0], 0);
    const uint8_t* root = dirEntry(file, 0);
    const uint8_t* wb = dirEntry(file, 1);
    EXPECT_EQ(getU32(root + 76), 1u); // root child
    // As the only child of the root, the stream has no sibling on either side.
    EXPECT_EQ(int32_t(getU32(wb + 68)), -1);
    EXPECT_EQ(int32_t(getU32(wb + 72)), -1);
    EXPECT_EQ(getU32(wb + 120), length);

    std::vector<uint8_t> back;
    // Streams of 4096 bytes or more have their own sectors; shorter ones share the mini stream,
    // which is cut into 64-byte short sectors and hangs on the root entry.
    if (length >= 4096) {
        EXPECT_EQ(int32_t(getU32(file.data() + 60)), -2); // no mini FAT
        EXPECT_EQ(int32_t(getU32(root + 116)), -2);
        EXPECT_EQ(getU32(root + 120), 0u);
        EXPECT_EQ(getU32(wb + 116), 2u);
        // The stream runs from sector 2 on, stepping over FAT sectors 128, 256, ...
        const uint32_t sectors = (length + 511) / 512;
        uint32_t expected = 2;
        int32_t s = 2;
        for (uint32_t k = 0; k < sectors; ++k) {
            // Each FAT sector describes 128 sectors, and the next one sits at the start of the
            // range it describes. A stream of 64512 bytes fills sectors 2 to 127 exactly; one byte
            // more goes to sector 129, because 128 is the second FAT sector.
            if (expected % 128 == 0) {
                EXPECT_EQ(fatSectors[expected / 128], int32_t(expected));
                ++expected;
            }
            ASSERT_EQ(s, int32_t(expected)) << "sector " << k;
            back.insert(back.end(), file.begin() + (s + 1) * 512, file.begin() + (s + 2) * 512);
            s = fatAt(file, fatSectors, uint32_t(s));
            ++expected;
        }
        EXPECT_EQ(s, -2);
        // expected is now one past the last sector, and the header adds one more block. For 64513
        // bytes it is 130, which gives 131 blocks and two FAT sectors.
        EXPECT_EQ(file.size(), size_t(expected + 1) * 512);
        EXPECT_EQ(fatSectors.size(), size_t((expected + 127) / 128));
    } else {
        const uint32_t shortSectors = (length + 63) / 64;
        EXPECT_EQ(getU32(file.data() + 60), 3u); // first mini-FAT sector
        EXPECT_EQ(getU32(file.data() + 64), 1u);
        EXPECT_EQ(fatAt(file, fatSectors, 3), -2);
        EXPECT_EQ(getU32(root + 116), 2u);
        EXPECT_EQ(getU32(root + 120), 64 * shortSectors);
        EXPECT_EQ(getU32(wb + 116), 0u);
        // Container chain 2, 4, 5, ...
        std::vector<uint8_t> container;
        int32_t s = 2;
        // Sector 3 holds the mini FAT, so the chain steps from 2 to 4 and then runs on without
        // gaps. For 4095 bytes there are 64 short sectors, which fill eight sectors: 2 and 4 to
        // 10.
        for (uint32_t k = 0; k < (64 * shortSectors + 511) / 512; ++k) {
            ASSERT_EQ(s, k == 0 ? 2 : int32_t(k + 3));
            container.insert(container.end(), file.begin() + (s + 1) * 512, file.begin() + (s + 2) * 512);
            s = fatAt(file, fatSectors, uint32_t(s));
        }
        EXPECT_EQ(s, -2);
        // Sector 3 starts at block 4 of the file.
        const uint8_t* miniFat = file.data() + 4 * 512;
        for (uint32_t k = 0; k < 128; ++k) {
            const int32_t v = int32_t(getU32(miniFat + 4 * k));
            // Each used entry names the next short sector, the last used one holds -2 and the rest
            // are free with -1. For 64 bytes, entry 0 is already the end; for 4095 bytes, entry 63
            // is.
            EXPECT_EQ(v, k + 1 < shortSectors ? int32_t(k + 1) : k + 1 == shortSectors ? -2 : -1) << k;
        }
        back.assign(container.begin(), container.begin() + length);
    }
    // Cuts off the padding that fills the last sector.
    back.resize(length);
    EXPECT_TRUE(back == data);

    CompoundDocument reader;
    ASSERT_TRUE(reader.open(path.u16string(), BlockFile::Read));
    std::vector<uint8_t> read;
    ASSERT_EQ(reader.readStream(std::string("Workbook"), read), CompoundDocument::Ok);
    EXPECT_TRUE(read == data);
    checkWithOtherReaders(path, data);
}

// The lengths lie on both sides of each limit: one short sector (63, 64), the cut-off (4095, 4096,
// 4097) and the first FAT sector's reach (64512, 64513). 200000 bytes take 391 sectors and step
// over three further FAT sectors.
INSTANTIATE_TEST_SUITE_P(Lengths, WrittenLayout,
                         ::testing::Values(1u, 63u, 64u, 4095u, 4096u, 4097u, 64512u, 64513u, 200000u));

TEST(CompoundDocument, ChildrenHangAsABalancedChainFromTheMiddleName)
{
    TempDir dir;
    CompoundDocument doc;
    ASSERT_TRUE(doc.create((dir / "t.ole").u16string()));
    // The names go in unsorted, so the order checked below must come from the library.
    for (const char16_t* n : {u"dddd", u"b", u"ccc", u"aa"}) ASSERT_EQ(doc.makeFile(n), CompoundDocument::Ok);
    // Directory order: shorter names first.
    ASSERT_EQ(doc.entryCount(), 5u);
    EXPECT_EQ(doc.entry(1)->nameString(), u"b");
    EXPECT_EQ(doc.entry(2)->nameString(), u"aa");
    EXPECT_EQ(doc.entry(3)->nameString(), u"ccc");
    EXPECT_EQ(doc.entry(4)->nameString(), u"dddd");
    // The third of the four entries becomes the root's child. Smaller names follow to its left as
    // 3, 2, 1, and the larger one hangs to its right.
    EXPECT_EQ(doc.entry(0)->child, 3);
    EXPECT_EQ(doc.entry(3)->leftSibling, 2);
    EXPECT_EQ(doc.entry(2)->leftSibling, 1);
    EXPECT_EQ(doc.entry(3)->rightSibling, 4);
    EXPECT_EQ(doc.entry(1)->leftSibling, -1);
    EXPECT_EQ(doc.entry(4)->rightSibling, -1);
}

TEST(CompoundDocument, AddingEntriesReportsEachRefusal)
{
    TempDir dir;
    CompoundDocument doc;
    ASSERT_TRUE(doc.create((dir / "t.ole").u16string()));
    EXPECT_EQ(doc.makeFile(u"Workbook"), CompoundDocument::Ok);
    EXPECT_EQ(doc.makeFile(u"Workbook"), CompoundDocument::NameExists);
    // A directory entry has room for 32 UTF-16 units including the closing zero, so 31 characters
    // fit and 32 do not.
    EXPECT_EQ(doc.makeFile(std::u16string(32, u'x')), CompoundDocument::NameTooLong);
    EXPECT_EQ(doc.makeFile(std::u16string(31, u'x')), CompoundDocument::Ok);
    // Nothing follows the separator, so the last name in the path is empty.
    EXPECT_EQ(doc.makeFile(u"A\\"), CompoundDocument::EmptyName);
    // Creating the file also creates the storages Store and Inner on the way, as the next checks
    // show.
    EXPECT_EQ(doc.makeFile(u"\\Store\\Inner\\data"), CompoundDocument::Ok);
    ASSERT_NE(doc.findEntry(u"\\Store\\Inner\\data"), nullptr);
    EXPECT_EQ(doc.findEntry(u"\\Store")->entry->type, DirectoryEntry::Storage);
    EXPECT_EQ(doc.changeDirectory(u"\\Store\\Inner"), CompoundDocument::Ok);
    EXPECT_NE(doc.findEntry(u"data"), nullptr);
    EXPECT_EQ(doc.changeDirectory(u".."), CompoundDocument::Ok);
    EXPECT_EQ(doc.currentNode()->entry->nameString(), u"Store");
    EXPECT_EQ(doc.changeDirectory(u"Missing"), CompoundDocument::PathNotFound);
    // A failed change leaves the current storage as it was.
    EXPECT_EQ(doc.currentNode()->entry->nameString(), u"Store");
    EXPECT_EQ(doc.writeStream(u"\\nothere", nullptr, 0), CompoundDocument::EntryNotFound);
    // Starts at 1 so that the 0 expected below must have been written by the call.
    uint32_t size = 1;
    EXPECT_EQ(doc.streamSize(u"\\Workbook", size), CompoundDocument::Ok);
    EXPECT_EQ(size, 0u);
    ASSERT_TRUE(doc.close());

    // A second document reads the file from disk, so the names must have been saved and not just
    // held in memory.
    CompoundDocument again;
    ASSERT_TRUE(again.open((dir / "t.ole").u16string(), BlockFile::Read));
    EXPECT_NE(again.findEntry(u"\\Store\\Inner\\data"), nullptr);
    EXPECT_NE(again.findEntry(u"Workbook"), nullptr);
}

// Rewriting streams shorter, longer and across the cut-off keeps every
// stream's bytes and cuts freed sectors out of the file.
TEST(CompoundDocument, RewritingStreamsKeepsDataAndCompactsTheFile)
{
    TempDir dir;
    const auto path = dir / "t.ole";
    CompoundDocument doc;
    ASSERT_TRUE(doc.create(path.u16string()));
    ASSERT_EQ(doc.makeFile(u"Alpha"), CompoundDocument::Ok);
    ASSERT_EQ(doc.makeFile(u"Beta"), CompoundDocument::Ok);
    struct Step {
        const char16_t* name;
        uint32_t size;
    };
    // The bytes each stream should hold after the current step. Both are compared every time, so
    // damage to the stream that was not written is seen too.
    std::vector<uint8_t> alpha, beta;
    // The sizes move both streams across the 4096-byte cut-off in both directions: Alpha goes from
    // 5000 to 100, Beta from 3000 to 9000 and back to 130. Each ends up empty.
    const Step steps[] = {{u"Alpha", 200000}, {u"Beta", 3000}, {u"Alpha", 5000}, {u"Beta", 9000},
                          {u"Alpha", 100},    {u"Beta", 130},  {u"Alpha", 2900}, {u"Beta", 0},
                          {u"Alpha", 70000},  {u"Alpha", 0}};
    unsigned seed = 1;
    for (const Step& s : steps) {
        // A new seed for each step makes bytes left over from an earlier write differ from the
        // expected ones.
        std::vector<uint8_t> data = pattern(s.size, seed++);
        ASSERT_EQ(doc.writeStream(s.name, data.data(), s.size), CompoundDocument::Ok);
        (std::u16string(s.name) == u"Alpha" ? alpha : beta) = data;
        CompoundDocument reader;
        // Opened while doc is still open, so each writeStream must already have left a complete
        // file on disk.
        ASSERT_TRUE(reader.open(path.u16string(), BlockFile::Read)) << reader.lastError();
        std::vector<uint8_t> a, b;
        ASSERT_EQ(reader.readStream(u"Alpha", a), CompoundDocument::Ok);
        ASSERT_EQ(reader.readStream(u"Beta", b), CompoundDocument::Ok);
        EXPECT_TRUE(a == alpha) << "after writing " << s.size;
        EXPECT_TRUE(b == beta) << "after writing " << s.size;
        // No free sectors stay in the file.
        const std::vector<uint8_t> file = readFile(path);
        // One block is taken off for the header, which has no FAT entry.
        const uint32_t sectors = uint32_t(file.size() / 512 - 1);
        for (uint32_t i = 0; i < sectors; ++i) EXPECT_NE(reader.fat()[i], kFreeSector) << "sector " << i;
    }
    ASSERT_TRUE(doc.close());
    // Both streams empty: header, FAT, directory only.
    EXPECT_EQ(readFile(path).size(), 3u * 512);
}

TEST(CompoundDocument, ReadsContainersOfAnotherWriter)
{
    CompoundDocument doc;
    ASSERT_TRUE(doc.open(fixture("gsf_streams.ole").u16string(), BlockFile::Read)) << doc.lastError();
    const std::pair<const char*, size_t> streams[] = {
        {"big5000", 5000}, {"small100", 100}, {"edge4095", 4095}, {"edge4096", 4096}, {"big70000", 70000}};
    for (const auto& [name, size] : streams) {
        std::vector<uint8_t> data;
        ASSERT_EQ(doc.readStream(std::string(name), data), CompoundDocument::Ok) << name;
        // The fixture's streams hold the same pattern, with their own length as the seed.
        EXPECT_TRUE(data == pattern(size, unsigned(size))) << name;
    }
    // The Workbook stream of the LibreOffice file sits in the mini stream.
    CompoundDocument lo;
    ASSERT_TRUE(lo.open(fixture("libreoffice_list.xls").u16string(), BlockFile::Read));
    uint32_t size = 0;
    ASSERT_EQ(lo.streamSize(u"Workbook", size), CompoundDocument::Ok);
    EXPECT_LT(size, 4096u);
    std::vector<uint8_t> wb;
    ASSERT_EQ(lo.readStream(u"Workbook", wb), CompoundDocument::Ok);
    EXPECT_EQ(wb.size(), size);
    // 0x0809 is the BOF record, which opens a workbook stream, so the right stream was found and
    // read from its start.
    EXPECT_EQ(getU16(wb.data()), 0x0809);
}

namespace {
// A good container with one big and one small stream, then damaged by `damage`.
std::vector<uint8_t> damagedContainer(const std::function<void(std::vector<uint8_t>&)>& damage)
{
    TempDir dir;
    CompoundDocument doc;
    EXPECT_TRUE(doc.create((dir / "c.ole").u16string()));
    doc.makeFile(u"Workbook");
    doc.makeFile(u"Small");
    // 6000 bytes take twelve sectors of their own; 300 bytes take short sectors 0 to 4. The damage
    // cases depend on these numbers, so a change here means recalculating their offsets.
    const auto big = pattern(6000, 1), small = pattern(300, 2);
    doc.writeStream(u"Workbook", big.data(), uint32_t(big.size()));
    doc.writeStream(u"Small", small.data(), uint32_t(small.size()));
    doc.close();
    // Read only after close, so that the bytes are those of the finished file.
    std::vector<uint8_t> file = readFile(dir / "c.ole");
    damage(file);
    return file;
}

// Returns the first error of the two reads. The result means nothing when opened is false, as 0 is
// returned then too, so callers must look at opened first.
int readBoth(const std::vector<uint8_t>& file, bool& opened)
{
    CompoundDocument doc;
    opened = doc.openMemory(file.data(), file.size());
    if (!opened) return 0;
    std::vector<uint8_t> a, b;
    const int ra = doc.readStream(u"Workbook", a);
    const int rb = doc.readStream(u"Small", b);
    return ra != CompoundDocument::Ok ? ra : rb;
}
} // namespace

TEST(CompoundDocument, RefusesDamagedContainers)
{
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Layout of the good file: sector 0 FAT, 1 directory, Workbook "Small" is
    // entry 1, "Workbook" entry 2; Workbook at sectors 2..13.
    const Case cases[] = {
        {"wrong signature", [](std::vector<uint8_t>& f) { f[0] = 0; }},
        {"sector size 4096", [](std::vector<uint8_t>& f) { putU16(f.data() + 30, 12); }},
        {"short-sector size 128", [](std::vector<uint8_t>& f) { putU32(f.data() + 32, 7); }},
        {"FAT loop", [](std::vector<uint8_t>& f) { putU32(f.data() + 512 + 4 * 13, 2); }},
        {"FAT value outside the table", [](std::vector<uint8_t>& f) { putU32(f.data() + 512 + 4 * 5, 0x0FFFFFF0); }},
        {"free sector inside a chain", [](std::vector<uint8_t>& f) { putU32(f.data() + 512 + 4 * 5, 0xFFFFFFFF); }},
        {"FAT sector outside the file", [](std::vector<uint8_t>& f) { putU32(f.data() + 76, 5000); }},
        {"FAT count larger than the file", [](std::vector<uint8_t>& f) { putU32(f.data() + 44, 90000); }},
        {"directory loop", [](std::vector<uint8_t>& f) { putU32(f.data() + 512 + 4 * 1, 1); }},
        {"cyclic sibling", [](std::vector<uint8_t>& f) { putU32(f.data() + 1024 + 128 * 2 + 68, 2); }},
        {"sibling outside the directory", [](std::vector<uint8_t>& f) { putU32(f.data() + 1024 + 128 * 2 + 72, 77); }},
        {"stream size beyond its chain", [](std::vector<uint8_t>& f) { putU32(f.data() + 1024 + 128 * 2 + 120, 600000); }},
        {"short stream beyond its container", [](std::vector<uint8_t>& f) { putU32(f.data() + 1024 + 128 * 1 + 116, 500); }},
        {"mini FAT loop", [](std::vector<uint8_t>& f) {
             // Entry 4 is the last of Small's five short sectors. Pointing it back to 0 turns the
             // chain into a ring.
             const uint32_t mf = getU32(f.data() + 60);
             putU32(f.data() + (mf + 1) * 512 + 4 * 4, 0);
         }},
        {"truncated file", [](std::vector<uint8_t>& f) { f.resize(1300); }},
    };
    for (const Case& c : cases) {
        bool opened = false;
        const int r = readBoth(damagedContainer(c.damage), opened);
        // Some damage shows on opening and some only when a stream is read; a refusal at either
        // point is accepted.
        EXPECT_TRUE(!opened || r != CompoundDocument::Ok) << c.what;
    }
    // The same container without damage must open and read, which shows that the refusals above
    // come from the damage itself.
    bool opened = false;
    EXPECT_EQ(readBoth(damagedContainer([](std::vector<uint8_t>&) {}), opened), CompoundDocument::Ok);
    EXPECT_TRUE(opened);
}

TEST(CompoundDocument, OpensReadOnlyFilesForReading)
{
    TempDir dir;
    const auto path = dir / "ro.xls";
    const auto data = pattern(5000, 9);
    ASSERT_TRUE(writeContainer(path, data));
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    CompoundDocument doc;
    ASSERT_TRUE(doc.open(path.u16string(), BlockFile::Read));
    std::vector<uint8_t> back;
    EXPECT_EQ(doc.readStream(u"Workbook", back), CompoundDocument::Ok);
    EXPECT_TRUE(back == data);
    // Opening for reading needs no write permission, but a later write must be reported as failed.
    EXPECT_EQ(doc.writeStream(u"Workbook", data.data(), 10), CompoundDocument::WriteFailed);
}

TEST(CompoundDocument, CreateFailsWithoutAFolder)
{
    CompoundDocument doc;
    EXPECT_FALSE(doc.create(u"/nonexistent-folder-xls/f.xls"));
    // A failed create leaves the document closed, and calls made on it afterwards return an error.
    EXPECT_FALSE(doc.isOpen());
    EXPECT_EQ(doc.makeFile(u"Workbook"), CompoundDocument::PathNotFound);
}

TEST(BlockFile, MovesInsertsAndRemovesBlocks)
{
    TempDir dir;
    const auto path = dir / "blocks.bin";
    BlockFile f;
    ASSERT_TRUE(f.create(path.u16string()));
    std::vector<uint8_t> block(512);
    // Each block is filled with its own number, and writing at the index just past the end adds a
    // block to the file.
    for (uint8_t i = 0; i < 5; ++i) {
        std::fill(block.begin(), block.end(), i);
        ASSERT_TRUE(f.writeBlock(i, block.data()));
    }
    // Reads the first byte of each block, which is enough to tell where every block now lies.
    auto order = [&]() {
        std::vector<int> v;
        std::vector<uint8_t> b(512);
        for (uint32_t i = 0; i < f.blockCount(); ++i) {
            EXPECT_TRUE(f.readBlock(i, b.data()));
            v.push_back(b[0]);
        }
        return v;
    };
    ASSERT_TRUE(f.swapBlocks(0, 4));
    EXPECT_EQ(order(), (std::vector<int>{4, 1, 2, 3, 0}));
    // The block at 4 is taken out and put in at 1, and those between move up by one.
    ASSERT_TRUE(f.moveBlock(4, 1));
    EXPECT_EQ(order(), (std::vector<int>{4, 0, 1, 2, 3}));
    std::fill(block.begin(), block.end(), 9);
    ASSERT_TRUE(f.insertBlock(2, block.data()));
    EXPECT_EQ(order(), (std::vector<int>{4, 0, 9, 1, 2, 3}));
    // The indices count from the order before the call, so the blocks holding 4 and 1 go. 77 is
    // past the end and is ignored without failing the call.
    ASSERT_TRUE(f.removeBlocks({0, 3, 77}));
    EXPECT_EQ(order(), (std::vector<int>{0, 9, 2, 3}));
    EXPECT_FALSE(f.readBlock(4, block.data()));
    ASSERT_TRUE(f.close());
    // The file on disk holds the same blocks.
    const auto file = readFile(path);
    ASSERT_EQ(file.size(), 4u * 512);
    EXPECT_EQ(file[0], 0);
    EXPECT_EQ(file[512], 9);
    EXPECT_EQ(file[1024], 2);
    EXPECT_EQ(file[1536], 3);
    // Read-only: no writes.
    BlockFile ro;
    ASSERT_TRUE(ro.open(path.u16string(), BlockFile::Read));
    EXPECT_FALSE(ro.writeBlock(0, block.data()));
}

// What is not a regular file of a workbook's possible size is refused with a
// reason, before anything is read or allocated (a folder used to throw
// std::bad_alloc, a pipe would block).
TEST(BlockFile, RefusesWhatIsNotARegularFileOfAWorkbooksSize)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "d.xls");
    ASSERT_EQ(::mkfifo((dir / "pipe.xls").c_str(), 0600), 0);
    {
        // Sparse: takes no disk space.
        std::ofstream big(dir / "big.xls", std::ios::binary);
    }
    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(dir / "big.xls", BlockFile::kMaxFileSize + 1);
    struct Case {
        std::string name;
        std::string reason;
    };
    const Case cases[] = {
        {"d.xls", "folder"},
        {"pipe.xls", "not a regular file"},
        {"big.xls", "too large"},
        {"missing.xls", "No such file"},
    };
    for (const Case& c : cases) {
        // Each file must be refused with the same reason whether or not writing is asked for.
        for (int mode : {int(BlockFile::Read), BlockFile::Read | BlockFile::Write}) {
            BlockFile f;
            EXPECT_FALSE(f.open((dir / c.name).u16string(), mode)) << c.name;
            EXPECT_FALSE(f.isOpen());
            EXPECT_NE(f.lastError().find(c.reason), std::string::npos) << c.name << ": " << f.lastError();
        }
        CompoundDocument doc;
        EXPECT_FALSE(doc.open((dir / c.name).u16string(), BlockFile::Read)) << c.name;
        // The block layer's reason must reach the caller of the container layer as well.
        EXPECT_NE(doc.lastError().find(c.reason), std::string::npos) << c.name << ": " << doc.lastError();
    }
    // Within the bound the same file opens.
    std::filesystem::resize_file(dir / "big.xls", 4096);
    BlockFile f;
    EXPECT_TRUE(f.open((dir / "big.xls").u16string(), BlockFile::Read)) << f.lastError();
    EXPECT_EQ(f.fileSize(), 4096u);
}

// A stream whose sectors the file does not hold in full is damage, not zeros.
TEST(CompoundDocument, RefusesAStreamThatRunsPastTheEndOfTheFile)
{
    TempDir dir;
    const auto path = dir / "cut.xls";
    const auto data = pattern(5000, 3); // sectors 2..11, the last one 392 bytes used
    ASSERT_TRUE(writeContainer(path, data));
    const auto whole = readFile(path);
    // Ten stream sectors plus header, FAT and directory.
    ASSERT_EQ(whole.size(), 13u * 512);
    for (size_t cut : {size_t(1), size_t(100), size_t(119), size_t(120), size_t(121), size_t(300), size_t(511),
                       size_t(512), size_t(2000)}) {
        std::vector<uint8_t> bytes(whole.begin(), whole.end() - long(cut));
        writeFile(path, bytes);
        CompoundDocument doc;
        // The cuts reach only into the stream at the end of the file. Header, FAT and directory
        // stay whole, so opening succeeds and the loss shows when the stream is read.
        ASSERT_TRUE(doc.open(path.u16string(), BlockFile::Read)) << cut << ": " << doc.lastError();
        std::vector<uint8_t> back;
        const int r = doc.readStream(u"Workbook", back);
        // The last sector holds 5000 - 9 * 512 = 392 bytes of the stream and 120 of padding. A cut
        // of 120 takes just the padding; 121 takes the stream's last byte.
        if (cut <= 120) {
            // Only the zero padding after the stream's last byte is gone.
            EXPECT_EQ(r, CompoundDocument::Ok) << cut;
            EXPECT_TRUE(back == data) << cut;
        } else {
            EXPECT_EQ(r, CompoundDocument::Damaged) << cut;
            EXPECT_TRUE(back.empty());
            EXPECT_NE(doc.lastError().find("past the end"), std::string::npos) << doc.lastError();
        }
    }
}

// A file of the largest size allowed that is not a workbook is refused by its
// first bytes, before it is read: in a child held to 512 MB of address space.
TEST(CompoundDocument, RefusesANonWorkbookByItsSignatureBeforeReadingIt)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#else
    TempDir dir;
    const auto path = dir / "archive.xls";
    writeFile(path, {'P', 'K', 3, 4, 20, 0, 0, 0, 8, 0});
    std::filesystem::resize_file(path, BlockFile::kMaxFileSize); // sparse
    // A limit on address space stays with the process, so it is set in a child and the other tests
    // keep theirs.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{512u << 20, 512u << 20};
        ::setrlimit(RLIMIT_AS, &limit);
        CompoundDocument doc;
        // The child passes its verdict back as exit code 0 or 1. _exit ends it at once, without
        // running the test program's own exit handlers a second time.
        const bool opened = doc.open(path.u16string(), BlockFile::Read);
        ::_exit(!opened && doc.lastError() == "not a compound document" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this is checked before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // A readable workbook opens as before.
    const auto good = dir / "good.xls";
    ASSERT_TRUE(writeContainer(good, pattern(5000, 3)));
    CompoundDocument doc;
    EXPECT_TRUE(doc.open(good.u16string(), BlockFile::Read)) << doc.lastError();
#endif
}

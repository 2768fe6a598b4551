/*
 * Reads and edits an OLE compound file, a small file system of storages and streams kept inside
 * one file. Opening loads the header, the sector tables and the directory into memory and links
 * the directory entries into a tree of nodes. Streams of 4096 bytes or more have their own
 * 512-byte sectors chained through the FAT; smaller ones use 64-byte slots chained through the
 * mini FAT, inside a container stream that belongs to the root entry. Sector s is block s + 1 of
 * the file, because block 0 is the header. Edits change the tables in memory and the data sectors
 * first, and writeMeta then stores directory, tables and header. blockBuffer_ is one scratch
 * sector shared by many methods, so its content does not outlast a call to another of them.
 */
#include "xls/CompoundDocument.h"

#include "ByteIO.h"
#include "TextCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>

namespace xls {

const uint8_t kCompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

namespace {
// The code can rely on these constants because loadTables refuses a file whose header gives other
// sector sizes or another cut-off.
constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kShortSize = 64;
constexpr uint32_t kEntriesPerSector = 128;
constexpr uint32_t kCutoff = 4096;
constexpr uint32_t kDirSlot = 128;

// False for a non-empty regular file that does not start with the signature:
// such a file is refused before it is read whole. Anything else (a folder, a
// missing file) is left to the block file to report.
bool startsLikeCompoundDocument(const std::u16string& path)
{
    const std::filesystem::path p(path);
    // Without O_NONBLOCK, opening a pipe that has no writer would hang here.
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return true;
    struct stat st;
    bool like = true;
    // An empty or oversized file passes this check, so the later steps can report it with a more
    // exact message.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        uint64_t(st.st_size) <= BlockFile::kMaxFileSize) {
        uint8_t head[8] = {};
        // Shorter files and read errors are reported by the full load.
        like = ::pread(fd, head, sizeof head, 0) != ssize_t(sizeof head) ||
               std::memcmp(head, kCompoundSignature, 8) == 0;
    }
    ::close(fd);
    return like;
}

// Rounds up without computing a + b - 1, which could overflow: 513 by 512 gives 2, and 0 gives 0.
uint32_t ceilDiv(uint32_t a, uint32_t b) { return a / b + (a % b ? 1 : 0); }

// Empty parts are dropped, so a leading, doubled or trailing backslash leaves no trace. Callers
// must test for a leading one themselves to tell an absolute path from a relative one.
std::vector<std::u16string> splitPath(const std::u16string& path)
{
    std::vector<std::u16string> parts;
    std::u16string cur;
    for (char16_t c : path) {
        if (c == u'\\') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}
} // namespace

// ---------------------------------------------------------------- header

CompoundHeader::CompoundHeader()
{
    std::memcpy(signature, kCompoundSignature, 8);
    std::memset(classId, 0, sizeof classId);
    minorVersion = 0x003B;
    majorVersion = 3;
    byteOrder = 0xFFFE;
    sectorShift = 9;
    shortSectorShift = 6;
    reserved = 0;
    numDirectorySectors = 0;
    // The defaults describe a new file with the FAT in sector 0 and the directory in sector 1;
    // createFile fills fat_ to match.
    numFatSectors = 1;
    firstDirectorySector = 1;
    transactionSignature = 0;
    shortStreamCutoff = kCutoff;
    firstMiniFatSector = kEndOfChain;
    numMiniFatSectors = 0;
    firstDifatSector = kEndOfChain;
    numDifatSectors = 0;
    fatSectors[0] = 0;
    for (int i = 1; i < 109; ++i) fatSectors[i] = kFreeSector;
    sectorSize = kSectorSize;
    shortSectorSize = kShortSize;
}

// Needs 512 readable bytes: the 109 FAT sector numbers start at byte 76 and end exactly at 512.
// Nothing is judged here; loadTables checks the values afterwards.
void CompoundHeader::parse(const uint8_t* b)
{
    std::memcpy(signature, b, 8);
    std::memcpy(classId, b + 8, 16);
    minorVersion = getU16(b + 24);
    majorVersion = getU16(b + 26);
    byteOrder = getU16(b + 28);
    sectorShift = getU16(b + 30);
    shortSectorShift = getU32(b + 32);
    reserved = getU32(b + 36);
    numDirectorySectors = getU32(b + 40);
    numFatSectors = getU32(b + 44);
    firstDirectorySector = int32_t(getU32(b + 48));
    transactionSignature = getU32(b + 52);
    shortStreamCutoff = getU32(b + 56);
    firstMiniFatSector = int32_t(getU32(b + 60));
    numMiniFatSectors = getU32(b + 64);
    firstDifatSector = int32_t(getU32(b + 68));
    numDifatSectors = getU32(b + 72);
    for (int i = 0; i < 109; ++i) fatSectors[i] = int32_t(getU32(b + 76 + 4 * i));
    // A shift of 31 or more gives size 0 instead of an oversized shift; the normal 9 gives 512.
    sectorSize = sectorShift < 31 ? 1u << sectorShift : 0;
    shortSectorSize = shortSectorShift < 31 ? 1u << shortSectorShift : 0;
}

// Fills a whole 512-byte sector at the offsets used by parse. Sector numbers are signed in memory,
// and the cast keeps the bit pattern of the negative markers.
void CompoundHeader::serialize(uint8_t* b) const
{
    std::memset(b, 0, kSectorSize);
    std::memcpy(b, signature, 8);
    std::memcpy(b + 8, classId, 16);
    putU16(b + 24, minorVersion);
    putU16(b + 26, majorVersion);
    putU16(b + 28, byteOrder);
    putU16(b + 30, sectorShift);
    putU32(b + 32, shortSectorShift);
    putU32(b + 36, reserved);
    putU32(b + 40, numDirectorySectors);
    putU32(b + 44, numFatSectors);
    putU32(b + 48, uint32_t(firstDirectorySector));
    putU32(b + 52, transactionSignature);
    putU32(b + 56, shortStreamCutoff);
    putU32(b + 60, uint32_t(firstMiniFatSector));
    putU32(b + 64, numMiniFatSectors);
    putU32(b + 68, uint32_t(firstDifatSector));
    putU32(b + 72, numDifatSectors);
    for (int i = 0; i < 109; ++i) putU32(b + 76 + 4 * i, uint32_t(fatSectors[i]));
}

// ---------------------------------------------------------------- directory entry

DirectoryEntry::DirectoryEntry()
{
    std::memset(name, 0, sizeof name);
    nameLength = 0;
    type = Storage;
    colour = 1;
    // In these three links kFreeSector means that there is no such entry.
    leftSibling = rightSibling = child = kFreeSector;
    std::memset(classId, 0, sizeof classId);
    stateBits = 0;
    creationTime = modificationTime = 0;
    startSector = kEndOfChain;
    size = 0;
}

std::u16string DirectoryEntry::nameString() const
{
    // nameLength counts bytes and includes the closing zero, so a stored 8 means 8 / 2 - 1 = 3
    // characters. Lengths under 2 give an empty name, and the limit of 31 keeps the read inside
    // the field.
    size_t n = nameLength >= 2 ? std::min<size_t>(nameLength / 2 - 1, 31) : 0;
    std::u16string s(name, name + n);
    // A zero inside the counted length ends the name early.
    const size_t z = s.find(u'\0');
    if (z != std::u16string::npos) s.resize(z);
    return s;
}

// Cuts a name after 31 characters to leave room for the closing zero; addEntry refuses longer
// names before they get here. A name of 10 characters stores a length of 22.
void DirectoryEntry::setName(const std::u16string& n)
{
    std::memset(name, 0, sizeof name);
    const size_t len = std::min<size_t>(n.size(), 31);
    std::copy(n.begin(), n.begin() + len, name);
    nameLength = uint16_t((len + 1) * 2);
}

void DirectoryEntry::parse(const uint8_t* p)
{
    for (int i = 0; i < 32; ++i) name[i] = char16_t(getU16(p + 2 * i));
    nameLength = getU16(p + 64);
    // The name field has 64 bytes, so a larger stored length is held to that.
    if (nameLength > 64) nameLength = 64;
    type = p[66];
    colour = p[67];
    leftSibling = int32_t(getU32(p + 68));
    rightSibling = int32_t(getU32(p + 72));
    child = int32_t(getU32(p + 76));
    std::memcpy(classId, p + 80, 16);
    stateBits = getU32(p + 96);
    creationTime = getU64(p + 100);
    modificationTime = getU64(p + 108);
    startSector = int32_t(getU32(p + 116));
    size = getU32(p + 120);
}

void DirectoryEntry::serialize(uint8_t* p) const
{
    // Clears the whole slot first, as the last 4 of its 128 bytes are not written below.
    std::memset(p, 0, kDirSlot);
    for (int i = 0; i < 32; ++i) putU16(p + 2 * i, name[i]);
    putU16(p + 64, nameLength);
    p[66] = type;
    p[67] = colour;
    putU32(p + 68, uint32_t(leftSibling));
    putU32(p + 72, uint32_t(rightSibling));
    putU32(p + 76, uint32_t(child));
    std::memcpy(p + 80, classId, 16);
    putU32(p + 96, stateBits);
    putU64(p + 100, creationTime);
    putU64(p + 108, modificationTime);
    putU32(p + 116, uint32_t(startSector));
    putU32(p + 120, size);
}

// ---------------------------------------------------------------- open / close

CompoundDocument::CompoundDocument() : blockBuffer_(kSectorSize, 0) {}
CompoundDocument::~CompoundDocument() { close(); }

bool CompoundDocument::fail(const std::string& why)
{
    error_ = why;
    return false;
}

// root_, current_ and the parent and child links are plain pointers to nodes owned by nodes_, so
// they have to go together with it. The file itself is not touched.
void CompoundDocument::reset()
{
    header_ = CompoundHeader();
    fat_.clear();
    miniFat_.clear();
    difatExtra_.clear();
    directory_.clear();
    nodes_.clear();
    root_ = current_ = nullptr;
    savedNodes_.clear();
}

// error_ is left as it is; the opening methods clear it themselves.
bool CompoundDocument::close()
{
    const bool ok = file_.close();
    reset();
    return ok;
}

const DirectoryEntry* CompoundDocument::entry(size_t index) const
{
    return index < directory_.size() ? directory_[index].get() : nullptr;
}

bool CompoundDocument::open(const std::u16string& path, int mode)
{
    close();
    error_.clear();
    if (path.empty()) return fail("empty file name");
    // A cheap look at the first bytes, so that a large file of another kind is not loaded whole
    // just to be refused.
    if (!startsLikeCompoundDocument(path)) return fail("not a compound document");
    if (!file_.open(path, mode)) return fail(file_.lastError());
    if (!loadStructure()) {
        const std::string why = error_;
        close();
        error_ = why;
        return false;
    }
    return true;
}

bool CompoundDocument::openMemory(const uint8_t* data, size_t size)
{
    close();
    error_.clear();
    if (!file_.openMemory(data, size)) return fail(file_.lastError());
    if (!loadStructure()) {
        const std::string why = error_;
        close();
        error_ = why;
        return false;
    }
    return true;
}

// On failure the tables may be half filled; both callers then close the document and keep only the
// message.
bool CompoundDocument::loadStructure()
{
    try {
        return loadTables() && buildTree();
    } catch (const std::bad_alloc&) {
        return fail("not enough memory to read the file");
    }
}

bool CompoundDocument::wholeSector(int32_t s) const
{
    // Sector s ends at byte (s + 2) * 512 because the header comes first, so sector 0 needs a file
    // of 1024 bytes. readBlock would pad a cut sector with zeros, which in a table would pass for
    // real entries. The sum is done in 64 bits so that it cannot overflow.
    return s >= 0 && (uint64_t(s) + 2) * kSectorSize <= file_.fileSize();
}

// Collects the sectors of a FAT chain in order. It fails on a number out of range, on a marker
// other than the end marker and on a sector met twice, which would otherwise loop for ever; out
// then holds the part walked so far. A start of kEndOfChain is a valid, empty chain. With
// withinFile false the chain may name sectors that the FAT covers but the file lacks.
bool CompoundDocument::bigChain(int32_t start, std::vector<int32_t>& out, bool withinFile) const
{
    out.clear();
    const size_t limit = withinFile ? std::min<size_t>(fat_.size(), sectorCount()) : fat_.size();
    std::vector<bool> seen(limit, false);
    int32_t s = start;
    while (s != kEndOfChain) {
        if (s < 0 || size_t(s) >= limit || seen[size_t(s)]) return false;
        seen[size_t(s)] = true;
        out.push_back(s);
        s = fat_[size_t(s)];
    }
    return true;
}

// The same walk through the mini FAT. The numbers found are 64-byte slots in the root's container,
// not sectors of the file.
bool CompoundDocument::shortChain(int32_t start, std::vector<int32_t>& out) const
{
    out.clear();
    std::vector<bool> seen(miniFat_.size(), false);
    int32_t s = start;
    while (s != kEndOfChain) {
        if (s < 0 || size_t(s) >= miniFat_.size() || seen[size_t(s)]) return false;
        seen[size_t(s)] = true;
        out.push_back(s);
        s = miniFat_[size_t(s)];
    }
    return true;
}

bool CompoundDocument::readBigChain(int32_t start, uint32_t size, std::vector<uint8_t>& out,
                                     std::string* why) const
{
    out.clear();
    std::vector<int32_t> chain;
    if (!bigChain(start, chain)) {
        // Walks the chain again with the file's length ignored: if it is sound that way, the fault
        // is missing data and not a broken table.
        if (why)
            *why = bigChain(start, chain, false) ? "a stream runs past the end of the file (the file is cut short)"
                                                 : "damaged stream chain";
        return false;
    }
    // A chain may be longer than the stream but not shorter: 5000 bytes need 10 sectors. The
    // product is 64-bit to avoid overflow.
    if (uint64_t(chain.size()) * kSectorSize < size) {
        if (why) *why = "a stream is longer than its sector chain";
        return false;
    }
    // Every byte the stream needs must be in the file: a file cut short is damaged.
    uint64_t pos64 = 0;
    for (int32_t s : chain) {
        if (pos64 >= size) break;
        const uint64_t n = std::min<uint64_t>(kSectorSize, size - pos64);
        // Asks only for the bytes the stream uses, so a file whose final sector is not filled up
        // is accepted. For sector 9 with 100 bytes left, the file must reach 10 * 512 + 100 = 5220
        // bytes.
        if ((uint64_t(s) + 1) * kSectorSize + n > file_.fileSize()) {
            if (why) *why = "a stream runs past the end of the file (the file is cut short)";
            return false;
        }
        pos64 += n;
    }
    // out is sized only after all checks, so a false size in the directory cannot cause a huge
    // allocation.
    out.resize(size);
    uint32_t pos = 0;
    for (int32_t s : chain) {
        if (pos >= size) break;
        const uint32_t n = std::min(kSectorSize, size - pos);
        const uint8_t* src = file_.blockData(uint32_t(s) + 1);
        if (!src) return false;
        std::memcpy(out.data() + pos, src, n);
        pos += n;
    }
    return true;
}

bool CompoundDocument::readContainer(std::vector<uint8_t>& out, std::string* why) const
{
    if (directory_.empty()) return false;
    const DirectoryEntry& root = *directory_[0];
    // A file without short streams has no container, which counts as an empty one and not as an
    // error.
    if (root.startSector == kEndOfChain) {
        out.clear();
        return true;
    }
    return readBigChain(root.startSector, root.size, out, why);
}

// Lists the FAT sectors in table order, first those in the header and then those loaded from DIFAT
// sectors. False means the list does not match the count in the header.
bool CompoundDocument::fatSectorList(std::vector<int32_t>& out) const
{
    out.clear();
    for (uint32_t i = 0; i < header_.numFatSectors && i < 109; ++i) out.push_back(header_.fatSectors[i]);
    out.insert(out.end(), difatExtra_.begin(), difatExtra_.end());
    return out.size() == header_.numFatSectors;
}

bool CompoundDocument::miniFatSectors(std::vector<int32_t>& out) const
{
    std::vector<int32_t> chain;
    out.clear();
    // With a count of zero the start sector is not looked at.
    if (header_.numMiniFatSectors == 0) return true;
    if (!bigChain(header_.firstMiniFatSector, chain) || chain.size() < header_.numMiniFatSectors) return false;
    // The header's count decides, so a longer chain is cut to it.
    out.assign(chain.begin(), chain.begin() + header_.numMiniFatSectors);
    return true;
}

bool CompoundDocument::loadTables()
{
    // Must come before parse, which reads 512 bytes without checking.
    if (file_.fileSize() < kSectorSize) return fail("file too short for a compound document");
    const uint8_t* head = file_.blockData(0);
    header_.parse(head);
    if (std::memcmp(header_.signature, kCompoundSignature, 8) != 0) return fail("not a compound document");
    if (header_.byteOrder != 0xFFFE) return fail("unsupported byte order");
    if (header_.sectorShift != 9 || header_.shortSectorShift != 6)
        return fail("unsupported sector size");
    if (header_.shortStreamCutoff != kCutoff) return fail("unsupported short-stream cut-off");
    // Set before sector numbers are used, because s + 1 is the right block only with 512-byte
    // blocks.
    file_.setBlockSize(kSectorSize);
    const uint32_t sectors = sectorCount();
    // No table can have more sectors than the file has, which bounds the loops and allocations
    // below.
    if (header_.numFatSectors == 0 || header_.numFatSectors > sectors) return fail("bad FAT sector count");
    if (header_.numDifatSectors > sectors || header_.numMiniFatSectors > sectors)
        return fail("bad table sector count");

    // FAT sector numbers: 109 in the header, the rest in chained DIFAT sectors.
    std::vector<int32_t> fatList;
    for (uint32_t i = 0; i < header_.numFatSectors && i < 109; ++i) fatList.push_back(header_.fatSectors[i]);
    int32_t d = header_.firstDifatSector;
    // Guards against a DIFAT chain that returns to a sector already read.
    std::vector<bool> seenDifat(sectors, false);
    for (uint32_t k = 0; fatList.size() < header_.numFatSectors; ++k) {
        if (k >= header_.numDifatSectors || d < 0 || uint32_t(d) >= sectors || seenDifat[size_t(d)])
            return fail("damaged DIFAT chain");
        if (!wholeSector(d)) return fail("the file is cut short inside its sector table");
        seenDifat[size_t(d)] = true;
        const uint8_t* blk = file_.blockData(uint32_t(d) + 1);
        if (!file_.readBlock(uint32_t(d) + 1, blockBuffer_.data()) || !blk) return fail("damaged DIFAT chain");
        // A DIFAT sector holds 127 FAT sector numbers, and its last 4 bytes, at 127 * 4 = 508,
        // name the next DIFAT sector. With 110 FAT sectors, 109 come from the header and one from
        // here.
        for (uint32_t j = 0; j < 127 && fatList.size() < header_.numFatSectors; ++j) {
            const int32_t s = int32_t(getU32(blockBuffer_.data() + 4 * j));
            fatList.push_back(s);
            difatExtra_.push_back(s);
        }
        d = int32_t(getU32(blockBuffer_.data() + 508));
    }

    fat_.reserve(size_t(fatList.size()) * kEntriesPerSector);
    // The order of the list matters: the FAT sector at place k describes sectors k * 128 to k *
    // 128 + 127.
    for (int32_t s : fatList) {
        if (s < 0 || uint32_t(s) >= sectors || !file_.readBlock(uint32_t(s) + 1, blockBuffer_.data()))
            return fail("FAT sector outside the file");
        if (!wholeSector(s)) return fail("the file is cut short inside its sector table");
        for (uint32_t j = 0; j < kEntriesPerSector; ++j) fat_.push_back(int32_t(getU32(blockBuffer_.data() + 4 * j)));
    }

    // Mini FAT: its sectors are chained in the FAT.
    std::vector<int32_t> miniList;
    // Possible only now, since the walk needs the complete fat_; the same goes for the directory
    // chain below.
    if (!miniFatSectors(miniList)) return fail("damaged mini FAT chain");
    for (int32_t s : miniList) {
        if (!wholeSector(s)) return fail("the file is cut short inside its short-sector table");
        file_.readBlock(uint32_t(s) + 1, blockBuffer_.data());
        for (uint32_t j = 0; j < kEntriesPerSector; ++j)
            miniFat_.push_back(int32_t(getU32(blockBuffer_.data() + 4 * j)));
    }

    // Directory: every 128-byte slot keeps its own index.
    std::vector<int32_t> dirChain;
    if (!bigChain(header_.firstDirectorySector, dirChain) || dirChain.empty())
        return fail("damaged directory chain");
    for (int32_t s : dirChain) {
        if (!wholeSector(s)) return fail("the file is cut short inside its directory");
        file_.readBlock(uint32_t(s) + 1, blockBuffer_.data());
        for (uint32_t j = 0; j < kSectorSize / kDirSlot; ++j) {
            auto e = std::make_unique<DirectoryEntry>();
            e->parse(blockBuffer_.data() + j * kDirSlot);
            // A slot of unknown type is kept as Unused and not dropped, because entries refer to
            // each other by slot number.
            if (e->type != DirectoryEntry::Storage && e->type != DirectoryEntry::Stream &&
                e->type != DirectoryEntry::Root)
                e->type = DirectoryEntry::Unused;
            directory_.push_back(std::move(e));
        }
    }
    // Slot 0 exists, since an empty chain was refused above. Later code uses directory_[0] as the
    // root without checking.
    if (directory_[0]->type != DirectoryEntry::Root) return fail("no root entry");
    return true;
}

// Builds the tree with two explicit stacks instead of recursion, so a deep or damaged directory
// cannot exhaust the call stack. seen covers the whole tree: an entry reached twice, through a
// cycle or from two parents, fails the load.
bool CompoundDocument::buildTree()
{
    const size_t n = directory_.size();
    std::vector<bool> seen(n, false);
    nodes_.clear();
    auto rootNode = std::make_unique<DirectoryNode>();
    rootNode->entry = directory_[0].get();
    rootNode->index = 0;
    root_ = rootNode.get();
    nodes_.push_back(std::move(rootNode));
    seen[0] = true;

    std::vector<DirectoryNode*> storages{root_};
    while (!storages.empty()) {
        DirectoryNode* parent = storages.back();
        storages.pop_back();
        // The children of one storage form a binary tree through their sibling links. This stack
        // walks that tree, and each entry in it gets the same parent.
        std::vector<int32_t> pending;
        if (parent->entry->child != kFreeSector) pending.push_back(parent->entry->child);
        while (!pending.empty()) {
            const int32_t i = pending.back();
            pending.pop_back();
            if (i < 0 || size_t(i) >= n || seen[size_t(i)])
                return fail("damaged or cyclic directory");
            DirectoryEntry* e = directory_[size_t(i)].get();
            if (e->type != DirectoryEntry::Storage && e->type != DirectoryEntry::Stream)
                return fail("directory link to an unused entry");
            seen[size_t(i)] = true;
            auto node = std::make_unique<DirectoryNode>();
            node->parent = parent;
            node->entry = e;
            node->index = i;
            parent->children.push_back(node.get());
            if (e->leftSibling != kFreeSector) pending.push_back(e->leftSibling);
            if (e->rightSibling != kFreeSector) pending.push_back(e->rightSibling);
            // Only storages are descended into; a child link in a stream entry is ignored.
            if (e->type == DirectoryEntry::Storage) storages.push_back(node.get());
            nodes_.push_back(std::move(node));
        }
        // Children are kept in order of directory index, not of name; addEntry relies on this for
        // its binary search.
        std::sort(parent->children.begin(), parent->children.end(),
                  [](const DirectoryNode* a, const DirectoryNode* b) { return a->index < b->index; });
    }
    current_ = root_;
    return true;
}

// ---------------------------------------------------------------- paths

int CompoundDocument::compareNames(const std::u16string& a, const std::u16string& b)
{
    // Length decides first, so Z sorts before AA. Names of equal length compare by code unit,
    // which makes case count.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// The match is exact, including case, and returns the first hit in index order.
DirectoryNode* CompoundDocument::childNamed(DirectoryNode* storage, const std::u16string& name) const
{
    if (!storage) return nullptr;
    for (DirectoryNode* c : storage->children)
        if (c->entry->nameString() == name) return c;
    return nullptr;
}

// A leading backslash starts at the root, anything else at current_, and an empty path gives
// current_ itself. Going up from the root stays at the root. Null means that a part is missing or
// is a stream.
DirectoryNode* CompoundDocument::resolveStorage(const std::u16string& path) const
{
    if (!root_) return nullptr;
    DirectoryNode* node = (!path.empty() && path[0] == u'\\') ? root_ : current_;
    for (const std::u16string& part : splitPath(path)) {
        if (part == u".") continue;
        if (part == u"..") {
            if (node->parent) node = node->parent;
            continue;
        }
        DirectoryNode* next = childNamed(node, part);
        if (!next || next->entry->type != DirectoryEntry::Storage) return nullptr;
        node = next;
    }
    return node;
}

int CompoundDocument::changeDirectory(const std::u16string& path)
{
    DirectoryNode* node = resolveStorage(path);
    if (!node) return PathNotFound;
    // Changed only on success, so a bad path leaves the current storage as it was.
    current_ = node;
    return Ok;
}

DirectoryNode* CompoundDocument::findEntry(const std::u16string& path)
{
    if (!root_) return nullptr;
    const size_t cut = path.rfind(u'\\');
    const std::u16string dir = cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
    const std::u16string name = cut == std::u16string::npos ? path : path.substr(cut + 1);
    DirectoryNode* storage = resolveStorage(dir);
    if (!storage) return nullptr;
    // A path that ends in a backslash names the storage itself.
    if (name.empty()) return storage;
    if (name == u".") return storage;
    if (name == u"..") return storage->parent ? storage->parent : storage;
    return childNamed(storage, name);
}

int CompoundDocument::makeDirectory(const std::u16string& path) { return addEntryGuarded(path, DirectoryEntry::Storage); }
int CompoundDocument::makeFile(const std::u16string& path) { return addEntryGuarded(path, DirectoryEntry::Stream); }

int CompoundDocument::addEntryGuarded(const std::u16string& path, uint8_t type)
{
    try {
        return addEntry(path, type);
    } catch (const std::bad_alloc&) {
        error_ = "not enough memory for a new entry";
        return WriteFailed;
    }
}
int CompoundDocument::makeFile(const std::string& utf8Path) { return makeFile(utf8ToUtf16(utf8Path)); }

void CompoundDocument::relinkChildren(DirectoryNode* storage)
{
    // Sorts a copy, because storage->children must stay in index order.
    std::vector<DirectoryNode*> c = storage->children;
    std::stable_sort(c.begin(), c.end(), [](const DirectoryNode* a, const DirectoryNode* b) {
        return compareNames(a->entry->nameString(), b->entry->nameString()) < 0;
    });
    const size_t n = c.size();
    if (n == 0) {
        storage->entry->child = kFreeSector;
        return;
    }
    // The middle name becomes the storage's child; smaller names hang from it as a chain of left
    // links and larger ones as a chain of right links. With a, b, c, d, e the child is c, the left
    // links run c to b to a, and the right links c to d to e.
    const size_t mid = n / 2;
    storage->entry->child = c[mid]->index;
    for (size_t k = 0; k < n; ++k) {
        DirectoryEntry* e = c[k]->entry;
        e->colour = 1;
        e->leftSibling = (k > 0 && k <= mid) ? c[k - 1]->index : kFreeSector;
        e->rightSibling = (k >= mid && k + 1 < n) ? c[k + 1]->index : kFreeSector;
    }
}

int CompoundDocument::addEntry(const std::u16string& path, uint8_t type)
{
    if (!root_) return PathNotFound;
    // current_ serves as a working position below, so each way out has to put it back.
    DirectoryNode* saved = current_;
    // Needed because the folder part drops its backslash: for an entry directly under the root it
    // is empty, and changeDirectory is not called.
    if (!path.empty() && path[0] == u'\\') current_ = root_;
    const size_t cut = path.rfind(u'\\');
    const std::u16string dir = cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
    const std::u16string name = cut == std::u16string::npos ? path : path.substr(cut + 1);
    if (name.empty()) {
        current_ = saved;
        return EmptyName;
    }
    if (!dir.empty() && changeDirectory(dir) != Ok) {
        // Creates the missing parent storages: this call comes back into addEntry with a shorter
        // path until it reaches a part that exists or the top level.
        const int r = makeDirectory(dir);
        if (r != Ok || changeDirectory(dir) != Ok) {
            current_ = saved;
            return r != Ok ? r : PathNotFound;
        }
    }
    // The name field has 32 units and one of them is the closing zero.
    if (name.size() >= 32) {
        current_ = saved;
        return NameTooLong;
    }
    if (childNamed(current_, name)) {
        current_ = saved;
        return NameExists;
    }

    // Finds the first used slot whose name sorts at or after the new one, or the end of the
    // directory. The search starts at 1 because the root must stay in slot 0. Unused slots are
    // stepped over and not filled.
    size_t idx = 1;
    while (idx < directory_.size() &&
           !(directory_[idx]->type != DirectoryEntry::Unused &&
             compareNames(directory_[idx]->nameString(), name) >= 0))
        ++idx;
    const int32_t at = int32_t(idx);
    // Inserting at slot at moves every later slot up by one, so links to them must follow: with at
    // = 2, a link 3 becomes 4 and a link 1 stays. The negative marker for no link is below at and
    // stays too.
    auto bump = [at](int32_t& link) {
        if (link >= at) ++link;
    };
    for (auto& e : directory_) {
        bump(e->leftSibling);
        bump(e->rightSibling);
        bump(e->child);
    }
    // Keeps each node's index equal to its entry's slot in directory_.
    for (auto& node : nodes_)
        if (node->index >= at) ++node->index;

    auto e = std::make_unique<DirectoryEntry>();
    e->setName(name);
    e->type = type;
    // Stays valid after the move, as directory_ holds pointers and the entry itself does not
    // change place.
    DirectoryEntry* raw = e.get();
    directory_.insert(directory_.begin() + at, std::move(e));

    auto node = std::make_unique<DirectoryNode>();
    node->parent = current_;
    node->entry = raw;
    node->index = at;
    // Puts the node where its index belongs; the bump above kept the other children in order.
    auto pos = std::lower_bound(current_->children.begin(), current_->children.end(), at,
                                [](const DirectoryNode* a, int32_t i) { return a->index < i; });
    current_->children.insert(pos, node.get());
    nodes_.push_back(std::move(node));
    relinkChildren(current_);
    current_ = saved;
    return writeMeta() ? Ok : WriteFailed;
}

// ---------------------------------------------------------------- reading streams

int CompoundDocument::streamSize(const std::u16string& path, uint32_t& size)
{
    DirectoryNode* node = findEntry(path);
    // A storage is reported as not found, and size keeps its old value.
    if (!node || node->entry->type != DirectoryEntry::Stream) return EntryNotFound;
    size = node->entry->size;
    return Ok;
}

int CompoundDocument::readStream(const std::string& utf8Path, std::vector<uint8_t>& out)
{
    return readStream(utf8ToUtf16(utf8Path), out);
}

int CompoundDocument::readStream(const std::u16string& path, std::vector<uint8_t>& out)
{
    try {
        return readStreamData(path, out);
    } catch (const std::bad_alloc&) {
        // Gives back the partly grown buffer as well, since memory has run out.
        out.clear();
        out.shrink_to_fit();
        error_ = "not enough memory to read the stream";
        return Damaged;
    }
}

int CompoundDocument::readStreamData(const std::u16string& path, std::vector<uint8_t>& out)
{
    out.clear();
    DirectoryNode* node = findEntry(path);
    if (!node || node->entry->type != DirectoryEntry::Stream) return EntryNotFound;
    const DirectoryEntry& e = *node->entry;
    std::string why;
    // The size alone tells which table start sector belongs to: 4096 bytes are read through the
    // FAT, while 4095 bytes sit in 64 short slots.
    if (e.size >= header_.shortStreamCutoff) {
        if (!readBigChain(e.startSector, e.size, out, &why)) {
            out.clear();
            error_ = why;
            return Damaged;
        }
        return Ok;
    }
    // An empty stream returns before its start sector is looked at.
    if (e.size == 0) return Ok;
    std::vector<uint8_t> container;
    std::vector<int32_t> chain;
    if (!readContainer(container, &why)) {
        error_ = why.empty() ? "damaged short stream" : why;
        return Damaged;
    }
    // The chain must offer enough slots for the size; 100 bytes need two slots of 64.
    if (!shortChain(e.startSector, chain) || uint64_t(chain.size()) * kShortSize < e.size) {
        error_ = "damaged short stream";
        return Damaged;
    }
    out.resize(e.size);
    uint32_t pos = 0;
    for (int32_t s : chain) {
        if (pos >= e.size) break;
        const uint32_t n = std::min(kShortSize, e.size - pos);
        const uint64_t off = uint64_t(s) * kShortSize;
        // The mini FAT may name a slot beyond the container's real length, so each piece is
        // checked: slot 10 starts at byte 640 and needs 640 + n bytes.
        if (off + n > container.size()) {
            out.clear();
            error_ = "short stream outside its container";
            return Damaged;
        }
        std::memcpy(out.data() + pos, container.data() + off, n);
        pos += n;
    }
    return Ok;
}

// ---------------------------------------------------------------- writing

bool CompoundDocument::writeSector(int32_t sector, const uint8_t* data, uint32_t length)
{
    // Cleared first so that data shorter than a sector is followed by zeros and not by bytes left
    // from an earlier use. With length 0, data may be null and the sector is all zeros. data must
    // not point into blockBuffer_.
    std::memset(blockBuffer_.data(), 0, kSectorSize);
    if (length) std::memcpy(blockBuffer_.data(), data, std::min(length, kSectorSize));
    return file_.writeBlock(uint32_t(sector) + 1, blockBuffer_.data());
}

// Adds 128 entries to one of the two tables. allocateSector calls it when no free entry is left,
// and the FAT branch depends on that.
bool CompoundDocument::addTableSector(bool shortTable)
{
    if (!shortTable) {
        // The limit of 109 FAT sectors with 128 entries each covers 13952 sectors, or 7143424
        // bytes.
        if (header_.numFatSectors >= 109) return false; // no DIFAT growth
        // The new FAT sector takes the first number the old table does not cover, and so describes
        // itself: with 128 entries it becomes sector 128, the first entry of its own range.
        const int32_t n = int32_t(fat_.size());
        std::memset(blockBuffer_.data(), 0xFF, kSectorSize);
        if (!file_.writeBlock(uint32_t(n) + 1, blockBuffer_.data())) return false;
        header_.fatSectors[header_.numFatSectors] = n;
        ++header_.numFatSectors;
        fat_.resize(fat_.size() + kEntriesPerSector, kFreeSector);
        fat_[size_t(n)] = kFatSector;
        return true;
    }
    std::vector<int32_t> list;
    if (!miniFatSectors(list)) return false;
    // A mini FAT sector is an ordinary sector, so taking one may in turn make the FAT grow.
    const int32_t s = allocateSector(false);
    if (s < 0) return false;
    std::memset(blockBuffer_.data(), 0xFF, kSectorSize);
    if (!file_.writeBlock(uint32_t(s) + 1, blockBuffer_.data())) return false;
    // Links the new sector as the first of the mini FAT chain or after the last one;
    // allocateSector has already marked it as the end.
    if (list.empty())
        header_.firstMiniFatSector = s;
    else
        fat_[size_t(list.back())] = s;
    ++header_.numMiniFatSectors;
    miniFat_.resize(miniFat_.size() + kEntriesPerSector, kFreeSector);
    return true;
}

// Returns the first free number, or -1 when the table cannot grow. The entry is marked as a chain
// end at once, so the next call cannot hand it out again; linking it to a chain is up to the
// caller. With a full FAT of 128 entries, the first attempt adds FAT sector 128 and the second
// returns 129.
int32_t CompoundDocument::allocateSector(bool shortSector)
{
    std::vector<int32_t>& table = shortSector ? miniFat_ : fat_;
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto it = std::find(table.begin(), table.end(), kFreeSector);
        if (it != table.end()) {
            *it = kEndOfChain;
            return int32_t(it - table.begin());
        }
        if (!addTableSector(shortSector)) return -1;
    }
    return -1;
}

// Takes sectors out of the file and closes the gaps, so later sectors get lower numbers. It first
// leads chains past the removed sectors, then renumbers the FAT, the header and the directory
// entries, and last cuts the blocks from the file. Sector numbers that a caller holds in local
// variables are out of date afterwards.
void CompoundDocument::removeSectors(std::vector<int32_t> sectors)
{
    std::sort(sectors.begin(), sectors.end());
    sectors.erase(std::unique(sectors.begin(), sectors.end()), sectors.end());
    sectors.erase(std::remove_if(sectors.begin(), sectors.end(),
                                 [&](int32_t s) { return s < 0 || size_t(s) >= fat_.size(); }),
                  sectors.end());
    if (sectors.empty()) return;
    std::vector<bool> removed(fat_.size(), false);
    for (int32_t s : sectors) removed[size_t(s)] = true;

    // A chain through a removed sector continues with its successor.
    auto successor = [&](int32_t v) {
        // Several removed sectors may follow one another, so the walk goes on to the first one
        // that stays. guard ends it if the removed sectors form a cycle.
        for (size_t guard = 0; v >= 0 && size_t(v) < fat_.size() && removed[size_t(v)] && guard <= sectors.size();
             ++guard)
            v = fat_[size_t(v)];
        return v;
    };
    // Short streams are left out because their start is a slot in the container and must not be
    // renumbered as a sector. The root counts as big whatever its size, as its container is
    // chained through the FAT.
    auto isBig = [&](const DirectoryEntry& e) {
        return e.type == DirectoryEntry::Root || (e.type == DirectoryEntry::Stream && e.size >= kCutoff);
    };
    for (size_t i = 0; i < fat_.size(); ++i)
        if (!removed[i]) fat_[i] = successor(fat_[i]);
    header_.firstDirectorySector = successor(header_.firstDirectorySector);
    header_.firstMiniFatSector = successor(header_.firstMiniFatSector);
    for (auto& e : directory_)
        if (isBig(*e)) e->startSector = successor(e->startSector);

    // A number drops by the count of removed sectors below it: with 3 and 5 removed, 7 becomes 5,
    // 4 becomes 3 and 2 stays. Negative markers pass through.
    auto remap = [&](int32_t v) {
        if (v < 0) return v;
        return v - int32_t(std::lower_bound(sectors.begin(), sectors.end(), v) - sectors.begin());
    };
    std::vector<int32_t> kept;
    kept.reserve(fat_.size());
    for (size_t i = 0; i < fat_.size(); ++i)
        if (!removed[i]) kept.push_back(remap(fat_[i]));
    // Filled up with free entries to the old length, so the table still matches its number of FAT
    // sectors.
    kept.resize(fat_.size(), kFreeSector);
    fat_.swap(kept);
    for (uint32_t i = 0; i < header_.numFatSectors && i < 109; ++i) header_.fatSectors[i] = remap(header_.fatSectors[i]);
    header_.firstDirectorySector = remap(header_.firstDirectorySector);
    header_.firstMiniFatSector = remap(header_.firstMiniFatSector);
    for (auto& e : directory_)
        if (isBig(*e)) e->startSector = remap(e->startSector);

    std::vector<uint32_t> blocks;
    // One is added because block 0 is the header.
    for (int32_t s : sectors) blocks.push_back(uint32_t(s) + 1);
    file_.removeBlocks(blocks);
}

// Drops FAT sectors from the end of the table while their 128 entries are free and the rest of the
// table still covers the file. One FAT sector always stays.
void CompoundDocument::releaseTrailingFatSectors()
{
    while (header_.numFatSectors > 1 && header_.numFatSectors <= 109) {
        const int32_t last = header_.fatSectors[header_.numFatSectors - 1];
        const size_t size = fat_.size();
        bool freeTail = true;
        // The entry of the FAT sector itself may lie in the range it describes and does not count
        // as use.
        for (size_t i = size - kEntriesPerSector; i < size && freeTail; ++i)
            freeTail = fat_[i] == kFreeSector || (int32_t(i) == last && fat_[i] == kFatSector);
        // The + 1 allows for the FAT sector that is about to leave the file. With 256 entries and
        // 129 sectors it can go, as 128 sectors then fit 128 entries; with 130 it must stay.
        if (!freeTail || size - kEntriesPerSector + 1 < sectorCount()) return;
        // Taken off the header's list first, so that removeSectors renumbers only the FAT sectors
        // that stay.
        header_.fatSectors[header_.numFatSectors - 1] = kFreeSector;
        --header_.numFatSectors;
        if (last >= 0 && size_t(last) < size) {
            fat_[size_t(last)] = kFreeSector;
            removeSectors({last});
        }
        // The table is cut only now, because removeSectors needs entries for all the sectors and
        // keeps the length.
        fat_.resize(size - kEntriesPerSector);
    }
}

// The same trimming for the mini FAT, which may go down to no sector at all. A mini FAT sector has
// no entry for itself, so its 128 entries must all be free.
void CompoundDocument::releaseTrailingMiniFatSectors()
{
    while (header_.numMiniFatSectors > 0) {
        const size_t size = miniFat_.size();
        if (size < kEntriesPerSector) return;
        bool freeTail = true;
        for (size_t i = size - kEntriesPerSector; i < size && freeTail; ++i) freeTail = miniFat_[i] == kFreeSector;
        if (!freeTail) return;
        // Listed afresh in each round, as the removal below renumbers sectors.
        std::vector<int32_t> list;
        if (!miniFatSectors(list) || list.empty()) return;
        const int32_t last = list.back();
        // The sector is unlinked from its chain before it is freed, so that no link to it is left
        // for removeSectors to follow.
        if (list.size() == 1)
            header_.firstMiniFatSector = kEndOfChain;
        else
            fat_[size_t(list[list.size() - 2])] = kEndOfChain;
        --header_.numMiniFatSectors;
        miniFat_.resize(size - kEntriesPerSector);
        fat_[size_t(last)] = kFreeSector;
        removeSectors({last});
        // One sector less may leave the last FAT sector without work.
        releaseTrailingFatSectors();
    }
}

// Makes the chain fit length and writes the data into it: surplus sectors leave the file, present
// ones are reused and missing ones are added. Length 0 frees the whole chain and sets start to
// kEndOfChain. start must refer to the header or directory field itself, because removeSectors
// renumbers those fields and a copy would go stale.
bool CompoundDocument::writeBigChain(int32_t& start, const uint8_t* data, uint32_t length)
{
    std::vector<int32_t> chain;
    if (start != kEndOfChain && !bigChain(start, chain)) return false;
    const uint32_t needed = ceilDiv(length, kSectorSize);
    // For example, a chain of 5 sectors with 1000 bytes to store needs 2, so 3 are cut off.
    if (chain.size() > needed) {
        std::vector<int32_t> surplus(chain.begin() + needed, chain.end());
        if (needed == 0)
            start = kEndOfChain;
        else
            fat_[size_t(chain[needed - 1])] = kEndOfChain;
        // Done after the new end is set, so the chain that stays no longer leads to these sectors.
        for (int32_t s : surplus) fat_[size_t(s)] = kFreeSector;
        removeSectors(surplus);
        releaseTrailingFatSectors();
        // The removal may have renumbered the sectors that stay, so the old list is useless and
        // start is followed again.
        if (start != kEndOfChain && !bigChain(start, chain)) return false;
        if (start == kEndOfChain) chain.clear();
    }
    for (uint32_t i = 0; i < needed; ++i) {
        if (i >= chain.size()) {
            const int32_t s = allocateSector(false);
            if (s < 0) return false;
            if (i == 0)
                start = s;
            else
                fat_[size_t(chain[i - 1])] = s;
            chain.push_back(s);
        }
        const uint32_t off = i * kSectorSize;
        // The last piece may be shorter than a sector; writeSector fills the rest with zeros.
        if (!writeSector(chain[i], data + off, std::min(kSectorSize, length - off))) return false;
    }
    return true;
}

// The counterpart of removeSectors for 64-byte slots: it bypasses and renumbers them in the mini
// FAT and in the short streams' starts. The slots are cut out of the container's bytes, and the
// container is then written back as a shorter stream.
bool CompoundDocument::removeShortSectors(std::vector<int32_t> sectors)
{
    std::sort(sectors.begin(), sectors.end());
    sectors.erase(std::unique(sectors.begin(), sectors.end()), sectors.end());
    sectors.erase(std::remove_if(sectors.begin(), sectors.end(),
                                 [&](int32_t s) { return s < 0 || size_t(s) >= miniFat_.size(); }),
                  sectors.end());
    if (sectors.empty()) return true;
    std::vector<uint8_t> container;
    // Read before this method changes any table, so an unreadable container stops it early.
    if (!readContainer(container)) return false;
    std::vector<bool> removed(miniFat_.size(), false);
    for (int32_t s : sectors) removed[size_t(s)] = true;
    auto successor = [&](int32_t v) {
        for (size_t guard = 0; v >= 0 && size_t(v) < miniFat_.size() && removed[size_t(v)] && guard <= sectors.size();
             ++guard)
            v = miniFat_[size_t(v)];
        return v;
    };
    // The opposite choice to isBig in removeSectors; the root is left out because its own start is
    // a FAT sector.
    auto isShort = [](const DirectoryEntry& e) { return e.type == DirectoryEntry::Stream && e.size < kCutoff; };
    for (size_t i = 0; i < miniFat_.size(); ++i)
        if (!removed[i]) miniFat_[i] = successor(miniFat_[i]);
    for (auto& e : directory_)
        if (isShort(*e)) e->startSector = successor(e->startSector);
    auto remap = [&](int32_t v) {
        if (v < 0) return v;
        return v - int32_t(std::lower_bound(sectors.begin(), sectors.end(), v) - sectors.begin());
    };
    // Goes from the highest slot down, so that each erase leaves the offsets of the slots still to
    // come unchanged: for slots 1 and 3, byte 192 goes before byte 64.
    for (auto it = sectors.rbegin(); it != sectors.rend(); ++it) {
        const size_t off = size_t(*it) * kShortSize;
        // The container may end before or inside a slot, so the range is held to its size.
        if (off < container.size())
            container.erase(container.begin() + off, container.begin() + std::min(off + kShortSize, container.size()));
    }
    std::vector<int32_t> kept;
    kept.reserve(miniFat_.size());
    for (size_t i = 0; i < miniFat_.size(); ++i)
        if (!removed[i]) kept.push_back(remap(miniFat_[i]));
    kept.resize(miniFat_.size(), kFreeSector);
    miniFat_.swap(kept);
    for (auto& e : directory_)
        if (isShort(*e)) e->startSector = remap(e->startSector);
    DirectoryEntry& root = *directory_[0];
    root.size = uint32_t(container.size());
    if (!writeBigChain(root.startSector, container.data(), root.size)) return false;
    // Comes last, when the freed slots have gathered at the end of the table.
    releaseTrailingMiniFatSectors();
    return true;
}

// Fits the stream's slot chain to length, then copies the data into the container and writes the
// container back whole. Length 0 gives up all slots. e must still have a size below 4096 here,
// because removeShortSectors renumbers only entries it takes for short.
bool CompoundDocument::writeShortChain(DirectoryEntry& e, const uint8_t* data, uint32_t length)
{
    std::vector<int32_t> chain;
    if (e.startSector != kEndOfChain && !shortChain(e.startSector, chain)) return false;
    const uint32_t needed = ceilDiv(length, kShortSize);
    // An empty stream that holds no slots must not cause a container to be made.
    if (needed == 0 && chain.empty()) {
        e.startSector = kEndOfChain;
        return true;
    }
    DirectoryEntry& root = *directory_[0];
    // The first short stream creates the container with one zeroed sector, which is room for 8
    // slots.
    if (root.startSector == kEndOfChain) {
        const int32_t s = allocateSector(false);
        if (s < 0 || !writeSector(s, nullptr, 0)) return false;
        root.startSector = s;
        root.size = kSectorSize;
    }
    if (chain.size() > needed) {
        std::vector<int32_t> surplus(chain.begin() + needed, chain.end());
        if (needed == 0)
            e.startSector = kEndOfChain;
        else
            miniFat_[size_t(chain[needed - 1])] = kEndOfChain;
        for (int32_t s : surplus) miniFat_[size_t(s)] = kFreeSector;
        if (!removeShortSectors(surplus)) return false;
        // The removal renumbers slots and may have changed e.startSector, so the chain is read
        // again.
        if (e.startSector != kEndOfChain && !shortChain(e.startSector, chain)) return false;
        if (e.startSector == kEndOfChain) chain.clear();
    }
    // All slots are taken before the container is sized, since its length depends on the highest
    // slot in use.
    for (uint32_t i = uint32_t(chain.size()); i < needed; ++i) {
        const int32_t s = allocateSector(true);
        if (s < 0) return false;
        if (i == 0)
            e.startSector = s;
        else
            miniFat_[size_t(chain[i - 1])] = s;
        chain.push_back(s);
    }
    if (needed == 0) return true;
    std::vector<uint8_t> container;
    if (!readContainer(container)) return false;
    size_t used = miniFat_.size();
    while (used > 0 && miniFat_[used - 1] == kFreeSector) --used;
    // The container reaches just past the last used slot: if that is slot 9, it is 10 * 64 = 640
    // bytes. Free slots in between keep their place.
    container.resize(used * kShortSize, 0);
    for (uint32_t i = 0; i < needed; ++i) {
        const uint32_t off = i * kShortSize;
        const uint32_t n = std::min(kShortSize, length - off);
        uint8_t* dst = container.data() + size_t(chain[i]) * kShortSize;
        std::memcpy(dst, data + off, n);
        // Zeros the end of the last slot so that no bytes of an earlier stream remain there.
        if (n < kShortSize) std::memset(dst + n, 0, kShortSize - n);
    }
    root.size = uint32_t(container.size());
    return writeBigChain(root.startSector, container.data(), root.size);
}

int CompoundDocument::writeStream(const std::u16string& path, const uint8_t* data, uint32_t length)
{
    try {
        return writeStreamData(path, data, length);
    } catch (const std::bad_alloc&) {
        error_ = "not enough memory to write the stream";
        return WriteFailed;
    }
}

int CompoundDocument::writeStreamData(const std::u16string& path, const uint8_t* data, uint32_t length)
{
    // Files with DIFAT sectors are refused because removeSectors renumbers the FAT list in the
    // header but not the numbers in difatExtra_.
    if (!file_.isOpen() || !file_.canWrite() || header_.numDifatSectors > 0) return WriteFailed;
    if (!data && length) return WriteFailed;
    DirectoryNode* node = findEntry(path);
    if (!node || node->entry->type != DirectoryEntry::Stream) return EntryNotFound;
    DirectoryEntry& e = *node->entry;
    const bool toBig = length >= kCutoff;
    const bool wasBig = e.size >= kCutoff;
    bool ok = true;
    // A stream that crosses 4096 bytes changes tables, so its old chain is freed first. That must
    // happen while e.size still has the old value, which tells the removal code what kind of
    // number startSector is. Going from 5000 to 100 bytes frees FAT sectors, sets the size to 0
    // and then takes two short slots.
    if (e.startSector != kEndOfChain && toBig != wasBig) {
        ok = wasBig ? writeBigChain(e.startSector, nullptr, 0) : writeShortChain(e, nullptr, 0);
        e.size = 0;
    }
    if (ok) ok = toBig ? writeBigChain(e.startSector, data, length) : writeShortChain(e, data, length);
    // Set after the data is stored and before writeMeta, which writes the directory entry with it.
    if (ok) e.size = length;
    // writeMeta stands first so that it runs even after a failed data write, as the tables may
    // have changed by then.
    ok = writeMeta() && ok;
    return ok ? Ok : WriteFailed;
}

// Stores the directory, the mini FAT, the FAT and the header, in that order. Writing the directory
// may add or remove sectors and so change the tables and the header; the later steps change none
// of them, so each is written in its final state.
bool CompoundDocument::writeMeta()
{
    if (!file_.isOpen() || !file_.canWrite()) return false;
    // Four entries of 128 bytes fill a sector, so 5 entries take 2 sectors, and the slots left
    // over are zeros.
    std::vector<uint8_t> dir(size_t(ceilDiv(uint32_t(directory_.size()), 4)) * kSectorSize, 0);
    for (size_t i = 0; i < directory_.size(); ++i) directory_[i]->serialize(dir.data() + i * kDirSlot);
    if (!writeBigChain(header_.firstDirectorySector, dir.data(), uint32_t(dir.size()))) return false;

    std::vector<int32_t> list;
    // Fails instead of leaving out the end of a table that has outgrown its sectors; the FAT gets
    // the same check below.
    if (!miniFatSectors(list) || list.size() * kEntriesPerSector < miniFat_.size()) return false;
    for (size_t k = 0; k < list.size(); ++k) {
        for (uint32_t j = 0; j < kEntriesPerSector; ++j)
            putU32(blockBuffer_.data() + 4 * j, uint32_t(miniFat_[k * kEntriesPerSector + j]));
        if (!file_.writeBlock(uint32_t(list[k]) + 1, blockBuffer_.data())) return false;
    }
    if (!fatSectorList(list) || list.size() * kEntriesPerSector < fat_.size()) return false;
    for (size_t k = 0; k < list.size(); ++k) {
        for (uint32_t j = 0; j < kEntriesPerSector; ++j)
            putU32(blockBuffer_.data() + 4 * j, uint32_t(fat_[k * kEntriesPerSector + j]));
        if (!file_.writeBlock(uint32_t(list[k]) + 1, blockBuffer_.data())) return false;
    }
    header_.serialize(blockBuffer_.data());
    if (!file_.writeBlock(0, blockBuffer_.data())) return false;
    // flush() also reports an earlier failed write, so true means that no write since the file was
    // opened has failed.
    return file_.flush();
}

bool CompoundDocument::create(const std::u16string& path)
{
    try {
        return createFile(path);
    } catch (const std::bad_alloc&) {
        close();
        return fail("not enough memory for a new container");
    }
}

bool CompoundDocument::createFile(const std::u16string& path)
{
    close();
    error_.clear();
    if (path.empty()) return fail("empty file name");
    if (!file_.create(path)) return fail(file_.lastError().empty() ? "cannot create the file" : file_.lastError());
    header_ = CompoundHeader();
    // One FAT sector is enough for the first 128 sectors. The marks for sector 0 (the FAT itself)
    // and sector 1 (a directory chain of one sector) must agree with the defaults of
    // CompoundHeader.
    fat_.assign(kEntriesPerSector, kFreeSector);
    fat_[0] = kFatSector;
    fat_[1] = kEndOfChain;
    auto root = std::make_unique<DirectoryEntry>();
    root->setName(u"Root Entry");
    root->type = DirectoryEntry::Root;
    directory_.push_back(std::move(root));
    auto node = std::make_unique<DirectoryNode>();
    node->entry = directory_[0].get();
    // The root node has no parent, which is how a step up from it is stopped.
    root_ = current_ = node.get();
    nodes_.push_back(std::move(node));
    // Sector 0 (FAT) and 1 (directory) exist before the first table write.
    std::memset(blockBuffer_.data(), 0, kSectorSize);
    // Blocks 0, 1 and 2 are the header, the FAT and the directory, so the new file is 3 * 512 =
    // 1536 bytes long. The zeros only reserve the space; writeMeta then fills in all three.
    if (!file_.writeBlock(0, blockBuffer_.data()) || !file_.writeBlock(1, blockBuffer_.data()) ||
        !file_.writeBlock(2, blockBuffer_.data()) || !writeMeta()) {
        close();
        return fail("cannot write the file");
    }
    return true;
}

} // namespace xls

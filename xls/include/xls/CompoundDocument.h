// Compound document container (version 3: 512-byte sectors, 64-byte short
// sectors): a directory of storages and streams inside one file.
#pragma once

#include "xls/BlockFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace xls {

// Sector and allocation-table values.
enum : int32_t { kFreeSector = -1, kEndOfChain = -2, kFatSector = -3, kDifatSector = -4 };

// The 512-byte file header.
struct CompoundHeader {
    uint8_t signature[8];
    uint8_t classId[16];
    uint16_t minorVersion;
    uint16_t majorVersion;
    uint16_t byteOrder;
    uint16_t sectorShift;
    uint32_t shortSectorShift; // with the two reserved bytes after it
    uint32_t reserved;
    uint32_t numDirectorySectors;
    uint32_t numFatSectors;
    int32_t firstDirectorySector;
    uint32_t transactionSignature;
    uint32_t shortStreamCutoff;
    int32_t firstMiniFatSector;
    uint32_t numMiniFatSectors;
    int32_t firstDifatSector;
    uint32_t numDifatSectors;
    int32_t fatSectors[109];
    // Derived from the shifts.
    uint32_t sectorSize;
    uint32_t shortSectorSize;

    CompoundHeader(); // the values a new container gets
    void parse(const uint8_t* block);
    void serialize(uint8_t* block) const; // 512 bytes
};

extern const uint8_t kCompoundSignature[8];

// One 128-byte directory slot. Type 0 marks an unused slot.
struct DirectoryEntry {
    enum Type : uint8_t { Unused = 0, Storage = 1, Stream = 2, Root = 5 };

    char16_t name[32];
    uint16_t nameLength; // bytes, terminating zero included
    uint8_t type;
    uint8_t colour;
    int32_t leftSibling;
    int32_t rightSibling;
    int32_t child;
    uint8_t classId[16];
    uint32_t stateBits;
    uint64_t creationTime;
    uint64_t modificationTime;
    int32_t startSector;
    uint32_t size;

    DirectoryEntry(); // a new storage entry
    std::u16string nameString() const;
    void setName(const std::u16string& n); // at most 31 units
    void parse(const uint8_t* slot);
    void serialize(uint8_t* slot) const; // 128 bytes
};

struct DirectoryNode {
    DirectoryNode* parent = nullptr;
    DirectoryEntry* entry = nullptr;
    int32_t index = 0;                    // directory index of the entry
    std::vector<DirectoryNode*> children; // in directory-index order
};

class CompoundDocument {
public:
    // Results of the path and stream operations.
    enum Result {
        Ok = 1,
        EmptyName = -1,
        PathNotFound = -2,
        EntryNotFound = -4,
        NameTooLong = -5,
        NameExists = -6,
        WriteFailed = -7,   // the file could not be written, or the container is full
        Damaged = -8,       // a chain or size in the file is inconsistent
    };

    CompoundDocument();
    ~CompoundDocument();
    CompoundDocument(const CompoundDocument&) = delete;
    CompoundDocument& operator=(const CompoundDocument&) = delete;

    // Creates an empty container; false when the file cannot be created.
    bool create(const std::u16string& path);
    // Opens a container; BlockFile::Read alone opens read-only files.
    bool open(const std::u16string& path, int mode);
    bool openMemory(const uint8_t* data, size_t size);
    // Flushes and closes; false when a write to the file had failed.
    bool close();
    bool isOpen() const { return file_.isOpen(); }
    // Why the last open or read failed.
    const std::string& lastError() const { return error_; }

    // Paths use '\' between names; a leading '\' starts at the root.
    int changeDirectory(const std::u16string& path);
    DirectoryNode* findEntry(const std::u16string& path);
    int makeDirectory(const std::u16string& path);
    int makeFile(const std::u16string& path);
    int makeFile(const std::string& utf8Path);
    int streamSize(const std::u16string& path, uint32_t& size);
    int readStream(const std::string& utf8Path, std::vector<uint8_t>& out);
    // Damaged (with lastError()) when the stream's chain is broken or runs
    // past the end of the file.
    int readStream(const std::u16string& path, std::vector<uint8_t>& out);
    int writeStream(const std::u16string& path, const uint8_t* data, uint32_t length);

    const CompoundHeader& header() const { return header_; }
    const std::vector<int32_t>& fat() const { return fat_; }
    const std::vector<int32_t>& miniFat() const { return miniFat_; }
    size_t entryCount() const { return directory_.size(); }
    const DirectoryEntry* entry(size_t index) const;
    DirectoryNode* rootNode() const { return root_; }
    DirectoryNode* currentNode() const { return current_; }

    // Directory order: shorter names first, equal lengths by code units.
    static int compareNames(const std::u16string& a, const std::u16string& b);

private:
    bool fail(const std::string& why);
    void reset();
    bool loadStructure();
    bool loadTables();
    bool buildTree();
    void relinkChildren(DirectoryNode* storage);
    int addEntry(const std::u16string& path, uint8_t type);
    int addEntryGuarded(const std::u16string& path, uint8_t type);
    bool createFile(const std::u16string& path);
    DirectoryNode* childNamed(DirectoryNode* storage, const std::u16string& name) const;
    DirectoryNode* resolveStorage(const std::u16string& path) const;

    // Chains: bounded by the table, never revisiting an entry.
    // withinFile: every sector must exist in the file, not only in the table.
    bool bigChain(int32_t start, std::vector<int32_t>& out, bool withinFile = true) const;
    bool shortChain(int32_t start, std::vector<int32_t>& out) const;
    // False when the chain is damaged or the stream runs past the file's end.
    bool readBigChain(int32_t start, uint32_t size, std::vector<uint8_t>& out, std::string* why = nullptr) const;
    bool readContainer(std::vector<uint8_t>& out, std::string* why = nullptr) const;
    bool wholeSector(int32_t sector) const;
    int readStreamData(const std::u16string& path, std::vector<uint8_t>& out);
    int writeStreamData(const std::u16string& path, const uint8_t* data, uint32_t length); // the sector lies wholly inside the file
    uint32_t sectorCount() const { return file_.blockCount() > 0 ? file_.blockCount() - 1 : 0; }

    // Writing.
    int32_t allocateSector(bool shortSector);
    bool addTableSector(bool shortTable);
    bool writeBigChain(int32_t& start, const uint8_t* data, uint32_t length);
    bool writeShortChain(DirectoryEntry& e, const uint8_t* data, uint32_t length);
    bool writeSector(int32_t sector, const uint8_t* data, uint32_t length);
    void removeSectors(std::vector<int32_t> sectors);
    bool removeShortSectors(std::vector<int32_t> sectors);
    void releaseTrailingFatSectors();
    void releaseTrailingMiniFatSectors();
    bool miniFatSectors(std::vector<int32_t>& out) const;
    bool fatSectorList(std::vector<int32_t>& out) const;
    bool writeMeta();

    BlockFile file_;
    CompoundHeader header_;
    std::vector<uint8_t> blockBuffer_;
    std::vector<int32_t> fat_;
    std::vector<int32_t> miniFat_;
    std::vector<int32_t> difatExtra_; // FAT sector numbers beyond the header's 109
    std::vector<std::unique_ptr<DirectoryEntry>> directory_;
    std::vector<std::unique_ptr<DirectoryNode>> nodes_;
    DirectoryNode* root_ = nullptr;
    DirectoryNode* current_ = nullptr;
    std::vector<DirectoryNode*> savedNodes_;
    std::string error_;
};

} // namespace xls

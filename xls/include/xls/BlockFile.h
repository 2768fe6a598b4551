// A file addressed in fixed-size blocks. The whole file is held in memory;
// writes go to memory and to the file, so reads always see the last write.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace xls {

class BlockFile {
public:
    enum Mode { Read = 1, Write = 2 };

    BlockFile() = default;
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;
    ~BlockFile();

    // Largest file that open() reads: a container of 512-byte sectors
    // addressed by 32-bit stream sizes never needs more.
    static constexpr uint64_t kMaxFileSize = uint64_t(1) << 31;

    // Opens an existing regular file of at most kMaxFileSize bytes; Read
    // alone never needs write permission. False with lastError() otherwise.
    bool open(const std::u16string& path, int mode);
    // Read-only view of bytes already in memory.
    bool openMemory(const uint8_t* data, size_t size);
    // Creates or truncates the file and opens it for reading and writing.
    bool create(const std::u16string& path);
    // Flushes and closes; false when a pending write could not be completed.
    bool close();
    bool flush();

    bool isOpen() const { return open_; }
    bool canWrite() const { return (mode_ & Write) != 0; }
    // False once any write to the file has failed.
    bool good() const { return !failed_; }
    // Why the last open or create failed.
    const std::string& lastError() const { return error_; }

    uint32_t blockSize() const { return blockSize_; }
    void setBlockSize(uint32_t size);
    uint32_t blockCount() const { return blockCount_; }
    uint64_t fileSize() const { return content_.size(); }
    const std::u16string& fileName() const { return name_; }

    // Copies block i; a last block that the file does not fill is zero-padded.
    bool readBlock(uint32_t i, uint8_t* dest) const;
    const uint8_t* blockData(uint32_t i) const; // null past the end; may be short at the end
    bool writeBlock(uint32_t i, const uint8_t* source);
    bool swapBlocks(uint32_t a, uint32_t b);
    bool moveBlock(uint32_t from, uint32_t to);
    bool insertBlock(uint32_t i, const uint8_t* source);
    // Removes the listed blocks and rewrites the file without them.
    bool removeBlocks(std::vector<uint32_t> blocks);

private:
    bool rewriteAll();
    void recount();
    bool fail(const std::string& why);

    std::u16string name_;
    int mode_ = 0;
    bool open_ = false;
    bool failed_ = false;
    std::fstream stream_;
    std::vector<uint8_t> content_;
    uint32_t blockSize_ = 512;
    uint32_t blockCount_ = 0;
    std::string error_;
};

} // namespace xls

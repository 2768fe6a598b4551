/*
 * Holds a whole file in one memory buffer and hands it out as numbered blocks of equal size, the
 * last of which may be short. Opening loads everything, so reads come from the buffer and never
 * touch the stream. A block write changes the buffer first and then the same bytes on disk, while
 * an operation that shifts blocks rearranges the buffer and rewrites the file whole. A failed
 * stream write sets a flag that blocks further writes and makes flush() report false until close()
 * resets the state.
 */
#include "xls/BlockFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

namespace xls {

BlockFile::~BlockFile() { close(); }

// Rounds up so that a short last block still counts: 1000 bytes in blocks of 512 give (1000 + 511)
// / 512 = 2.
void BlockFile::recount()
{
    blockCount_ = uint32_t((content_.size() + blockSize_ - 1) / blockSize_);
}

void BlockFile::setBlockSize(uint32_t size)
{
    // recount() divides by the block size, so zero is ignored and the old size stays.
    if (size == 0) return;
    blockSize_ = size;
    recount();
}

bool BlockFile::fail(const std::string& why)
{
    error_ = why;
    return false;
}

bool BlockFile::open(const std::u16string& path, int mode)
{
    // Comes before the argument checks because close() clears error_; calling it after fail()
    // would wipe the message.
    close();
    if (path.empty()) return fail("empty file name");
    if ((mode & (Read | Write)) == 0) return fail("no open mode");
    try {
        const std::filesystem::path p(path);
        // Checked before opening: a folder opens as a stream of unbounded
        // size, and a pipe would block.
        struct stat st;
        if (::stat(p.c_str(), &st) != 0) return fail(std::strerror(errno));
        if (S_ISDIR(st.st_mode)) return fail("it is a folder, not a file");
        if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
        if (uint64_t(st.st_size) > kMaxFileSize)
            return fail("it is too large for a workbook (" + std::to_string(uint64_t(st.st_size)) +
                        " bytes; at most " + std::to_string(kMaxFileSize) + ")");
        std::ios::openmode m = std::ios::binary | std::ios::in;
        // in together with out opens an existing file without emptying it; out on its own would
        // truncate it.
        if (mode & Write) m |= std::ios::out;
        // Cleared so that a non-zero value after the open belongs to this attempt.
        errno = 0;
        stream_.open(p, m);
        if (!stream_.is_open())
            return fail(errno ? std::strerror(errno) : "it cannot be opened");
        // The size is measured again on the opened stream, since the file may have changed after
        // stat().
        stream_.seekg(0, std::ios::end);
        const std::streamoff size = stream_.tellg();
        if (size < 0 || uint64_t(size) > kMaxFileSize) {
            stream_.close();
            return fail("its size cannot be measured or is too large");
        }
        stream_.seekg(0, std::ios::beg);
        content_.resize(size_t(size));
        // An empty file skips the read and opens with zero blocks.
        if (size > 0 && !stream_.read(reinterpret_cast<char*>(content_.data()), size)) {
            stream_.close();
            content_.clear();
            return fail("it cannot be read");
        }
        name_ = path;
    } catch (const std::bad_alloc&) {
        stream_.close();
        content_.clear();
        content_.shrink_to_fit();
        return fail("not enough memory to read the file");
    } catch (const std::exception& e) {
        stream_.close();
        content_.clear();
        return fail(std::string("cannot open the file: ") + e.what());
    }
    // Reached only after the load succeeded. close() left open_ false, so each failure above
    // leaves the object closed.
    mode_ = mode;
    open_ = true;
    failed_ = false;
    recount();
    return true;
}

bool BlockFile::openMemory(const uint8_t* data, size_t size)
{
    close();
    // A null pointer is accepted with size zero and gives an open, empty file.
    if (!data && size) return fail("no data");
    if (uint64_t(size) > kMaxFileSize) return fail("more data than a workbook file can hold");
    try {
        content_.assign(data, data + size);
    } catch (const std::bad_alloc&) {
        content_.clear();
        return fail("not enough memory to read the file");
    }
    // Read alone: there is no stream behind the buffer, so writeBlock and the block-moving methods
    // refuse.
    mode_ = Read;
    open_ = true;
    failed_ = false;
    recount();
    return true;
}

bool BlockFile::create(const std::u16string& path)
{
    close();
    if (path.empty()) return fail("empty file name");
    try {
        const std::filesystem::path p(path);
        errno = 0;
        // trunc empties an existing file or makes a new one. This stream closes at the end of the
        // try block, before open() loads the file again with zero blocks.
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        if (!out.is_open())
            return fail("cannot create " + p.string() + ": " + (errno ? std::strerror(errno) : "unknown error"));
    } catch (const std::exception& e) {
        return fail(std::string("cannot create the file: ") + e.what());
    }
    return open(path, Read | Write);
}

bool BlockFile::flush()
{
    if (stream_.is_open() && (mode_ & Write)) {
        stream_.flush();
        if (!stream_) failed_ = true;
    }
    // Tests the flag and not just this flush, so an earlier failed write is still reported.
    return !failed_;
}

bool BlockFile::close()
{
    // Must run before the reset below, which clears failed_; the return value is the last chance
    // to learn of a failed write.
    const bool ok = flush();
    if (stream_.is_open()) stream_.close();
    stream_.clear();
    name_.clear();
    content_.clear();
    content_.shrink_to_fit();
    mode_ = 0;
    open_ = false;
    failed_ = false;
    error_.clear();
    blockSize_ = 512;
    blockCount_ = 0;
    return ok;
}

// The pointer leads into content_, so it dies when the buffer grows, is replaced or is closed. The
// last block may have fewer than blockSize_ bytes behind it; readBlock pads such a block, this
// method does not.
const uint8_t* BlockFile::blockData(uint32_t i) const
{
    if (!open_ || i >= blockCount_) return nullptr;
    return content_.data() + size_t(i) * blockSize_;
}

bool BlockFile::readBlock(uint32_t i, uint8_t* dest) const
{
    if (!open_ || !(mode_ & Read) || i >= blockCount_ || !dest) return false;
    const size_t start = size_t(i) * blockSize_;
    // A short last block is filled up with zeros: in a 1000-byte file block 1 copies 488 bytes and
    // clears 24. dest must have room for blockSize_ bytes.
    const size_t n = std::min<size_t>(blockSize_, content_.size() - start);
    std::memcpy(dest, content_.data() + start, n);
    if (n < blockSize_) std::memset(dest + n, 0, blockSize_ - n);
    return true;
}

bool BlockFile::writeBlock(uint32_t i, const uint8_t* source)
{
    if (!open_ || !(mode_ & Write) || !source || failed_) return false;
    const size_t start = size_t(i) * blockSize_;
    // Writing past the end grows the buffer and zeroes the gap: block 2 written to an empty file
    // of 512-byte blocks makes it 1536 bytes long.
    if (content_.size() < start + blockSize_) content_.resize(start + blockSize_, 0);
    std::memcpy(content_.data() + start, source, blockSize_);
    recount();
    if (!stream_.is_open()) { failed_ = true; return false; }
    stream_.seekp(std::streamoff(start), std::ios::beg);
    stream_.write(reinterpret_cast<const char*>(source), blockSize_);
    if (!stream_) { failed_ = true; return false; }
    return true;
}

bool BlockFile::rewriteAll()
{
    if (!open_ || !(mode_ & Write) || failed_) return false;
    stream_.close();
    stream_.clear();
    // Reopened with trunc because the buffer may now be shorter than the file, and a plain
    // overwrite would leave the old tail behind.
    stream_.open(std::filesystem::path(name_), std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
    if (!stream_.is_open()) { failed_ = true; return false; }
    if (!content_.empty())
        stream_.write(reinterpret_cast<const char*>(content_.data()), std::streamsize(content_.size()));
    if (!stream_) { failed_ = true; return false; }
    return true;
}

bool BlockFile::swapBlocks(uint32_t a, uint32_t b)
{
    if (!open_ || !(mode_ & Write) || a >= blockCount_ || b >= blockCount_) return false;
    if (a == b) return true;
    // Pad a short last block so both are whole.
    content_.resize(size_t(blockCount_) * blockSize_, 0);
    std::swap_ranges(content_.begin() + size_t(a) * blockSize_, content_.begin() + size_t(a + 1) * blockSize_,
                     content_.begin() + size_t(b) * blockSize_);
    // The padding above means writeBlock does not resize the buffer here, which could move the
    // bytes its source points to.
    return writeBlock(a, content_.data() + size_t(a) * blockSize_) &&
           writeBlock(b, content_.data() + size_t(b) * blockSize_);
}

bool BlockFile::moveBlock(uint32_t from, uint32_t to)
{
    if (!open_ || !(mode_ & Write) || from >= blockCount_ || to >= blockCount_) return false;
    if (from == to) return true;
    content_.resize(size_t(blockCount_) * blockSize_, 0);
    auto first = content_.begin();
    const size_t bs = blockSize_;
    // One rotation shifts the blocks in between by one place. With blocks A B C D, moving 0 to 2
    // gives B C A D, and moving 3 to 1 gives A D B C.
    if (from < to)
        std::rotate(first + from * bs, first + (from + 1) * bs, first + (to + 1) * bs);
    else
        std::rotate(first + to * bs, first + from * bs, first + (from + 1) * bs);
    return rewriteAll();
}

bool BlockFile::insertBlock(uint32_t i, const uint8_t* source)
{
    if (!open_ || !(mode_ & Write) || !source) return false;
    // An index at or past the end needs no shifting, so it is a plain write. Otherwise the block
    // is appended and moved: X inserted at 1 into A B C goes through A B C X to A X B C.
    if (i >= blockCount_) return writeBlock(i, source);
    const uint32_t last = blockCount_;
    if (!writeBlock(last, source)) return false;
    return moveBlock(last, i);
}

bool BlockFile::removeBlocks(std::vector<uint32_t> blocks)
{
    if (!open_ || !(mode_ & Write)) return false;
    // Sorted, unique and in-range numbers let the copy loop below use one forward cursor and keep
    // the reserve() subtraction right. With 4 blocks, the request 3, 1, 1, 9 becomes 1, 3, and
    // blocks 0 and 2 are kept.
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(), [&](uint32_t b) { return b >= blockCount_; }),
                 blocks.end());
    if (blocks.empty()) return true;
    content_.resize(size_t(blockCount_) * blockSize_, 0);
    std::vector<uint8_t> kept;
    kept.reserve(content_.size() - blocks.size() * blockSize_);
    size_t next = 0;
    for (uint32_t b = 0; b < blockCount_; ++b) {
        if (next < blocks.size() && blocks[next] == b) { ++next; continue; }
        kept.insert(kept.end(), content_.begin() + size_t(b) * blockSize_, content_.begin() + size_t(b + 1) * blockSize_);
    }
    content_.swap(kept);
    recount();
    return rewriteAll();
}

} // namespace xls

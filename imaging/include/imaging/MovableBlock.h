#pragma once
// A heap block that may move while nobody holds it locked: the packed-DIB exchange block.
// lock() gives the address and pins the block; resize() refuses while it is pinned.
#include <cstddef>
#include <cstdint>

class MovableBlock {
public:
    MovableBlock() = default;
    // size zero-filled bytes; null when size is 0 or the memory cannot be had.
    explicit MovableBlock(size_t size);
    ~MovableBlock();
    MovableBlock(MovableBlock&& other) noexcept;
    MovableBlock& operator=(MovableBlock&& other) noexcept;
    MovableBlock(const MovableBlock&) = delete;
    MovableBlock& operator=(const MovableBlock&) = delete;

    bool isNull() const { return data_ == nullptr; }
    size_t size() const { return size_; }
    int lockCount() const { return locks_; }

    // Address of the bytes (null for a null block); each lock needs one unlock.
    uint8_t* lock();
    const uint8_t* lock() const;
    // False when the block was not locked.
    bool unlock() const;
    // New size (added bytes zero); the storage may move, so it is refused while locked.
    bool resize(size_t newSize);
    // Frees the storage; refused while locked.
    bool release();

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    mutable int locks_ = 0;
};

// Movable heap block with a lock count.
#include <imaging/MovableBlock.h>

#include <cstdlib>
#include <cstring>
#include <utility>

MovableBlock::MovableBlock(size_t size)
{
    if (size == 0)
        return;
    data_ = static_cast<uint8_t*>(std::calloc(size, 1));
    // Set only on success, so callers can recognise a failed allocation.
    if (data_)
        size_ = size;
}

MovableBlock::~MovableBlock()
{
    std::free(data_);
}

// The lock count travels with the memory, so pointers from lock() stay valid and are released
// through the new owner.
MovableBlock::MovableBlock(MovableBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      locks_(std::exchange(other.locks_, 0))
{
}

MovableBlock& MovableBlock::operator=(MovableBlock&& other) noexcept
{
    // Without this test, self-assignment would free the block and keep the dead pointer.
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        locks_ = std::exchange(other.locks_, 0);
    }
    return *this;
}

uint8_t* MovableBlock::lock()
{
    // An empty block is not counted, so a null result needs no unlock().
    if (!data_)
        return nullptr;
    ++locks_;
    return data_;
}

const uint8_t* MovableBlock::lock() const
{
    if (!data_)
        return nullptr;
    ++locks_;
    return data_;
}

bool MovableBlock::unlock() const
{
    if (locks_ == 0)
        return false;
    --locks_;
    return true;
}

// Refused while locked, because the data moves to a new address. Growing 100 bytes to 150 copies
// 100 and zeroes 50; shrinking to 40 copies 40.
bool MovableBlock::resize(size_t newSize)
{
    if (locks_ != 0)
        return false;
    if (newSize == 0)
        return release();
    auto* moved = static_cast<uint8_t*>(std::malloc(newSize));
    // The old block is still whole here, so a failed resize loses nothing.
    if (!moved)
        return false;
    const size_t kept = newSize < size_ ? newSize : size_;
    if (kept)
        std::memcpy(moved, data_, kept);
    if (newSize > kept)
        std::memset(moved + kept, 0, newSize - kept);
    std::free(data_);
    data_ = moved;
    size_ = newSize;
    return true;
}

bool MovableBlock::release()
{
    if (locks_ != 0)
        return false;
    std::free(data_);
    data_ = nullptr;
    size_ = 0;
    return true;
}

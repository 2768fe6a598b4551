#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace liveplay::detail {

// Buffers of released frames, kept for the next frames of the same size, so
// that a playing stream does not take fresh pages from the system for every
// frame. Buffers come from av_malloc(). Thread-safe: a frame may be released
// on any thread, also after the converter that made it is gone (hold the pool
// through a shared_ptr).
class FrameBufferPool
{
public:
    // Free buffers kept at most.
    static constexpr size_t kKeep = 4;

    FrameBufferPool() = default;
    ~FrameBufferPool();
    FrameBufferPool(const FrameBufferPool&) = delete;
    FrameBufferPool& operator=(const FrameBufferPool&) = delete;

    // A buffer of `bytes` bytes: a kept one of that size, or a new one; null
    // when memory runs out. Asking for another size drops the kept buffers.
    uint8_t* take(size_t bytes);
    // Hands a buffer from take(bytes) back: kept when it has the current size
    // and fewer than kKeep are kept, freed otherwise.
    void give(uint8_t* buffer, size_t bytes);
    // Buffers kept now.
    size_t kept() const;

private:
    mutable std::mutex m_mutex;
    size_t m_bytes = 0;
    std::vector<uint8_t*> m_free;
};

} // namespace liveplay::detail

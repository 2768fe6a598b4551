/*
 * Recycles av_malloc() buffers of a single size under one mutex. take() hands out the buffer
 * returned last or allocates a new one, and give() keeps or frees what comes back, judged by
 * m_bytes, the size last asked for.
 */
#include "FrameBufferPool.h"

extern "C" {
#include <libavutil/mem.h>
}

namespace liveplay::detail {

FrameBufferPool::~FrameBufferPool()
{
    for (uint8_t* b : m_free)
        av_free(b);
}

uint8_t* FrameBufferPool::take(size_t bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (bytes != m_bytes) {
            for (uint8_t* b : m_free)
                av_free(b);
            m_free.clear();
            m_bytes = bytes;
        } else if (!m_free.empty()) {
            uint8_t* b = m_free.back();
            m_free.pop_back();
            return b;
        }
    }
    return static_cast<uint8_t*>(av_malloc(bytes));
}

void FrameBufferPool::give(uint8_t* buffer, size_t bytes)
{
    if (!buffer)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A buffer still held by an image when the frame size changed fails the size test and is
        // freed below.
        if (bytes == m_bytes && m_free.size() < kKeep) {
            m_free.push_back(buffer);
            return;
        }
    }
    av_free(buffer);
}

size_t FrameBufferPool::kept() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_free.size();
}

} // namespace liveplay::detail

/*
 * Passes the newest frame from a worker to a renderer under one mutex. push() calls the notify
 * callback only when no frame is pending, and acknowledge() clears that mark, so a renderer that
 * never acknowledges is notified once and not again. Detaching is final.
 */
#include "FrameSlot.h"

#include <chrono>

namespace liveplay::detail {

int64_t FrameSlot::nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void FrameSlot::setNotify(Notify notify)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notify = std::move(notify);
}

// Taking the lock waits for a push() in progress, so the callback is not running once this
// returns.
void FrameSlot::detach()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_detached = true;
    m_notify = nullptr;
}

bool FrameSlot::isDetached() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_detached;
}

void FrameSlot::push(const QImage& frame, int64_t readTimeUs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_detached)
        return;
    m_frame = frame;
    m_readTimeUs = readTimeUs;
    ++m_delivered;
    // Three pushes without an acknowledge() give one notification, 3 delivered and 2 dropped.
    if (m_pending) {
        ++m_dropped;
        return;
    }
    m_pending = true;
    if (m_notify)
        m_notify();
}

QImage FrameSlot::acknowledge()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A repeated call returns the same frame and leaves the latency alone.
    if (m_pending) {
        m_pending = false;
        m_lastLatencyUs = nowUs() - m_readTimeUs;
    }
    return m_frame;
}

QImage FrameSlot::latest() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frame;
}

QSize FrameSlot::latestSize() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frame.size();
}

uint64_t FrameSlot::delivered() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_delivered;
}

uint64_t FrameSlot::dropped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dropped;
}

int64_t FrameSlot::lastLatencyUs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastLatencyUs;
}

} // namespace liveplay::detail

#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <mutex>

namespace liveplay::detail {

// Hand-off point between a player's worker and one renderer. Only the newest
// frame is kept; a frame that arrives before the renderer took the previous
// one replaces it (counted as dropped). The notify callback runs once per
// batch of frames, under the slot's lock, so the renderer can post a queued
// update; detach() stops deliveries before the renderer goes away.
class FrameSlot
{
public:
    using Notify = std::function<void()>;

    void setNotify(Notify notify);
    void detach();
    bool isDetached() const;

    // Worker side. readTimeUs is the monotonic time the frame's data was read.
    void push(const QImage& frame, int64_t readTimeUs);

    // Renderer side: marks the pending frame as taken and returns it.
    QImage acknowledge();
    QImage latest() const;
    QSize latestSize() const;

    uint64_t delivered() const;
    uint64_t dropped() const;
    // Read-to-acknowledge time of the last acknowledged frame, microseconds.
    int64_t lastLatencyUs() const;

    static int64_t nowUs();

private:
    mutable std::mutex m_mutex;
    QImage m_frame;
    int64_t m_readTimeUs = 0;
    bool m_pending = false;
    bool m_detached = false;
    Notify m_notify;
    uint64_t m_delivered = 0;
    uint64_t m_dropped = 0;
    int64_t m_lastLatencyUs = -1;
};

} // namespace liveplay::detail

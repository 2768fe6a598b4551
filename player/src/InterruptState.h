#pragma once

#include <atomic>
#include <cstdint>

namespace liveplay::detail {

// Decides when FFmpeg's blocking calls give up: always after abort(), and
// after the timeout when interrupting on timeout is on.
class InterruptState
{
public:
    void setTimeout(int64_t timeoutMs, bool interruptOnTimeout);

    void abort() { m_abort.store(true); }
    bool aborted() const { return m_abort.load(); }

    // Marks the start of a blocking operation (open, read).
    void beginOperation();
    void endOperation();
    // True when the current operation ran past the timeout and may be cut.
    bool timedOut() const;
    // True when interrupting on timeout is on and more than the timeout has
    // passed since sinceMs (monotonic milliseconds).
    bool expiredSince(int64_t sinceMs) const;
    // True when a blocking call should return now.
    bool shouldInterrupt() const;

    // For AVIOInterruptCB: opaque is the InterruptState.
    static int callback(void* opaque);

    static int64_t nowMs();

private:
    std::atomic<bool> m_abort{false};
    std::atomic<int64_t> m_operationStartMs{0};
    std::atomic<int64_t> m_timeoutMs{30000};
    std::atomic<bool> m_interruptOnTimeout{true};
};

} // namespace liveplay::detail

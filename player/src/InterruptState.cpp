/*
 * Lets blocking FFmpeg calls be cut short: FFmpeg polls callback(), which returns 1 after abort()
 * or a timeout. The state is atomic, so one thread can abort while another is inside a call.
 */
#include "InterruptState.h"

#include <chrono>

namespace liveplay::detail {

int64_t InterruptState::nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void InterruptState::setTimeout(int64_t timeoutMs, bool interruptOnTimeout)
{
    m_timeoutMs.store(timeoutMs);
    m_interruptOnTimeout.store(interruptOnTimeout);
}

void InterruptState::beginOperation()
{
    m_operationStartMs.store(nowMs());
}

void InterruptState::endOperation()
{
    m_operationStartMs.store(0);
}

bool InterruptState::timedOut() const
{
    const int64_t start = m_operationStartMs.load();
    const int64_t timeout = m_timeoutMs.load();
    // A start of 0 means no operation is running, and a timeout of 0 or less turns the check off.
    return start != 0 && timeout > 0 && nowMs() - start > timeout;
}

// Needs no beginOperation(): the caller supplies the start, as PlaybackSession does for sources
// that return without data.
bool InterruptState::expiredSince(int64_t sinceMs) const
{
    const int64_t timeout = m_timeoutMs.load();
    return m_interruptOnTimeout.load() && timeout > 0 && nowMs() - sinceMs > timeout;
}

bool InterruptState::shouldInterrupt() const
{
    return aborted() || (m_interruptOnTimeout.load() && timedOut());
}

int InterruptState::callback(void* opaque)
{
    return static_cast<const InterruptState*>(opaque)->shouldInterrupt() ? 1 : 0;
}

} // namespace liveplay::detail

/*
 * Plays one media source on a worker thread. start() launches run(), which opens the source if
 * needed, posts Loaded, waits for a play request and lets playLoop() read, pace and deliver
 * pictures until the end, a failure or an abort. Other threads steer it through atomics and fields
 * under m_mutex, with m_wake to rouse it; events go back as queued calls on the handler's context.
 * The session must be owned by a shared_ptr before start(), which calls shared_from_this().
 */
#include "PlaybackSession.h"

#include "FrameSlot.h"
#include "PlayerLog.h"

#include <QMetaObject>

#include <chrono>

namespace liveplay::detail {

namespace {

constexpr int64_t kPollIntervalUs = 2000;        // non-blocking devices
constexpr int64_t kMaxSleepSliceUs = 20000;      // pacing re-checks abort
constexpr int64_t kClockResetAheadUs = 2000000;  // a timestamp jump re-anchors
constexpr int64_t kClockResetBehindUs = 1000000;

} // namespace

PlaybackSession::PlaybackSession(const MediaUrl& url, const QVariantHash& options,
                                 std::shared_ptr<InterruptState> interrupt)
    : m_url(url), m_options(options), m_interrupt(std::move(interrupt))
{
    if (!m_interrupt)
        m_interrupt = std::make_shared<InterruptState>();
}

PlaybackSession::~PlaybackSession()
{
    // The worker holds a reference while it runs, so by now it has ended or
    // was joined or detached by stop().
    if (m_thread.joinable())
        m_thread.detach();
}

void PlaybackSession::setHandler(QObject* context, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_postMutex);
    m_context = context;
    m_handler = std::move(handler);
}

void PlaybackSession::clearHandler()
{
    std::lock_guard<std::mutex> lock(m_postMutex);
    m_context = nullptr;
    m_handler = nullptr;
}

// Holding m_postMutex means nothing more is queued once clearHandler() has returned. Events queued
// earlier carry their own copy of the handler and still run, unless the context is destroyed
// first.
void PlaybackSession::post(SessionEvent::Kind kind, const AVError& error)
{
    std::lock_guard<std::mutex> lock(m_postMutex);
    if (!m_context || !m_handler)
        return;
    SessionEvent event{kind, error};
    Handler handler = m_handler;
    QMetaObject::invokeMethod(m_context, [handler, event] { handler(event); }, Qt::QueuedConnection);
}

void PlaybackSession::start(std::unique_ptr<FrameSource> source, bool playNow)
{
    // Set before the thread exists, so the worker reads it without a lock. A source passed in must
    // already be open, since run() opens only one it creates.
    m_source = std::move(source);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playRequested = playNow;
    }
    // The thread's own reference keeps the session alive until run() returns, even after stop()
    // has detached it.
    auto self = shared_from_this();
    m_thread = std::thread([self] { self->run(); });
}

void PlaybackSession::requestPlay()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playRequested = true;
    m_wake.notify_all();
}

void PlaybackSession::setPaused(bool paused)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Atomic, yet stored under the mutex: otherwise the worker could test its wait condition, miss
    // the change and sleep through the notification.
    m_paused.store(paused);
    m_wake.notify_all();
}

void PlaybackSession::requestSeek(int64_t positionMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A negative value means no request, so negative targets become 0.
    m_seekMs.store(positionMs < 0 ? 0 : positionMs);
    m_wake.notify_all();
}

void PlaybackSession::setSinks(std::vector<std::shared_ptr<FrameSlot>> sinks)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sinks = std::move(sinks);
}

std::shared_ptr<capture::CameraControls> PlaybackSession::cameraControls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_controls;
}

bool PlaybackSession::isFinished() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_done;
}

bool PlaybackSession::stop(int boundMs)
{
    // Set before taking the mutex, so that a blocking call can give up at once. Notifying under
    // the mutex then reaches a worker that tested the flag just before and went to sleep.
    m_interrupt->abort();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.notify_all();
    if (!m_thread.joinable())
        return true;
    const bool ended = m_doneCv.wait_for(lock, std::chrono::milliseconds(boundMs), [this] { return m_done; });
    lock.unlock();
    if (ended) {
        m_thread.join();
        return true;
    }
    qCWarning(lcPlayer, "the worker of \"%s\" did not stop within %d ms; left to finish on its own",
              qUtf8Printable(m_url.name), boundMs);
    m_thread.detach();
    return false;
}

// Returns early on an abort or a pending seek, but not on a pause. A 50 ms wait runs as slices of
// 20, 20 and 10 ms, so an abort set without a notification is noticed within a slice.
void PlaybackSession::sleepUntilUs(int64_t deadlineUs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_interrupt->aborted() && m_seekMs.load() < 0) {
        const int64_t now = FrameSlot::nowUs();
        if (now >= deadlineUs)
            return;
        const int64_t slice = std::min(deadlineUs - now, kMaxSleepSliceUs);
        m_wake.wait_for(lock, std::chrono::microseconds(slice));
    }
}

void PlaybackSession::run()
{
    AVError error;
    std::optional<SessionEvent> ending;
    if (!m_source) {
        m_source = createFrameSource(m_url);
        SourceConfig config{m_url, m_options, m_interrupt.get()};
        if (!m_source) {
            error = AVError(AVError::OpenError, QStringLiteral("invalid media URL"));
        } else if (!m_source->open(config, &error)) {
            m_source.reset();
        }
    }
    if (m_source && !m_interrupt->aborted()) {
        m_durationMs.store(m_source->durationMs());
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_controls = m_source->cameraControls();
        }
        m_loaded.store(true);
        post(SessionEvent::Loaded);
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // A play request made while the source was opening is not lost, because the condition
            // tests the stored flag.
            m_wake.wait(lock, [this] { return m_playRequested || m_interrupt->aborted(); });
        }
        if (!m_interrupt->aborted())
            ending = playLoop();
    } else if (!m_source && !m_interrupt->aborted()) {
        ending = SessionEvent{SessionEvent::Failed, error};
    }

    m_playing.store(false);
    m_source.reset();
    m_loaded.store(false);
    // Told only now, so whoever hears of the ending finds the source closed.
    if (ending)
        post(ending->kind, ending->error);
    // Comes last, so that stop() returning true means the source is closed and the ending is
    // posted.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_done = true;
    m_doneCv.notify_all();
}

// Waits until a timestamp is due, measured from an anchor pair of stream and wall time. With the
// anchor at 1000000 and 50000000, a frame stamped 1040000 is due at 50040000. A frame over 2 s
// early or over 1 s late becomes the new anchor and is shown at once. False only after an abort.
bool PlaybackSession::pace(int64_t ptsUs)
{
    if (ptsUs == kNoTimestamp)
        return true;
    const int64_t now = FrameSlot::nowUs();
    const int64_t due = m_clockPtsUs == kNoTimestamp ? now : m_clockWallUs + (ptsUs - m_clockPtsUs);
    if (m_clockPtsUs == kNoTimestamp || due - now > kClockResetAheadUs || now - due > kClockResetBehindUs) {
        m_clockPtsUs = ptsUs;
        m_clockWallUs = now;
        return true;
    }
    // A frame that is late by up to a second does not wait and leaves the anchor alone, so
    // playback catches up.
    if (due > now)
        sleepUntilUs(due);
    return !m_interrupt->aborted();
}

void PlaybackSession::deliver(const SourceFrame& frame)
{
    std::vector<std::shared_ptr<FrameSlot>> sinks;
    {
        // The list is copied so that push() and its callbacks run without m_mutex; the copies also
        // keep slots alive when setSinks() replaces the list meanwhile.
        std::lock_guard<std::mutex> lock(m_mutex);
        sinks = m_sinks;
    }
    for (const auto& sink : sinks)
        sink->push(frame.image, frame.readTimeUs);
}

std::optional<SessionEvent> PlaybackSession::playLoop()
{
    const bool live = m_url.isLive();
    m_playing.store(true);
    post(SessionEvent::Started);
    int64_t lastDataUs = FrameSlot::nowUs();

    while (!m_interrupt->aborted()) {
        // Takes and clears the request in one step, so one arriving later waits for the next
        // round. A source that cannot seek discards it.
        const int64_t seekMs = m_seekMs.exchange(-1);
        if (seekMs >= 0 && m_source->canSeek() && m_source->seek(seekMs)) {
            m_positionMs.store(seekMs);
            // Timestamps jump after a seek; without an anchor the next frame is shown at once and
            // sets a new one.
            m_clockPtsUs = kNoTimestamp;
        }
        if (!live && m_paused.load()) {
            std::unique_lock<std::mutex> lock(m_mutex);
            // A seek also ends this wait: the loop performs it and returns here, so no picture is
            // delivered until playback resumes.
            m_wake.wait(lock, [this] {
                return !m_paused.load() || m_interrupt->aborted() || m_seekMs.load() >= 0;
            });
            m_clockPtsUs = kNoTimestamp;   // resume from where it stood
            continue;
        }

        SourceFrame frame;
        AVError error;
        // A paused live source keeps draining the device but converts nothing.
        const ReadStatus status = m_source->read(&frame, !m_paused.load(), &error);
        if (m_interrupt->aborted())
            break;
        switch (status) {
        case ReadStatus::Again:
            // Both clocks read steady_clock; the division turns microseconds into the milliseconds
            // expected.
            if (m_interrupt->expiredSince(lastDataUs / 1000)) {
                return SessionEvent{SessionEvent::Failed,
                                    AVError(AVError::TimeoutError, QStringLiteral("no data from \"%1\"").arg(m_url.name))};
            }
            sleepUntilUs(FrameSlot::nowUs() + kPollIntervalUs);
            continue;
        case ReadStatus::Packet:
            lastDataUs = FrameSlot::nowUs();
            // Timestamped packets are paced as well, so a file without pictures still advances in
            // real time.
            if (!live && frame.ptsUs != kNoTimestamp) {
                if (!pace(frame.ptsUs))
                    break;
                m_positionMs.store(frame.ptsUs / 1000);
            }
            continue;
        case ReadStatus::Frame:
            lastDataUs = FrameSlot::nowUs();
            m_framesDecoded.fetch_add(1);
            if (!live) {
                // Waiting for the presentation time is not hand-off latency.
                const int64_t waitStart = FrameSlot::nowUs();
                if (!pace(frame.ptsUs))
                    break;
                // Moves the read time forward by the wait: a frame read 5 ms ago that then waits
                // 30 ms counts as 5 ms old.
                frame.readTimeUs += FrameSlot::nowUs() - waitStart;
            }
            if (frame.ptsUs != kNoTimestamp)
                m_positionMs.store(frame.ptsUs / 1000);
            // Tested again, as a pause may have come during read() or pace().
            if (!m_paused.load() && !frame.image.isNull())
                deliver(frame);
            continue;
        case ReadStatus::End:
            // For a device, lavfi graphs included, the end of the stream is reported as a failure.
            if (m_url.device)
                return SessionEvent{SessionEvent::Failed,
                                    AVError(AVError::SourceEnded,
                                            QStringLiteral("\"%1\" stopped delivering frames").arg(m_url.name))};
            m_positionMs.store(m_durationMs.load());
            return SessionEvent{SessionEvent::Ended, AVError()};
        case ReadStatus::Error:
            return SessionEvent{SessionEvent::Failed, error};
        }
        // Reached when pace() reports an abort: the break inside the switch only leaves the
        // switch, while the other paths continue or return.
        break;
    }
    // After an abort run() posts no ending.
    return std::nullopt;
}

} // namespace liveplay::detail

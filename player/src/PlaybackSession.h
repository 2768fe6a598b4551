#pragma once

#include "FrameSource.h"
#include "InterruptState.h"
#include "MediaUrl.h"
#include "player/AVError.h"

#include <QObject>
#include <QVariantHash>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace liveplay::detail {

class FrameSlot;

struct SessionEvent
{
    enum Kind { Loaded, Started, Ended, Failed };
    Kind kind = Loaded;
    AVError error;
};

// One playback of one source on one worker thread: open (unless a source
// opened beforehand is handed in), wait for play, then read, decode, convert
// and hand the newest frame to the renderers' slots. The worker owns a
// reference to the session, so a worker that cannot be joined in time is
// left to finish on its own without touching the player.
class PlaybackSession : public std::enable_shared_from_this<PlaybackSession>
{
public:
    using Handler = std::function<void(const SessionEvent&)>;

    PlaybackSession(const MediaUrl& url, const QVariantHash& options,
                    std::shared_ptr<InterruptState> interrupt);
    ~PlaybackSession();
    PlaybackSession(const PlaybackSession&) = delete;
    PlaybackSession& operator=(const PlaybackSession&) = delete;

    // Events are queued to context's thread. The owner calls clearHandler()
    // before context is destroyed; events still queued then are dropped.
    void setHandler(QObject* context, Handler handler);
    void clearHandler();

    // Starts the worker. source: already open, or null to open in the worker.
    void start(std::unique_ptr<FrameSource> source, bool playNow);
    void requestPlay();
    void setPaused(bool paused);
    void requestSeek(int64_t positionMs);
    void setSinks(std::vector<std::shared_ptr<FrameSlot>> sinks);

    // Interrupts any blocking call and waits up to boundMs for the worker;
    // true when it ended in time.
    bool stop(int boundMs);

    bool isLoaded() const { return m_loaded.load(); }
    bool isPlaying() const { return m_playing.load(); }
    bool isPaused() const { return m_paused.load(); }
    bool isFinished() const;
    int64_t durationMs() const { return m_durationMs.load(); }
    int64_t positionMs() const { return m_positionMs.load(); }
    uint64_t framesDecoded() const { return m_framesDecoded.load(); }
    const MediaUrl& url() const { return m_url; }
    // The opened camera's controls, once loaded; null for other sources.
    std::shared_ptr<capture::CameraControls> cameraControls() const;

private:
    void run();
    // Plays until the end, a failure or a stop; the ending to report, if any.
    std::optional<SessionEvent> playLoop();
    bool pace(int64_t ptsUs);
    void deliver(const SourceFrame& frame);
    void post(SessionEvent::Kind kind, const AVError& error = AVError());
    // Sleeps until the deadline (microseconds, monotonic) or a wake-up reason.
    void sleepUntilUs(int64_t deadlineUs);

    const MediaUrl m_url;
    const QVariantHash m_options;
    std::shared_ptr<InterruptState> m_interrupt;
    std::unique_ptr<FrameSource> m_source;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_doneCv;
    bool m_playRequested = false;
    bool m_done = false;
    std::vector<std::shared_ptr<FrameSlot>> m_sinks;
    std::shared_ptr<capture::CameraControls> m_controls;

    std::mutex m_postMutex;
    QObject* m_context = nullptr;
    Handler m_handler;

    std::atomic<bool> m_loaded{false};
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_paused{false};
    std::atomic<int64_t> m_seekMs{-1};
    std::atomic<int64_t> m_durationMs{0};
    std::atomic<int64_t> m_positionMs{0};
    std::atomic<uint64_t> m_framesDecoded{0};

    int64_t m_clockPtsUs = kNoTimestamp;
    int64_t m_clockWallUs = 0;
};

} // namespace liveplay::detail

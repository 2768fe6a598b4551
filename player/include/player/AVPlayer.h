#pragma once

#include "player/AVError.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantHash>

#include <memory>

namespace capture {
class CameraControls;
}

namespace liveplay {

class VideoCapture;
class VideoRenderer;

namespace detail {
class FrameSource;
class InterruptState;
class PlaybackSession;
struct SessionEvent;
}

// Plays one media source ("avdevice:<input format>:<name>", a file or a
// network URL) into its renderers. An idle player owns no thread; a playing
// one owns exactly one worker, which hands only the newest frame to the
// renderers. Signals always arrive queued on the player's thread.
class AVPlayer : public QObject
{
    Q_OBJECT
public:
    enum BufferMode { BufferTime, BufferBytes, BufferPackets };

    explicit AVPlayer(QObject* parent = nullptr);
    ~AVPlayer() override;

    // Renderers are not owned; a renderer may be destroyed while attached.
    void setRenderer(VideoRenderer* renderer);
    void addVideoRenderer(VideoRenderer* renderer);
    void removeVideoRenderer(VideoRenderer* renderer);
    void clearVideoRenderers();
    QList<VideoRenderer*> videoOutputs() const { return m_renderers; }

    VideoCapture* videoCapture() const { return m_videoCapture; }

    // Kept for the owner; the worker never queues more than the packet it
    // is decoding, which is a queue of one.
    void setBufferMode(BufferMode mode) { m_bufferMode = mode; }
    BufferMode bufferMode() const { return m_bufferMode; }
    void setBufferValue(qint64 value) { m_bufferValue = value; }
    qint64 bufferValue() const { return m_bufferValue; }

    // A blocking open or read is cut after timeoutMs only when interrupting
    // on timeout is on; stop() always cuts it.
    void setInterruptTimeout(qint64 timeoutMs) { m_interruptTimeoutMs = timeoutMs; }
    qint64 interruptTimeout() const { return m_interruptTimeoutMs; }
    void setInterruptOnTimeout(bool on) { m_interruptOnTimeout = on; }
    bool isInterruptOnTimeout() const { return m_interruptOnTimeout; }

    // Passed to avformat_open_input (see the README for the rules).
    void setOptionsForFormat(const QVariantHash& options) { m_formatOptions = options; }
    QVariantHash optionsForFormat() const { return m_formatOptions; }

    // Media files: load() opens synchronously when asynchronous loading is
    // off, else in the worker; with automatic loading on, setFile() loads.
    void setFile(const QString& url);
    QString file() const { return m_file; }
    void setAsyncLoad(bool on) { m_asyncLoad = on; }
    bool isAsyncLoad() const { return m_asyncLoad; }
    void setAutoLoad(bool on) { m_autoLoad = on; }
    bool isAutoLoad() const { return m_autoLoad; }
    bool load();

    bool play(const QString& url);
    bool play();
    // Ends playback and closes the source; returns within the stop bound
    // even when the source is blocked.
    void stop();
    void unload();
    void pause(bool paused = true);
    void togglePause() { pause(!isPaused()); }

    bool isPlaying() const;
    bool isPaused() const;
    bool isLoaded() const;

    // Milliseconds; 0 while unknown.
    qint64 duration() const;
    qint64 position() const;
    void setPosition(qint64 positionMs);

    // The controls of the camera this player opened (DirectShow property
    // numbers, flags 1 auto / 2 manual); null when no camera is loaded. The
    // object stays valid until stop(), unload() or the next play().
    capture::CameraControls* cameraControls();

    // Decoded frames of the current playback.
    quint64 decodedFrames() const;

    // How long stop() waits for the worker, milliseconds.
    static constexpr int kStopBoundMs = 3000;

signals:
    void loaded();
    void started();
    void stopped();
    void paused(bool paused);
    void error(const liveplay::AVError& error);

private:
    void updateSinks();
    void startSession(std::unique_ptr<detail::FrameSource> source, bool playNow);
    void onSessionEvent(const std::shared_ptr<detail::PlaybackSession>& session,
                        const detail::SessionEvent& event);
    std::shared_ptr<detail::InterruptState> newInterruptState() const;

    VideoCapture* m_videoCapture = nullptr;
    QList<VideoRenderer*> m_renderers;
    BufferMode m_bufferMode = BufferPackets;
    qint64 m_bufferValue = 1;
    qint64 m_interruptTimeoutMs = 30000;
    bool m_interruptOnTimeout = true;
    QVariantHash m_formatOptions;
    QString m_file;
    bool m_asyncLoad = true;
    bool m_autoLoad = false;
    bool m_pauseRequested = false;

    std::shared_ptr<detail::PlaybackSession> m_session;
    // Opened by a synchronous load(), handed to the worker by play().
    std::unique_ptr<detail::FrameSource> m_loadedSource;
    std::shared_ptr<detail::InterruptState> m_loadedInterrupt;
    qint64 m_loadedDurationMs = 0;
    std::shared_ptr<capture::CameraControls> m_controls;
    qint64 m_pendingPositionMs = -1;
};

} // namespace liveplay

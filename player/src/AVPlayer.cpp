/*
 * Drives one playback session at a time for the player's owner. Once a URL is set, load() either
 * opens the source right here and keeps it, or starts a session that opens it; play() wakes an
 * unfinished session or starts a new one, handing over the kept source. Session events come back
 * through a handler and become signals, while stop() cuts the handler and announces the end
 * itself. The public calls share m_session and m_loadedSource without a lock, so they belong on
 * the player's thread.
 */
#include "player/AVPlayer.h"

#include "FrameSlot.h"
#include "FrameSource.h"
#include "InterruptState.h"
#include "MediaUrl.h"
#include "PlaybackSession.h"
#include "PlayerLog.h"
#include "player/VideoCapture.h"
#include "player/VideoRenderer.h"

namespace liveplay {

using detail::PlaybackSession;
using detail::SessionEvent;
using detail::lcPlayer;

AVPlayer::AVPlayer(QObject* parent) : QObject(parent)
{
    // Queued connections can only carry an AVError argument once its type is registered under this
    // name.
    qRegisterMetaType<liveplay::AVError>("liveplay::AVError");
    m_videoCapture = new VideoCapture(this);
}

AVPlayer::~AVPlayer()
{
    stop();
}

void AVPlayer::setRenderer(VideoRenderer* renderer)
{
    m_renderers.clear();
    if (renderer)
        m_renderers.append(renderer);
    updateSinks();
}

void AVPlayer::addVideoRenderer(VideoRenderer* renderer)
{
    if (!renderer || m_renderers.contains(renderer))
        return;
    m_renderers.append(renderer);
    updateSinks();
}

void AVPlayer::removeVideoRenderer(VideoRenderer* renderer)
{
    m_renderers.removeAll(renderer);
    updateSinks();
}

void AVPlayer::clearVideoRenderers()
{
    m_renderers.clear();
    updateSinks();
}

// Hands the session the frame slots of the current renderers. Without a session there is nothing
// to update, as startSession() calls this again for the new one.
void AVPlayer::updateSinks()
{
    if (!m_session)
        return;
    std::vector<std::shared_ptr<detail::FrameSlot>> sinks;
    for (VideoRenderer* renderer : qAsConst(m_renderers))
        sinks.push_back(renderer->frameSlot());
    m_session->setSinks(std::move(sinks));
}

std::shared_ptr<detail::InterruptState> AVPlayer::newInterruptState() const
{
    auto state = std::make_shared<detail::InterruptState>();
    state->setTimeout(m_interruptTimeoutMs, m_interruptOnTimeout);
    return state;
}

void AVPlayer::setFile(const QString& url)
{
    // A different URL drops what was loaded or playing; setting the same one again leaves it
    // running.
    if (url != m_file) {
        unload();
        m_file = url;
    }
    if (m_autoLoad && !m_file.isEmpty())
        load();
}

bool AVPlayer::load()
{
    if (m_file.isEmpty())
        return false;
    // Loading twice is harmless: an open source or an unfinished session counts as success and is
    // left alone.
    if (isLoaded() || (m_session && !m_session->isFinished()))
        return true;
    stop();
    const detail::MediaUrl url = detail::parseMediaUrl(m_file);
    if (m_asyncLoad) {
        startSession(nullptr, false);
        return true;
    }
    auto interrupt = newInterruptState();
    std::unique_ptr<detail::FrameSource> source = detail::createFrameSource(url);
    // Filled in beforehand, so that a URL for which no source could be created is reported too; a
    // failing open() replaces it.
    AVError failure(AVError::OpenError, QStringLiteral("invalid media URL \"%1\"").arg(m_file));
    if (source && source->open(detail::SourceConfig{url, m_formatOptions, interrupt.get()}, &failure)) {
        m_loadedSource = std::move(source);
        m_loadedInterrupt = interrupt;
        m_loadedDurationMs = m_loadedSource->durationMs();
        // Queued, so the caller sees load() return before the signal arrives.
        QMetaObject::invokeMethod(this, [this] { emit loaded(); }, Qt::QueuedConnection);
        return true;
    }
    qCWarning(lcPlayer, "%s", qUtf8Printable(failure.string()));
    QMetaObject::invokeMethod(this, [this, failure] { emit error(failure); }, Qt::QueuedConnection);
    return false;
}

bool AVPlayer::play(const QString& url)
{
    setFile(url);
    return play();
}

bool AVPlayer::play()
{
    if (m_file.isEmpty())
        return false;
    // A session begun by an asynchronous load() is told to play here instead of being replaced.
    if (m_session && !m_session->isFinished()) {
        m_session->requestPlay();
        return true;
    }
    if (!detail::parseMediaUrl(m_file).valid) {
        const AVError failure(AVError::OpenError, QStringLiteral("invalid media URL \"%1\"").arg(m_file));
        qCWarning(lcPlayer, "%s", qUtf8Printable(failure.string()));
        QMetaObject::invokeMethod(this, [this, failure] { emit error(failure); }, Qt::QueuedConnection);
        return false;
    }
    // The kept source is null unless a synchronous load() succeeded; the session then opens the
    // URL itself.
    startSession(std::move(m_loadedSource), true);
    return true;
}

void AVPlayer::startSession(std::unique_ptr<detail::FrameSource> source, bool playNow)
{
    if (m_session) {
        // The handler goes first, so that the old session's last events do not reach the player
        // while it is being replaced.
        m_session->clearHandler();
        m_session->stop(kStopBoundMs);
        m_session.reset();
    }
    if (!source)
        m_controls.reset();
    // An opened source holds a raw pointer to the interrupt state it was opened with, so the
    // session must receive that same object and keep it alive.
    auto interrupt = source ? m_loadedInterrupt : newInterruptState();
    m_loadedInterrupt.reset();
    auto session = std::make_shared<PlaybackSession>(detail::parseMediaUrl(m_file), m_formatOptions, interrupt);
    // The session holds the handler, so capturing a shared pointer in it would make the session
    // own itself and never be freed.
    std::weak_ptr<PlaybackSession> weak = session;
    session->setHandler(this, [this, weak](const SessionEvent& event) {
        if (auto s = weak.lock())
            onSessionEvent(s, event);
    });
    m_session = session;
    m_pauseRequested = false;
    updateSinks();
    // A position set between load() and play() is requested before the session starts, then
    // cleared so it applies once.
    if (m_pendingPositionMs >= 0) {
        session->requestSeek(m_pendingPositionMs);
        m_pendingPositionMs = -1;
    }
    session->start(std::move(source), playNow);
}

void AVPlayer::onSessionEvent(const std::shared_ptr<PlaybackSession>& session, const SessionEvent& event)
{
    if (session != m_session)
        return;   // from a playback that was stopped meanwhile
    switch (event.kind) {
    case SessionEvent::Loaded: emit loaded(); break;
    case SessionEvent::Started: emit started(); break;
    case SessionEvent::Ended: emit stopped(); break;
    case SessionEvent::Failed:
        qCWarning(lcPlayer, "%s", qUtf8Printable(event.error.string()));
        emit error(event.error);
        break;
    }
}

void AVPlayer::stop()
{
    m_controls.reset();
    // The source goes before its interrupt state, because closing it may still call back into that
    // state.
    m_loadedSource.reset();
    m_loadedInterrupt.reset();
    m_pendingPositionMs = -1;
    if (!m_session)
        return;
    auto session = std::move(m_session);
    m_session.reset();
    session->clearHandler();
    // Must be read before the session is stopped. With the handler gone no Ended event can arrive,
    // so stopped() is sent from here, and only for a session that had not finished by itself.
    const bool wasActive = !session->isFinished();
    session->stop(kStopBoundMs);
    m_pauseRequested = false;
    if (wasActive)
        QMetaObject::invokeMethod(this, [this] { emit stopped(); }, Qt::QueuedConnection);
}

void AVPlayer::unload()
{
    stop();
    m_loadedDurationMs = 0;
}

void AVPlayer::pause(bool p)
{
    if (!m_session || m_session->isFinished())
        return;
    // paused() is announced only when the state really changes.
    if (m_session->isPaused() == p)
        return;
    m_session->setPaused(p);
    QMetaObject::invokeMethod(this, [this, p] { emit paused(p); }, Qt::QueuedConnection);
}

bool AVPlayer::isPlaying() const
{
    return m_session && m_session->isPlaying();
}

bool AVPlayer::isPaused() const
{
    return m_session && !m_session->isFinished() && m_session->isPaused();
}

bool AVPlayer::isLoaded() const
{
    return m_loadedSource || (m_session && m_session->isLoaded());
}

qint64 AVPlayer::duration() const
{
    // The session's value wins once it is known; until then the length found by a synchronous
    // load() is given.
    if (m_session && m_session->durationMs() > 0)
        return m_session->durationMs();
    return m_loadedDurationMs;
}

qint64 AVPlayer::position() const
{
    if (m_session)
        return m_session->positionMs();
    return m_pendingPositionMs > 0 ? m_pendingPositionMs : 0;
}

void AVPlayer::setPosition(qint64 positionMs)
{
    // With a duration of 10000, a request for 12000 becomes 10000. With an unknown duration 12000
    // is kept, and -5 becomes 0 because the upper bound is then 0 as well.
    const qint64 target = qBound<qint64>(0, positionMs, duration() > 0 ? duration() : positionMs < 0 ? 0 : positionMs);
    if (m_session && !m_session->isFinished()) {
        m_session->requestSeek(target);
        return;
    }
    if (m_loadedSource)
        m_pendingPositionMs = target;
}

capture::CameraControls* AVPlayer::cameraControls()
{
    if (!isLoaded())
        return nullptr;
    // The shared pointer is stored in m_controls so that the raw pointer handed out stays valid
    // after this call.
    if (m_loadedSource)
        m_controls = m_loadedSource->cameraControls();
    else if (m_session)
        m_controls = m_session->cameraControls();
    return m_controls.get();
}

quint64 AVPlayer::decodedFrames() const
{
    return m_session ? m_session->framesDecoded() : 0;
}

} // namespace liveplay

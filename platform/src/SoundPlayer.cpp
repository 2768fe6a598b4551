/*
 * Plays one sound through QSoundEffect, but only when a sound server seems reachable. The
 * constructor checks the source and probes for the server first; if either check fails no effect
 * is created, and the other methods treat that as a failed load. The probe tries to connect to the
 * usual PulseAudio sockets in turn and stops at the first that answers.
 */
#include "platform/SoundPlayer.h"

#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QStringList>
#include <QUrl>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// A server listens on the local socket `path`.
bool socketAnswers(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // The path needs a terminating zero, which the zeroed struct supplies: where sun_path has 108
    // bytes, 107 fit and 108 are refused.
    if (name.isEmpty() || size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // Non-blocking, so a server with a full backlog cannot stall the caller in connect().
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
    // A full backlog still means a server is there.
    const bool answers = result == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return answers;
}

}  // namespace

bool soundServerAnswers()
{
    // This variable may name a server on another machine, so it is believed without a probe.
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return true;
    QStringList sockets;
    if (!qEnvironmentVariableIsEmpty("PULSE_RUNTIME_PATH"))
        sockets << qEnvironmentVariable("PULSE_RUNTIME_PATH") + QStringLiteral("/native");
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        sockets << qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pulse/native");
    else
        sockets << QStringLiteral("/run/user/%1/pulse/native").arg(::getuid());
    sockets << QStringLiteral("/var/run/pulse/native");
    for (const QString &path : sockets)
        if (socketAnswers(path))
            return true;
    return false;
}

SoundPlayer::~SoundPlayer() = default;

struct EffectSoundPlayer::Impl {
    std::unique_ptr<QSoundEffect> effect;
};

EffectSoundPlayer::EffectSoundPlayer(const QString &source) : impl_(std::make_unique<Impl>())
{
    if (source.isEmpty() || !QFileInfo::exists(source) || !soundServerAnswers())
        return;
    // Resource paths need the qrc scheme: ":/a.wav" becomes "qrc:/a.wav".
    const QUrl url = source.startsWith(QLatin1String(":/")) ? QUrl(QStringLiteral("qrc") + source)
                                                            : QUrl::fromLocalFile(QFileInfo(source).absoluteFilePath());
    impl_->effect = std::make_unique<QSoundEffect>();
    impl_->effect->setSource(url);
}

EffectSoundPlayer::~EffectSoundPlayer() = default;

bool EffectSoundPlayer::isLoaded() const
{
    // Loading can go on after the constructor returns; until it ends, isLoaded() and hasFailed()
    // may both be false, and play() returns false without queuing the sound.
    return impl_->effect && impl_->effect->status() == QSoundEffect::Ready;
}

bool EffectSoundPlayer::hasFailed() const
{
    return !impl_->effect || impl_->effect->status() == QSoundEffect::Error;
}

bool EffectSoundPlayer::play()
{
    if (!isLoaded())
        return false;
    impl_->effect->play();
    return true;
}

}  // namespace platform

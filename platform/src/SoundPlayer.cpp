#include "platform/SoundPlayer.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace platform {

SoundPlayer::~SoundPlayer() = default;

struct EffectSoundPlayer::Impl {
    QSoundEffect effect;
    bool sourceExists = false;
};

EffectSoundPlayer::EffectSoundPlayer(const QString &source) : impl_(std::make_unique<Impl>())
{
    impl_->sourceExists = !source.isEmpty() && QFileInfo::exists(source);
    if (!impl_->sourceExists)
        return;
    const QUrl url = source.startsWith(QLatin1String(":/")) ? QUrl(QStringLiteral("qrc") + source)
                                                            : QUrl::fromLocalFile(QFileInfo(source).absoluteFilePath());
    impl_->effect.setSource(url);
}

EffectSoundPlayer::~EffectSoundPlayer() = default;

bool EffectSoundPlayer::isLoaded() const
{
    return impl_->sourceExists && impl_->effect.status() == QSoundEffect::Ready;
}

bool EffectSoundPlayer::hasFailed() const
{
    return !impl_->sourceExists || impl_->effect.status() == QSoundEffect::Error;
}

bool EffectSoundPlayer::play()
{
    if (!isLoaded())
        return false;
    impl_->effect.play();
    return true;
}

}  // namespace platform

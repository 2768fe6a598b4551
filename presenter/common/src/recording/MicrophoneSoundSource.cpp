/*
 * Records PCM from the default input device through Qt and passes it to a callback in whole sample
 * blocks. Starting opens the device and connects its readyRead signal, which then drives the
 * reading; stopping undoes all of it. Stop also runs before each start, after a failed one and on
 * destruction, so it has to cope with a source that is not running.
 */
#include "presenter/MicrophoneSoundSource.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioInput>

namespace recording {

MicrophoneSoundSource::MicrophoneSoundSource(QObject* parent) : QObject(parent) {}

MicrophoneSoundSource::~MicrophoneSoundSource()
{
    stop();
}

bool MicrophoneSoundSource::start(const WAVEFORMATEX& format, Sink sink)
{
    stop();
    if (!sink || format.wFormatTag != WAVE_FORMAT_PCM || format.nChannels == 0 || format.nBlockAlign == 0
        || (format.wBitsPerSample != 8 && format.wBitsPerSample != 16))
        return false;
    QAudioFormat audio;
    audio.setSampleRate(int(format.nSamplesPerSec));
    audio.setChannelCount(format.nChannels);
    audio.setSampleSize(format.wBitsPerSample);
    audio.setCodec(QStringLiteral("audio/pcm"));
    audio.setByteOrder(QAudioFormat::LittleEndian);
    // PCM in WAV form is unsigned at 8 bits and signed at 16.
    audio.setSampleType(format.wBitsPerSample == 8 ? QAudioFormat::UnSignedInt : QAudioFormat::SignedInt);
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultInputDevice();
    if (device.isNull() || !device.isFormatSupported(audio))
        return false;
    input_ = new QAudioInput(device, audio, this);
    device_ = input_->start();
    if (!device_ || input_->error() != QAudio::NoError) {
        stop();
        return false;
    }
    sink_ = std::move(sink);
    blockAlign_ = format.nBlockAlign;
    connect(device_, &QIODevice::readyRead, this, &MicrophoneSoundSource::readAvailable);
    return true;
}

void MicrophoneSoundSource::readAvailable()
{
    if (!device_ || !sink_)
        return;
    rest_.append(device_->readAll());
    // A read may end inside a block. With blockAlign_ 4, 10 bytes deliver 8 and keep 2 for next
    // time.
    const int whole = rest_.size() - rest_.size() % blockAlign_;
    if (whole <= 0)
        return;
    sink_(reinterpret_cast<const uint8_t*>(rest_.constData()), whole);
    rest_.remove(0, whole);
}

void MicrophoneSoundSource::stop()
{
    if (device_)
        disconnect(device_, nullptr, this, nullptr);
    if (input_) {
        input_->stop();
        delete input_;
    }
    input_ = nullptr;
    // The device belongs to the QAudioInput deleted above, so it is just forgotten here.
    device_ = nullptr;
    sink_ = nullptr;
    rest_.clear();
}

}  // namespace recording

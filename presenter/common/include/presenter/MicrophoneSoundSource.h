#pragma once
// The default microphone as a recorder sound source (Qt Multimedia).

#include "presenter/ViewRecorder.h"

#include <QByteArray>
#include <QObject>

class QAudioInput;
class QIODevice;

namespace recording {

class MicrophoneSoundSource : public QObject, public RecordSoundSource {
    Q_OBJECT
public:
    explicit MicrophoneSoundSource(QObject* parent = nullptr);
    ~MicrophoneSoundSource() override;

    // Opens the default input device in the format (PCM, 8-bit unsigned or
    // 16-bit signed little-endian); false without a device that takes it.
    // Blocks arrive on the thread that owns this object.
    bool start(const WAVEFORMATEX& format, Sink sink) override;
    void stop() override;

private:
    void readAvailable();

    QAudioInput* input_ = nullptr;
    QIODevice* device_ = nullptr;
    Sink sink_;
    int blockAlign_ = 1;
    QByteArray rest_;
};

}  // namespace recording

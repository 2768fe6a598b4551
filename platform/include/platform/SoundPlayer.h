#pragma once
// Short sounds such as the shutter click.

#include <QString>

#include <memory>

namespace platform {

class SoundPlayer {
public:
    virtual ~SoundPlayer();
    // Starts the sound without waiting for it; false when nothing can be played.
    virtual bool play() = 0;
};

// Counts plays (tests).
class CountingSoundPlayer : public SoundPlayer {
public:
    bool play() override
    {
        ++plays_;
        return true;
    }
    int plays() const { return plays_; }

private:
    int plays_ = 0;
};

// Whether a sound server may take this program's sounds: the PulseAudio
// server the environment names (PULSE_SERVER), or one answering on a socket
// where a client looks for it (PULSE_RUNTIME_PATH, the runtime folder, the
// system-wide one). PipeWire's PulseAudio server answers there too.
bool soundServerAnswers();

// Plays a WAV file or resource (":/...") through Qt Multimedia's QSoundEffect.
// Needs a running event loop to load; plays are skipped while it loads or when
// the file is missing or no audio output exists. Without a sound server
// (soundServerAnswers) no effect is made at all: Qt's sound client would tell
// the console at each try that it found none.
class EffectSoundPlayer : public SoundPlayer {
public:
    explicit EffectSoundPlayer(const QString &source);
    ~EffectSoundPlayer() override;
    bool play() override;
    bool isLoaded() const;
    bool hasFailed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform

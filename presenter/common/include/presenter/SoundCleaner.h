#pragma once
// The recorder's noise filter: noise suppression (18 dB) and automatic gain
// (level 40000) over 20 ms frames of mono PCM sound, 8-bit unsigned or 16-bit
// signed. Blocks of any length go through; what does not fill a frame waits
// for the next block (flush() hands it back unfiltered).

#include <QByteArray>

#include <cstdint>

struct SpeexPreprocessState_;

namespace recording {

class SoundCleaner {
public:
    // False from isValid() for a format it cannot filter (no samples per
    // second, more than one channel, other sample sizes).
    SoundCleaner(int samplesPerSecond, int channels, int bitsPerSample);
    ~SoundCleaner();
    SoundCleaner(const SoundCleaner&) = delete;
    SoundCleaner& operator=(const SoundCleaner&) = delete;

    bool isValid() const { return state_ != nullptr; }
    // Samples of one frame (20 ms).
    int frameSamples() const { return frameSamples_; }

    // Filters the whole frames of `data` (with what waited from earlier
    // blocks) and returns them; the rest waits.
    QByteArray process(const uint8_t* data, int size);
    // What waits, unfiltered; the cleaner starts empty again.
    QByteArray flush();

private:
    void runFrame(char* frame);

    SpeexPreprocessState_* state_ = nullptr;
    int frameSamples_ = 0;
    int bytesPerSample_ = 0;
    QByteArray waiting_;
};

}  // namespace recording

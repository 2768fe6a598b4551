/*
 * Reduces noise and evens out the level of mono PCM with the Speex preprocessor. Speex works on
 * frames of fixed length, so incoming bytes are collected, whole frames are cleaned and returned,
 * and the remainder waits for the next call or a flush.
 */
#include "presenter/SoundCleaner.h"

#include <speex/speex_preprocess.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace recording {

namespace {

constexpr int kNoiseSuppressDb = -18;
constexpr float kGainLevel = 40000.0f;

}  // namespace

SoundCleaner::SoundCleaner(int samplesPerSecond, int channels, int bitsPerSample)
{
    // Unsupported formats leave state_ null, and process then hands the sound back unchanged.
    if (samplesPerSecond < 50 || channels != 1 || (bitsPerSample != 8 && bitsPerSample != 16))
        return;
    // One frame is 20 ms, 160 samples at 8000 Hz.
    frameSamples_ = samplesPerSecond / 50;
    bytesPerSample_ = bitsPerSample / 8;
    state_ = speex_preprocess_state_init(frameSamples_, samplesPerSecond);
    if (!state_)
        return;
    spx_int32_t on = 1;
    spx_int32_t suppress = kNoiseSuppressDb;
    float level = kGainLevel;
    speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_DENOISE, &on);
    speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_NOISE_SUPPRESS, &suppress);
    speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_AGC, &on);
    speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_AGC_LEVEL, &level);
}

SoundCleaner::~SoundCleaner()
{
    if (state_)
        speex_preprocess_state_destroy(state_);
}

void SoundCleaner::runFrame(char* frame)
{
    if (bytesPerSample_ == 2) {
        // Speex needs aligned 16-bit samples, which a byte pointer does not promise, hence the
        // copy.
        std::vector<spx_int16_t> samples(static_cast<size_t>(frameSamples_));
        std::memcpy(samples.data(), frame, samples.size() * 2);
        speex_preprocess_run(state_, samples.data());
        std::memcpy(frame, samples.data(), samples.size() * 2);
        return;
    }
    // 8-bit sound is unsigned around 128.
    std::vector<spx_int16_t> samples(static_cast<size_t>(frameSamples_));
    auto* bytes = reinterpret_cast<uint8_t*>(frame);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = spx_int16_t((int(bytes[i]) - 128) * 256);
    speex_preprocess_run(state_, samples.data());
    // Adding 128 rounds to the nearest step: 130 became 512 and returns as (512 + 32768 + 128) /
    // 256 = 130. The top value 32767 would give 256, so the clamp is needed.
    for (size_t i = 0; i < samples.size(); ++i)
        bytes[i] = uint8_t(std::clamp((int(samples[i]) + 128 * 256 + 128) / 256, 0, 255));
}

QByteArray SoundCleaner::process(const uint8_t* data, int size)
{
    if (!state_) {
        return data && size > 0 ? QByteArray(reinterpret_cast<const char*>(data), size) : QByteArray();
    }
    if (data && size > 0)
        waiting_.append(reinterpret_cast<const char*>(data), size);
    const int frameBytes = frameSamples_ * bytesPerSample_;
    // Output can be empty or shorter than the input: with 320-byte frames, 700 waiting bytes
    // return 640 and keep 60.
    const int whole = waiting_.size() - waiting_.size() % frameBytes;
    if (whole <= 0)
        return QByteArray();
    QByteArray out = waiting_.left(whole);
    waiting_.remove(0, whole);
    for (int offset = 0; offset < whole; offset += frameBytes)
        runFrame(out.data() + offset);
    return out;
}

// Returns the incomplete last frame as it was recorded, uncleaned, so that no sound is lost at the
// end.
QByteArray SoundCleaner::flush()
{
    QByteArray rest = waiting_;
    waiting_.clear();
    return rest;
}

}  // namespace recording

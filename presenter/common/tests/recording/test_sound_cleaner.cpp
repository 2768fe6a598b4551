// The recorder's noise filter on generated sound: a quiet speech-like signal
// (syllables of a voiced sound) with steady hiss in between.
#include "presenter/SoundCleaner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>
#include <vector>

using recording::SoundCleaner;

namespace {

constexpr int kRate = 11025;
constexpr double kPi = 3.14159265358979323846;

struct Noisy {
    std::vector<double> voice;  // the wanted sound alone
    std::vector<double> mixed;  // with the hiss
};

// Syllables of 0.35 s every 0.7 s: a 140 Hz voice with its harmonics,
// swelling and fading; white hiss throughout. Values in 16-bit units.
Noisy noisySpeech(double seconds, double voiceLevel, double hissLevel)
{
    Noisy out;
    std::mt19937 random(7);
    std::normal_distribution<double> hiss(0.0, hissLevel);
    const int n = int(seconds * kRate);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double inSyllable = std::fmod(t, 0.7);
        double v = 0;
        if (inSyllable < 0.35) {
            const double envelope = std::sin(kPi * inSyllable / 0.35);
            for (int h = 1; h <= 8; ++h)
                v += std::sin(2 * kPi * 140 * h * t + h) / h;
            v *= voiceLevel * envelope;
        }
        out.voice.push_back(v);
        out.mixed.push_back(v + hiss(random));
    }
    return out;
}

// Samples of one part of the syllable cycle (on: inside a syllable's middle,
// off: in the middle of a pause) from `from` seconds on.
double rms(const std::vector<double>& s, double from, bool on)
{
    double sum = 0;
    int count = 0;
    for (size_t i = size_t(from * kRate); i < s.size(); ++i) {
        const double phase = std::fmod(double(i) / kRate, 0.7);
        const bool take = on ? (phase > 0.1 && phase < 0.25) : (phase > 0.45 && phase < 0.6);
        if (take) {
            sum += s[i] * s[i];
            ++count;
        }
    }
    return count ? std::sqrt(sum / count) : 0;
}

std::vector<double> run(SoundCleaner& cleaner, const std::vector<double>& in, int bits)
{
    // Blocks of odd lengths, as a sound device hands them over.
    QByteArray bytes;
    for (double v : in) {
        const int s = int(std::lround(std::clamp(v, -32768.0, 32767.0)));
        if (bits == 16) {
            const int16_t x = int16_t(s);
            bytes.append(reinterpret_cast<const char*>(&x), 2);
        } else {
            bytes.append(char(uint8_t(std::clamp((s + 32768 + 128) / 256, 0, 255))));
        }
    }
    QByteArray out;
    const int block = bits == 16 ? 2 * 333 : 517;
    for (int offset = 0; offset < bytes.size(); offset += block)
        out += cleaner.process(reinterpret_cast<const uint8_t*>(bytes.constData()) + offset,
                               std::min<int>(block, bytes.size() - offset));
    out += cleaner.flush();
    EXPECT_EQ(out.size(), bytes.size());
    std::vector<double> samples;
    if (bits == 16) {
        for (int i = 0; i + 1 < out.size(); i += 2)
            samples.push_back(double(int16_t(uint8_t(out[i]) | (uint8_t(out[i + 1]) << 8))));
    } else {
        for (char c : out)
            samples.push_back((double(uint8_t(c)) - 128) * 256);
    }
    return samples;
}

double decibels(double ratio) { return 20 * std::log10(ratio); }

}  // namespace

TEST(SoundCleaner, FormatsItFilters)
{
    EXPECT_TRUE(SoundCleaner(44100, 1, 16).isValid());
    EXPECT_EQ(SoundCleaner(44100, 1, 16).frameSamples(), 882);
    EXPECT_TRUE(SoundCleaner(11025, 1, 8).isValid());
    EXPECT_FALSE(SoundCleaner(44100, 2, 16).isValid());
    EXPECT_FALSE(SoundCleaner(44100, 1, 24).isValid());
    EXPECT_FALSE(SoundCleaner(0, 1, 16).isValid());
    // What it cannot filter passes unchanged.
    SoundCleaner stereo(44100, 2, 16);
    const uint8_t raw[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(stereo.process(raw, 5), QByteArray(reinterpret_cast<const char*>(raw), 5));
}

// Once the filter has learnt the hiss: the pauses are much quieter, the quiet
// voice louder (automatic gain), for 16-bit and 8-bit sound.
TEST(SoundCleaner, HissIsSuppressedAndAQuietVoiceRaised)
{
    for (int bits : {16, 8}) {
        SCOPED_TRACE(bits);
        const Noisy input = noisySpeech(8.0, 1200.0, 250.0);
        SoundCleaner cleaner(kRate, 1, bits);
        ASSERT_TRUE(cleaner.isValid());
        const std::vector<double> output = run(cleaner, input.mixed, bits);
        ASSERT_EQ(output.size(), input.mixed.size());
        const double hissBefore = rms(input.mixed, 4.0, false), hissAfter = rms(output, 4.0, false);
        const double voiceBefore = rms(input.mixed, 4.0, true), voiceAfter = rms(output, 4.0, true);
        const double snrBefore = decibels(voiceBefore / hissBefore), snrAfter = decibels(voiceAfter / hissAfter);
        std::cout << bits << " bits: hiss " << hissBefore << " -> " << hissAfter << ", voice " << voiceBefore
                  << " -> " << voiceAfter << ", SNR " << snrBefore << " -> " << snrAfter << " dB\n";
        EXPECT_GT(snrAfter, snrBefore + 8.0);
        EXPECT_GT(voiceAfter, voiceBefore * 1.5);
    }
}

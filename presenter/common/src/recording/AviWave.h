#pragma once
// The 44-byte header of a PCM WAV image.

#include "presenter/AviWriter.h"

#include <cstdint>

namespace recording {

struct WaveImage {
    WAVEFORMATEX format{};
    const uint8_t* data = nullptr;  // the sound, inside the image
    int size = 0;                   // its bytes
};

// AVIERR_OK with `out` filled; AVIERR_BADFORMAT for a header that is not a
// plain PCM WAV; AVIERR_BADPARAM when the data chunk is longer than the image.
int32_t readWaveImage(const uint8_t* image, int64_t size, WaveImage& out);

}  // namespace recording

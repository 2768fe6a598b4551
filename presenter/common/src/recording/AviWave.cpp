/*
 * Checks the header of a PCM WAV image in memory and describes its sound without copying it.
 * Fields are put together byte by byte, so neither alignment nor the byte order of the host
 * matters. The output is filled after the last check, so a refused image leaves it untouched.
 */
#include "AviWave.h"

#include <cstring>

namespace recording {

namespace {

constexpr int kHeaderBytes = 44;

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

}  // namespace

int32_t readWaveImage(const uint8_t* image, int64_t size, WaveImage& out)
{
    if (!image || size < kHeaderBytes)
        return AVIERR_BADFORMAT;
    // Fixed offsets work because the format chunk must be 16 bytes long and the data chunk must
    // follow it directly; a WAV with another chunk in between is refused.
    if (std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0
        || std::memcmp(image + 12, "fmt ", 4) != 0 || le32(image + 16) != 16
        || std::memcmp(image + 36, "data", 4) != 0)
        return AVIERR_BADFORMAT;
    WAVEFORMATEX f{};
    f.wFormatTag = le16(image + 20);
    f.nChannels = le16(image + 22);
    f.nSamplesPerSec = le32(image + 24);
    f.nAvgBytesPerSec = le32(image + 28);
    f.nBlockAlign = le16(image + 32);
    f.wBitsPerSample = le16(image + 34);
    f.cbSize = 0;
    if (f.wFormatTag != WAVE_FORMAT_PCM || f.nChannels == 0 || f.nSamplesPerSec == 0
        || (f.wBitsPerSample != 8 && f.wBitsPerSample != 16)
        || f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8)
        return AVIERR_BADFORMAT;
    const uint32_t dataBytes = le32(image + 40);
    if (int64_t(dataBytes) > size - kHeaderBytes || dataBytes > uint32_t(INT32_MAX))
        return AVIERR_BADPARAM;
    out.format = f;
    // The pointer leads into the caller's image, which must outlive the result.
    out.data = image + kHeaderBytes;
    out.size = int(dataBytes);
    return AVIERR_OK;
}

}  // namespace recording

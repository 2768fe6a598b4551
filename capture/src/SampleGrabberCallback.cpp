/*
 * Copies incoming samples into a buffer under a lock, each replacing the one before.
 * SampleGrabberCallback needs setupBuffer() first, as without a positive expectedBytes a sample
 * only reaches the error line; SampleBuffer takes whatever size arrives.
 */
#include "ConsoleLines.h"
#include "capture/CaptureDeviceRecord.h"

#include <cstring>

namespace capture {

void SampleGrabberCallback::onSample(const uint8_t* data, size_t bytes, int width, int height)
{
    if (!data) return;
    lastSampleBytes = int(bytes);
    if (expectedBytes > 0 && bytes == size_t(expectedBytes)) {
        std::lock_guard<std::mutex> guard(lock);
        std::memcpy(latestPixels.data(), data, bytes);
        newFrame = true;
        pollsSinceFrame = 1;
        return;
    }
    // Rows padded to 4 bytes, as bitmaps keep them: take the packed part of each.
    const size_t packed = size_t(frameWidth) * 3;
    // Rounded up to a multiple of 4: a width of 638 has 1914 packed and 1916 padded bytes a row.
    // At 640 both are 1920, and this path is not taken.
    const size_t padded = (packed + 3) & ~size_t(3);
    if (expectedBytes > 0 && width == frameWidth && height == frameHeight && padded != packed &&
        bytes == padded * size_t(frameHeight)) {
        std::lock_guard<std::mutex> guard(lock);
        for (int r = 0; r < frameHeight; ++r)
            std::memcpy(latestPixels.data() + size_t(r) * packed, data + size_t(r) * padded, packed);
        newFrame = true;
        pollsSinceFrame = 1;
        return;
    }
    alwaysLine("ERROR: SampleCB2() - buffer sizes do not match");
}

void SampleGrabberCallback::setupBuffer(int bytes)
{
    // Once bufferReady is set, further calls change nothing.
    if (bufferReady || bytes <= 0) return;
    std::lock_guard<std::mutex> guard(lock);
    expectedBytes = bytes;
    latestPixels.assign(size_t(bytes), 0);
    newFrame = false;
    lastSampleBytes = 0;
    bufferReady = true;
}

void SampleBuffer::onSample(const uint8_t* data, size_t bytes, int w, int h)
{
    if (!data) return;
    std::lock_guard<std::mutex> guard(lock);
    pixels.assign(data, data + bytes);
    width = w;
    height = h;
    filled = true;
}

}  // namespace capture

/*
 * Keeps a copy of the newest frame with its size and counts deliveries; tests hold the mutex while
 * they read the fields during streaming.
 */
#pragma once
// Frame sinks for tests.

#include "capture/DeviceTypes.h"

#include <mutex>
#include <vector>

struct RecordingSink : capture::FrameSink {
    void onSample(const uint8_t* data, size_t bytes, int width, int height) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        last.assign(data, data + bytes);
        lastWidth = width;
        lastHeight = height;
        ++count;
    }
    std::mutex mutex;
    std::vector<uint8_t> last;
    int lastWidth = 0, lastHeight = 0, count = 0;
};

#pragma once
// Frame facts of a JFIF baseline JPEG, read from its headers only.
#include <cstddef>
#include <cstdint>

#include <imaging/Export.h>

struct JpegFrameInfo {
    int width = 0;
    int height = 0;
    int components = 0;
};

// True for data that starts with a JFIF APP0 segment and reaches a baseline
// frame header (SOF0, 8-bit samples) inside the data; every segment must lie
// inside the data.
IMAGING_EXPORT bool readJfifFrameInfo(const uint8_t* data, size_t size, JpegFrameInfo& info);

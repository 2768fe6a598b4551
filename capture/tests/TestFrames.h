#pragma once
// Frames as tests look at them.

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Bottom-up BGR buffer -> top-down cv::Mat.
inline cv::Mat topDown(const std::vector<uint8_t>& bottomUp, int w, int h)
{
    cv::Mat out(h, w, CV_8UC3);
    const size_t row = size_t(w) * 3;
    for (int y = 0; y < h; ++y)
        std::memcpy(out.ptr(y), bottomUp.data() + size_t(h - 1 - y) * row, row);
    return out;
}

// CRC-32 of a PNG chunk's type and data.
inline uint32_t pngChunkCrc(const uint8_t* bytes, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= bytes[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// A small PNG ("png") or JPEG ("jpg") whose header claims width x height: a
// picture bomb of a few hundred bytes.
inline std::vector<uint8_t> pictureClaiming(const char* ext, int width, int height)
{
    std::vector<uint8_t> bytes;
    cv::imencode(std::string(".") + ext, cv::Mat(16, 16, CV_8UC3, cv::Scalar(90, 120, 150)), bytes);
    if (std::string(ext) == "png") {
        // IHDR: length at 8, type at 12, width at 16, height at 20, CRC at 29.
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
        };
        put32(16, uint32_t(width));
        put32(20, uint32_t(height));
        put32(29, pngChunkCrc(bytes.data() + 12, 17));
        return bytes;
    }
    for (size_t at = 2; at + 9 < bytes.size(); ++at)
        if (bytes[at] == 0xFF && bytes[at + 1] == 0xC0) {  // frame header: height, then width
            bytes[at + 5] = uint8_t(height >> 8);
            bytes[at + 6] = uint8_t(height);
            bytes[at + 7] = uint8_t(width >> 8);
            bytes[at + 8] = uint8_t(width);
            return bytes;
        }
    return {};
}

#pragma once
// Fast paths of the interpolating geometry for 24-bit images without alpha:
// fixed-point bilinear samples and separable resampling through float rows.
// They agree with the general per-pixel code to within one level a channel.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rasterfast {

// Weights of a resampling along one axis.
struct Taps {
    std::vector<int32_t> first;  // first source index per destination index
    std::vector<int32_t> count;
    std::vector<float> weights;  // count entries per destination index, normalised
    std::vector<size_t> offset;
};

// 24-bit pixels (blue, green, red), rows rowBytes apart.
struct Plane24 {
    uint8_t* pixels;
    size_t rowBytes;
    int32_t width, height;
};

// Bilinear sample at index position (x, y) when both taps of each axis lie inside;
// false (and nothing written) otherwise. Weights are in 1/2048 steps.
inline bool bilinearInside(const Plane24& s, float x, float y, uint8_t* out)
{
    const float fx = std::floor(x), fy = std::floor(y);
    if (!(fx >= 0.0f && fy >= 0.0f && fx < float(s.width - 1) && fy < float(s.height - 1)))
        return false;
    const int32_t x0 = int32_t(fx), y0 = int32_t(fy);
    const uint32_t ax = uint32_t((x - fx) * 2048.0f + 0.5f), ay = uint32_t((y - fy) * 2048.0f + 0.5f);
    const uint8_t* p = s.pixels + size_t(y0) * s.rowBytes + size_t(x0) * 3;
    const uint8_t* q = p + s.rowBytes;
    for (int c = 0; c < 3; ++c) {
        const uint32_t top = (2048 - ax) * p[c] + ax * p[c + 3];
        const uint32_t bottom = (2048 - ax) * q[c] + ax * q[c + 3];
        out[c] = uint8_t(((2048 - ay) * top + ay * bottom + (1u << 21)) >> 22);
    }
    return true;
}

// Resamples src into dst (nw x nh) with the weights tx along rows and ty along
// columns. Shrinking rows runs the column pass first, otherwise the row pass.
// False when the intermediate rows would not fit maxBytes.
bool separable24(const Plane24& src, const Plane24& dst, const Taps& tx, const Taps& ty, size_t maxBytes);

} // namespace rasterfast

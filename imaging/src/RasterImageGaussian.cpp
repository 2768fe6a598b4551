// Gaussian blur building blocks: kernel, weight table and line convolution.
#include <imaging/RasterImage.h>

#include <algorithm>
#include <cmath>

// Supplies the steps of a one-dimensional Gaussian blur. gaussianKernel fills normalised weights
// and returns their count, or 0 when it refuses; gaussianWeightTable multiplies each weight by all
// 256 byte values; convolveLine then only adds up table entries. The table needs 256 doubles per
// weight, and the same length must go to both later steps.
int RasterImage::gaussianKernel(float sigma, double* kernel, int capacity)
{
    if (!kernel || !(sigma > 0.0f) || !(sigma < 1.0e6f))
        return 0;
    // Three sigmas each side hold nearly all the weight: sigma 1 gives radius 3 and length 7.
    const int radius = std::max(1, int(std::ceil(3.0f * sigma)));
    const int length = 2 * radius + 1;
    if (capacity < length)
        return 0;
    double total = 0.0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = std::exp(-double(i) * double(i) / (2.0 * double(sigma) * double(sigma)));
        total += kernel[i + radius];
    }
    // Weights that sum to 1 keep flat areas at their brightness despite the cut-off tails.
    for (int i = 0; i < length; ++i)
        kernel[i] /= total;
    return length;
}

bool RasterImage::gaussianWeightTable(const double* kernel, int length, double* table)
{
    if (!kernel || !table || length < 1)
        return false;
    for (int i = 0; i < length; ++i)
        for (int v = 0; v < 256; ++v)
            table[size_t(i) * 256 + size_t(v)] = kernel[i] * v;
    return true;
}

// Source and destination must differ, because later positions still read earlier source bytes.
// step is the distance in bytes between samples, so 3 walks one channel of 24-bit pixels.
bool RasterImage::convolveLine(const double* table, int length, const uint8_t* src, uint8_t* dst, uint32_t count,
                               uint32_t step)
{
    if (!table || !src || !dst || src == dst || length < 1 || (length & 1) == 0 || count == 0 || step == 0)
        return false;
    const int64_t radius = length / 2, last = int64_t(count) - 1;
    for (int64_t x = 0; x <= last; ++x) {
        double sum = 0.0;
        for (int64_t i = -radius; i <= radius; ++i) {
            // Beyond either end the line repeats its last sample.
            const int64_t at = std::clamp<int64_t>(x + i, 0, last);
            sum += table[size_t(i + radius) * 256 + src[size_t(at) * step]];
        }
        dst[size_t(x) * step] = uint8_t(std::clamp(std::floor(sum + 0.5), 0.0, 255.0));
    }
    return true;
}

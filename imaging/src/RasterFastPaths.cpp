#include "RasterFastPaths.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rasterfast {

namespace {

// The loops below run along a row, so the compiler widens them; the AVX2 clone is
// picked at run time where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) \
    && !defined(__SANITIZE_THREAD__)
#define RASTER_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define RASTER_CLONES
#endif

RASTER_CLONES void toFloats(const uint8_t* __restrict in, float* __restrict out, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = float(in[i]);
}

RASTER_CLONES void scaleBytes(float* __restrict acc, const uint8_t* __restrict in, float w, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        acc[i] = w * float(in[i]);
}

RASTER_CLONES void addBytes(float* __restrict acc, const uint8_t* __restrict in, float w, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        acc[i] += w * float(in[i]);
}

RASTER_CLONES void scaleFloats(float* __restrict acc, const float* __restrict in, float w, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        acc[i] = w * in[i];
}

RASTER_CLONES void addFloats(float* __restrict acc, const float* __restrict in, float w, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        acc[i] += w * in[i];
}

// Rounded to the nearest level, clamped to 0..255.
void toBytes(const float* in, uint8_t* out, size_t n)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
    auto level = [&](const float* p) {
        return _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(p), lo), hi), half));
    };
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_packs_epi32(level(in + i), level(in + i + 4));
        const __m128i b = _mm_packs_epi32(level(in + i + 8), level(in + i + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < n; ++i) {
        const float low = in[i] > 0.0f ? in[i] : 0.0f;
        const float v = low < 255.0f ? low : 255.0f;
        out[i] = uint8_t(int32_t(v + 0.5f));
    }
}

// One row of blue, green, red floats through the row weights.
void rowPass(const float* in, float* out, const Taps& t, int32_t n)
{
    for (int32_t d = 0; d < n; ++d, out += 3) {
        const float* w = &t.weights[t.offset[size_t(d)]];
        const float* p = in + size_t(t.first[size_t(d)]) * 3;
        float b = 0.0f, g = 0.0f, r = 0.0f;
        for (int32_t k = 0, m = t.count[size_t(d)]; k < m; ++k, p += 3) {
            b += w[k] * p[0];
            g += w[k] * p[1];
            r += w[k] * p[2];
        }
        out[0] = b;
        out[1] = g;
        out[2] = r;
    }
}

} // namespace

bool separable24(const Plane24& src, const Plane24& dst, const Taps& tx, const Taps& ty, size_t maxBytes)
{
    const size_t srcFloats = size_t(src.width) * 3, dstFloats = size_t(dst.width) * 3;
    if (dst.height < src.height) {
        // Columns first: each output row mixes a few source rows, then the row weights.
        std::vector<float> acc(srcFloats), line(dstFloats);
        for (int32_t d = 0; d < dst.height; ++d) {
            const float* w = &ty.weights[ty.offset[size_t(d)]];
            const int32_t first = ty.first[size_t(d)];
            scaleBytes(acc.data(), src.pixels + size_t(first) * src.rowBytes, w[0], srcFloats);
            for (int32_t k = 1; k < ty.count[size_t(d)]; ++k)
                addBytes(acc.data(), src.pixels + size_t(first + k) * src.rowBytes, w[k], srcFloats);
            rowPass(acc.data(), line.data(), tx, dst.width);
            toBytes(line.data(), dst.pixels + size_t(d) * dst.rowBytes, dstFloats);
        }
        return true;
    }
    // Rows first. Each output row needs a few consecutive source rows, in an order that
    // only moves down, so the converted rows are kept in a ring of that many.
    int32_t span = 1;
    for (int32_t c : ty.count)
        span = std::max(span, c);
    if (size_t(span) > maxBytes / sizeof(float) / dstFloats)
        return false;
    std::vector<float> in(srcFloats), ring(size_t(span) * dstFloats), acc(dstFloats);
    std::vector<int32_t> held(size_t(span), -1);  // source row in each ring slot
    auto rowOf = [&](int32_t y) {
        float* slot = &ring[size_t(y % span) * dstFloats];
        if (held[size_t(y % span)] != y) {
            toFloats(src.pixels + size_t(y) * src.rowBytes, in.data(), srcFloats);
            rowPass(in.data(), slot, tx, dst.width);
            held[size_t(y % span)] = y;
        }
        return slot;
    };
    for (int32_t d = 0; d < dst.height; ++d) {
        const float* w = &ty.weights[ty.offset[size_t(d)]];
        const int32_t first = ty.first[size_t(d)];
        scaleFloats(acc.data(), rowOf(first), w[0], dstFloats);
        for (int32_t k = 1; k < ty.count[size_t(d)]; ++k)
            addFloats(acc.data(), rowOf(first + k), w[k], dstFloats);
        toBytes(acc.data(), dst.pixels + size_t(d) * dst.rowBytes, dstFloats);
    }
    return true;
}

} // namespace rasterfast

/*
 * Computes resampling filter weights: each function maps a signed distance t from the filter
 * centre to a weight and keeps no state. The two cubics share generalCubic, while lanczos and
 * blackman window sinc to three units on either side. sinc, bessel and gaussian have no cutoff, so
 * a caller has to bound the sampling window itself.
 */
#include <imaging/RasterKernels.h>

#include <cmath>

namespace rasterkernels {

namespace {
constexpr float kPi = 3.14159265358979f;
}

float linear(float t)
{
    t = std::fabs(t);
    return t < 1.0f ? 1.0f - t : 0.0f;
}

// Both pieces reach 0 at |t| = 1 for whatever a is given, so the curve has no jump there; a sets
// the depth of the negative lobe between 1 and 2.
float generalCubic(float t, float a)
{
    t = std::fabs(t);
    if (t < 1.0f)
        return ((a + 2.0f) * t - (a + 3.0f)) * t * t + 1.0f;
    if (t < 2.0f)
        return ((a * t - 5.0f * a) * t + 8.0f * a) * t - 4.0f * a;
    return 0.0f;
}

float cubic(float t)
{
    return generalCubic(t, -1.0f);
}

float catmullRom(float t)
{
    return generalCubic(t, -0.5f);
}

float mitchell(float t)
{
    const float b = 1.0f / 3.0f, c = 1.0f / 3.0f;
    t = std::fabs(t);
    if (t < 1.0f)
        return ((12.0f - 9.0f * b - 6.0f * c) * t * t * t + (-18.0f + 12.0f * b + 6.0f * c) * t * t
                + (6.0f - 2.0f * b))
            / 6.0f;
    if (t < 2.0f)
        return ((-b - 6.0f * c) * t * t * t + (6.0f * b + 30.0f * c) * t * t + (-12.0f * b - 48.0f * c) * t
                + (8.0f * b + 24.0f * c))
            / 6.0f;
    return 0.0f;
}

float sinc(float t)
{
    if (t == 0.0f)
        return 1.0f;
    const float x = kPi * t;
    return std::sin(x) / x;
}

float lanczos(float t)
{
    return std::fabs(t) < 3.0f ? sinc(t) * sinc(t / 3.0f) : 0.0f;
}

float box(float t)
{
    // Half-open, so a sample midway between two centres counts once: 0.5 gives 1 and -0.5 gives 0.
    return (t > -0.5f && t <= 0.5f) ? 1.0f : 0.0f;
}

float hermite(float t)
{
    t = std::fabs(t);
    return t < 1.0f ? (2.0f * t - 3.0f) * t * t + 1.0f : 0.0f;
}

float blackman(float t)
{
    const float n = 3.0f;
    if (std::fabs(t) >= n)
        return 0.0f;
    const float w = 0.42f + 0.5f * std::cos(kPi * t / n) + 0.08f * std::cos(2.0f * kPi * t / n);
    return w * sinc(t);
}

float bessel(float t)
{
    // The limit of the quotient below, which would be 0/0 here.
    if (t == 0.0f)
        return kPi / 4.0f;
    return float(std::cyl_bessel_j(1.0, double(std::fabs(kPi * t)))) / (2.0f * std::fabs(t));
}

float gaussian(float t)
{
    return std::exp(-2.0f * t * t) * std::sqrt(2.0f / kPi);
}

float quadratic(float t)
{
    t = std::fabs(t);
    if (t < 0.5f)
        return 0.75f - t * t;
    if (t < 1.5f) {
        const float u = t - 1.5f;
        return 0.5f * u * u;
    }
    return 0.0f;
}

} // namespace rasterkernels

namespace rasterkernels {

float bSpline(float t)
{
    t = std::fabs(t);
    if (t < 1.0f)
        return (3.0f * t * t * t - 6.0f * t * t + 4.0f) / 6.0f;
    if (t < 2.0f) {
        const float u = 2.0f - t;
        return u * u * u / 6.0f;
    }
    return 0.0f;
}

float hermiteScaled(float t)
{
    return 0.92f * hermite(t);
}

} // namespace rasterkernels

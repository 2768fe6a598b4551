// Single-precision helpers and float point / rectangle records.
#include <imaging/RasterMath.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rastermath {

float floorF(float value) { return std::floor(value); }
float sqrtF(float value) { return std::sqrt(value); }
// Clamping keeps a cosine that rounding pushed to 1.0000001 from producing NaN. A NaN argument
// fails both comparisons, ends up as -1 and returns pi.
float acosF(float value) { return std::acos(std::min(1.0f, std::max(-1.0f, value))); }
float cosF(float value) { return std::cos(value); }
float sinF(float value) { return std::sin(value); }
float expF(float value) { return std::exp(value); }

float fmodF(float numerator, float denominator)
{
    if (denominator == 0.0f)
        return 0.0f;
    return std::fmod(numerator, denominator);
}

// Truncates toward zero, so -7 / 2 gives quotient -3 and remainder -1. Both fields are zeroed
// before the divisor is checked, so a failed division leaves zeros in a non-null result.
bool divideLong(int64_t numerator, int64_t denominator, LongDivision* result)
{
    if (!result)
        return false;
    result->quotient = 0;
    result->remainder = 0;
    // The minimum divided by -1 does not fit in int64_t and would overflow.
    if (denominator == 0 || (numerator == std::numeric_limits<int64_t>::min() && denominator == -1))
        return false;
    result->quotient = numerator / denominator;
    result->remainder = numerator % denominator;
    return true;
}

int32_t absolute(int32_t value)
{
    // Negating INT32_MIN would overflow, so the result saturates at INT32_MAX.
    if (value == std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::max();
    return value < 0 ? -value : value;
}

float powerInt(float base, int32_t exponent)
{
    // Work on the magnitude in 64 bits so that INT32_MIN has a counterpart.
    uint64_t n = exponent < 0 ? uint64_t(-int64_t(exponent)) : uint64_t(exponent);
    float result = 1.0f;
    float factor = base;
    // Square and multiply over the bits of n: for 3 to the 5th (binary 101), result takes 3, skips
    // 9, then takes 81, giving 243. Exponent 0 gives 1.
    while (n) {
        if (n & 1u)
            result *= factor;
        factor *= factor;
        n >>= 1;
    }
    return exponent < 0 ? 1.0f / result : result;
}

float FloatPoint::distance(const FloatPoint& other) const
{
    const float dx = x - other.x;
    const float dy = y - other.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Sorts the corners, so opposite corners may be passed in either order.
void FloatRect::set(float x1, float y1, float x2, float y2)
{
    lower.set(std::min(x1, x2), std::min(y1, y2));
    upper.set(std::max(x1, x2), std::max(y1, y2));
}

FloatPoint FloatRect::centre() const
{
    return FloatPoint((lower.x + upper.x) * 0.5f, (lower.y + upper.y) * 0.5f);
}

FloatRect FloatRect::intersection(const FloatRect& other) const
{
    const float x1 = std::max(lower.x, other.lower.x);
    const float y1 = std::max(lower.y, other.lower.y);
    const float x2 = std::min(upper.x, other.upper.x);
    const float y2 = std::min(upper.y, other.upper.y);
    // Rectangles that merely touch pass this test and give a result of zero width or height.
    if (x1 > x2 || y1 > y2)
        return FloatRect();
    FloatRect r;
    r.lower.set(x1, y1);
    r.upper.set(x2, y2);
    return r;
}

} // namespace rastermath

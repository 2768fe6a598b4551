#pragma once
// Single-precision arithmetic helpers and float point / rectangle records used by
// the raster operations.
#include <cstdint>

namespace rastermath {

float floorF(float value);
float sqrtF(float value);
// Arguments outside [-1, 1] are clamped, so the result is never NaN for a rounding slip.
float acosF(float value);
float cosF(float value);
float sinF(float value);
float expF(float value);
// Remainder of numerator / denominator with the numerator's sign; 0 for a zero denominator.
float fmodF(float numerator, float denominator);

struct LongDivision {
    int64_t quotient;
    int64_t remainder;
};
// Quotient truncated toward zero and the remainder with the numerator's sign. False (and
// both zero) for a zero denominator, or for INT64_MIN / -1, whose quotient does not fit.
bool divideLong(int64_t numerator, int64_t denominator, LongDivision* result);

// |value|; INT32_MIN, which has no positive counterpart, gives INT32_MAX.
int32_t absolute(int32_t value);
// base^exponent by repeated squaring; a negative exponent gives 1 / base^-exponent.
float powerInt(float base, int32_t exponent);

struct FloatPoint {
    float x = 0.0f;
    float y = 0.0f;

    FloatPoint() = default;
    FloatPoint(float px, float py) : x(px), y(py) {}
    void clear() { x = y = 0.0f; }
    void set(float px, float py) { x = px; y = py; }
    void copyFrom(const FloatPoint& other) { x = other.x; y = other.y; }
    float distance(const FloatPoint& other) const;
    bool operator==(const FloatPoint& other) const { return x == other.x && y == other.y; }
};

// Axis-parallel rectangle from its lower corner (smallest x and y) to its upper corner.
struct FloatRect {
    FloatPoint lower;
    FloatPoint upper;

    FloatRect() = default;
    // Any two opposite corners; they are sorted so that lower <= upper.
    FloatRect(float x1, float y1, float x2, float y2) { set(x1, y1, x2, y2); }
    void set(float x1, float y1, float x2, float y2);
    void copyFrom(const FloatRect& other) { lower = other.lower; upper = other.upper; }
    float width() const { return upper.x - lower.x; }
    float height() const { return upper.y - lower.y; }
    float area() const { return width() * height(); }
    FloatPoint centre() const;
    bool isEmpty() const { return width() <= 0.0f || height() <= 0.0f; }
    // The common part; an all-zero rectangle when the two do not overlap (touching edges
    // give a rectangle of zero width or height at the shared edge).
    FloatRect intersection(const FloatRect& other) const;
    bool operator==(const FloatRect& other) const { return lower == other.lower && upper == other.upper; }
};

} // namespace rastermath

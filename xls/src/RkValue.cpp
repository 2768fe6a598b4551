/*
 * Packs numbers into the 32-bit RK form of BIFF cells and unpacks them. Bit 0 of an RK says that
 * the value was multiplied by 100, bit 1 that the upper 30 bits are a signed integer and not the
 * top of a double. The encoder for doubles accepts a candidate only if decodeRk() gives back the
 * same bits and a non-integer cell, so packing changes neither the value nor the kind of cell.
 */
#include "xls/RkValue.h"

#include <cmath>
#include <cstring>

namespace xls {

namespace {
double floatForm(uint32_t rk)
{
    const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

bool toFloatForm(double y, uint32_t& rk)
{
    uint64_t bits;
    std::memcpy(&bits, &y, 8);
    if (bits & 0x3FFFFFFFFull) return false; // the low 34 bits do not fit
    rk = uint32_t(bits >> 32);
    return true;
}

// Compares bits, so 0.0 and -0.0 count as different.
bool sameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool readsBackAs(uint32_t rk, double x)
{
    const RkCell c = decodeRk(rk);
    return !c.isInteger && sameDouble(c.doubleValue, x);
}
} // namespace

RkCell decodeRk(uint32_t rk)
{
    RkCell c{false, 0, 0.0};
    const bool div100 = (rk & 1) != 0;
    if (rk & 2) {
        // The two flag bits are cleared first, so the division by 4 is exact and keeps the sign.
        // With bit 0 set, 12345 gives the double 123.45, while 500 gives the integer 5.
        const int32_t v = int32_t(rk & 0xFFFFFFFCu) / 4;
        if (div100 && v % 100 != 0) {
            c.doubleValue = double(v) / 100.0;
        } else {
            c.isInteger = true;
            c.intValue = div100 ? v / 100 : v;
            c.doubleValue = double(c.intValue);
        }
        return c;
    }
    const double d = floatForm(rk);
    c.doubleValue = div100 ? d / 100.0 : d;
    return c;
}

double rkToDouble(uint32_t rk)
{
    return decodeRk(rk).doubleValue;
}

bool encodeRkInteger(int32_t value, uint32_t& rk)
{
    // The limits of a signed 30-bit integer, which is what remains beside the two flag bits.
    if (value < -(1 << 29) || value > (1 << 29) - 1) return false;
    rk = (uint32_t(value) << 2) | 2u;
    return true;
}

bool encodeRkDouble(double x, uint32_t& rk)
{
    if (!std::isfinite(x)) return false;
    uint32_t candidate = 0;
    auto tryPlain = [&]() { return toFloatForm(x, candidate) && readsBackAs(candidate, x); };
    const double scaled = std::nearbyint(x * 100.0);
    auto tryScaled = [&]() {
        return std::fabs(scaled) < 9.0e15 && toFloatForm(scaled, candidate) &&
               readsBackAs(candidate |= 1u, x);
    };
    auto tryScaledFraction = [&]() {
        const double y = x * 100.0;
        return y != scaled && toFloatForm(y, candidate) && readsBackAs(candidate |= 1u, x);
    };
    auto tryScaledInteger = [&]() {
        if (!(std::fabs(scaled) < double(1 << 29))) return false;
        const int32_t r = int32_t(scaled);
        if (r % 100 == 0) return false; // would read back as an integer cell
        // 12345.67 gets here: neither it nor 1234567.0 fits the float form, so 1234567 is stored
        // as an integer with both flags set.
        candidate = (uint32_t(r) << 2) | 3u;
        return readsBackAs(candidate, x);
    };
    // Values with hundredths prefer the scaled form.
    const bool hundredths = std::trunc(x) * 100.0 != std::trunc(x * 100.0);
    const bool found = hundredths ? (tryScaled() || tryPlain() || tryScaledInteger() || tryScaledFraction())
                                  : (tryPlain() || tryScaled() || tryScaledInteger() || tryScaledFraction());
    if (found) rk = candidate;
    return found;
}

} // namespace xls

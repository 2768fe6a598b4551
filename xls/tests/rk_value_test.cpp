/*
 * Checks the conversion between numbers and RK values, the 32-bit form that keeps either a 30-bit
 * integer or the top 30 bits of a double, optionally divided by 100. Fixed tables cover decoding
 * and encoding, and a final test compares the encoder with a slow reference that tries the forms
 * one by one.
 */
#include "xls/RkValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace xls;

namespace {
// Compares bits, not values, because == would take -0.0 and 0.0 as equal.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Plain reference: try every RK form and keep one that reads back exactly as a double.
bool referenceEncodable(double x)
{
    // `hi` is bit 0 of the RK value, which means "divide by 100".
    for (uint64_t hi = 0; hi < 2; ++hi) {
        // Float forms.
        for (double y : {x, x * 100.0, std::nearbyint(x * 100.0)}) {
            uint64_t bits;
            std::memcpy(&bits, &y, 8);
            // The low 34 bits of the double must be zero, since RK keeps the top 30. The lowest
            // two bits of the upper word are then free for the flags.
            if ((bits & 0x3FFFFFFFFull) == 0) {
                const uint32_t rk = uint32_t(bits >> 32) | uint32_t(hi);
                const RkCell c = decodeRk(rk);
                // A form that decodes as an integer does not count, because the value would come
                // back with another type.
                if (!c.isInteger && same(c.doubleValue, x)) return true;
            }
        }
        // Integer forms.
        const double r = std::nearbyint(hi ? x * 100.0 : x);
        if (std::fabs(r) < 536870912.0) {
            const uint32_t rk = (uint32_t(int32_t(r)) << 2) | 2u | uint32_t(hi);
            const RkCell c = decodeRk(rk);
            if (!c.isInteger && same(c.doubleValue, x)) return true;
        }
    }
    return false;
}
} // namespace

TEST(RkValue, DecodesEveryForm)
{
    struct Case {
        uint32_t rk;
        bool isInteger;
        double value;
    };
    // An integer form is the number shifted left by two with bit 1 set: 5 gives 22. With bit 0 as
    // well, 200 becomes the integer 2 but 150 the double 1.5. The float form stays a double even
    // for 3.0.
    const Case cases[] = {
        {(5u << 2) | 2, true, 5},
        {(uint32_t(-7) << 2) | 2, true, -7},
        {(150u << 2) | 3, false, 1.5},   // 150 / 100 is not an integer
        {(123u << 2) | 3, false, 1.23},  // reads back as the decimal 1.23
        {(200u << 2) | 3, true, 2},
        {(uint32_t(-150) << 2) | 3, false, -1.5},
        {(10u << 2) | 3, false, 0.1},
        {0x3FF80000u, false, 1.5},
        {0x406F4001u, false, 2.5},       // 250.0 divided by 100
        {0x40080000u, false, 3.0},
    };
    for (const Case& c : cases) {
        const RkCell v = decodeRk(c.rk);
        EXPECT_EQ(v.isInteger, c.isInteger) << c.value;
        if (c.isInteger) {
            EXPECT_EQ(v.intValue, int32_t(c.value));
        }
        // doubleValue must be filled in for integers too, not just intValue.
        EXPECT_TRUE(same(v.doubleValue, c.value)) << c.value << " got " << v.doubleValue;
    }
}

TEST(RkValue, EncodesIntegersOnlyInThe30BitRange)
{
    uint32_t rk = 0;
    EXPECT_TRUE(encodeRkInteger(1, rk));
    EXPECT_EQ(rk, 6u);
    EXPECT_TRUE(encodeRkInteger(5, rk));
    EXPECT_EQ(rk, 22u);
    // The limits are those of a signed 30-bit number: -2^29 to 2^29 - 1.
    EXPECT_TRUE(encodeRkInteger((1 << 29) - 1, rk));
    EXPECT_EQ(decodeRk(rk).intValue, (1 << 29) - 1);
    EXPECT_TRUE(encodeRkInteger(-(1 << 29), rk));
    EXPECT_EQ(decodeRk(rk).intValue, -(1 << 29));
    EXPECT_FALSE(encodeRkInteger(1 << 29, rk));
    EXPECT_FALSE(encodeRkInteger(-(1 << 29) - 1, rk));
    EXPECT_FALSE(encodeRkInteger(2147483647, rk));
}

TEST(RkValue, EncodesDoublesOnlyWhenExact)
{
    struct Case {
        double x;
        bool rk;
        uint32_t expected; // 0: any form
    };
    // 2.5 would fit the plain float form, yet the form with 250.0 and the divide bit is expected.
    // -0.0 needs a float form, as an integer has no sign for zero.
    const Case cases[] = {
        {2.5, true, 0x406F4001u}, {3.0, true, 0x40080000u}, {1.5, true, 0}, {1.23, true, 0},
        {0.123, false, 0},        {1e-5, false, 0},         {0.00005, false, 0}, {300000.5, true, 0},
        {-2.75, true, 0},         {123456.78, true, 0},     {0.1, true, 0},      {1e300, false, 0},
        {-0.0, true, 0x80000000u},
    };
    for (const Case& c : cases) {
        uint32_t rk = 0;
        ASSERT_EQ(encodeRkDouble(c.x, rk), c.rk) << c.x;
        if (!c.rk) continue;
        if (c.expected) {
            EXPECT_EQ(rk, c.expected) << c.x;
        }
        const RkCell v = decodeRk(rk);
        EXPECT_FALSE(v.isInteger) << c.x;
        EXPECT_TRUE(same(v.doubleValue, c.x)) << c.x;
    }
    uint32_t rk;
    EXPECT_FALSE(encodeRkDouble(std::nan(""), rk));
    EXPECT_FALSE(encodeRkDouble(INFINITY, rk));
}

TEST(RkValue, AgreesWithTheReferenceOnManyValues)
{
    // The fixed seed gives the same values in each run, so a failure can be repeated.
    std::mt19937_64 gen(1234);
    std::uniform_int_distribution<int64_t> cents(-2000000000LL, 2000000000LL);
    std::uniform_int_distribution<uint64_t> bits;
    for (int i = 0; i < 200000; ++i) {
        double x;
        switch (i % 4) {
        case 0: x = double(cents(gen)) / 100.0; break;
        case 1: x = double(cents(gen) % 1000000); break;
        // Random bit patterns reach extreme exponents, but also NaN and infinity, which are
        // skipped below.
        case 2: { uint64_t b = bits(gen); std::memcpy(&x, &b, 8); break; }
        default: x = double(cents(gen)) / 1000.0; break;
        }
        if (!std::isfinite(x)) continue;
        uint32_t rk = 0;
        const bool ours = encodeRkDouble(x, rk);
        ASSERT_EQ(ours, referenceEncodable(x)) << std::hexfloat << x;
        if (ours) {
            ASSERT_TRUE(same(rkToDouble(rk), x)) << x;
        }
    }
}

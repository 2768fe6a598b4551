/*
 * Checks the small maths helpers with tables of known results, then with the inputs where plain
 * C++ would give NaN, overflow or divide by zero. The helpers are expected to return a defined
 * value or report failure in those cases. The last test covers points and rectangles, whose
 * corners may be given in any order.
 */
#include <imaging/RasterMath.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace rastermath;

TEST(RasterMath, SinglePrecisionWrappers)
{
    struct Case { float got; float want; };
    // Arguments outside -1 to 1 are clamped before the arc cosine, so -2 gives pi, and a remainder
    // by zero gives 0. The standard functions return NaN for both.
    const Case cases[] = {
        {floorF(-1.5f), -2.0f}, {floorF(2.99f), 2.0f},   {sqrtF(2.25f), 1.5f},
        {acosF(1.0f), 0.0f},    {acosF(1.0000001f), 0.0f}, {acosF(-2.0f), float(M_PI)},
        {cosF(0.0f), 1.0f},     {sinF(float(M_PI / 2)), 1.0f}, {expF(0.0f), 1.0f},
        {fmodF(7.5f, 2.0f), 1.5f}, {fmodF(-7.5f, 2.0f), -1.5f}, {fmodF(3.0f, 0.0f), 0.0f},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_NEAR(cases[i].got, cases[i].want, 1e-6f) << "case " << i;
    EXPECT_FALSE(std::isnan(acosF(1.0000001f)));
}

TEST(RasterMath, LongDivisionAndAbsolute)
{
    struct Case { int64_t n, d, q, r; bool ok; };
    // Quotients round towards zero and the remainder takes the sign of the dividend: -17 = -3 x 5
    // - 2. The smallest int64_t divided by -1 does not fit and must be refused.
    const Case cases[] = {
        {17, 5, 3, 2, true},   {-17, 5, -3, -2, true}, {17, -5, -3, 2, true},
        {0, 3, 0, 0, true},    {5, 0, 0, 0, false},
        {std::numeric_limits<int64_t>::min(), -1, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Starting from 99 shows that a failed division also writes zeros to the result.
        LongDivision r{99, 99};
        EXPECT_EQ(divideLong(c.n, c.d, &r), c.ok) << c.n << "/" << c.d;
        EXPECT_EQ(r.quotient, c.q);
        EXPECT_EQ(r.remainder, c.r);
    }
    EXPECT_FALSE(divideLong(1, 1, nullptr));
    EXPECT_EQ(absolute(-7), 7);
    EXPECT_EQ(absolute(7), 7);
    // The true value, 2147483648, is one too large for int32_t, so the largest value is returned.
    EXPECT_EQ(absolute(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::max());
}

TEST(RasterMath, IntegerPowerMatchesRepeatedMultiplication)
{
    for (float base : {2.0f, -1.5f, 0.5f, 3.0f})
        for (int e = -6; e <= 9; ++e) {
            double want = 1.0;
            for (int k = 0; k < std::abs(e); ++k)
                want *= base;
            if (e < 0)
                want = 1.0 / want;
            EXPECT_NEAR(powerInt(base, e), want, std::fabs(want) * 1e-6) << base << "^" << e;
        }
    EXPECT_EQ(powerInt(0.0f, 0), 1.0f);
    // This exponent cannot be negated within int32_t.
    EXPECT_EQ(powerInt(1.0f, std::numeric_limits<int32_t>::min()), 1.0f);
}

TEST(RasterMath, PointsAndRectangles)
{
    FloatPoint p(3.0f, 4.0f);
    EXPECT_FLOAT_EQ(p.distance(FloatPoint()), 5.0f);
    FloatPoint q;
    q.copyFrom(p);
    EXPECT_EQ(q, p);
    q.clear();
    EXPECT_EQ(q, FloatPoint(0.0f, 0.0f));
    q.set(-1.0f, 2.0f);
    EXPECT_EQ(q.x, -1.0f);

    const FloatRect r(4.0f, 6.0f, 0.0f, 1.0f);  // corners in any order
    EXPECT_EQ(r.lower, FloatPoint(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(r.width(), 4.0f);
    EXPECT_FLOAT_EQ(r.height(), 5.0f);
    EXPECT_FLOAT_EQ(r.area(), 20.0f);
    EXPECT_EQ(r.centre(), FloatPoint(2.0f, 3.5f));
    FloatRect c;
    c.copyFrom(r);
    EXPECT_EQ(c, r);

    struct Case { FloatRect other; FloatRect want; };
    const Case cases[] = {
        {FloatRect(2, 3, 10, 10), FloatRect(2, 3, 4, 6)},   // overlap
        {FloatRect(1, 2, 3, 4), FloatRect(1, 2, 3, 4)},     // inside
        {FloatRect(4, 1, 8, 6), FloatRect(4, 1, 4, 6)},     // shared edge: zero width
        {FloatRect(5, 1, 8, 6), FloatRect()},                // apart
    };
    for (const Case& k : cases) {
        EXPECT_EQ(r.intersection(k.other), k.want);
        EXPECT_EQ(k.other.intersection(r), k.want);
    }
    // Rectangles sharing an edge keep their position with zero width, unlike separate ones, which
    // give the default rectangle.
    EXPECT_TRUE(r.intersection(FloatRect(4, 1, 8, 6)).isEmpty());
}

// Zoom limits, steps, the area line width and the pinch step rule.
#include "presenter/ZoomRules.h"

#include <gtest/gtest.h>

using namespace presenter;

namespace {

// Mode 0 steps in, 1 steps out, 2 sets the factor, and the row with another mode keeps the current
// one.
struct FactorCase {
    int mode;
    double current;
    double factor;
    double expected;
    // The flag nextFactor() reports, not a comparison of the factors: the row with mode 7 keeps
    // 3.0 and still expects true.
    bool changed;
};

class FactorTable : public ::testing::TestWithParam<FactorCase> {};

TEST_P(FactorTable, StepsAndLimits)
{
    const FactorCase c = GetParam();
    // Starts as the opposite of the expected flag, so the check fails if nextFactor() leaves it
    // unwritten.
    bool changed = !c.changed;
    const double next = zoomrules::nextFactor(c.mode, c.current, c.factor, &changed);
    EXPECT_DOUBLE_EQ(next, c.expected);
    EXPECT_EQ(changed, c.changed);
}

INSTANTIATE_TEST_SUITE_P(Zoom, FactorTable,
                         ::testing::Values(FactorCase{0, 1.0, 1.0, 1.1, true},      // one step in
                                           FactorCase{0, 14.0, 1.0, 15.0, true},    // not 15.4
                                           FactorCase{0, 15.0, 1.0, 15.0, false},   // at the top: nothing
                                           FactorCase{1, 1.1, 1.0, 1.0, true},      // one step out
                                           FactorCase{1, 0.0105, 1.0, 0.01, true},  // not 0.00954
                                           FactorCase{1, 0.01, 1.0, 0.01, false},   // at the bottom: nothing
                                           FactorCase{2, 1.0, 20.0, 15.0, true},
                                           FactorCase{2, 1.0, 0.001, 0.01, true},
                                           FactorCase{2, 15.0, 1.5, 1.5, true},  // set works at a limit
                                           FactorCase{7, 3.0, 9.0, 3.0, true}));    // other modes keep it

// The values fit 1 / first argument plus the second, with 0.5 as the floor: 1 / 2 + 1 = 1.5, while
// 1 / 10 + 0.2 = 0.3 is raised to 0.5.
TEST(ZoomRules, AreaLineWidthNeverUnderHalf)
{
    EXPECT_DOUBLE_EQ(zoomrules::areaLineWidth(2.0, 1.0), 1.5);
    EXPECT_DOUBLE_EQ(zoomrules::areaLineWidth(0.5, 0.0), 2.0);
    EXPECT_DOUBLE_EQ(zoomrules::areaLineWidth(15.0, 0.0), 0.5);
    EXPECT_DOUBLE_EQ(zoomrules::areaLineWidth(10.0, 0.2), 0.5);
}

TEST(ZoomRules, PercentTruncates)
{
    EXPECT_EQ(zoomrules::percent(1.5), 150);
    EXPECT_EQ(zoomrules::percent(1.1 * 1.1), 121);
    EXPECT_EQ(zoomrules::percent(0.01), 1);
    EXPECT_EQ(zoomrules::percent(14.999), 1499);
}

// Slider values 1 to 1500 span the zoom range of 0.01 to 15. Plain truncation would turn 29 into
// 28 on the way back, so percent() has to absorb that tiny error and still cut 1499.9 to 1499.
TEST(ZoomRules, SliderValueIsAFractionalFactor)
{
    EXPECT_DOUBLE_EQ(zoomrules::factorFromSlider(150), 1.5);
    EXPECT_DOUBLE_EQ(zoomrules::factorFromSlider(1), 0.01);
    EXPECT_DOUBLE_EQ(zoomrules::factorFromSlider(99), 0.99);
    // Round trip through the slider keeps the percentage (0.29 * 100 is 28.999...).
    for (int v = 1; v <= 1500; ++v)
        EXPECT_EQ(zoomrules::percent(zoomrules::factorFromSlider(v)), v) << v;
}

struct PinchCase {
    double moved1, moved2, apart, angle, ratio;
    bool accepted;
};

class PinchTable : public ::testing::TestWithParam<PinchCase> {};

// Screen 800 wide: fingers move less than 40, stay more than 20 apart.
TEST_P(PinchTable, StepRule)
{
    const PinchCase c = GetParam();
    EXPECT_EQ(zoomrules::acceptPinchStep(c.moved1, c.moved2, c.apart, c.angle, c.ratio, 800), c.accepted);
}

// The limits themselves are refused: 40, 20 apart, -20 degrees, 1.15 and 0.85 fail where 39.9,
// 20.5, 19.9 degrees and 0.851 pass. Each refused row breaks a single limit, so a failure points
// at one rule.
INSTANTIATE_TEST_SUITE_P(Zoom, PinchTable,
                         ::testing::Values(PinchCase{10, 10, 200, 5, 1.1, true},
                                           PinchCase{39.9, 0, 200, 0, 1.0, true},
                                           PinchCase{40, 0, 200, 0, 1.0, false},   // finger jump S/20
                                           PinchCase{0, 40, 200, 0, 1.0, false},
                                           PinchCase{0, 0, 20, 0, 1.0, false},     // fingers too close
                                           PinchCase{0, 0, 20.5, 0, 1.0, true},
                                           PinchCase{0, 0, 200, 19.9, 1.0, true},
                                           PinchCase{0, 0, 200, -20, 1.0, false},  // turned 20 degrees
                                           PinchCase{0, 0, 200, 0, 1.15, false},   // 15 % jump
                                           PinchCase{0, 0, 200, 0, 0.85, false},
                                           PinchCase{0, 0, 200, 0, 0.851, true}));

}  // namespace

namespace {

// The difference is brought above -180 and up to 180: 2 - 350 = -348 becomes 12. A half turn is
// equally long both ways and comes out positive, so 0 - 180 gives 180.
TEST(ZoomRules, AngleChangeTakesTheShortWay)
{
    EXPECT_DOUBLE_EQ(zoomrules::angleChange(10, 0), 10);
    EXPECT_DOUBLE_EQ(zoomrules::angleChange(357, 0), -3);   // clockwise across 0
    EXPECT_DOUBLE_EQ(zoomrules::angleChange(2, 350), 12);   // counter-clockwise across 0
    EXPECT_DOUBLE_EQ(zoomrules::angleChange(180, 0), 180);
    EXPECT_DOUBLE_EQ(zoomrules::angleChange(0, 180), 180);
    EXPECT_DOUBLE_EQ(zoomrules::angleChange(90, 300), 150);
}

}  // namespace

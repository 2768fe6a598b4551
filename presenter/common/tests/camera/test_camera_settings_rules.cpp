// The camera panel's rules: exposure writes, reset order, resolution choice.
#include "presenter/CameraSettingsRules.h"

#include <gtest/gtest.h>

using namespace presenter;

TEST(CameraSettingsRules, ExposureWritesOfTheAutoBox)
{
    struct Case {
        bool automatic, manualFirst;
        long stored;
        QVector<ControlWrite> writes;
    };
    // The third number is 1 in the writes that switch to automatic and 2 in the manual ones. In
    // the last case the manual step comes first and carries -12, not the stored -7.
    const Case cases[] = {
        {false, false, -5, {{4, -5, 2}}},
        {false, true, -5, {{4, -5, 2}}},  // the manual step only precedes automatic
        {true, false, -7, {{4, -7, 1}}},
        {true, true, -7, {{4, -12, 2}, {4, -7, 1}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(exposureModeWrites(c.automatic, c.manualFirst, c.stored), c.writes)
            << c.automatic << c.manualFirst;
}

TEST(CameraSettingsRules, ExposureWritesOfDefaultAndFocus)
{
    EXPECT_EQ(exposureResetWrites(false, -6), (QVector<ControlWrite>{{4, -6, 1}}));
    // Unlike the auto box, the manual step of a reset carries the same value as the automatic
    // write after it.
    EXPECT_EQ(exposureResetWrites(true, -6), (QVector<ControlWrite>{{4, -6, 2}, {4, -6, 1}}));
    EXPECT_EQ(focusOnceWrites(), (QVector<ControlWrite>{{6, 0, 2}, {6, 0, 1}}));
}

TEST(CameraSettingsRules, ResetWritesSharpnessGainBrightnessContrastSaturation)
{
    // Arrays compare element by element, so the same five numbers in another order fail.
    EXPECT_EQ(resetPropertyOrder(), (std::array<long, 5>{4, 9, 0, 1, 3}));
}

TEST(CameraSettingsRules, ResolutionStepTable)
{
    struct Case {
        bool wantHd, layer, hdNow;
        int listSize;
        ResolutionStep step;
    };
    // The rows show the precedence: a layer undoes the click even with resolutions listed; next, a
    // mode already active stays checked even with an empty list; only then does the list decide
    // between Switch and Refuse.
    const Case cases[] = {
        {true, true, false, 5, ResolutionStep::UndoClick},
        {false, true, true, 5, ResolutionStep::UndoClick},
        {true, false, true, 0, ResolutionStep::KeepChecked},
        {false, false, false, 0, ResolutionStep::KeepChecked},
        {true, false, false, 3, ResolutionStep::Switch},
        {false, false, true, 1, ResolutionStep::Switch},
        {true, false, false, 0, ResolutionStep::Refuse},
        {false, false, true, 0, ResolutionStep::Refuse},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolutionStep(c.wantHd, c.layer, c.hdNow, c.listSize), c.step)
            << c.wantHd << c.layer << c.hdNow << c.listSize;
    EXPECT_EQ(resolutionWarning(true), QStringLiteral("This camera can not work in high resolution mode."));
    EXPECT_EQ(resolutionWarning(false), QStringLiteral("This camera can not work in high speed mode."));
}

TEST(CameraSettingsRules, ProductCodesCompareWithoutCase)
{
    EXPECT_EQ(productCode(0x5643), QStringLiteral("5643"));
    // Codes are padded to four lower-case hex digits, while 0 gives an empty string instead of
    // "0000".
    EXPECT_EQ(productCode(0xab), QStringLiteral("00ab"));
    EXPECT_EQ(productCode(0), QString());
    // The list holds upper case and productCode gives "00ab", so this passes only if case is
    // ignored.
    EXPECT_TRUE(isListed({"00AB", "1234"}, productCode(0xab)));
    EXPECT_FALSE(isListed({"00AB"}, productCode(0xac)));
    EXPECT_FALSE(isListed({""}, QString()));  // an unknown camera is in no list
}

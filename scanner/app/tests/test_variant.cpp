/*
 * Fixes what differs between the two program variants: button texts, processing choices and
 * executable names. It also checks how a variant is looked up by name or kind, and that the
 * process-wide current variant can be switched.
 */
#include "scanner/Variant.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace scanner;

TEST(Variant, TextsOfTheTwoBuilds)
{
    struct Row {
        VariantText which;
        const char *scrivo;
        const char *xp;
    };
    const Row rows[] = {
        {VariantText::AutoCut, "Auto Cut", "Remove Frame"},
        {VariantText::GrayBoost, "Gray Boost", "Remove BKG1"},
        {VariantText::ColorBoost, "Color Boost", "Remove BKG2"},
        {VariantText::BwBoost, "B/W Boost", "Remove BKG3"},
        {VariantText::PanelAutoCut, "Auto Cut", "Remove Frame"},
        {VariantText::PanelColorBoost, "Color Boost", "Remove BKG"},
    };
    for (const Row &row : rows) {
        // The texts are C strings, so they are compared by content, not by pointer.
        EXPECT_STREQ(Variant::scrivo().text(row.which), row.scrivo);
        EXPECT_STREQ(Variant::scrivoXP().text(row.which), row.xp);
    }
}

TEST(Variant, RoadsAndNames)
{
    const Variant &s = Variant::scrivo();
    const Variant &xp = Variant::scrivoXP();
    EXPECT_EQ(s.ocrRoad(), OcrRoad::Document);
    EXPECT_EQ(xp.ocrRoad(), OcrRoad::EngineThread);
    EXPECT_EQ(s.twoSidedLayout(), TwoSidedLayout::Stacked);
    EXPECT_EQ(xp.twoSidedLayout(), TwoSidedLayout::SideBySide);
    EXPECT_FALSE(s.captureStillBranch());
    EXPECT_TRUE(xp.captureStillBranch());
    EXPECT_EQ(s.executableName(), "scrvhost.dll");
    EXPECT_EQ(xp.executableName(), "scrvhostxp.dll");
    EXPECT_EQ(s.name(), "Scrivo");
    EXPECT_EQ(xp.name(), "ScrivoXP");
    // Addresses are compared because each variant is one shared object. The lookup ignores case,
    // and an unknown name gives Scrivo, not an error.
    EXPECT_EQ(&Variant::fromName("scrivoxp"), &xp);
    EXPECT_EQ(&Variant::fromName("ScrivoXP"), &xp);
    EXPECT_EQ(&Variant::fromName("scrivo"), &s);
    EXPECT_EQ(&Variant::fromName("anything"), &s);
    EXPECT_EQ(&Variant::of(VariantKind::ScrivoXP), &xp);
}

// A second call replaces the first. Ending on Scrivo leaves that variant current for later tests
// in the same process.
TEST(Variant, CurrentIsSetOnce)
{
    setCurrentVariant(Variant::scrivoXP());
    EXPECT_EQ(currentVariant().kind(), VariantKind::ScrivoXP);
    setCurrentVariant(Variant::scrivo());
    EXPECT_EQ(currentVariant().kind(), VariantKind::Scrivo);
}

// Every further operation on tiny and odd sizes at every depth (run under ASan).
#include <imaging/RasterImage.h>

#include <gtest/gtest.h>

#include <QRegion>

#include <vector>

using dib::RGBQUAD;
using Method = RasterImage::Interpolation;
using Rule = RasterImage::OutsideRule;

namespace {

// The palette must be filled before the pixels are set, because on indexed depths setColourAt has
// to find an entry for the colour. With the zeroed palette of a new picture there would be nothing
// to tell the colours apart.
RasterImage sample(uint32_t w, uint32_t h, uint32_t bpp, bool planes)
{
    RasterImage img{w, h, bpp};
    if (bpp < 24)
        img.fillDefaultPalette();
    // For the largest size used here, 5 x 7, the products reach 160 and 180, so no channel wraps
    // around.
    for (int32_t y = 0; y < int32_t(h); ++y)
        for (int32_t x = 0; x < int32_t(w); ++x)
            img.setColourAt(x, y, RGBQUAD{uint8_t(x * 40), uint8_t(y * 30), uint8_t(90 + x), 0});
    // Alpha gets one odd value in the first pixel and the selection covers just the last one. In a
    // 1 x 1 picture both are the same pixel.
    if (planes) {
        img.createAlpha();
        img.setAlphaAt(0, 0, 10);
        img.selectPixel(int32_t(w) - 1, int32_t(h) - 1);
    }
    return img;
}

} // namespace

// Runs 4 sizes, 4 depths and 2 plane settings, 32 combinations in all. Calls whose result is not
// checked are there to touch memory at the borders.
TEST(RasterImageSmallSizes, EveryOperationAtEveryDepth)
{
    // One-pixel sides leave no neighbours in that direction, and a width of 5 ends in the middle
    // of a byte at 1 and 4 bits.
    for (auto size : {std::pair<uint32_t, uint32_t>{1, 1}, {1, 3}, {3, 1}, {5, 7}})
        for (uint32_t bpp : {1u, 4u, 8u, 24u})
            for (bool planes : {false, true}) {
                SCOPED_TRACE(testing::Message() << size.first << "x" << size.second << " bpp " << bpp << " planes "
                                                << planes);
                const RasterImage base = sample(size.first, size.second, bpp, planes);
                // Many operations change the picture in place, so each starts from a fresh copy
                // with pixels and planes. Without that, one result would feed the next and a
                // failure would be hard to place.
                auto copy = [&]() { return RasterImage(base, true, true, true); };
                // Decides the expected result below: palette operations succeed on the indexed
                // depths and are refused at 24 bits, while contour and repairByCurvature are the
                // reverse.
                const bool is24 = bpp == 24;
                const RGBQUAD fill{1, 2, 3, 0};

                RasterImage a = copy();
                EXPECT_EQ(a.negativePalette(), !is24);
                EXPECT_EQ(a.setHuePalette(), !is24);
                EXPECT_EQ(a.blendPalette(fill, 30), !is24);
                a.colourAtUnchecked(int32_t(size.first) - 1, int32_t(size.second) - 1);
                a.isTransparent(0, 0);
                // Both end points lie outside even the 5 x 7 picture, so the line has to be
                // clipped at both ends.
                a.drawLine(-5, -5, 9, 9, dib::COLORREF(0x123456));
                for (auto m : {RasterImage::DitherMethod::JarvisJudiceNinke, RasterImage::DitherMethod::Atkinson,
                               RasterImage::DitherMethod::Bayer8}) {
                    RasterImage d = copy();
                    EXPECT_TRUE(d.ditherToTwoLevel(m));
                }
                for (auto space : {RasterImage::ColourSpace::HSL, RasterImage::ColourSpace::XYZ}) {
                    RasterImage c0, c1, c2, back;
                    EXPECT_TRUE(base.splitChannels(space, &c0, &c1, &c2));
                    EXPECT_TRUE(back.combineChannels(space, c0, c1, c2));
                }
                RasterImage k0, k1, k2, k3, kb;
                EXPECT_TRUE(base.splitCMYK(&k0, &k1, &k2, &k3));
                EXPECT_TRUE(kb.combineCMYK(k0, k1, k2, k3));
                // On a one-pixel side any neighbouring tap falls outside the picture, so the
                // outside rule has to supply its colour.
                for (Method m : {Method::Nearest, Method::Lanczos, Method::Bessel})
                    for (Rule r : {Rule::Wrap, Rule::Mirror, Rule::Transparent}) {
                        base.interpolatedColour(-1.7f, 2.2f, m, r, fill);
                        base.averageColour(-2.5f, -1.0f, 3.5f, 9.0f, r, fill);
                        RasterImage g = copy();
                        EXPECT_TRUE(g.rotate(37.0f, m, r, fill, false));
                        g = copy();
                        EXPECT_TRUE(g.rotate(-120.0f, m, r, fill, true));
                        g = copy();
                        EXPECT_TRUE(g.skew(0.3f, -0.7f, 1, 2, m, r, fill));
                        g = copy();
                        EXPECT_TRUE(g.resample(3, 2, m));
                        g = copy();
                        // From 5 x 7 this shrinks the width and enlarges the height in the same
                        // call.
                        EXPECT_TRUE(g.resample(1, 9, m));
                    }
                RasterImage g = copy();
                EXPECT_TRUE(g.rotateAndCrop(15.0f, dib::RECT{0, 0, 2, 2}, Method::Bilinear, Rule::Repeat, fill));
                g = copy();
                EXPECT_TRUE(g.shrinkAreaAverage(1, 1));
                g = copy();
                // Three extra columns cannot be shared equally between left and right, whereas two
                // extra rows can.
                EXPECT_TRUE(g.expandCentred(size.first + 3, size.second + 2, fill));
                g = copy();
                EXPECT_TRUE(g.thumbnail(2, 3, fill));
                for (auto t : {RasterImage::CircularDistortion::Twist, RasterImage::CircularDistortion::Bulge,
                               RasterImage::CircularDistortion::Pinch, RasterImage::CircularDistortion::Ripple}) {
                    g = copy();
                    EXPECT_TRUE(g.circularDistortion(t, 2.0f));
                }
                double mean = 0;
                EXPECT_TRUE(base.meanValue(mean));
                g = copy();
                EXPECT_EQ(g.contour(), is24);
                g = copy();
                EXPECT_TRUE(g.jitter(2, 5));
                g = copy();
                EXPECT_EQ(g.repairByCurvature(2, 0.2f, RasterImage::ColourSpace::YIQ), is24);
                g = copy();
                EXPECT_TRUE(g.overlay(base, -1, 1, 200));
                RasterImage magnitude;
                // Both sides must qualify. 1 counts as a power of two, so 1 x 1 passes, but 1 x 3
                // is refused for its height.
                EXPECT_EQ(base.fourierSpectrum(magnitude), size.first == 1 && size.second == 1);  // 3, 5, 7: not powers of two

                g = copy();
                // Creates the plane when the sample has none, which flipAlpha and mirrorAlpha rely
                // on.
                EXPECT_TRUE(g.clearAlpha());
                EXPECT_TRUE(g.alphaFromGrey(base));
                EXPECT_TRUE(g.flipAlpha());
                EXPECT_TRUE(g.mirrorAlpha());
                EXPECT_NE(g.alphaAddress(0, 0), nullptr);
                EXPECT_EQ(g.clearPaletteAlpha(), !is24);
                RasterImage split;
                EXPECT_EQ(g.splitPaletteAlpha(split), !is24);
                // The triangle reaches past the borders but contains the centre (0.5, 0.5) of the
                // first picture pixel, so even the 1 x 1 picture gets a selection and the region
                // below cannot be empty.
                const int32_t xs[] = {-2, 4, 1}, ys[] = {-1, 0, 9};
                g.selectPolygon(xs, ys, 3, true);
                EXPECT_TRUE(g.splitSelection(split));
                EXPECT_FALSE(g.selectionRegion().isEmpty());
                RasterImage other = copy();
                EXPECT_TRUE(other.copySelectionFrom(g));
            }
}

TEST(RasterImageSmallSizes, SidesBeyondTheSignedHeaderFieldsRefused)
{
    // 3e9 one-bit pixels make a row of only 375 MB, but the width must fit biWidth.
    RasterImage img{2, 2, 24};
    // A signed 32-bit field ends at 2147483647. The refusal also drops the 2 x 2 pixels the
    // picture held before.
    EXPECT_EQ(img.allocate(3000000000u, 1, 1), nullptr);
    EXPECT_STREQ(img.lastError(), "error39");
    EXPECT_FALSE(img.hasPixels());
    // A row with a single one-bit pixel still takes 4 bytes, so this height would need 12 GB.
    EXPECT_EQ(img.allocate(1, 3000000000u, 1), nullptr);
    EXPECT_STREQ(img.lastError(), "error39");
}

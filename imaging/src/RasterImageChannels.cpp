// Splitting into channel images and combining them back in the HSL, YUV, YIQ, XYZ,
// CMYK and RGB-with-alpha spaces. Channel images are 8-bit with a grey-ramp palette;
// combining reads their grey values after scaling each (rescale mode 1) to the first
// one's size.
#include <imaging/RasterImage.h>

#include <algorithm>
#include <cmath>

using dib::RGBQUAD;

namespace {

// Channel order is fixed here: the first channel of the space travels in rgbRed, the second in
// rgbGreen and the third in rgbBlue. splitChannels and combineChannels both depend on it. A space
// without a case, RGB among them, gives the colour back unchanged.
RGBQUAD toSpace(RasterImage::ColourSpace space, RGBQUAD c)
{
    switch (space) {
    case RasterImage::ColourSpace::HSL: return RasterImage::rgbToHsl(c);
    case RasterImage::ColourSpace::YUV: return RasterImage::rgbToYuv(c);
    case RasterImage::ColourSpace::YIQ: return RasterImage::rgbToYiq(c);
    case RasterImage::ColourSpace::XYZ: return RasterImage::rgbToXyz(c);
    default: return c;
    }
}

RGBQUAD fromSpace(RasterImage::ColourSpace space, RGBQUAD c)
{
    switch (space) {
    case RasterImage::ColourSpace::HSL: return RasterImage::hslToRgb(c);
    case RasterImage::ColourSpace::YUV: return RasterImage::yuvToRgb(c);
    case RasterImage::ColourSpace::YIQ: return RasterImage::yiqToRgb(c);
    case RasterImage::ColourSpace::XYZ: return RasterImage::xyzToRgb(c);
    default: return c;
    }
}

// A null out counts as success, so a caller can leave out channels it does not want. The source
// image itself is refused, since allocating it as an 8-bit channel would replace the pixels still
// to be read.
bool prepareChannel(const RasterImage& self, RasterImage* out)
{
    if (!out)
        return true;
    if (out == &self || !out->allocate(uint32_t(self.width()), uint32_t(self.height()), 8, 0))
        return false;
    out->setGreyPalette();
    return true;
}

inline void put(RasterImage* out, int32_t x, int32_t y, uint8_t v)
{
    // Skipped channels arrive as null, which lets the split loops call this for every channel
    // without testing first.
    if (out)
        out->pixelBits(uint32_t(y))[x] = v;
}

// Copies of the channel images at the first one's size.
bool scaledCopies(const RasterImage* const* in, RasterImage* out, int n, const RasterImage& self)
{
    // All inputs are checked before the first copy is made. self is refused as an input because it
    // is the image that receives the result.
    for (int i = 0; i < n; ++i)
        if (!in[i]->hasPixels() || in[i] == &self)
            return false;
    const uint32_t W = uint32_t(in[0]->width()), H = uint32_t(in[0]->height());
    for (int i = 0; i < n; ++i) {
        // The inputs are const, so the rescaling works on copies. The first image sets W and H and
        // goes through the same path at its own size.
        out[i].assignFrom(*in[i], true, false, false);
        if (!out[i].hasPixels() || !out[i].rescale(W, H, 1))
            return false;
    }
    return true;
}

} // namespace

bool RasterImage::splitChannels(ColourSpace space, RasterImage* first, RasterImage* second, RasterImage* third) const
{
    if (!dib_)
        return false;
    if (space == ColourSpace::RGB)
        return splitRGB(first, second, third);
    // The test stops at the first failure; channels prepared before it have already lost their
    // former contents.
    if (!prepareChannel(*this, first) || !prepareChannel(*this, second) || !prepareChannel(*this, third))
        return false;
    for (int32_t y = 0; y < height(); ++y)
        for (int32_t x = 0; x < width(); ++x) {
            const RGBQUAD c = toSpace(space, colourAt(x, y, false));
            put(first, x, y, c.rgbRed);
            put(second, x, y, c.rgbGreen);
            put(third, x, y, c.rgbBlue);
        }
    return true;
}

// Builds the result in a separate 24-bit image and takes it over at the end, so the early failures
// leave this image as it was.
bool RasterImage::combineChannels(ColourSpace space, const RasterImage& first, const RasterImage& second,
                                  const RasterImage& third)
{
    if (space == ColourSpace::RGB)
        return combineRGB(first, second, third);
    const RasterImage* in[3] = {&first, &second, &third};
    RasterImage scaled[3];
    if (!scaledCopies(in, scaled, 3, *this))
        return false;
    RasterImage work(uint32_t(first.width()), uint32_t(first.height()), 24, 0);
    if (!work.hasPixels())
        return false;
    for (int32_t y = 0; y < work.height(); ++y) {
        uint8_t* d = work.pixelBits(uint32_t(y));
        for (int32_t x = 0; x < work.width(); ++x, d += 3) {
            // RGBQUAD starts with blue, so the channels are listed in reverse: the third lands in
            // rgbBlue and the first in rgbRed, matching what splitChannels reads out.
            const RGBQUAD packed{scaled[2].greyAt(x, y), scaled[1].greyAt(x, y), scaled[0].greyAt(x, y), 0};
            const RGBQUAD c = fromSpace(space, packed);
            d[0] = c.rgbBlue;
            d[1] = c.rgbGreen;
            d[2] = c.rgbRed;
        }
    }
    return takeOver(work);
}

bool RasterImage::splitCMYK(RasterImage* cyan, RasterImage* magenta, RasterImage* yellow, RasterImage* black) const
{
    if (!dib_)
        return false;
    if (!prepareChannel(*this, cyan) || !prepareChannel(*this, magenta) || !prepareChannel(*this, yellow)
        || !prepareChannel(*this, black))
        return false;
    for (int32_t y = 0; y < height(); ++y)
        for (int32_t x = 0; x < width(); ++x) {
            const RGBQUAD c = colourAt(x, y, false);
            // Black is the distance of the brightest component from 255, so no component exceeds
            // 255 - k and the numerator in part cannot go negative.
            const int k = 255 - std::max({c.rgbRed, c.rgbGreen, c.rgbBlue});
            // Rescales what is left after removing black to the full range. For RGB (200, 100,
            // 50), k is 55 and the parts are 0, 128 (from 127.5) and 191. At k = 255 the divisor
            // would be zero, so pure black gets 0 in the three inks.
            auto part = [k](int v) {
                return k == 255 ? uint8_t(0) : uint8_t(std::lround((255.0 - v - k) * 255.0 / (255.0 - k)));
            };
            put(cyan, x, y, part(c.rgbRed));
            put(magenta, x, y, part(c.rgbGreen));
            put(yellow, x, y, part(c.rgbBlue));
            put(black, x, y, uint8_t(k));
        }
    return true;
}

bool RasterImage::combineCMYK(const RasterImage& cyan, const RasterImage& magenta, const RasterImage& yellow,
                              const RasterImage& black)
{
    const RasterImage* in[4] = {&cyan, &magenta, &yellow, &black};
    RasterImage scaled[4];
    if (!scaledCopies(in, scaled, 4, *this))
        return false;
    RasterImage work(uint32_t(cyan.width()), uint32_t(cyan.height()), 24, 0);
    if (!work.hasPixels())
        return false;
    for (int32_t y = 0; y < work.height(); ++y) {
        uint8_t* d = work.pixelBits(uint32_t(y));
        for (int32_t x = 0; x < work.width(); ++x, d += 3) {
            const double k = scaled[3].greyAt(x, y);
            // Reverses the split: inks 0, 128 and 191 with k = 55 give 200, 99.6 and 50.2, which
            // round back to 200, 100 and 50.
            auto channel = [k](double v) { return uint8_t(std::lround((255.0 - v) * (255.0 - k) / 255.0)); };
            // Pixels are stored blue, green, red, so cyan, which carries red, goes to the last
            // byte.
            d[2] = channel(scaled[0].greyAt(x, y));
            d[1] = channel(scaled[1].greyAt(x, y));
            d[0] = channel(scaled[2].greyAt(x, y));
        }
    }
    return takeOver(work);
}

bool RasterImage::splitRGBA(RasterImage* red, RasterImage* green, RasterImage* blue, RasterImage* alpha) const
{
    // alpha is compared with this image before splitRGB runs, so that a bad alpha argument is
    // refused before any colour channel is overwritten.
    if (!dib_ || alpha == this)
        return false;
    if (!splitRGB(red, green, blue))
        return false;
    if (!alpha)
        return true;
    if (alpha_)
        return alphaSplit(*alpha);
    if (!prepareChannel(*this, alpha))
        return false;
    // An image without an alpha plane counts as fully opaque, so the channel is filled with 255.
    alpha->clear(255);
    return true;
}

bool RasterImage::combineRGBA(const RasterImage& red, const RasterImage& green, const RasterImage& blue,
                              const RasterImage* alpha)
{
    if (alpha && (alpha == this || !alpha->hasPixels()))
        return false;
    // The colours are combined in work, so a later failure with alpha leaves this image alone.
    // combineRGB compares its inputs with work, so red, green or blue may be this image here,
    // while alpha may not.
    RasterImage work(0);
    if (!work.combineRGB(red, green, blue))
        return false;
    if (alpha) {
        // alpha is const and may have another size, so a copy is scaled to the size of work, which
        // is that of red.
        RasterImage a(*alpha, true, false, false);
        if (!a.hasPixels() || !a.rescale(uint32_t(work.width()), uint32_t(work.height()), 1)
            || !work.alphaFromGrey(a))
            return false;
    }
    return takeOver(work);
}

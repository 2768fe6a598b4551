// Tone operations through lookup tables, and colour-space helpers.
#include <imaging/RasterImage.h>

#include <algorithm>
#include <cmath>

using dib::RGBQUAD;

namespace {
// Limits to 0..255 and cuts off the fraction: 12.9 becomes 12. Callers that want rounding use
// roundByte.
inline uint8_t clampByte(double v)
{
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}
// Rounds halves up before limiting: 12.5 becomes 13, and 255.5 becomes 256 and then 255.
inline uint8_t roundByte(double v)
{
    return clampByte(std::floor(v + 0.5));
}
} // namespace

// Common end of the table operations; the tables come in stored byte order, blue first. An indexed
// image has its palette entries changed, so there the selection plays no part and the pixel
// indexes stay as they are.
bool RasterImage::forEachSelected24(const uint8_t* lutB, const uint8_t* lutG, const uint8_t* lutR)
{
    if (!dib_)
        return false;
    if (isIndexed()) {
        RGBQUAD* pal = paletteEntries();
        for (uint32_t i = 0; i < header_.biClrUsed; ++i) {
            pal[i].rgbBlue = lutB[pal[i].rgbBlue];
            pal[i].rgbGreen = lutG[pal[i].rgbGreen];
            pal[i].rgbRed = lutR[pal[i].rgbRed];
        }
        // The entries have just changed, so anything cached for the old palette must count as
        // stale.
        info_.cacheValid = false;
        return true;
    }
    for (int32_t y = 0; y < height(); ++y) {
        // The address is fetched anew for each row because stored rows may end in padding.
        uint8_t* p = pixelBits(uint32_t(y));
        for (int32_t x = 0; x < width(); ++x, p += 3) {
            // Without a selection each pixel is changed. The selection has one entry per pixel, in
            // stored row order and without row padding.
            if (selection_ && !selection_[size_t(y) * size_t(width()) + size_t(x)])
                continue;
            p[0] = lutB[p[0]];
            p[1] = lutG[p[1]];
            p[2] = lutR[p[2]];
        }
    }
    return true;
}

bool RasterImage::applyLut(const uint8_t lut[256])
{
    return lut && forEachSelected24(lut, lut, lut);
}

bool RasterImage::applyLuts(const uint8_t red[256], const uint8_t green[256], const uint8_t blue[256])
{
    // The arguments arrive as red, green, blue and are handed on in the blue, green, red order of
    // forEachSelected24.
    return red && green && blue && forEachSelected24(blue, green, red);
}

bool RasterImage::brightnessContrast(int brightness, int contrast)
{
    uint8_t lut[256];
    // Contrast is a percentage around the midpoint 128, and brightness is added afterwards. With
    // brightness 10 and contrast 50, v = 100 gives -28 * 1.5 + 138 = 96. Contrast -100 maps every
    // level to 128 + brightness.
    for (int v = 0; v < 256; ++v)
        lut[v] = clampByte(double(v - 128) * (100.0 + contrast) / 100.0 + 128.0 + brightness);
    return applyLut(lut);
}

bool RasterImage::gamma(float g)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(g > 0.0f))
        return false;
    uint8_t lut[256];
    // 0 and 255 stay fixed, and g above 1 brightens: with g = 2, level 64 becomes 128.
    for (int v = 0; v < 256; ++v)
        lut[v] = roundByte(255.0 * std::pow(v / 255.0, 1.0 / double(g)));
    return applyLut(lut);
}

// Adds a separate offset to each channel through three tables. Results saturate, so 250 + 20 gives
// 255.
bool RasterImage::shiftRGB(int red, int green, int blue)
{
    uint8_t r[256], g[256], b[256];
    for (int v = 0; v < 256; ++v) {
        r[v] = clampByte(double(v) + red);
        g[v] = clampByte(double(v) + green);
        b[v] = clampByte(double(v) + blue);
    }
    return applyLuts(r, g, b);
}

bool RasterImage::reduceRedEye(const dib::RECT& box)
{
    if (!dib_ || isIndexed())
        return false;
    // The corners may come in any order, and parts outside the image are cut off. Right and bottom
    // are exclusive.
    const int32_t left = std::clamp(std::min(box.left, box.right), 0, width());
    const int32_t right = std::clamp(std::max(box.left, box.right), 0, width());
    const int32_t top = std::clamp(std::min(box.top, box.bottom), 0, height());
    const int32_t bottom = std::clamp(std::max(box.top, box.bottom), 0, height());
    // The box counts rows from the top, stored rows run upward: with height 100, top 10 and bottom
    // 30, stored rows 70 to 89 are visited.
    for (int32_t y = height() - bottom; y < height() - top; ++y)
        for (int32_t x = left; x < right; ++x) {
            uint8_t* p = pixelAddress24(x, y);
            // Red drops to the smaller of blue and green: 40, 60, 200 in blue, green, red order
            // becomes 40, 60, 40. Pixels where red is already no larger stay unchanged.
            p[2] = std::min(p[2], std::min(p[0], p[1]));
        }
    return true;
}

// Packs the result into the same struct: hue in rgbRed, saturation in rgbGreen, lightness in
// rgbBlue, each scaled to 0..255. Hue 360 degrees corresponds to 255, so hslToRgb has to use the
// same scale.
RGBQUAD RasterImage::rgbToHsl(RGBQUAD c)
{
    const double r = c.rgbRed / 255.0, g = c.rgbGreen / 255.0, b = c.rgbBlue / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double l = (mx + mn) / 2.0;
    double h = 0.0, s = 0.0;
    // Greys skip this block, since d would be zero; they keep hue 0 and saturation 0.
    if (mx > mn) {
        const double d = mx - mn;
        s = l <= 0.5 ? d / (mx + mn) : d / (2.0 - mx - mn);
        // The largest channel selects the sector, and exact comparison works because mx is a copy
        // of one of the three. Pure blue gives 4, so 240 degrees, stored as 170.
        if (r == mx)
            h = (g - b) / d;
        else if (g == mx)
            h = 2.0 + (b - r) / d;
        else
            h = 4.0 + (r - g) / d;
        h *= 60.0;
        // Negative when red is largest and blue exceeds green: red 255, green 0, blue 128 gives
        // about -30, stored as 330 degrees.
        if (h < 0)
            h += 360.0;
    }
    RGBQUAD out;
    out.rgbRed = roundByte(h * 255.0 / 360.0);
    out.rgbGreen = roundByte(s * 255.0);
    out.rgbBlue = roundByte(l * 255.0);
    out.rgbReserved = c.rgbReserved;
    return out;
}

RGBQUAD RasterImage::hslToRgb(RGBQUAD hsl)
{
    const double h = hsl.rgbRed * 360.0 / 255.0, s = hsl.rgbGreen / 255.0, l = hsl.rgbBlue / 255.0;
    RGBQUAD out{0, 0, 0, hsl.rgbReserved};
    // Without saturation the hue has no meaning and all channels equal the lightness.
    if (s <= 0.0) {
        out.rgbRed = out.rgbGreen = out.rgbBlue = roundByte(l * 255.0);
        return out;
    }
    // m2 and m1 are the highest and lowest channel values, and their mean is l. For l = 0.5 and s
    // = 1 they are 1 and 0.
    const double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double m1 = 2.0 * l - m2;
    auto channel = [&](double hue) {
        // The offsets of 120 degrees bring hue to -120..480; adding 360 first keeps the fmod
        // argument positive.
        hue = std::fmod(hue + 360.0, 360.0);
        double v;
        if (hue < 60)
            v = m1 + (m2 - m1) * hue / 60.0;
        else if (hue < 180)
            v = m2;
        else if (hue < 240)
            v = m1 + (m2 - m1) * (240.0 - hue) / 60.0;
        else
            v = m1;
        return roundByte(v * 255.0);
    };
    // The channels read the same curve 120 degrees apart. For h = 0 with full saturation and l =
    // 0.5, red reads 120 and gives 255, while green at 0 and blue at 240 give 0.
    out.rgbRed = channel(h + 120.0);
    out.rgbGreen = channel(h);
    out.rgbBlue = channel(h - 120.0);
    return out;
}

// Puts Y in rgbRed, U in rgbGreen and V in rgbBlue. The factors of U and of V each add up to zero,
// so greys give 128 in both. Pure red reaches 255.5 in V, which the limit brings to 255.
RGBQUAD RasterImage::rgbToYuv(RGBQUAD c)
{
    const double r = c.rgbRed, g = c.rgbGreen, b = c.rgbBlue;
    RGBQUAD out;
    out.rgbRed = roundByte(0.299 * r + 0.587 * g + 0.114 * b);
    out.rgbGreen = roundByte(-0.168736 * r - 0.331264 * g + 0.5 * b + 128.0);
    out.rgbBlue = roundByte(0.5 * r - 0.418688 * g - 0.081312 * b + 128.0);
    out.rgbReserved = c.rgbReserved;
    return out;
}

// Takes the 128 offset off again. Many byte triples have no RGB counterpart, so the limiting in
// roundByte matters here.
RGBQUAD RasterImage::yuvToRgb(RGBQUAD yuv)
{
    const double y = yuv.rgbRed, u = yuv.rgbGreen - 128.0, v = yuv.rgbBlue - 128.0;
    RGBQUAD out;
    out.rgbRed = roundByte(y + 1.402 * v);
    out.rgbGreen = roundByte(y - 0.344136 * u - 0.714136 * v);
    out.rgbBlue = roundByte(y + 1.772 * u);
    out.rgbReserved = yuv.rgbReserved;
    return out;
}

// I spans +-152 and Q +-134: scaled into a byte around 128. X and Z are divided by the
// D65 white point so that white is 255 in all three.
constexpr double kIScale = 127.0 / 152.0;
constexpr double kQScale = 127.0 / 134.0;
constexpr double kWhiteX = 0.950456;
constexpr double kWhiteZ = 1.088754;

RGBQUAD RasterImage::rgbToYiq(RGBQUAD c)
{
    const double r = c.rgbRed, g = c.rgbGreen, b = c.rgbBlue;
    RGBQUAD out;
    out.rgbRed = roundByte(0.299 * r + 0.587 * g + 0.114 * b);
    // The scale keeps the extremes in a byte: pure red has I = 152, scaled to 127, and is stored
    // as 255.
    out.rgbGreen = roundByte((0.596 * r - 0.274 * g - 0.322 * b) * kIScale + 128.0);
    out.rgbBlue = roundByte((0.211 * r - 0.523 * g + 0.312 * b) * kQScale + 128.0);
    out.rgbReserved = c.rgbReserved;
    return out;
}

RGBQUAD RasterImage::yiqToRgb(RGBQUAD yiq)
{
    const double y = yiq.rgbRed, i = (yiq.rgbGreen - 128.0) / kIScale, q = (yiq.rgbBlue - 128.0) / kQScale;
    RGBQUAD out;
    out.rgbRed = roundByte(y + 0.956 * i + 0.621 * q);
    out.rgbGreen = roundByte(y - 0.272 * i - 0.647 * q);
    out.rgbBlue = roundByte(y - 1.105 * i + 1.702 * q);
    out.rgbReserved = yiq.rgbReserved;
    return out;
}

RGBQUAD RasterImage::rgbToXyz(RGBQUAD c)
{
    const double r = c.rgbRed, g = c.rgbGreen, b = c.rgbBlue;
    RGBQUAD out;
    // The X factors add up to kWhiteX, so white comes out as 255; the same holds for Z and
    // kWhiteZ.
    out.rgbRed = roundByte((0.412453 * r + 0.357580 * g + 0.180423 * b) / kWhiteX);
    out.rgbGreen = roundByte(0.212671 * r + 0.715160 * g + 0.072169 * b);
    out.rgbBlue = roundByte((0.019334 * r + 0.119193 * g + 0.950227 * b) / kWhiteZ);
    out.rgbReserved = c.rgbReserved;
    return out;
}

RGBQUAD RasterImage::xyzToRgb(RGBQUAD xyz)
{
    // The white point is multiplied back in because the matrix expects unscaled X and Z.
    const double x = xyz.rgbRed * kWhiteX, y = xyz.rgbGreen, z = xyz.rgbBlue * kWhiteZ;
    RGBQUAD out;
    out.rgbRed = roundByte(3.240479 * x - 1.537150 * y - 0.498535 * z);
    out.rgbGreen = roundByte(-0.969256 * x + 1.875992 * y + 0.041556 * z);
    out.rgbBlue = roundByte(0.055648 * x - 0.204043 * y + 1.057311 * z);
    out.rgbReserved = xyz.rgbReserved;
    return out;
}

// Gives each selected pixel the hue and saturation passed in, both on the byte scale of rgbToHsl,
// and keeps its lightness. The blend percentage then mixes the new colour with the old one.
bool RasterImage::colorize(uint8_t hue, uint8_t saturation, int blendPercent)
{
    if (!dib_ || isIndexed())
        return false;
    const int k = std::clamp(blendPercent, 0, 100);
    for (int32_t y = 0; y < height(); ++y)
        for (int32_t x = 0; x < width(); ++x) {
            if (!isSelected(x, y))
                continue;
            uint8_t* p = pixelAddress24(x, y);
            const RGBQUAD c{p[0], p[1], p[2], 0};
            RGBQUAD hsl = rgbToHsl(c);
            hsl.rgbRed = hue;
            hsl.rgbGreen = saturation;
            const RGBQUAD n = hslToRgb(hsl);
            // The 50 rounds the division: 101 and 100 at k = 50 give 10100 / 100 = 101. With k = 0
            // the old value comes back exactly.
            p[0] = uint8_t((n.rgbBlue * k + c.rgbBlue * (100 - k) + 50) / 100);
            p[1] = uint8_t((n.rgbGreen * k + c.rgbGreen * (100 - k) + 50) / 100);
            p[2] = uint8_t((n.rgbRed * k + c.rgbRed * (100 - k) + 50) / 100);
        }
    return true;
}

// Adds an independent offset within -level..level to each channel of the selected pixels. The
// sequence depends on the seed alone, so equal input gives equal noise.
bool RasterImage::addNoise(int level, uint32_t seed)
{
    if (!dib_ || isIndexed() || level < 0)
        return false;
    // The xorshift steps below would stay at zero for ever from a zero state, so seed 0 gives the
    // same noise as seed 1.
    uint32_t s = seed ? seed : 1;
    for (int32_t y = 0; y < height(); ++y)
        for (int32_t x = 0; x < width(); ++x) {
            // Skipped pixels draw no numbers, so a different selection changes the noise of the
            // pixels after them.
            if (!isSelected(x, y))
                continue;
            uint8_t* p = pixelAddress24(x, y);
            for (int c = 0; c < 3; ++c) {
                s ^= s << 13;
                s ^= s >> 17;
                s ^= s << 5;
                // 2 level + 1 fits 32 unsigned bits for every int level
                const int64_t n = level ? int64_t(s % (2u * uint32_t(level) + 1u)) - level : 0;
                // Level 10 takes s % 21, which is 0..20, less 10. The sum is limited, so it
                // saturates at black and white.
                p[c] = clampByte(double(p[c] + n));
            }
        }
    return true;
}

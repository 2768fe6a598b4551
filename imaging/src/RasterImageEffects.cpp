// Mean value, contour, jitter, repair by curvature and transparent overlay.
//
// The repair runs the mean-curvature flow of the intensity surface z = I(x, y):
//   I += step ((1 + Iy^2) Ixx - 2 Ix Iy Ixy + (1 + Ix^2) Iyy) / (1 + Ix^2 + Iy^2)
// with central differences and repeated edge pixels. Flat areas diffuse like the
// heat equation (stable for step <= 0.25); strong edges move little.
#include <imaging/RasterImage.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

using dib::RGBQUAD;

// Averages the grey values of the selected pixels. With nothing selected it returns false instead
// of dividing by zero, and mean is left unset.
bool RasterImage::meanValue(double& mean) const
{
    if (!dib_)
        return false;
    double sum = 0.0;
    uint64_t count = 0;
    for (int32_t y = 0; y < height(); ++y)
        for (int32_t x = 0; x < width(); ++x) {
            if (!isSelected(x, y))
                continue;
            sum += greyAt(x, y);
            ++count;
        }
    if (count == 0)
        return false;
    mean = sum / double(count);
    return true;
}

bool RasterImage::contour()
{
    if (!dib_ || isIndexed())
        return false;
    const int32_t W = width(), H = height();
    // The neighbours must be read from an untouched copy, as this image is overwritten while the
    // loop runs.
    RasterImage src(*this, true, false, false);
    if (!src.hasPixels())
        return false;
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            if (!isSelected(x, y))
                continue;
            const uint8_t* c = src.pixelAddress24(x, y);
            int diff[3] = {0, 0, 0};
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    // Clamping repeats the edge pixels, so the border needs no separate case and
                    // adds no false contour.
                    const uint8_t* n = src.pixelAddress24(std::clamp(x + i, 0, W - 1), std::clamp(y + j, 0, H - 1));
                    for (int k = 0; k < 3; ++k)
                        diff[k] = std::max(diff[k], std::abs(int(c[k]) - int(n[k])));
                }
            uint8_t* d = pixelAddress24(x, y);
            for (int k = 0; k < 3; ++k)
                d[k] = uint8_t(255 - diff[k]);
        }
    return true;
}

// Replaces each selected pixel by one picked at random within radius of it, clamped to the image.
bool RasterImage::jitter(int radius, uint32_t seed)
{
    if (!dib_ || radius < 0)
        return false;
    if (radius == 0)
        return true;
    const int32_t W = width(), H = height();
    // The copy is made with the last flag set, unlike in contour, because the alpha values are
    // read from it too.
    RasterImage src(*this, true, false, true);
    if (!src.hasPixels())
        return false;
    // The xorshift generator below would stay at zero for ever if started there, so seed 0 gives
    // the same result as seed 1.
    uint32_t s = seed ? seed : 1;
    auto next = [&s]() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    };
    // Radius 2 gives a span of 5 and offsets from -2 to 2.
    const uint32_t span = uint32_t(2 * radius + 1);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            // Both numbers are drawn before the selection test, so the selection does not shift
            // the sequence: a pixel gets the same offset whether or not others are selected.
            const int32_t dx = int32_t(next() % span) - radius;
            const int32_t dy = int32_t(next() % span) - radius;
            if (!isSelected(x, y))
                continue;
            const int32_t sx = std::clamp(x + dx, 0, W - 1), sy = std::clamp(y + dy, 0, H - 1);
            if (isIndexed())
                setIndexAt(x, y, src.indexAtUnchecked(sx, sy));
            else
                std::memcpy(pixelAddress24(x, y), src.pixelAddress24(sx, sy), 3);
            // Alpha comes from the same source pixel as the colour, so the two stay together.
            if (alpha_)
                setAlphaAt(x, y, src.alphaAtUnchecked(sx, sy));
        }
    return true;
}

namespace {

// Largest working buffer accepted.
constexpr size_t kMaxWorkBytes = size_t(1) << 30;

// One explicit step of the flow on a plane; only cells with mask set change.
void curvatureStep(std::vector<double>& plane, std::vector<double>& next, int32_t W, int32_t H, double step,
                   const uint8_t* mask)
{
    // Coordinates outside the plane are clamped, which supplies the repeated edge pixels for the
    // differences.
    auto at = [&](int32_t x, int32_t y) {
        return plane[size_t(std::clamp(y, 0, H - 1)) * size_t(W) + size_t(std::clamp(x, 0, W - 1))];
    };
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const size_t k = size_t(y) * size_t(W) + size_t(x);
            if (mask && !mask[k]) {
                // Masked cells must be copied as well, because next becomes the plane after the
                // swap.
                next[k] = plane[k];
                continue;
            }
            const double c = plane[k];
            const double ix = (at(x + 1, y) - at(x - 1, y)) / 2.0;
            const double iy = (at(x, y + 1) - at(x, y - 1)) / 2.0;
            const double ixx = at(x + 1, y) - 2.0 * c + at(x - 1, y);
            const double iyy = at(x, y + 1) - 2.0 * c + at(x, y - 1);
            const double ixy = (at(x + 1, y + 1) + at(x - 1, y - 1) - at(x - 1, y + 1) - at(x + 1, y - 1)) / 4.0;
            const double num = (1.0 + iy * iy) * ixx - 2.0 * ix * iy * ixy + (1.0 + ix * ix) * iyy;
            // The divisor is at least 1, so it needs no zero test. A single cell of 10 surrounded
            // by 0 has no slope, ixx = iyy = -20 and num = -40; a step of 0.25 takes it to 0.
            next[k] = c + step * num / (1.0 + ix * ix + iy * iy);
        }
    // All cells were computed from the old plane. The swap puts the result in plane and leaves the
    // old values in next, as scratch for the following call.
    plane.swap(next);
}

// forward converts from RGB into the space, otherwise back. RGB has no case and passes through, so
// the flow then runs on the colour channels themselves.
RGBQUAD convert(RasterImage::ColourSpace space, RGBQUAD c, bool forward)
{
    using S = RasterImage::ColourSpace;
    switch (space) {
    case S::HSL: return forward ? RasterImage::rgbToHsl(c) : RasterImage::hslToRgb(c);
    case S::YUV: return forward ? RasterImage::rgbToYuv(c) : RasterImage::yuvToRgb(c);
    case S::YIQ: return forward ? RasterImage::rgbToYiq(c) : RasterImage::yiqToRgb(c);
    case S::XYZ: return forward ? RasterImage::rgbToXyz(c) : RasterImage::xyzToRgb(c);
    default: return c;
    }
}

} // namespace

bool RasterImage::repairByCurvature(int iterations, float step, ColourSpace space)
{
    try {
        // Written as !(step > 0) so that NaN is refused too; the upper bound is the stability
        // limit of the flow.
        if (!dib_ || isIndexed() || iterations < 0 || !(step > 0.0f) || step > 0.25f)
            return false;
        if (iterations == 0)
            return true;
        const int32_t W = width(), H = height();
        const size_t n = size_t(W) * size_t(H);
        // Four buffers of doubles are needed, three planes and the scratch, so the limit is
        // 33554432 pixels.
        if (n > kMaxWorkBytes / (4 * sizeof(double))) {
            setLastError("error39");
            return false;
        }
        std::vector<double> planes[3] = {std::vector<double>(n), std::vector<double>(n), std::vector<double>(n)};
        std::vector<double> scratch(n);
        // planes hold the packed channels: rgbRed, rgbGreen, rgbBlue of the space
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                const uint8_t* p = pixelAddress24(x, y);
                // The stored bytes are blue, green, red, the same order as the members of RGBQUAD.
                const RGBQUAD c = convert(space, RGBQUAD{p[0], p[1], p[2], 0}, true);
                const size_t k = size_t(y) * size_t(W) + size_t(x);
                planes[0][k] = c.rgbRed;
                planes[1][k] = c.rgbGreen;
                planes[2][k] = c.rgbBlue;
            }
        for (int it = 0; it < iterations; ++it) {
            setProgress(100 * it / iterations);
            // Cancelling ends the iterations only: the steps already done are still written back
            // and the method returns true.
            if (info_.cancel)
                break;
            // The planes stay in double between iterations, so changes smaller than one grey level
            // add up instead of being rounded away.
            for (auto& plane : planes)
                curvatureStep(plane, scratch, W, H, double(step), selection_);
        }
        auto toByte = [](double v) { return uint8_t(std::clamp(std::floor(v + 0.5), 0.0, 255.0)); };
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                const size_t k = size_t(y) * size_t(W) + size_t(x);
                // Unselected pixels are skipped and so keep their exact bytes, without passing
                // through the colour conversion and back.
                if (selection_ && !selection_[k])
                    continue;
                const RGBQUAD packed{toByte(planes[2][k]), toByte(planes[1][k]), toByte(planes[0][k]), 0};
                const RGBQUAD c = convert(space, packed, false);
                uint8_t* p = pixelAddress24(x, y);
                p[0] = c.rgbBlue;
                p[1] = c.rgbGreen;
                p[2] = c.rgbRed;
            }
        return true;
    } catch (const std::exception&) {
        // The buffers are allocated before any pixel is written, so running out of memory there
        // leaves the image unchanged.
        setLastError("error40");
        return false;
    }
}

// Blends other onto this image with its origin at (ox, oy). Either offset may be negative, and if
// the two do not overlap the loops are empty and the result is still true.
bool RasterImage::overlay(const RasterImage& other, int32_t ox, int32_t oy, int opacity)
{
    if (!dib_ || !other.hasPixels() || &other == this || opacity < 0 || opacity > 255)
        return false;
    // Clips in source coordinates: with ox = -10, a source 50 wide and a target 30 wide, x runs
    // from 10 to 39 and hits targets 0 to 29. The 64-bit arithmetic keeps extreme offsets from
    // overflowing.
    const int64_t x0 = std::max<int64_t>(0, -int64_t(ox)), y0 = std::max<int64_t>(0, -int64_t(oy));
    const int64_t x1 = std::min<int64_t>(other.width(), int64_t(width()) - ox);
    const int64_t y1 = std::min<int64_t>(other.height(), int64_t(height()) - oy);
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x) {
            const int32_t sx = int32_t(x), sy = int32_t(y);
            const int32_t tx = int32_t(x + ox), ty = int32_t(y + oy);
            if (!isSelected(tx, ty))
                continue;
            // alpha 0, or the background index / colour when one is set
            if (other.isTransparent(sx, sy))
                continue;
            const RGBQUAD s = other.colourAtUnchecked(sx, sy);
            // The source alpha, 255 if it has no plane, is scaled by opacity; both are brought to
            // the range 0 to 1.
            const double as = (other.hasAlpha() ? other.alphaAtUnchecked(sx, sy) : 255) / 255.0 * opacity / 255.0;
            if (as <= 0.0)
                continue;
            const RGBQUAD d = colourAtUnchecked(tx, ty);
            const double ad = alpha_ ? alphaAtUnchecked(tx, ty) / 255.0 : 1.0;
            // Coverage of the result. It is not below as, which is positive here, so blend can
            // divide by it. Over an opaque target ao is 1, and 200 at as = 0.5 over 100 gives 150.
            const double ao = as + ad * (1.0 - as);
            auto blend = [&](uint8_t cs, uint8_t cd) {
                return uint8_t(std::clamp(std::floor((cs * as + cd * ad * (1.0 - as)) / ao + 0.5), 0.0, 255.0));
            };
            const RGBQUAD out{blend(s.rgbBlue, d.rgbBlue), blend(s.rgbGreen, d.rgbGreen), blend(s.rgbRed, d.rgbRed), 0};
            setColourAt(tx, ty, out, false);
            // A target without an alpha plane counts as opaque throughout, so there is nothing to
            // store for it.
            if (alpha_)
                setAlphaAt(tx, ty, uint8_t(std::floor(ao * 255.0 + 0.5)));
        }
    return true;
}

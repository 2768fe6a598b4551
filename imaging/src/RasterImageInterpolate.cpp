// Colour at fractional positions: separable kernel interpolation with the kernel
// weights normalised to sum 1, outside rules, and area averages. Colours are averaged
// weighted by their alpha (premultiplied), so transparent pixels lend no colour.
//
// Radii: box 0.5; linear, Hermite 1; quadratic 1.5; B-spline, cubics, Mitchell,
// Catmull-Rom, Gaussian 2; Lanczos, Blackman 3; sinc and Bessel (unbounded) cut at 3.
// Generalised cubic uses a = -0.75, bicubic a = -1, Catmull-Rom a = -0.5.
// Mirror reflects with the edge pixel repeated (..., 1, 0, 0, 1, ..., W-1, W-1, W-2, ...).
#include <imaging/RasterImage.h>
#include <imaging/RasterKernels.h>

#include <algorithm>
#include <cmath>

using dib::RGBQUAD;

namespace {

// Rounds half up, so 127.5 gives 128. The clamp must come before the cast: kernels with negative
// weights can push a sum below 0 or above 255, and converting such a double to uint8_t would be
// undefined.
inline uint8_t roundChannel(double v)
{
    return uint8_t(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

// Periodic index in [0, n).
inline int64_t wrapIndex(int64_t v, int64_t n)
{
    // C++ gives the remainder the sign of v, so -1 % 5 is -1 and needs n added to become 4. n must
    // be positive.
    const int64_t m = v % n;
    return m < 0 ? m + n : m;
}

// Folds v into a period of 2n whose second half runs backwards. With n = 4, v = -1 wraps to 7 and
// gives 0, v = 4 gives 3 and v = 5 gives 2.
inline int64_t mirrorIndex(int64_t v, int64_t n)
{
    const int64_t m = wrapIndex(v, 2 * n);
    return m < n ? m : 2 * n - 1 - m;
}

// Weighted sum of colours. Colour channels are weighted by alpha as well (premultiplied),
// so that transparent samples lend no colour; all-opaque sums are plain.
struct ColourSum {
    double premultiplied[3] = {0.0, 0.0, 0.0};
    double plain[3] = {0.0, 0.0, 0.0};
    double alpha = 0.0;
    // Stays true until a sample with alpha below 255 is added; result() uses it to choose between
    // the two sets of sums.
    bool opaque = true;

    // w may be any unnormalised weight, even a negative one. Both sums are kept because the choice
    // between them depends on samples still to come.
    void add(double w, RGBQUAD c)
    {
        const double a = c.rgbReserved;
        premultiplied[0] += w * a * c.rgbBlue;
        premultiplied[1] += w * a * c.rgbGreen;
        premultiplied[2] += w * a * c.rgbRed;
        plain[0] += w * c.rgbBlue;
        plain[1] += w * c.rgbGreen;
        plain[2] += w * c.rgbRed;
        alpha += w * a;
        opaque = opaque && c.rgbReserved == 255;
    }

    // norm is the total of the weights passed to add() and must not be zero. An opaque sample of
    // 200 and a fully transparent 0, each with weight 0.5, sum to 25500 premultiplied and 127.5
    // alpha, so the channel stays 200 while alpha becomes 128.
    RGBQUAD result(double norm) const
    {
        RGBQUAD out;
        out.rgbReserved = roundChannel(alpha / norm);
        // When the alphas add up to almost nothing, dividing by them would blow up, so the plain
        // average supplies the colour of a fully transparent result.
        const bool weighted = !opaque && std::fabs(alpha) > 1e-6;
        const double* v = weighted ? premultiplied : plain;
        // The premultiplied sums already carry the weights and so does alpha, hence norm cancels
        // out and only alpha is divided by.
        const double d = weighted ? alpha : norm;
        out.rgbBlue = roundChannel(v[0] / d);
        out.rgbGreen = roundChannel(v[1] / d);
        out.rgbRed = roundChannel(v[2] / d);
        return out;
    }
};

// Farther than this outside the image every sample falls outside the kernel's reach.
constexpr float kFar = 8.0f;
// Largest area (in pixel cells) an average visits.
constexpr double kMaxAverageCells = double(1 << 24);

} // namespace

// Gives the raw weight for a tap at distance t; interpolatedColour() divides by the sum of
// weights, so the values need not add up to 1. A kernel added here also needs its reach in
// interpolationRadius(), or its outer taps are never visited.
float RasterImage::interpolationKernel(Interpolation method, float t)
{
    using namespace rasterkernels;
    switch (method) {
    case Interpolation::Nearest:
    case Interpolation::Box:
        return box(t);
    case Interpolation::Bilinear: return linear(t);
    case Interpolation::BSpline: return bSpline(t);
    case Interpolation::Bicubic: return cubic(t);
    case Interpolation::GeneralCubic: return generalCubic(t, -0.75f);
    case Interpolation::Lanczos: return lanczos(t);
    case Interpolation::Hermite: return hermite(t);
    case Interpolation::HermiteScaled: return hermiteScaled(t);
    // The function itself never ends, so it is cut at the radius that interpolationRadius()
    // reports; Bessel and Gaussian below are treated likewise.
    case Interpolation::Sinc: return std::fabs(t) < 3.0f ? sinc(t) : 0.0f;
    case Interpolation::Blackman: return blackman(t);
    case Interpolation::Bessel: return std::fabs(t) < 3.0f ? bessel(t) : 0.0f;
    case Interpolation::Gaussian: return std::fabs(t) < 2.0f ? gaussian(t) : 0.0f;
    case Interpolation::Quadratic: return quadratic(t);
    case Interpolation::Mitchell: return mitchell(t);
    case Interpolation::CatmullRom: return catmullRom(t);
    }
    // A value outside the enum weighs every tap 0, which makes interpolatedColour() fall back to
    // the nearest pixel.
    return 0.0f;
}

// Half-width of the span of pixels interpolatedColour() visits on each axis. Its weight arrays
// hold 8 taps, so a radius above 3 would need larger arrays there.
float RasterImage::interpolationRadius(Interpolation method)
{
    switch (method) {
    case Interpolation::Nearest:
    case Interpolation::Box:
        return 0.5f;
    case Interpolation::Bilinear:
    case Interpolation::Hermite:
    case Interpolation::HermiteScaled:
        return 1.0f;
    case Interpolation::Quadratic:
        return 1.5f;
    case Interpolation::Lanczos:
    case Interpolation::Sinc:
    case Interpolation::Blackman:
    case Interpolation::Bessel:
        return 3.0f;
    // Covers the B-spline, the cubic family, Mitchell and Gaussian. A new method with a wider
    // kernel needs its own case, or it is silently cut at 2.
    default:
        return 2.0f;
    }
}

// On true, x and y name a pixel inside the image. False means there is no image, or the position
// lies outside under a rule that supplies a colour instead; x and y are then unchanged.
bool RasterImage::adjustPosition(int32_t& x, int32_t& y, OutsideRule rule) const
{
    if (!dib_)
        return false;
    // 64-bit sizes keep the doubled period in mirrorIndex() from overflowing.
    const int64_t W = width(), H = height();
    switch (rule) {
    case OutsideRule::Wrap:
        x = int32_t(wrapIndex(x, W));
        y = int32_t(wrapIndex(y, H));
        return true;
    case OutsideRule::Repeat:
        x = int32_t(std::clamp<int64_t>(x, 0, W - 1));
        y = int32_t(std::clamp<int64_t>(y, 0, H - 1));
        return true;
    case OutsideRule::Mirror:
        x = int32_t(mirrorIndex(x, W));
        y = int32_t(mirrorIndex(y, H));
        return true;
    default:
        return isInside(x, y);
    }
}

// Continuous counterpart in which pixel centres lie at whole numbers, so pixel 0 spans -0.5 to
// 0.5. The caller's x and y are written only when a wrapping, repeating or mirroring rule has
// moved them into range.
bool RasterImage::adjustPosition(float& x, float& y, OutsideRule rule) const
{
    if (!dib_ || !std::isfinite(x) || !std::isfinite(y))
        return false;
    const double W = width(), H = height();
    auto wrap = [](double v, double n) { return v - n * std::floor(v / n); };
    double ax = x, ay = y;
    switch (rule) {
    case OutsideRule::Wrap:
        ax = wrap(ax, W);
        ay = wrap(ay, H);
        // v - n floor(v / n) may round up to n itself
        if (ax >= W)
            ax = 0.0;
        if (ay >= H)
            ay = 0.0;
        break;
    case OutsideRule::Repeat:
        // The limits are the centres of the edge pixels, not their outer edges.
        ax = std::clamp(ax, 0.0, W - 1.0);
        ay = std::clamp(ay, 0.0, H - 1.0);
        break;
    case OutsideRule::Mirror: {
        // Pixel edges at -0.5 and W - 0.5 are the mirror lines.
        auto reflect = [&](double v, double n) {
            // The shift by 0.5 puts the first mirror line at 0. With n = 4, v = 4.25 becomes 4.75,
            // reflects to 3.25 and returns 2.75.
            double m = wrap(v + 0.5, 2.0 * n);
            if (m > n)
                m = 2.0 * n - m;
            // Positions within half a pixel of an edge are pulled to the edge pixel's centre, so
            // no result lies outside the centres.
            return std::clamp(m - 0.5, 0.0, n - 1.0);
        };
        ax = reflect(ax, W);
        ay = reflect(ay, H);
        break;
    }
    default:
        // The half-open range matches rounding by floor(x + 0.5): -0.5 belongs to pixel 0, while W
        // - 0.5 would already round to pixel W.
        return ax >= -0.5 && ax < W - 0.5 && ay >= -0.5 && ay < H - 0.5;
    }
    x = float(ax);
    y = float(ay);
    return true;
}

RGBQUAD RasterImage::colourUnderRule(int32_t x, int32_t y, OutsideRule rule, RGBQUAD fill) const
{
    if (!dib_)
        return RGBQUAD{0, 0, 0, 0};
    // Wrap, Repeat and Mirror always succeed once an image exists, so only the rules that supply a
    // colour reach the inner switch.
    if (!adjustPosition(x, y, rule)) {
        switch (rule) {
        case OutsideRule::Background: {
            RGBQUAD c = backgroundColour();
            c.rgbReserved = 255;
            return c;
        }
        case OutsideRule::Transparent:
            // Only the alpha is cleared; the fill's colour channels are passed on and count in
            // ColourSum's plain sums.
            fill.rgbReserved = 0;
            return fill;
        default:
            fill.rgbReserved = 255;
            return fill;
        }
    }
    RGBQUAD c = colourAtUnchecked(x, y);
    // Without alpha data the pixel counts as opaque, which keeps ColourSum on its plain average.
    if (!alpha_)
        c.rgbReserved = 255;
    return c;
}

// Computes one set of weights per axis, then sums the pixels under the kernel with the products of
// those weights. Each tap goes through colourUnderRule(), so near an edge the outside rule applies
// to single taps rather than to the whole position.
RGBQUAD RasterImage::interpolatedColour(float x, float y, Interpolation method, OutsideRule rule, RGBQUAD fill) const
{
    if (!dib_ || !std::isfinite(x) || !std::isfinite(y))
        return RGBQUAD{0, 0, 0, 0};
    const float W = float(width()), H = float(height());
    const bool colourRule = rule == OutsideRule::FixedColour || rule == OutsideRule::Background
        || rule == OutsideRule::Transparent;
    if (colourRule) {
        // All taps would get the same outside colour here, and (-1, -1) is sure to be outside.
        // Returning early also keeps huge coordinates away from the int32_t casts below.
        if (x < -kFar || y < -kFar || x > W + kFar || y > H + kFar)
            return colourUnderRule(-1, -1, rule, fill);
    } else if (x < -kFar || y < -kFar || x > W + kFar || y > H + kFar) {
        // Moving a distant position into the image first keeps the integer casts in range; the
        // result is ignored because these rules cannot fail here.
        adjustPosition(x, y, rule);
    }

    if (method == Interpolation::Nearest)
        return colourUnderRule(int32_t(std::floor(x + 0.5f)), int32_t(std::floor(y + 0.5f)), rule, fill);

    const float radius = interpolationRadius(method);
    // For x = 2.3 and radius 3 the taps run from -1 to 6, which fills all 8 slots. For a whole x =
    // 2 they run from -1 to 5.
    const int32_t x0 = int32_t(std::floor(x - radius)), x1 = int32_t(std::ceil(x + radius));
    const int32_t y0 = int32_t(std::floor(y - radius)), y1 = int32_t(std::ceil(y + radius));
    // At most 2 x 3 + 2 taps per axis.
    float wx[8], wy[8];
    const int nx = std::min(8, x1 - x0 + 1), ny = std::min(8, y1 - y0 + 1);
    double sumX = 0.0, sumY = 0.0;
    for (int i = 0; i < nx; ++i) {
        wx[i] = interpolationKernel(method, x - float(x0 + i));
        sumX += wx[i];
    }
    for (int j = 0; j < ny; ++j) {
        wy[j] = interpolationKernel(method, y - float(y0 + j));
        sumY += wy[j];
    }
    // The final division needs a usable total, so vanishing weights give the nearest pixel
    // instead.
    if (std::fabs(sumX) < 1e-6 || std::fabs(sumY) < 1e-6)
        return colourUnderRule(int32_t(std::floor(x + 0.5f)), int32_t(std::floor(y + 0.5f)), rule, fill);

    ColourSum sum;
    for (int j = 0; j < ny; ++j) {
        // Skipping zero weights saves lookups and keeps a tap that contributes nothing from
        // clearing ColourSum's opaque flag.
        if (wy[j] == 0.0f)
            continue;
        for (int i = 0; i < nx; ++i) {
            if (wx[i] == 0.0f)
                continue;
            sum.add(double(wx[i]) * double(wy[j]), colourUnderRule(x0 + i, y0 + j, rule, fill));
        }
    }
    // The sum of all products wx[i] * wy[j] equals sumX * sumY, so this one division normalises
    // both axes.
    return sum.result(sumX * sumY);
}

// Here pixel i covers i to i + 1, unlike interpolatedColour(), where whole numbers are pixel
// centres. Each pixel counts by the area it shares with the rectangle, whose corners may come in
// either order.
RGBQUAD RasterImage::averageColour(float left, float bottom, float right, float top, OutsideRule rule,
                                   RGBQUAD fill) const
{
    if (!dib_ || !std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) || !std::isfinite(top))
        return RGBQUAD{0, 0, 0, 0};
    if (left > right)
        std::swap(left, right);
    if (bottom > top)
        std::swap(bottom, top);
    const double w = double(right) - left, h = double(top) - bottom;
    // An empty rectangle has no area to divide by, so the pixel at its midpoint is taken. The -0.5
    // converts between the coordinate systems: 2.5 becomes 2.0, which is pixel 2.
    if (w <= 0.0 || h <= 0.0)
        return interpolatedColour((left + right) / 2.0f - 0.5f, (bottom + top) / 2.0f - 0.5f,
                                  Interpolation::Nearest, rule, fill);
    constexpr float kLimit = 1e9f;
    // Keeps the int32_t conversions below in range; larger coordinates give transparent black.
    if (std::fabs(left) > kLimit || std::fabs(right) > kLimit || std::fabs(bottom) > kLimit || std::fabs(top) > kLimit)
        return RGBQUAD{0, 0, 0, 0};
    const double cellsX = std::ceil(double(right)) - std::floor(double(left));
    const double cellsY = std::ceil(double(top)) - std::floor(double(bottom));
    // Bounds the work of the nested loops; the count is held in double so that the product cannot
    // overflow an integer.
    if (cellsX * cellsY > kMaxAverageCells)
        return RGBQUAD{0, 0, 0, 0};
    const int32_t i0 = int32_t(std::floor(left)), i1 = int32_t(std::ceil(right));
    const int32_t j0 = int32_t(std::floor(bottom)), j1 = int32_t(std::ceil(top));
    ColourSum sum;
    for (int32_t j = j0; j < j1; ++j) {
        const double wj = std::min(double(top), j + 1.0) - std::max(double(bottom), double(j));
        if (wj <= 0.0)
            continue;
        for (int32_t i = i0; i < i1; ++i) {
            // Length of the overlap between column i and the rectangle. From 1.25 to 3.5 the
            // columns weigh 0.75, 1 and 0.5, which add up to the width 2.25.
            const double wi = std::min(double(right), i + 1.0) - std::max(double(left), double(i));
            if (wi <= 0.0)
                continue;
            sum.add(wi * wj, colourUnderRule(i, j, rule, fill));
        }
    }
    // The overlaps add up to the rectangle's area, so w * h is the norm.
    return sum.result(w * h);
}

// Interpolating geometry: rotation, rotation with a crop, kernel resampling, area
// shrinking, skew, centred expansion, thumbnails and circular distortions.
// Every result is built in a working image and handed over with takeOver; indexed
// images keep their palette (interpolated colours take the nearest entry).
#include <imaging/RasterImage.h>

#include "RasterFastPaths.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

using dib::RGBQUAD;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Largest intermediate buffer accepted.
constexpr size_t kMaxWorkBytes = size_t(1) << 30;

// Limits while still a double, because converting an out-of-range double to a byte is undefined.
inline uint8_t roundChannel(double v)
{
    return uint8_t(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

// Writes a colour (alpha in rgbReserved) into a working image.
void store(RasterImage& work, int32_t x, int32_t y, RGBQUAD c, bool withAlpha)
{
    if (work.isIndexed()) {
        // The alpha travels in rgbReserved and must not take part in the palette search, so the
        // key has it cleared.
        RGBQUAD key = c;
        key.rgbReserved = 0;
        work.setIndexAt(x, y, work.nearestIndex(key));
    } else {
        uint8_t* d = work.pixelAddress24(x, y);
        d[0] = c.rgbBlue;
        d[1] = c.rgbGreen;
        d[2] = c.rgbRed;
    }
    // The caller must have created the alpha plane of work before passing withAlpha.
    if (withAlpha)
        work.setAlphaAt(x, y, c.rgbReserved);
}

// A view of the image's own memory, not a copy: it is valid while the image keeps its pixels, and
// separable24 writes through the one made from work.
rasterfast::Plane24 plane24(const RasterImage& img)
{
    return rasterfast::Plane24{img.pixelBits(0), img.rowBytes(), img.width(), img.height()};
}

// Source position of an affine warp: sx = a x + b y + c, sy = d x + e y + f.
struct Affine {
    double a, b, c, d, e, f;
};

// Positions in 1/2^32 pixel steps.
constexpr double kUnit = 4294967296.0;

// Range [first, last) of destination columns of row y whose bilinear taps all lie inside
// the source, for an affine warp; positions of a row are X0 + x dX, Y0 + x dY.
struct InsideRun {
    // Equal ends mean an empty run, which is what insideRun returns when it declines a row.
    int32_t first = 0, last = 0;
    int64_t X0 = 0, Y0 = 0, dX = 0, dY = 0;
};

// Estimates the range in floating point, then trims it with the same integer positions that
// bilinearRun steps through, so each column in the result has been accounted for in the arithmetic
// that reads the pixels.
InsideRun insideRun(const Affine& m, int32_t y, int32_t width, int32_t srcW, int32_t srcH)
{
    InsideRun run;
    const double rowX = m.b * y + m.c, rowY = m.e * y + m.f;
    const double limit = 1e15;
    // Rows starting more than about 232,830 pixels from the origin, steep steps and very wide
    // targets get an empty run and are sampled pixel by pixel instead. The negated form sends NaN
    // the same way.
    if (!(std::fabs(rowX) < limit / kUnit && std::fabs(rowY) < limit / kUnit && std::fabs(m.a) < 1e3
          && std::fabs(m.d) < 1e3 && width < (1 << 24)))
        return run;
    run.X0 = int64_t(std::llround(rowX * kUnit));
    run.Y0 = int64_t(std::llround(rowY * kUnit));
    run.dX = int64_t(std::llround(m.a * kUnit));
    run.dY = int64_t(std::llround(m.d * kUnit));
    // The tap to the right and the one in the next row are read too, so the whole part may reach
    // srcW - 2 at most: 8 for a source 10 wide.
    auto inside = [&](int32_t x) {
        const int64_t X = run.X0 + x * run.dX, Y = run.Y0 + x * run.dY;
        return X >= 0 && Y >= 0 && (X >> 32) < srcW - 1 && (Y >> 32) < srcH - 1;
    };
    // Columns where lo <= v x + r < hi, widened by a column each side, then checked exactly.
    double a = 0.0, b = width;
    // Narrows [a, b) to the columns where one coordinate stays inside; called once per axis, so
    // the result is the overlap.
    auto clip = [&](double v, double r, double hi) {
        // The coordinate is the same along the whole row, so it admits every column or none; b = a
        // empties the range.
        if (v == 0.0) {
            if (!(r >= 0.0 && r < hi))
                b = a;
            return;
        }
        double p = (0.0 - r) / v, q = (hi - r) / v;
        // A negative step meets the upper limit first, so the two ends change places.
        if (p > q)
            std::swap(p, q);
        // For v = 0.5, r = -2 and hi = 9 the exact ends are 4 and 22, widened to 3 and 23. The
        // spare columns absorb rounding differences between the double and integer positions.
        a = std::max(a, std::floor(p) - 1.0);
        b = std::min(b, std::ceil(q) + 1.0);
    };
    clip(m.a, rowX, srcW - 1.0);
    clip(m.d, rowY, srcH - 1.0);
    // When nothing is inside, last can come out at or below first; users of the run must test for
    // last > first.
    int32_t first = int32_t(std::clamp(a, 0.0, double(width))), last = int32_t(std::clamp(b, 0.0, double(width)));
    while (first < last && !inside(first))
        ++first;
    while (last > first && !inside(last - 1))
        --last;
    // The inside region is convex and the positions move linearly: the columns between
    // two inside ones are inside.
    run.first = first;
    run.last = last;
    return run;
}

// Bilinear samples of the columns [first, last) of one row, all taps inside, in fixed point.
void bilinearRun(const rasterfast::Plane24& s, const InsideRun& run, uint8_t* row)
{
    // Starts from the integers of insideRun, not from the affine coefficients, so the positions
    // equal the checked ones.
    int64_t X = run.X0 + run.first * run.dX, Y = run.Y0 + run.first * run.dY;
    uint8_t* out = row + size_t(run.first) * 3;
    for (int32_t x = run.first; x < run.last; ++x, X += run.dX, Y += run.dY, out += 3) {
        // The top 16 fraction bits serve as weight: position 2.75 has whole part 2 and ax = 49152.
        const int32_t ax = int32_t((X >> 16) & 0xFFFF), ay = int32_t((Y >> 16) & 0xFFFF);
        const uint8_t* p = s.pixels + size_t(Y >> 32) * s.rowBytes + size_t(X >> 32) * 3;
        const uint8_t* q = p + s.rowBytes;
        for (int c = 0; c < 3; ++c) {
            // Mixes the pixel with its right neighbour in steps of 1/65536; the line after does
            // the same one stored row further on.
            const int64_t top = (int64_t(p[c]) << 16) + int64_t(ax) * (p[c + 3] - p[c]);
            const int64_t bottom = (int64_t(q[c]) << 16) + int64_t(ax) * (q[c + 3] - q[c]);
            // The second mix brings the value to 32 fraction bits, and adding half rounds it.
            // Neighbours 10 and 20 at ax = 32768, alike in both rows, give 15. A weighted mean of
            // bytes stays within 0..255, so no limiting is needed.
            out[c] = uint8_t(((top << 16) + ay * (bottom - top) + (int64_t(1) << 31)) >> 32);
        }
    }
}

// Bilinear warp of a 24-bit image without alpha: samples with all taps inside in fixed
// point, samples wholly outside take the rule's colour, the rest the general way. An
// affine warp finds each row's inside samples from its coefficients, others test each.
template <class Mapping>
void bilinearWarp24(const RasterImage& self, RasterImage& work, const Mapping& map, const Affine* affine,
                    RasterImage::OutsideRule rule, RGBQUAD fill)
{
    const rasterfast::Plane24 src = plane24(self);
    // These two rules give one constant colour outside the image; the others may depend on the
    // position and cannot use the shortcut below.
    const bool colourRule =
        rule == RasterImage::OutsideRule::FixedColour || rule == RasterImage::OutsideRule::Background;
    // Far outside every tap takes the rule's colour.
    const RGBQUAD outside =
        self.interpolatedColour(-1e6f, -1e6f, RasterImage::Interpolation::Bilinear, rule, fill);
    const float W = float(self.width()), H = float(self.height());
    for (int32_t y = 0; y < work.height(); ++y) {
        work.setProgress(100 * y / work.height());
        uint8_t* row = work.pixelAddress24(0, y);
        InsideRun run;
        // The run is filled in one go, and the loop below handles the columns on either side of
        // it.
        if (affine) {
            run = insideRun(*affine, y, work.width(), self.width(), self.height());
            bilinearRun(src, run, row);
        }
        uint8_t* d = row;
        for (int32_t x = 0; x < work.width(); ++x, d += 3) {
            // Jumps over the finished run. x and d are set to its last column because the loop
            // header still advances both: a run of 5 to 20 sets x to 19 and goes on at 20.
            if (x == run.first && run.last > run.first) {
                x = run.last - 1;
                d = row + size_t(x) * 3;
                continue;
            }
            double sx, sy;
            map(x, y, sx, sy);
            const float fx = float(sx), fy = float(sy);
            // On success the pixel has already been written through d.
            if (rasterfast::bilinearInside(src, fx, fy, d))
                continue;
            RGBQUAD c;
            // At these limits the taps inside the image have zero weight, so the constant colour
            // is exact. Samples nearer the edge mix image and outside and need the general way.
            if (colourRule && (fx <= -1.0f || fy <= -1.0f || fx >= W || fy >= H))
                c = outside;
            else
                c = self.interpolatedColour(fx, fy, RasterImage::Interpolation::Bilinear, rule, fill);
            d[0] = c.rgbBlue;
            d[1] = c.rgbGreen;
            d[2] = c.rgbRed;
        }
    }
}

} // namespace

// map: destination pixel -> source position (index coordinates, stored rows).
// affine: the same mapping as coefficients, where it is affine.
template <class Mapping>
static bool warpInto(const RasterImage& self, RasterImage& work, const Mapping& map,
                     RasterImage::Interpolation method, RasterImage::OutsideRule rule, RGBQUAD fill,
                     const Affine* affine = nullptr)
{
    // The Transparent rule needs an alpha plane even if the source has none, or the uncovered area
    // could not be marked.
    const bool withAlpha = self.hasAlpha() || rule == RasterImage::OutsideRule::Transparent;
    // The fast way knows neither alpha nor palettes, and interpolates bilinearly.
    if (!withAlpha && method == RasterImage::Interpolation::Bilinear && !self.isIndexed() && !work.isIndexed()) {
        bilinearWarp24(self, work, map, affine, rule, fill);
        return true;
    }
    if (withAlpha) {
        work.createAlpha();
        if (!work.hasAlpha())
            return false;
    }
    // Each destination pixel looks up its own source position, so the result has no holes whatever
    // the mapping.
    for (int32_t y = 0; y < work.height(); ++y) {
        work.setProgress(100 * y / work.height());
        for (int32_t x = 0; x < work.width(); ++x) {
            double sx, sy;
            map(x, y, sx, sy);
            store(work, x, y, self.interpolatedColour(float(sx), float(sy), method, rule, fill), withAlpha);
        }
    }
    return true;
}

// Turns the picture counter-clockwise for positive degrees, as displayed. Without keepSize the
// result grows to the bounding box of the turned picture; with it, the corners that stick out are
// lost.
bool RasterImage::rotate(float degrees, Interpolation method, OutsideRule rule, RGBQUAD fill, bool keepSize,
                         RasterImage* target)
{
    if (!dib_ || !std::isfinite(degrees))
        return false;
    const double a = double(degrees) * kPi / 180.0;
    const double cs = std::cos(a), sn = std::sin(a);
    const double W = width(), H = height();
    uint32_t newW = uint32_t(W), newH = uint32_t(H);
    if (!keepSize) {
        // For 100 by 50 at 90 degrees this gives 50 by 100. Rounding to nearest absorbs the tiny
        // non-zero cosine, and neither side falls below 1.
        newW = uint32_t(std::max(1.0, std::floor(std::fabs(W * cs) + std::fabs(H * sn) + 0.5)));
        newH = uint32_t(std::max(1.0, std::floor(std::fabs(W * sn) + std::fabs(H * cs) + 0.5)));
    }
    RasterImage work(0);
    // The outcome is checked through hasPixels.
    prepareWorkingImage(work, newW, newH);
    if (!work.hasPixels())
        return false;
    // Source and destination have separate centres, since their sizes can differ.
    const double cx = W / 2.0, cy = H / 2.0, ncx = newW / 2.0, ncy = newH / 2.0;
    const auto map = [&](int32_t x, int32_t y, double& sx, double& sy) {
        // pixel-edge coordinates about the centres, y up (stored rows run upward)
        const double dx = x + 0.5 - ncx, dy = y + 0.5 - ncy;
        // This is the inverse rotation, from destination back to source. The final -0.5 returns
        // from pixel edges to pixel indexes, so at 0 degrees x maps to exactly x.
        sx = dx * cs + dy * sn + cx - 0.5;
        sy = -dx * sn + dy * cs + cy - 0.5;
    };
    // The same mapping multiplied out, with c and f as the position at x = 0, y = 0. It must
    // change together with map: the inside columns use the coefficients, the others call map.
    const double ox = 0.5 - ncx, oy = 0.5 - ncy;
    const Affine affine{cs, sn, ox * cs + oy * sn + cx - 0.5, -sn, cs, -ox * sn + oy * cs + cy - 0.5};
    if (!warpInto(*this, work, map, method, rule, fill, &affine))
        return false;
    return finishInto(work, target);
}

// Rotates with keepSize off into a temporary image, so crop refers to the enlarged, rotated
// picture and not to the source.
bool RasterImage::rotateAndCrop(float degrees, const dib::RECT& crop, Interpolation method, OutsideRule rule,
                                RGBQUAD fill, RasterImage* target)
{
    if (!dib_)
        return false;
    RasterImage rotated(0);
    if (!rotate(degrees, method, rule, fill, false, &rotated))
        return false;
    if (!rotated.cropTo(crop))
        return false;
    return finishInto(rotated, target);
}

namespace {

using rasterfast::Taps;

// Weights of a resampling along one axis: source n -> destination m, clamped edges.
Taps resampleTaps(int32_t n, int32_t m, RasterImage::Interpolation method)
{
    // Layout: destination d uses count[d] weights starting at weights[offset[d]], applied to
    // consecutive source pixels from first[d].
    Taps t;
    t.first.resize(size_t(m));
    t.count.resize(size_t(m));
    t.offset.resize(size_t(m));
    const double scale = double(n) / double(m);
    // Shrinking widens the kernel so that no source pixel is passed over: 100 to 25 gives a
    // stretch of 4. Enlarging keeps the kernel at its own width.
    const double stretch = std::max(1.0, scale);
    const double reach = double(RasterImage::interpolationRadius(method)) * stretch;
    for (int32_t d = 0; d < m; ++d) {
        t.offset[size_t(d)] = t.weights.size();
        if (method == RasterImage::Interpolation::Nearest) {
            // Takes the source pixel under the destination centre: from 4 to 2 these are pixels 1
            // and 3. The min guards against rounding up to n.
            t.first[size_t(d)] = std::min(n - 1, int32_t(std::floor((d + 0.5) * scale)));
            t.count[size_t(d)] = 1;
            t.weights.push_back(1.0f);
            continue;
        }
        // Centre in source index coordinates: from 4 to 2, destination 0 lies at 0.5, midway
        // between pixels 0 and 1.
        const double centre = (d + 0.5) * scale - 0.5;
        const int32_t lo = int32_t(std::floor(centre - reach)), hi = int32_t(std::ceil(centre + reach));
        std::vector<double> w;
        double sum = 0.0;
        for (int32_t i = lo; i <= hi; ++i) {
            const double k = RasterImage::interpolationKernel(method, float((centre - i) / stretch));
            w.push_back(k);
            sum += k;
        }
        // With weights that cancel out, dividing by the sum would blow up, so the nearest pixel is
        // taken alone.
        if (std::fabs(sum) < 1e-9) {
            t.first[size_t(d)] = std::clamp(int32_t(std::floor(centre + 0.5)), 0, n - 1);
            t.count[size_t(d)] = 1;
            t.weights.push_back(1.0f);
            continue;
        }
        // Fold taps beyond the edges onto the edge pixels.
        const int32_t a = std::clamp(lo, 0, n - 1), b = std::clamp(hi, 0, n - 1);
        // Dividing by sum makes the weights add up to 1, so flat areas keep their colour. From 4
        // to 8 with a triangle kernel of radius 1, destination 0 lies at -0.25: pixel -1 has 0.25,
        // pixel 0 has 0.75, and folding gives pixel 0 the full weight.
        std::vector<double> folded(size_t(b - a + 1), 0.0);
        for (int32_t i = lo; i <= hi; ++i)
            folded[size_t(std::clamp(i, 0, n - 1) - a)] += w[size_t(i - lo)] / sum;
        t.first[size_t(d)] = a;
        t.count[size_t(d)] = b - a + 1;
        for (double f : folded)
            t.weights.push_back(float(f));
    }
    return t;
}

// Exact area coverage along one axis: destination d averages source [d s, (d + 1) s).
Taps coverageTaps(int32_t n, int32_t m)
{
    // From 5 to 2 the scale is 2.5. Destination 0 covers pixels 0, 1 and half of 2, with weights
    // 0.4, 0.4 and 0.2; destination 1 takes the other half of pixel 2 and all of 3 and 4.
    Taps t;
    t.first.resize(size_t(m));
    t.count.resize(size_t(m));
    t.offset.resize(size_t(m));
    const double scale = double(n) / double(m);
    for (int32_t d = 0; d < m; ++d) {
        t.offset[size_t(d)] = t.weights.size();
        // The last interval could end slightly beyond n through rounding, so it is cut there.
        const double lo = d * scale, hi = std::min(double(n), (d + 1) * scale);
        const int32_t a = std::clamp(int32_t(std::floor(lo)), 0, n - 1);
        // b is at least a, so each destination pixel has one tap or more.
        const int32_t b = std::clamp(int32_t(std::ceil(hi)) - 1, a, n - 1);
        t.first[size_t(d)] = a;
        t.count[size_t(d)] = b - a + 1;
        for (int32_t i = a; i <= b; ++i) {
            const double cover = std::min(hi, i + 1.0) - std::max(lo, double(i));
            // Overlap of pixel i with the interval as a share of its length. Rounding can make it
            // slightly negative, which counts as zero.
            t.weights.push_back(float(std::max(0.0, cover) / (hi - lo)));
        }
    }
    return t;
}

// Horizontal then vertical pass through a float buffer of H rows x NW pixels. With an
// alpha plane the colours are carried premultiplied by alpha / 255 as well as plain; the
// plain sums serve where the result is fully transparent.
bool separableInto(const RasterImage& self, RasterImage& work, const Taps& tx, const Taps& ty)
{
    const int32_t W = self.width(), H = self.height(), NW = work.width(), NH = work.height();
    const bool withAlpha = self.hasAlpha();
    // Two 24-bit images without alpha have a faster routine with the same buffer limit; the code
    // below serves palettes and alpha.
    if (!withAlpha && !self.isIndexed() && !work.isIndexed())
        return rasterfast::separable24(plane24(self), plane24(work), tx, ty, kMaxWorkBytes);
    const size_t channels = withAlpha ? 7 : 3;  // plain b, g, r [, alpha, premultiplied b, g, r]
    // Divides the limit instead of multiplying the sizes by the channel bytes. 3 channels allow
    // about 89 million buffer pixels, 7 about 38 million.
    if (size_t(H) * size_t(NW) > kMaxWorkBytes / (channels * sizeof(float)))
        return false;
    std::vector<float> mid(size_t(H) * size_t(NW) * channels);
    std::vector<RGBQUAD> row(static_cast<size_t>(W));
    // The row's colours are fetched once, since neighbouring destinations share many source
    // pixels.
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x)
            row[size_t(x)] = self.colourAtUnchecked(x, y);
        float* out = &mid[size_t(y) * size_t(NW) * channels];
        for (int32_t d = 0; d < NW; ++d, out += channels) {
            const float* w = &tx.weights[tx.offset[size_t(d)]];
            double acc[7] = {0, 0, 0, 0, 0, 0, 0};
            for (int32_t k = 0; k < tx.count[size_t(d)]; ++k) {
                const RGBQUAD& c = row[size_t(tx.first[size_t(d)] + k)];
                const double wk = w[k];
                acc[0] += wk * c.rgbBlue;
                acc[1] += wk * c.rgbGreen;
                acc[2] += wk * c.rgbRed;
                if (withAlpha) {
                    // Weighting colour by alpha keeps the colour of transparent pixels from
                    // bleeding into visible ones.
                    const double wa = wk * c.rgbReserved / 255.0;
                    acc[3] += wk * c.rgbReserved;
                    acc[4] += wa * c.rgbBlue;
                    acc[5] += wa * c.rgbGreen;
                    acc[6] += wa * c.rgbRed;
                }
            }
            for (size_t c = 0; c < channels; ++c)
                out[c] = float(acc[c]);
        }
    }
    // Second pass: each result row mixes the buffer rows named by ty.
    for (int32_t d = 0; d < NH; ++d) {
        work.setProgress(100 * d / NH);
        const float* w = &ty.weights[ty.offset[size_t(d)]];
        for (int32_t x = 0; x < NW; ++x) {
            // Without alpha the loop below touches the first three sums alone, so alpha stays at
            // 255.
            double acc[7] = {0, 0, 0, 255.0, 0, 0, 0};
            if (withAlpha)
                acc[3] = 0.0;
            for (int32_t k = 0; k < ty.count[size_t(d)]; ++k) {
                const float* p = &mid[(size_t(ty.first[size_t(d)] + k) * size_t(NW) + size_t(x)) * channels];
                for (size_t c = 0; c < channels; ++c)
                    acc[c] += double(w[k]) * p[c];
            }
            const double a = acc[3] / 255.0;
            const bool premultiplied = withAlpha && a > 1e-6;
            // Example with two equal taps, red 200 opaque and red 0 transparent: the premultiplied
            // sum is 100 and a is 0.5, which gives 200 again, where the plain sum would give 100.
            // Near-zero a falls back to the plain sums instead of dividing.
            const double* colour = premultiplied ? acc + 4 : acc;
            const double divisor = premultiplied ? a : 1.0;
            store(work, x, d,
                  RGBQUAD{roundChannel(colour[0] / divisor), roundChannel(colour[1] / divisor),
                          roundChannel(colour[2] / divisor), roundChannel(acc[3])},
                  withAlpha);
        }
    }
    return true;
}

} // namespace

// Resizes with a kernel along each axis in turn. The result is built in work, so a failure on the
// way leaves the source pixels as they were.
bool RasterImage::resample(uint32_t newWidth, uint32_t newHeight, Interpolation method, RasterImage* target)
{
    // The tap tables count in int32_t, hence the upper limit on both sizes.
    if (!dib_ || newWidth == 0 || newHeight == 0 || newWidth > 0x7FFFFFFFu || newHeight > 0x7FFFFFFFu)
        return false;
    try {
        RasterImage work(0);
        if (!prepareWorkingImageWithAlpha(work, newWidth, newHeight))
            return false;
        if (!separableInto(*this, work, resampleTaps(width(), int32_t(newWidth), method),
                           resampleTaps(height(), int32_t(newHeight), method))) {
            setLastError("error39");
            return false;
        }
        // The tables and buffers are vectors that can throw when memory runs out; the handler
        // below turns that into an error text and false.
        return finishInto(work, target);
    } catch (const std::exception&) {
        setLastError("error40");
        return false;
    }
}

// Same route as resample but with area weights, so each source pixel counts by the area it covers.
// Neither side may grow; equal sizes are accepted.
bool RasterImage::shrinkAreaAverage(uint32_t newWidth, uint32_t newHeight, RasterImage* target)
{
    if (!dib_ || newWidth == 0 || newHeight == 0 || newWidth > uint32_t(width()) || newHeight > uint32_t(height()))
        return false;
    try {
        RasterImage work(0);
        if (!prepareWorkingImageWithAlpha(work, newWidth, newHeight))
            return false;
        if (!separableInto(*this, work, coverageTaps(width(), int32_t(newWidth)),
                           coverageTaps(height(), int32_t(newHeight)))) {
            setLastError("error39");
            return false;
        }
        return finishInto(work, target);
    } catch (const std::exception&) {
        setLastError("error40");
        return false;
    }
}

// Shifts rows in proportion to their distance from yPivot and columns in proportion to theirs from
// xPivot, at unchanged size. The pivot itself stays in place.
bool RasterImage::skew(float xGain, float yGain, int32_t xPivot, int32_t yPivot, Interpolation method,
                       OutsideRule rule, RGBQUAD fill, RasterImage* target)
{
    if (!dib_ || !std::isfinite(xGain) || !std::isfinite(yGain))
        return false;
    RasterImage work(0);
    prepareWorkingImage(work, uint32_t(width()), uint32_t(height()));
    if (!work.hasPixels())
        return false;
    const auto map = [&](int32_t x, int32_t y, double& sx, double& sy) {
        // Looks backward from destination to source: with xGain 0.5, yPivot 10 and y = 14, column
        // x reads source column x + 2, so the content moves left by 2.
        sx = x + double(xGain) * (double(y) - yPivot);
        sy = y + double(yGain) * (double(x) - xPivot);
    };
    // Has to match map term by term, because warpInto uses both within the same row.
    const Affine affine{1.0, double(xGain), -double(xGain) * yPivot, double(yGain), 1.0, -double(yGain) * xPivot};
    if (!warpInto(*this, work, map, method, rule, fill, &affine))
        return false;
    return finishInto(work, target);
}

bool RasterImage::expandCentred(uint32_t newWidth, uint32_t newHeight, RGBQUAD fill, RasterImage* target)
{
    if (!dib_ || newWidth < uint32_t(width()) || newHeight < uint32_t(height()) || newWidth > 0x7FFFFFFFu
        || newHeight > 0x7FFFFFFFu)
        return false;
    const int32_t extraX = int32_t(newWidth) - width(), extraY = int32_t(newHeight) - height();
    // An odd surplus puts the extra pixel on the far side: 5 columns split into 2 and 3.
    const int32_t left = extraX / 2, top = extraY / 2;
    return expand(left, top, extraX - left, extraY - top, fill, target);
}

// Fits the whole picture into the canvas, keeps its proportions and centres it on the canvas
// colour. The steps run on a copy, so the source stays intact until finishInto.
bool RasterImage::thumbnail(uint32_t canvasWidth, uint32_t canvasHeight, RGBQUAD canvas, RasterImage* target)
{
    if (!dib_ || canvasWidth == 0 || canvasHeight == 0 || canvasWidth > 0x7FFFFFFFu || canvasHeight > 0x7FFFFFFFu)
        return false;
    // The 1.0 prevents enlarging. 400 by 200 into 100 by 100 gives 0.25 and a picture of 100 by
    // 50, with 25 rows of canvas on either side.
    const double scale = std::min({double(canvasWidth) / width(), double(canvasHeight) / height(), 1.0});
    // Very long pictures could round to nothing: 1000 by 1 into 100 by 100 gives a height of 0.1,
    // which is raised to 1.
    const uint32_t w = uint32_t(std::clamp(std::floor(width() * scale + 0.5), 1.0, double(canvasWidth)));
    const uint32_t h = uint32_t(std::clamp(std::floor(height() * scale + 0.5), 1.0, double(canvasHeight)));
    RasterImage work(*this, true, false, true);
    if (!work.hasPixels())
        return false;
    // Thumbnails are 24-bit so that the canvas colour and the averages are exact.
    if (work.isIndexed() && !work.widenBitDepth(24))
        return false;
    // An unchanged size skips the averaging.
    if ((w != uint32_t(width()) || h != uint32_t(height())) && !work.shrinkAreaAverage(w, h))
        return false;
    if (!work.expandCentred(canvasWidth, canvasHeight, canvas))
        return false;
    return finishInto(work, target);
}

bool RasterImage::circularDistortion(CircularDistortion type, float amount, RasterImage* target)
{
    if (!dib_ || !std::isfinite(amount))
        return false;
    // The exponents below use 1 + k, which must stay positive; Pinch would divide by zero at k =
    // -1.
    if ((type == CircularDistortion::Bulge || type == CircularDistortion::Pinch) && amount < 0.0f)
        return false;
    RasterImage work(0);
    prepareWorkingImage(work, uint32_t(width()), uint32_t(height()));
    if (!work.hasPixels())
        return false;
    // Centre in pixel indexes: a width of 5 gives 2.0, the middle column.
    const double cx = (width() - 1) / 2.0, cy = (height() - 1) / 2.0;
    // The effect fills the largest centred circle; pixels beyond it map to themselves.
    const double radius = std::min(width(), height()) / 2.0;
    const double k = amount;
    const auto map = [&](int32_t x, int32_t y, double& sx, double& sy) {
        const double dx = x - cx, dy = y - cy;
        const double r = std::hypot(dx, dy);
        sx = x;
        sy = y;
        // Source equals destination on the rim and outside, and at the centre, where there is no
        // direction to work with.
        if (r >= radius || r == 0.0)
            return;
        // u runs from 0 at the centre to 1 at the rim. Each type leaves the position unchanged at
        // u = 1, so the circle joins the surrounding picture without a step.
        const double u = r / radius;
        double angle = std::atan2(dy, dx);
        double rs = r;
        switch (type) {
        case CircularDistortion::Twist:
            angle += k * kPi / 180.0 * (1.0 - u);  // amount: degrees of turn at the centre
            break;
        case CircularDistortion::Bulge:
            // With k = 1, u = 0.5 reads from 0.25 of the radius. Sampling nearer the centre
            // enlarges the middle.
            rs = radius * std::pow(u, 1.0 + k);
            break;
        case CircularDistortion::Pinch:
            // The inverse curve of Bulge: with k = 1, u = 0.25 reads from 0.5 of the radius, which
            // makes the middle smaller.
            rs = radius * std::pow(u, 1.0 / (1.0 + k));
            break;
        case CircularDistortion::Ripple:
            rs = r + k * std::sin(8.0 * kPi * u);  // amount: amplitude in pixels, 4 waves
            break;
        }
        sx = cx + rs * std::cos(angle);
        sy = cy + rs * std::sin(angle);
    };
    // No affine form exists for this mapping, so inside samples are tested one by one. A strong
    // ripple can read beyond the image, where the Repeat rule applies.
    if (!warpInto(*this, work, map, Interpolation::Bilinear, OutsideRule::Repeat, RGBQUAD{0, 0, 0, 0}))
        return false;
    return finishInto(work, target);
}

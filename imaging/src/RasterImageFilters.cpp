// Neighbourhood filters, rotation by any angle and borders.
#include <imaging/RasterImage.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

using dib::RGBQUAD;

namespace {
// Computes new pixels from regions of old ones, from a turned or enlarged frame, or from a second
// image. The filters that write into the image read from a copy, or in gaussianBlur from a buffer
// of doubles, so that changed pixels do not feed later ones; they skip pixels outside the
// selection. Median, minimum, maximum and edge share one loop, neighbourhood, and differ in the
// kind passed to it. rotate and expand fill a working image instead, and finishInto hands it to
// the target, or to this image when the target is null.
enum Kind { kMedian, kMinimum, kMaximum, kEdge };
// Working buffers above this are refused ("error39") rather than risked.
constexpr size_t kMaxWorkBytes = size_t(1) << 30;
}

// Weighted sum over a size x size kernel, given row by row, then divided and offset. The size must
// be odd so that the kernel has a centre pixel.
bool RasterImage::convolve(const int32_t* kernel, int size, int32_t divisor, int32_t offset)
{
    if (!dib_ || isIndexed() || !kernel || size < 1 || (size & 1) == 0 || divisor == 0)
        return false;
    const int32_t W = width(), H = height(), half = size / 2;
    // A snapshot to read from; reading the image itself would mix in pixels already filtered.
    RasterImage src(*this, true, false, false);
    if (!src.hasPixels())
        return false;
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            if (selection_ && !selection_[size_t(y) * size_t(W) + size_t(x)])
                continue;
            int64_t sum[3] = {0, 0, 0};
            for (int j = 0; j < size; ++j) {
                // Positions outside the image repeat the nearest edge pixel, so the full kernel
                // weight applies at the borders too. Kernel row 0 falls on the lowest stored row,
                // which is the picture's lower side.
                const int32_t sy = std::clamp(y + j - half, 0, H - 1);
                for (int i = 0; i < size; ++i) {
                    const int32_t sx = std::clamp(x + i - half, 0, W - 1);
                    const uint8_t* p = src.pixelAddress24(sx, sy);
                    const int32_t k = kernel[j * size + i];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += int64_t(k) * p[c];
                }
            }
            uint8_t* d = pixelAddress24(x, y);
            for (int c = 0; c < 3; ++c) {
                // The division drops the fraction towards zero before the offset is added: a sum
                // of -7 with divisor 2 and offset 128 gives -3 + 128 = 125.
                const int64_t v = sum[c] / divisor + offset;
                d[c] = uint8_t(std::clamp<int64_t>(v, 0, 255));
            }
        }
    }
    return true;
}

// Shared loop behind the four rank filters. It gathers size * size values for each channel
// separately, so a median pixel can combine channels from different neighbours.
bool RasterImage::neighbourhood(int size, int kind)
{
    if (!dib_ || isIndexed() || size < 1 || (size & 1) == 0)
        return false;
    const int32_t W = width(), H = height(), half = size / 2;
    RasterImage src(*this, true, false, false);
    if (!src.hasPixels())
        return false;
    // The gathering buffer takes one byte per neighbour, so the limit allows odd sizes up to
    // 32767.
    if (size_t(size) * size_t(size) > kMaxWorkBytes) {
        setLastError("error39");
        return false;
    }
    std::vector<uint8_t> values;
    try {
        values.resize(size_t(size) * size_t(size));
    } catch (const std::exception&) {
        setLastError("error40");
        return false;
    }
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            if (selection_ && !selection_[size_t(y) * size_t(W) + size_t(x)])
                continue;
            uint8_t* d = pixelAddress24(x, y);
            for (int c = 0; c < 3; ++c) {
                size_t n = 0;
                // Clamping repeats edge pixels, so the buffer is completely refilled for each
                // channel and n ends at size * size.
                for (int j = -half; j <= half; ++j)
                    for (int i = -half; i <= half; ++i)
                        values[n++] = src.pixelAddress24(std::clamp(x + i, 0, W - 1), std::clamp(y + j, 0, H - 1))[c];
                // These are iterators into values. The median case reorders that buffer, so it
                // must not use them afterwards.
                const auto mm = std::minmax_element(values.begin(), values.end());
                switch (kind) {
                case kMedian:
                    // Partial sorting is enough to put the middle value in place. The count is
                    // odd, so n / 2 is the exact middle: index 4 of 9 for size 3.
                    std::nth_element(values.begin(), values.begin() + long(n / 2), values.end());
                    d[c] = values[n / 2];
                    break;
                case kMinimum:
                    d[c] = *mm.first;
                    break;
                case kMaximum:
                    d[c] = *mm.second;
                    break;
                default:
                    // The spread between brightest and darkest: 0 in a flat area, 160 for values
                    // from 40 to 200.
                    d[c] = uint8_t(*mm.second - *mm.first);
                    break;
                }
            }
        }
    }
    return true;
}

bool RasterImage::medianFilter(int size)
{
    return neighbourhood(size, kMedian);
}

bool RasterImage::minimumFilter(int size)
{
    return neighbourhood(size, kMinimum);
}

bool RasterImage::maximumFilter(int size)
{
    return neighbourhood(size, kMaximum);
}

bool RasterImage::edgeFilter(int size)
{
    return neighbourhood(size, kEdge);
}

// Turns the picture counter-clockwise for positive angles. It walks the result and looks up one
// source pixel for each position, so the result has no holes.
bool RasterImage::rotate(float degrees, RasterImage* target)
{
    if (!dib_ || !std::isfinite(degrees))
        return false;
    const double a = double(degrees) * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(a), sn = std::sin(a);
    const double W = width(), H = height();
    // The box that encloses the turned picture: 100 x 50 at 45 degrees needs 106.07 each way and
    // becomes 106 x 106. Rounding also absorbs the tiny cosine left over at 90 degrees.
    const double newWd = std::fabs(W * cs) + std::fabs(H * sn);
    const double newHd = std::fabs(W * sn) + std::fabs(H * cs);
    const uint32_t newW = uint32_t(std::max(1.0, std::floor(newWd + 0.5)));
    const uint32_t newH = uint32_t(std::max(1.0, std::floor(newHd + 0.5)));
    RasterImage work(0);
    if (!prepareWorkingImageWithAlpha(work, newW, newH))
        return false;
    // The background colour (palette entry of the background index for indexed images);
    // reading outside the image would give pixel (0, 0) when no background index is set.
    const RGBQUAD fill = backgroundColour();
    const double cx = W / 2.0, cy = H / 2.0, ncx = newW / 2.0, ncy = newH / 2.0;
    for (uint32_t y = 0; y < newH; ++y) {
        for (uint32_t x = 0; x < newW; ++x) {
            // picture coordinates with y up (stored rows run upward)
            const double dx = x + 0.5 - ncx, dy = y + 0.5 - ncy;
            // The inverse rotation about the two centres. At 90 degrees a result point 10 to the
            // right of the centre reads the source 10 below it.
            const double sx = dx * cs + dy * sn + cx;
            const double sy = -dx * sn + dy * cs + cy;
            // floor is needed because a plain cast turns -0.5 into 0 and would pull points outside
            // the image onto its first column or row.
            const int32_t ix = int32_t(std::floor(sx)), iy = int32_t(std::floor(sy));
            if (isInside(ix, iy)) {
                // Copying the index avoids a colour lookup and keeps the exact palette entry even
                // if two entries share a colour.
                if (isIndexed())
                    work.setIndexAt(int32_t(x), int32_t(y), indexAtUnchecked(ix, iy));
                else
                    work.setColourAt(int32_t(x), int32_t(y), colourAt(ix, iy, false), false);
                if (alpha_)
                    work.setAlphaAt(int32_t(x), int32_t(y), alphaAtUnchecked(ix, iy));
            } else {
                // Corners not covered by the source get the background colour and, where there is
                // an alpha plane, full transparency.
                work.setColourAt(int32_t(x), int32_t(y), fill, false);
                if (alpha_)
                    work.setAlphaAt(int32_t(x), int32_t(y), 0);
            }
        }
    }
    return finishInto(work, target);
}

bool RasterImage::expand(int32_t left, int32_t top, int32_t right, int32_t bottom, RGBQUAD fill, RasterImage* target)
{
    if (!dib_ || left < 0 || top < 0 || right < 0 || bottom < 0)
        return false;
    // Summed in 64 bits, since the width and two borders can exceed the 32-bit range before the
    // check.
    const int64_t newW64 = int64_t(width()) + left + right;
    const int64_t newH64 = int64_t(height()) + top + bottom;
    if (newW64 > 0x7FFFFFFF || newH64 > 0x7FFFFFFF)
        return false;
    RasterImage work(0);
    if (!prepareWorkingImageWithAlpha(work, uint32_t(newW64), uint32_t(newH64)))
        return false;
    // Fills the whole frame first; the picture is then laid over it, which leaves the fill showing
    // only in the borders.
    for (int32_t y = 0; y < work.height(); ++y)
        for (int32_t x = 0; x < work.width(); ++x)
            work.setColourAt(x, y, fill, false);
    if (alpha_)
        work.fillAlpha(0);
    // the bottom border comes first in stored rows
    for (int32_t y = 0; y < height(); ++y) {
        // The source's lowest row lands at row bottom: with a bottom border of 3, row 0 goes to
        // row 3.
        for (int32_t x = 0; x < width(); ++x) {
            if (isIndexed())
                work.setIndexAt(x + left, y + bottom, indexAtUnchecked(x, y));
            else
                std::memcpy(work.pixelAddress24(x + left, y + bottom), pixelAddress24(x, y), 3);
            if (alpha_)
                work.setAlphaAt(x + left, y + bottom, alphaAtUnchecked(x, y));
        }
    }
    return finishInto(work, target);
}

// Blurs in two one-dimensional passes, rows into tmp and then columns back into the image. That
// costs two kernel lengths per pixel rather than the length squared.
bool RasterImage::gaussianBlur(float sigma)
{
    // sigma bounded so the kernel length stays an int far below any image side that fits
    if (!dib_ || isIndexed() || !(sigma > 0.0f) || !(sigma <= kMaxGaussianSigma))
        return false;
    const int32_t W = width(), H = height();
    if (size_t(W) * size_t(H) > kMaxWorkBytes / (3 * sizeof(double))) {
        setLastError("error39");
        return false;
    }
    std::vector<double> kernel, tmp;
    try {
        // Leaves room for one step of radius more than gaussianKernel uses: sigma 1 reserves 9
        // entries for a kernel of 7. The spare also covers its minimum radius of 1.
        kernel.resize(size_t(2 * int(std::ceil(3.0f * sigma)) + 3));
        tmp.resize(size_t(W) * size_t(H) * 3);
    } catch (const std::exception&) {
        setLastError("error40");
        return false;
    }
    const int length = gaussianKernel(sigma, kernel.data(), int(kernel.size()));
    if (length == 0)
        return false;
    const int radius = length / 2;
    // This pass ignores the selection on purpose: a selected pixel's column sum also needs the row
    // results of unselected neighbours. The image is only read here.
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                double sum = 0.0;
                for (int i = -radius; i <= radius; ++i)
                    sum += kernel[size_t(i + radius)] * pixelAddress24(std::clamp(x + i, 0, W - 1), y)[c];
                tmp[(size_t(y) * size_t(W) + size_t(x)) * 3 + size_t(c)] = sum;
            }
    // Writing may start now because this pass reads tmp alone. The sums stayed unrounded there, so
    // rounding happens just once.
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            if (!isSelected(x, y))
                continue;
            uint8_t* d = pixelAddress24(x, y);
            for (int c = 0; c < 3; ++c) {
                double sum = 0.0;
                for (int i = -radius; i <= radius; ++i)
                    sum += kernel[size_t(i + radius)]
                        * tmp[(size_t(std::clamp(y + i, 0, H - 1)) * size_t(W) + size_t(x)) * 3 + size_t(c)];
                d[c] = uint8_t(std::clamp(std::floor(sum + 0.5), 0.0, 255.0));
            }
        }
    return true;
}

// Sharpens by pushing each channel away from its blurred value. An invalid sigma makes the blur
// fail, and the image then stays as it was.
bool RasterImage::unsharpMask(float sigma, float amount, int threshold)
{
    if (!dib_ || isIndexed())
        return false;
    RasterImage blurred(*this, true, true, false);
    if (!blurred.hasPixels() || !blurred.gaussianBlur(sigma))
        return false;
    for (int32_t y = 0; y < height(); ++y)
        for (int32_t x = 0; x < width(); ++x) {
            if (!isSelected(x, y))
                continue;
            uint8_t* d = pixelAddress24(x, y);
            const uint8_t* b = blurred.pixelAddress24(x, y);
            for (int c = 0; c < 3; ++c) {
                const int diff = int(d[c]) - int(b[c]);
                // Differences up to and including the threshold are left alone, which spares fine
                // noise. With 120 against a blurred 100 and amount 0.5 the result is 130.
                if (std::abs(diff) > threshold)
                    d[c] = uint8_t(std::clamp(std::lround(d[c] + double(amount) * diff), 0L, 255L));
            }
        }
    return true;
}

bool RasterImage::mix(const RasterImage& other, MixOp op, int32_t ox, int32_t oy)
{
    // Mixing an image with itself is refused, since at a shifted position it would read pixels it
    // had already written.
    if (!dib_ || isIndexed() || !other.hasPixels() || other.isIndexed() || &other == this)
        return false;
    for (int32_t y = 0; y < other.height(); ++y)
        for (int32_t x = 0; x < other.width(); ++x) {
            // The offsets count in stored coordinates, so (0, 0) aligns the lower left corners.
            // The sum is done in 64 bits, and parts of the other image that fall outside are
            // skipped.
            const int64_t tx64 = int64_t(x) + ox, ty64 = int64_t(y) + oy;
            if (tx64 < 0 || ty64 < 0 || tx64 >= width() || ty64 >= height())
                continue;
            const int32_t tx = int32_t(tx64), ty = int32_t(ty64);
            if (!isSelected(tx, ty))
                continue;
            uint8_t* d = pixelAddress24(tx, ty);
            const uint8_t* s = other.pixelAddress24(x, y);
            for (int c = 0; c < 3; ++c) {
                const int a = d[c], b = s[c];
                int v = b;
                // a is the present value and b the incoming one. For 200 and 100, Multiply gives
                // 78, Screen 222 and Blend 150. Add and Subtract can leave the byte range, which
                // the clamp after the switch takes care of.
                switch (op) {
                case MixOp::Copy: v = b; break;
                case MixOp::Add: v = a + b; break;
                case MixOp::Subtract: v = a - b; break;
                case MixOp::Multiply: v = a * b / 255; break;
                case MixOp::Screen: v = 255 - (255 - a) * (255 - b) / 255; break;
                case MixOp::Darken: v = std::min(a, b); break;
                case MixOp::Lighten: v = std::max(a, b); break;
                case MixOp::Difference: v = std::abs(a - b); break;
                case MixOp::Blend: v = (a + b + 1) / 2; break;
                }
                d[c] = uint8_t(std::clamp(v, 0, 255));
            }
        }
    return true;
}

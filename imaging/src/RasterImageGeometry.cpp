// Turns, rescaling, cropping, flip and mirror. Each builds its result in a
// working image and hands it over with takeOver.
#include <imaging/RasterImage.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using dib::RGBQUAD;

// Turns, resizes and crops pictures by filling a separate working image, while flip and mirror
// swap pixels within the image itself. The usual path is to prepare the working image with the
// source's info, depth and palette, fill its pixels and alpha, and pass it to finishInto, which
// replaces the target, or this image when the target is null. The source is thus read to the end
// before it can be replaced, so an image may be its own target. A failure before that hand-over
// leaves both as they were.
void RasterImage::prepareWorkingImage(RasterImage& work, uint32_t newWidth, uint32_t newHeight) const
{
    work.copyInfoFrom(*this);
    // The result is not returned, so callers must test work.hasPixels() before they write.
    work.allocate(newWidth, newHeight, bitsPerPixel(), imageType());
    if (work.hasPixels() && paletteEntries())
        work.setPaletteEntries(paletteEntries(), 256);
}

bool RasterImage::prepareWorkingImageWithAlpha(RasterImage& work, uint32_t newWidth, uint32_t newHeight) const
{
    prepareWorkingImage(work, newWidth, newHeight);
    if (!work.hasPixels())
        return false;
    if (alpha_)
        work.createAlpha();
    // Succeeds without a plane when the source has none; otherwise the plane must really have been
    // created.
    return !alpha_ || work.hasAlpha();
}

// Replaces the pixels but keeps this image's alpha and selection by lending them to work first.
// work must have the same size, as the planes hold one byte per pixel, and must bring no planes of
// its own, since its pointers are overwritten.
bool RasterImage::takeOverKeepingPlanes(RasterImage& work)
{
    work.alpha_ = alpha_;
    work.selection_ = selection_;
    // Clearing the pointers before takeOver leaves each buffer with a single owner.
    alpha_ = nullptr;
    selection_ = nullptr;
    return takeOver(work);
}

bool RasterImage::finishInto(RasterImage& work, RasterImage* target)
{
    RasterImage& destination = target ? *target : *this;
    return destination.takeOver(work);
}

namespace {
constexpr int kBlock = 64;

inline void setBit(uint8_t* row, uint32_t x)
{
    // The leftmost pixel of a byte is its highest bit: x = 10 is byte 1, mask 0x20.
    row[x >> 3] = uint8_t(row[x >> 3] | (0x80 >> (x & 7)));
}
} // namespace

// Expects work to be prepared with width and height exchanged, and with an alpha plane if the
// source has one.
static bool turnQuarter(RasterImage& self, RasterImage& work, bool clockwise)
{
    const int32_t W = self.width();
    const int32_t H = self.height();
    // result (x, y) <- source (W-1-y, x) clockwise, (y, H-1-x) counter-clockwise
    auto srcX = [&](int32_t x, int32_t y) { return clockwise ? W - 1 - y : (void(x), y); };
    // With a 3 x 2 source turned clockwise, result (0, 0) reads source (2, 0): the lower right
    // corner moves to the lower left, as stored rows run upward.
    auto srcY = [&](int32_t x, int32_t y) { return clockwise ? (void(y), x) : H - 1 - x; };
    const int32_t newW = H;
    const int32_t newH = W;

    if (self.bitsPerPixel() == 1) {
        // The loops below write only the set bits, so the rest must already be 0.
        work.clear(0);
        const uint32_t srcRowBytes = self.rowBytes();
        for (int32_t sy = 0; sy < H; ++sy) {
            const uint8_t* row = self.pixelBits(uint32_t(sy));
            for (uint32_t byte = 0; byte < srcRowBytes; ++byte) {
                const uint8_t v = row[byte];
                // Skips eight clear pixels at once, which makes mostly empty pages fast.
                if (!v)
                    continue;
                for (int bit = 0; bit < 8; ++bit) {
                    if (!(v & (0x80 >> bit)))
                        continue;
                    const int32_t sx = int32_t(byte * 8 + uint32_t(bit));
                    if (sx >= W)
                        continue; // row padding
                    // The lookups above solved the other way round, because this path starts from
                    // source pixels: for W = 3, source (2, 0) goes to result (0, 0) clockwise.
                    const int32_t rx = clockwise ? sy : H - 1 - sy;
                    const int32_t ry = clockwise ? W - 1 - sx : sx;
                    setBit(work.pixelBits(uint32_t(ry)), uint32_t(rx));
                }
            }
        }
        if (self.hasAlpha()) {
            for (int32_t y = 0; y < newH; ++y)
                for (int32_t x = 0; x < newW; ++x)
                    work.setAlphaAt(x, y, self.alphaAtUnchecked(srcX(x, y), srcY(x, y)));
        }
        return true;
    }

    const bool is24 = self.bitsPerPixel() == 24;
    // A result row walks along a source column, touching a new source row at each pixel. Blocks of
    // 64 x 64 limit that to 64 source rows at a time, which keeps memory access local.
    for (int32_t by = 0; by < newH; by += kBlock) {
        const int32_t yEnd = std::min(by + kBlock, newH);
        if (clockwise)
            work.setProgress(100 * by / newH);
        for (int32_t bx = 0; bx < newW; bx += kBlock) {
            const int32_t xEnd = std::min(bx + kBlock, newW);
            if (!clockwise)
                work.setProgress(100 * bx / newW);
            for (int32_t y = by; y < yEnd; ++y) {
                if (is24) {
                    uint8_t* dst = work.pixelAddress24(bx, y);
                    for (int32_t x = bx; x < xEnd; ++x, dst += 3) {
                        const uint8_t* src = self.pixelAddress24(srcX(x, y), srcY(x, y));
                        dst[0] = src[0];
                        dst[1] = src[1];
                        dst[2] = src[2];
                    }
                } else {
                    for (int32_t x = bx; x < xEnd; ++x)
                        work.setIndexAt(x, y, self.indexAtUnchecked(srcX(x, y), srcY(x, y)));
                }
            }
            if (self.hasAlpha()) {
                for (int32_t y = by; y < yEnd; ++y)
                    for (int32_t x = bx; x < xEnd; ++x)
                        work.setAlphaAt(x, y, self.alphaAtUnchecked(srcX(x, y), srcY(x, y)));
            }
        }
    }
    return true;
}

bool RasterImage::turnQuarterInto(bool clockwise, RasterImage* target)
{
    if (!dib_)
        return false;
    RasterImage work(0);
    // Height and width are passed in exchanged order because a quarter turn swaps the sides.
    if (!prepareWorkingImageWithAlpha(work, uint32_t(height()), uint32_t(width())))
        return false;
    turnQuarter(*this, work, clockwise);
    return finishInto(work, target);
}

bool RasterImage::turnClockwise(RasterImage* target)
{
    return turnQuarterInto(true, target);
}

bool RasterImage::turnCounterClockwise(RasterImage* target)
{
    return turnQuarterInto(false, target);
}

// Sends each pixel to the opposite position in both directions: in a 4 x 3 image (0, 0) goes to
// (3, 2). The size stays the same.
bool RasterImage::turnHalf(RasterImage* target)
{
    if (!dib_)
        return false;
    const int32_t W = width();
    const int32_t H = height();
    RasterImage work(0);
    if (!prepareWorkingImageWithAlpha(work, uint32_t(W), uint32_t(H)))
        return false;
    for (int32_t y = 0; y < H; ++y) {
        work.setProgress(100 * y / H);
        for (int32_t x = 0; x < W; ++x) {
            const int32_t rx = W - 1 - x;
            const int32_t ry = H - 1 - y;
            if (isIndexed()) {
                work.setIndexAt(rx, ry, indexAt(x, y));
            } else {
                const uint8_t* s = pixelAddress24(x, y);
                uint8_t* d = work.pixelAddress24(rx, ry);
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
            if (alpha_)
                work.setAlphaAt(rx, ry, alphaAt(x, y));
        }
    }
    return finishInto(work, target);
}

namespace {

// Cubic B-spline weight for distance t, built from cubes that are cut to 0 for negative arguments.
// It gives 4/6 at 0, 1/6 at 1 and -1, and 0 from 2 outwards, so weights one step apart sum to 1.
float bSplineKernel(float t)
{
    // The sum below leaves out the term that would cancel it beyond 2, so larger distances must
    // stop here.
    if (t > 2.0f)
        return 0.0f;
    auto P = [](float u) { return u > 0.0f ? u * u * u : 0.0f; };
    const float a = P(t + 2.0f);
    const float b = P(t + 1.0f);
    const float c = P(t);
    const float d = P(t - 1.0f);
    return (a - 4.0f * b + 6.0f * c - 4.0f * d) * 0.16666667f;
}

inline uint8_t clampByte(int64_t v)
{
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

} // namespace

// Mode 1 takes the nearest lower source pixel and mode 2 blends 4 x 4 pixels with the B-spline.
// Other modes average areas when a 24-bit image shrinks in both directions, and use bilinear
// blending in the remaining cases.
bool RasterImage::rescale(uint32_t newWidth, uint32_t newHeight, int mode, RasterImage* target)
{
    if (newWidth == 0 || newHeight == 0 || !dib_)
        return false;
    const int32_t W = width();
    const int32_t H = height();
    // At equal size there is nothing to compute: a separate target gets a copy, and otherwise the
    // image stays as it is.
    if (newWidth == uint32_t(W) && newHeight == uint32_t(H)) {
        if (target && target != this)
            target->assignFrom(*this, true, true, true);
        return true;
    }
    // Source pixels per result pixel: going from 100 to 40 gives 2.5.
    const float xScale = float(W) / float(newWidth);
    const float yScale = float(H) / float(newHeight);

    RasterImage work(0);
    prepareWorkingImage(work, newWidth, newHeight);
    if (!work.hasPixels())
        return false;
    const int32_t NW = int32_t(newWidth);
    const int32_t NH = int32_t(newHeight);

    if (mode == 1) {
        // The source columns are the same for each row, so they are worked out once: at scale 2.5
        // result column 3 reads column 7.
        std::vector<int32_t> sxs(static_cast<size_t>(NW));
        for (int32_t x = 0; x < NW; ++x)
            sxs[size_t(x)] = int32_t(float(x) * xScale);
        for (int32_t y = 0; y < NH; ++y) {
            work.setProgress(100 * y / NH);
            if (info_.cancel)
                break;
            const int32_t sy = int32_t(float(y) * yScale);
            if (!isIndexed()) {
                const uint8_t* srow = pixelBits(uint32_t(sy));
                uint8_t* d = work.pixelBits(uint32_t(y));
                for (int32_t x = 0; x < NW; ++x, d += 3) {
                    const uint8_t* s = srow + 3 * size_t(sxs[size_t(x)]);
                    d[0] = s[0];
                    d[1] = s[1];
                    d[2] = s[2];
                }
            } else {
                for (int32_t x = 0; x < NW; ++x)
                    work.setColourAt(x, y, colourAt(sxs[size_t(x)], sy, true), false);
            }
        }
    } else if (mode == 2) {
        for (int32_t y = 0; y < NH; ++y) {
            work.setProgress(100 * y / NH);
            if (info_.cancel)
                break;
            // floor keeps dy within 0 to 1 even for negative positions: at scale 0.5 row 0 gives
            // fy = -0.5, hence iy = -1 and dy = 0.5.
            const float fy = float(y) * yScale - 0.5f;
            const int32_t iy = int32_t(std::floor(fy));
            const float dy = fy - float(iy);
            for (int32_t x = 0; x < NW; ++x) {
                const float fx = float(x) * xScale - 0.5f;
                const int32_t ix = int32_t(std::floor(fx));
                const float dx = fx - float(ix);
                float sb = 0.0f, sg = 0.0f, sr = 0.0f;
                for (int m = -1; m <= 2; ++m) {
                    // Neighbours outside the image repeat the edge row; the column below is
                    // handled the same way.
                    const int32_t row = std::min(std::max(iy + m, 0), H - 1);
                    for (int n = -1; n <= 2; ++n) {
                        // The two arguments have opposite signs, which does not matter because the
                        // kernel is symmetric. The 16 weights sum to about 1, so no division
                        // follows.
                        const float w = bSplineKernel(dx - float(n)) * bSplineKernel(float(m) - dy);
                        const int32_t col = std::min(std::max(ix + n, 0), W - 1);
                        RGBQUAD c;
                        if (isIndexed()) {
                            c = colourAt(col, row, true);
                        } else {
                            const uint8_t* p = pixelAddress24(col, row);
                            c = RGBQUAD{p[0], p[1], p[2], 0};
                        }
                        sb += w * float(c.rgbBlue);
                        sg += w * float(c.rgbGreen);
                        sr += w * float(c.rgbRed);
                    }
                }
                const uint8_t b = clampByte(int64_t(sb));
                const uint8_t g = clampByte(int64_t(sg));
                const uint8_t r = clampByte(int64_t(sr));
                if (isIndexed()) {
                    // A blended colour need not exist in the palette, so indexed images are
                    // written by colour instead of by index.
                    work.setColourRefAt(x, y, dib::COLORREF(r) | (dib::COLORREF(g) << 8) | (dib::COLORREF(b) << 16));
                } else {
                    uint8_t* d = work.pixelAddress24(x, y);
                    d[0] = b;
                    d[1] = g;
                    d[2] = r;
                }
            }
        }
    } else if (W > NW && H > NH && bitsPerPixel() == 24) {
        // Area averaging with weights in thousandths; 64-bit accumulators.
        const int64_t scale = std::max<int64_t>(1, int64_t(xScale * 1000.0f * yScale));
        // One slot more than the result width: slot NW takes the share that spills past the last
        // column and is not written out.
        const size_t entries = 3 * size_t(NW) + 3;
        std::vector<int64_t> rowA(entries, 0), rowB(entries, 0);
        int64_t* cur = rowA.data();
        int64_t* carry = rowB.data();
        // Source rows below endY lie wholly inside the current result row, and the first one at or
        // above it is split with the next. At scale 2.5 endY starts at 1.5: rows 0 and 1 count
        // fully and row 2 is shared half and half. endX works the same way for columns.
        float endY = yScale - 1.0f;
        int32_t outRow = 0;
        auto slot = [&](int32_t px) { return size_t(std::min(px, NW)) * 3; };
        auto writePixel = [&](int32_t px) {
            if (px >= NW || outRow >= NH)
                return;
            uint8_t* d = work.pixelAddress24(px, outRow);
            // Dividing by scale turns the sum into an average: at 2.5 both ways a flat 100 gathers
            // 625000, and 625000 / 6250 is 100.
            for (int c = 0; c < 3; ++c)
                d[c] = clampByte(cur[3 * size_t(px) + size_t(c)] / scale);
        };
        for (int32_t y = 0; y < H; ++y) {
            work.setProgress(100 * y / H);
            if (info_.cancel)
                break;
            float endX = xScale - 1.0f;
            int32_t px = 0;
            const uint8_t* s = pixelBits(uint32_t(y));
            if (float(y) < endY) {
                for (int32_t x = 0; x < W; ++x, s += 3) {
                    if (float(x) < endX) {
                        const size_t k = slot(px);
                        for (int c = 0; c < 3; ++c)
                            cur[k + size_t(c)] += 1000 * int64_t(s[c]);
                    } else {
                        // The share, in thousandths, that belongs to the next column: for x = 2
                        // and endX = 1.5 it is 500.
                        const int64_t wx = int64_t((float(x) - endX) * 1000.0f);
                        const size_t k = slot(px), k1 = slot(px + 1);
                        for (int c = 0; c < 3; ++c) {
                            cur[k + size_t(c)] += (1000 - wx) * s[c];
                            cur[k1 + size_t(c)] += wx * s[c];
                        }
                        px = std::min(px + 1, NW);
                        endX += xScale;
                    }
                }
            } else {
                // This source row closes the current result row. wy is the part that belongs to
                // the next one and is gathered in carry.
                const int64_t wy = int64_t((float(y) - endY) * 1000.0f);
                for (int32_t x = 0; x < W; ++x, s += 3) {
                    if (float(x) < endX) {
                        const size_t k = slot(px);
                        for (int c = 0; c < 3; ++c) {
                            cur[k + size_t(c)] += (1000 - wy) * s[c];
                            carry[k + size_t(c)] += wy * s[c];
                        }
                    } else {
                        const int64_t wx = int64_t((float(x) - endX) * 1000.0f);
                        const size_t k = slot(px), k1 = slot(px + 1);
                        // Two weights in thousandths multiply to millionths, so one division by
                        // 1000 brings the term back to the unit of the other sums.
                        for (int c = 0; c < 3; ++c)
                            cur[k + size_t(c)] += (1000 - wy) * (1000 - wx) * s[c] / 1000;
                        // Column px has now received its last share, so it can be written.
                        writePixel(px);
                        for (int c = 0; c < 3; ++c) {
                            carry[k + size_t(c)] += wy * (1000 - wx) * s[c] / 1000;
                            cur[k1 + size_t(c)] += (1000 - wy) * wx * s[c] / 1000;
                            // Assigned rather than added, because after a swap carry still holds
                            // sums of a finished row. This is the first touch of the slot, so it
                            // clears the old value.
                            carry[k1 + size_t(c)] = wy * wx * s[c] / 1000;
                        }
                        px = std::min(px + 1, NW);
                        endX += xScale;
                    }
                }
                // Float rounding can put endX just past the last source pixel; the final column is
                // then still unwritten and is finished here.
                if (px < NW)
                    writePixel(px);
                std::swap(cur, carry);
                // Slot 0 is not reached by the clearing assignment in the loop, so it is reset by
                // hand.
                carry[0] = carry[1] = carry[2] = 0;
                ++outRow;
                endY += yScale;
            }
        }
        // The same rounding can affect endY, in which case the last row's sums are still waiting
        // in cur.
        if (outRow < NH) {
            for (int32_t x = 0; x < NW; ++x)
                writePixel(x);
        }
    } else {
        // Bilinear.
        for (int32_t y = 0; y < NH; ++y) {
            work.setProgress(100 * y / NH);
            if (info_.cancel)
                break;
            // Unlike mode 2 there is no half-pixel shift, so result row 0 falls exactly on source
            // row 0.
            const float fy = float(y) * yScale;
            const int32_t iy = int32_t(fy);
            // The last row and column have no further neighbour and blend with themselves.
            const int32_t iy2 = std::min(iy + 1, H - 1);
            const float dy = fy - float(iy);
            for (int32_t x = 0; x < NW; ++x) {
                const float fx = float(x) * xScale;
                const int32_t ix = int32_t(fx);
                const int32_t ix2 = std::min(ix + 1, W - 1);
                const float dx = fx - float(ix);
                const RGBQUAD c11 = colourAt(ix, iy, true);
                const RGBQUAD c12 = colourAt(ix, iy2, true);
                const RGBQUAD c21 = colourAt(ix2, iy, true);
                const RGBQUAD c22 = colourAt(ix2, iy2, true);
                // The first digit stands for the column and the second for the row. Values are
                // blended vertically, then horizontally, and the fraction is dropped: 0 and 101 at
                // dx = 0.25 give 25.
                auto mix = [&](uint8_t a11, uint8_t a12, uint8_t a21, uint8_t a22) {
                    const float left = float(a11) * (1.0f - dy) + float(a12) * dy;
                    const float right = float(a21) * (1.0f - dy) + float(a22) * dy;
                    return clampByte(int64_t(right * dx + left * (1.0f - dx)));
                };
                const uint8_t r = mix(c11.rgbRed, c12.rgbRed, c21.rgbRed, c22.rgbRed);
                const uint8_t g = mix(c11.rgbGreen, c12.rgbGreen, c21.rgbGreen, c22.rgbGreen);
                const uint8_t b = mix(c11.rgbBlue, c12.rgbBlue, c21.rgbBlue, c22.rgbBlue);
                // A COLORREF keeps red in the lowest byte, the reverse of the blue-first pixel
                // bytes: red 0x11, green 0x22, blue 0x33 make 0x332211.
                work.setColourRefAt(x, y, dib::COLORREF(r) | (dib::COLORREF(g) << 8) | (dib::COLORREF(b) << 16));
            }
        }
    }

    if (alpha_) {
        work.createAlpha();
        if (work.hasAlpha()) {
            // Alpha takes the nearest lower source value in all modes, so no in-between values
            // arise at hard edges.
            for (int32_t y = 0; y < NH; ++y)
                for (int32_t x = 0; x < NW; ++x)
                    work.setAlphaAt(x, y, alphaAt(int32_t(float(x) * xScale), int32_t(float(y) * yScale)));
        }
    }
    return finishInto(work, target);
}

bool RasterImage::crop(int32_t left, int32_t top, int32_t right, int32_t bottom, RasterImage* target)
{
    if (!dib_)
        return false;
    const int32_t W = width();
    const int32_t H = height();
    int32_t startX = std::clamp(left, 0, W);
    int32_t endX = std::clamp(right, 0, W);
    // top and bottom count down from the picture's upper edge, while rows are stored upward. With
    // H = 100, top 10 and bottom 30 become 90 and 70, swapped below to rows 70 up to but not
    // including 90.
    int32_t startY = H - std::clamp(top, 0, H);
    int32_t endY = H - std::clamp(bottom, 0, H);
    // Empty rectangles, and those that lie wholly outside and collapse when clamped, are refused.
    if (startX == endX || startY == endY)
        return false;
    if (startX > endX)
        std::swap(startX, endX);
    if (startY > endY)
        std::swap(startY, endY);
    const int32_t newW = endX - startX;
    const int32_t newH = endY - startY;

    RasterImage work(uint32_t(newW), uint32_t(newH), bitsPerPixel(), imageType());
    if (!work.hasPixels())
        return false;
    work.setPaletteEntries(paletteEntries(), header_.biClrUsed);
    work.info_.backgroundIndex = info_.backgroundIndex;
    work.info_.backgroundColour = info_.backgroundColour;

    const uint32_t bpp = bitsPerPixel();
    for (int32_t y = startY; y < endY; ++y) {
        work.setProgress(100 * y / endY);
        // With 1 or 4 bits the cut can start inside a byte, so pixels are moved one at a time.
        // Deeper formats start on whole bytes: column 5 at 24 bits is byte 15.
        if (bpp == 1 || bpp == 4) {
            for (int32_t x = startX; x < endX; ++x)
                work.setIndexAt(x - startX, y - startY, indexAt(x, y));
        } else {
            std::memcpy(work.pixelBits(uint32_t(y - startY)),
                        pixelBits(uint32_t(y)) + (size_t(bpp) * size_t(startX)) / 8,
                        (size_t(bpp) * size_t(newW)) / 8);
        }
    }
    if (alpha_) {
        work.createAlpha();
        if (!work.hasAlpha())
            return false;
        // The alpha planes hold one byte per pixel without padding, hence the old width as the
        // step on one side and the new width on the other.
        for (int32_t y = startY; y < endY; ++y)
            std::memcpy(work.alpha_ + size_t(y - startY) * size_t(newW),
                        alpha_ + size_t(y) * size_t(W) + size_t(startX), size_t(newW));
    }
    return finishInto(work, target);
}

bool RasterImage::cropTo(const dib::RECT& rect, RasterImage* target)
{
    return crop(rect.left, rect.top, rect.right, rect.bottom, target);
}

bool RasterImage::flip()
{
    if (!dib_)
        return false;
    const int32_t H = height();
    std::vector<uint8_t> tmp(info_.rowBytes);
    // Half the height is enough because each step swaps two rows; the middle row of an odd height
    // stays in place.
    for (int32_t y = 0; y < H / 2; ++y) {
        uint8_t* a = pixelBits(uint32_t(y));
        uint8_t* b = pixelBits(uint32_t(H - 1 - y));
        std::memcpy(tmp.data(), a, info_.rowBytes);
        std::memcpy(a, b, info_.rowBytes);
        std::memcpy(b, tmp.data(), info_.rowBytes);
    }
    const size_t W = size_t(width());
    // Alpha and selection are swapped along with the pixels so that they still cover the same
    // parts of the picture. Their rows are width() bytes long, not rowBytes.
    for (uint8_t* plane : {alpha_, selection_}) {
        if (!plane)
            continue;
        std::vector<uint8_t> line(W);
        for (int32_t y = 0; y < H / 2; ++y) {
            uint8_t* a = plane + size_t(y) * W;
            uint8_t* b = plane + size_t(H - 1 - y) * W;
            std::memcpy(line.data(), a, W);
            std::memcpy(a, b, W);
            std::memcpy(b, line.data(), W);
        }
    }
    return true;
}

bool RasterImage::mirror()
{
    if (!dib_)
        return false;
    const int32_t W = width();
    const int32_t H = height();
    for (int32_t y = 0; y < H; ++y) {
        // Stops at the middle, since going on would swap the pairs back. With an odd width the
        // centre pixel stays.
        for (int32_t x = 0; x < W / 2; ++x) {
            const int32_t x2 = W - 1 - x;
            if (isIndexed()) {
                // The left index is saved first because the next line overwrites it.
                const uint8_t a = indexAt(x, y);
                setIndexAt(x, y, indexAt(x2, y));
                setIndexAt(x2, y, a);
            } else {
                std::swap_ranges(pixelAddress24(x, y), pixelAddress24(x, y) + 3, pixelAddress24(x2, y));
            }
        }
    }
    for (uint8_t* plane : {alpha_, selection_}) {
        if (!plane)
            continue;
        // With one byte per pixel, reversing the row's bytes is the whole mirror step.
        for (int32_t y = 0; y < H; ++y)
            std::reverse(plane + size_t(y) * size_t(W), plane + size_t(y + 1) * size_t(W));
    }
    return true;
}

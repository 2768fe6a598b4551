// Further alpha-plane, palette-alpha and selection-plane operations.
#include <imaging/RasterImage.h>

#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

using dib::RGBQUAD;

// ---- alpha plane ----

bool RasterImage::clearAlpha()
{
    if (!dib_)
        return false;
    // Does nothing when a plane exists, so one call covers both cases. It also leaves alpha_ null
    // on failed allocation or for a ghost without a plane, hence the test that follows.
    createAlpha();
    if (!alpha_)
        return false;
    fillAlpha(0);
    return true;
}

bool RasterImage::copyAlphaFrom(const RasterImage& other)
{
    // Both planes are width * height bytes without padding, so equal dimensions are what makes the
    // single memcpy below valid.
    if (!dib_ || &other == this || !other.alpha_ || other.width() != width() || other.height() != height())
        return false;
    createAlpha();
    if (!alpha_)
        return false;
    std::memcpy(alpha_, other.alpha_, size_t(width()) * size_t(height()));
    return true;
}

// Uses the brightness of another image of the same size as opacity: white becomes 255, fully
// opaque, and black 0. Rows are matched in stored order, so no flip is needed.
bool RasterImage::alphaFromGrey(const RasterImage& grey)
{
    if (!dib_ || &grey == this || !grey.hasPixels() || grey.width() != width() || grey.height() != height())
        return false;
    createAlpha();
    if (!alpha_)
        return false;
    for (int32_t y = 0; y < height(); ++y)
        for (int32_t x = 0; x < width(); ++x)
            alpha_[size_t(y) * size_t(width()) + size_t(x)] = grey.greyAt(x, y);
    return true;
}

bool RasterImage::flipAlpha()
{
    if (!alpha_)
        return false;
    const size_t W = size_t(width());
    const int32_t H = height();
    // Swaps rows from the outside in and stops halfway; going on to H would swap every pair back.
    // With an odd height the middle row stays in place.
    for (int32_t y = 0; y < H / 2; ++y)
        std::swap_ranges(alpha_ + size_t(y) * W, alpha_ + size_t(y + 1) * W, alpha_ + size_t(H - 1 - y) * W);
    return true;
}

bool RasterImage::mirrorAlpha()
{
    if (!alpha_)
        return false;
    const size_t W = size_t(width());
    for (int32_t y = 0; y < height(); ++y)
        std::reverse(alpha_ + size_t(y) * W, alpha_ + size_t(y + 1) * W);
    return true;
}

// Here y is a stored row, counted from the bottom. The pointer refers to the live plane and is no
// longer valid after deleteAlpha().
uint8_t* RasterImage::alphaAddress(int32_t x, int32_t y) const
{
    if (!alpha_ || !isInside(x, y))
        return nullptr;
    return alpha_ + size_t(y) * size_t(width()) + size_t(x);
}

bool RasterImage::clearPaletteAlpha()
{
    RGBQUAD* pal = paletteEntries();
    if (!pal)
        return false;
    for (uint32_t i = 0; i < header_.biClrUsed; ++i)
        pal[i].rgbReserved = 0;
    info_.cacheValid = false;
    return true;
}

bool RasterImage::hasPaletteAlpha() const
{
    const RGBQUAD* pal = paletteEntries();
    if (!pal)
        return false;
    for (uint32_t i = 0; i < header_.biClrUsed; ++i)
        if (pal[i].rgbReserved != 0)
            return true;
    return false;
}

// Turns the reserved byte of each pixel's palette entry into an 8-bit grey image, leaving this one
// unchanged. The destination is reallocated, so its former content is lost.
bool RasterImage::splitPaletteAlpha(RasterImage& destination) const
{
    if (!paletteEntries() || &destination == this)
        return false;
    if (!destination.allocate(uint32_t(width()), uint32_t(height()), 8, 0))
        return false;
    // With 256 entries the grey ramp has step 1, so a reserved value of 77 stored as an index also
    // shows as grey 77.
    destination.setGreyPalette();
    const RGBQUAD* pal = paletteEntries();
    for (int32_t y = 0; y < height(); ++y) {
        uint8_t* d = destination.pixelBits(uint32_t(y));
        for (int32_t x = 0; x < width(); ++x)
            d[x] = pal[indexAtUnchecked(x, y)].rgbReserved;
    }
    return true;
}

// ---- selection plane ----

bool RasterImage::selectPolygon(const int32_t* xs, const int32_t* ys, uint32_t count, bool nonZeroWinding)
{
    try {
        if (!dib_ || !xs || !ys || count < 3)
            return false;
        // An existing selection is kept, so the polygon is added to it.
        if (!selection_ && !createSelection())
            return false;
        const int32_t W = width(), H = height();
        bool any = false;
        std::vector<std::pair<double, int>> crossings;
        for (int32_t py = 0; py < H; ++py) {
            // Scan line through the pixel centres of picture row py.
            const double cy = py + 0.5;
            crossings.clear();
            for (uint32_t i = 0; i < count; ++i) {
                // The modulo joins the last vertex back to the first, so callers need not repeat
                // the starting point.
                const uint32_t j = (i + 1) % count;
                const double y0 = ys[i], y1 = ys[j];
                // Half-open in y so that a vertex on the scan line counts once.
                if ((y0 <= cy && y1 > cy) || (y1 <= cy && y0 > cy)) {
                    // The test above never passes for a horizontal edge, so y1 - y0 cannot be zero
                    // here.
                    const double t = (cy - y0) / (y1 - y0);
                    // The subtraction is done in double, since the difference of two extreme int32
                    // values could overflow.
                    const double x = xs[i] + t * (double(xs[j]) - xs[i]);
                    // The second value is the edge direction, +1 when y grows and -1 when it
                    // shrinks, for the winding count.
                    crossings.emplace_back(x, y1 > y0 ? 1 : -1);
                }
            }
            if (crossings.empty())
                continue;
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            // Each crossing opens the span up to the next one, so the last crossing only closes a
            // span.
            for (size_t k = 0; k + 1 < crossings.size(); ++k) {
                winding += crossings[k].second;
                // For directions +1, +1, -1, -1 the winding runs 1, 2, 1 and all three spans are
                // filled. The even-odd rule takes spans 0 and 2 and leaves the middle one as a
                // hole.
                const bool inside = nonZeroWinding ? winding != 0 : (k % 2) == 0;
                if (!inside)
                    continue;
                // Pixels whose centre x + 0.5 lies in [start, end).
                const double start = crossings[k].first, end = crossings[k + 1].first;
                // A span from 2.5 to 5.5 gives x0 = 2 and x1 = 5, so pixels 2, 3 and 4 are taken.
                // As the end is exclusive, two polygons sharing an edge do not both claim a pixel
                // on it.
                int32_t x0 = int32_t(std::ceil(start - 0.5));
                int32_t x1 = int32_t(std::ceil(end - 0.5)); // exclusive
                x0 = std::max(x0, 0);
                x1 = std::min(x1, W);
                for (int32_t x = x0; x < x1; ++x) {
                    // Picture rows count from the top and stored rows from the bottom, hence the
                    // reversed row.
                    selectPixel(x, H - 1 - py);
                    any = true;
                }
            }
        }
        // False also covers a valid polygon that contains no pixel centre inside the image.
        return any;
    } catch (const std::exception&) {
        setLastError("error40");
        return false;
    }
}

bool RasterImage::copySelectionFrom(const RasterImage& other)
{
    if (!dib_ || &other == this || !other.selection_ || other.width() != width() || other.height() != height())
        return false;
    // createSelection() would clear an existing plane, which is needless work as everything is
    // overwritten below.
    if (!selection_ && !createSelection())
        return false;
    std::memcpy(selection_, other.selection_, size_t(width()) * size_t(height()));
    // The raw copy bypasses the code that grows the box, so the box has to be taken over along
    // with the plane.
    info_.selectionBox = other.info_.selectionBox;
    return true;
}

bool RasterImage::splitSelection(RasterImage& destination) const
{
    if (!selection_ || &destination == this)
        return false;
    if (!destination.allocate(uint32_t(width()), uint32_t(height()), 8, 0))
        return false;
    destination.setGreyPalette();
    // Copied row by row because the plane has no row padding while DIB rows are padded to four
    // bytes. Selected pixels normally arrive as index 255.
    for (int32_t y = 0; y < height(); ++y)
        std::memcpy(destination.pixelBits(uint32_t(y)), selection_ + size_t(y) * size_t(width()), size_t(width()));
    return true;
}

// Builds the region from one-pixel-high runs in picture coordinates. Without a plane it is empty,
// whereas isSelected() treats that state as everything selected, so callers must tell the two
// apart.
QRegion RasterImage::selectionRegion() const
{
    try {
        QRegion region;
        if (!selection_)
            return region;
        const int32_t W = width(), H = height();
        QVector<QRect> rects;
        // Top picture row first, runs left to right: the order QRegion::setRects expects.
        for (int32_t py = 0; py < H; ++py) {
            const uint8_t* row = selection_ + size_t(H - 1 - py) * size_t(W);
            int32_t x = 0;
            while (x < W) {
                // Skips to the next selected pixel, then to the end of its run: a row 0, 255, 255,
                // 0, 255 gives runs at 1 with length 2 and at 4 with length 1.
                while (x < W && !row[x])
                    ++x;
                const int32_t start = x;
                while (x < W && row[x])
                    ++x;
                // Fails when the row ended while still skipping unselected pixels, so no
                // zero-width rectangle is added.
                if (x > start)
                    rects.append(QRect(int(start), int(py), int(x - start), 1));
            }
        }
        region.setRects(rects.constData(), rects.size());
        return region;
    } catch (const std::exception&) {
        return QRegion();
    }
}

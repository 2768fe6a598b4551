/*
 * Shrinks pictures by picking the nearest source pixel, either to a picture or straight to grey
 * bytes. nearestIndices works out the chosen columns and rows once, and worker threads then gather
 * the pixels row by row. Both scalers share these indices, so greyNearest sees the same pixels as
 * scaledNearest does when it gathers. Cases that cannot be gathered go to Qt in scaledNearest and
 * are refused in greyNearest.
 */
#include "capture/NearestScale.h"

#include "PixelRows.h"

#include <opencv2/core/utility.hpp>

#include <cmath>
#include <cstdint>

namespace capture {

namespace {

// The loops read pixels as 32-bit values, and nearestIndices returns an empty list for an
// enlargement, which they would then index out of range.
bool gatherable(const QImage &picture, const QSize &size)
{
    return picture.format() == QImage::Format_RGB32 && size.width() > 0 && size.height() > 0 &&
           size.width() <= picture.width() && size.height() <= picture.height();
}

}  // namespace

std::vector<int> nearestIndices(int from, int to)
{
    if (from <= 0 || to <= 0 || to > from)
        return {};
    // Source distance between picks, in 1/65536 pixel. Going from 8 to 4 gives 131072.
    const int64_t step = int64_t(65536.0 / (double(to) / from));
    // Starts half a step in, less one unit, so a tie falls to the lower pixel: 8 to 4 picks 0, 2,
    // 4 and 6, where without the subtraction it would pick 1, 3, 5 and 7.
    const int64_t first = int64_t(std::ceil(0.5 * double(step))) - 1;
    std::vector<int> out(static_cast<std::size_t>(to));
    // The 64-bit product matters for long sides, since 32768 pixels times 65536 no longer fits in
    // an int.
    for (int i = 0; i < to; ++i)
        out[std::size_t(i)] = int((first + int64_t(i) * step) >> 16);
    return out;
}

// A null picture or empty size gives a null image; otherwise the result is RGB32 or ARGB32.
QImage scaledNearest(const QImage &picture, const QSize &size)
{
    if (picture.isNull() || size.isEmpty())
        return QImage();
    if (!gatherable(picture, size)) {
        const QImage scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QImage::Format f = scaled.format();
        return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ? scaled
                                                                        : scaled.convertToFormat(QImage::Format_RGB32);
    }
    // Returns a picture sharing the same data; no pixels are copied.
    if (size == picture.size())
        return picture;
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    const std::vector<int> xs = nearestIndices(picture.width(), size.width());
    const std::vector<int> ys = nearestIndices(picture.height(), size.height());
    const uchar *in = picture.constBits();
    const std::size_t inLine = std::size_t(picture.bytesPerLine());
    uchar *base = out.bits();
    const std::size_t outLine = std::size_t(out.bytesPerLine());
    cv::parallel_for_(cv::Range(0, size.height()), [&](const cv::Range &r) {
        for (int y = r.start; y < r.end; ++y) {
            const auto *from = reinterpret_cast<const uint32_t *>(in + std::size_t(ys[std::size_t(y)]) * inLine);
            auto *to = reinterpret_cast<uint32_t *>(base + std::size_t(y) * outLine);
            for (std::size_t x = 0; x < xs.size(); ++x)
                to[x] = from[xs[x]];
        }
    });
    return out;
}

bool greyNearest(const QImage &picture, const QSize &size, unsigned char *grey, std::size_t stride)
{
    if (!grey || !gatherable(picture, size) || stride < std::size_t(size.width()))
        return false;
    const std::vector<int> xs = nearestIndices(picture.width(), size.width());
    const std::vector<int> ys = nearestIndices(picture.height(), size.height());
    const uchar *in = picture.constBits();
    const std::size_t inLine = std::size_t(picture.bytesPerLine());
    const RowKernel kernel = bestRowKernel();
    cv::parallel_for_(cv::Range(0, size.height()), [&](const cv::Range &r) {
        // Each worker range has its own line buffer, reused for its rows. Gathering first gives
        // the kernel adjacent pixels and converts only the chosen ones.
        std::vector<uint32_t> line(xs.size());
        for (int y = r.start; y < r.end; ++y) {
            const auto *from = reinterpret_cast<const uint32_t *>(in + std::size_t(ys[std::size_t(y)]) * inLine);
            for (std::size_t x = 0; x < xs.size(); ++x)
                line[x] = from[xs[x]];
            rgb32RowToGrey(line.data(), grey + std::size_t(y) * stride, size.width(), kernel);
        }
    });
    return true;
}

}  // namespace capture

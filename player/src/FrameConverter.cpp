/*
 * Turns decoded frames into RGB32 images of the same size. convert() gets a buffer of layoutFor()
 * size from the pool, has convertInto() run swscale into it and wraps it in a QImage whose cleanup
 * function hands it back. The swscale context is kept from frame to frame without a lock, so a
 * converter must not be used by two threads at once.
 */
#include "FrameConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <limits>
#include <new>

namespace liveplay::detail {

namespace {

// The yuvj formats are the full-range variants; swscale wants the plain
// format plus the range flag.
AVPixelFormat plainFormat(AVPixelFormat format, bool* fullRange)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: *fullRange = true; return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: *fullRange = true; return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: *fullRange = true; return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: *fullRange = true; return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: *fullRange = true; return AV_PIX_FMT_YUV411P;
    default: return format;
    }
}

// A converted frame's buffer, returned to its pool with the image's last copy.
struct Lease
{
    // Keeps the pool alive for images that outlive the converter.
    std::shared_ptr<FrameBufferPool> pool;
    uint8_t* buffer;
    size_t bytes;
};

void returnBuffer(void* info)
{
    auto* lease = static_cast<Lease*>(info);
    lease->pool->give(lease->buffer, lease->bytes);
    delete lease;
}

} // namespace

FrameConverter::Layout FrameConverter::layoutFor(int width, int height)
{
    Layout layout;
    constexpr int64_t kMaxBytes = std::numeric_limits<int>::max() / 2;
    // Bounding the row first keeps stride * height within int64_t for any int height.
    if (width <= 0 || height <= 0 || int64_t(width) * 4 > kMaxBytes)
        return layout;
    // Rounds up to a multiple of 64: a width of 1366 needs 5464 bytes and gets a stride of 5504.
    // With 768 rows and the tail that makes 4227328 bytes.
    const int64_t stride = (int64_t(width) * 4 + kRowAlign - 1) / kRowAlign * kRowAlign;
    const int64_t bytes = stride * height + int64_t(kTailBytes);
    if (bytes > kMaxBytes)
        return layout;
    layout.stride = int(stride);
    layout.bytes = size_t(bytes);
    return layout;
}

FrameConverter::~FrameConverter()
{
    sws_freeContext(m_sws);
}

bool FrameConverter::convertInto(const AVFrame* frame, uint8_t* dst, int stride)
{
    if (!frame || !dst || frame->width <= 0 || frame->height <= 0 || frame->format < 0
        || stride < layoutFor(frame->width, frame->height).stride)
        return false;
    bool fullRange = frame->color_range == AVCOL_RANGE_JPEG;
    const AVPixelFormat src = plainFormat(AVPixelFormat(frame->format), &fullRange);
    // Reuses the context while sizes and formats match; otherwise the old one is freed and
    // replaced, so the result must go back into m_sws.
    m_sws = sws_getCachedContext(m_sws, frame->width, frame->height, src,
                                 frame->width, frame->height, AV_PIX_FMT_RGB32,
                                 SWS_POINT, nullptr, nullptr, nullptr);
    if (!m_sws)
        return false;
    int* invTable = nullptr;
    int* table = nullptr;
    int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
    // The colour range is not among the arguments above, so a reused context may still carry
    // another frame's range. Only the source range is changed; the other settings go back as they
    // were read.
    if (sws_getColorspaceDetails(m_sws, &invTable, &srcRange, &table, &dstRange,
                                 &brightness, &contrast, &saturation) >= 0
        && srcRange != int(fullRange)) {
        sws_setColorspaceDetails(m_sws, invTable, int(fullRange), table, dstRange,
                                 brightness, contrast, saturation);
    }
    uint8_t* planes[4] = {dst, nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    const int rows = sws_scale(m_sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
    return rows == frame->height;
}

QImage FrameConverter::convert(const AVFrame* frame)
{
    if (!frame)
        return QImage();
    const Layout layout = layoutFor(frame->width, frame->height);
    if (layout.bytes == 0)
        return QImage();
    uint8_t* buffer = m_pool->take(layout.bytes);
    if (!buffer)
        return QImage();
    if (!convertInto(frame, buffer, layout.stride)) {
        m_pool->give(buffer, layout.bytes);
        return QImage();
    }
    // A throwing new would lose the buffer, which has no other owner yet.
    auto* lease = new (std::nothrow) Lease{m_pool, buffer, layout.bytes};
    if (!lease) {
        m_pool->give(buffer, layout.bytes);
        return QImage();
    }
    // The image gives the buffer back when its last copy goes.
    QImage image(buffer, frame->width, frame->height, layout.stride, QImage::Format_RGB32, returnBuffer, lease);
    // An image that came out null has not taken over the lease, so buffer and lease are released
    // here.
    if (image.isNull())
        returnBuffer(lease);
    return image;
}

} // namespace liveplay::detail

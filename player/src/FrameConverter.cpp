#include "FrameConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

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

} // namespace

FrameConverter::~FrameConverter()
{
    sws_freeContext(m_sws);
}

QImage FrameConverter::convert(const AVFrame* frame)
{
    if (!frame || frame->width <= 0 || frame->height <= 0 || frame->format < 0)
        return QImage();
    bool fullRange = frame->color_range == AVCOL_RANGE_JPEG;
    const AVPixelFormat src = plainFormat(AVPixelFormat(frame->format), &fullRange);
    m_sws = sws_getCachedContext(m_sws, frame->width, frame->height, src,
                                 frame->width, frame->height, AV_PIX_FMT_RGB32,
                                 SWS_POINT, nullptr, nullptr, nullptr);
    if (!m_sws)
        return QImage();
    int* invTable = nullptr;
    int* table = nullptr;
    int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
    if (sws_getColorspaceDetails(m_sws, &invTable, &srcRange, &table, &dstRange,
                                 &brightness, &contrast, &saturation) >= 0
        && srcRange != int(fullRange)) {
        sws_setColorspaceDetails(m_sws, invTable, int(fullRange), table, dstRange,
                                 brightness, contrast, saturation);
    }
    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    int dstStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
    const int rows = sws_scale(m_sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
    if (rows != frame->height)
        return QImage();
    return image;
}

} // namespace liveplay::detail

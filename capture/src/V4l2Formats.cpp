// Subtype <-> V4L2 pixel format, and decoding V4L2 frames to BGR24 bottom-up.

#include "capture/Subtypes.h"
#include "capture/V4l2System.h"

#include <linux/videodev2.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstring>
#include <new>

namespace capture {

namespace {

// One row of the table that both lookups below scan from the top. Values repeat across rows, so
// row order decides the answer: YUV420 comes back as IYUV because that row stands before I420.
struct Pair {
    uint32_t subtype;
    uint32_t pixelFormat;
};

// First match wins in both directions.
constexpr Pair kPairs[] = {
    {subtype::MJPG, V4L2_PIX_FMT_MJPEG},   {subtype::MJPG, V4L2_PIX_FMT_JPEG},
    {subtype::RGB24, V4L2_PIX_FMT_BGR24},  {subtype::RGB32, V4L2_PIX_FMT_BGR32},
    {subtype::RGB32, V4L2_PIX_FMT_XBGR32}, {subtype::RGB555, V4L2_PIX_FMT_RGB555},
    {subtype::RGB565, V4L2_PIX_FMT_RGB565}, {subtype::YUY2, V4L2_PIX_FMT_YUYV},
    {subtype::YUYV, V4L2_PIX_FMT_YUYV},    {subtype::YVYU, V4L2_PIX_FMT_YVYU},
    {subtype::IYUV, V4L2_PIX_FMT_YUV420},  {subtype::I420, V4L2_PIX_FMT_YUV420},
    {subtype::UYVY, V4L2_PIX_FMT_UYVY},    {subtype::YV12, V4L2_PIX_FMT_YVU420},
    {subtype::YVU9, V4L2_PIX_FMT_YVU410},  {subtype::Y411, V4L2_PIX_FMT_YUV411P},
    {subtype::Y41P, V4L2_PIX_FMT_Y41P},    {subtype::AYUV, V4L2_PIX_FMT_AYUV32},
    {subtype::GREY, V4L2_PIX_FMT_GREY},    {subtype::Y800, V4L2_PIX_FMT_GREY},
    {subtype::Y8, V4L2_PIX_FMT_GREY},      {subtype::NV12, V4L2_PIX_FMT_NV12},
    {subtype::H264, V4L2_PIX_FMT_H264},
};

}  // namespace

// Returns 0 when the table has no row for the subtype, so callers must check for 0 before using
// the result as a format.
uint32_t v4l2PixelFormatFor(uint32_t st)
{
    for (const auto& p : kPairs)
        if (p.subtype == st) return p.pixelFormat;
    return 0;
}

// This does not always undo v4l2PixelFormatFor: V4L2_PIX_FMT_JPEG gives MJPG, but MJPG gives
// V4L2_PIX_FMT_MJPEG.
uint32_t subtypeForV4l2PixelFormat(uint32_t pf)
{
    for (const auto& p : kPairs)
        if (p.pixelFormat == pf) return p.subtype;
    return pf;  // other formats keep their four-character code
}

namespace {

// Width and height from a JPEG's frame header (SOFn); false when none is found.
bool jpegFrameSize(const uint8_t* p, size_t n, int& w, int& h)
{
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
    size_t at = 2;
    // Each round needs four bytes: the 0xFF, the marker and a two-byte length.
    while (at + 4 <= n) {
        if (p[at] != 0xFF) return false;
        const uint8_t marker = p[at + 1];
        if (marker == 0xFF) {  // fill byte
            // Moving on by one byte makes the second 0xFF the prefix of the next marker.
            ++at;
            continue;
        }
        const size_t length = size_t(p[at + 2]) << 8 | p[at + 3];
        // C4, C8 and CC lie inside the SOF range but are not frame headers (C4 holds Huffman
        // tables, for example), so reading a size from them would give nonsense.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The header holds the length, one precision byte, then height before width, each with
            // the high byte first. The last byte read is at + 8, hence the check for nine.
            if (at + 9 > n) return false;
            h = p[at + 5] << 8 | p[at + 6];
            w = p[at + 7] << 8 | p[at + 8];
            return true;
        }
        if (marker == 0xDA || length < 2) return false;  // scan data before any frame header
        // The length counts its own two bytes but not the marker's two. A segment at offset 2 with
        // length 16 therefore puts the next marker at 2 + 2 + 16 = 20.
        at += 2 + length;
    }
    return false;
}

// Declared ahead because the guarded entry point comes before the definition.
bool decodeV4l2FrameUnguarded(uint32_t pf, const uint8_t* data, size_t bytes, int& width, int& height,
                              int bytesPerLine, std::vector<uint8_t>& out);

}  // namespace

// width and height go in as the size agreed with the camera and come out as the size of the
// decoded picture, which can differ for JPEG. Callers must use the returned values to read out.
bool decodeV4l2Frame(uint32_t pf, const uint8_t* data, size_t bytes, int& width, int& height,
                     int bytesPerLine, std::vector<uint8_t>& out)
{
    // A damaged frame is skipped: OpenCV throws on what it refuses.
    try {
        return decodeV4l2FrameUnguarded(pf, data, bytes, width, height, bytesPerLine, out);
    } catch (const cv::Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

namespace {

bool decodeV4l2FrameUnguarded(uint32_t pf, const uint8_t* data, size_t bytes, int& width, int& height,
                              int bytesPerLine, std::vector<uint8_t>& out)
{
    if (!data || bytes == 0 || width <= 0 || height <= 0) return false;
    cv::Mat bgr;
    const int w = width, h = height;
    auto need = [&](size_t n) { return bytes >= n; };
    // Wraps the frame's memory without copying it, so the caller must first check with need that
    // stride * rows bytes are there. The const_cast is for cv::Mat's constructor; the conversions
    // only read from the data.
    auto plane = [&](int type, int rows, int stride) {
        return cv::Mat(rows, w, type, const_cast<uint8_t*>(data), size_t(stride));
    };
    switch (pf) {
    case V4L2_PIX_FMT_MJPEG:
    case V4L2_PIX_FMT_JPEG: {
        // A frame far larger than the one agreed with the camera is damage.
        int fw = 0, fh = 0;
        // The header is checked before decoding so that a corrupt size cannot make imdecode
        // allocate a huge picture. For an agreed 640x480 the limit is 4 * 307200 = 1228800 pixels:
        // 1280x960 just passes and 1600x1200 is refused. The products are 64-bit so that they do
        // not overflow int.
        if (!jpegFrameSize(data, bytes, fw, fh) || fw <= 0 || fh <= 0 ||
            int64_t(fw) * fh > 4 * int64_t(w) * h)
            return false;
        cv::Mat raw(1, int(bytes), CV_8U, const_cast<uint8_t*>(data));
        bgr = cv::imdecode(raw, cv::IMREAD_COLOR);
        if (bgr.empty()) return false;
        break;
    }
    case V4L2_PIX_FMT_YUYV:
    case V4L2_PIX_FMT_YVYU:
    case V4L2_PIX_FMT_UYVY: {
        // A bytesPerLine of 0 means that rows are taken as packed. A larger value skips the
        // driver's padding at each row end.
        const int stride = bytesPerLine > 0 ? bytesPerLine : w * 2;
        // Two neighbouring pixels share one pair of chroma samples, so an odd width cannot be
        // converted.
        if (w % 2 || !need(size_t(stride) * size_t(h))) return false;
        const int code = pf == V4L2_PIX_FMT_YUYV   ? cv::COLOR_YUV2BGR_YUYV
                         : pf == V4L2_PIX_FMT_YVYU ? cv::COLOR_YUV2BGR_YVYU
                                                   : cv::COLOR_YUV2BGR_UYVY;
        cv::cvtColor(plane(CV_8UC2, h, stride), bgr, code);
        break;
    }
    case V4L2_PIX_FMT_NV12:
    case V4L2_PIX_FMT_YUV420:
    case V4L2_PIX_FMT_YVU420: {
        // Chroma is halved in both directions, so both sides must be even. A 640x480 frame needs
        // 640 * 480 * 3 / 2 = 460800 bytes, seen by OpenCV as one single-channel picture of 720
        // rows.
        if (w % 2 || h % 2 || !need(size_t(w) * size_t(h) * 3 / 2)) return false;
        cv::Mat yuv(h * 3 / 2, w, CV_8UC1, const_cast<uint8_t*>(data));
        const int code = pf == V4L2_PIX_FMT_NV12     ? cv::COLOR_YUV2BGR_NV12
                         : pf == V4L2_PIX_FMT_YUV420 ? cv::COLOR_YUV2BGR_I420
                                                     : cv::COLOR_YUV2BGR_YV12;
        cv::cvtColor(yuv, bgr, code);
        break;
    }
    case V4L2_PIX_FMT_GREY: {
        const int stride = bytesPerLine > 0 ? bytesPerLine : w;
        if (!need(size_t(stride) * size_t(h))) return false;
        cv::cvtColor(plane(CV_8UC1, h, stride), bgr, cv::COLOR_GRAY2BGR);
        break;
    }
    case V4L2_PIX_FMT_RGB565: {
        const int stride = bytesPerLine > 0 ? bytesPerLine : w * 2;
        if (!need(size_t(stride) * size_t(h))) return false;
        cv::cvtColor(plane(CV_8UC2, h, stride), bgr, cv::COLOR_BGR5652BGR);
        break;
    }
    case V4L2_PIX_FMT_RGB555: {
        const int stride = bytesPerLine > 0 ? bytesPerLine : w * 2;
        if (!need(size_t(stride) * size_t(h))) return false;
        cv::cvtColor(plane(CV_8UC2, h, stride), bgr, cv::COLOR_BGR5552BGR);
        break;
    }
    case V4L2_PIX_FMT_BGR24:
    case V4L2_PIX_FMT_RGB24: {
        const int stride = bytesPerLine > 0 ? bytesPerLine : w * 3;
        if (!need(size_t(stride) * size_t(h))) return false;
        if (pf == V4L2_PIX_FMT_RGB24)
            cv::cvtColor(plane(CV_8UC3, h, stride), bgr, cv::COLOR_RGB2BGR);
        else
            bgr = plane(CV_8UC3, h, stride);
        break;
    }
    case V4L2_PIX_FMT_BGR32:
    case V4L2_PIX_FMT_XBGR32: {
        const int stride = bytesPerLine > 0 ? bytesPerLine : w * 4;
        if (!need(size_t(stride) * size_t(h))) return false;
        // The fourth byte of each pixel is dropped.
        cv::cvtColor(plane(CV_8UC4, h, stride), bgr, cv::COLOR_BGRA2BGR);
        break;
    }
    default: return false;
    }
    width = bgr.cols;
    height = bgr.rows;
    // Rows in out are packed without padding: a width of 642 gives 1926 bytes per row. Source rows
    // are fetched through ptr because a borrowed view may have a longer stride. With a height of
    // 480, output row 0 comes from source row 479.
    const size_t row = size_t(width) * 3;
    out.resize(row * size_t(height));
    for (int r = 0; r < height; ++r)  // bottom row first
        std::memcpy(out.data() + size_t(r) * row, bgr.ptr(height - 1 - r), row);
    return true;
}

}  // namespace

}  // namespace capture

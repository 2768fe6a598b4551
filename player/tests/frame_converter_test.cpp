// Frame conversion to RGB32 for every small width and common camera widths,
// checked against a plain per-pixel conversion and for writes past the buffer;
// the buffers of released frames reused.
#include "FrameConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using liveplay::detail::FrameConverter;

namespace {

// The two chroma values lie on opposite sides of the neutral 128, so swapping U and V shifts red
// far beyond the tolerance.
constexpr int kU = 110;
constexpr int kV = 150;
// Fills the bytes behind a buffer; any byte that later differs was written by the conversion.
constexpr uint8_t kGuard = 0xA5;
constexpr size_t kGuardBytes = 512;

int lumaAt(int x, int y)
{
    // Stays within 40 to 199, inside the limited luma range of 16 to 235. Neighbours in a row
    // differ by at least 13, so a shifted pixel is noticed. Pixel (3, 2) gets 40 + 53 = 93.
    return 40 + (x * 13 + y * 7) % 160;
}

struct FrameDeleter
{
    // av_frame_free() takes the pointer's address and clears it, which here affects only the
    // parameter.
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

// A frame whose luma differs from pixel to pixel and whose chroma is even,
// so the expected colour of every pixel does not depend on chroma siting.
FramePtr makeFrame(AVPixelFormat format, int width, int height)
{
    FramePtr frame(av_frame_alloc());
    frame->format = format;
    frame->width = width;
    frame->height = height;
    // Needs format, width and height set beforehand. The rows may be padded, so every row below is
    // located through linesize rather than the width.
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = frame->data[0] + y * frame->linesize[0];
        if (format == AV_PIX_FMT_YUYV422) {
            for (int x = 0; x < width; ++x) {
                row[2 * x] = uint8_t(lumaAt(x, y));
                // In YUYV two pixels share one chroma pair: the even pixel carries U, the odd one
                // V.
                row[2 * x + 1] = uint8_t(x % 2 == 0 ? kU : kV);
            }
            // For width 5 the last pixel's luma and U are bytes 8 and 9; its V belongs to a sixth
            // pixel, at byte 11, and would otherwise stay unset.
            if (width % 2)   // the odd last pixel's pair
                row[2 * width + 1] = kV;
        } else {
            for (int x = 0; x < width; ++x)
                row[x] = uint8_t(lumaAt(x, y));
        }
    }
    if (format == AV_PIX_FMT_NV12) {
        // Chroma is halved in both directions, rounding up: a 5-row frame has 3 chroma rows.
        for (int y = 0; y < (height + 1) / 2; ++y) {
            uint8_t* row = frame->data[1] + y * frame->linesize[1];
            for (int x = 0; x < (width + 1) / 2; ++x) {
                row[2 * x] = kU;
                row[2 * x + 1] = kV;
            }
        }
    } else if (format != AV_PIX_FMT_YUYV422) {
        const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
        // Negating around the shift rounds up: height 5 with shift 1 gives -(-5 >> 1) = 3, while
        // shift 0 keeps 5.
        const int ch = -((-height) >> d->log2_chroma_h);
        for (int plane = 1; plane <= 2; ++plane)
            for (int y = 0; y < ch; ++y)
                std::memset(frame->data[plane] + y * frame->linesize[plane], plane == 1 ? kU : kV,
                            size_t(frame->linesize[plane]));
    }
    return frame;
}

// Plain ITU-R BT.601 conversion, limited or full range.
QRgb reference(int luma, bool fullRange)
{
    // Worked example for luma 93 in limited range: y = 1.164383 * 77 = 89.66, so red is 89.66 +
    // 35.11, about 125, green about 79 and blue about 53.
    const double u = kU - 128, v = kV - 128;
    double y = luma, r, g, b;
    if (fullRange) {
        r = y + 1.402 * v;
        g = y - 0.344136 * u - 0.714136 * v;
        b = y + 1.772 * u;
    } else {
        y = 1.164383 * (luma - 16);
        r = y + 1.596027 * v;
        g = y - 0.391762 * u - 0.812968 * v;
        b = y + 2.017232 * u;
    }
    // Clipping is needed for dark pixels: luma 40 in limited range gives a blue of about -8.
    auto clip = [](double c) { return std::clamp(int(std::lround(c)), 0, 255); };
    return qRgb(clip(r), clip(g), clip(b));
}

// Empty when every pixel is within 3 of the reference and opaque.
std::string firstWrongPixel(const uint8_t* pixels, int stride, int width, int height, bool fullRange)
{
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            const QRgb want = reference(lumaAt(x, y), fullRange);
            const QRgb got = row[x];
            // The margin of 3 leaves room for the converter's rounding, but alpha must be exactly
            // 255.
            if (qAlpha(got) != 255 || std::abs(qRed(got) - qRed(want)) > 3
                || std::abs(qGreen(got) - qGreen(want)) > 3 || std::abs(qBlue(got) - qBlue(want)) > 3) {
                char text[128];
                std::snprintf(text, sizeof text, "pixel %d,%d is %08x, want about %08x", x, y, got, want);
                return text;
            }
        }
    }
    return std::string();
}

std::vector<int> testedWidths()
{
    std::vector<int> widths;
    // Every width up to 64 covers all the remainders that a vector loop of up to 64 pixels can
    // leave at a row's end.
    for (int w = 1; w <= 64; ++w)
        widths.push_back(w);
    for (int w : {72, 160, 176, 200, 320, 352, 360, 424, 640, 800, 856, 960, 1024, 1280, 1920})
        widths.push_back(w);
    return widths;
}

// Covers the three layouts makeFrame() can fill: separate planes, packed YUYV and NV12's
// interleaved chroma. YUVJ422P is the full-range one.
const AVPixelFormat kFormats[] = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUV422P, AV_PIX_FMT_YUVJ422P,
                                  AV_PIX_FMT_YUYV422, AV_PIX_FMT_NV12};

} // namespace

TEST(FrameConverter, LayoutPadsRowsAndTail)
{
    // 15, 16 and 17 straddle a multiple of 16, where rounding the stride up is easiest to get
    // wrong.
    for (int w : {1, 8, 15, 16, 17, 424, 1920}) {
        const FrameConverter::Layout l = FrameConverter::layoutFor(w, 3);
        EXPECT_GE(l.stride, w * 4);
        EXPECT_EQ(l.stride % FrameConverter::kRowAlign, 0);
        EXPECT_EQ(l.bytes, size_t(l.stride) * 3 + FrameConverter::kTailBytes);
    }
    // A layout of 0 bytes means the size is refused. That goes for empty sizes and for huge ones:
    // 1 << 29 pixels need a row of 2^31 bytes, more than an int holds, and 16384 x 16384 needs 1
    // GiB.
    EXPECT_EQ(FrameConverter::layoutFor(0, 3).bytes, 0u);
    EXPECT_EQ(FrameConverter::layoutFor(3, 0).bytes, 0u);
    EXPECT_EQ(FrameConverter::layoutFor(1 << 29, 1).bytes, 0u);
    EXPECT_EQ(FrameConverter::layoutFor(1 << 14, 1 << 14).bytes, 0u);
}

// libswscale's vector code writes past the row end: nothing may land beyond
// the buffer the layout asks for, and every pixel must be right.
TEST(FrameConverter, NothingWrittenPastTheLayoutAtAnyWidth)
{
    // One converter serves all formats and sizes, so changing both between calls is tested as
    // well.
    FrameConverter converter;
    for (AVPixelFormat format : kFormats) {
        const bool fullRange = format == AV_PIX_FMT_YUVJ422P;
        for (int width : testedWidths()) {
            // With 4:2:0 chroma, an odd height leaves the last chroma row serving a single line.
            for (int height : {5, 6}) {
                SCOPED_TRACE(testing::Message() << av_get_pix_fmt_name(format) << " " << width << "x" << height);
                FramePtr frame = makeFrame(format, width, height);
                ASSERT_TRUE(frame);
                const FrameConverter::Layout layout = FrameConverter::layoutFor(width, height);
                ASSERT_GT(layout.bytes, 0u);
                // The guard bytes sit directly behind the layout's bytes in one allocation, so an
                // overrun of up to 512 bytes lands in memory the test owns.
                auto* buffer = static_cast<uint8_t*>(av_malloc(layout.bytes + kGuardBytes));
                ASSERT_NE(buffer, nullptr);
                std::memset(buffer, 0, layout.bytes);
                std::memset(buffer + layout.bytes, kGuard, kGuardBytes);
                const bool converted = converter.convertInto(frame.get(), buffer, layout.stride);
                // When no guard byte changed, the search ends at its upper limit and this equals
                // layout.bytes + kGuardBytes.
                const size_t firstTouched = size_t(std::find_if(buffer + layout.bytes, buffer + layout.bytes + kGuardBytes,
                                                                [](uint8_t b) { return b != kGuard; })
                                                   - buffer);
                const std::string wrong = firstWrongPixel(buffer, layout.stride, width, height, fullRange);
                // Freed before the assertions, since a failing ASSERT returns from the test at
                // once and would leak the buffer.
                av_free(buffer);
                ASSERT_TRUE(converted);
                ASSERT_EQ(firstTouched, layout.bytes + kGuardBytes)
                    << "byte " << (firstTouched - layout.bytes) << " past the buffer was written";
                ASSERT_EQ(wrong, "");
            }
        }
    }
}

TEST(FrameConverter, ImageIsExactAndOwnsItsBuffer)
{
    FrameConverter converter;
    for (int width : {424, 856, 33}) {
        SCOPED_TRACE(width);
        FramePtr frame = makeFrame(AV_PIX_FMT_YUV420P, width, 7);
        ASSERT_TRUE(frame);
        QImage image = converter.convert(frame.get());
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(width, 7));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(image.bytesPerLine(), FrameConverter::layoutFor(width, 7).stride);
        // The source frame goes first, so the pixels checked below must be the image's own.
        frame.reset();
        const QImage copy = image;   // shared, then detached by the write below
        // QImage copies on write: image gets a new buffer here, while copy keeps the converted
        // one.
        image.setPixel(0, 0, qRgb(1, 2, 3));
        EXPECT_EQ(firstWrongPixel(copy.constBits(), int(copy.bytesPerLine()), width, 7, false), "");
        EXPECT_EQ(image.pixel(0, 0), qRgb(1, 2, 3));
    }
}

TEST(FrameConverter, RefusesWhatItCannotConvert)
{
    FrameConverter converter;
    EXPECT_TRUE(converter.convert(nullptr).isNull());
    FramePtr frame(av_frame_alloc());
    EXPECT_TRUE(converter.convert(frame.get()).isNull());   // no size, no format
    FramePtr small = makeFrame(AV_PIX_FMT_YUV420P, 16, 4);
    ASSERT_TRUE(small);
    std::vector<uint8_t> dst(4096);
    // 16 pixels of 4 bytes need 64 bytes per row; 60 is refused.
    EXPECT_FALSE(converter.convertInto(small.get(), dst.data(), 16 * 4 - 4));   // stride too small
    EXPECT_FALSE(converter.convertInto(small.get(), nullptr, 64));
}

// A released frame's buffer serves the next frame, written over completely;
// frames still held keep theirs.
TEST(FrameConverter, ReleasedBuffersServeTheNextFrames)
{
    FrameConverter converter;
    FramePtr frame = makeFrame(AV_PIX_FMT_YUV422P, 424, 9);
    ASSERT_TRUE(frame);
    QImage first = converter.convert(frame.get());
    ASSERT_FALSE(first.isNull());
    const uchar* firstBits = first.constBits();
    // If the next conversion into this buffer skipped a pixel, its alpha would still be 0x5A and
    // firstWrongPixel() would report it. bits() does not copy here because first is the only
    // owner.
    std::memset(first.bits(), 0x5A, size_t(first.bytesPerLine()) * size_t(first.height()));
    ASSERT_EQ(first.constBits(), firstBits);   // scribbled on the pool's buffer itself
    // first still holds its buffer, so this conversion has to use another one.
    QImage held = converter.convert(frame.get());
    ASSERT_FALSE(held.isNull());
    EXPECT_NE(held.constBits(), firstBits);
    // Dropping the last reference sends the buffer back to the pool, where the next conversion of
    // the same size picks it up.
    first = QImage();
    EXPECT_EQ(converter.pool().kept(), 1u);
    const QImage again = converter.convert(frame.get());
    EXPECT_EQ(again.constBits(), firstBits);
    EXPECT_EQ(converter.pool().kept(), 0u);
    EXPECT_EQ(firstWrongPixel(again.constBits(), int(again.bytesPerLine()), 424, 9, false), "");
    EXPECT_EQ(firstWrongPixel(held.constBits(), int(held.bytesPerLine()), 424, 9, false), "");
    // Another size: the kept buffers of the old size go.
    held = QImage();
    EXPECT_EQ(converter.pool().kept(), 1u);
    FramePtr small = makeFrame(AV_PIX_FMT_YUV422P, 64, 4);
    // Asking for the smaller size empties the pool of the 424-pixel buffer that held has just
    // returned.
    const QImage other = converter.convert(small.get());
    EXPECT_EQ(firstWrongPixel(other.constBits(), int(other.bytesPerLine()), 64, 4, false), "");
    EXPECT_EQ(converter.pool().kept(), 0u);
}

// Images may outlive their converter and be dropped on other threads.
TEST(FrameConverter, ImagesOutliveTheConverterAcrossThreads)
{
    std::vector<QImage> images;
    {
        FrameConverter converter;
        FramePtr frame = makeFrame(AV_PIX_FMT_YUV420P, 96, 6);
        ASSERT_TRUE(frame);
        // All six images are kept, so each needs a buffer of its own.
        for (int i = 0; i < 6; ++i)
            images.push_back(converter.convert(frame.get()));
    }
    // By now the converter is gone; the pixels must still be readable, and the buffers are
    // released on this thread.
    std::thread dropper([&] {
        for (const QImage& image : images)
            EXPECT_EQ(firstWrongPixel(image.constBits(), int(image.bytesPerLine()), 96, 6, false), "");
        images.clear();
    });
    // The join must come before images is read again, as the other thread changes it.
    dropper.join();
    EXPECT_TRUE(images.empty());
}

TEST(FrameBufferPool, KeepsAFewBuffersOfTheCurrentSize)
{
    liveplay::detail::FrameBufferPool pool;
    std::vector<uint8_t*> taken;
    // Takes two buffers more than the pool keeps, all held at once, so giving them back has to go
    // beyond the limit.
    for (size_t i = 0; i < liveplay::detail::FrameBufferPool::kKeep + 2; ++i) {
        taken.push_back(pool.take(1000));
        ASSERT_NE(taken.back(), nullptr);
    }
    for (uint8_t* b : taken)
        pool.give(b, 1000);
    EXPECT_EQ(pool.kept(), liveplay::detail::FrameBufferPool::kKeep);
    uint8_t* again = pool.take(1000);
    // The buffer must be one of those given back, which shows that it was reused.
    EXPECT_NE(std::find(taken.begin(), taken.end(), again), taken.end());
    EXPECT_EQ(pool.kept(), liveplay::detail::FrameBufferPool::kKeep - 1);
    // A buffer of an older size is freed, not kept.
    uint8_t* bigger = pool.take(2000);
    // Taking 2000 bytes made that the current size, and the kept 1000-byte buffers went.
    EXPECT_EQ(pool.kept(), 0u);
    pool.give(again, 1000);
    EXPECT_EQ(pool.kept(), 0u);
    pool.give(bigger, 2000);
    EXPECT_EQ(pool.kept(), 1u);
    // Giving back null is allowed and does not count as a kept buffer.
    pool.give(nullptr, 2000);
    EXPECT_EQ(pool.kept(), 1u);
}

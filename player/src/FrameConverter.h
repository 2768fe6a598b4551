#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>

struct AVFrame;
struct SwsContext;

namespace liveplay::detail {

// Converts decoded frames to QImage::Format_RGB32 at their native size.
class FrameConverter
{
public:
    // Where a converted frame goes. libswscale's vector code stores whole
    // vectors, past the last pixel of a row and past the last row, so rows are
    // padded to kRowAlign bytes and kTailBytes follow the last row.
    struct Layout
    {
        int stride = 0;
        size_t bytes = 0;   // 0 when the size is not allowed
    };
    static constexpr int kRowAlign = 64;
    static constexpr size_t kTailBytes = 256;
    static Layout layoutFor(int width, int height);

    FrameConverter() = default;
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    // Null image when the frame cannot be converted. The image owns a
    // layoutFor() buffer (bytesPerLine() is its stride); no copy is made.
    QImage convert(const AVFrame* frame);

    // Converts into dst, which holds layoutFor(frame size).bytes bytes,
    // aligned as av_malloc() aligns. False when the frame cannot be converted.
    bool convertInto(const AVFrame* frame, uint8_t* dst, int stride);

private:
    SwsContext* m_sws = nullptr;
};

} // namespace liveplay::detail

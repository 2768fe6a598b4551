#pragma once

#include "FrameBufferPool.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>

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
    // When the image's last copy goes, its buffer returns to the converter's
    // pool for the next frames.
    QImage convert(const AVFrame* frame);

    const FrameBufferPool& pool() const { return *m_pool; }

    // Converts into dst, which holds layoutFor(frame size).bytes bytes,
    // aligned as av_malloc() aligns. False when the frame cannot be converted.
    bool convertInto(const AVFrame* frame, uint8_t* dst, int stride);

private:
    SwsContext* m_sws = nullptr;
    std::shared_ptr<FrameBufferPool> m_pool = std::make_shared<FrameBufferPool>();
};

} // namespace liveplay::detail

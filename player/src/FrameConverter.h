#pragma once

#include <QImage>

struct AVFrame;
struct SwsContext;

namespace liveplay::detail {

// Converts decoded frames to QImage::Format_RGB32 at their native size.
class FrameConverter
{
public:
    FrameConverter() = default;
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    // Null image when the frame cannot be converted.
    QImage convert(const AVFrame* frame);

private:
    SwsContext* m_sws = nullptr;
};

} // namespace liveplay::detail

#include "FrameSource.h"

#include "FFmpegSource.h"

namespace liveplay::detail {

FrameSource::~FrameSource() = default;

std::unique_ptr<FrameSource> createFrameSource(const MediaUrl& url)
{
    if (!url.valid)
        return nullptr;
    return std::make_unique<FFmpegSource>();
}

} // namespace liveplay::detail

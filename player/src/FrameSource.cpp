/*
 * Chooses the source for a parsed URL: null for an invalid one, otherwise the virtual camera or
 * FFmpeg, with open() left to the caller.
 */
#include "FrameSource.h"

#include "FFmpegSource.h"
#include "VirtualCameraSource.h"

namespace liveplay::detail {

FrameSource::~FrameSource() = default;

std::unique_ptr<FrameSource> createFrameSource(const MediaUrl& url)
{
    if (!url.valid)
        return nullptr;
    if (url.isVirtualCamera())
        return std::make_unique<VirtualCameraSource>(url.cameraNode.toStdString());
    return std::make_unique<FFmpegSource>();
}

} // namespace liveplay::detail

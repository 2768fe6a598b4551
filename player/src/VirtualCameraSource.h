#pragma once

#include "FrameSource.h"

#include <memory>
#include <string>

namespace capture {
class CameraControls;
class FrameSource;
}

namespace liveplay::detail {

// The capture library's built-in virtual camera ("virtual:N"), pulled
// through its frame source so the player shows the same page.
class VirtualCameraSource : public FrameSource
{
public:
    explicit VirtualCameraSource(std::string node);
    ~VirtualCameraSource() override;

    bool open(const SourceConfig& config, AVError* error) override;
    ReadStatus read(SourceFrame* frame, bool wantImage, AVError* error) override;
    std::shared_ptr<capture::CameraControls> cameraControls() const override { return m_controls; }

private:
    std::string m_node;
    InterruptState* m_interrupt = nullptr;
    std::unique_ptr<capture::FrameSource> m_source;
    std::shared_ptr<capture::CameraControls> m_controls;
};

} // namespace liveplay::detail

#pragma once
// Pull access to a camera's frames for components that paint them themselves
// (the live player, the probe): open a node, start, take the newest frame.

#include "capture/CameraControls.h"
#include "capture/CaptureDevice.h"

#include <QImage>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace capture {

class FrameSource : private FrameSink {
public:
    // Opens a node ("virtual:0", "/dev/video0") or a Windows-shaped device path.
    // width/height 0 keep the device's format; otherwise that size is asked for
    // (MJPG first), and the device's default is kept when it is refused.
    static std::unique_ptr<FrameSource> open(const std::string& nodeOrPath, int width = 0,
                                             int height = 0, std::string* error = nullptr);
    ~FrameSource() override;

    bool start();
    void stop();
    int width() const { return format_.width; }
    int height() const { return format_.height; }

    // Blocks until a frame newer than the last one taken arrives; false on timeout.
    bool waitForFrame(int timeoutMs);
    // The newest frame, top-down, in Format_RGB888 or Format_RGB32 (one pass
    // from the camera's bytes; other formats are converted from RGB888); null
    // before the first frame. Marks the frame taken.
    QImage latestImage(QImage::Format format = QImage::Format_RGB888);
    // Marks the newest frame taken without copying it; false before the first frame.
    bool takeLatest();
    // The newest frame as packed BGR24 top-down; false before the first frame.
    bool latestBgr(std::vector<uint8_t>& out, int& width, int& height);
    uint64_t framesReceived() const;

    // Independent control handle of the same device (null when unavailable).
    std::unique_ptr<CameraControls> openControls();

private:
    FrameSource() = default;
    void onSample(const uint8_t* data, size_t bytes, int width, int height) override;

    std::string node_;
    std::unique_ptr<CaptureDevice> device_;
    StreamFormat format_;
    bool running_ = false;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<uint8_t> latest_;  // bottom-up, packed
    int latestWidth_ = 0, latestHeight_ = 0;
    uint64_t received_ = 0, taken_ = 0;
    // The last pictures handed out, newest first, reused once nobody else
    // holds them: a player, its display and a recorder may each keep one.
    QImage spares_[4];
};

}  // namespace capture

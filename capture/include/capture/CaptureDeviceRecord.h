#pragma once
// Per-slot state of the capture manager and its frame receivers.

#include "capture/CaptureDevice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QRegion;

namespace capture {

using WindowHandle = uintptr_t;     // X11 window id or QWidget::winId()
using RegionHandle = const QRegion*;  // filled orange by the preview (mode 1)

class CaptureManager;
class PreviewTarget;

// Receives the frames of one device (callback mode).
class SampleGrabberCallback : public FrameSink {
public:
    void onSample(const uint8_t* data, size_t bytes, int width, int height) override;
    // Allocates latestPixels once (zero-filled) when the buffer is not ready yet.
    void setupBuffer(int bytes);

    int pollsSinceFrame = 0;
    int lastSampleBytes = 0;
    int expectedBytes = 0;
    bool newFrame = false;
    bool bufferReady = false;
    std::vector<uint8_t> latestPixels;
    std::mutex lock;  // guards latestPixels, newFrame, pollsSinceFrame
    int frameWidth = 0, frameHeight = 0;
    WindowHandle previewWindow = 0;
};

// Keeps the newest sample as it came (buffered mode).
class SampleBuffer : public FrameSink {
public:
    void onSample(const uint8_t* data, size_t bytes, int width, int height) override;
    std::mutex lock;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    bool filled = false;
};

// The still-image receiver. Linux cameras have no still pin, so nothing ever
// reaches it; the handler is kept for the interface.
class SampleGrabberCallback_Still {
public:
    void (*stillHandler)() = nullptr;
};

struct CaptureDeviceRecord {
    CaptureManager* owner = nullptr;
    int slotIndex = -1;
    int frameBytes = 0;
    int width = 0, height = 0;
    int requestedWidth = 0, requestedHeight = 0;
    std::array<std::array<int, 2>, 4> outlineCorners{};
    float outlineAngle = 0.0f;
    std::unique_ptr<CaptureDevice> device;  // the opened camera (the "graph")
    StreamFormat mediaType;
    WindowHandle previewWindow = 0;
    int previewMode = 0;
    PreviewTarget* previewTarget = nullptr;  // the picture the preview of mode 1 paints
    int analogStandard = 0;
    std::unique_ptr<SampleGrabberCallback> callback = std::make_unique<SampleGrabberCallback>();
    std::unique_ptr<SampleGrabberCallback_Still> stillCallback = std::make_unique<SampleGrabberCallback_Still>();
    SampleBuffer sampleBuffer;
    bool useRequestedSize = false;
    bool useCrossbar = false;
    bool ready = false;
    bool buffersAllocated = false;
    bool setupStarted = false;
    bool useAnalogStandard = false;
    bool reconnectOnFreeze = false;
    int freezeThreshold = 10000;
    unsigned int pollCount = 0;
    int connectionType = 2;
    int connectionIndex = 0;
    int deviceId = -1;
    int requestedFrameTime = -1;
    std::string deviceName;
    std::u16string deviceNameWide;
    std::string deviceNode;
    std::vector<uint8_t> framePixels;
    std::vector<uint8_t> bufferPixels;
    RegionHandle previewRegion = nullptr;
};

}  // namespace capture

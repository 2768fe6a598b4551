#pragma once
// Plain records shared by the capture backends and the capture manager.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace capture {

constexpr int kMaxDevices = 20;

// One listed camera. `path` keeps the Windows shape callers cut the USB ids from:
// \\?\usb#vid_VVVV&pid_PPPP&mi_00#<bus>#<node>; `node` is the device node to open.
struct DeviceEntry {
    std::string name;
    std::string path;
    std::string node;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

// One stream capability. Subtype codes are those of `Subtypes.h`; intervals in 100 ns.
struct StreamCaps {
    uint32_t subtype = 0;
    int minWidth = 0, maxWidth = 0, stepWidth = 1;
    int minHeight = 0, maxHeight = 0, stepHeight = 1;
    int64_t minInterval = 0, maxInterval = 0;
};

struct StreamFormat {
    uint32_t subtype = 0;
    int width = 0;
    int height = 0;
    int64_t interval = -1;  // 100 ns units; -1: leave the device's
};

// One analogue input of a capture card (or the single input of a camera).
struct InputInfo {
    enum class Type { Camera, Tuner };
    std::string name;
    Type type = Type::Camera;
};

// Receives frames on the backend's streaming thread: BGR24, bottom row first, rows
// of `bytes / height` bytes (normally packed at width * 3).
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void onSample(const uint8_t* data, size_t bytes, int width, int height) = 0;
};

}  // namespace capture

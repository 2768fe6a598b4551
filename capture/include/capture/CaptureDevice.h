#pragma once
// One opened camera, and the backends that list and open cameras.

#include "capture/DeviceTypes.h"
#include "capture/RawControls.h"

#include <memory>
#include <string>
#include <vector>

namespace capture {

class CaptureDevice {
public:
    virtual ~CaptureDevice() = default;

    virtual int capabilities(std::vector<StreamCaps>& out) = 0;  // 0 or an error code
    virtual int currentFormat(StreamFormat& out) = 0;
    // 0 only when the device took exactly this subtype and size.
    virtual int setFormat(const StreamFormat& format) = 0;

    // Frames go to `sink` on the backend's streaming thread until stop().
    virtual int start(FrameSink* sink) = 0;
    virtual void stop() = 0;

    // An independent handle on the device's controls (works while streaming).
    virtual std::unique_ptr<RawControls> openControls() = 0;

    // Analogue inputs and standards (V4L2 standard bits). A device without a
    // video decoder answers false from supportedStandards.
    virtual std::vector<InputInfo> inputs() = 0;
    virtual int selectInput(int index) = 0;
    virtual bool supportedStandards(uint64_t& mask) = 0;
    virtual int setStandard(uint64_t standard) = 0;
};

class CaptureBackend {
public:
    virtual ~CaptureBackend() = default;
    // At most kMaxDevices entries, in a stable order.
    virtual std::vector<DeviceEntry> list() = 0;
    // Opens one entry of list(). Null (and `error` set) on failure.
    virtual std::unique_ptr<CaptureDevice> open(const DeviceEntry& entry, int* error) = 0;
    // Controls only, without claiming the stream.
    virtual std::unique_ptr<RawControls> openControls(const std::string& node) = 0;
};

// The backend the environment selects: SUITE_CAMERA=virtual gives the virtual
// camera, otherwise V4L2. A test may install its own (null restores the default).
CaptureBackend& activeBackend();
void setActiveBackend(std::shared_ptr<CaptureBackend> backend);
bool virtualCameraSelected();
// The SUITE_CAMERA value when it names no backend (anything but unset, empty or
// "virtual"; the V4L2 cameras are used then), otherwise "".
std::string unknownCameraSelection();
// The backend that serves a node: the virtual camera for "virtual:N", otherwise the
// installed backend, or V4L2 when the virtual camera is the active one.
CaptureBackend& backendForNode(const std::string& node);

// Windows-shaped device path, at most 253 characters, cut on a UTF-8 boundary.
std::string makeDevicePath(uint16_t vendorId, uint16_t productId, const std::string& bus,
                           const std::string& node);
// The node part of such a path ("" when `path` has no such shape).
std::string nodeFromDevicePath(const std::string& path);

}  // namespace capture

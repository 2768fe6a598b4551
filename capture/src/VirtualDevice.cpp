// The virtual camera as a capture device and a backend.

#include "VirtualCameraState.h"
#include "capture/Errors.h"

#include <algorithm>

namespace capture {

namespace {

// Shares ownership of the state, so controls stay usable after the device that opened them is
// gone. An unplugged camera gives an empty list or a failure.
class VirtualRawControls : public RawControls {
public:
    explicit VirtualRawControls(std::shared_ptr<VirtualCameraState> s) : state_(std::move(s)) {}
    std::vector<ControlDescriptor> listControls() override
    {
        if (state_->unplugged) return {};
        return state_->controls();
    }
    bool describe(uint32_t id, ControlDescriptor& out) override { return state_->describe(id, out); }
    bool getValue(uint32_t id, long& value) override { return state_->value(id, value); }
    int setValue(uint32_t id, long value) override { return state_->setValue(id, value); }
    bool isConnected() override { return !state_->unplugged; }

private:
    std::shared_ptr<VirtualCameraState> state_;
};

// Steps are counted from the minimum: with a minimum of 160 and a step of 16, 176 fits and 170
// does not. A step of 0 allows every size in the range. The interval is not compared; setFormat
// adjusts it instead.
bool fits(const StreamCaps& c, const StreamFormat& f)
{
    if (c.subtype != f.subtype) return false;
    if (f.width < c.minWidth || f.width > c.maxWidth || f.height < c.minHeight || f.height > c.maxHeight)
        return false;
    if (c.stepWidth > 0 && (f.width - c.minWidth) % c.stepWidth != 0) return false;
    if (c.stepHeight > 0 && (f.height - c.minHeight) % c.stepHeight != 0) return false;
    return true;
}

// A set stream_ means the device is running, and format changes, input selection and a second
// start are then refused as busy.
class VirtualDevice : public CaptureDevice {
public:
    explicit VirtualDevice(std::shared_ptr<VirtualCameraState> s)
        : state_(std::move(s)), format_(state_->config.defaultFormat)
    {
    }
    // The state's list and the stream hold shared pointers to one another; stop takes the stream
    // off the list, without which neither would be freed.
    ~VirtualDevice() override { stop(); }

    int capabilities(std::vector<StreamCaps>& out) override
    {
        if (state_->unplugged) return kErrDeviceGone;
        out = state_->config.capabilities;
        return kOk;
    }
    int currentFormat(StreamFormat& out) override
    {
        if (state_->unplugged) return kErrDeviceGone;
        out = format_;
        return kOk;
    }
    // format_ changes only once the request has passed. Refused formats are looked at before the
    // capabilities, so they can rule out a size that would fit, at whatever interval. The first
    // capability that fits sets the interval's limits.
    int setFormat(const StreamFormat& f) override
    {
        if (state_->unplugged) return kErrDeviceGone;
        if (stream_) return kErrBusy;
        for (const auto& r : state_->config.refusedFormats)
            if (r.subtype == f.subtype && r.width == f.width && r.height == f.height) return kErrInvalidMediaType;
        const auto& caps = state_->config.capabilities;
        auto it = std::find_if(caps.begin(), caps.end(), [&](const StreamCaps& c) { return fits(c, f); });
        if (it == caps.end()) return kErrInvalidMediaType;
        format_ = f;
        if (format_.interval <= 0) format_.interval = it->minInterval;
        // std::clamp needs its upper limit to be no less than the lower one. A capability with
        // minimum 333333 and maximum 0 therefore yields 333333.
        format_.interval = std::clamp(format_.interval, it->minInterval, std::max(it->minInterval, it->maxInterval));
        return kOk;
    }
    int start(FrameSink* sink) override
    {
        if (!sink) return kErrInvalidArg;
        if (state_->unplugged) return kErrDeviceGone;
        if (stream_) return kErrBusy;
        stream_ = std::make_shared<VirtualStream>(state_, sink, format_);
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            state_->streams.push_back(stream_);
        }
        // In deterministic mode no thread runs, and frames come only when deliverOne is called
        // from outside, which is why the stream is put on the shared list.
        if (!VirtualCamera::deterministic()) stream_->startThread();
        return kOk;
    }
    // Does nothing when no stream runs, so it can be called repeatedly.
    void stop() override
    {
        if (!stream_) return;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            auto& v = state_->streams;
            v.erase(std::remove(v.begin(), v.end(), stream_), v.end());
        }
        // Called after the state's mutex is released: the delivery thread takes that mutex while
        // making a frame, and joining it with the lock held could deadlock.
        stream_->halt();
        stream_.reset();
    }
    std::unique_ptr<RawControls> openControls() override
    {
        return std::make_unique<VirtualRawControls>(state_);
    }
    std::vector<InputInfo> inputs() override { return state_->config.inputs; }
    // The index is checked first, so a bad one is an invalid argument even while streaming.
    int selectInput(int index) override
    {
        if (index < 0 || index >= int(state_->config.inputs.size())) return kErrInvalidArg;
        return stream_ ? kErrBusy : kOk;
    }
    bool supportedStandards(uint64_t& mask) override
    {
        if (state_->config.standards == 0) return false;
        mask = state_->config.standards;
        return true;
    }
    // The request must be non-zero and lie wholly within the supported mask: with mask 0110, 0010
    // is accepted, but 1010 is not.
    int setStandard(uint64_t standard) override
    {
        if (state_->config.standards == 0) return kErrNotImplemented;
        return (standard & state_->config.standards) == standard && standard != 0 ? kOk : kErrInvalidArg;
    }

private:
    std::shared_ptr<VirtualCameraState> state_;
    StreamFormat format_;
    std::shared_ptr<VirtualStream> stream_;
};

// Finds the shared state by node for each call, so devices and controls opened on the same node
// work on the same camera.
class VirtualBackend : public CaptureBackend {
public:
    std::vector<DeviceEntry> list() override { return VirtualCamera::list(); }
    std::unique_ptr<CaptureDevice> open(const DeviceEntry& entry, int* error) override
    {
        auto state = virtualCameraState(VirtualCamera::indexOfNode(entry.node));
        if (!state || state->unplugged || state->config.failOpen) {
            // No state for the node means not found; an unplugged camera, or one set to fail on
            // opening, reports the device as gone.
            if (error) *error = state ? kErrDeviceGone : kErrNotFound;
            return nullptr;
        }
        // The reason is not passed back here; it stays readable through the state's openFailure.
        if (!state->prepare(nullptr)) {
            if (error) *error = kErrFail;
            return nullptr;
        }
        return std::make_unique<VirtualDevice>(state);
    }
    // Skips prepare, so controls can be opened even when no picture can be shown.
    std::unique_ptr<RawControls> openControls(const std::string& node) override
    {
        auto state = virtualCameraState(VirtualCamera::indexOfNode(node));
        if (!state || state->unplugged) return nullptr;
        return std::make_unique<VirtualRawControls>(state);
    }
};

}  // namespace

std::shared_ptr<CaptureBackend> VirtualCamera::backend()
{
    // Built on the first call, which C++ makes thread-safe, and shared by all callers.
    static std::shared_ptr<CaptureBackend> b = std::make_shared<VirtualBackend>();
    return b;
}

}  // namespace capture

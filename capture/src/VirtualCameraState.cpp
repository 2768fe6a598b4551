/*
 * Simulates one camera: keeps its control values and turns a configured scene or list of pictures
 * into frames for its streams. A stream's deliverOne asks render for a top-down BGR frame, packs
 * it bottom row first into the stream's buffer and hands that to the sink; run repeats this on a
 * timer until halt. render draws under renderMutex_, lets go of it, and then reads control values
 * under mutex. deliverOne holds deliverMutex_ throughout and takes the other two inside it, so
 * code that holds either of those must not wait for a delivery.
 */
#include "VirtualCameraState.h"

#include "VirtualPage.h"
#include "VirtualSceneRender.h"
#include "capture/Errors.h"

#include <linux/videodev2.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace capture {

// Empty parts of the configuration are filled in here, so later code can rely on a default format
// and at least one input. Every control starts at its default value.
VirtualCameraState::VirtualCameraState(VirtualCameraConfig c) : config(std::move(c))
{
    if (config.capabilities.empty()) config.capabilities = VirtualCameraConfig::defaultCapabilities();
    if (config.controls.empty()) config.controls = VirtualCameraConfig::defaultControls();
    // A subtype of 0 means no format was chosen: the first capability then supplies one, at its
    // smallest size and shortest interval.
    if (config.defaultFormat.subtype == 0 && !config.capabilities.empty()) {
        const StreamCaps& first = config.capabilities.front();
        config.defaultFormat = {first.subtype, first.minWidth, first.minHeight, first.minInterval};
    }
    if (config.inputs.empty()) config.inputs.push_back({"Camera 1", InputInfo::Type::Camera});
    for (const auto& s : config.controls) values[s.id] = s.defaultValue;
    if (!config.pictureFiles.empty())
        pictures_ = std::make_unique<VirtualPictures>(config.pictureFiles, [](const std::string& line) {
            std::fprintf(stderr, "%s\n", line.c_str());
        });
    if (pictures_) pictures_->setOwnSize(config.picturesAtOwnSize);
}

// The checks run once and their outcome stays in failure_, so later calls, and openFailure, report
// the same reason. A configuration error is reported ahead of unusable pictures, which are then
// not checked here.
bool VirtualCameraState::prepare(std::string* reason)
{
    std::lock_guard<std::mutex> lock(renderMutex_);
    if (!prepared_) {
        prepared_ = true;
        if (!config.configError.empty())
            failure_ = "virtual camera: " + config.configError;
        else if (pictures_ && pictures_->check() == 0)
            failure_ = "virtual camera: none of the " + std::to_string(config.pictureFiles.size()) +
                       " picture(s) given can be shown";
        if (!failure_.empty()) std::fprintf(stderr, "%s\n", failure_.c_str());
    }
    if (reason) *reason = failure_;
    return failure_.empty();
}

VirtualFrameRecord VirtualCameraState::lastFrame()
{
    std::lock_guard<std::mutex> lock(renderMutex_);
    return last_;
}

// Without pictures the result stays as default-constructed. The lock is needed because render
// changes the held pictures while it draws.
VirtualPictureStats VirtualCameraState::pictureStats()
{
    std::lock_guard<std::mutex> lock(renderMutex_);
    VirtualPictureStats out;
    if (!pictures_) return out;
    out.decodes = pictures_->decodes();
    for (const cv::Size& s : pictures_->heldSizes()) out.heldSizes.emplace_back(s.width, s.height);
    return out;
}

std::string VirtualCameraState::openFailure()
{
    std::lock_guard<std::mutex> lock(renderMutex_);
    return failure_;
}

// The pointer leads into config.controls, so it is valid only while that vector stays unchanged.
// No lock is taken here.
const VirtualControlSpec* VirtualCameraState::spec(uint32_t id) const
{
    for (const auto& s : config.controls)
        if (s.id == id) return &s;
    return nullptr;
}

bool VirtualCameraState::describe(uint32_t id, ControlDescriptor& out)
{
    const VirtualControlSpec* s = spec(id);
    if (!s || unplugged) return false;
    out.id = s->id;
    out.name = s->name;
    out.kind = s->kind;
    out.minimum = s->minimum;
    out.maximum = s->maximum;
    out.step = s->step;
    out.defaultValue = s->defaultValue;
    out.menu = s->menu;
    out.readOnly = false;
    out.inactive = false;
    // A manual value is inactive while its automatic mode is on.
    std::lock_guard<std::mutex> lock(mutex);
    // A camera without the automatic control counts as not automatic. Exposure needs its own test
    // because its menu value is not a plain switch: V4L2 numbers full auto 0 and manual 1, so a
    // non-zero test would read both the wrong way round.
    auto autoOn = [&](uint32_t autoId, bool exposure) {
        auto it = values.find(autoId);
        if (it == values.end()) return false;
        return exposure ? (it->second == V4L2_EXPOSURE_AUTO || it->second == V4L2_EXPOSURE_APERTURE_PRIORITY)
                        : it->second != 0;
    };
    if (id == V4L2_CID_EXPOSURE_ABSOLUTE) out.inactive = autoOn(V4L2_CID_EXPOSURE_AUTO, true);
    if (id == V4L2_CID_WHITE_BALANCE_TEMPERATURE) out.inactive = autoOn(V4L2_CID_AUTO_WHITE_BALANCE, false);
    if (id == V4L2_CID_FOCUS_ABSOLUTE) out.inactive = autoOn(V4L2_CID_FOCUS_AUTO, false);
    return true;
}

// describe locks mutex for each control, so the caller must not hold it. Controls reached after an
// unplug are left out of the list.
std::vector<ControlDescriptor> VirtualCameraState::controls()
{
    std::vector<ControlDescriptor> out;
    for (const auto& s : config.controls) {
        ControlDescriptor d;
        if (describe(s.id, d)) out.push_back(std::move(d));
    }
    return out;
}

bool VirtualCameraState::value(uint32_t id, long& out)
{
    if (unplugged) return false;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = values.find(id);
    if (it == values.end()) return false;
    out = it->second;
    return true;
}

// The checks go from device to control to value, and nothing is stored unless all pass. A menu
// must also list the value, since its numbers may have gaps inside the range; a menu without items
// accepts the whole range.
int VirtualCameraState::setValue(uint32_t id, long v)
{
    if (unplugged) return kErrDeviceGone;
    const VirtualControlSpec* s = spec(id);
    if (!s) return kErrPropertyNotFound;
    if (v < s->minimum || v > s->maximum) return kErrInvalidArg;
    if (s->kind == ControlDescriptor::Kind::Menu && !s->menu.empty()) {
        bool known = false;
        for (const auto& item : s->menu) known = known || item.first == v;
        if (!known) return kErrInvalidArg;
    }
    std::lock_guard<std::mutex> lock(mutex);
    values[id] = v;
    return kOk;
}

// Must be called without mutex held, because the control values are read through value(), which
// locks it.
cv::Mat VirtualCameraState::render(int width, int height, long number, cv::Mat& reuse)
{
    cv::Mat frame;
    VirtualFrameRecord record;
    record.number = number;
    record.width = width;
    record.height = height;
    {
        std::lock_guard<std::mutex> lock(renderMutex_);
        const VirtualScene& scene = config.scene;
        if (pictures_) {
            // The components are passed in reverse order because the frame is BGR.
            const auto desk = virtualDeskColour(scene);
            frame = pictures_->frame(number, width, height, cv::Scalar(desk[2], desk[1], desk[0]),
                                     &record.picture, &reuse);
            // Leaving here keeps last_ at the previous frame that could be shown.
            if (frame.empty()) return frame;
        } else {
            const VirtualScenePage page = virtualScenePage(scene, config.pageAngleDegrees, width, height, number);
            record.pagePresent = page.present;
            record.page = page.page;
            record.corners = page.corners;
            if (!scene.isStatic()) {
                renderVirtualSceneInto(reuse, scene, config.pageAngleDegrees, width, height, number);
                frame = reuse;
            } else {
                auto cached = std::find_if(cachedPages_.begin(), cachedPages_.end(), [&](const cv::Mat& m) {
                    return m.cols == width && m.rows == height;
                });
                if (cached == cachedPages_.end()) {
                    constexpr size_t kSizesKept = 4;
                    // The entry added first goes, however recently it was used: a fifth size
                    // pushes out the first.
                    if (cachedPages_.size() >= kSizesKept) cachedPages_.erase(cachedPages_.begin());
                    cachedPages_.push_back(renderVirtualScene(scene, config.pageAngleDegrees, width, height, 0));
                    cached = cachedPages_.end() - 1;
                }
                // A copy is needed because noise, control adjustments and the frame number are all
                // written into the frame in place and would otherwise build up in the cached page.
                cached->copyTo(reuse);
                frame = reuse;
            }
            addSensorNoise(frame, scene.noise, scene.seed, number);
        }
        last_ = record;
    }
    // Gives the control's current value, or `neutral` when the control is missing or the camera
    // has been unplugged meanwhile.
    auto fraction = [&](uint32_t id, double neutral) {
        long v = 0;
        const VirtualControlSpec* s = spec(id);
        if (!s || !value(id, v)) return neutral;
        return double(v);
    };
    double offset = 0, contrast = 1, saturation = 1;
    if (const VirtualControlSpec* s = spec(V4L2_CID_BRIGHTNESS)) {
        const double range = double(s->maximum - s->minimum);
        // The distance from the default is scaled so that the control's whole range spans 255
        // levels. With a range of -64 to 64 and default 0, a value of 32 gives 32 * 255 / 128,
        // about 64 levels brighter.
        if (range > 0) offset = (fraction(s->id, double(s->defaultValue)) - s->defaultValue) * 255.0 / range;
    }
    // A ratio to the default: default 32 and value 48 give 1.5. A default of 0 would divide by
    // zero, so such a control has no effect.
    if (const VirtualControlSpec* s = spec(V4L2_CID_CONTRAST); s && s->defaultValue > 0)
        contrast = fraction(s->id, double(s->defaultValue)) / double(s->defaultValue);
    if (const VirtualControlSpec* s = spec(V4L2_CID_SATURATION); s && s->defaultValue > 0)
        saturation = fraction(s->id, double(s->defaultValue)) / double(s->defaultValue);
    adjustVirtualPicture(frame, offset, contrast, saturation);
    // Stamped last, so the controls do not change the digits.
    if (!pictures_ && config.scene.frameCounter) stampFrameNumber(frame, number);  // never over a picture
    return frame;
}

// --- streams --------------------------------------------------------------

VirtualStream::VirtualStream(std::shared_ptr<VirtualCameraState> camera, FrameSink* sink,
                             StreamFormat format)
    : camera_(std::move(camera)), sink_(sink), format_(format), first_(camera_->sceneNext.load())
{
}

// halt joins the thread first; destroying a std::thread that is still joinable would end the
// program.
VirtualStream::~VirtualStream() { halt(); }

void VirtualStream::startThread() { thread_ = std::thread([this] { run(); }); }

// The thread is joined before deliverMutex_ is taken, because it needs that mutex to finish a
// delivery. Taking the mutex afterwards waits for a deliverOne called from another thread, and
// active_ then turns later calls away.
void VirtualStream::halt()
{
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    std::lock_guard<std::mutex> lock(deliverMutex_);
    active_ = false;
}

// The frame count moves on only when a frame reaches the sink, so a refused call leaves no gap in
// the numbers.
bool VirtualStream::deliverOne()
{
    std::lock_guard<std::mutex> lock(deliverMutex_);
    if (!active_ || camera_->unplugged) return false;
    const int freezeAfter = camera_->config.freezeAfterFrames;
    // A negative setting means no freeze, 0 means no frame at all, and 3 delivers three frames
    // before the stream falls silent.
    if (freezeAfter >= 0 && sent_ >= freezeAfter) return false;
    int w = format_.width, h = format_.height;
    {
        // Width and height are read together, so a change cannot mix an old width with a new
        // height. The lock ends before render, which takes the same mutex.
        std::lock_guard<std::mutex> stateLock(camera_->mutex);
        if (camera_->deliveryWidth > 0 && camera_->deliveryHeight > 0) {
            w = camera_->deliveryWidth;
            h = camera_->deliveryHeight;
        }
    }
    if (w <= 0 || h <= 0) return false;
    const long number = first_ + sent_;
    cv::Mat frame = camera_->render(w, h, number, frame_);
    if (frame.empty()) return false;  // no picture loads
    const size_t packed = size_t(w) * 3;
    // Rounds the row up to a multiple of four bytes: a width of 5 needs 15 bytes and gets 16, a
    // width of 4 stays at 12.
    const size_t stride = camera_->config.padRows ? (packed + 3) & ~size_t(3) : packed;
    // Every row's pixels are written below; only a new size needs the padding cleared.
    if (buffer_.size() != stride * size_t(h)) buffer_.assign(stride * size_t(h), 0);
    for (int r = 0; r < h; ++r)  // bottom row first
        std::memcpy(buffer_.data() + size_t(r) * stride, frame.ptr(h - 1 - r), packed);
    ++sent_;
    camera_->framesDelivered++;
    // Raises sceneNext to number + 1 but never lowers it, since another stream may be further on:
    // with number 7 and sceneNext 9 nothing changes. A failed exchange reloads `next` for another
    // try.
    long next = camera_->sceneNext.load();
    while (next <= number && !camera_->sceneNext.compare_exchange_weak(next, number + 1)) {
    }
    // The sink gets the stream's own buffer, which the next delivery overwrites.
    sink_->onSample(buffer_.data(), buffer_.size(), w, h);
    return true;
}

// The interval counts units of 100 ns, so a tenth of it is microseconds: 333333 becomes 33333 us,
// about 30 frames a second. The period is at least 1 ms.
void VirtualStream::run()
{
    int64_t interval = format_.interval;
    if (interval <= 0) interval = 333333;
    const auto period = std::chrono::microseconds(std::max<int64_t>(1000, interval / 10));
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        deliverOne();
        // Counted from the planned time, not from now, so the time spent rendering does not slow
        // the rate.
        next += period;
        std::unique_lock<std::mutex> lock(wakeMutex_);
        if (wake_.wait_until(lock, next, [this] { return stopping_; })) return;
        const auto now = std::chrono::steady_clock::now();
        if (next < now - period * 4) next = now;  // fell behind: do not burst
    }
}

}  // namespace capture

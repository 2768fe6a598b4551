/*
 * Keeps the list of simulated cameras and offers the calls that set them up, drive them and
 * inspect them. One registry, guarded by one mutex, holds the shared camera states and the
 * deterministic flag. Most per-camera calls fetch a state by index through virtualCameraState,
 * which releases the registry lock before returning, and then work on that state. A fetched state
 * stays alive even if configure replaces the list meanwhile. The mutex is not recursive, so code
 * holding it must not call a function that locks it again.
 */
#include "capture/VirtualCamera.h"

#include "VirtualCameraState.h"
#include "VirtualPage.h"
#include "capture/Errors.h"
#include "capture/Subtypes.h"

#include <linux/videodev2.h>

#include <cstdlib>
#include <mutex>

namespace capture {

namespace {

std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

// Access to both fields needs registryMutex held.
struct Registry {
    std::vector<std::shared_ptr<VirtualCameraState>> cameras;
    bool deterministic = false;
};

// The default camera; SUITE_CAMERA_PICTURES (files separated by ':') replaces
// the synthetic page by those pictures in turn (SUITE_CAMERA_PICTURE_SIZE=own:
// smaller ones at their own size), SUITE_CAMERA_SCENE sets the synthetic scene
// (VirtualScene.h).
VirtualCameraConfig defaultConfig()
{
    VirtualCameraConfig def;
    if (const char* files = std::getenv("SUITE_CAMERA_PICTURES")) {
        const std::string all(files);
        size_t start = 0;
        // Empty parts are skipped, so doubled or trailing colons do no harm. For "a.png:b.png" (11
        // characters) the first part ends at 5 and the second runs from 6 to 11; start then
        // becomes 12 and the loop ends.
        while (start <= all.size()) {
            size_t end = all.find(':', start);
            if (end == std::string::npos) end = all.size();
            if (end > start) def.pictureFiles.push_back(all.substr(start, end - start));
            start = end + 1;
        }
    }
    if (const char* size = std::getenv("SUITE_CAMERA_PICTURE_SIZE"))
        def.picturesAtOwnSize = std::string(size) == "own";
    // An empty variable counts as unset. A scene that fails to load does not stop the camera from
    // being created; the reason is kept in configError.
    if (const char* scene = std::getenv("SUITE_CAMERA_SCENE"); scene && *scene) {
        std::string why;
        if (!loadVirtualScene(scene, def.scene, &why)) def.configError = "SUITE_CAMERA_SCENE: " + why;
    }
    return def;
}

Registry& registry()
{
    // The default camera is built on first use, so the environment variables are read then and not
    // at program start. resetToDefault reads them again.
    static Registry r = [] {
        Registry reg;
        reg.cameras.push_back(std::make_shared<VirtualCameraState>(defaultConfig()));
        return reg;
    }();
    return r;
}

constexpr const char* kNodePrefix = "virtual:";

}  // namespace

// Takes the registry lock itself and returns null for an index outside the list, which callers
// have to check.
std::shared_ptr<VirtualCameraState> virtualCameraState(int index)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    auto& cams = registry().cameras;
    if (index < 0 || index >= int(cams.size())) return nullptr;
    return cams[size_t(index)];
}

std::vector<StreamCaps> VirtualCameraConfig::defaultCapabilities()
{
    // Minimum and maximum are set equal, so each entry describes one fixed size and interval
    // rather than a range.
    auto cap = [](uint32_t st, int w, int h, int64_t interval) {
        StreamCaps c;
        c.subtype = st;
        c.minWidth = c.maxWidth = w;
        c.minHeight = c.maxHeight = h;
        c.minInterval = c.maxInterval = interval;
        return c;
    };
    return {cap(subtype::MJPG, 640, 480, 333333),   cap(subtype::MJPG, 800, 600, 333333),
            cap(subtype::MJPG, 1024, 768, 333333),  cap(subtype::MJPG, 1280, 720, 333333),
            cap(subtype::MJPG, 1600, 1200, 333333), cap(subtype::MJPG, 1920, 1080, 333333),
            cap(subtype::MJPG, 2592, 1944, 666666), cap(subtype::YUY2, 640, 480, 333333),
            cap(subtype::YUY2, 1280, 720, 1000000), cap(subtype::YUY2, 1920, 1080, 2000000)};
}

std::vector<VirtualControlSpec> VirtualCameraConfig::defaultControls()
{
    using K = ControlDescriptor::Kind;
    auto c = [](uint32_t id, const char* name, long mn, long mx, long st, long def) {
        VirtualControlSpec s;
        s.id = id;
        s.name = name;
        s.minimum = mn;
        s.maximum = mx;
        s.step = st;
        s.defaultValue = def;
        return s;
    };
    // A boolean is a control with range 0 to 1 and step 1, marked with its own kind.
    auto b = [&](uint32_t id, const char* name, long def) {
        VirtualControlSpec s = c(id, name, 0, 1, 1, def);
        s.kind = K::Boolean;
        return s;
    };
    VirtualControlSpec power = c(V4L2_CID_POWER_LINE_FREQUENCY, "Power Line Frequency", 0, 2, 1, 1);
    power.kind = K::Menu;
    power.menu = {{0, "Disabled"}, {1, "50 Hz"}, {2, "60 Hz"}};
    VirtualControlSpec exposureAuto = c(V4L2_CID_EXPOSURE_AUTO, "Auto Exposure", 0, 3, 1, 3);
    exposureAuto.kind = K::Menu;
    // The range is 0 to 3 but the menu has items for 1 and 3 alone, so code that walks the range
    // must cope with indexes that have no item. The default, 3, is one of the items.
    exposureAuto.menu = {{1, "Manual Mode"}, {3, "Aperture Priority Mode"}};
    return {c(V4L2_CID_BRIGHTNESS, "Brightness", -64, 64, 1, 0),
            c(V4L2_CID_CONTRAST, "Contrast", 0, 64, 1, 32),
            c(V4L2_CID_SATURATION, "Saturation", 0, 128, 1, 64),
            c(V4L2_CID_HUE, "Hue", -40, 40, 1, 0),
            b(V4L2_CID_AUTO_WHITE_BALANCE, "White Balance Temperature, Auto", 1),
            c(V4L2_CID_GAMMA, "Gamma", 72, 500, 1, 100),
            c(V4L2_CID_GAIN, "Gain", 0, 100, 1, 0),
            power,
            c(V4L2_CID_WHITE_BALANCE_TEMPERATURE, "White Balance Temperature", 2800, 6500, 1, 4600),
            c(V4L2_CID_SHARPNESS, "Sharpness", 0, 100, 1, 50),
            c(V4L2_CID_BACKLIGHT_COMPENSATION, "Backlight Compensation", 0, 2, 1, 1),
            exposureAuto,
            c(V4L2_CID_EXPOSURE_ABSOLUTE, "Exposure (Absolute)", 1, 5000, 1, 156),
            c(V4L2_CID_FOCUS_ABSOLUTE, "Focus (absolute)", 0, 1023, 1, 68),
            b(V4L2_CID_FOCUS_AUTO, "Focus, Auto", 1),
            c(V4L2_CID_ZOOM_ABSOLUTE, "Zoom, Absolute", 100, 500, 1, 100)};
}

void VirtualCamera::configure(const std::vector<VirtualCameraConfig>& cameras)
{
    // The new states are built before the lock is taken, so other threads are not held up, and an
    // exception during construction leaves the old list in place. Holders of an old state keep it,
    // but index lookups now find the new cameras. An empty list is allowed and leaves no cameras.
    std::vector<std::shared_ptr<VirtualCameraState>> states;
    for (const auto& c : cameras) states.push_back(std::make_shared<VirtualCameraState>(c));
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().cameras = std::move(states);
}

void VirtualCamera::resetToDefault()
{
    // Both calls take the registry lock themselves, so it must not be held here.
    configure({defaultConfig()});
    setDeterministic(false);
}

int VirtualCamera::count()
{
    std::lock_guard<std::mutex> lock(registryMutex());
    return int(registry().cameras.size());
}

std::string VirtualCamera::node(int index) { return kNodePrefix + std::to_string(index); }

// Reverses node(): "virtual:12" gives 12, while "virtual:", "virtual:-1" and "virtual:1x" give -1.
// It checks the form alone, so the index returned may have no camera behind it.
int VirtualCamera::indexOfNode(const std::string& node)
{
    // Searching backwards from position 0 tests for the prefix at the start of the string and
    // nowhere else.
    if (node.rfind(kNodePrefix, 0) != 0) return -1;
    const std::string digits = node.substr(std::string(kNodePrefix).size());
    // Six digits at most keep the number well inside int, so atoi cannot overflow.
    if (digits.empty() || digits.size() > 6) return -1;
    for (char ch : digits)
        if (ch < '0' || ch > '9') return -1;
    return std::atoi(digits.c_str());
}

bool isVirtualCameraNode(const std::string& node) { return VirtualCamera::indexOfNode(node) >= 0; }

// Runs under the registry lock, so it must not call count() or virtualCameraState(). node() is
// fine because it does not lock. The result stops at kMaxDevices entries even when more cameras
// are configured.
std::vector<DeviceEntry> VirtualCamera::list()
{
    std::lock_guard<std::mutex> lock(registryMutex());
    std::vector<DeviceEntry> out;
    const auto& cams = registry().cameras;
    for (size_t i = 0; i < cams.size() && out.size() < size_t(kMaxDevices); ++i) {
        const VirtualCameraConfig& c = cams[i]->config;
        DeviceEntry e;
        e.node = node(int(i));
        e.vendorId = c.vendorId;
        e.productId = c.productId;
        // A camera with listName or listPath off still gets an entry, with that field left at its
        // default, so positions in the result match camera indexes.
        if (c.listName) e.name = c.name;
        if (c.listPath)
            e.path = makeDevicePath(c.vendorId, c.productId, "virtual." + std::to_string(i), e.node);
        out.push_back(std::move(e));
    }
    return out;
}

void VirtualCamera::setDeterministic(bool on)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().deterministic = on;
}

bool VirtualCamera::deterministic()
{
    std::lock_guard<std::mutex> lock(registryMutex());
    return registry().deterministic;
}

// Returns true when at least one stream reports a delivery, and false for an unknown index or a
// camera without streams.
bool VirtualCamera::pushFrame(int index)
{
    auto state = virtualCameraState(index);
    if (!state) return false;
    std::vector<std::shared_ptr<VirtualStream>> streams;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        // The list is copied so that the camera's mutex is not held during delivery. The copied
        // pointers keep the streams alive even if they are removed from the camera meanwhile.
        streams = state->streams;
    }
    bool any = false;
    // deliverOne stands first in the || so that it runs for every stream; with any in front,
    // streams after the first success would be skipped.
    for (auto& s : streams) any = s->deliverOne() || any;
    return any;
}

int VirtualCamera::framesDelivered(int index)
{
    auto state = virtualCameraState(index);
    // An unknown index gives 0, the same as a camera that has delivered nothing yet.
    return state ? state->framesDelivered.load() : 0;
}

void VirtualCamera::unplug(int index, bool unplugged)
{
    if (auto state = virtualCameraState(index)) state->unplugged = unplugged;
}

void VirtualCamera::setDeliverySize(int index, int width, int height)
{
    if (auto state = virtualCameraState(index)) {
        // Both sides change under one lock, so code that reads them under the same mutex never
        // sees a new width with an old height.
        std::lock_guard<std::mutex> lock(state->mutex);
        state->deliveryWidth = width;
        state->deliveryHeight = height;
    }
}

// Needs no configured camera: the corners follow from the size and angle given, and are copied
// into plain x, y pairs.
std::array<std::array<double, 2>, 4> VirtualCamera::pageCorners(int width, int height,
                                                                double angleDegrees)
{
    const auto k = virtualPageCorners(width, height, angleDegrees);
    std::array<std::array<double, 2>, 4> out;
    for (int i = 0; i < 4; ++i) out[size_t(i)] = {k[size_t(i)].x, k[size_t(i)].y};
    return out;
}

VirtualFrameRecord VirtualCamera::lastFrame(int index)
{
    auto state = virtualCameraState(index);
    return state ? state->lastFrame() : VirtualFrameRecord{};
}

// Uses the camera's configured scene and page angle, while size and frame number come from the
// caller, so it can be asked about a frame that was not delivered. An unknown index gives a
// default-constructed page.
VirtualScenePage VirtualCamera::scenePage(int index, int width, int height, long number)
{
    auto state = virtualCameraState(index);
    if (!state) return {};
    return virtualScenePage(state->config.scene, state->config.pageAngleDegrees, width, height, number);
}

VirtualPictureStats VirtualCamera::pictureStats(int index)
{
    auto state = virtualCameraState(index);
    return state ? state->pictureStats() : VirtualPictureStats{};
}

std::string VirtualCamera::openFailure(int index)
{
    auto state = virtualCameraState(index);
    return state ? state->openFailure() : std::string();
}

bool VirtualCamera::controlValue(int index, uint32_t id, long& value)
{
    auto state = virtualCameraState(index);
    // For an unknown index the && stops before the lookup and value keeps what the caller put
    // there.
    return state && state->value(id, value);
}

}  // namespace capture

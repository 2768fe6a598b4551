#pragma once
// The built-in virtual camera: a synthetic document scene (by default a white
// page with printed lines on a darker desk, slightly rotated, with known corners;
// see VirtualScene.h) or frames read from picture files in turn. Nodes are "virtual:N", device paths have the
// usual shape, e.g. \\?\usb#vid_0000&pid_5643&mi_00#virtual.0#virtual:0.

#include "capture/CaptureDevice.h"
#include "capture/VirtualScene.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace capture {

struct VirtualControlSpec {
    uint32_t id = 0;  // V4L2 control id
    std::string name;
    ControlDescriptor::Kind kind = ControlDescriptor::Kind::Integer;
    long minimum = 0, maximum = 0, step = 1, defaultValue = 0;
    std::vector<std::pair<long, std::string>> menu;
};

struct VirtualCameraConfig {
    std::string name = "Virtual Document Camera";
    bool listName = true;  // false: listed without a name (listing fault)
    bool listPath = true;  // false: listed without a device path
    uint16_t vendorId = 0x0000;
    uint16_t productId = 0x5643;
    std::vector<StreamCaps> capabilities;  // empty: the default list
    StreamFormat defaultFormat;            // subtype 0: first capability
    std::vector<VirtualControlSpec> controls;  // empty: the default table
    // Frames in turn, each fitted into the frame on the desk colour; empty: the
    // synthetic scene. Opening fails when none of them loads.
    std::vector<std::string> pictureFiles;
    // True: a picture smaller than the frame is shown at its own size (only a
    // larger one is reduced to fit), so a card too small to read stays so.
    bool picturesAtOwnSize = false;
    double pageAngleDegrees = 4.0;  // the page's angle unless the scene sets one
    VirtualScene scene;
    std::string configError;  // set: opening fails with this reason
    std::vector<InputInfo> inputs;     // empty: one camera input
    uint64_t standards = 0;            // V4L2 standard bits; 0: no video decoder
    // Faults.
    bool failOpen = false;
    int freezeAfterFrames = -1;              // stop delivering after N frames
    std::vector<StreamFormat> refusedFormats;  // setFormat refuses these (subtype, size)
    bool padRows = false;                     // deliver rows padded to 4 bytes

    static std::vector<StreamCaps> defaultCapabilities();
    static std::vector<VirtualControlSpec> defaultControls();
};

// What one delivered frame showed.
struct VirtualFrameRecord {
    long number = -1;  // the scene's frame number (it goes on when the camera is opened again); -1: no frame yet
    int width = 0, height = 0;
    int picture = -1;  // index into pictureFiles; -1: the synthetic scene
    bool pagePresent = false;
    int page = 0;  // page of the pile
    // The page's true corners (top-left, top-right, bottom-right, bottom-left),
    // top-down frame pixels; meaningful when pagePresent.
    std::array<std::array<double, 2>, 4> corners{};
};

// Pictures decoded so far and the sizes of those held.
struct VirtualPictureStats {
    int decodes = 0;
    std::vector<std::pair<int, int>> heldSizes;  // width, height
};

class VirtualCamera {
public:
    // The configured cameras (one default camera unless replaced; more than
    // kMaxDevices may be configured, the listing keeps the first kMaxDevices).
    static void configure(const std::vector<VirtualCameraConfig>& cameras);
    static void resetToDefault();
    static int count();
    static std::string node(int index);
    static int indexOfNode(const std::string& node);  // -1 when not a virtual node
    static std::vector<DeviceEntry> list();

    // Deterministic mode: streams run no thread; each pushFrame() delivers one
    // frame, on the caller's thread, to every stream of that camera.
    static void setDeterministic(bool on);
    static bool deterministic();
    static bool pushFrame(int index);
    static int framesDelivered(int index);

    // Faults at run time.
    static void unplug(int index, bool unplugged);
    static void setDeliverySize(int index, int width, int height);  // 0,0: the format's

    // Known page corners for a frame of this size, top-down image coordinates,
    // in the order top-left, top-right, bottom-right, bottom-left of the page.
    static std::array<std::array<double, 2>, 4> pageCorners(int width, int height,
                                                            double angleDegrees = 4.0);
    // The last frame delivered by camera `index`, and where its scene puts the
    // page in frame `number` of a stream of this size.
    static VirtualFrameRecord lastFrame(int index);
    static VirtualScenePage scenePage(int index, int width, int height, long number);
    static VirtualPictureStats pictureStats(int index);
    // Why opening camera `index` failed (empty when it did not).
    static std::string openFailure(int index);

    // Current value of a control of camera `index` (false when it has none).
    static bool controlValue(int index, uint32_t id, long& value);

    static std::shared_ptr<CaptureBackend> backend();
};

bool isVirtualCameraNode(const std::string& node);

}  // namespace capture

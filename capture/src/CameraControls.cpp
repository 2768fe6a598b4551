/*
 * Translates picture and camera properties, addressed by family and index, into V4L2 control ids
 * and performs the reads and writes through a RawControls object. Two constant tables hold the
 * translation, and getRange, get and set each begin with a lookup there. Exposure is the one
 * property whose unit changes on the way: callers see whole log2 seconds, the device sees units of
 * 100 microseconds. Automatic modes are separate device controls, which get and set fold into a
 * flags value.
 */
#include "capture/CameraControls.h"

#include "capture/CaptureDevice.h"
#include "capture/Errors.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cmath>

namespace capture {

namespace {

enum class AutoKind { None, Boolean, ExposureMenu };

// An autoId of 0 means the value has no automatic switch; autoKind tells how the switch's value is
// to be read and written.
struct Mapping {
    uint32_t valueId;  // 0: the device side has no such control
    uint32_t autoId;
    AutoKind autoKind;
};

// The property number is the row index, so rows must keep their order, and a property the device
// side lacks still needs its placeholder row.
constexpr Mapping kPicture[10] = {
    {V4L2_CID_BRIGHTNESS, 0, AutoKind::None},
    {V4L2_CID_CONTRAST, 0, AutoKind::None},
    {V4L2_CID_HUE, V4L2_CID_HUE_AUTO, AutoKind::Boolean},
    {V4L2_CID_SATURATION, 0, AutoKind::None},
    {V4L2_CID_SHARPNESS, 0, AutoKind::None},
    {V4L2_CID_GAMMA, 0, AutoKind::None},
    {0, 0, AutoKind::None},  // colour enable
    {V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE, AutoKind::Boolean},
    {V4L2_CID_BACKLIGHT_COMPENSATION, 0, AutoKind::None},
    {V4L2_CID_GAIN, V4L2_CID_AUTOGAIN, AutoKind::Boolean},
};

constexpr Mapping kCamera[7] = {
    {V4L2_CID_PAN_ABSOLUTE, 0, AutoKind::None},
    {V4L2_CID_TILT_ABSOLUTE, 0, AutoKind::None},
    {0, 0, AutoKind::None},  // roll
    {V4L2_CID_ZOOM_ABSOLUTE, 0, AutoKind::None},
    {V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE_AUTO, AutoKind::ExposureMenu},
    {V4L2_CID_IRIS_ABSOLUTE, 0, AutoKind::None},
    {V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_FOCUS_AUTO, AutoKind::Boolean},
};

// Returns null for a number outside the table. A row that is found may still have valueId 0, so
// callers test both before use.
const Mapping* findMapping(CameraControls::Family family, long prop)
{
    if (family == CameraControls::VideoProcAmp) {
        if (prop < 0 || prop >= 10) return nullptr;
        return &kPicture[prop];
    }
    if (prop < 0 || prop >= 7) return nullptr;
    return &kCamera[prop];
}

bool isExposure(const Mapping* m) { return m->autoKind == AutoKind::ExposureMenu; }

// The exposure menu can't be tested for non-zero: V4L2_EXPOSURE_AUTO is 0 and counts as on, while
// V4L2_EXPOSURE_MANUAL is 1 and counts as off.
bool autoIsOn(AutoKind kind, long value)
{
    if (kind == AutoKind::ExposureMenu)
        return value == V4L2_EXPOSURE_AUTO || value == V4L2_EXPOSURE_APERTURE_PRIORITY;
    return value != 0;
}

// When the descriptor carries no menu entries, the numeric range decides instead.
bool menuHas(const ControlDescriptor& d, long value)
{
    for (const auto& item : d.menu)
        if (item.first == value) return true;
    return d.menu.empty() && value >= d.minimum && value <= d.maximum;
}

}  // namespace

CameraControls::CameraControls(std::unique_ptr<RawControls> raw) : raw_(std::move(raw)) {}
CameraControls::~CameraControls() = default;

// Rounds to the nearest power of two: 156 units are 0.0156 s, which gives -6. Zero and negative
// input is raised to 1 unit, because log2 of zero has no finite result; the lowest answer is
// therefore -13.
long CameraControls::exposureToLog2Seconds(long units100us)
{
    const double seconds = double(std::max(1L, units100us)) * 1e-4;
    return std::lround(std::log2(seconds));
}

// Inverse of the above up to rounding: -6 gives 156.25, so 156 units. Very small exponents round
// to 0, which set() then lifts to the device minimum.
long CameraControls::exposureFromLog2Seconds(long log2Seconds)
{
    const long clamped = std::clamp(log2Seconds, -30L, 20L);
    return std::lround(std::ldexp(1.0, int(clamped)) * 1e4);
}

// Out pointers may be null, and none is written when the result is false. FlagAuto here means the
// device offers the switch, not that it is on.
bool CameraControls::getRange(Family family, long prop, long* min, long* max, long* step,
                              long* def, long* flags)
{
    const Mapping* m = findMapping(family, prop);
    ControlDescriptor d;
    if (!m || m->valueId == 0 || !raw_->describe(m->valueId, d)) return false;
    long mn = d.minimum, mx = d.maximum, st = d.step, df = d.defaultValue;
    // A device range of 3 to 2047 units becomes -12 to -2 with step 1, since the device's own step
    // has no meaning on a log scale.
    if (isExposure(m)) {
        mn = exposureToLog2Seconds(d.minimum);
        mx = exposureToLog2Seconds(d.maximum);
        df = std::clamp(exposureToLog2Seconds(d.defaultValue), mn, mx);
        st = 1;
    }
    long fl = FlagManual;
    ControlDescriptor a;
    if (m->autoId != 0 && raw_->describe(m->autoId, a)) fl |= FlagAuto;
    if (min) *min = mn;
    if (max) *max = mx;
    if (step) *step = st;
    if (def) *def = df;
    if (flags) *flags = fl;
    return true;
}

bool CameraControls::get(Family family, long prop, long* value, long* flags)
{
    const Mapping* m = findMapping(family, prop);
    long v = 0;
    if (!m || m->valueId == 0 || !raw_->getValue(m->valueId, v)) return false;
    long fl = FlagManual;
    long a = 0;
    // FlagAuto replaces FlagManual here, so the caller gets the current mode and not the set of
    // supported ones. A switch that can't be read counts as manual.
    if (m->autoId != 0 && raw_->getValue(m->autoId, a) && autoIsOn(m->autoKind, a))
        fl = FlagAuto;
    if (value) *value = isExposure(m) ? exposureToLog2Seconds(v) : v;
    if (flags) *flags = fl;
    return true;
}

// If both flags are given, FlagAuto wins. With neither, the value is written and the automatic
// mode stays as it was.
int CameraControls::set(Family family, long prop, long value, long flags)
{
    const Mapping* m = findMapping(family, prop);
    ControlDescriptor d;
    if (!m || m->valueId == 0 || !raw_->describe(m->valueId, d)) return kErrPropertyNotFound;
    ControlDescriptor autoDesc;
    const bool hasAuto = m->autoId != 0 && raw_->describe(m->autoId, autoDesc);

    long deviceValue = value;
    if (isExposure(m))
        deviceValue = std::clamp(exposureFromLog2Seconds(value), d.minimum, d.maximum);
    if (flags & FlagAuto) {
        if (!hasAuto) return kErrInvalidArg;
        // The value goes in first where the device takes it; the automatic mode then rules.
        raw_->setValue(m->valueId, deviceValue);
        long on = 1;
        if (m->autoKind == AutoKind::ExposureMenu)
            on = menuHas(autoDesc, V4L2_EXPOSURE_APERTURE_PRIORITY) ? V4L2_EXPOSURE_APERTURE_PRIORITY
                                                                     : V4L2_EXPOSURE_AUTO;
        return raw_->setValue(m->autoId, on);
    }
    // Automatic mode goes off before the value is written, so that it no longer governs the
    // control. If switching fails, the value is not attempted.
    if ((flags & FlagManual) && hasAuto) {
        const long off = m->autoKind == AutoKind::ExposureMenu ? long(V4L2_EXPOSURE_MANUAL) : 0L;
        const int r = raw_->setValue(m->autoId, off);
        if (r != kOk) return r;
    }
    return raw_->setValue(m->valueId, deviceValue);
}

bool CameraControls::readRegister(quint16, quint8*) { return false; }
bool CameraControls::writeRegister(quint16, quint8) { return false; }

// Accepts a device path or a node; text that yields no node is used as it stands. Returns null for
// empty input or when the backend opens nothing.
std::unique_ptr<CameraControls> openCameraControls(const std::string& nodeOrPath)
{
    std::string node = nodeFromDevicePath(nodeOrPath);
    if (node.empty()) node = nodeOrPath;
    if (node.empty()) return nullptr;
    auto raw = backendForNode(node).openControls(node);
    if (!raw) return nullptr;
    return std::make_unique<CameraControls>(std::move(raw));
}

}  // namespace capture

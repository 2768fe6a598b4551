// Capture manager: camera and picture controls, property pages, chip registers.

#include "ConsoleLines.h"
#include "LibraryState.h"
#include "capture/CaptureManager.h"
#include "capture/Errors.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace capture {

namespace {

// Reads and writes the camera and picture settings of a running capture slot and hands its
// property pages to a replaceable opener. The public calls pick a control family and pass on to
// readControl or writeControl, which bind new controls to the slot's device on every call. The
// fraction calls read the range first, turn the fraction into a device value with rasterValue and
// then write that. The opener is shared by the whole process and guarded by one mutex. The chip
// register calls check the slot and then report failure.
std::mutex& openerMutex()
{
    static std::mutex m;
    return m;
}

// The reference leads to the shared opener itself, so callers hold openerMutex() for as long as
// they use it.
PropertyPageOpener& opener()
{
    static PropertyPageOpener o;
    return o;
}

// The whole value is compared, not single bits, so 3 (both bits set) gives "Unknown". Used for the
// log text only.
const char* flagName(long flags)
{
    if (flags == 1) return "Auto";
    if (flags == 2) return "Manual";
    return "Unknown";
}

}  // namespace

// Storing an empty opener brings the default one back, because openPropertyPages falls back to it
// when nothing is stored.
void setPropertyPageOpener(PropertyPageOpener o)
{
    std::lock_guard<std::mutex> lock(openerMutex());
    opener() = std::move(o);
}

PropertyPageOpener defaultPropertyPageOpener();  // CameraPropertyDialog.cpp

// Maps a fraction of the range to a value the device can step to. With 0 to 255, step 10 and
// fraction 0.5, the raw value is 127, the remainder 7 is at least half a step, and the result is
// 130. On false, result is left untouched.
bool rasterValue(long minimum, long maximum, long step, float fraction, long& result)
{
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    const float range = float(maximum - minimum);
    // An empty or reversed range has no position to pick, and a zero step would divide by zero in
    // the remainder below.
    if (range <= 0.0f || step == 0) return false;
    const long value = long(range * fraction + float(minimum));
    long out;
    // A step as wide as the range leaves only the two ends. For 0 to 1 with step 1, the truncation
    // above would give 0 for every fraction below 1.0, so the other branch splits at one half
    // instead.
    if (range != float(step)) {
        const long mod = value % step;
        // Dividing by 2.0 keeps the half of an odd step: with step 5, a remainder of 2 goes down
        // and 3 goes up.
        out = mod < step / 2.0 ? value - mod : value - mod + step;
        alwaysLine("RASTER - pctValue is %f - value is %i - step is %i - mod is %i - rasterValue is %i",
                   double(fraction), int(value), int(step), int(mod), int(out));
    } else {
        out = fraction < 0.5f ? minimum : maximum;
    }
    // Rounding up can pass the end: 255 with step 10 becomes 260 and is brought back to 255.
    result = std::clamp(out, minimum, maximum);
    return true;
}

// Null means that the slot is not running, has no device or that the device gave no controls. The
// running test comes first because it also keeps the index inside devices_. The caller owns the
// result.
std::unique_ptr<CameraControls> CaptureManager::bindControls(int slot)
{
    if (!runningSlot(slot) || !devices_[size_t(slot)]->device) return nullptr;
    auto raw = devices_[size_t(slot)]->device->openControls();
    if (!raw) return nullptr;
    return std::make_unique<CameraControls>(std::move(raw));
}

std::unique_ptr<CameraControls> CaptureManager::openControls(int slot) { return bindControls(slot); }

// The outputs are written only after both the range and the current value were read, so a failed
// call leaves the caller's variables as they were.
bool CaptureManager::readControl(CameraControls::Family family, int slot, long property, long& minimum,
                                 long& maximum, long& step, long& current, long& flags, long& defaultValue)
{
    if (!runningSlot(slot)) return false;
    auto c = bindControls(slot);
    if (!c) {
        alwaysLine("setVideoSetting - getDevice Error");
        return false;
    }
    logLine("Setting video setting %ld.", property);
    long mn, mx, st, df, fl, value, valueFlags;
    if (!c->getRange(family, property, &mn, &mx, &st, &df, &fl)) return false;
    logLine("Range for video setting %ld: Min:%ld Max:%ld SteppingDelta:%ld Default:%ld Flags:%ld", property, mn,
            mx, st, df, fl);
    if (!c->get(family, property, &value, &valueFlags)) return false;
    minimum = mn;
    maximum = mx;
    step = st;
    defaultValue = df;
    current = value;
    // These flags belong to the current value. The range's own flags, in fl, are only logged.
    flags = valueFlags;
    return true;
}

// Passes the caller's value to the device as given; the range is read for the log and for the
// default, not to limit the value.
bool CaptureManager::writeControl(CameraControls::Family family, int slot, long property, long value, long flags,
                                  bool useDefault)
{
    if (!runningSlot(slot)) return false;
    auto c = bindControls(slot);
    if (!c) {
        alwaysLine("setVideoSetting - getDevice Error");
        return false;
    }
    logLine("Setting video setting %ld.", property);
    long mn, mx, st, df, fl, current, currentFlags;
    if (!c->getRange(family, property, &mn, &mx, &st, &df, &fl)) return false;
    logLine("Range for video setting %ld: Min:%ld Max:%ld SteppingDelta:%ld Default:%ld Flags:%ld", property, mn,
            mx, st, df, fl);
    // The current value is only logged, yet a property that cannot be read is not written either.
    if (!c->get(family, property, &current, &currentFlags)) return false;
    logLine("Current value: %ld Flags %ld (%s)", current, currentFlags, flagName(currentFlags));
    int result;
    // With useDefault set, the value and flags arguments are ignored.
    if (useDefault) {
        // The default with the automatic mode; a property without one takes the value only.
        result = c->set(family, property, df, (fl & CameraControls::FlagAuto) ? CameraControls::FlagAuto
                                                                              : CameraControls::FlagManual);
    } else {
        result = c->set(family, property, value, flags);
    }
    return result == kOk;
}

// Any failing step ends the call before something is written. A fraction of 0.5 on a range of 0 to
// 255 with step 1 writes 127.
bool CaptureManager::writeControlFraction(CameraControls::Family family, int slot, long property, float fraction,
                                          long flags)
{
    long mn, mx, st, cur, fl, df;
    if (!readControl(family, slot, property, mn, mx, st, cur, fl, df)) return false;
    long value;
    if (!rasterValue(mn, mx, st, fraction, value)) return false;
    return writeControl(family, slot, property, value, flags, false);
}

// Property numbers count within their family, and both families start at 0, so the same number
// means different settings in the picture and the camera calls.
bool CaptureManager::readPictureControl(int slot, long property, long& minimum, long& maximum, long& step,
                                        long& current, long& flags, long& defaultValue)
{
    return readControl(CameraControls::VideoProcAmp, slot, property, minimum, maximum, step, current, flags,
                       defaultValue);
}

bool CaptureManager::readCameraControl(int slot, long property, long& minimum, long& maximum, long& step,
                                       long& current, long& flags, long& defaultValue)
{
    return readControl(CameraControls::CameraControl, slot, property, minimum, maximum, step, current, flags,
                       defaultValue);
}

bool CaptureManager::writePictureControl(int slot, long property, long value, long flags, bool useDefault)
{
    return writeControl(CameraControls::VideoProcAmp, slot, property, value, flags, useDefault);
}

bool CaptureManager::writeCameraControl(int slot, long property, long value, long flags, bool useDefault)
{
    return writeControl(CameraControls::CameraControl, slot, property, value, flags, useDefault);
}

bool CaptureManager::writePictureControlFraction(int slot, long property, float fraction, long flags)
{
    return writeControlFraction(CameraControls::VideoProcAmp, slot, property, fraction, flags);
}

bool CaptureManager::writeCameraControlFraction(int slot, long property, float fraction, long flags)
{
    return writeControlFraction(CameraControls::CameraControl, slot, property, fraction, flags);
}

void CaptureManager::openPropertyPages(int slot)
{
    if (!runningSlot(slot)) return;
    const CaptureDeviceRecord& r = *devices_[size_t(slot)];
    // The pages hold their own handle: closing the slot leaves them working.
    auto raw = backendForNode(r.deviceNode).openControls(r.deviceNode);
    if (!raw) return;
    // The opener is copied under the lock and called after it is released. An opener that calls
    // setPropertyPageOpener would otherwise block on the mutex, and a slow one would hold up other
    // threads.
    PropertyPageOpener o;
    {
        std::lock_guard<std::mutex> lock(openerMutex());
        o = opener() ? opener() : defaultPropertyPageOpener();
    }
    // Ownership of the controls moves to the opener. With no opener at all, the handle is released
    // on return.
    if (o) o(std::make_unique<CameraControls>(std::move(raw)), r.deviceName);
}

// Tells whether the slot has a device at all and logs when it has not.
bool CaptureManager::boundForChip(int slot)
{
    if (!runningSlot(slot) || !devices_[size_t(slot)]->device) {
        alwaysLine("setVideoSetting - getDevice Error");
        return false;
    }
    return true;
}

// The register routines belong to the camera chip maker's Windows kit: bound or
// not, there is nothing to call.
bool CaptureManager::readChipRegister(int slot, uint16_t, uint8_t&) { return boundForChip(slot) && false; }
// The left side still runs for its log message on an unbound slot; the result is false either way.
bool CaptureManager::writeChipRegister(int slot, uint16_t, uint8_t) { return boundForChip(slot) && false; }
bool CaptureManager::readBusRegister(int slot, uint8_t, uint16_t, uint16_t&) { return boundForChip(slot) && false; }
bool CaptureManager::writeBusRegister(int slot, uint8_t, uint16_t, uint16_t) { return boundForChip(slot) && false; }
// Gives -100 for bound and unbound slots alike; the check is made for its log message, and the
// data is not read.
int CaptureManager::writeSerialFlash(int slot, uint32_t, const uint8_t*, size_t)
{
    boundForChip(slot);
    return -100;
}
bool CaptureManager::setRegister726(int slot, bool) { return boundForChip(slot) && false; }

}  // namespace capture

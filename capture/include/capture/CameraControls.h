#pragma once
// Camera and picture controls with DirectShow property numbers and flags, over
// the device's V4L2-style controls. Shared by the capture manager, the property
// dialog and the live player.
//
//   VideoProcAmp:  0 brightness, 1 contrast, 2 hue, 3 saturation, 4 sharpness,
//                  5 gamma, 6 colour enable, 7 white balance, 8 backlight, 9 gain
//   CameraControl: 0 pan, 1 tilt, 2 roll, 3 zoom, 4 exposure, 5 iris, 6 focus
//   flags: 1 automatic, 2 manual
//
// Exposure is given on DirectShow's scale, log2 of seconds (e.g. -7 = 1/128 s);
// the device's unit is 100 microseconds.

#include "capture/RawControls.h"

#include <QtGlobal>
#include <memory>
#include <string>

namespace capture {

class CameraControls {
public:
    enum Family { CameraControl, VideoProcAmp };
    enum Flags { FlagAuto = 1, FlagManual = 2 };

    explicit CameraControls(std::unique_ptr<RawControls> raw);
    ~CameraControls();
    CameraControls(const CameraControls&) = delete;
    CameraControls& operator=(const CameraControls&) = delete;

    // Range of a property; flags are the modes it supports (1, 2 or 3).
    // False, outputs untouched, when the device lacks the property.
    bool getRange(Family family, long prop, long* min, long* max, long* step, long* def,
                  long* flags);
    // Current value and mode. False, outputs untouched, when the property is missing.
    bool get(Family family, long prop, long* value, long* flags);
    // Sets value and mode (flags 0 sets the value only). 0 or an error code.
    int set(Family family, long prop, long value, long flags);

    // Camera-chip register access has no Linux counterpart: always false.
    bool readRegister(quint16 addr, quint8* out);
    bool writeRegister(quint16 addr, quint8 v);

    // Every control the device reports, by V4L2 id, for the property dialog.
    RawControls& raw() { return *raw_; }
    bool isConnected() { return raw_->isConnected(); }

    // Exposure scale conversions (exposed for tests and the probe).
    static long exposureToLog2Seconds(long units100us);
    static long exposureFromLog2Seconds(long log2Seconds);

private:
    std::unique_ptr<RawControls> raw_;
};

// Opens the controls of a device by its node ("/dev/video0", "virtual:0") or by its
// Windows-shaped device path. Null when the device cannot be opened.
std::unique_ptr<CameraControls> openCameraControls(const std::string& nodeOrPath);

}  // namespace capture

#pragma once
// The camera source over the capture library's listing and controls: the
// first listed camera is the document camera, the second the second camera.

#include "pictor/Services.h"

#include <memory>

namespace capture {
class CameraControls;
}

namespace pictor {

class CaptureCameraSource : public CameraSource {
public:
    CaptureCameraSource();  // lists the cameras
    ~CaptureCameraSource() override;

    int documentCameraIndex() const override;
    int secondCameraIndex() const override;
    int productId() const override;
    bool getRange(Family family, long prop, long *min, long *max, long *step, long *def, long *flags) override;
    bool get(Family family, long prop, long *value, long *flags) override;
    int set(Family family, long prop, long value, long flags) override;

private:
    capture::CameraControls *controls();
    int count_ = 0;
    std::unique_ptr<capture::CameraControls> controls_;
};

// USB product id from a device path "\\?\usb#vid_VVVV&pid_PPPP...": the four
// hex digits at characters 21-24; 0 when the path is shorter or not hex.
int productIdFromDevicePath(const QString &path);

}  // namespace pictor

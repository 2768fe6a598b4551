#pragma once
// The camera source over the capture library's listing and controls: the
// first listed camera is the document camera, the second the second camera.
// The listing is read once, when the source is made.

#include "presenter/Services.h"

#include <memory>

namespace capture {
class CameraControls;
}

namespace presenter {

class CaptureCameraSource : public CameraSource {
public:
    CaptureCameraSource();  // lists the cameras
    ~CaptureCameraSource() override;

    int documentCameraIndex() const override;
    int secondCameraIndex() const override;
    int productId() const override;
    CameraInventory inventory() const override;
    bool getRange(Family family, long prop, long *min, long *max, long *step, long *def, long *flags) override;
    bool get(Family family, long prop, long *value, long *flags) override;
    int set(Family family, long prop, long value, long flags) override;

private:
    capture::CameraControls *controls();
    CameraInventory inventory_;
    std::unique_ptr<capture::CameraControls> controls_;
};

}  // namespace presenter

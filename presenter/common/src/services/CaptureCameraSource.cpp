/*
 * Serves the camera list and the camera properties from the capture layer. The list is read once,
 * in the constructor, and the indices, the product id and controls() work from that copy, so a
 * camera plugged in later does not appear. Property calls go through controls(), which opens the
 * first camera's node when it is first needed.
 */
#include "presenter/CaptureCameraSource.h"

#include "capture/CameraControls.h"
#include "capture/Errors.h"

namespace presenter {

namespace {

capture::CameraControls::Family toCapture(CameraSource::Family family)
{
    return family == CameraSource::CameraControl ? capture::CameraControls::CameraControl
                                                 : capture::CameraControls::VideoProcAmp;
}

}  // namespace

CaptureCameraSource::CaptureCameraSource() : inventory_(CameraInventory::read()) {}

CaptureCameraSource::~CaptureCameraSource() = default;

int CaptureCameraSource::documentCameraIndex() const
{
    return inventory_.devices.size() > 0 ? 0 : -1;
}

int CaptureCameraSource::secondCameraIndex() const
{
    return inventory_.devices.size() > 1 ? 1 : -1;
}

int CaptureCameraSource::productId() const
{
    return inventory_.devices.isEmpty() ? 0 : productIdFromDevicePath(inventory_.devices.first().path);
}

CameraInventory CaptureCameraSource::inventory() const
{
    return inventory_;
}

// Returns null without a camera or without a node. A failure is not remembered, so the next call
// tries again; once opened, the same object serves the later calls.
capture::CameraControls *CaptureCameraSource::controls()
{
    if (!controls_ && !inventory_.devices.isEmpty()) {
        const QByteArray node = inventory_.devices.first().node.toUtf8();
        if (!node.isEmpty())
            controls_ = capture::openCameraControls(node.constData());
    }
    return controls_.get();
}

bool CaptureCameraSource::getRange(Family family, long prop, long *min, long *max, long *step, long *def,
                                   long *flags)
{
    capture::CameraControls *c = controls();
    return c && c->getRange(toCapture(family), prop, min, max, step, def, flags);
}

bool CaptureCameraSource::get(Family family, long prop, long *value, long *flags)
{
    capture::CameraControls *c = controls();
    return c && c->get(toCapture(family), prop, value, flags);
}

int CaptureCameraSource::set(Family family, long prop, long value, long flags)
{
    capture::CameraControls *c = controls();
    // Here a missing device looks like a missing property; getRange() and get() return false
    // instead.
    if (!c)
        return capture::kErrPropertyNotFound;
    return c->set(toCapture(family), prop, value, flags);
}

}  // namespace presenter

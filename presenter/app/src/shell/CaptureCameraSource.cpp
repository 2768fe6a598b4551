/*
 * Backs the shell's camera source with the capture library, covering the camera count, the product
 * id and reading or writing picture properties. The count is taken at construction and decides
 * which indexes exist, while property access goes through camera 0, whose control handle is opened
 * on first use and then kept. Each property call translates the family, forwards the other
 * arguments unchanged and reports failure if no handle can be had.
 */
#include "pictor/CaptureCameraSource.h"
#include "pictor/LiveSceneRules.h"

#include "capture/CameraControls.h"
#include "capture/CaptureManager.h"
#include "capture/Errors.h"

namespace pictor {

namespace {

capture::CameraControls::Family toCapture(CameraSource::Family family)
{
    return family == CameraSource::CameraControl ? capture::CameraControls::CameraControl
                                                 : capture::CameraControls::VideoProcAmp;
}

}  // namespace

int productIdFromDevicePath(const QString &path)
{
    // Paths shorter than 25 characters give 0 without being parsed, and so does an id that is not
    // valid hex, so callers can read 0 as no usable id.
    if (path.size() < 25)
        return 0;
    bool ok = false;
    const int id = productIdOfPath(path).toInt(&ok, 16);
    return ok ? id : 0;
}

CaptureCameraSource::CaptureCameraSource() : count_(capture::CaptureManager::enumerateCameras(true)) {}

CaptureCameraSource::~CaptureCameraSource() = default;

int CaptureCameraSource::documentCameraIndex() const
{
    return count_ > 0 ? 0 : -1;
}

int CaptureCameraSource::secondCameraIndex() const
{
    return count_ > 1 ? 1 : -1;
}

int CaptureCameraSource::productId() const
{
    const char *path = count_ > 0 ? capture::CaptureManager::cameraPath(0) : nullptr;
    return path ? productIdFromDevicePath(QString::fromUtf8(path)) : 0;
}

capture::CameraControls *CaptureCameraSource::controls()
{
    // With no cameras nothing is opened. If the open yields null, controls_ stays null and the
    // next call tries again.
    if (!controls_ && count_ > 0) {
        if (const char *node = capture::CaptureManager::cameraNode(0))
            controls_ = capture::openCameraControls(node);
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
    if (!c)
        return capture::kErrPropertyNotFound;
    return c->set(toCapture(family), prop, value, flags);
}

}  // namespace pictor

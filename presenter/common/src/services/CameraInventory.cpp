/*
 * Lists the cameras with their names, paths, nodes and formats, and cuts the USB ids out of a
 * device path by fixed position.
 */
#include "presenter/CameraInventory.h"

#include "capture/CaptureManager.h"

namespace presenter {

CameraInventory CameraInventory::read()
{
    CameraInventory inventory;
    capture::CaptureManager manager;
    manager.setPreferMjpg(true);
    const int count = capture::CaptureManager::enumerateCameras(true);
    for (int i = 0; i < count; ++i) {
        CameraDevice device;
        const char *name = capture::CaptureManager::cameraName(i);
        const char *path = capture::CaptureManager::cameraPath(i);
        const char *node = capture::CaptureManager::cameraNode(i);
        device.name = name ? QString::fromUtf8(name) : QString();
        device.path = path ? QString::fromUtf8(path) : QString();
        device.node = node ? QString::fromUtf8(node) : QString();
        // getSupportedFormats() takes no index, so it must directly follow the query for the same
        // camera. A camera whose query fails is still listed, without formats, which keeps list
        // positions equal to camera indices.
        if (manager.querySupportedSizes(i) == 0) {
            const capture::FormatList list = capture::CaptureManager::getSupportedFormats();
            for (int k = 0; k < list.count; ++k) {
                const capture::FormatEntry &e = list.entries[k];
                device.formats.push_back({e.width, e.height, e.fps, e.kind});
            }
        }
        inventory.devices.push_back(device);
    }
    return inventory;
}

QString vendorIdOfPath(const QString &path)
{
    return path.mid(12, 4).toLower();
}

QString productIdOfPath(const QString &path)
{
    return path.mid(21, 4).toLower();
}

int productIdFromDevicePath(const QString &path)
{
    // The product id ends at 21 + 4 = 25 characters. 0 stands for a shorter path or for text that
    // is not hexadecimal; 5678 gives 22136.
    if (path.size() < 25)
        return 0;
    bool ok = false;
    const int id = productIdOfPath(path).toInt(&ok, 16);
    return ok ? id : 0;
}

}  // namespace presenter

// Capture manager: analogue inputs and standards, still handler, video window,
// restart, graph file.

#include "ConsoleLines.h"
#include "LibraryState.h"
#include "capture/CaptureManager.h"
#include "capture/Errors.h"

namespace capture {

// Opens slots on a chosen analogue input, sets the video standard and restarts a slot with its
// earlier settings. The open calls refuse a slot that is already ready and store their choices in
// its record before setupDevice runs. setAnalogStandard needs the opposite, a slot that is ready.
// Resizing the preview has no effect, and saving a graph returns an error.
void CaptureManager::resizePreviewWindow(int index, int, int)
{
    // Frames are never drawn into a native video window here, so no slot has one.
    if (!validSlot(index)) return;
}

// A choice from 0 to 4 picks the type from the table, so 3 stores 11. The choice itself is kept
// too, because restartDevice passes it in again. Other choices leave the record as it was.
void CaptureManager::setConnection(int index, int choice)
{
    static const int types[5] = {2, 3, 1, 11, 10};
    if (!validSlot(index) || choice < 0 || choice > 4) return;
    CaptureDeviceRecord& r = *devices_[size_t(index)];
    r.connectionType = types[choice];
    r.connectionIndex = choice;
    r.useCrossbar = true;
}

void CaptureManager::setStillHandler(int index, void (*handler)())
{
    // Lists the devices anew, so the handler can be set before any slot is opened.
    devicesFound_ = int(listDevices().size());
    if (index < 0 || index >= devicesFound_) return;
    devices_[size_t(index)]->stillCallback->stillHandler = handler;
}

bool CaptureManager::openCameraOnInput(int index, int width, int height, int connection)
{
    if (!validSlot(index) || devices_[size_t(index)]->ready) return false;
    // A choice out of range does not stop the opening; the record then keeps the connection it
    // had.
    setConnection(index, connection);
    setRequestedSize(index, width, height);
    return setupDevice(index);
}

bool CaptureManager::openDefault(int index)
{
    if (!validSlot(index) || devices_[size_t(index)]->ready) return false;
    return setupDevice(index);
}

bool CaptureManager::openDefaultOnInput(int index, int connection)
{
    if (!validSlot(index) || devices_[size_t(index)]->ready) return false;
    setConnection(index, connection);
    return setupDevice(index);
}

bool CaptureManager::setAnalogStandard(int index, int standardIndex)
{
    if (!validSlot(index) || !devices_[size_t(index)]->ready || standardIndex < 0 || standardIndex > 17)
        return false;
    CaptureDeviceRecord& r = *devices_[size_t(index)];
    // Stored before the device is asked, so the choice stays in the record even when this call
    // returns false.
    r.analogStandard = standardIndex;
    r.useAnalogStandard = true;
    if (!r.device) return false;
    const uint64_t wanted = analogStandards_[standardIndex];
    uint64_t available = 0;
    if (!r.device->supportedStandards(available)) {
        alwaysLine("SETUP: couldn't set requested format");
        return false;
    }
    // One shared bit is enough to go on.
    if ((available & wanted) == 0) return false;
    if (r.device->setStandard(wanted) != kOk) {
        alwaysLine("SETUP: couldn't set requested format");
        return false;
    }
    return true;
}

bool CaptureManager::restartDevice(int index)
{
    if (!runningSlot(index)) return false;
    // stopDevice destroys this record, so everything needed later is copied out first.
    const CaptureDeviceRecord& old = *devices_[size_t(index)];
    const int connection = old.connectionIndex;
    const int width = old.width, height = old.height;
    const bool useStandard = old.useAnalogStandard;
    const int standard = old.analogStandard;
    const int threshold = old.freezeThreshold;
    const bool reconnect = old.reconnectOnFreeze;
    const int frameTime = old.requestedFrameTime;

    stopDevice(index);
    CaptureDeviceRecord& fresh = *devices_[size_t(index)];
    // -1 means that no rate was asked for.
    if (frameTime != -1) fresh.requestedFrameTime = frameTime;
    if (!openCameraOnInput(index, width, height, connection)) return false;
    // The result is ignored: a refused standard does not fail the restart.
    if (useStandard) setAnalogStandard(index, standard);
    if (reconnect) {
        devices_[size_t(index)]->reconnectOnFreeze = reconnect;
        devices_[size_t(index)]->freezeThreshold = threshold;
    }
    return true;
}

int CaptureManager::saveGraphToFile(const void* graph, const char16_t* path)
{
    if (!graph || !path) return kErrInvalidArg;
    return kErrNotImplemented;  // there is no filter graph to store
}

}  // namespace capture

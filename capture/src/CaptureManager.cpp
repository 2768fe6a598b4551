// Capture manager: construction, listing, slots, polling, copying, stopping.

#include "capture/CaptureManager.h"

#include "ConsoleLines.h"
#include "LibraryState.h"
#include "capture/Errors.h"
#include "capture/FrameCopy.h"
#include "capture/PreviewDrawing.h"
#include "capture/PreviewTarget.h"

#include <linux/videodev2.h>

#include <cstring>

namespace capture {

// Keeps the capture slots and the library-wide state, and brings frames from a device to the
// caller. The setters store wishes in a slot's record, openCamera passes them to setupDevice, and
// hasFreshFrame and copyLatestFrame then poll and copy. Frames come from the callback's pixels in
// callback mode and from the sample buffer otherwise, each under its own lock. Stopping a slot and
// destroying the manager both go through releaseRecord, which ends the preview and the stream
// before the buffers are freed.
LibraryState& libraryState()
{
    static LibraryState state;
    return state;
}

// Limits a UTF-8 text to a number of bytes. With limit 253 and a two-byte character at bytes 252
// and 253, the cut moves back to 252 and the whole character is dropped.
std::string cutText(const std::string& text, size_t limit)
{
    if (text.size() <= limit) return text;
    // The byte tested is the first one to be dropped; it exists because the text is longer than
    // the limit.
    size_t cut = limit;
    while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;  // never inside a character
    return text.substr(0, cut);
}

// The cap matters to callers that use the position in this list as an index into tables of
// kMaxDevices entries.
std::vector<DeviceEntry> listDevices()
{
    std::vector<DeviceEntry> list = activeBackend().list();
    if (list.size() > size_t(kMaxDevices)) list.resize(size_t(kMaxDevices));
    return list;
}

std::mutex& CaptureManager::previewLock()
{
    static std::mutex lock;  // lives as long as the program
    return lock;
}

// The position in the table is the standard's number for callers. A number out of range gives 0,
// which shares no bit with any device's standards.
uint64_t analogStandardBits(int index)
{
    static const uint64_t bits[18] = {
        V4L2_STD_NTSC_M,  V4L2_STD_PAL_B,   V4L2_STD_PAL_D,   V4L2_STD_PAL_G,    V4L2_STD_PAL_H,
        V4L2_STD_PAL_I,   V4L2_STD_PAL_M,   V4L2_STD_PAL_N,   V4L2_STD_PAL_Nc,   V4L2_STD_SECAM_B,
        V4L2_STD_SECAM_D, V4L2_STD_SECAM_G, V4L2_STD_SECAM_H, V4L2_STD_SECAM_K,  V4L2_STD_SECAM_K1,
        V4L2_STD_SECAM_L, V4L2_STD_NTSC_M_JP, V4L2_STD_NTSC_443};
    return index >= 0 && index < 18 ? bits[index] : 0;
}

CaptureManager::CaptureManager()
{
    for (int i = 0; i < 10; ++i) pictureProperties_[i] = i;
    for (int i = 0; i < 7; ++i) cameraProperties_[i] = i;
    for (int i = 0; i < 18; ++i) analogStandards_[i] = analogStandardBits(i);
    // Every slot gets a record at once, and stopDevice puts a new one in place, so the other
    // methods use devices_ without a null test.
    for (auto& d : devices_) d = std::make_unique<CaptureDeviceRecord>();
    logLine("***** CAPTURE MANAGER LIBRARY - 0.1995 *****");
}

CaptureManager::~CaptureManager()
{
    for (auto& d : devices_) {
        // Preview and stream have to end while the record still exists, hence the release before
        // the reset.
        releaseRecord(*d);
        d.reset();
    }
}

// --- library-wide ---------------------------------------------------------

int CaptureManager::enumerateCameras(bool silent)
{
    LibraryState& lib = libraryState();
    if (!silent) {
        alwaysLine("%s", "");
        alwaysLine("CAPTURE MANAGER SPY MODE!");
        alwaysLine("%s", "");
    }
    const std::vector<DeviceEntry> list = listDevices();
    // Every slot starts empty: no name or path survives from an earlier listing.
    for (int i = 0; i < kMaxDevices; ++i) {
        lib.cameraNames[size_t(i)].clear();
        lib.cameraPaths[size_t(i)].clear();
        lib.cameraNodes[size_t(i)].clear();
    }
    if (!list.empty() && !silent) alwaysLine("SETUP: Looking For Capture Devices");
    int count = 0;
    for (const DeviceEntry& e : list) {
        lib.cameraNames[size_t(count)] = cutText(e.name, 253);
        lib.cameraPaths[size_t(count)] = cutText(e.path, 253);
        // The node is kept whole, unlike the name and path: a shortened one would no longer lead
        // to the device.
        lib.cameraNodes[size_t(count)] = e.node;
        if (!silent && !e.name.empty())
            alwaysLine("SETUP: %i) %s ", count, lib.cameraNames[size_t(count)].c_str());
        ++count;
    }
    if (!silent) {
        alwaysLine("SETUP: %i Device(s) found", count);
        alwaysLine("%s", "");
    }
    return count;
}

// The text belongs to the library state and can change or move with the next enumerateCameras. An
// index within the limit but without a device gives an empty text, not null.
const char* CaptureManager::cameraName(int index)
{
    if (index < 0 || index >= kMaxDevices) return nullptr;
    return libraryState().cameraNames[size_t(index)].c_str();
}

const char* CaptureManager::cameraPath(int index)
{
    if (index < 0 || index >= kMaxDevices) return nullptr;
    return libraryState().cameraPaths[size_t(index)].c_str();
}

const char* CaptureManager::cameraNode(int index)
{
    if (index < 0 || index >= kMaxDevices) return nullptr;
    return libraryState().cameraNodes[size_t(index)].c_str();
}

// Accepting a call also sets setupHasRun, so the mode can be chosen once; a second call is refused
// with a message.
void CaptureManager::setUseCallback(bool useCallback)
{
    LibraryState& lib = libraryState();
    if (lib.setupHasRun) {
        alwaysLine("ERROR: setUseCallback can only be called before setup");
        return;
    }
    lib.callbackMode = useCallback;
    lib.setupHasRun = true;
}

void CaptureManager::setConsoleLogging(bool on) { libraryState().consoleLogging = on; }
bool CaptureManager::consoleLogging() { return libraryState().consoleLogging; }

// --- slots ----------------------------------------------------------------

void CaptureManager::setPreferMjpg(bool prefer) { preferMjpg_ = prefer; }
void CaptureManager::setStillBranch(bool enabled) { stillBranch_ = enabled; }

// An invalid index gives a shared empty record, so the reference can be read in any case. One to a
// real slot ends with stopDevice, which replaces the record.
const CaptureDeviceRecord& CaptureManager::record(int index) const
{
    static const CaptureDeviceRecord none;
    return validSlot(index) ? *devices_[size_t(index)] : none;
}

// The bounds are tested before devices_ is touched, so other methods can use this as their only
// index check.
bool CaptureManager::runningSlot(int index) const
{
    return index >= 0 && index < devicesFound_ && index < kSlots && devices_[size_t(index)]->ready;
}

void CaptureManager::setPreviewTarget(int index, WindowHandle window, int mode, RegionHandle region)
{
    if (!validSlot(index)) return;
    CaptureDeviceRecord& r = *devices_[size_t(index)];
    r.previewWindow = window;
    r.previewMode = mode;
    r.previewRegion = region;
}

void CaptureManager::setIdealFrameRate(int index, int fps)
{
    if (!validSlot(index) || devices_[size_t(index)]->ready || fps <= 0) return;
    // The frame time is in units of 100 ns: 30 frames a second gives 333333.
    devices_[size_t(index)]->requestedFrameTime = 10000000 / fps;
}

void CaptureManager::setRequestedSize(int index, int width, int height)
{
    if (!validSlot(index)) return;
    CaptureDeviceRecord& r = *devices_[size_t(index)];
    r.requestedWidth = width;
    r.requestedHeight = height;
    r.useRequestedSize = true;
}

void CaptureManager::setFreezeRecovery(int index, bool enabled, int threshold)
{
    if (!validSlot(index)) return;
    CaptureDeviceRecord& r = *devices_[size_t(index)];
    std::lock_guard<std::mutex> guard(r.callback->lock);  // the preview reads them
    r.reconnectOnFreeze = enabled;
    r.freezeThreshold = threshold;
}

// A slot that is ready is refused and keeps its size; it has to be stopped before it can be opened
// with another one.
bool CaptureManager::openCamera(int index, int width, int height)
{
    if (!validSlot(index) || devices_[size_t(index)]->ready) return false;
    setRequestedSize(index, width, height);
    return setupDevice(index);
}

// Only reports a new frame and does not use it up: the answer stays true until copyLatestFrame
// clears the mark. In buffered mode a running slot always answers true.
bool CaptureManager::hasFreshFrame(int index)
{
    if (!runningSlot(index)) return false;
    if (!libraryState().callbackMode) return true;
    CaptureDeviceRecord& r = *devices_[size_t(index)];
    SampleGrabberCallback& cb = *r.callback;
    bool fresh, frozen;
    {
        std::lock_guard<std::mutex> guard(cb.lock);
        fresh = cb.newFrame;
        // Both limits must be passed. With a threshold of 500, 450 polls without a frame are not
        // yet a freeze; with a threshold of 100, the first 400 polls still hold it back and give a
        // new stream time to start.
        frozen = r.pollCount > 400u && cb.pollsSinceFrame > r.freezeThreshold;
        cb.pollsSinceFrame++;
        r.pollCount++;  // the preview thread counts too
    }
    // Runs after the lock is released, because restartDevice destroys the record that holds this
    // mutex. From then on the references are dead and only the local values may be used.
    if (frozen && r.reconnectOnFreeze) {
        logLine("ERROR: Device seems frozen - attempting to reconnect");
        if (restartDevice(r.deviceId))
            logLine("SUCCESS: Able to reconnect to device");
        else
            logLine("ERROR: Unable to reconnect to device");
    }
    return fresh;
}

// For a target with rows packed without gaps. No size is passed in, so the caller must provide at
// least frameBytes bytes.
bool CaptureManager::copyLatestFrame(int index, uint8_t* target, bool swapRedBlue, bool flipVertical)
{
    if (!runningSlot(index)) return false;
    const CaptureDeviceRecord& r = *devices_[size_t(index)];
    return copyLatestFrame(index, target, size_t(r.width) * 3, size_t(r.frameBytes), swapRedBlue, flipVertical);
}

// Copies the newest frame into rows that may be wider than the picture. Each failure returns
// before the target is written.
bool CaptureManager::copyLatestFrame(int index, uint8_t* target, size_t targetStride, size_t targetBytes,
                                     bool swapRedBlue, bool flipVertical)
{
    if (!runningSlot(index) || !target) return false;
    CaptureDeviceRecord& r = *devices_[size_t(index)];
    const size_t row = size_t(r.width) * 3;
    if (r.width <= 0 || r.height <= 0 || targetStride < row) return false;
    // The last row needs no padding after it: 640x480 with a stride of 2048 needs 2048 * 479 +
    // 1920 = 982912 bytes, not 983040.
    if (targetBytes < targetStride * size_t(r.height - 1) + row) return false;

    if (libraryState().callbackMode) {
        SampleGrabberCallback& cb = *r.callback;
        std::lock_guard<std::mutex> guard(cb.lock);
        // Before the first frame, or with a frame of another size, copying would run past the end
        // of the pixels.
        if (cb.latestPixels.size() != size_t(r.frameBytes)) return false;
        copyFramePixels(cb.latestPixels.data(), target, r.width, r.height, targetStride, swapRedBlue,
                        flipVertical);
        // Cleared under the same lock as the copy, so a frame that arrives right afterwards keeps
        // its own mark.
        cb.newFrame = false;
        return true;
    }
    // Buffered mode: the newest sample the device handed over.
    {
        std::lock_guard<std::mutex> guard(r.sampleBuffer.lock);
        if (!r.sampleBuffer.filled) {
            logLine("ERROR: GetPixels() - Unable to grab frame for device %i", index);
            return false;
        }
        const std::vector<uint8_t>& px = r.sampleBuffer.pixels;
        // Some samples have rows filled up to a multiple of four bytes. A width of 1366 gives 4098
        // bytes of pixels and 4100 with padding.
        const size_t padded = (row + 3) & ~size_t(3);
        if (px.size() == size_t(r.frameBytes)) {
            r.bufferPixels = px;
        } else if (r.sampleBuffer.width == r.width && px.size() == padded * size_t(r.height)) {
            // Drops the padding row by row, so that bufferPixels is packed in both cases.
            for (int y = 0; y < r.height; ++y)
                std::memcpy(r.bufferPixels.data() + size_t(y) * row, px.data() + size_t(y) * padded, row);
        } else {
            logLine("ERROR: GetPixels() - bufferSizes do not match!");
            return false;
        }
    }
    // Works on the slot's own copy after the sample lock is released, so swapping and flipping do
    // not hold up the device.
    copyFramePixels(r.bufferPixels.data(), target, r.width, r.height, targetStride, swapRedBlue, flipVertical);
    return true;
}

// The copy's result is not passed on: if it fails, the buffer still holds what it had before. Null
// means an invalid slot or no buffer. The memory belongs to the slot and ends with stopDevice.
uint8_t* CaptureManager::latestFrameBuffer(int index, bool swapRedBlue, bool flipVertical)
{
    if (!validSlot(index)) return nullptr;
    CaptureDeviceRecord& r = *devices_[size_t(index)];
    if (runningSlot(index) && !r.framePixels.empty())
        copyLatestFrame(index, r.framePixels.data(), size_t(r.width) * 3, r.framePixels.size(), swapRedBlue,
                        flipVertical);
    return r.framePixels.empty() ? nullptr : r.framePixels.data();
}

int CaptureManager::frameWidth(int index) { return runningSlot(index) ? devices_[size_t(index)]->width : 0; }
int CaptureManager::frameHeight(int index) { return runningSlot(index) ? devices_[size_t(index)]->height : 0; }
int CaptureManager::frameByteCount(int index)
{
    return runningSlot(index) ? devices_[size_t(index)]->frameBytes : 0;
}
bool CaptureManager::isDeviceReady(int index) { return runningSlot(index); }

// Leaves the slot with a new default record, so its requested size, rate, input and preview
// settings are gone and must be set again before the next opening.
void CaptureManager::stopDevice(int index)
{
    if (!validSlot(index)) return;
    CaptureDeviceRecord& r = *devices_[size_t(index)];
    if (r.previewMode == 1) {
        // The preview ends before the grey picture is shown, or it could draw a late frame over
        // it. releaseRecord stops it once more, so stopPreview has to accept a second call.
        stopPreview(r);
        if (index == 0 || index == 1) {
            debugLine("stopDevice step5");
            if (r.previewTarget) {
                QImage grey(r.previewTarget->size(), QImage::Format_RGB32);
                fillPreviewBackground(grey);
                // A target without width or height gives a null image, which is not presented.
                if (!grey.isNull()) r.previewTarget->present(grey);
            }
        }
        debugLine("stopDevice step6");
    }
    releaseRecord(r);
    devices_[size_t(index)] = std::make_unique<CaptureDeviceRecord>();
}

void CaptureManager::releaseRecord(CaptureDeviceRecord& r)
{
    stopPreview(r);  // the preview reads the record
    // Stop the stream first: no sample may arrive once the receivers go.
    if (r.device) r.device->stop();
    // A record that was never set up has nothing more to free; the destructor passes such records
    // too.
    if (!r.setupStarted) return;
    logLine("%s", "");
    logLine("SETUP: Disconnecting device %i", r.deviceId);
    if (r.callback) {
        logLine("SETUP: freeing Grabber Callback");
        r.framePixels.clear();
        r.bufferPixels.clear();
    }
    if (r.device) {
        logLine("SETUP: freeing Capture Source ");
        r.device.reset();
    }
    logLine("SETUP: Device %i disconnected and freed", r.deviceId);
    logLine("%s", "");
}

}  // namespace capture

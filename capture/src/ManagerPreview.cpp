// Capture manager: the library's own preview (mode 1), frame pictures and the
// page outline it finds.

#include "ConsoleLines.h"
#include "LibraryState.h"
#include "capture/CaptureManager.h"
#include "capture/Errors.h"
#include "capture/FrameCopy.h"
#include "capture/PreviewDrawing.h"
#include "capture/PreviewThread.h"

#include <imaging/RasterImage.h>

#include <QRegion>

#include <atomic>
#include <cstring>

namespace capture {

namespace {

constexpr long kExposure = 4;  // camera control number

// Frames of one slot for the preview thread, taken the way hasFreshFrame and
// copyLatestFrame take them (same poll counting, never a reconnection).
class SlotFrameSource : public PreviewFrameSource {
public:
    // Keeps a reference to the record, which must outlive this source; the controls are owned and
    // may be null.
    SlotFrameSource(CaptureDeviceRecord& record, std::unique_ptr<CameraControls> controls)
        : r_(record), controls_(std::move(controls))
    {
    }

    bool ready() const override { return r_.ready; }

    // Fills bgr with rows padded to 4 bytes. The vector may be resized even when the result is
    // false; width and height are written only on success.
    bool takeNewFrame(std::vector<uint8_t>* bgr, int* width, int* height) override
    {
        const int w = r_.width, h = r_.height;
        if (w <= 0 || h <= 0) return false;
        const size_t row = size_t(w) * 3;
        // Rounds up to a multiple of 4: 5 pixels take 15 bytes and get a stride of 16.
        const size_t stride = (row + 3) & ~size_t(3);
        bgr->resize(stride * size_t(h));
        if (!libraryState().callbackMode) {
            SampleBuffer& b = r_.sampleBuffer;
            std::lock_guard<std::mutex> guard(b.lock);
            if (!b.filled || b.width != w || b.height != h) return false;
            // The buffer may hold packed or padded rows, and its total size tells which. Any other
            // size is refused, which keeps the copy within bounds.
            const size_t srcStride = b.pixels.size() == row * size_t(h) ? row : stride;
            if (b.pixels.size() != srcStride * size_t(h)) return false;
            for (int y = 0; y < h; ++y)
                std::memcpy(bgr->data() + size_t(y) * stride, b.pixels.data() + size_t(y) * srcStride, row);
        } else {
            SampleGrabberCallback& cb = *r_.callback;
            bool taken = false, frozen = false;
            {
                // One lock covers the counters, the new-frame flag and the pixels, so the flag
                // cannot change between the check and the copy.
                std::lock_guard<std::mutex> guard(cb.lock);
                // Looks at the counters before this poll is added. While pollCount is 400 or less,
                // a device is not reported as frozen, however long it has delivered nothing.
                frozen = r_.pollCount > 400u && cb.pollsSinceFrame > r_.freezeThreshold;
                cb.pollsSinceFrame++;
                r_.pollCount++;
                // A frame whose size does not match the record is not copied and keeps its flag.
                if (cb.newFrame && cb.latestPixels.size() == row * size_t(h)) {
                    copyFramePixels(cb.latestPixels.data(), bgr->data(), w, h, stride, false, false);
                    cb.newFrame = false;
                    taken = true;
                }
                frozen = frozen && r_.reconnectOnFreeze;
            }
            // Logged after the lock is released, so writing the line does not hold up frame
            // delivery.
            if (frozen) logLine("ERROR: Device seems frozen - attempting to reconnect");
            if (!taken) return false;
        }
        *width = w;
        *height = h;
        return true;
    }

    // Returns false without touching the outputs when there are no controls or either query fails.
    bool readExposure(long* value, long* minimum, long* maximum) override
    {
        long step = 0, def = 0, flags = 0, current = 0, lo = 0, hi = 0;
        if (!controls_ || !controls_->getRange(CameraControls::CameraControl, kExposure, &lo, &hi, &step, &def, &flags) ||
            !controls_->get(CameraControls::CameraControl, kExposure, &current, &flags))
            return false;
        *value = current;
        *minimum = lo;
        *maximum = hi;
        return true;
    }

    bool writeExposure(long value) override
    {
        return controls_ &&
               controls_->set(CameraControls::CameraControl, kExposure, value, CameraControls::FlagManual) == kOk;
    }

    // corners holds x and y pairs, so corner 2 is corners[4] and corners[5]. The lock is the one
    // copyOutlineCorners and outlineAngle take, so neither reads a half-written result.
    void outlineFound(const int corners[8], float angle) override
    {
        std::lock_guard<std::mutex> guard(r_.callback->lock);
        for (int i = 0; i < 4; ++i) {
            r_.outlineCorners[size_t(i)][0] = corners[2 * i];
            r_.outlineCorners[size_t(i)][1] = corners[2 * i + 1];
        }
        r_.outlineAngle = angle;
    }

private:
    CaptureDeviceRecord& r_;
    std::unique_ptr<CameraControls> controls_;
};

// The one preview of the program.
struct PreviewService {
    // Declared before thread, which holds a raw pointer to it: members are destroyed in reverse
    // order, so the thread goes first.
    std::unique_ptr<SlotFrameSource> source;
    std::unique_ptr<PreviewThread> thread;
    // The slot the preview belongs to, null when none runs. stopPreview and grabFrameImage compare
    // addresses with it.
    const CaptureDeviceRecord* record = nullptr;
    // Kept apart from the thread's settings so that the choice survives between previews;
    // startPreview reads it.
    std::atomic<bool> autoExposure{false};
};

PreviewService& preview()
{
    static PreviewService service;
    return service;
}

}  // namespace

// The target is not owned. startPreview dereferences it, so it must be set before a preview starts
// and stay alive while one runs.
void CaptureManager::setPreviewImageTarget(int index, PreviewTarget* target)
{
    if (!validSlot(index)) return;
    devices_[size_t(index)]->previewTarget = target;
}

void CaptureManager::setAutoExposure(bool on)
{
    PreviewService& p = preview();
    p.autoExposure.store(on);
    if (p.thread) {
        // Changes one field of the thread's current settings, which leaves the display size as
        // startPreview set it.
        PreviewSettings s = p.thread->settings();
        s.autoExposure = on;
        p.thread->setSettings(s);
    }
}

bool CaptureManager::autoExposure() { return preview().autoExposure.load(); }
bool CaptureManager::previewRunning() { return preview().thread != nullptr; }

// The caller must pass a valid slot with a preview target; neither is checked here. Returns kOk,
// or 1 when a preview already runs for any slot or the target has no area.
int CaptureManager::startPreview(int index)
{
    CaptureDeviceRecord& r = *devices_[size_t(index)];
    PreviewService& p = preview();
    if (p.thread) {
        logLine("ERROR: the preview already runs for device %i", p.record ? p.record->deviceId : -1);
        return 1;
    }
    const QSize size = r.previewTarget->size();
    if (size.width() < 1 || size.height() < 1) {
        logLine("ERROR: the preview target has no size");
        return 1;
    }
    PreviewSettings settings;
    settings.display = size;
    settings.autoExposure = p.autoExposure.load();
    long minimum = 0, maximum = 0, step = 0, current = 0, flags = 0, def = 0;
    // With automatic exposure off, the camera is not queried and the thread gets no exposure
    // range.
    const bool haveExposure =
        settings.autoExposure && readCameraControl(index, kExposure, minimum, maximum, step, current, flags, def);
    // Writing the current value back with FlagManual switches the control to manual mode without
    // changing the exposure.
    if (haveExposure) writeCameraControl(index, kExposure, current, CameraControls::FlagManual, false);

    p.source = std::make_unique<SlotFrameSource>(r, bindControls(index));
    p.thread = std::make_unique<PreviewThread>(p.source.get(), r.previewTarget);
    // Settings, region, exposure and record are all in place before start(), so the thread never
    // runs with only part of them.
    p.thread->setSettings(settings);
    if (r.previewRegion) p.thread->setPreviewRegion(*r.previewRegion);
    if (haveExposure) p.thread->setExposure(current, minimum, maximum);
    p.record = &r;
    p.thread->start();
    return kOk;
}

bool CaptureManager::stopPreview(const CaptureDeviceRecord& r)
{
    PreviewService& p = preview();
    // A slot can end only its own preview; for any other record this returns false and changes
    // nothing.
    if (!p.thread || p.record != &r) return false;
    // The order matters: the thread must have finished before it is destroyed, and the source it
    // reads from may go only after that.
    p.thread->requestStop();
    p.thread->wait();
    p.thread.reset();
    p.source.reset();
    p.record = nullptr;
    return true;
}

bool CaptureManager::grabFrameImage(int slot, RasterImage* target)
{
    if (!validSlot(slot) || !target) return false;
    const CaptureDeviceRecord& r = *devices_[size_t(slot)];
    PreviewService& p = preview();
    // While this slot's preview runs, the picture comes from its thread. In callback mode that
    // thread clears the new-frame flag, so a second reader would compete with it for frames.
    if (r.previewMode == 1 && p.thread && p.record == &r) return p.thread->copyFramePicture(target);
    if (!runningSlot(slot)) return false;
    RasterImage picture(uint32_t(r.width), uint32_t(r.height), 24);
    if (!picture.hasPixels()) return false;
    // The picture's own row size is used as the stride, so its padding need not match that of the
    // camera.
    const size_t stride = picture.rowBytes();
    if (!copyLatestFrame(slot, picture.pixelBits(0), stride, stride * size_t(r.height), false, false))
        return false;
    // On this path the target is touched only after the copy has succeeded.
    return target->takeOver(picture);
}

// Writes x and y pairs in the order outlineFound stored them. False means a bad slot or a null
// array, not that no outline was found.
bool CaptureManager::copyOutlineCorners(int slot, int corners[8])
{
    if (!validSlot(slot) || !corners) return false;
    CaptureDeviceRecord& r = *devices_[size_t(slot)];
    std::lock_guard<std::mutex> guard(r.callback->lock);
    for (int i = 0; i < 4; ++i) {
        corners[2 * i] = r.outlineCorners[size_t(i)][0];
        corners[2 * i + 1] = r.outlineCorners[size_t(i)][1];
    }
    return true;
}

bool CaptureManager::outlineAngle(int slot, float* angle)
{
    if (!validSlot(slot) || !angle) return false;
    CaptureDeviceRecord& r = *devices_[size_t(slot)];
    std::lock_guard<std::mutex> guard(r.callback->lock);
    *angle = r.outlineAngle;
    return true;
}

}  // namespace capture

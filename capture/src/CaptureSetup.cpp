// Capture manager: device set-up, format search, crossbar routing, still branch.

#include "ConsoleLines.h"
#include "LibraryState.h"
#include "capture/CaptureManager.h"
#include "capture/Errors.h"
#include "capture/Subtypes.h"

#include <QString>

#include <cstdlib>

namespace capture {

// Lists the devices afresh on each call, so the index is checked against what is attached now.
// With 2 devices found, index 2 is refused and the log names device[1] as the last. Callers learn
// only true or false; the error code from start() stops here.
bool CaptureManager::setupDevice(int index)
{
    const std::vector<DeviceEntry> list = listDevices();
    devicesFound_ = int(list.size());
    if (index < 0 || index >= devicesFound_) {
        logLine("SETUP: device[%i] not found - you have %i devices available", index, devicesFound_);
        logLine("SETUP: this means that the last device you can use is device[%i] ", devicesFound_ - 1);
        return false;
    }
    // start() sets ready only once the stream runs, so a slot that is already capturing is refused
    // here before its record is touched.
    if (devices_[size_t(index)]->ready) {
        logLine("SETUP: can't setup, device %i is currently being used", index);
        return false;
    }
    return start(index, list[size_t(index)]) == kOk;
}

// The order matters: open, choose the input, settle the format, size the buffers from it, start
// the stream, and only then mark the slot ready. Each failure return goes through stopDevice()
// first, so keep that pairing when adding a step.
int CaptureManager::start(int index, const DeviceEntry& entry)
{
    LibraryState& lib = libraryState();
    CaptureDeviceRecord& r = *devices_[size_t(index)];
    r.deviceId = index;
    r.setupStarted = true;
    lib.setupHasRun = true;
    logLine("SETUP: Setting up device %i", index);

    int err = kErrNotFound;
    r.device = activeBackend().open(entry, &err);
    if (!r.device) {
        logLine("ERROR - Could not find specified video device");
        stopDevice(index);
        // An open that fails but leaves err at 0 is reported as kErrNotFound.
        return err != 0 ? err : kErrNotFound;
    }
    r.deviceName = cutText(entry.name, 254);
    // Made from the shortened name, so both forms hold the same text.
    r.deviceNameWide = QString::fromStdString(r.deviceName).toStdU16String();
    r.deviceNode = entry.node;
    logLine("SETUP: %s", r.deviceName.c_str());
    // A V4L2 node has a single stream: there is no separate preview pin.
    logLine("SETUP: Couldn't find preview pin using SmartTee");

    if (r.useCrossbar) {
        logLine("SETUP: Checking crossbar");
        routeCrossbar(r);
    }

    // Read before any change: this is the base for a change of frame time alone, and the default
    // size that the search logs.
    err = r.device->currentFormat(r.mediaType);
    if (err != kOk) {
        logLine("ERROR: Couldn't getFormat for pAmMediaType!");
        stopDevice(index);
        return err;
    }
    // A size search carries the requested frame time along, so the other branch serves a frame
    // time requested without a size. A frame time of -1 means none was requested.
    if (r.useRequestedSize) {
        runFormatSearch(r);
    } else if (r.requestedFrameTime != -1) {
        StreamFormat f = r.mediaType;
        f.interval = r.requestedFrameTime;
        r.device->setFormat(f);
    }
    // Ask the device what it really runs with, since neither branch above reports whether its
    // request was accepted. The buffers are sized from this answer, not from the request. A
    // successful read with a zero size needs its own error code, or err would still say kOk.
    StreamFormat running;
    err = r.device->currentFormat(running);
    if (err != kOk || running.width <= 0 || running.height <= 0) {
        logLine("ERROR: Couldn't getFormat for pAmMediaType!");
        stopDevice(index);
        return err != kOk ? err : kErrInvalidMediaType;
    }
    r.mediaType = running;
    allocateFrameBuffers(r, running.width, running.height);
    if (lib.callbackMode) logLine("SETUP: Capture callback set");

    if (stillBranch_) runStillBranch(r);

    // Frames go to one sink only: the callback object in callback mode, otherwise the record's
    // sample buffer. Both belong to the record, which must therefore outlive the stream.
    FrameSink* sink = lib.callbackMode ? static_cast<FrameSink*>(r.callback.get()) : &r.sampleBuffer;
    // Set before the stream starts, as frames may arrive as soon as it does.
    r.callback->previewWindow = r.previewMode == 1 ? r.previewWindow : 0;
    err = r.device->start(sink);
    if (err != kOk) {
        logLine("ERROR: Could not start graph");
        stopDevice(index);
        return err;
    }
    logLine("SETUP: Device is setup and ready to capture.");
    logLine("%s", "");
    r.ready = true;
    r.owner = this;
    r.slotIndex = index;
    // A preview that can't start fails the whole set-up, although capture is already running by
    // then.
    if (r.previewMode == 1 && r.previewTarget && startPreview(index) != kOk) {
        stopDevice(index);
        return 1;
    }
    return kOk;
}

// Asks the device for one exact combination. On refusal the earlier format is set again, so a
// series of tries always starts from the same state, and mediaType changes only on success.
bool CaptureManager::trySizeAndSubtype(CaptureDeviceRecord& r, int width, int height, uint32_t st)
{
    StreamFormat old;
    if (r.device->currentFormat(old) != kOk) return false;
    StreamFormat f;
    f.subtype = st;
    f.width = width;
    f.height = height;
    f.interval = r.requestedFrameTime;
    if (r.device->setFormat(f) == kOk) {
        r.mediaType = f;
        return true;
    }
    r.device->setFormat(old);
    return false;
}

// Takes the nearest width and height of each capability separately and ranks it by the sum of the
// two gaps. For 1000 by 700, a fixed 1280 by 720 scores 280 + 20 = 300 and a fixed 800 by 600
// scores 200 + 100 = 300; on such a tie the earlier entry stays. The outputs are left alone when
// nothing is found.
bool CaptureManager::findClosestSizeAndSubtype(CaptureDeviceRecord& r, int W, int H, int& outW, int& outH,
                                               uint32_t& outSubtype)
{
    std::vector<StreamCaps> caps;
    if (r.device->capabilities(caps) != kOk) return false;
    const long long start = 9999999;
    // A starting distance beyond real frame sizes: 640 by 480 gives 9999519 + 9999359 = 19998878,
    // so the first usable entry beats it.
    long long bestDistance = std::llabs(H - start) + std::llabs(W - start);
    bool found = false;
    for (const StreamCaps& c : caps) {
        // A step below 1 would keep the loop in closest() from ever reaching its upper limit.
        if (c.stepWidth < 1 || c.stepHeight < 1) continue;
        // Walks the grid from lo to hi. For 160 to 1920 in steps of 16 and a wish of 1000, both
        // 992 and 1008 are 8 away, and the strict comparison keeps 992. An empty range leaves
        // 999999, which loses to ordinary sizes.
        auto closest = [](int lo, int hi, int step, int want, bool& exact) {
            int best = 999999;
            long long bestGap = std::llabs(static_cast<long long>(want) - best);
            exact = false;
            for (long long v = lo; v <= hi; v += step) {
                if (v == want) {
                    exact = true;
                    return want;
                }
                const long long gap = std::llabs(static_cast<long long>(want) - v);
                if (gap < bestGap) {
                    bestGap = gap;
                    best = int(v);
                }
            }
            return best;
        };
        bool exactW = false, exactH = false;
        const int w = closest(c.minWidth, c.maxWidth, c.stepWidth, W, exactW);
        const int h = closest(c.minHeight, c.maxHeight, c.stepHeight, H, exactH);
        // Both dimensions must match within the same entry; the first such entry ends the search
        // and decides the subtype.
        if (exactW && exactH) {
            outW = W;
            outH = H;
            outSubtype = c.subtype;
            return true;
        }
        const long long distance = std::llabs(static_cast<long long>(H) - h) + std::llabs(static_cast<long long>(W) - w);
        if (distance < bestDistance) {
            bestDistance = distance;
            outW = w;
            outH = h;
            outSubtype = c.subtype;
            found = true;
        }
    }
    return found;
}

// Goes from the strictest wish to the loosest: the exact size in MJPG if preferred, the exact size
// in each listed subtype, then the closest size the device reports. It returns no result, because
// start() reads the running format afterwards.
void CaptureManager::runFormatSearch(CaptureDeviceRecord& r)
{
    const int W = r.requestedWidth, H = r.requestedHeight;
    logLine("SETUP: Default Format is set to %i by %i ", r.mediaType.width, r.mediaType.height);
    if (preferMjpg_ && trySizeAndSubtype(r, W, H, subtype::MJPG)) return;
    for (uint32_t st : kSearchSubtypes) {
        logLine("SETUP: trying format %s @ %i by %i", mediaSubtypeName(st), W, H);
        if (trySizeAndSubtype(r, W, H, st)) return;
    }
    logLine("SETUP: couldn't find requested size - searching for closest matching size");
    int w = 0, h = 0;
    uint32_t st = 0;
    if (findClosestSizeAndSubtype(r, W, H, w, h, st)) {
        logLine("SETUP: closest supported size is %s @ %i %i", mediaSubtypeName(st), w, h);
        if (trySizeAndSubtype(r, w, h, st)) return;
    }
    // No size was accepted: keep the device's own size and subtype and ask only for the frame
    // time, if one was requested.
    StreamFormat current;
    if (r.device->currentFormat(current) == kOk) {
        if (r.requestedFrameTime != -1) current.interval = r.requestedFrameTime;
        r.device->setFormat(current);
    }
}

// Both pixel buffers and the callback get the same size at three bytes a pixel, so 640 by 480
// needs 921600 bytes. This must come before the device starts, so that the first frame finds its
// buffers in place.
void CaptureManager::allocateFrameBuffers(CaptureDeviceRecord& r, int width, int height)
{
    // A repeated call changes nothing: the first size and its buffers stay.
    if (r.buffersAllocated) {
        logLine("SETUP: Error device size should not be set more than once ");
        return;
    }
    r.width = width;
    r.height = height;
    r.frameBytes = width * height * 3;
    r.framePixels.assign(size_t(r.frameBytes), 0);
    r.bufferPixels.assign(size_t(r.frameBytes), 0);
    r.buffersAllocated = true;
    SampleGrabberCallback& cb = *r.callback;
    cb.frameWidth = width;
    cb.frameHeight = height;
    cb.setupBuffer(r.frameBytes);  // zero-filled: a copy before the first frame shows black
}

namespace {

// Physical connector type of an input: 1 tuner, 2 composite, 3 S-Video,
// 10 IEEE 1394, 11 USB; 0 when the name tells nothing.
int physicalType(const InputInfo& in)
{
    // The driver's tuner type outranks the name. Names are matched in any case and anywhere in the
    // text, and the first test that fits wins, so "Composite USB" gives 2.
    if (in.type == InputInfo::Type::Tuner) return 1;
    const QString n = QString::fromStdString(in.name).toLower();
    if (n.contains("s-video") || n.contains("svideo")) return 3;
    if (n.contains("composite")) return 2;
    if (n.contains("1394") || n.contains("firewire")) return 10;
    if (n.contains("usb")) return 11;
    return 0;
}

// The text carries its own separator, as it follows "Interface" directly in the log line; an
// unknown type adds nothing.
const char* physicalTypeText(int type)
{
    switch (type) {
    case 1: return " - Tuner";
    case 2: return " - Composite";
    case 3: return " - S-Video";
    case 10: return " - Firewire";
    case 11: return " - USB";
    default: return "";
    }
}

}  // namespace

void CaptureManager::routeCrossbar(CaptureDeviceRecord& r)
{
    const std::vector<InputInfo> inputs = r.device->inputs();
    bool card = false;
    // One recognised input is enough to treat the device as a card.
    for (const auto& in : inputs) card = card || physicalType(in) != 0;
    if (!card) {
        logLine("SETUP: You are a webcam or snazzy firewire cam! No Crossbar needed");
        return;
    }
    logLine("SETUP: You are not a webcam! Setting Crossbar");
    for (size_t i = 0; i < inputs.size(); ++i) {
        const int type = physicalType(inputs[i]);
        // The first input of the wanted type is taken, and its position in the list is the number
        // passed to the device. Without a match the current input stays selected.
        if (type == r.connectionType) {
            logLine("SETUP: Found Physical Interface%s", physicalTypeText(type));
            r.device->selectInput(int(i));
            return;
        }
    }
    logLine("SETUP: Didn't find specified Physical Connection type. Using Defualt. ");
}

void CaptureManager::runStillBranch(CaptureDeviceRecord&)
{
    // V4L2 offers no still-image stream: the branch fails where the still pin
    // would be connected, and the set-up goes on without it.
    alwaysLine("SETUP: Add the Sample Grabber filter to the graph");
    // Written through alwaysLine(), so it appears even when console logging is off.
    alwaysLine("ERROR: Could not RenderStream - PIN_CATEGORY_STILL");
}

}  // namespace capture

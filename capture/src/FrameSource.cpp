/*
 * Opens a camera through its backend and keeps the newest frame for consumers. The device delivers
 * samples to onSample, which stores them without row padding under mutex_ and wakes waiters.
 * Consumers call waitForFrame and then latestImage, latestBgr or takeLatest; these set taken_ to
 * received_, so the next wait needs a newer frame. Stored rows run bottom to top, and both reading
 * methods turn them over.
 */
#include "capture/FrameSource.h"

#include "capture/Errors.h"
#include "capture/Subtypes.h"
#include "capture/VirtualCamera.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace capture {

std::unique_ptr<FrameSource> FrameSource::open(const std::string& nodeOrPath, int width, int height,
                                               std::string* error)
{
    auto fail = [&](const std::string& why) -> std::unique_ptr<FrameSource> {
        if (error) *error = why;
        return nullptr;
    };
    // When no node can be derived from the text, the text itself serves as the node.
    std::string node = nodeFromDevicePath(nodeOrPath);
    if (node.empty()) node = nodeOrPath;
    if (node.empty()) return fail("no device given");
    if (width < 0 || height < 0) return fail("negative frame size");
    CaptureBackend& backend = backendForNode(node);
    DeviceEntry entry;
    entry.node = node;
    int code = 0;
    std::unique_ptr<CaptureDevice> device = backend.open(entry, &code);
    if (!device) {
        const int virtualIndex = VirtualCamera::indexOfNode(node);
        const std::string why = virtualIndex >= 0 ? VirtualCamera::openFailure(virtualIndex) : std::string();
        return fail("cannot open " + node + (why.empty() ? "" : ": " + why));
    }
    // The device keeps its own format unless both dimensions are positive. MJPG is tried first,
    // then each listed subtype at the same size until one is accepted. If none is, opening still
    // goes on.
    if (width > 0 && height > 0) {
        StreamFormat want{subtype::MJPG, width, height, -1};
        if (device->setFormat(want) != kOk) {
            std::vector<StreamCaps> caps;
            device->capabilities(caps);
            for (const auto& c : caps) {
                want.subtype = c.subtype;
                if (device->setFormat(want) == kOk) break;
            }
        }
    }
    std::unique_ptr<FrameSource> src(new FrameSource);
    // The format is read back because the device may be running something other than what was
    // asked for.
    if (device->currentFormat(src->format_) != kOk) return fail("cannot read the format of " + node);
    src->node_ = node;
    src->device_ = std::move(device);
    return src;
}

// start() gave the device a raw pointer to this object, so delivery has to end before the members
// go.
FrameSource::~FrameSource() { stop(); }

bool FrameSource::start()
{
    if (running_) return true;
    if (device_->start(this) != kOk) return false;
    running_ = true;
    return true;
}

void FrameSource::stop()
{
    if (!running_) return;
    device_->stop();
    running_ = false;
}

// The sample is copied, so data need only stay valid during the call.
void FrameSource::onSample(const uint8_t* data, size_t bytes, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    const size_t packed = size_t(width) * 3;
    // The row stride follows from the sample size: 32 bytes for 2 rows of 5 pixels give 16, one
    // more than the 15 packed bytes. A sample too short for its rows is dropped below.
    const size_t stride = bytes / size_t(height);
    if (stride < packed) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        latest_.resize(packed * size_t(height));
        for (int r = 0; r < height; ++r)
            std::memcpy(latest_.data() + size_t(r) * packed, data + size_t(r) * stride, packed);
        latestWidth_ = width;
        latestHeight_ = height;
        ++received_;
    }
    // Notifying after the lock is released lets a woken waiter take the mutex at once.
    cv_.notify_all();
}

// Returns at once if an untaken frame is already there. Zero or a negative timeout only polls. The
// frame is not marked as taken here.
bool FrameSource::waitForFrame(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)),
                        [this] { return received_ > taken_; });
}

QImage FrameSource::latestImage(QImage::Format format)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (received_ == 0) return {};
    const bool rgb32 = format == QImage::Format_RGB32;
    const QImage::Format made = rgb32 ? QImage::Format_RGB32 : QImage::Format_RGB888;
    // A picture handed out before is written over once its taker has let it
    // go (a player keeps the one it shows): the same size needs no new memory.
    QImage img;
    // isDetached() is true only when the spare holds the last reference, so a picture still in use
    // elsewhere is never overwritten. The swap leaves a null image in that slot.
    for (QImage& spare : spares_)
        if (spare.isDetached() && spare.format() == made && spare.size() == QSize(latestWidth_, latestHeight_)) {
            img.swap(spare);
            break;
        }
    if (img.isNull()) img = QImage(latestWidth_, latestHeight_, made);
    if (img.isNull()) return {};
    const size_t packed = size_t(latestWidth_) * 3;
    for (int y = 0; y < latestHeight_; ++y) {
        const uint8_t* src = latest_.data() + size_t(latestHeight_ - 1 - y) * packed;
        if (rgb32) {
            auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
            // Stored bytes are blue, green, red; the result is 0xffRRGGBB.
            for (int x = 0; x < latestWidth_; ++x)
                dst[x] = 0xff000000u | uint32_t(src[3 * x + 2]) << 16 | uint32_t(src[3 * x + 1]) << 8 | src[3 * x];
        } else {
            uint8_t* dst = img.scanLine(y);
            for (int x = 0; x < latestWidth_; ++x) {
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
        }
    }
    // Frames that arrived since the last take and were replaced count as taken too.
    taken_ = received_;
    if (!rgb32 && format != QImage::Format_RGB888) return img.convertToFormat(format);
    // Moves the last spare to the front, where the new picture replaces it, so the one kept
    // longest is dropped. Pictures converted to another format above never enter the spares.
    std::rotate(std::begin(spares_), std::end(spares_) - 1, std::end(spares_));
    spares_[0] = img;
    return img;
}

// Marks the current frame as seen without the cost of building a picture.
bool FrameSource::takeLatest()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (received_ == 0) return false;
    taken_ = received_;
    return true;
}

// Delivers packed blue, green, red rows, top row first. Before the first frame it returns false
// and leaves the arguments unchanged.
bool FrameSource::latestBgr(std::vector<uint8_t>& out, int& width, int& height)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (received_ == 0) return false;
    const size_t packed = size_t(latestWidth_) * 3;
    out.resize(latest_.size());
    for (int y = 0; y < latestHeight_; ++y)
        std::memcpy(out.data() + size_t(y) * packed, latest_.data() + size_t(latestHeight_ - 1 - y) * packed,
                    packed);
    width = latestWidth_;
    height = latestHeight_;
    taken_ = received_;
    return true;
}

uint64_t FrameSource::framesReceived() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

std::unique_ptr<CameraControls> FrameSource::openControls()
{
    auto raw = device_->openControls();
    if (!raw) return nullptr;
    return std::make_unique<CameraControls>(std::move(raw));
}

}  // namespace capture

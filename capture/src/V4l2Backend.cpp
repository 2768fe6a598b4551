// Cameras through V4L2: sysfs listing, formats, mmap streaming, controls.

#include "V4l2Controls.h"
#include "capture/Errors.h"
#include "capture/Subtypes.h"
#include "capture/V4l2System.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace capture {

namespace {

constexpr const char* kSysClass = "/sys/class/video4linux";

// The kernel's text fields are fixed arrays: the length bound keeps the read inside the field even
// when no terminating zero is found.
std::string cString(const uint8_t* s, size_t n)
{
    return std::string(reinterpret_cast<const char*>(s), strnlen(reinterpret_cast<const char*>(s), n));
}

// Reads a hexadecimal id from a sysfs file: "0c45" with its line end gives 0x0C45. A file that
// cannot be read, has no digits or holds more than 16 bits gives 0.
uint16_t readHexId(V4l2System& sys, const std::string& path)
{
    std::string text;
    if (!sys.readTextFile(path, text)) return 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 16);
    return end != text.c_str() && v <= 0xFFFF ? uint16_t(v) : 0;
}

// Seconds as a fraction, turned into units of 100 ns and cut to a whole number: 1/30 gives 333333.
// A zero denominator gives 0, which intervals() takes as no usable value.
int64_t intervalFromFraction(const v4l2_fract& f)
{
    if (f.denominator == 0) return 0;
    return int64_t(f.numerator) * 10000000 / int64_t(f.denominator);
}

// One open capture node. It owns the descriptor, the mapped buffers and, between start() and
// stop(), the thread that feeds the sink. The format has to be set before start(), which reads it
// back from the driver and keeps it for the thread.
class V4l2Device : public CaptureDevice {
public:
    V4l2Device(std::shared_ptr<V4l2System> sys, int fd, std::string node)
        : sys_(std::move(sys)), fd_(fd), node_(std::move(node))
    {
    }
    ~V4l2Device() override
    {
        // The thread and the buffers still use the descriptor, so streaming ends before it is
        // closed.
        stop();
        sys_->closeDevice(fd_);
    }

    int capabilities(std::vector<StreamCaps>& out) override
    {
        out.clear();
        // The bounds on these index loops end them even if a driver keeps answering.
        for (uint32_t fi = 0; fi < 64; ++fi) {
            v4l2_fmtdesc fd{};
            fd.index = fi;
            fd.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            const int r = sys_->ioctl(fd_, VIDIOC_ENUM_FMT, &fd);
            // EINVAL is how V4L2 marks the end of the list; other errors fail the whole query,
            // leaving in `out` what was gathered so far.
            if (r == -EINVAL) break;
            if (r != 0) return resultFromErrno(r);
            const uint32_t st = subtypeForV4l2PixelFormat(fd.pixelformat);
            for (uint32_t si = 0; si < 256; ++si) {
                v4l2_frmsizeenum fs{};
                fs.index = si;
                fs.pixel_format = fd.pixelformat;
                // Any failure ends the sizes of this format only. A format that lists no sizes
                // adds no entry.
                if (sys_->ioctl(fd_, VIDIOC_ENUM_FRAMESIZES, &fs) != 0) break;
                StreamCaps c;
                c.subtype = st;
                if (fs.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                    c.minWidth = c.maxWidth = int(fs.discrete.width);
                    c.minHeight = c.maxHeight = int(fs.discrete.height);
                } else {
                    c.minWidth = int(fs.stepwise.min_width);
                    c.maxWidth = int(fs.stepwise.max_width);
                    // A continuous range allows each whole pixel size, hence a step of 1.
                    c.stepWidth = fs.type == V4L2_FRMSIZE_TYPE_CONTINUOUS ? 1 : int(fs.stepwise.step_width);
                    c.minHeight = int(fs.stepwise.min_height);
                    c.maxHeight = int(fs.stepwise.max_height);
                    c.stepHeight = fs.type == V4L2_FRMSIZE_TYPE_CONTINUOUS ? 1 : int(fs.stepwise.step_height);
                }
                // For a range of sizes the intervals are asked for at its smallest size only.
                intervals(fd.pixelformat, c.minWidth, c.minHeight, c);
                out.push_back(c);
                // A stepwise or continuous range is described whole by its first entry.
                if (fs.type != V4L2_FRMSIZE_TYPE_DISCRETE) break;
            }
        }
        return kOk;
    }

    int currentFormat(StreamFormat& out) override
    {
        v4l2_format f{};
        f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        const int r = sys_->ioctl(fd_, VIDIOC_G_FMT, &f);
        if (r != 0) return resultFromErrno(r);
        out.subtype = subtypeForV4l2PixelFormat(f.fmt.pix.pixelformat);
        out.width = int(f.fmt.pix.width);
        out.height = int(f.fmt.pix.height);
        // Stays -1 when the driver does not report a time per frame; the format itself is still a
        // success.
        out.interval = -1;
        v4l2_streamparm p{};
        p.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (sys_->ioctl(fd_, VIDIOC_G_PARM, &p) == 0 && (p.parm.capture.capability & V4L2_CAP_TIMEPERFRAME))
            out.interval = intervalFromFraction(p.parm.capture.timeperframe);
        return kOk;
    }

    int setFormat(const StreamFormat& want) override
    {
        if (streaming_) return kErrBusy;
        const uint32_t pf = v4l2PixelFormatFor(want.subtype);
        if (pf == 0 || want.width <= 0 || want.height <= 0) return kErrInvalidMediaType;
        v4l2_format f{};
        f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        f.fmt.pix.width = uint32_t(want.width);
        f.fmt.pix.height = uint32_t(want.height);
        f.fmt.pix.pixelformat = pf;
        f.fmt.pix.field = V4L2_FIELD_ANY;
        const int r = sys_->ioctl(fd_, VIDIOC_S_FMT, &f);
        if (r != 0) return resultFromErrno(r);
        // The driver adjusts what it cannot do: only an exact answer counts.
        if (f.fmt.pix.pixelformat != pf || int(f.fmt.pix.width) != want.width ||
            int(f.fmt.pix.height) != want.height)
            return kErrInvalidMediaType;
        if (want.interval > 0) {
            v4l2_streamparm p{};
            p.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            // The interval is already in units of 100 ns, so it goes over ten million as it is:
            // 333333 / 10000000 s is about 30 fps.
            p.parm.capture.timeperframe.numerator = uint32_t(want.interval);
            p.parm.capture.timeperframe.denominator = 10000000;
            sys_->ioctl(fd_, VIDIOC_S_PARM, &p);  // a rate the device cannot do is not an error
        }
        return kOk;
    }

    int start(FrameSink* sink) override
    {
        if (!sink) return kErrInvalidArg;
        if (streaming_) return kErrBusy;
        v4l2_format f{};
        f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        int r = sys_->ioctl(fd_, VIDIOC_G_FMT, &f);
        if (r != 0) return resultFromErrno(r);
        // Kept as the driver reports it now, row length included; run() decodes by these values
        // and does not ask again.
        pixelFormat_ = f.fmt.pix.pixelformat;
        width_ = int(f.fmt.pix.width);
        height_ = int(f.fmt.pix.height);
        bytesPerLine_ = int(f.fmt.pix.bytesperline);

        v4l2_requestbuffers req{};
        // Four buffers are a request: the driver may grant another number, and the loop below goes
        // by its answer.
        req.count = 4;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        r = sys_->ioctl(fd_, VIDIOC_REQBUFS, &req);
        if (r != 0) return resultFromErrno(r);
        if (req.count < 1) return kErrFail;
        for (uint32_t i = 0; i < req.count; ++i) {
            v4l2_buffer b{};
            b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            b.memory = V4L2_MEMORY_MMAP;
            b.index = i;
            r = sys_->ioctl(fd_, VIDIOC_QUERYBUF, &b);
            void* p = r == 0 ? sys_->mapBuffer(fd_, b.length, off_t(b.m.offset)) : nullptr;
            if (!p) {
                releaseBuffers();
                return r != 0 ? resultFromErrno(r) : kErrFail;
            }
            // Listed before it is queued, so that releaseBuffers() also unmaps this one if
            // queueing fails.
            buffers_.push_back({p, b.length});
            r = sys_->ioctl(fd_, VIDIOC_QBUF, &b);
            if (r != 0) {
                releaseBuffers();
                return resultFromErrno(r);
            }
        }
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        r = sys_->ioctl(fd_, VIDIOC_STREAMON, &type);
        if (r != 0) {
            releaseBuffers();
            return resultFromErrno(r);
        }
        // Set before the thread starts, since run() reads the sink and the stop flag without a
        // lock.
        sink_ = sink;
        stopping_ = false;
        streaming_ = true;
        thread_ = std::thread([this] { run(); });
        return kOk;
    }

    // Safe to repeat, as it returns at once when not streaming. It must not be called from the
    // sink's onSample(): that runs on the capture thread, which would then join itself.
    void stop() override
    {
        if (!streaming_) return;
        stopping_ = true;
        // Joined before anything is unmapped, because run() may be decoding out of a mapped
        // buffer. The sink must live until this returns.
        if (thread_.joinable()) thread_.join();
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        sys_->ioctl(fd_, VIDIOC_STREAMOFF, &type);
        releaseBuffers();
        streaming_ = false;
        sink_ = nullptr;
    }

    std::unique_ptr<RawControls> openControls() override
    {
        // A descriptor of its own on the same node, so the controls do not rest on the one this
        // device closes.
        const int fd = sys_->openDevice(node_);
        if (fd < 0) return nullptr;
        return std::make_unique<V4l2Controls>(sys_, fd, true);
    }

    std::vector<InputInfo> inputs() override
    {
        std::vector<InputInfo> out;
        for (uint32_t i = 0; i < 32; ++i) {
            v4l2_input in{};
            in.index = i;
            if (sys_->ioctl(fd_, VIDIOC_ENUMINPUT, &in) != 0) break;
            InputInfo info;
            info.name = cString(in.name, sizeof in.name);
            info.type = in.type == V4L2_INPUT_TYPE_TUNER ? InputInfo::Type::Tuner : InputInfo::Type::Camera;
            out.push_back(info);
        }
        return out;
    }

    int selectInput(int index) override
    {
        int i = index;
        return resultFromErrno(sys_->ioctl(fd_, VIDIOC_S_INPUT, &i));
    }

    bool supportedStandards(uint64_t& mask) override
    {
        // The union of the bits of all the standards listed. With none, the answer is false and
        // `mask` is left as it was.
        uint64_t all = 0;
        for (uint32_t i = 0; i < 64; ++i) {
            v4l2_standard s{};
            s.index = i;
            if (sys_->ioctl(fd_, VIDIOC_ENUMSTD, &s) != 0) break;
            all |= s.id;
        }
        if (all == 0) return false;
        mask = all;
        return true;
    }

    int setStandard(uint64_t standard) override
    {
        v4l2_std_id id = standard;
        return resultFromErrno(sys_->ioctl(fd_, VIDIOC_S_STD, &id));
    }

private:
    struct Mapped {
        void* data;
        size_t length;
    };

    // Finds the shortest and longest frame interval at one size. Discrete rates of 30 and 15 fps
    // give 333333 and 666666; when nothing usable is listed both stay 0.
    void intervals(uint32_t pf, int w, int h, StreamCaps& c)
    {
        int64_t lo = 0, hi = 0;
        for (uint32_t i = 0; i < 64; ++i) {
            v4l2_frmivalenum fi{};
            fi.index = i;
            fi.pixel_format = pf;
            fi.width = uint32_t(w);
            fi.height = uint32_t(h);
            if (sys_->ioctl(fd_, VIDIOC_ENUM_FRAMEINTERVALS, &fi) != 0) break;
            if (fi.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
                const int64_t v = intervalFromFraction(fi.discrete);
                if (v <= 0) continue;
                // 0 stands for "none yet"; without this test the minimum would stay 0.
                lo = lo == 0 ? v : std::min(lo, v);
                hi = std::max(hi, v);
            } else {
                // A range comes as a single entry with both its ends, so there is nothing more to
                // ask.
                lo = intervalFromFraction(fi.stepwise.min);
                hi = intervalFromFraction(fi.stepwise.max);
                break;
            }
        }
        c.minInterval = lo;
        c.maxInterval = hi;
    }

    void releaseBuffers()
    {
        // Unmapped before the request below, as a driver may refuse to free buffers that are still
        // mapped. A count of 0 is V4L2's way to free them.
        for (auto& m : buffers_) sys_->unmapBuffer(m.data, m.length);
        buffers_.clear();
        v4l2_requestbuffers req{};
        req.count = 0;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        sys_->ioctl(fd_, VIDIOC_REQBUFS, &req);
    }

    // The capture thread: wait, take a filled buffer, decode it, hand it to the sink, give the
    // buffer back. If the device fails, the loop just ends; streaming_ stays true, so stop() still
    // has to be called to join the thread and free the buffers.
    void run()
    {
        // Reused from frame to frame. The sink gets a pointer into it, so it must copy what it
        // wants to keep before onSample() returns.
        std::vector<uint8_t> bgr;
        while (!stopping_) {
            // The 100 ms limit lets the loop look at stopping_ even when no frames come.
            const int ready = sys_->waitReadable(fd_, 100);
            if (ready < 0) break;  // device gone
            if (ready == 0) continue;
            v4l2_buffer b{};
            b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            b.memory = V4L2_MEMORY_MMAP;
            const int r = sys_->ioctl(fd_, VIDIOC_DQBUF, &b);
            if (r == -EAGAIN || r == -EINTR) continue;
            if (r != 0) break;  // ENODEV when unplugged: stop delivering
            // A frame the driver flags as damaged is not decoded, but its buffer still goes back
            // below.
            if (b.index < buffers_.size() && !(b.flags & V4L2_BUF_FLAG_ERROR)) {
                // Fresh copies for each frame, so a change made to them while decoding does not
                // carry over to the next.
                int w = width_, h = height_;
                // Never more than was mapped, whatever byte count the driver reports.
                const size_t used = std::min<size_t>(b.bytesused, buffers_[b.index].length);
                if (decodeV4l2Frame(pixelFormat_, static_cast<const uint8_t*>(buffers_[b.index].data), used, w,
                                    h, bytesPerLine_, bgr))
                    sink_->onSample(bgr.data(), bgr.size(), w, h);
            }
            // Each buffer taken must be queued again, or the driver runs out of buffers to fill
            // and the stream stalls.
            if (sys_->ioctl(fd_, VIDIOC_QBUF, &b) != 0) break;
        }
    }

    std::shared_ptr<V4l2System> sys_;
    int fd_;
    std::string node_;
    std::vector<Mapped> buffers_;
    FrameSink* sink_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    // Not atomic: the capture thread does not touch it, so setFormat(), start() and stop() must
    // not run at the same time as each other.
    bool streaming_ = false;
    uint32_t pixelFormat_ = 0;
    int width_ = 0, height_ = 0, bytesPerLine_ = 0;
};

class V4l2Backend : public CaptureBackend {
public:
    explicit V4l2Backend(std::shared_ptr<V4l2System> sys) : sys_(std::move(sys)) {}

    std::vector<DeviceEntry> list() override
    {
        std::vector<std::pair<int, std::string>> nodes;
        for (const auto& name : sys_->listDirectory(kSysClass)) {
            // Accepts "video" followed by one to four digits, so "video" alone or "video12345" is
            // passed over.
            if (name.rfind("video", 0) != 0 || name.size() == 5 || name.size() > 9) continue;
            if (name.find_first_not_of("0123456789", 5) != std::string::npos) continue;
            // The number comes first in the pair so that sorting puts video2 before video10; by
            // name alone it would be the other way round.
            nodes.emplace_back(std::atoi(name.c_str() + 5), name);
        }
        std::sort(nodes.begin(), nodes.end());
        std::vector<DeviceEntry> out;
        for (const auto& n : nodes) {
            if (out.size() >= size_t(kMaxDevices)) break;
            const std::string node = "/dev/" + n.second;
            const int fd = sys_->openDevice(node);
            // A node that cannot be opened or queried is left out, and the rest are still listed.
            if (fd < 0) continue;
            v4l2_capability cap{};
            const int r = sys_->ioctl(fd, VIDIOC_QUERYCAP, &cap);
            sys_->closeDevice(fd);
            if (r != 0) continue;
            // `capabilities` covers the whole physical device, `device_caps` just this node.
            // Without the choice, a camera's metadata node would pass for a capture node.
            const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
            if (!(caps & V4L2_CAP_VIDEO_CAPTURE)) continue;  // metadata and output nodes
            DeviceEntry e;
            e.node = node;
            e.name = cString(cap.card, sizeof cap.card);
            // For a USB camera the "device" link leads to the USB interface, and the ids lie in
            // the directory above it. Elsewhere the files may be absent, and the ids are then 0.
            const std::string dev = std::string(kSysClass) + "/" + n.second + "/device/../";
            e.vendorId = readHexId(*sys_, dev + "idVendor");
            e.productId = readHexId(*sys_, dev + "idProduct");
            e.path = makeDevicePath(e.vendorId, e.productId, cString(cap.bus_info, sizeof cap.bus_info), node);
            out.push_back(std::move(e));
        }
        return out;
    }

    // On success the descriptor passes to the device object, which closes it. `error` may be null
    // and is written only on failure.
    std::unique_ptr<CaptureDevice> open(const DeviceEntry& entry, int* error) override
    {
        const int fd = sys_->openDevice(entry.node);
        if (fd < 0) {
            if (error) *error = resultFromErrno(fd);
            return nullptr;
        }
        return std::make_unique<V4l2Device>(sys_, fd, entry.node);
    }

    std::unique_ptr<RawControls> openControls(const std::string& node) override
    {
        const int fd = sys_->openDevice(node);
        if (fd < 0) return nullptr;
        return std::make_unique<V4l2Controls>(sys_, fd, true);
    }

private:
    std::shared_ptr<V4l2System> sys_;
};

}  // namespace

std::shared_ptr<CaptureBackend> makeV4l2Backend(std::shared_ptr<V4l2System> sys)
{
    return std::make_shared<V4l2Backend>(std::move(sys));
}

std::shared_ptr<CaptureBackend> defaultV4l2Backend()
{
    // Made on the first call and shared by later ones; C++ makes this initialisation once even if
    // threads race to it.
    static std::shared_ptr<CaptureBackend> b = makeV4l2Backend(realV4l2System());
    return b;
}

}  // namespace capture

/*
 * Plays a camera in memory: open, ioctl, map and wait calls are answered from member state, and
 * most failures come back as negative errno values. A streaming client sets a format, requests and
 * maps buffers, queues them and turns streaming on. Frames from emitFrame collect in pending_,
 * which wakes waitReadable, and VIDIOC_DQBUF then copies the oldest one into a queued buffer. One
 * mutex guards this shared state, and handle expects it to be held already. After vanish, opening,
 * ioctl and waiting fail with -ENODEV.
 */
#include "FakeUvc.h"

#include <linux/videodev2.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

struct Size {
    uint32_t w, h;
};

// The lists are static, so references to them stay valid after the return. An empty list marks an
// unknown format, and the first entry is the size VIDIOC_S_FMT falls back to.
const std::vector<Size>& sizesOf(uint32_t pf)
{
    static const std::vector<Size> mjpg = {{640, 480}, {1280, 720}, {1920, 1080}};
    static const std::vector<Size> yuyv = {{640, 480}, {1280, 720}};
    static const std::vector<Size> none;
    if (pf == V4L2_PIX_FMT_MJPEG) return mjpg;
    if (pf == V4L2_PIX_FMT_YUYV) return yuyv;
    return none;
}

// Writes at most n - 1 bytes and zero-fills after a shorter name. A name of n - 1 characters or
// more gets no terminator here, so the caller must have cleared the last byte.
void copyName(uint8_t* dst, size_t n, const char* s) { std::strncpy(reinterpret_cast<char*>(dst), s, n - 1); }

}  // namespace

FakeUvc::FakeUvc() : pixelFormat_(V4L2_PIX_FMT_YUYV)
{
    // The last two numbers of an entry are the default and the current value. Auto exposure starts
    // at 3, not manual, so the absolute exposure starts out inactive.
    ctrls_ = {
        {V4L2_CID_BRIGHTNESS, V4L2_CTRL_TYPE_INTEGER, "Brightness", -64, 64, 1, 0, 0},
        {V4L2_CID_CONTRAST, V4L2_CTRL_TYPE_INTEGER, "Contrast", 0, 95, 1, 32, 32},
        {V4L2_CID_AUTO_WHITE_BALANCE, V4L2_CTRL_TYPE_BOOLEAN, "White Balance Temperature, Auto", 0, 1, 1, 1, 1},
        {V4L2_CID_POWER_LINE_FREQUENCY, V4L2_CTRL_TYPE_MENU, "Power Line Frequency", 0, 2, 1, 1, 1},
        {V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CTRL_TYPE_INTEGER, "White Balance Temperature", 2800, 6500, 10,
         4600, 4600},
        {V4L2_CID_EXPOSURE_AUTO, V4L2_CTRL_TYPE_MENU, "Auto Exposure", 0, 3, 1, 3, 3},
        {V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CTRL_TYPE_INTEGER, "Exposure (Absolute)", 3, 2047, 1, 250, 250},
    };
}

// Call with mutex_ held. The pointer leads into ctrls_, which keeps its size after construction,
// so writing through it changes the control itself.
FakeUvc::Ctrl* FakeUvc::findCtrl(uint32_t id)
{
    for (auto& c : ctrls_)
        if (c.id == id) return &c;
    return nullptr;
}

int FakeUvc::openDevice(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (vanished_) return -ENODEV;
    if (path != "/dev/video0" && path != "/dev/video1") return -ENOENT;
    // Numbers only count up and are not reused, so a descriptor that has been closed keeps giving
    // -EBADF.
    const int fd = nextFd_++;
    fds_[fd] = path;
    return fd;
}

int FakeUvc::closeDevice(int fd)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Closing still works after vanish, so a client can release its descriptors and bring
    // openCount back to zero.
    return fds_.erase(fd) ? 0 : -EBADF;
}

int FakeUvc::ioctl(int fd, unsigned long request, void* arg)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!fds_.count(fd)) return -EBADF;
    if (vanished_) return -ENODEV;
    return handle(fd, request, arg);
}

int FakeUvc::handle(int fd, unsigned long request, void* arg)
{
    // Indexing the map would insert an entry for an unknown descriptor and raise openCount; ioctl
    // has ruled that out before calling.
    const bool meta = fds_[fd] == "/dev/video1";
    switch (request) {
    case VIDIOC_QUERYCAP: {
        auto* cap = static_cast<v4l2_capability*>(arg);
        *cap = {};
        copyName(cap->driver, sizeof cap->driver, "uvcvideo");
        copyName(cap->card, sizeof cap->card, "Fake UVC Camera");
        copyName(cap->bus_info, sizeof cap->bus_info, "usb-0000:00:14.0-1");
        // The capabilities field describes both nodes together, while device_caps describes just
        // the opened one. A client has to read device_caps to tell the capture node from the
        // metadata node.
        cap->capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING |
                            V4L2_CAP_DEVICE_CAPS;
        cap->device_caps = (meta ? V4L2_CAP_META_CAPTURE : V4L2_CAP_VIDEO_CAPTURE) | V4L2_CAP_STREAMING;
        return 0;
    }
    default: break;
    }
    // The metadata node answers nothing but the capability query above.
    if (meta) return -ENOTTY;
    switch (request) {
    case VIDIOC_ENUM_FMT: {
        auto* f = static_cast<v4l2_fmtdesc*>(arg);
        if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || f->index > 1) return -EINVAL;
        f->pixelformat = f->index == 0 ? V4L2_PIX_FMT_MJPEG : V4L2_PIX_FMT_YUYV;
        return 0;
    }
    case VIDIOC_ENUM_FRAMESIZES: {
        auto* s = static_cast<v4l2_frmsizeenum*>(arg);
        const auto& sizes = sizesOf(s->pixel_format);
        // An index past the end tells the client the list is finished. An unknown format has no
        // sizes and fails at index 0.
        if (s->index >= sizes.size()) return -EINVAL;
        s->type = V4L2_FRMSIZE_TYPE_DISCRETE;
        s->discrete.width = sizes[s->index].w;
        s->discrete.height = sizes[s->index].h;
        return 0;
    }
    case VIDIOC_ENUM_FRAMEINTERVALS: {
        auto* i = static_cast<v4l2_frmivalenum*>(arg);
        // YUYV at width 1280 offers the single interval 1/10 s; other combinations offer 1/30 s,
        // then 1/15 s.
        const bool slow = i->pixel_format == V4L2_PIX_FMT_YUYV && i->width == 1280;
        if (i->index >= (slow ? 1u : 2u)) return -EINVAL;
        i->type = V4L2_FRMIVAL_TYPE_DISCRETE;
        i->discrete.numerator = 1;
        i->discrete.denominator = slow ? 10 : (i->index == 0 ? 30 : 15);
        return 0;
    }
    case VIDIOC_G_FMT: {
        auto* f = static_cast<v4l2_format*>(arg);
        f->fmt.pix.pixelformat = pixelFormat_;
        f->fmt.pix.width = uint32_t(width_);
        f->fmt.pix.height = uint32_t(height_);
        f->fmt.pix.bytesperline = pixelFormat_ == V4L2_PIX_FMT_YUYV ? uint32_t(width_ * 2) : 0;
        f->fmt.pix.sizeimage = uint32_t(width_ * height_ * 2);
        return 0;
    }
    case VIDIOC_S_FMT: {
        // The format fixes the buffer size, so it cannot change while buffers exist. The client
        // must stop streaming and request zero buffers first.
        if (streaming_ || !buffers_.empty()) return -EBUSY;
        auto* f = static_cast<v4l2_format*>(arg);
        const auto* sizes = &sizesOf(f->fmt.pix.pixelformat);
        // An unknown format is replaced by YUYV and an unlisted size by 640x480, with success
        // returned, so the client must read back what it was given.
        if (sizes->empty()) f->fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV, sizes = &sizesOf(V4L2_PIX_FMT_YUYV);
        Size chosen = (*sizes)[0];
        for (const Size& s : *sizes)
            if (s.w == f->fmt.pix.width && s.h == f->fmt.pix.height) chosen = s;
        // The driver cannot do 1280x720 in MJPG after all and substitutes 1920x1080.
        if (f->fmt.pix.pixelformat == V4L2_PIX_FMT_MJPEG && chosen.w == 1280) chosen = {1920, 1080};
        pixelFormat_ = f->fmt.pix.pixelformat;
        width_ = int(chosen.w);
        height_ = int(chosen.h);
        f->fmt.pix.width = chosen.w;
        f->fmt.pix.height = chosen.h;
        f->fmt.pix.bytesperline = pixelFormat_ == V4L2_PIX_FMT_YUYV ? chosen.w * 2 : 0;
        f->fmt.pix.sizeimage = chosen.w * chosen.h * 2;
        return 0;
    }
    case VIDIOC_G_PARM:
    case VIDIOC_S_PARM: {
        auto* p = static_cast<v4l2_streamparm*>(arg);
        // A zero denominator leaves the interval alone and also avoids dividing by zero.
        if (request == VIDIOC_S_PARM && p->parm.capture.timeperframe.denominator != 0) {
            const double want = double(p->parm.capture.timeperframe.numerator) / p->parm.capture.timeperframe.denominator;
            intervalNum_ = 1;
            // Intervals longer than 1/20 s become 1/15 s, the rest 1/30 s: a request for 1/15
            // (0.067) gives 15, one for 1/25 (0.04) gives 30.
            intervalDen_ = want > 1.0 / 20 ? 15 : 30;
        }
        p->parm.capture.capability = V4L2_CAP_TIMEPERFRAME;
        p->parm.capture.timeperframe.numerator = intervalNum_;
        p->parm.capture.timeperframe.denominator = intervalDen_;
        return 0;
    }
    case VIDIOC_REQBUFS: {
        auto* r = static_cast<v4l2_requestbuffers*>(arg);
        if (streaming_) return -EBUSY;
        // Replaces the old buffers, so pointers handed out by mapBuffer end here. At 640x480 each
        // buffer has 614400 + 4096 = 618496 bytes; a count of zero frees them all.
        buffers_.assign(r->count, std::vector<uint8_t>(size_t(width_) * size_t(height_) * 2 + 4096));
        queued_.clear();
        return 0;
    }
    case VIDIOC_QUERYBUF: {
        auto* b = static_cast<v4l2_buffer*>(arg);
        if (b->index >= buffers_.size()) return -EINVAL;
        b->length = uint32_t(buffers_[b->index].size());
        // The offset is a tag for the buffer, not a position in shared memory: index 3 gives
        // 0x300000, which mapBuffer divides back to 3. Both places must use the same spacing.
        b->m.offset = b->index * 0x100000u;
        return 0;
    }
    case VIDIOC_QBUF: {
        auto* b = static_cast<v4l2_buffer*>(arg);
        if (b->index >= buffers_.size()) return -EINVAL;
        queued_.insert(b->index);
        return 0;
    }
    case VIDIOC_DQBUF: {
        auto* b = static_cast<v4l2_buffer*>(arg);
        // A frame stays in pending_ when streaming is off or no buffer is queued, and can be
        // fetched later.
        if (!streaming_ || pending_.empty() || queued_.empty()) return -EAGAIN;
        // Takes the lowest queued index, whatever order the buffers were queued in. The client
        // must queue it again before it can be filled again.
        const uint32_t index = *queued_.begin();
        queued_.erase(queued_.begin());
        std::vector<uint8_t> frame = std::move(pending_.front());
        pending_.pop_front();
        // A frame longer than the buffer is cut to fit, and bytesused reports the length actually
        // copied.
        const size_t n = std::min(frame.size(), buffers_[index].size());
        std::memcpy(buffers_[index].data(), frame.data(), n);
        b->index = index;
        b->bytesused = uint32_t(n);
        b->flags = 0;
        return 0;
    }
    case VIDIOC_STREAMON: streaming_ = true; return 0;
    // Just the flag changes: queued buffers and pending frames survive a stop and are used after
    // the next start.
    case VIDIOC_STREAMOFF: streaming_ = false; return 0;
    case VIDIOC_QUERYCTRL: {
        auto* q = static_cast<v4l2_queryctrl*>(arg);
        const Ctrl* c = nullptr;
        // With the flag set, the search finds the smallest id above the given one, so the order of
        // ctrls_ does not matter. Asking after brightness gives contrast; asking after the last
        // control gives -EINVAL and ends the walk.
        if (q->id & V4L2_CTRL_FLAG_NEXT_CTRL) {
            const uint32_t after = q->id & ~V4L2_CTRL_FLAG_NEXT_CTRL;
            for (const auto& k : ctrls_)
                if (k.id > after && (!c || k.id < c->id)) c = &k;
        } else {
            c = findCtrl(q->id);
        }
        if (!c) return -EINVAL;
        *q = {};
        q->id = c->id;
        q->type = c->type;
        // "White Balance Temperature, Auto" has 31 characters and fills all but the last of the 32
        // bytes; its terminator is the zero left by clearing the struct.
        copyName(q->name, sizeof q->name, c->name);
        q->minimum = int32_t(c->min);
        q->maximum = int32_t(c->max);
        q->step = int32_t(c->step);
        q->default_value = int32_t(c->def);
        const Ctrl* autoExp = findCtrl(V4L2_CID_EXPOSURE_AUTO);
        if (c->id == V4L2_CID_EXPOSURE_ABSOLUTE && autoExp->value != V4L2_EXPOSURE_MANUAL)
            q->flags |= V4L2_CTRL_FLAG_INACTIVE;
        return 0;
    }
    case VIDIOC_QUERYMENU: {
        auto* m = static_cast<v4l2_querymenu*>(arg);
        // The exposure menu has holes: 0 and 2 fail although the range is 0 to 3, so a client must
        // skip a failing index and go on.
        if (m->id == V4L2_CID_EXPOSURE_AUTO) {
            if (m->index == 1) return copyName(m->name, sizeof m->name, "Manual Mode"), 0;
            if (m->index == 3) return copyName(m->name, sizeof m->name, "Aperture Priority Mode"), 0;
            return -EINVAL;
        }
        if (m->id == V4L2_CID_POWER_LINE_FREQUENCY && m->index <= 2) {
            static const char* names[] = {"Disabled", "50 Hz", "60 Hz"};
            copyName(m->name, sizeof m->name, names[m->index]);
            return 0;
        }
        return -EINVAL;
    }
    case VIDIOC_G_CTRL: {
        auto* c = static_cast<v4l2_control*>(arg);
        const Ctrl* k = findCtrl(c->id);
        if (!k) return -EINVAL;
        c->value = int32_t(k->value);
        return 0;
    }
    case VIDIOC_S_CTRL: {
        auto* c = static_cast<v4l2_control*>(arg);
        Ctrl* k = findCtrl(c->id);
        if (!k) return -EINVAL;
        // The range is tested before the menu holes: for auto exposure 4 gives -ERANGE and 2 gives
        // -EINVAL. The step is not enforced.
        if (c->value < k->min || c->value > k->max) return -ERANGE;
        if (k->id == V4L2_CID_EXPOSURE_AUTO && c->value != 1 && c->value != 3) return -EINVAL;
        k->value = c->value;
        return 0;
    }
    case VIDIOC_ENUMINPUT: {
        auto* in = static_cast<v4l2_input*>(arg);
        if (in->index != 0) return -EINVAL;
        copyName(in->name, sizeof in->name, "Camera 1");
        in->type = V4L2_INPUT_TYPE_CAMERA;
        return 0;
    }
    case VIDIOC_S_INPUT: return *static_cast<int*>(arg) == 0 ? 0 : -EINVAL;
    case VIDIOC_ENUMSTD:
    case VIDIOC_S_STD: return -ENODATA;
    default: return -ENOTTY;
    }
}

void* FakeUvc::mapBuffer(int fd, size_t length, off_t offset)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!fds_.count(fd)) return nullptr;
    const size_t index = size_t(offset) / 0x100000u;
    if (index >= buffers_.size() || length > buffers_[index].size()) return nullptr;
    // The client reads the buffer's own memory, so what VIDIOC_DQBUF copies there is visible
    // without another call.
    return buffers_[index].data();
}

int FakeUvc::unmapBuffer(void*, size_t) { return 0; }

int FakeUvc::waitReadable(int fd, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!fds_.count(fd)) return -EBADF;
    // The wait releases the mutex, letting emitFrame and vanish in, and returns at once if a frame
    // is already pending. A lost device takes precedence over pending frames.
    cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return vanished_ || !pending_.empty(); });
    if (vanished_) return -ENODEV;
    return pending_.empty() ? 0 : 1;
}

std::vector<std::string> FakeUvc::listDirectory(const std::string& dir)
{
    if (dir != "/sys/class/video4linux") return {};
    // The names are unsorted and include a node that is not a video one, so the caller has to
    // filter and order them.
    return {"video1", "video0", "vbi0"};
}

bool FakeUvc::readTextFile(const std::string& path, std::string& out)
{
    if (path == "/sys/class/video4linux/video0/device/../idVendor") return out = "046d\n", true;
    if (path == "/sys/class/video4linux/video0/device/../idProduct") return out = "0825\n", true;
    return false;
}

void FakeUvc::emitFrame(const std::vector<uint8_t>& data)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(data);
    }
    // Notifying after the lock is released lets the woken thread take the mutex straight away.
    cv_.notify_all();
}

void FakeUvc::vanish()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        vanished_ = true;
    }
    cv_.notify_all();
}

int FakeUvc::openCount()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return int(fds_.size());
}

bool FakeUvc::streaming()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return streaming_;
}

long FakeUvc::control(uint32_t id)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const Ctrl* c = findCtrl(id);
    // The value for an unknown id lies outside the range of every control in the table.
    return c ? c->value : -99999;
}

uint32_t FakeUvc::pixelFormat()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return pixelFormat_;
}

int FakeUvc::width()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return width_;
}

int FakeUvc::height()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return height_;
}

std::vector<uint8_t> FakeUvc::jpegLeftRedRightBlue(int w, int h)
{
    // OpenCV stores blue first, so this scalar is blue and the one below is red. The green band is
    // painted last and covers the top quarter of both halves.
    cv::Mat img(h, w, CV_8UC3, cv::Scalar(255, 0, 0));
    img(cv::Rect(0, 0, w / 2, h)).setTo(cv::Scalar(0, 0, 255));
    img(cv::Rect(0, 0, w, h / 4)).setTo(cv::Scalar(0, 255, 0));  // green top band
    std::vector<uint8_t> out;
    cv::imencode(".jpg", img, out, {cv::IMWRITE_JPEG_QUALITY, 95});
    return out;
}

std::vector<uint8_t> FakeUvc::yuyvGrey(int w, int h, uint8_t y)
{
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 2);
    for (size_t i = 0; i < out.size(); i += 2) {
        out[i] = y;
        // Each pixel has a brightness byte followed by a colour byte; 128 is neutral colour, which
        // leaves pure grey.
        out[i + 1] = 128;
    }
    return out;
}

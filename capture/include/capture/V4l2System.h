#pragma once
// The system calls the V4L2 backend makes, behind an interface so that tests can
// run the backend against a scripted device. Results: >= 0 success, -errno failure.

#include "capture/CaptureDevice.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace capture {

class V4l2System {
public:
    virtual ~V4l2System() = default;
    virtual int openDevice(const std::string& path) = 0;  // a descriptor or -errno
    virtual int closeDevice(int fd) = 0;
    virtual int ioctl(int fd, unsigned long request, void* arg) = 0;  // 0 or -errno
    virtual void* mapBuffer(int fd, size_t length, off_t offset) = 0;  // null on failure
    virtual int unmapBuffer(void* addr, size_t length) = 0;
    virtual int waitReadable(int fd, int timeoutMs) = 0;  // 1 ready, 0 timeout, -errno
    virtual std::vector<std::string> listDirectory(const std::string& dir) = 0;
    virtual bool readTextFile(const std::string& path, std::string& out) = 0;
};

// The real calls (open, ioctl, mmap, poll, sysfs).
std::shared_ptr<V4l2System> realV4l2System();

// The V4L2 backend over a system-call layer.
std::shared_ptr<CaptureBackend> makeV4l2Backend(std::shared_ptr<V4l2System> sys);
std::shared_ptr<CaptureBackend> defaultV4l2Backend();

// V4L2 pixel format for a subtype (0 when none), and back (0 when none).
uint32_t v4l2PixelFormatFor(uint32_t subtype);
uint32_t subtypeForV4l2PixelFormat(uint32_t pixelFormat);

// Decodes one V4L2 frame into packed BGR24 bottom-up (`out` resized to w*h*3).
// False when the data cannot be decoded; width/height are updated for MJPG.
bool decodeV4l2Frame(uint32_t pixelFormat, const uint8_t* data, size_t bytes, int& width,
                     int& height, int bytesPerLine, std::vector<uint8_t>& out);

}  // namespace capture

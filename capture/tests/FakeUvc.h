#pragma once
// A scripted UVC camera behind the V4L2 system-call interface: two nodes (video
// capture and metadata), MJPG and YUYV, a size the driver refuses, controls with
// automatic modes, and a device that can vanish mid-stream.

#include "capture/V4l2System.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class FakeUvc : public capture::V4l2System {
public:
    FakeUvc();

    int openDevice(const std::string& path) override;
    int closeDevice(int fd) override;
    int ioctl(int fd, unsigned long request, void* arg) override;
    void* mapBuffer(int fd, size_t length, off_t offset) override;
    int unmapBuffer(void* addr, size_t length) override;
    int waitReadable(int fd, int timeoutMs) override;
    std::vector<std::string> listDirectory(const std::string& dir) override;
    bool readTextFile(const std::string& path, std::string& out) override;

    // Test side.
    void emitFrame(const std::vector<uint8_t>& data);  // the next frame the device captures
    void vanish();
    int openCount();
    bool streaming();
    long control(uint32_t id);
    uint32_t pixelFormat();
    int width();
    int height();

    static std::vector<uint8_t> jpegLeftRedRightBlue(int w, int h);
    static std::vector<uint8_t> yuyvGrey(int w, int h, uint8_t y);

private:
    struct Ctrl {
        uint32_t id;
        uint32_t type;
        const char* name;
        long min, max, step, def, value;
    };
    int handle(int fd, unsigned long request, void* arg);
    Ctrl* findCtrl(uint32_t id);

    std::mutex mutex_;
    std::condition_variable cv_;
    std::map<int, std::string> fds_;
    int nextFd_ = 10;
    bool vanished_ = false;
    bool streaming_ = false;
    uint32_t pixelFormat_;
    int width_ = 640, height_ = 480;
    uint32_t intervalNum_ = 1, intervalDen_ = 30;
    std::vector<std::vector<uint8_t>> buffers_;
    std::set<uint32_t> queued_;
    std::deque<std::vector<uint8_t>> pending_;
    std::vector<Ctrl> ctrls_;
};

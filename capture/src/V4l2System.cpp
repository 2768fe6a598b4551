/*
 * Puts the operating system's file, ioctl, mapping and polling calls behind the V4l2System
 * interface. Calls that return a status turn -1 and errno into a negative errno value, so callers
 * can compare a result with -ENODEV directly. The object keeps no state of its own: descriptors
 * and mappings belong to the caller, who must close and unmap them.
 */
#include "capture/V4l2System.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace capture {

namespace {

class RealV4l2System : public V4l2System {
public:
    int openDevice(const std::string& path) override
    {
        // With O_NONBLOCK, asking for a frame that is not ready fails at once instead of blocking;
        // waitReadable does the waiting. O_CLOEXEC keeps the descriptor out of programs started by
        // this process.
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        return fd >= 0 ? fd : -errno;
    }
    int closeDevice(int fd) override { return ::close(fd) == 0 ? 0 : -errno; }
    int ioctl(int fd, unsigned long request, void* arg) override
    {
        int r;
        // A signal may interrupt the call before it finishes, so it is repeated rather than
        // reported as a failure.
        do {
            r = ::ioctl(fd, request, arg);
        } while (r == -1 && errno == EINTR);
        return r == -1 ? -errno : 0;
    }
    void* mapBuffer(int fd, size_t length, off_t offset) override
    {
        void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, offset);
        return p == MAP_FAILED ? nullptr : p;
    }
    int unmapBuffer(void* addr, size_t length) override { return ::munmap(addr, length) == 0 ? 0 : -errno; }
    int waitReadable(int fd, int timeoutMs) override
    {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, timeoutMs);
        // An interrupted wait counts as a timeout, so 0 can come back before timeoutMs has passed.
        if (r < 0) return errno == EINTR ? 0 : -errno;
        // An error flag together with POLLIN still returns 1, so that waiting data can be fetched
        // first.
        if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLIN)) return -ENODEV;
        return r > 0 ? 1 : 0;
    }
    std::vector<std::string> listDirectory(const std::string& dir) override
    {
        std::vector<std::string> out;
        DIR* d = ::opendir(dir.c_str());
        if (!d) return out;
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") out.push_back(name);
        }
        ::closedir(d);
        return out;
    }
    bool readTextFile(const std::string& path, std::string& out) override
    {
        std::ifstream in(path);
        if (!in) return false;
        std::ostringstream s;
        s << in.rdbuf();
        out = s.str();
        return true;
    }
};

}  // namespace

std::shared_ptr<V4l2System> realV4l2System()
{
    static std::shared_ptr<V4l2System> sys = std::make_shared<RealV4l2System>();
    return sys;
}

}  // namespace capture

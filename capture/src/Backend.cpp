/*
 * Chooses which backend serves a call. An installed backend comes first, then the virtual one if
 * SUITE_CAMERA is exactly "virtual", then V4L2. The environment is read at each call, so nothing
 * is remembered but the installed pointer.
 */
#include "capture/CaptureDevice.h"
#include "capture/V4l2System.h"
#include "capture/VirtualCamera.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace capture {

namespace {

std::mutex& backendMutex()
{
    static std::mutex m;
    return m;
}

// The caller must hold backendMutex().
std::shared_ptr<CaptureBackend>& installed()
{
    static std::shared_ptr<CaptureBackend> b;
    return b;
}

}  // namespace

bool virtualCameraSelected()
{
    const char* v = std::getenv("SUITE_CAMERA");
    return v && std::strcmp(v, "virtual") == 0;
}

std::string unknownCameraSelection()
{
    const char* v = std::getenv("SUITE_CAMERA");
    if (!v || !*v || std::strcmp(v, "virtual") == 0) return {};
    return v;
}

CaptureBackend& activeBackend()
{
    std::lock_guard<std::mutex> lock(backendMutex());
    if (installed()) return *installed();
    return virtualCameraSelected() ? *VirtualCamera::backend() : *defaultV4l2Backend();
}

void setActiveBackend(std::shared_ptr<CaptureBackend> backend)
{
    std::lock_guard<std::mutex> lock(backendMutex());
    // A null pointer brings back the choice by environment.
    installed() = std::move(backend);
}

CaptureBackend& backendForNode(const std::string& node)
{
    // The node's kind outranks the selection: virtual nodes go to the virtual backend, and other
    // nodes never do. The mutex is not held here because activeBackend() locks it and it is not
    // recursive.
    if (isVirtualCameraNode(node)) return *VirtualCamera::backend();
    CaptureBackend& active = activeBackend();
    if (&active == VirtualCamera::backend().get()) return *defaultV4l2Backend();
    return active;
}

}  // namespace capture

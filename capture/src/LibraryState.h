#pragma once
// State shared by every capture manager of the program.

#include "capture/CaptureManager.h"

#include <array>
#include <mutex>
#include <string>
#include <vector>

namespace capture {

struct LibraryState {
    bool consoleLogging = false;
    bool callbackMode = true;
    bool setupHasRun = false;
    std::array<std::string, kMaxDevices> cameraNames;
    std::array<std::string, kMaxDevices> cameraPaths;
    std::array<std::string, kMaxDevices> cameraNodes;
    SizeList supportedSizes[kMaxDevices];
    FormatList formatList;
};

LibraryState& libraryState();

// `text` cut to at most `limit` bytes on a UTF-8 character boundary.
std::string cutText(const std::string& text, size_t limit);

// The one list that listing, counting and opening share.
std::vector<DeviceEntry> listDevices();

}  // namespace capture

/*
 * Builds Windows-style USB device paths, gets the node back out of them, and turns errno values
 * into HRESULT-style codes. The node is the part after the last '#', so makeDevicePath() and
 * nodeFromDevicePath() must keep the same layout.
 */
#include "capture/CaptureDevice.h"
#include "capture/Errors.h"

#include <cstdio>

namespace capture {

int32_t resultFromErrno(int err)
{
    if (err < 0) err = -err;
    if (err == 0) return kOk;
    // Either sign of errno gives the same code: 19 and -19 both become 0x80070013.
    return int32_t(0x80070000u | uint32_t(err & 0xFFFF));
}

std::string makeDevicePath(uint16_t vendorId, uint16_t productId, const std::string& bus,
                           const std::string& node)
{
    char head[40];
    std::snprintf(head, sizeof head, "\\\\?\\usb#vid_%04x&pid_%04x&mi_00#", vendorId, productId);
    std::string path = std::string(head) + bus + "#" + node;
    const size_t limit = 253;
    if (path.size() > limit) {
        size_t cut = limit;
        // Never end inside a UTF-8 sequence: back up over continuation bytes.
        while (cut > 0 && (uint8_t(path[cut]) & 0xC0) == 0x80) --cut;
        path.resize(cut);
    }
    return path;
}

std::string nodeFromDevicePath(const std::string& path)
{
    if (path.rfind("\\\\?\\usb#vid_", 0) != 0) return {};
    const size_t hash = path.rfind('#');
    if (hash == std::string::npos || hash + 1 >= path.size()) return {};
    return path.substr(hash + 1);
}

}  // namespace capture

/*
 * Builds configurations for `count` virtual cameras, numbered from 0 with product ids counting up
 * from 0x5643, and hands the whole list to the capture library at once.
 */
#include "suite_testsupport/Cameras.h"

#include "capture/VirtualCamera.h"

#include <string>
#include <vector>

namespace suite_test {

void configureCameras(int count)
{
    std::vector<capture::VirtualCameraConfig> cameras;
    for (int i = 0; i < count; ++i) {
        capture::VirtualCameraConfig c;
        c.name = "Virtual Camera " + std::to_string(i);
        c.productId = uint16_t(0x5643 + i);
        cameras.push_back(c);
    }
    capture::VirtualCamera::configure(cameras);
}

}  // namespace suite_test

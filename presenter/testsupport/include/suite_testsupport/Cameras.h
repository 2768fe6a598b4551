#pragma once
// The virtual cameras a test lists.

namespace suite_test {

// `count` virtual cameras, "Virtual Camera 0", "Virtual Camera 1", ..., with
// the product ids 0x5643, 0x5644, ...
void configureCameras(int count);

}  // namespace suite_test

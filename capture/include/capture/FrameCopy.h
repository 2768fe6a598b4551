#pragma once
// Copying a BGR24 frame with the capture manager's options.

#include <cstddef>
#include <cstdint>

namespace capture {

// Copies a packed w x h BGR24 frame into `dst` whose rows are `dstStride` bytes
// apart. flipVertical: source row h-1-r goes to target row r; swapRedBlue:
// bytes 0 and 2 of every pixel exchange.
void copyFramePixels(const uint8_t* src, uint8_t* dst, int width, int height, size_t dstStride,
                     bool swapRedBlue, bool flipVertical);

}  // namespace capture

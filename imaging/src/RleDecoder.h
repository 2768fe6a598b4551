#pragma once
// Run-length decoding of 4- and 8-bit DIB pixel data into bottom-up rows.
#include <cstddef>
#include <cstdint>

namespace rle {

enum class Result { Ok, Truncated, Corrupt };

// `dst` holds `height` rows of `rowBytes` bytes (row 0 first), already cleared. Pixels
// that fall right of `width` are dropped; a pixel above the last row, or a delta that
// moves there, is Corrupt; input that ends before the end-of-bitmap code is Truncated.
Result decode8(const uint8_t* src, size_t srcSize, uint8_t* dst, uint32_t rowBytes, uint32_t width,
               uint32_t height);
Result decode4(const uint8_t* src, size_t srcSize, uint8_t* dst, uint32_t rowBytes, uint32_t width,
               uint32_t height);

} // namespace rle

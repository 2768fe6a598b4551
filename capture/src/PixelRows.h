#pragma once
// Row kernels of the frame conversions, with vector paths where the CPU has them.

#include <cstdint>

namespace capture {

enum class RowKernel { Plain, Ssse3, Avx2 };

// The fastest kernel this CPU runs.
RowKernel bestRowKernel();
bool rowKernelAvailable(RowKernel kernel);

// BGR24 -> 32-bit pixels: bytes b, g, r, 0.
void bgrRowToRgb32(const uint8_t* src, uint32_t* dst, int width, RowKernel kernel);
// 32-bit RGB pixels -> grey (11 R + 16 G + 5 B) >> 5.
void rgb32RowToGrey(const uint32_t* src, uint8_t* dst, int width, RowKernel kernel);

}  // namespace capture

// The vector row kernels against the plain loops they replace, on every width
// around the vector steps and on rows read at odd offsets inside padded buffers.
#include "PixelRows.h"

#include <gtest/gtest.h>

#include <QColor>

#include <cstring>
#include <random>
#include <vector>

namespace {

using capture::RowKernel;

// The first byte of each triple lands in the low eight bits and the top byte stays zero, so bytes
// 1, 2, 3 give 0x00030201. The tests compare whole words, so a kernel that sets the top byte
// fails.
void referenceBgrToRgb32(const uint8_t* s, uint32_t* d, int width) {
  for (int x = 0; x < width; ++x, s += 3)
    d[x] = uint32_t(s[0]) | (uint32_t(s[1]) << 8) | (uint32_t(s[2]) << 16);
}

// The weights add up to 32, so the shift by 5 divides by their sum and the fraction is cut, not
// rounded. The top byte of a pixel has no influence.
void referenceGrey(const uint32_t* s, uint8_t* d, int width) {
  for (int x = 0; x < width; ++x)
    d[x] = uint8_t((11 * qRed(s[x]) + 16 * qGreen(s[x]) + 5 * qBlue(s[x])) >> 5);
}

const RowKernel kKernels[] = {RowKernel::Plain, RowKernel::Ssse3, RowKernel::Avx2};
const char* kernelName(RowKernel k) {
  return k == RowKernel::Plain ? "plain" : k == RowKernel::Ssse3 ? "ssse3" : "avx2";
}

std::vector<int> widths() {
  std::vector<int> w;
  for (int i = 1; i <= 80; ++i) w.push_back(i);
  for (int i : {127, 255, 257, 1023, 1919, 1920, 1921}) w.push_back(i);
  return w;
}

TEST(PixelRows, BgrToRgb32MatchesThePlainLoop) {
  std::mt19937 rng(7);
  for (RowKernel k : kKernels) {
    // A kernel reported as unavailable is skipped, so a pass says nothing about it.
    if (!capture::rowKernelAvailable(k)) continue;
    for (int w : widths()) {
      for (int offset : {0, 1, 5}) {  // row start inside a padded buffer
        // The row ends exactly at the buffer's end: a load past it is caught by ASan.
        std::vector<uint8_t> buffer(size_t(offset) + size_t(w) * 3);
        for (auto& b : buffer) b = uint8_t(rng());
        const uint8_t* row = buffer.data() + offset;
        // One extra element with the same marker in both vectors makes a write just past the width
        // show up as a mismatch.
        std::vector<uint32_t> got(size_t(w) + 1, 0xDEADBEEF), want(size_t(w) + 1, 0xDEADBEEF);
        capture::bgrRowToRgb32(row, got.data(), w, k);
        referenceBgrToRgb32(row, want.data(), w);
        ASSERT_EQ(got, want) << kernelName(k) << " width " << w << " offset " << offset;
      }
    }
  }
}

TEST(PixelRows, GreyMatchesThePlainLoop) {
  std::mt19937 rng(11);
  for (RowKernel k : kKernels) {
    if (!capture::rowKernelAvailable(k)) continue;
    for (int w : widths()) {
      std::vector<uint32_t> src(static_cast<size_t>(w));
      for (auto& p : src) p = rng();
      // The extremes: white, pure channels, full alpha.
      const uint32_t extremes[] = {0xFFFFFFFF, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 0};
      // Filled from the row's end backwards, so the extremes fall among the last pixels, where a
      // vector loop has its leftovers. Rows under six pixels take just the first few; width 1 gets
      // white.
      for (size_t i = 0; i < src.size() && i < 6; ++i) src[size_t(w) - 1 - i] = extremes[i];
      std::vector<uint8_t> got(size_t(w) + 1, 0xAB), want(size_t(w) + 1, 0xAB);
      capture::rgb32RowToGrey(src.data(), got.data(), w, k);
      referenceGrey(src.data(), want.data(), w);
      ASSERT_EQ(got, want) << kernelName(k) << " width " << w;
    }
  }
}

TEST(PixelRows, GreyWeights) {
  const uint32_t px[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  // Red is 11 * 255 = 2805, shifted to 87; green 4080 gives 127 and blue 1275 gives 39. These add
  // up to 253, yet white must give 255, so the products have to be summed before the shift.
  const uint8_t want[] = {87, 127, 39, 255};
  for (RowKernel k : kKernels) {
    if (!capture::rowKernelAvailable(k)) continue;
    std::vector<uint32_t> row;
    for (int i = 0; i < 16; ++i) row.insert(row.end(), std::begin(px), std::end(px));  // 64 pixels
    std::vector<uint8_t> out(row.size());
    capture::rgb32RowToGrey(row.data(), out.data(), int(row.size()), k);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], want[i % 4]) << kernelName(k) << " " << i;
  }
}


}  // namespace

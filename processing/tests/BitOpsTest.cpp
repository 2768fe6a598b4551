/*
 * Checks the bit count table and the functions that count leading and trailing zeros against the
 * compiler's builtins.
 */
#include <gtest/gtest.h>

#include <random>

#include "binary/BitOps.h"

using namespace imageproc;

TEST(BitOps, CountTableMatchesPopcount) {
  for (int i = 0; i < 256; ++i) EXPECT_EQ(bitCountTable[i], __builtin_popcount(i)) << i;
}

TEST(BitOps, LeadingAndTrailingZeros) {
  EXPECT_EQ(countLeadingZeros(0), 32);
  EXPECT_EQ(countTrailingZeros(0), 32);
  std::mt19937 rng(7);
  for (int i = 0; i < 2000; ++i) {
    // Words with a random number of low or high zero bits.
    const uint32_t w = static_cast<uint32_t>(rng()) >> (rng() % 32) << (rng() % 32);
    // The builtins are undefined for zero, so that input is skipped here and checked against 32
    // above.
    if (w == 0) continue;
    EXPECT_EQ(countLeadingZeros(w), __builtin_clz(w)) << std::hex << w;
    EXPECT_EQ(countTrailingZeros(w), __builtin_ctz(w)) << std::hex << w;
  }
  for (int b = 0; b < 32; ++b) {
    // A lone bit b has 31 - b zeros above it and b below.
    EXPECT_EQ(countLeadingZeros(1u << b), 31 - b);
    EXPECT_EQ(countTrailingZeros(1u << b), b);
  }
}

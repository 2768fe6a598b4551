/*
 * Holds the lookup tables for bit counts and reversed bytes, filled at compile time by nested
 * macros, and the two zero counters. Both headers are needed here: their extern declarations give
 * the const tables external linkage.
 */
#include "BitOps.h"
#include "PixelPacking.h"

namespace imageproc {

const uint8_t bitCountTable[256] = {
#define B2(n) n, n + 1, n + 1, n + 2
#define B4(n) B2(n), B2(n + 1), B2(n + 1), B2(n + 2)
#define B6(n) B4(n), B4(n + 1), B4(n + 1), B4(n + 2)
    B6(0), B6(1), B6(1), B6(2)
#undef B6
#undef B4
#undef B2
};

// Each level maps two index bits, lowest first, to their mirrored places, hence the order 0, 2, 1,
// 3: index 1 gives 128 and index 2 gives 64.
#define R2(n) n, n + 2 * 64, n + 1 * 64, n + 3 * 64
#define R4(n) R2(n), R2(n + 2 * 16), R2(n + 1 * 16), R2(n + 3 * 16)
#define R6(n) R4(n), R4(n + 2 * 4), R4(n + 1 * 4), R4(n + 3 * 4)
const uint8_t reversedByte[256] = {R6(0), R6(2), R6(1), R6(3)};
#undef R6
#undef R4
#undef R2

// Halves the search range at each step: 0x00010000 adds 8, 4, 2 and 1, giving 15.
int countLeadingZeros(uint32_t word) {
  if (word == 0) return 32;
  int n = 0;
  if ((word & 0xFFFF0000u) == 0) { n += 16; word <<= 16; }
  if ((word & 0xFF000000u) == 0) { n += 8; word <<= 8; }
  if ((word & 0xF0000000u) == 0) { n += 4; word <<= 4; }
  if ((word & 0xC0000000u) == 0) { n += 2; word <<= 2; }
  if ((word & 0x80000000u) == 0) { n += 1; }
  return n;
}

int countTrailingZeros(uint32_t word) {
  if (word == 0) return 32;
  int n = 0;
  if ((word & 0x0000FFFFu) == 0) { n += 16; word >>= 16; }
  if ((word & 0x000000FFu) == 0) { n += 8; word >>= 8; }
  if ((word & 0x0000000Fu) == 0) { n += 4; word >>= 4; }
  if ((word & 0x00000003u) == 0) { n += 2; word >>= 2; }
  if ((word & 0x00000001u) == 0) { n += 1; }
  return n;
}

}  // namespace imageproc

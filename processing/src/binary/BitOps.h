#ifndef IMAGEPROC_BITOPS_H_
#define IMAGEPROC_BITOPS_H_

#include <cstdint>

namespace imageproc {

// Entry i holds the number of set bits of i.
extern const uint8_t bitCountTable[256];

// Zero bits above the highest set bit; 32 for 0.
int countLeadingZeros(uint32_t word);

// Zero bits below the lowest set bit; 32 for 0.
int countTrailingZeros(uint32_t word);

inline int countBits(uint32_t word) {
  return bitCountTable[word & 0xFF] + bitCountTable[(word >> 8) & 0xFF] +
         bitCountTable[(word >> 16) & 0xFF] + bitCountTable[word >> 24];
}

}  // namespace imageproc

#endif

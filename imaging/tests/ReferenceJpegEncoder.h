#pragma once
// Plain, unoptimised baseline encoder written straight from the algorithm:
// bit-by-bit output, category tables, double loops. The optimised encoder must
// give the same bytes.
#include <cstdint>
#include <vector>

std::vector<uint8_t> referenceJpegEncode(int width, int height, const uint8_t* input);

/*
 * Converts single rows of pixels, packed 24-bit to 32-bit and 32-bit to grey, with vector code
 * where the processor has it. Each public conversion passes a running pixel index down a chain:
 * the AVX2 loop takes whole blocks, the SSSE3 loop goes on from there, and the plain loop finishes
 * the row. A vector loop returns the first pixel it has not written, so the steps must run in that
 * order. A kernel the processor lacks is replaced by the plain one before any vector function is
 * entered.
 */
#include "PixelRows.h"

#include "imageproc/GreyPlane.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CAPTURE_HAVE_X86_ROWS 1
#endif

namespace capture {

namespace {

void bgrToRgb32Plain(const uint8_t* s, uint32_t* d, int from, int width) {
  s += 3 * from;
  for (int x = from; x < width; ++x, s += 3)
    d[x] = uint32_t(s[0]) | (uint32_t(s[1]) << 8) | (uint32_t(s[2]) << 16);
}

// The vector loops carry their own weights, so greyLevel must agree with them, or the last pixels
// of a row would differ in shade from the rest.
void rgb32ToGreyPlain(const uint32_t* s, uint8_t* d, int from, int width) {
  for (int x = from; x < width; ++x) d[x] = uint8_t(imageproc::greyLevel(s[x]));
}

#ifdef CAPTURE_HAVE_X86_ROWS

// Four pixels per 16-byte load; a load may not reach past the row's last byte,
// so it needs 3 * x + 16 <= 3 * width.
__attribute__((target("ssse3"))) int bgrToRgb32Ssse3(const uint8_t* s, uint32_t* d, int x,
                                                      int width) {
  // A mask byte with its top bit set makes the shuffle write 0, which clears the fourth byte of
  // each pixel.
  const __m128i mask = _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  // Only 12 of the 16 loaded bytes are used. At width 8 the loop converts four pixels, stops at x
  // = 4 because 28 > 24, and leaves four to the plain loop.
  for (; 3 * x + 16 <= 3 * width; x += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_shuffle_epi8(v, mask));
  }
  return x;
}

// Eight pixels per 32-byte load: dwords 3..6 move to the upper lane so that
// each lane holds four whole pixels.
__attribute__((target("avx2"))) int bgrToRgb32Avx2(const uint8_t* s, uint32_t* d, int width) {
  // Dword 3 is taken twice because pixel 4 begins at byte 12, its first byte. The byte shuffle
  // cannot cross lanes, so this permute has to come before it.
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
  const __m256i mask =
      _mm256_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128,  //
                       0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  int x = 0;
  // The second load ends at byte 56, hence the bound. At width 32 this loop stops at 16, the next
  // one at 24, SSSE3 at 28, and the plain loop writes the last four.
  for (; 3 * x + 56 <= 3 * width; x += 16) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 3 * x));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 3 * x + 24));
    a = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(a, lanes), mask);
    b = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(b, lanes), mask);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), a);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x + 8), b);
  }
  for (; 3 * x + 32 <= 3 * width; x += 8) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 3 * x));
    a = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(a, lanes), mask);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), a);
  }
  return x;
}

// Grey of 16 pixels: per pixel 5 b + 16 g and 11 r + 0 a (maddubs), the pair
// summed (hadd), shifted and packed. Sums stay below 8161, so no saturation.
__attribute__((target("ssse3"))) int rgb32ToGreySsse3(const uint32_t* s, uint8_t* d, int x,
                                                       int width) {
  // In memory the weights are 5, 16, 11, 0. maddubs reads its first operand as unsigned and its
  // second as signed, so the pixels must come first; swapped, a colour byte above 127 would count
  // as negative.
  const __m128i weights = _mm_set1_epi32(0x000B1005);
  for (; x + 16 <= width; x += 16) {
    const __m128i* p = reinterpret_cast<const __m128i*>(s + x);
    const __m128i a = _mm_maddubs_epi16(_mm_loadu_si128(p), weights);
    const __m128i b = _mm_maddubs_epi16(_mm_loadu_si128(p + 1), weights);
    const __m128i c = _mm_maddubs_epi16(_mm_loadu_si128(p + 2), weights);
    const __m128i e = _mm_maddubs_epi16(_mm_loadu_si128(p + 3), weights);
    const __m128i lo = _mm_srli_epi16(_mm_hadd_epi16(a, b), 5);
    const __m128i hi = _mm_srli_epi16(_mm_hadd_epi16(c, e), 5);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
  }
  return x;
}

// The same on 32 pixels; the packs work per lane, so a final dword permute
// puts the four-pixel groups back in order.
__attribute__((target("avx2"))) int rgb32ToGreyAvx2(const uint32_t* s, uint8_t* d, int width) {
  const __m256i weights = _mm256_set1_epi32(0x000B1005);
  // Before the permute the lower lane holds the first four pixels of a, b, c and e, and the upper
  // lane their last four.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int x = 0;
  for (; x + 32 <= width; x += 32) {
    const __m256i* p = reinterpret_cast<const __m256i*>(s + x);
    const __m256i a = _mm256_maddubs_epi16(_mm256_loadu_si256(p), weights);
    const __m256i b = _mm256_maddubs_epi16(_mm256_loadu_si256(p + 1), weights);
    const __m256i c = _mm256_maddubs_epi16(_mm256_loadu_si256(p + 2), weights);
    const __m256i e = _mm256_maddubs_epi16(_mm256_loadu_si256(p + 3), weights);
    const __m256i lo = _mm256_srli_epi16(_mm256_hadd_epi16(a, b), 5);
    const __m256i hi = _mm256_srli_epi16(_mm256_hadd_epi16(c, e), 5);
    const __m256i packed = _mm256_packus_epi16(lo, hi);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x),
                        _mm256_permutevar8x32_epi32(packed, order));
  }
  return x;
}

#endif

}  // namespace

bool rowKernelAvailable(RowKernel kernel) {
  switch (kernel) {
    case RowKernel::Plain: return true;
#ifdef CAPTURE_HAVE_X86_ROWS
    case RowKernel::Ssse3: {
      static const bool yes = __builtin_cpu_supports("ssse3");
      return yes;
    }
    case RowKernel::Avx2: {
      static const bool yes = __builtin_cpu_supports("avx2");
      return yes;
    }
#endif
    // Builds without the x86 code end here for both vector kernels, so the conversions fall back
    // to the plain loop.
    default: return false;
  }
}

RowKernel bestRowKernel() {
  static const RowKernel best = rowKernelAvailable(RowKernel::Avx2)    ? RowKernel::Avx2
                                : rowKernelAvailable(RowKernel::Ssse3) ? RowKernel::Ssse3
                                                                       : RowKernel::Plain;
  return best;
}

void bgrRowToRgb32(const uint8_t* src, uint32_t* dst, int width, RowKernel kernel) {
  if (!rowKernelAvailable(kernel)) kernel = RowKernel::Plain;
  int x = 0;
#ifdef CAPTURE_HAVE_X86_ROWS
  if (kernel == RowKernel::Avx2) x = bgrToRgb32Avx2(src, dst, width);
  if (kernel != RowKernel::Plain) x = bgrToRgb32Ssse3(src, dst, x, width);
#endif
  bgrToRgb32Plain(src, dst, x, width);
}

void rgb32RowToGrey(const uint32_t* src, uint8_t* dst, int width, RowKernel kernel) {
  if (!rowKernelAvailable(kernel)) kernel = RowKernel::Plain;
  int x = 0;
#ifdef CAPTURE_HAVE_X86_ROWS
  if (kernel == RowKernel::Avx2) x = rgb32ToGreyAvx2(src, dst, width);
  // At width 50 AVX2 converts 32 pixels, this call 16 and the plain loop 2.
  if (kernel != RowKernel::Plain) x = rgb32ToGreySsse3(src, dst, x, width);
#endif
  rgb32ToGreyPlain(src, dst, x, width);
}

}  // namespace capture

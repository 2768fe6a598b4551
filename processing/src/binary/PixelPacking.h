// Internal: packing per-pixel decisions into BinaryImage words.
#ifndef IMAGEPROC_PIXELPACKING_H_
#define IMAGEPROC_PIXELPACKING_H_

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace imageproc {

// Bit order of a byte reversed.
extern const uint8_t reversedByte[256];

// Turns "bit i = pixel i" of a 16-pixel group into "bit 15 - i = pixel i".
inline uint32_t mirror16(uint32_t m) {
  return (uint32_t(reversedByte[m & 0xFF]) << 8) | reversedByte[(m >> 8) & 0xFF];
}

// Packs isBlack(0 .. width - 1) (each 0 or 1) into words, leftmost pixel in
// the most significant bit; the padding bits of the last word are 0.
template <typename IsBlack>
inline void packPixels(int width, uint32_t* out, IsBlack isBlack) {
  int x = 0;
  for (; x + 32 <= width; x += 32) {
    uint32_t w = 0;
    for (int j = 0; j < 32; ++j) w = (w << 1) | isBlack(x + j);
    *out++ = w;
  }
  if (x < width) {
    uint32_t w = 0;
    const int n = width - x;
    for (int j = 0; j < n; ++j) w = (w << 1) | isBlack(x + j);
    *out = w << (32 - n);
  }
}

// Per-byte decision table; notes when it is "byte < cut".
class ByteClassifier {
 public:
  explicit ByteClassifier(const uint8_t black[256]) {
    int c = 0;
    while (c < 256 && black[c]) ++c;
    bool prefix = true;
    for (int i = c; i < 256; ++i) prefix = prefix && !black[i];
    for (int i = 0; i < 256; ++i) m_black[i] = black[i];
    m_cut = prefix ? c : -1;
  }
  uint32_t operator()(uint8_t v) const { return m_black[v]; }
  int cut() const { return m_cut; }  // -1 when not a prefix table

 private:
  uint8_t m_black[256];
  int m_cut;
};

inline void packBytes(const uint8_t* row, int width, const ByteClassifier& cls, uint32_t* out) {
  int x = 0;
#if defined(__SSE2__)
  const int cut = cls.cut();
  if (cut == 0 || cut == 256) {
    const uint32_t all = cut == 256 ? ~uint32_t(0) : 0;
    for (; x + 32 <= width; x += 32) *out++ = all;
  } else if (cut > 0) {
    const __m128i lim = _mm_set1_epi8(static_cast<char>(cut - 1));
    for (; x + 32 <= width; x += 32) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 16));
      const uint32_t ma = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(a, lim), a));
      const uint32_t mb = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(b, lim), b));
      *out++ = (mirror16(ma) << 16) | mirror16(mb);
    }
  }
#endif
  packPixels(width - x, out, [row, x, &cls](int i) { return cls(row[x + i]); });
}

// RGB32 / ARGB32 pixels: black when 11R + 16G + 5B < 32 t, t in 0..256.
inline void packRgb32(const uint32_t* row, int width, int t, uint32_t* out) {
  int x = 0;
  const int t32 = 32 * t;
#if defined(__SSE2__)
  const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
  const __m128i kBR = _mm_set1_epi32((11 << 16) | 5);
  const __m128i kG = _mm_set1_epi32(16);
  const __m128i lim = _mm_set1_epi32(t32);
  auto four = [&](const uint32_t* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i br = _mm_and_si128(v, lowBytes);
    const __m128i ga = _mm_and_si128(_mm_srli_epi32(v, 8), lowBytes);
    const __m128i s = _mm_add_epi32(_mm_madd_epi16(br, kBR), _mm_madd_epi16(ga, kG));
    return _mm_cmplt_epi32(s, lim);
  };
  auto sixteen = [&](const uint32_t* p) -> uint32_t {
    const __m128i a = _mm_packs_epi32(four(p), four(p + 4));
    const __m128i b = _mm_packs_epi32(four(p + 8), four(p + 12));
    return mirror16(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
  };
  for (; x + 32 <= width; x += 32) {
    *out++ = (sixteen(row + x) << 16) | sixteen(row + x + 16);
  }
#endif
  const uint32_t* r = row + x;
  packPixels(width - x, out, [r, t32](int i) -> uint32_t {
    const uint32_t p = r[i];
    return int(11 * ((p >> 16) & 0xFF) + 16 * ((p >> 8) & 0xFF) + 5 * (p & 0xFF)) < t32 ? 1 : 0;
  });
}

}  // namespace imageproc

#endif

/*
 * Smooths a grey picture with a 101-tap Gaussian in two passes and uses the result to correct
 * uneven lighting. Each row is first summed horizontally into floats, then those rows are summed
 * vertically and scaled back to bytes. Both passes share one summing routine, which takes one
 * input pointer per tap and picks AVX2 or plain code at run time.
 */
#include "quiz/LightingGaussian.h"

#include <capture/PageOutline.h>

#include <opencv2/core/core_c.h>

#include <algorithm>
#include <vector>

#include <immintrin.h>

namespace quiz {

namespace {

constexpr int kRadius = kLightingKernel / 2;

// OpenCV's fixed-point weights for 101 taps at sigma 0.3 * (50 - 1) + 0.8.
constexpr std::array<uint8_t, kLightingKernel> kWeights = {
    0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 2, 1, 2,
    1, 2, 3, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 5, 6, 6, 7, 6, 7, 6, 7,
    6, 7, 6, 7, 6, 7, 6, 6, 5, 6, 5, 5, 5, 5, 4, 4, 4, 4, 3, 3, 3, 3, 2, 3, 2,
    1, 2, 1, 2, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
    0};

struct Tap {
  int offset;  // 0..100 from the window's first pixel
  float weight;
};

// Zero weights are dropped once, leaving 73 of the 101 taps to add for each pixel.
const std::vector<Tap>& taps() {
  static const std::vector<Tap> list = [] {
    std::vector<Tap> t;
    for (int i = 0; i < kLightingKernel; ++i)
      if (kWeights[size_t(i)] != 0) t.push_back({i, float(kWeights[size_t(i)])});
    return t;
  }();
  return list;
}

// out[x] = sum over taps of w * in[x + offset], x < n; `in` holds n + 100 values.
void sumTapsPlain(const float* const* in, float* out, int n) {
  const std::vector<Tap>& t = taps();
  for (int x = 0; x < n; ++x) {
    float s = 0.0f;
    for (const Tap& tap : t) s += tap.weight * in[tap.offset][x];
    out[x] = s;
  }
}

// Call this only after hasAvx2 says yes: the attribute lets the compiler use these instructions
// whatever the build's baseline.
__attribute__((target("avx2,fma"))) void sumTapsAvx2(const float* const* in, float* out,
                                                      int n) {
  const std::vector<Tap>& t = taps();
  int x = 0;
  // Blocks of 32 come first, then 8, then single values: n = 77 takes two blocks of 32, one of 8
  // and leaves 5 for the plain loop.
  for (; x + 32 <= n; x += 32) {
    __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
    for (const Tap& tap : t) {
      const float* p = in[tap.offset] + x;
      const __m256 w = _mm256_set1_ps(tap.weight);
      a0 = _mm256_fmadd_ps(w, _mm256_loadu_ps(p), a0);
      a1 = _mm256_fmadd_ps(w, _mm256_loadu_ps(p + 8), a1);
      a2 = _mm256_fmadd_ps(w, _mm256_loadu_ps(p + 16), a2);
      a3 = _mm256_fmadd_ps(w, _mm256_loadu_ps(p + 24), a3);
    }
    _mm256_storeu_ps(out + x, a0);
    _mm256_storeu_ps(out + x + 8, a1);
    _mm256_storeu_ps(out + x + 16, a2);
    _mm256_storeu_ps(out + x + 24, a3);
  }
  for (; x + 8 <= n; x += 8) {
    __m256 a = _mm256_setzero_ps();
    for (const Tap& tap : t) a = _mm256_fmadd_ps(_mm256_set1_ps(tap.weight), _mm256_loadu_ps(in[tap.offset] + x), a);
    _mm256_storeu_ps(out + x, a);
  }
  if (x < n) {
    std::vector<const float*> rest(static_cast<size_t>(kLightingKernel));
    // sumTapsPlain counts from 0, so each pointer is moved past the x values already done.
    for (int i = 0; i < kLightingKernel; ++i) rest[size_t(i)] = in[i] + x;
    sumTapsPlain(rest.data(), out + x, n - x);
  }
}

bool hasAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return yes;
}

// The sums are taken over 101 input rows (vertical pass: row pointers, one
// per tap) or over one row seen at 101 shifts (horizontal pass).
void sumTaps(const float* const* in, float* out, int n) {
  if (hasAvx2()) sumTapsAvx2(in, out, n);
  else sumTapsPlain(in, out, n);
}

}  // namespace

const std::array<uint8_t, kLightingKernel>& lightingKernelWeights() { return kWeights; }

cv::Mat lightingGaussian(const cv::Mat& grey) {
  if (grey.empty() || grey.type() != CV_8UC1) return cv::Mat();
  const int w = grey.cols, h = grey.rows;
  cv::Mat rows(h, w, CV_32F);  // horizontal sums, exact integers up to 255 * 256
  cv::parallel_for_(cv::Range(0, h), [&](const cv::Range& r) {
    std::vector<float> line(static_cast<size_t>(w + 2 * kRadius));
    std::vector<const float*> shifted(static_cast<size_t>(kLightingKernel));
    for (int i = 0; i < kLightingKernel; ++i) shifted[size_t(i)] = line.data() + i;
    for (int y = r.start; y < r.end; ++y) {
      const uchar* s = grey.ptr<uchar>(y);
      // Edge pixels are repeated 50 times on each side, so line[x + 50] is s[x] and the window
      // stays centred on x.
      for (int i = 0; i < w + 2 * kRadius; ++i) line[size_t(i)] = s[std::clamp(i - kRadius, 0, w - 1)];
      sumTaps(shifted.data(), rows.ptr<float>(y), w);
    }
  });
  cv::Mat out(h, w, CV_8UC1);
  // This pass must wait for the first to finish, as a window reaches up to 50 rows beyond its own
  // range.
  cv::parallel_for_(cv::Range(0, h), [&](const cv::Range& r) {
    std::vector<const float*> window(static_cast<size_t>(kLightingKernel));
    std::vector<float> sums(static_cast<size_t>(w));
    for (int y = r.start; y < r.end; ++y) {
      for (int i = 0; i < kLightingKernel; ++i)
        window[size_t(i)] = rows.ptr<float>(std::clamp(y + i - kRadius, 0, h - 1));
      sumTaps(window.data(), sums.data(), w);
      uchar* d = out.ptr<uchar>(y);
      // The largest sum, 255 * 65536 = 16711680, is below 2^24 and so still exact in a float,
      // whatever the order of adding. The 32768 rounds to nearest: a flat area of 100 sums to
      // 6553600 and comes back as 100.
      for (int x = 0; x < w; ++x) d[x] = uchar(std::min(255, (int(sums[size_t(x)]) + 32768) >> 16));
    }
  });
  return out;
}

bool correctLightingGaussian(cv::Mat& grey) {
  if (grey.empty() || grey.type() != CV_8UC1) return false;
  const cv::Mat smooth = lightingGaussian(grey);
  // Both headers only point at the pixels, so smooth must outlive the blend.
  IplImage picture = cvIplImage(grey);
  const IplImage smoothed = cvIplImage(smooth);
  return capture::blendUnevenLighting(&picture, &smoothed);
}

}  // namespace quiz

#pragma once
// Page outline of a camera frame, lighting correction and exposure stepping.

#include <opencv2/core/types_c.h>

#include <cstdint>

class RasterImage;

namespace capture {

// Frames above this many pixels are scaled before the outline search.
constexpr int kOutlineMaxPixels = 1024 * 768;

// Size the outline search works at: frames above kOutlineMaxPixels scaled to
// fit 1024 x 768 (landscape) or 768 x 1024 (otherwise), keeping their aspect
// ratio (4:3 frames: exactly 1024 x 768), other frames as they are.
void outlineWorkingSize(int width, int height, int* outWidth, int* outHeight);

struct PageOutline {
  int corners[8] = {};  // x0, y0, ... x3, y3 in frame pixels, y from the top
  float angle = 0.0f;   // rectangle angle in [-90, 0)
  double brightness = 0.0;  // mean grey inside the outline's box (working size)
};

// Largest outer contour of the thresholded frame, when it is page-shaped
// (PageQuad.h); otherwise the paper steps. Corners: the minimum-area
// rectangle's for a page seen square-on, the page's own four for a keystone,
// in cyclic order starting with the corner of smallest x * y counted in the
// picture's stored (bottom-up) rows. False for an empty frame or when no page
// is found (the whole frame, a pattern, a page under a hand).
bool detectPageOutline(const RasterImage& frame, PageOutline* outline);
bool detectPageOutline(const RasterImage& frame, int corners[8], float* angle);

enum class LightingSmoothing { Median1 = 1, Gaussian101 = 2 };

// Evens out the lighting of an 8-bit one-channel image in place:
// v = p + (127 - s) * 0.7f with s the smoothed image (median of aperture 1, i.e.
// the image itself, or a 101 x 101 Gaussian); v outside 0..255 becomes 128.
// False (image unchanged) for a wrong image or smoothing kind.
bool correctUnevenLighting(IplImage* image, int smoothing = int(LightingSmoothing::Gaussian101));

// The blend step alone, against a given smoothed image of the same size.
bool blendUnevenLighting(IplImage* image, const IplImage* smoothed);

// Automatic exposure: one step toward the target brightness.
struct ExposureState {
  int target = 128;
  double measured = 0.0;
  long minimum = 0;
  long maximum = 0;
  long current = 0;
  int64_t lastChangeMs = -1;  // none yet
  bool settled = false;
};

// At most once per 3000 ms: below target - 30 and under the maximum -> +1,
// above target + 45 and over the minimum -> -1, otherwise settled. Returns the
// change made to `current` (0 when none) and updates the state.
int stepAutoExposure(ExposureState& state, int64_t nowMs);

}  // namespace capture

/*
 * Finds a sheet of paper in a frame and gives its corners, tilt and brightness, and also evens out
 * lighting and steps exposure. The frame is turned into a small grey picture, its largest contour
 * is tested by pageQuadOfContour, and findPageQuadOnDesk is tried when that test fails. The
 * corners found are then scaled back to frame pixels and flipped from bottom-up to top-down rows.
 * Lighting correction works in place on an 8-bit grey image and is independent of the search. The
 * exposure step keeps its state in a struct owned by the caller.
 */
#include "capture/PageOutline.h"

#include "capture/OutlineBox.h"
#include "capture/PageQuad.h"
#include "capture/RasterImageIplBridge.h"

#include <imaging/RasterImage.h>

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>
#include <opencv2/imgproc/imgproc_c.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace capture {

void outlineWorkingSize(int width, int height, int* outWidth, int* outHeight) {
  int w = width;
  int h = height;
  if (int64_t(width) * height > kOutlineMaxPixels) {
    // Fit into 1024 x 768 (landscape) or 768 x 1024, one scale for both axes so
    // that angles and corners keep the frame's geometry.
    const int64_t boxW = width > height ? 1024 : 768;
    const int64_t boxH = width > height ? 768 : 1024;
    // Compares the aspect ratios by cross-multiplying, so no division rounds the choice. 3000 x
    // 2000 gives 2304000 >= 2048000: the width is the tighter side and becomes 1024.
    if (int64_t(width) * boxH >= int64_t(height) * boxW) {
      w = int(boxW);
      // Doubling both terms and adding the divisor rounds to nearest: 3000 x 2000 gives 4099000 /
      // 6000 = 683, where plain division would give 682.
      h = int((int64_t(height) * boxW * 2 + width) / (int64_t(width) * 2));
    } else {
      h = int(boxH);
      w = int((int64_t(width) * boxH * 2 + height) / (int64_t(height) * 2));
    }
    // A very long, thin frame can round its short side to 0, which cv::resize rejects.
    w = std::max(w, 1);
    h = std::max(h, 1);
  }
  *outWidth = w;
  *outHeight = h;
}

namespace {

// The frame as an 8-bit grey Mat of the working size, rows as stored (bottom-up).
bool workingGrey(const RasterImage& frame, int sw, int sh, cv::Mat& grey) {
  cv::Mat colour;
  IplImage* converted = nullptr;
  if (frame.bitsPerPixel() == 24) {
    // Wraps the frame's own pixels without a copy, so nothing below may write into colour on this
    // path.
    colour = cv::Mat(frame.height(), frame.width(), CV_8UC3, frame.pixelBits(0),
                     size_t(frame.rowBytes()));
  } else {
    RasterImageIplBridge bridge;
    if (!bridge.toIplImage(frame, &converted)) return false;
    colour = cv::cvarrToMat(converted);
    if (converted->origin == IPL_ORIGIN_TL) cv::flip(colour, colour, 0);  // back to stored order
    if (colour.depth() != CV_8U) colour.convertTo(colour, CV_8U, 1.0 / 256.0);
  }
  cv::Mat scaled;
  if (sw != colour.cols || sh != colour.rows)
    cv::resize(colour, scaled, cv::Size(sw, sh), 0, 0, cv::INTER_AREA);
  else
    scaled = colour;
  if (scaled.channels() == 3)
    cv::cvtColor(scaled, grey, cv::COLOR_BGR2GRAY);
  else
    grey = scaled.clone();
  // Only now may the image go: colour, and scaled when no resize was needed, can still point into
  // its pixels, while grey has its own by cvtColor or clone.
  if (converted) cvReleaseImage(&converted);
  return true;
}

// Narrower working pictures are searched enlarged to at least this width.
constexpr int kOutlineMinWidth = 320;

// Left and top come from corners 0 and 3, right and bottom from 1 and 2, so the result depends on
// the corner order the caller has set.
double meanInsideBox(const cv::Mat& grey, const int c[8]) {
  const int x0 = std::min(c[0], c[6]);
  const int y0 = std::min(c[1], c[7]);
  const int x1 = std::max(c[2], c[4]);
  const int y1 = std::max(c[3], c[5]);
  const int left = std::clamp(x0, 0, grey.cols - 1);
  const int top = std::clamp(y0, 0, grey.rows - 1);
  int w = std::max(x1 - left, 1);
  int h = std::max(y1 - top, 1);
  w = std::min(w, grey.cols - 1 - left);
  h = std::min(h, grey.rows - 1 - top);
  // A box starting in the last column or row has no extent left after the limits above; one pixel
  // at the clamped corner still gives a mean.
  if (w < 1 || h < 1) return cv::mean(grey(cv::Rect(left, top, 1, 1)))[0];
  return cv::mean(grey(cv::Rect(left, top, w, h)))[0];
}

}  // namespace

bool detectPageOutline(const RasterImage& frame, PageOutline* outline) {
  if (!outline || !frame.hasPixels() || frame.width() < 1 || frame.height() < 1) return false;
  const int fw = frame.width();
  const int fh = frame.height();
  int sw = 0;
  int sh = 0;
  outlineWorkingSize(fw, fh, &sw, &sh);

  cv::Mat grey;
  if (!workingGrey(frame, sw, sh, grey)) return false;
  // A small picture (a thumbnail-sized preview) is searched enlarged: the
  // page's shape checks need its edges longer than a few pixels.
  if (grey.cols < kOutlineMinWidth) {
    // Rounds up to a whole factor: a width of 100 gives 419 / 100 = 4, so 400 columns.
    const int factor = (kOutlineMinWidth + grey.cols - 1) / grey.cols;
    cv::Mat larger;
    cv::resize(grey, larger, cv::Size(grey.cols * factor, grey.rows * factor), 0, 0, cv::INTER_LINEAR);
    grey = larger;
    // The corners found below are in enlarged pixels, so the scaling back to the frame must divide
    // by these sizes.
    sw = grey.cols;
    sh = grey.rows;
  }
  // Only a page counts: the whole frame, a desk pattern or a page under a
  // hand is no outline. Where the threshold finds none (a light desk), the
  // paper steps on the grey picture.
  std::vector<cv::Point> contour;
  if (!largestOutlineContour(grey, &contour)) return false;
  PageQuad quad;
  if (!pageQuadOfContour(contour, grey.size(), &quad)) {
    // Three equal channels make paperMap return the grey itself (2v - v), so its threshold step
    // works on brightness alone.
    cv::Mat bgr;
    cv::cvtColor(grey, bgr, cv::COLOR_GRAY2BGR);
    if (!findPageQuadOnDesk(bgr, &quad)) return false;
  }
  const cv::RotatedRect box = quad.box;
  int rotated[8];
  roundedBoxCorners(box, rotated);
  startAtSmallestProduct(rotated);
  // Measured before a keystone's corners replace the box's, so brightness refers to the fitted box
  // for both kinds of outline.
  outline->brightness = meanInsideBox(grey, rotated);
  if (!quad.rectangular) {
    // A keystone: its own four corners.
    for (int i = 0; i < 4; ++i) {
      rotated[2 * i] = cvRound(quad.corners[size_t(i)].x);
      rotated[2 * i + 1] = cvRound(quad.corners[size_t(i)].y);
    }
    startAtSmallestProduct(rotated);
  }
  for (int i = 0; i < 4; ++i) {
    // With fh 3000 and sh 768, a stored y of 192 scales to 750 and comes out as 2250 from the top.
    // The 64-bit product keeps large frames from overflowing.
    outline->corners[2 * i] = int(int64_t(rotated[2 * i]) * fw / sw);
    outline->corners[2 * i + 1] = fh - int(int64_t(fh) * rotated[2 * i + 1] / sh);
  }
  outline->angle = box.angle;
  return true;
}

// Corners and angle are written only on success; angle may be null.
bool detectPageOutline(const RasterImage& frame, int corners[8], float* angle) {
  if (!corners) return false;
  PageOutline outline;
  if (!detectPageOutline(frame, &outline)) return false;
  std::copy(outline.corners, outline.corners + 8, corners);
  if (angle) *angle = outline.angle;
  return true;
}

namespace {

bool isGrey8(const IplImage* image) {
  return image && image->depth == IPL_DEPTH_8U && image->nChannels == 1 && image->imageData &&
         image->width > 0 && image->height > 0;
}

}  // namespace

bool blendUnevenLighting(IplImage* image, const IplImage* smoothed) {
  if (!isGrey8(image) || !isGrey8(smoothed) || smoothed->width != image->width ||
      smoothed->height != image->height)
    return false;
  // The float value lies just under 0.7, and the cast to int below truncates: p 100 with s 117
  // gives 106, where a double 0.7 would give 107.
  const double gain = double(0.7f);
  for (int y = 0; y < image->height; ++y) {
    uchar* p = reinterpret_cast<uchar*>(image->imageData + size_t(y) * image->widthStep);
    const uchar* s =
        reinterpret_cast<const uchar*>(smoothed->imageData + size_t(y) * smoothed->widthStep);
    for (int x = 0; x < image->width; ++x) {
      const int v = int(double(p[x]) + (127.0 - double(s[x])) * gain);
      // Results out of range become mid grey, not the nearest limit: p 250 with s 100 gives 268,
      // stored as 128.
      p[x] = (v < 0 || v > 255) ? 128 : uchar(v);
    }
  }
  return true;
}

bool correctUnevenLighting(IplImage* image, int smoothing) {
  if (!isGrey8(image)) return false;
  if (smoothing != int(LightingSmoothing::Median1) &&
      smoothing != int(LightingSmoothing::Gaussian101))
    return false;
  // The blend overwrites image, so the smoothed values need their own buffer. Left unsmoothed for
  // Median1, it pulls each pixel towards 127: 27 becomes 96 and 227 becomes 157.
  IplImage* smoothed = cvCloneImage(image);
  if (!smoothed) return false;
  if (smoothing == int(LightingSmoothing::Gaussian101))
    cvSmooth(image, smoothed, CV_GAUSSIAN, 101, 101);
  // A median of aperture 1 is the image itself.
  const bool ok = blendUnevenLighting(image, smoothed);
  cvReleaseImage(&smoothed);
  return ok;
}

int stepAutoExposure(ExposureState& state, int64_t nowMs) {
  // lastChangeMs is also set when nothing changes, so this spaces evaluations, not just changes,
  // 3000 ms apart. A negative value lets the first call through.
  if (state.lastChangeMs >= 0 && nowMs - state.lastChangeMs < 3000) return 0;
  int change = 0;
  // The dead band is lopsided: with a target of 120, exposure rises below 90 and falls above 165.
  if (state.measured < state.target - 30 && state.current < state.maximum) {
    change = 1;
  } else if (state.measured > state.target + 45 && state.current > state.minimum) {
    change = -1;
  } else {
    // Also reached when the level is already at its limit, so settled can be true with the
    // measurement still outside the band.
    state.settled = true;
  }
  if (change != 0) {
    state.current += change;
    state.settled = false;
  }
  state.lastChangeMs = nowMs;
  return change;
}

}  // namespace capture

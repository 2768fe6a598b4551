#pragma once
// Pictures of the virtual camera's synthetic scene (BGR, top-down).

#include "capture/VirtualScene.h"

#include <opencv2/core.hpp>

namespace capture {

// The desk alone, in the scene's texture and colour.
cv::Mat renderVirtualDesk(const VirtualScene& scene, int width, int height);

// Darkens the picture away from the scene's light point.
void lightUnevenly(cv::Mat& bgr, const VirtualScene& scene);

// Gaussian sensor noise of `sigma` levels, the same for the same seed and
// frame, different from frame to frame.
void addSensorNoise(cv::Mat& bgr, double sigma, uint64_t seed, long number);

// A hand with its shadow: palm centre (x, y), palm width `size`; the arm
// runs down out of the picture.
void drawVirtualHand(cv::Mat& bgr, double x, double y, double size);

// Frame `number` of the scene without noise: desk, page (when present), light.
cv::Mat renderVirtualScene(const VirtualScene& scene, double defaultAngle, int width, int height, long number);
// The same into `img`, which keeps its memory when the size stays.
void renderVirtualSceneInto(cv::Mat& img, const VirtualScene& scene, double defaultAngle, int width, int height,
                            long number);

}  // namespace capture

#include "capture/MinAreaRect.h"

#include <opencv2/imgproc.hpp>

namespace capture {

cv::RotatedRect toLegacyAngle(const cv::RotatedRect& box) {
  cv::RotatedRect r = box;
  float a = box.angle;
  // Bring any angle into (0, 90] first (the width edge turns by 90 with a swap).
  while (a > 90.0f) {
    a -= 90.0f;
    std::swap(r.size.width, r.size.height);
  }
  while (a <= 0.0f) {
    a += 90.0f;
    std::swap(r.size.width, r.size.height);
  }
  if (a == 90.0f) {
    r.angle = -90.0f;  // same edge direction, opposite sense
  } else {
    r.angle = a - 90.0f;
    std::swap(r.size.width, r.size.height);
  }
  return r;
}

cv::RotatedRect legacyMinAreaRect(const std::vector<cv::Point>& points) {
  return toLegacyAngle(cv::minAreaRect(points));
}

cv::RotatedRect legacyMinAreaRect(const std::vector<cv::Point2f>& points) {
  return toLegacyAngle(cv::minAreaRect(points));
}

}  // namespace capture

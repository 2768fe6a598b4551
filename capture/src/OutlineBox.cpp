/*
 * Finds the largest bright region of a grey picture and describes it by a turned box.
 * largestOutlineBox builds on largestOutlineContour; the last two functions turn a box into
 * whole-pixel corners and choose which comes first.
 */
#include "capture/OutlineBox.h"

#include "capture/MinAreaRect.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace capture {

bool largestOutlineContour(const cv::Mat& grey, std::vector<cv::Point>* contour) {
  if (!contour || grey.empty() || grey.type() != CV_8UC1) return false;
  cv::Mat binary;
  // THRESH_OTSU computes the threshold itself, so 140 is ignored; brighter pixels become 200.
  cv::threshold(grey, binary, 140, 200, cv::THRESH_BINARY | cv::THRESH_OTSU);
  // The empty kernel means 3x3, which removes thin bridges between bright areas.
  cv::erode(binary, binary, cv::Mat());
  std::vector<std::vector<cv::Point>> contours;
  cv::findContours(binary, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  int largest = -1;
  // Starting below zero lets a contour without area still be chosen.
  double largestArea = -1.0;
  for (size_t i = 0; i < contours.size(); ++i) {
    const double area = std::fabs(cv::contourArea(contours[i]));
    if (area > largestArea) {
      largestArea = area;
      largest = int(i);
    }
  }
  if (largest < 0) return false;
  *contour = std::move(contours[size_t(largest)]);
  return true;
}

bool largestOutlineBox(const cv::Mat& grey, cv::RotatedRect* box, double* area) {
  if (!box) return false;
  std::vector<cv::Point> contour;
  if (!largestOutlineContour(grey, &contour)) return false;
  *box = legacyMinAreaRect(contour);
  // The area is that of the contour, not of the box around it.
  if (area) *area = std::fabs(cv::contourArea(contour));
  return true;
}

void roundedBoxCorners(const cv::RotatedRect& box, int corners[8]) {
  cv::Point2f pts[4];
  box.points(pts);
  for (int i = 0; i < 4; ++i) {
    corners[2 * i] = cvRound(pts[i].x);
    corners[2 * i + 1] = cvRound(pts[i].y);
  }
}

// Rotates the list without changing its cyclic order. Products 900, 7600, 1020 and 72 put the
// fourth corner first; ties keep the earlier one.
void startAtSmallestProduct(int corners[8]) {
  int first = 0;
  for (int i = 1; i < 4; ++i)
    if (int64_t(corners[2 * i]) * corners[2 * i + 1] <
        int64_t(corners[2 * first]) * corners[2 * first + 1])
      first = i;
  int rotated[8];
  for (int i = 0; i < 4; ++i) {
    rotated[2 * i] = corners[2 * ((first + i) % 4)];
    rotated[2 * i + 1] = corners[2 * ((first + i) % 4) + 1];
  }
  for (int i = 0; i < 8; ++i) corners[i] = rotated[i];
}

}  // namespace capture

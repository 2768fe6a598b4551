/*
 * Finds bright outlines, turns pictures upright, measures cells and focus, and adjusts contrast
 * for the card reader. An outline search works on a copy 1024 pixels wide and gives corners in the
 * picture's own coordinates plus an angle; uprightRotation makes a turn of that angle, and
 * rotationMatrix the matrix and size for it. The functions share no state, and an empty picture is
 * answered with false, 0 or an empty result, or left alone.
 */
#include "quiz/AnswerCardImaging.h"

#include <capture/MinAreaRect.h>

#include <QDebug>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace quiz {

namespace {

// (11 R + 16 G + 5 B) >> 5 of a BGR or BGRA picture; a grey picture as it is.
cv::Mat greyOf(const cv::Mat& picture) {
  // Shares the caller's pixels, so the result may only be read.
  if (picture.channels() == 1) return picture;
  cv::Mat grey(picture.size(), CV_8UC1);
  const int cn = picture.channels();
  for (int y = 0; y < picture.rows; ++y) {
    const uchar* s = picture.ptr<uchar>(y);
    uchar* d = grey.ptr<uchar>(y);
    // The weights add up to 32, so the shift by 5 keeps the range: white gives 32 * 255 >> 5 =
    // 255.
    for (int x = 0; x < picture.cols; ++x, s += cn)
      d[x] = uchar((11 * s[2] + 16 * s[1] + 5 * s[0]) >> 5);
  }
  return grey;
}

// QImage as a BGRA cv::Mat sharing or holding its pixels.
cv::Mat bgraOf(const QImage& picture, QImage& keep) {
  const QImage::Format f = picture.format();
  keep = (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32)
             ? picture
             : picture.convertToFormat(QImage::Format_RGB32);
  // The Mat does not own its pixels: keep must outlive it, and writing to it would bypass QImage's
  // copy on write.
  return cv::Mat(keep.height(), keep.width(), CV_8UC4, const_cast<uchar*>(keep.constBits()),
                 size_t(keep.bytesPerLine()));
}

}  // namespace

bool findCardOutline(const QImage& picture, QPoint corners[4], float* angle, double threshold) {
  if (picture.isNull() || !corners || !angle) return false;
  QImage keep;
  return findCardOutline(bgraOf(picture, keep), corners, angle, threshold);
}

bool findCardOutline(const cv::Mat& picture, QPoint corners[4], float* angle, double threshold) {
  if (picture.empty() || picture.depth() != CV_8U || !corners || !angle) return false;
  const int w = picture.cols, h = picture.rows;
  if (h / 64 > w) return false;  // would scale to more than 1024 x 65536
  const int sh = std::max(1, cvRound(double(h) * 1024.0 / double(w)));
  cv::Mat small;
  cv::resize(picture, small, cv::Size(1024, sh), 0, 0, cv::INTER_NEAREST);
  cv::Mat bin;
  cv::threshold(greyOf(small), bin, threshold, 255, cv::THRESH_BINARY);
  std::vector<std::vector<cv::Point>> contours;
  cv::findContours(bin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  const int best = largestContour(contours);
  // Corners and angle are written only once an outline is found; straighten relies on this to keep
  // its first corners when the second search fails.
  if (best < 0) return false;
  const cv::RotatedRect box = capture::legacyMinAreaRect(contours[size_t(best)]);
  cv::Point2f pts[4];
  box.points(pts);
  QPoint c[4];
  for (int i = 0; i < 4; ++i) {
    const int x = cvRound(pts[i].x), y = cvRound(pts[i].y);
    // Back to the picture's scale: in a 2048-wide picture x = 512 becomes 1024. The 64-bit
    // products keep large pictures from overflowing.
    c[i] = QPoint(int(int64_t(x) * w / 1024), int(int64_t(y) * h / sh));
  }
  // The corner with the smallest x * y comes first, in an upright box the top left one; the others
  // follow in the box's own order.
  int first = 0;
  for (int i = 1; i < 4; ++i)
    if (int64_t(c[i].x()) * c[i].y() < int64_t(c[first].x()) * c[first].y()) first = i;
  for (int i = 0; i < 4; ++i) corners[i] = c[(first + i) % 4];
  *angle = box.angle;
  return true;
}

int largestContour(const std::vector<std::vector<cv::Point>>& contours) {
  int best = -1;
  double largest = 0.0;
  for (size_t i = 0; i < contours.size(); ++i) {
    const double a = std::fabs(cv::contourArea(contours[i]));
    if (best < 0 || a > largest) {
      best = int(i);
      largest = a;
    }
  }
  return best;
}

int countSetPixels(const cv::Mat& picture, int x0, int y0, int x1, int y1) {
  if (picture.empty()) return 0;
  // x1 and y1 are inclusive while cv::Rect leaves out its second corner, hence the + 1.
  const cv::Rect box = cv::Rect(cv::Point(x0, y0), cv::Point(x1 + 1, y1 + 1)) &
                       cv::Rect(0, 0, picture.cols, picture.rows);
  if (box.empty()) return 0;
  return cv::countNonZero(picture(box));
}

bool isCellFilled(const cv::Mat& picture, int x, int y, int w, int h, double fraction) {
  const int left = x - w / 2, top = y - h / 2;
  const int count = countSetPixels(picture, left, top, left + w - 1, top + h - 1);
  // w * h is the unclipped area, so parts outside the picture count as unset. With fraction 0 a
  // single set pixel fills the cell.
  return count > double(w) * double(h) * fraction;
}

void adjustContrast(const cv::Mat& source, cv::Mat& destination, int level) {
  if (source.empty() || source.depth() != CV_8U) return;
  if (destination.size() != source.size() || destination.type() != source.type())
    destination.create(source.size(), source.type());
  const int cn = source.channels();
  const cv::Scalar means = cv::mean(source);
  cv::Mat lut(1, 256, CV_8UC(cn));
  for (int c = 0; c < cn; ++c)
    for (int p = 0; p < 256; ++p) lut.ptr<uchar>(0)[p * cn + c] = contrastValue(p, means[c], level);
  cv::LUT(source, lut, destination);
}

uchar contrastValue(int p, double mean, int level) {
  double v;
  if (level <= -255) {
    v = mean;
  } else if (level <= 0) {
    v = p + (p - mean) * level / 255.0;
  } else if (level < 255) {
    // Level 128 gives l = 512 - 255 = 257, about doubling the distance from the mean: p = 150 with
    // mean 100 becomes 200. Level 255 would divide by zero and has its own branch.
    const int l = 65025 / (255 - level) - 255;
    v = p + (p - mean) * l / 255.0;
  } else {
    v = p > mean ? 255.0 : 0.0;
  }
  return cv::saturate_cast<uchar>(v);
}

void equalizeContrast(cv::Mat& picture, double clipLimit) {
  if (picture.empty() || picture.depth() != CV_8U) return;
  if (picture.channels() == 1) {
    cv::Ptr<cv::CLAHE> clahe = cv::createCLAHE(40, cv::Size(8, 8));
    clahe->setClipLimit(clipLimit);
    // No tile at all makes OpenCV divide by zero.
    clahe->setTilesGridSize(cv::Size(std::max(1, picture.cols / 100), std::max(1, picture.rows / 100)));
    cv::Mat out;
    clahe->apply(picture, out);
    out.copyTo(picture);
  } else if (picture.channels() == 3) {
    cv::Mat yuv;
    cv::cvtColor(picture, yuv, cv::COLOR_RGB2YUV);
    std::vector<cv::Mat> planes;
    cv::split(yuv, planes);
    cv::Ptr<cv::CLAHE> clahe = cv::createCLAHE(3.0, cv::Size(8, 8));
    cv::Mat y;
    // Only the luma plane is equalized; the chroma planes are merged back as they were.
    clahe->apply(planes[0], y);
    planes[0] = y;
    cv::merge(planes, yuv);
    cv::Mat out;
    cv::cvtColor(yuv, out, cv::COLOR_YUV2RGB);
    out.copyTo(picture);
  } else {
    qDebug("error!");
  }
}

void brightenImage(cv::Mat& picture, int amount) {
  if (picture.empty() || amount == 0) return;
  picture.convertTo(picture, -1, 1.0, double(amount));
}

void removeDirt(cv::Mat& picture, double minimumArea, int mode) {
  if (picture.empty()) return;
  if (mode == 0) {
    const cv::Mat copy = picture.clone();
    // Without normalizing, the 2 x 2 window is summed and clamped, so in an 8-bit black and white
    // picture one set pixel in the window is enough for 255.
    cv::boxFilter(copy, picture, -1, cv::Size(2, 2), cv::Point(-1, -1), false);
    return;
  }
  std::vector<std::vector<cv::Point>> contours;
  std::vector<cv::Vec4i> tree;
  cv::findContours(picture, contours, tree, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
  for (size_t i = 0; i < contours.size(); ++i) {
    if (tree[i][3] >= 0) continue;  // a hole
    double area = std::fabs(cv::contourArea(contours[i]));
    // Taking off the first hole makes a thin ring count by its own body: 100 outside and 80 inside
    // leave 20, which falls under a minimum of 30.
    if (tree[i][2] >= 0) area -= std::fabs(cv::contourArea(contours[size_t(tree[i][2])]));
    if (area < minimumArea)
      cv::drawContours(picture, contours, int(i), cv::Scalar::all(0), cv::FILLED, cv::LINE_8);
  }
}

double edgeSharpness(const cv::Mat& picture) {
  if (picture.empty() || picture.depth() != CV_8U || picture.cols < 3 || picture.rows < 3) return 0.0;
  cv::Mat small;
  const int h = std::max(3, cvRound(double(picture.rows) * 1024.0 / picture.cols));
  cv::resize(greyOf(picture), small, cv::Size(1024, h), 0, 0, cv::INTER_AREA);
  const auto percentile = [](const cv::Mat& values, int bins, double range, double p) {
    cv::Mat hist;
    const int channels[] = {0};
    const int size[] = {bins};
    const float r[] = {0.0f, float(range)};
    const float* ranges[] = {r};
    cv::calcHist(&values, 1, channels, cv::Mat(), hist, 1, size, ranges);
    const double goal = p * double(values.total());
    double seen = 0.0;
    for (int i = 0; i < bins; ++i) {
      seen += hist.at<float>(i);
      if (seen >= goal) return (i + 0.5) * range / bins;
    }
    return range;
  };
  cv::Mat gx, gy, magnitude;
  cv::Sobel(small, gx, CV_32F, 1, 0);
  cv::Sobel(small, gy, CV_32F, 0, 1);
  cv::magnitude(gx, gy, magnitude);
  const double contrast = percentile(small, 256, 256.0, 0.99) - percentile(small, 256, 256.0, 0.01);
  // A nearly uniform picture has no edges to judge, and the contrast is a divisor below.
  if (contrast < 8.0) return 0.0;
  // Sobel gives 8 times the slope on an even ramp, so this is the share of the contrast crossed
  // per pixel; a hard step over the full contrast gives about 4 / 8 = 0.5.
  return percentile(magnitude, 2048, 4.0 * 1443.0, 0.998) / 8.0 / contrast;
}

cv::Mat rotateImage90(const cv::Mat& picture, int angle) {
  cv::Mat out;
  if (picture.empty()) return out;
  switch (angle) {
    case 90: cv::rotate(picture, out, cv::ROTATE_90_CLOCKWISE); break;
    case -90: cv::rotate(picture, out, cv::ROTATE_90_COUNTERCLOCKWISE); break;
    case 180: cv::rotate(picture, out, cv::ROTATE_180); break;
    // Any other angle, 0 included, gives an empty picture, so readCard calls this only for a
    // rotation other than 0.
    default: break;
  }
  return out;
}

double uprightRotation(float angle) {
  // Takes the shorter turn for angles from -90 to 0: -80 gives -10, -30 gives 30.
  return angle < -45.0f ? -90.0 - double(angle) : -double(angle);
}

cv::Matx23d rotationMatrix(const cv::Size& size, double degrees, cv::Size* turnedSize) {
  const double rad = degrees * CV_PI / 180.0;
  const double c = std::cos(rad), s = std::sin(rad);
  const double w = size.width, h = size.height;
  // The bounding box of the turned picture, so its corners stay in view: 100 x 50 turned by 90
  // degrees gives 50 x 100.
  const int ow = std::max(1, cvRound(std::fabs(w * c) + std::fabs(h * s)));
  const int oh = std::max(1, cvRound(std::fabs(w * s) + std::fabs(h * c)));
  // Clockwise on screen (y down): x' = c x - s y, y' = s x + c y about the centres.
  cv::Matx23d m(c, -s, 0.0, s, c, 0.0);
  // Moves the old centre onto the new one; straighten sends its corners through the same matrix,
  // so they stay in step with the pixels.
  m(0, 2) = ow / 2.0 - (c * w / 2.0 - s * h / 2.0);
  m(1, 2) = oh / 2.0 - (s * w / 2.0 + c * h / 2.0);
  if (turnedSize) *turnedSize = cv::Size(ow, oh);
  return m;
}

cv::Mat rotatePicture(const cv::Mat& picture, double degrees) {
  if (picture.empty()) return cv::Mat();
  cv::Size size;
  const cv::Matx23d m = rotationMatrix(picture.size(), degrees, &size);
  cv::Mat out;
  cv::warpAffine(picture, out, cv::Mat(m), size, cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                 cv::Scalar::all(0));
  return out;
}

}  // namespace quiz

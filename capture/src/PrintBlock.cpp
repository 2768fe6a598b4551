#include "PrintBlock.h"

#include "capture/PageQuad.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace capture {

namespace {
namespace printblock {

int oddSize(double v) { return std::max(3, int(std::lround(v))) | 1; }

// A desk whose channels lie at most this far apart, in its middle, has no
// colour of its own.
constexpr int kNoColour = 24;

// The median of an 8-bit picture.
int medianOf(const cv::Mat &map)
{
    int hist[256] = {};
    for (int y = 0; y < map.rows; ++y) {
        const uchar *row = map.ptr<uchar>(y);
        for (int x = 0; x < map.cols; ++x)
            ++hist[row[x]];
    }
    const int half = int(map.total() / 2);
    int seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += hist[v];
        if (seen > half)
            return v;
    }
    return 255;
}

}  // namespace printblock
}  // namespace


bool printBlockWithPictures(const cv::Mat &bgr, std::array<cv::Point2f, 4> *corners, double *reach)
{
    if (!corners || !reach || bgr.empty() || bgr.type() != CV_8UC3 || bgr.cols < 32 || bgr.rows < 32)
        return false;
    const int w = bgr.cols;
    cv::Mat smooth;
    cv::blur(bgr, smooth, cv::Size(3, 3));
    cv::Mat channels[3], least, most, closed, marks;
    cv::split(smooth, channels);
    cv::min(channels[0], channels[1], least);
    cv::min(least, channels[2], least);
    cv::max(channels[0], channels[1], most);
    cv::max(most, channels[2], most);
    // The small dark marks of print, as the first look takes them.
    const cv::Mat letters = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(printblock::oddSize(w / 57.0), printblock::oddSize(w / 57.0)));
    cv::morphologyEx(least, closed, cv::MORPH_CLOSE, letters);
    cv::subtract(closed, least, marks);
    const int level = std::max(20, 4 * printblock::medianOf(marks));
    cv::Mat ink = marks > level;
    // A picture is too large to be closed over: it is either coloured where
    // paper and desk are not, or far darker than both (a soft shadow dims
    // them by less than half).
    cv::Mat spread;
    cv::subtract(most, least, spread);
    const int usual = printblock::medianOf(spread);
    if (usual <= printblock::kNoColour)
        ink |= spread > std::max(3 * level, 4 * usual);
    ink |= least < printblock::medianOf(least) / 2;
    const int closing = printblock::oddSize(w / 16.0);
    cv::morphologyEx(ink, ink, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(closing, closing)));
    cv::morphologyEx(ink, ink, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(ink, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    size_t largest = contours.size();
    double largestArea = 0.0;
    for (size_t i = 0; i < contours.size(); ++i) {
        const double area = cv::contourArea(contours[i]);
        if (area > largestArea) {
            largestArea = area;
            largest = i;
        }
    }
    if (largest == contours.size() || largestArea < 0.01 * double(bgr.cols) * bgr.rows)
        return false;
    // Widened by a tenth of its diagonal on every side, the sides looked for
    // from a fifth of that margin within the box to well beyond it; the
    // closing squares off a turned block and may carry it past the sheet's
    // edge by up to its own size, so that much further in too.
    const cv::RotatedRect box = cv::minAreaRect(contours[largest]);
    const float margin = float(0.1 * std::hypot(box.size.width, box.size.height));
    const cv::RotatedRect wide(box.center, cv::Size2f(box.size.width + 2.4f * margin, box.size.height + 2.4f * margin),
                               box.angle);
    cv::Point2f p[4];
    wide.points(p);
    *corners = {p[0], p[1], p[2], p[3]};
    *reach = 1.4 * margin + closing;
    return true;
}

}  // namespace capture

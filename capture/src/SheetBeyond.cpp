#include "SheetBeyond.h"

#include "MapLevels.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace capture {

namespace {
namespace sheetbeyond {

// Levels within this of the paper's are the same paper.
constexpr int kSamePaper = 10;
// Print: this much darker than the paper beside it.
constexpr int kInk = 50;
// Share of a side along which paper with print beyond it shows the sheet
// going on (a picture beyond a line of print may hide the rest).
constexpr double kGoesOn = 0.4;

using maplevels::oddSize;

}  // namespace sheetbeyond
}  // namespace

bool paperGoesOnBeyondASide(const cv::Mat &bgr, const std::array<cv::Point2f, 4> &q)
{
    if (bgr.empty() || bgr.type() != CV_8UC3)
        return false;
    // The lightest and darkest in a window of two or three lines of print.
    cv::Mat grey, light, dark;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    const int window = sheetbeyond::oddSize(bgr.cols / 50.0);
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(window, window));
    cv::dilate(grey, light, element);
    cv::erode(grey, dark, element);
    // The paper's own level: the lightest within, as print leaves it.
    cv::Mat mask(grey.size(), CV_8UC1, cv::Scalar(0));
    std::vector<cv::Point> polygon;
    for (const cv::Point2f &c : q)
        polygon.emplace_back(cvRound(c.x), cvRound(c.y));
    cv::fillConvexPoly(mask, polygon, cv::Scalar(255));
    std::vector<uchar> within;
    for (int y = 0; y < grey.rows; ++y) {
        const uchar *l = light.ptr<uchar>(y), *m = mask.ptr<uchar>(y);
        for (int x = 0; x < grey.cols; ++x)
            if (m[x])
                within.push_back(l[x]);
    }
    if (within.size() < 64)
        return false;
    std::nth_element(within.begin(), within.begin() + within.size() / 2, within.end());
    const int paper = within[within.size() / 2];
    const cv::Point2f centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    const double diag = std::max(std::hypot(q[0].x - q[2].x, q[0].y - q[2].y), std::hypot(q[1].x - q[3].x, q[1].y - q[3].y));
    const int samples = 24;
    for (size_t i = 0; i < 4; ++i) {
        const cv::Point2f a = q[i], b = q[(i + 1) % 4];
        cv::Point2f n(a.y - b.y, b.x - a.x);
        n *= float(1.0 / std::max(1e-6, double(std::hypot(n.x, n.y))));
        if ((centre - (a + b) * 0.5f).dot(n) > 0)
            n = -n;  // outward
        int known = 0, goesOn = 0;
        for (int s = 0; s < samples; ++s) {
            const cv::Point2f p = a + (b - a) * float(0.1 + 0.8 * (s + 0.5) / samples);
            bool all = true, any = false;
            int print = 0;
            for (const double out : {0.03, 0.06, 0.1}) {
                const cv::Point2f o = p + n * float(out * diag);
                const int x = cvRound(o.x), y = cvRound(o.y);
                if (x < 0 || y < 0 || x >= grey.cols || y >= grey.rows)
                    continue;
                any = true;
                all = all && light.at<uchar>(y, x) >= paper - sheetbeyond::kSamePaper;
                print += light.at<uchar>(y, x) - dark.at<uchar>(y, x) >= sheetbeyond::kInk ? 1 : 0;
            }
            known += any ? 1 : 0;
            goesOn += any && all && print >= 2 ? 1 : 0;
        }
        if (known >= samples / 2 && goesOn >= sheetbeyond::kGoesOn * known)
            return true;
    }
    return false;
}

}  // namespace capture

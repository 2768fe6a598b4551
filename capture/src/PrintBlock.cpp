#include "PrintBlock.h"

#include "MapLevels.h"

#include "capture/PageQuad.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace capture {

namespace {
namespace printblock {

using maplevels::kNoColour;  // in the desk's middle
using maplevels::medianOf;
using maplevels::oddSize;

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
    cv::RotatedRect box;
    if (!maplevels::largestBlobBox(ink, &box))
        return false;
    // Widened by a tenth of its diagonal on every side, the sides looked for
    // from a fifth of that margin within the box to well beyond it; the
    // closing squares off a turned block and may carry it past the sheet's
    // edge by up to its own size, so that much further in too.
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

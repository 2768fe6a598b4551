/*
 * Draws a synthetic printed page on a desk and applies picture controls to finished frames.
 * Corners are worked out first, from frame size and angle, and everything on the page is then
 * placed by its relative position between them, so the print turns with the page. Drawing uses
 * fixed-point coordinates to keep positions finer than a pixel. The functions keep no state, so
 * the same arguments give the same picture.
 */
#include "VirtualPage.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <string>

namespace capture {

namespace {

// Image y runs downwards, so a positive angle turns clockwise on screen.
cv::Point2d rotateAbout(const cv::Point2d& p, const cv::Point2d& c, double radians)
{
    const double s = std::sin(radians), co = std::cos(radians);
    const cv::Point2d d = p - c;
    return {c.x + d.x * co - d.y * s, c.y + d.x * s + d.y * co};
}

// Page-relative point (u, v in 0..1) to image coordinates.
cv::Point2d pagePoint(const std::array<cv::Point2d, 4>& k, double u, double v)
{
    // Finds the point at `u` on the top and bottom edges, then goes from one to the other by `v`.
    // The bottom edge starts at k[3] because the corners run clockwise.
    const cv::Point2d top = k[0] + (k[1] - k[0]) * u;
    const cv::Point2d bottom = k[3] + (k[2] - k[3]) * u;
    return top + (bottom - top) * v;
}

// The drawing calls must be given the matching shift of 8. A coordinate of 10.5 becomes 2688.
cv::Point fixed(const cv::Point2d& p)
{
    constexpr double scale = 256.0;  // 8 fractional bits
    return {int(std::lround(p.x * scale)), int(std::lround(p.y * scale))};
}

}  // namespace

std::array<cv::Point2d, 4> virtualPageCorners(int width, int height, double angleDegrees)
{
    const cv::Point2d centre(width / 2.0, height / 2.0);
    // The page takes 80% of the frame's height, or less where its width would pass 80% of the
    // frame's. A 1920x1080 frame gives a page of about 611x864; 600x1000 is limited by width and
    // gives 480x679. The angle plays no part in the size.
    const double pageH = std::min(height * 0.8, width * 0.8 * 1.414);
    const double pageW = pageH / 1.414;
    const double rad = angleDegrees * CV_PI / 180.0;
    const std::array<cv::Point2d, 4> flat = {
        cv::Point2d(centre.x - pageW / 2, centre.y - pageH / 2),
        cv::Point2d(centre.x + pageW / 2, centre.y - pageH / 2),
        cv::Point2d(centre.x + pageW / 2, centre.y + pageH / 2),
        cv::Point2d(centre.x - pageW / 2, centre.y + pageH / 2)};
    std::array<cv::Point2d, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = rotateAbout(flat[i], centre, rad);
    return out;
}

cv::Mat renderVirtualPage(int width, int height, double angleDegrees)
{
    cv::Mat img = renderPlainDesk(width, height, cv::Scalar(58, 66, 74));  // wooden-grey desk
    drawVirtualPage(img, virtualPageCorners(width, height, angleDegrees), 0);
    return img;
}

cv::Mat renderPlainDesk(int width, int height, const cv::Scalar& bgr)
{
    cv::Mat img(height, width, CV_8UC3, bgr);
    // A faint vertical gradient keeps the desk from being flat.
    for (int y = 0; y < height; ++y) {
        // Goes from 0 in the top row to 12 in the bottom one. The max avoids dividing by zero in a
        // frame one row high.
        const int shade = int(12.0 * y / std::max(1, height - 1));
        img.row(y) += cv::Scalar(shade, shade, shade);
    }
    return img;
}

void drawVirtualPage(cv::Mat& img, const std::array<cv::Point2d, 4>& k, int page)
{
    const cv::Point poly[4] = {fixed(k[0]), fixed(k[1]), fixed(k[2]), fixed(k[3])};
    cv::fillConvexPoly(img, poly, 4, cv::Scalar(246, 248, 250), cv::LINE_AA, 8);

    const double pageH = cv::norm(k[3] - k[0]);
    const int thick = std::max(1, int(std::lround(pageH / 160.0)));
    // A coloured heading so that saturation changes show; each page of a pile
    // has its own heading length and line pattern.
    {
        // Page 0 ends at 0.7 and page 4 at 0.5; page 5 looks like page 0 again.
        const double headEnd = 0.7 - 0.05 * (page % 5);
        const cv::Point head[4] = {fixed(pagePoint(k, 0.1, 0.07)), fixed(pagePoint(k, headEnd, 0.07)),
                                   fixed(pagePoint(k, headEnd, 0.12)), fixed(pagePoint(k, 0.1, 0.12))};
        cv::fillConvexPoly(img, head, 4, cv::Scalar(160, 70, 30), cv::LINE_AA, 8);
    }
    // Printed-looking lines of varying length.
    int row = 0;
    for (double v = 0.18; v < 0.9; v += 0.035, ++row) {
        if (row % 7 == 6) continue;  // paragraph gap
        // Lines end between 0.65 and 0.9 of the width. Row 1 ends at 0.8 on page 0 (37 % 11 = 4)
        // and at 0.75 on page 1 (50 % 11 = 6).
        const double end = 0.9 - 0.25 * ((row * 37 + page * 13) % 11) / 10.0;
        cv::line(img, fixed(pagePoint(k, 0.1, v)), fixed(pagePoint(k, end, v)),
                 cv::Scalar(40, 40, 40), thick, cv::LINE_AA, 8);
    }
}

void adjustVirtualPicture(cv::Mat& bgr, double offset, double contrast, double saturation)
{
    if (saturation != 1.0) {
        cv::Mat grey, grey3;
        cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
        cv::cvtColor(grey, grey3, cv::COLOR_GRAY2BGR);
        // Mixes the picture with its grey version: at saturation 0.5, a channel of 200 over a grey
        // of 100 becomes 150. Above 1 the grey weight is negative, which pushes colours away from
        // grey.
        cv::addWeighted(bgr, saturation, grey3, 1.0 - saturation, 0.0, bgr);
    }
    if (offset != 0.0 || contrast != 1.0) {
        // Works out each of the 256 levels once instead of per pixel. With contrast 1.5 and offset
        // 10, level 200 becomes 246, and 255 is held at 255.
        cv::Mat lut(1, 256, CV_8U);
        for (int i = 0; i < 256; ++i)
            lut.at<uint8_t>(i) = cv::saturate_cast<uint8_t>((i - 128) * contrast + 128 + offset);
        cv::LUT(bgr, lut, bgr);
    }
}

void stampFrameNumber(cv::Mat& bgr, long number)
{
    // Text grows with the frame above 480 rows; a smaller frame keeps scale 0.4, with the baseline
    // at row 10. Frames too small for the number are left unmarked.
    const double scale = std::max(0.4, bgr.rows / 1200.0);
    const int y = int(std::lround(24 * scale));
    if (bgr.cols < 40 || bgr.rows < y + 4) return;
    cv::putText(bgr, std::to_string(number), cv::Point(8, y), cv::FONT_HERSHEY_SIMPLEX, scale,
                cv::Scalar(200, 200, 200), std::max(1, int(scale)), cv::LINE_8);
}

}  // namespace capture

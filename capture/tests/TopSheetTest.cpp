// The outline of a page laid on another moved in to the top sheet's edge; a
// single page's print, rules, picture and shadows never move it.

#include "capture/TopSheet.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <array>
#include <cmath>
#include <vector>

namespace {

using Quad = std::array<cv::Point2f, 4>;

std::vector<cv::Point> polygon(const Quad &q)
{
    std::vector<cv::Point> p;
    for (const cv::Point2f &c : q)
        p.emplace_back(cvRound(c.x), cvRound(c.y));
    return p;
}

Quad turned(cv::Point2f centre, float w, float h, float degrees)
{
    const float a = degrees * float(CV_PI) / 180.f, c = std::cos(a), s = std::sin(a);
    const cv::Point2f local[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    Quad q;
    for (size_t i = 0; i < 4; ++i)
        q[i] = centre + cv::Point2f(local[i].x * c - local[i].y * s, local[i].x * s + local[i].y * c);
    return q;
}

// Lays a sheet with print inside its margins: a rule under the heading and
// one above the foot, lines of text, a dark picture across the text width.
void laySheet(cv::Mat &img, const Quad &q, int paper, bool picture)
{
    cv::fillConvexPoly(img, polygon(q), cv::Scalar(paper), cv::LINE_AA);
    const auto at = [&q](double u, double v) {
        const cv::Point2f p = q[0] + (q[1] - q[0]) * float(u) + (q[3] - q[0]) * float(v);
        return cv::Point(cvRound(p.x), cvRound(p.y));
    };
    const auto rule = [&](double v, double u0, double u1, int thick) {
        cv::line(img, at(u0, v), at(u1, v), cv::Scalar(40), thick, cv::LINE_AA);
    };
    rule(0.07, 0.06, 0.94, 2);
    rule(0.93, 0.06, 0.94, 2);
    for (double v = 0.15; v < 0.9; v += 0.03)
        for (double u = 0.08; u < 0.9; u += 0.1)
            rule(v, u, u + 0.07, 1);
    if (picture) {
        const std::vector<cv::Point> block = {at(0.06, 0.4), at(0.94, 0.4), at(0.94, 0.6), at(0.06, 0.6)};
        cv::fillConvexPoly(img, block, cv::Scalar(60), cv::LINE_AA);
    }
}

double worst(const Quad &a, const Quad &b)
{
    double most = 0.0;
    for (const cv::Point2f &p : a) {
        double near = 1e9;
        for (const cv::Point2f &t : b)
            near = std::min(near, double(cv::norm(p - t)));
        most = std::max(most, near);
    }
    return most;
}

Quad boundingQuad(const Quad &a, const Quad &b)
{
    std::vector<cv::Point2f> all(a.begin(), a.end());
    all.insert(all.end(), b.begin(), b.end());
    std::vector<cv::Point2f> hull;
    cv::convexHull(all, hull);
    cv::RotatedRect box = cv::minAreaRect(hull);
    cv::Point2f p[4];
    box.points(p);
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

// Two sheets as one bright area: the outline of both is moved in to the top
// sheet's edge, a faint line where it lies on the sheet below. (Pages turned
// against each other on every desk are in the scanner's desk scenes.)
TEST(TopSheet, OutlineOfBothSheetsMovesInToTheTopSheet)
{
    struct Row {
        const char *name;
        int desk;
        cv::Point2f shift;
        float turn;
    } rows[] = {
        {"dark desk, out at the left", 45, {-40, 0}, 0.f},
        {"grey desk, out at the right", 120, {45, 0}, 0.f},
        {"dark desk, out at the top", 45, {0, -50}, 0.f},
    };
    for (const Row &r : rows) {
        cv::Mat img(600, 800, CV_8UC1, cv::Scalar(r.desk));
        const Quad top = turned({400, 300}, 330, 460, 2.f);
        const Quad below = turned(cv::Point2f(400, 300) + r.shift, 330, 460, 2.f + r.turn);
        laySheet(img, below, 232, false);
        laySheet(img, top, 240, true);
        cv::polylines(img, polygon(top), true, cv::Scalar(205), 1, cv::LINE_AA);
        cv::GaussianBlur(img, img, cv::Size(3, 3), 0.7);
        Quad outline = boundingQuad(top, below);
        ASSERT_GT(worst(outline, top), 20.0) << r.name;
        EXPECT_TRUE(capture::cutToTopSheet(img, outline)) << r.name;
        EXPECT_LT(worst(outline, top), 6.0) << r.name;
    }
}

// A single sheet found right: its rules and text lines (inside the margins,
// across nearly the whole width), a picture across the text width and a soft
// shadow's edge across it leave the outline as it is; so does a bare sheet.
TEST(TopSheet, PrintPictureAndShadowNeverMoveASingleSheet)
{
    for (const int desk : {45, 120, 205})
        for (const bool picture : {false, true})
            for (const bool shadow : {false, true})
                for (const float angle : {0.f, 4.f}) {
                    cv::Mat img(600, 800, CV_8UC1, cv::Scalar(desk));
                    const Quad sheet = turned({400, 300}, 360, 500, angle);
                    laySheet(img, sheet, 238, picture);
                    if (shadow) {
                        cv::Mat shade(img.size(), CV_8UC1, cv::Scalar(0));
                        cv::ellipse(shade, cv::Point(250, 300), cv::Size(160, 260), 0, 0, 360, cv::Scalar(255),
                                    cv::FILLED);
                        cv::GaussianBlur(shade, shade, cv::Size(61, 61), 0);
                        for (int y = 0; y < img.rows; ++y)
                            for (int x = 0; x < img.cols; ++x)
                                img.at<uchar>(y, x) =
                                    uchar(img.at<uchar>(y, x) * (1.0 - 0.3 * shade.at<uchar>(y, x) / 255.0));
                    }
                    cv::GaussianBlur(img, img, cv::Size(3, 3), 0.7);
                    Quad outline = sheet;
                    EXPECT_FALSE(capture::cutToTopSheet(img, outline))
                        << "desk " << desk << " picture " << picture << " shadow " << shadow << " angle " << angle;
                    EXPECT_LT(worst(outline, sheet), 0.5);
                }
}

TEST(TopSheet, RefusesWhatItCannotRead)
{
    Quad q = turned({50, 50}, 40, 60, 0.f);
    const Quad before = q;
    EXPECT_FALSE(capture::cutToTopSheet(cv::Mat(), q));
    EXPECT_FALSE(capture::cutToTopSheet(cv::Mat(100, 100, CV_8UC3, cv::Scalar(200, 200, 200)), q));
    Quad crossed = {before[0], before[2], before[1], before[3]};
    EXPECT_FALSE(capture::cutToTopSheet(cv::Mat(100, 100, CV_8UC1, cv::Scalar(200)), crossed));
    EXPECT_LT(worst(q, before), 1e-3);
}

// Whether the sheet's paper, print and all, goes on past a side of an
// outline: a line of print taken for the page's edge does, a sheet's own
// edge on a desk (plain, as light as the paper, or a book's cover) does not.

#include "SheetBeyond.h"
#include "SheetGeometry.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <string>
#include <vector>

namespace {

using sheettest::along;
using sheettest::Quad;
using sheettest::sheet;

void fill(cv::Mat &picture, const std::vector<cv::Point2d> &points, const cv::Scalar &colour)
{
    std::vector<cv::Point> p;
    for (const cv::Point2d &q : points)
        p.emplace_back(int(std::lround(q.x)), int(std::lround(q.y)));
    cv::fillConvexPoly(picture, p, colour, cv::LINE_AA);
}

// Lines of print two pixels high every five pixels, from `first` to `last`
// of the sheet's height.
void print(cv::Mat &picture, const Quad &q, double first, double last)
{
    const double step = 5.0 / cv::norm(q[3] - q[0]), high = 2.0 / cv::norm(q[3] - q[0]);
    int n = 0;
    for (double v = first; v < last; v += step, ++n) {
        const double end = 0.7 + 0.05 * (n % 4);
        fill(picture, {along(q, 0.1, v), along(q, end, v), along(q, end, v + high), along(q, 0.1, v + high)},
             cv::Scalar(50, 50, 60));
    }
}

std::array<cv::Point2f, 4> corners(const std::array<cv::Point2d, 4> &q)
{
    return {cv::Point2f(q[0]), cv::Point2f(q[1]), cv::Point2f(q[2]), cv::Point2f(q[3])};
}

}  // namespace

TEST(SheetBeyond, PaperAndPrintPastALineAcrossTheSheet)
{
    const cv::Size size(512, 384);
    const Quad page = sheet({256, 192}, 200, 283, 3.0);
    // The lower part of the page, its top side along a line of print.
    const Quad lower = {along(page, 0.0, 0.45), along(page, 1.0, 0.45), page[2], page[3]};
    struct Row {
        std::string name;
        cv::Scalar desk;
        bool board;         // a book's dark cover beyond the sheet's edges
        bool lowerPart;     // the outline: the lower part of the page, not the whole sheet
        bool goesOn;
    } rows[] = {
        {"the sheet on a grey desk", cv::Scalar(150, 150, 150), false, false, false},
        {"the sheet on a desk as light as the paper", cv::Scalar(236, 240, 242), false, false, false},
        {"the sheet on a book's cover on a white desk", cv::Scalar(230, 232, 232), true, false, false},
        {"a line of print across the sheet on a grey desk", cv::Scalar(150, 150, 150), false, true, true},
        {"a line of print across the sheet on a light desk", cv::Scalar(236, 240, 242), false, true, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        cv::Mat picture(size, CV_8UC3, r.desk);
        if (r.board) {
            const Quad board = sheet({256, 192}, 212, 295, 3.0);
            fill(picture, {board[0], board[1], board[2], board[3]}, cv::Scalar(40, 40, 150));
        }
        fill(picture, {page[0], page[1], page[2], page[3]}, cv::Scalar(240, 243, 245));
        print(picture, page, 0.1, 0.9);
        EXPECT_EQ(capture::paperGoesOnBeyondASide(picture, corners(r.lowerPart ? lower : page)), r.goesOn);
    }
}

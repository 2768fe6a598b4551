#include "DeskBeyond.h"

#include "SheetGeometry.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <string>
#include <vector>

namespace {

using sheettest::along;
using sheettest::Quad;
using sheettest::sheet;

std::array<cv::Point2f, 4> corners(const Quad &q)
{
    return {cv::Point2f(q[0]), cv::Point2f(q[1]), cv::Point2f(q[2]), cv::Point2f(q[3])};
}

void fill(cv::Mat &picture, const std::vector<cv::Point2d> &points, const cv::Scalar &colour)
{
    std::vector<cv::Point> p;
    for (const cv::Point2d &q : points)
        p.emplace_back(int(std::lround(q.x)), int(std::lround(q.y)));
    cv::fillConvexPoly(picture, p, colour, cv::LINE_AA);
}

}  // namespace

// A sheet's outline has desk (or another sheet) beyond every side; the
// shape a picture's top edge closes with the sheet's sides above it has the
// picture beyond one: coloured on a desk of no colour, or far darker than
// a soft shadow leaves the desk.
TEST(DeskBeyond, ThePictureOnASheetIsNoDesk)
{
    struct Row {
        std::string name;
        cv::Scalar desk;
        cv::Scalar picture;
        enum { None, Shadow, SheetBelow } extra;
        enum { Whole, Upper, Lower } part;  // the sheet, or its part above or below the picture (a gap of paper beyond)
        bool holds;
        cv::Scalar paper = {228, 232, 234};
    } rows[] = {
        {"a sheet with a coloured picture on a white desk", {212, 214, 216}, {40, 120, 235}, Row::None, Row::Whole, true},
        {"down to a coloured picture's edge", {212, 214, 216}, {40, 120, 235}, Row::None, Row::Upper, false},
        {"down to a dark grey picture's edge", {212, 214, 216}, {70, 60, 52}, Row::None, Row::Upper, false},
        {"down to a coloured picture's edge, a shadow beside", {212, 214, 216}, {40, 120, 235}, Row::Shadow, Row::Upper,
         false},
        {"a sheet under a soft shadow at one side", {212, 214, 216}, {40, 120, 235}, Row::Shadow, Row::Whole, true},
        {"a sheet on another sheet on a dark desk", {40, 42, 45}, {40, 120, 235}, Row::SheetBelow, Row::Whole, true},
        {"a sheet on a wooden desk", {70, 120, 170}, {40, 120, 235}, Row::None, Row::Whole, true},
        {"a sheet on another sheet on a wooden desk", {70, 120, 170}, {40, 120, 235}, Row::SheetBelow, Row::Whole, true},
        // A cream sheet: below the picture a strip of its own paper, then
        // the picture, beyond the shape's top side.
        {"a cream sheet on a white desk", {238, 240, 240}, {40, 120, 235}, Row::None, Row::Whole, true, {200, 226, 234}},
        {"a cream sheet below its picture", {238, 240, 240}, {40, 120, 235}, Row::None, Row::Lower, false,
         {200, 226, 234}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        cv::Mat picture(288, 512, CV_8UC3, r.desk);
        const Quad q = sheet({250, 150}, 150, 150 * 1.414, 6.0);
        if (r.extra == Row::SheetBelow) {
            const Quad below = sheet({300, 160}, 150, 150 * 1.414, -3.0);
            fill(picture, {below[0], below[1], below[2], below[3]}, cv::Scalar(226, 228, 228));
        }
        fill(picture, {q[0], q[1], q[2], q[3]}, r.paper);
        // A picture across the sheet's width, from 35 % to 62 % of its height.
        fill(picture, {along(q, 0.08, 0.35), along(q, 0.92, 0.35), along(q, 0.92, 0.62), along(q, 0.08, 0.62)},
             r.picture);
        if (r.extra == Row::Shadow) {
            // A hand's soft shadow over the left side, leaving 55 % of the light.
            cv::Mat shade(picture.size(), CV_32F, cv::Scalar(1.0));
            cv::ellipse(shade, cv::Point(150, 110), cv::Size(80, 40), 0, 0, 360, cv::Scalar(0.55), cv::FILLED);
            cv::GaussianBlur(shade, shade, cv::Size(41, 41), 0);
            cv::Mat lit;
            picture.convertTo(lit, CV_32FC3);
            std::vector<cv::Mat> planes;
            cv::split(lit, planes);
            for (cv::Mat &p : planes)
                p = p.mul(shade);
            cv::merge(planes, lit);
            lit.convertTo(picture, CV_8UC3);
        }
        const Quad outline = r.part == Row::Upper   ? Quad{q[0], q[1], along(q, 1.0, 0.35), along(q, 0.0, 0.35)}
                             : r.part == Row::Lower ? Quad{along(q, 0.0, 0.66), along(q, 1.0, 0.66), q[2], q[3]}
                                                    : q;
        EXPECT_EQ(capture::deskBeyondEverySide(picture, corners(outline)), r.holds);
    }
}

#include "capture/PageEdges.h"
#include "capture/PageQuad.h"

#include "SheetGeometry.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using sheettest::Quad;
using sheettest::sheet;
using sheettest::along;

// Drawn at 8x and shrunk with area averaging, so edges fall between pixels.
struct Canvas {
    static constexpr int kScale = 8;
    cv::Mat fine;

    Canvas(cv::Size size, int desk) : fine(size * kScale, CV_8UC1, cv::Scalar(desk)) {}
    void polygon(const std::vector<cv::Point2d> &points, int level)
    {
        std::vector<cv::Point> p;
        // A pixel's centre at its integer coordinates, in the fine picture too.
        for (const cv::Point2d &q : points)
            p.emplace_back(int(std::lround((q.x + 0.5) * kScale - 0.5)), int(std::lround((q.y + 0.5) * kScale - 0.5)));
        cv::fillConvexPoly(fine, p, cv::Scalar(level), cv::LINE_8);
    }
    void ellipse(cv::Point2d centre, cv::Size2d axes, int level)
    {
        cv::ellipse(fine, cv::Point(int(centre.x * kScale), int(centre.y * kScale)),
                    cv::Size(int(axes.width * kScale), int(axes.height * kScale)), 0, 0, 360, cv::Scalar(level),
                    cv::FILLED);
    }
    cv::Mat picture(unsigned seed) const
    {
        cv::Mat small;
        cv::resize(fine, small, fine.size() / kScale, 0, 0, cv::INTER_AREA);
        cv::Mat noise(small.size(), CV_16SC1);
        cv::RNG rng(seed);
        rng.fill(noise, cv::RNG::NORMAL, 0, 1.5);
        cv::Mat out;
        small.convertTo(out, CV_16SC1);
        out += noise;
        out.convertTo(out, CV_8UC1);
        return out;
    }
};

// Paragraphs of dark print across the sheet: blocks of lines that, smoothed,
// step from paper to grey like an edge.
void print(Canvas &c, const Quad &q, double firstLine, double lastLine)
{
    const double lineHeight = 2.5 / cv::norm(q[3] - q[0]), pitch = 11.0 / cv::norm(q[3] - q[0]);
    int n = 0;
    for (double v = firstLine; v < lastLine; v += pitch, ++n) {
        if (n % 7 == 6)
            continue;  // between paragraphs
        const double end = 0.62 + 0.06 * ((n * 5) % 4);
        c.polygon({along(q, 0.12, v), along(q, end, v), along(q, end, v + lineHeight), along(q, 0.12, v + lineHeight)},
                  60);
    }
}

double worstError(const capture::PageQuad &found, const Quad &truth)
{
    double worst = 0.0;
    for (const cv::Point2f &p : found.corners) {
        double best = 1e300;
        for (const cv::Point2d &t : truth)
            best = std::min(best, cv::norm(cv::Point2d(p) - t));
        worst = std::max(worst, best);
    }
    return worst;
}

}  // namespace

// The four edges of a sheet a few grey levels above a light desk; not the
// shapes that print, a hand or a sheet running out of view make of them.
TEST(PageEdges, SheetsAndWhatIsNoSheet)
{
    const cv::Size size(512, 384);
    struct Row {
        std::string name;
        cv::Point2d centre;
        double degrees;
        enum { Plain, Printed, HandAcross, HandAcrossPrinted, PaleDeskBeside, OnABoard, DarkPicture, PictureInColumns } what;
        bool sheet;
        int desk = 214;
        int paper = 232;
    } rows[] = {
        {"a plain sheet", {256, 190}, 4.0, Row::Plain, true},
        {"a printed sheet", {250, 186}, -5.0, Row::Printed, true},
        // Held by a hand below its place: the bottom edge out of view, the
        // top of a paragraph across the sheet closes a shape with the sides.
        {"a printed sheet running out of the bottom", {256, 265}, 4.0, Row::Printed, false},
        {"a printed sheet running out of the top", {262, 120}, -3.0, Row::Printed, false},
        // The sheet in view, a hand across its bottom edge.
        {"a hand across the bottom edge", {256, 180}, 4.0, Row::HandAcross, false},
        {"a hand across the bottom edge of a printed sheet", {256, 180}, 4.0, Row::HandAcrossPrinted, false},
        // A stretch of desk as pale as the paper beside the bottom edge: the
        // step goes, the paper stays.
        {"a pale desk beside an edge", {256, 180}, 4.0, Row::PaleDeskBeside, true},
        // A grey or recycled sheet on a whiter desk: its edges step down
        // toward the paper.
        {"a grey sheet on a whiter desk", {256, 190}, 4.0, Row::Printed, true, 232, 214},
        {"a grey sheet square on a whiter desk", {250, 186}, 0.0, Row::Printed, true, 232, 214},
        {"a grey sheet on a whiter desk running out of the bottom", {256, 265}, 4.0, Row::Printed, false, 232, 214},
        // The sheet as bright as the desk: its paragraphs are darker than
        // what lies around them, and are no sheet.
        {"print on a sheet as bright as its desk", {256, 190}, 4.0, Row::Printed, false, 226, 226},
        // An open book: the page on its dark cover board, a strip of board
        // beyond its edges and the white desk beyond that.
        {"a book's page on its cover on a white desk", {250, 190}, -6.0, Row::OnABoard, true, 236, 228},
        {"a book's page square on its cover", {256, 190}, 0.0, Row::OnABoard, true, 226, 232},
        {"a book's page on its cover running out of the bottom", {256, 265}, 4.0, Row::OnABoard, false, 236, 228},
        // A sheet as light as its desk with a solid dark picture on it: the
        // picture is of one level, darker than what lies around it, and no
        // sheet: a paper is not that dark.
        {"a dark picture on a sheet as light as its desk", {256, 190}, 4.0, Row::DarkPicture, false, 230, 230},
        {"a dark picture square on a sheet as light as its desk", {250, 186}, 0.0, Row::DarkPicture, false, 230, 230},
        // A printed page with a large dark picture, its edges out of view or
        // not seen: the picture is a dark block ringed by paper and print,
        // darker than the paper as a grey sheet is than its desk, and no sheet.
        {"a dark picture on a page running out of the bottom", {256, 265}, 4.0, Row::PictureInColumns, false, 150, 240},
        {"a dark picture on a page running out of the top", {262, 120}, -3.0, Row::PictureInColumns, false, 150, 240},
        {"a dark picture on a page square, running out of the bottom", {256, 265}, 0.0, Row::PictureInColumns, false, 226,
         244},
        {"a page with a dark picture on a grey desk", {256, 190}, 3.0, Row::PictureInColumns, true, 150, 240},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const Quad q = sheet(r.centre, 230, 230 * 1.414, r.degrees);
        const int desk = r.desk, paper = r.paper;
        Canvas c(size, desk);
        if (r.what == Row::PaleDeskBeside)
            c.polygon({along(q, 0.38, 1.0) + cv::Point2d(0, -1), along(q, 0.6, 1.0) + cv::Point2d(0, -1),
                       along(q, 0.6, 1.0) + cv::Point2d(0, 24), along(q, 0.38, 1.0) + cv::Point2d(0, 24)},
                      paper);
        if (r.what == Row::OnABoard) {
            const Quad board = sheet(r.centre, 230 + 16, 230 * 1.414 + 16, r.degrees);
            c.polygon({board[0], board[1], board[2], board[3]}, 70);
        }
        c.polygon({q[0], q[1], q[2], q[3]}, paper);
        if (r.what == Row::Printed || r.what == Row::HandAcrossPrinted || r.what == Row::OnABoard)
            print(c, q, 0.1, 0.92);
        if (r.what == Row::DarkPicture) {
            print(c, q, 0.5, 0.92);
            c.polygon({along(q, 0.15, 0.12), along(q, 0.85, 0.12), along(q, 0.85, 0.42), along(q, 0.15, 0.42)}, 52);
        }
        if (r.what == Row::PictureInColumns) {
            // Two columns of lines, the picture across the top of the right
            // one with a margin of paper round it.
            const double lineHeight = 2.5 / cv::norm(q[3] - q[0]), pitch = 8.0 / cv::norm(q[3] - q[0]);
            for (double v = 0.17; v < 0.9; v += pitch) {
                c.polygon({along(q, 0.08, v), along(q, 0.46, v), along(q, 0.46, v + lineHeight),
                           along(q, 0.08, v + lineHeight)},
                          60);
                if (v > 0.49)
                    c.polygon({along(q, 0.52, v), along(q, 0.9, v), along(q, 0.9, v + lineHeight),
                               along(q, 0.52, v + lineHeight)},
                              60);
            }
            c.polygon({along(q, 0.52, 0.17), along(q, 0.93, 0.17), along(q, 0.93, 0.45), along(q, 0.52, 0.45)}, 60);
        }
        if (r.what == Row::HandAcross || r.what == Row::HandAcrossPrinted) {
            const cv::Point2d palm = along(q, 0.5, 1.0);
            c.ellipse(palm, {34, 26}, 150);
            for (int f = 0; f < 4; ++f)
                c.ellipse(palm + cv::Point2d(-24 + 16 * f, -30), {6, 18}, 150);
            c.polygon({palm + cv::Point2d(-26, 0), palm + cv::Point2d(26, 0), palm + cv::Point2d(40, 400),
                       palm + cv::Point2d(-20, 400)},
                      150);
        }
        capture::PageQuad found;
        const bool any = capture::findPageQuadByEdges(c.picture(7), &found);
        EXPECT_EQ(any, r.sheet);
        if (any && r.sheet) {
            EXPECT_LT(worstError(found, q), 1.0);
        }
    }
}

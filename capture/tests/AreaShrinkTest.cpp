// The exact integer area shrink against OpenCV's area-averaging resize, the
// plain reference: the same levels on noise, on smooth shading and on a drawn
// sheet with one-pixel lines, for the frame sizes a camera gives; and the
// ratios it leaves to the resize.

#include "capture/AreaShrink.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <string>
#include <vector>

namespace {

cv::Mat reference(const cv::Mat &grey, const cv::Size &size)
{
    cv::Mat out;
    cv::resize(grey, out, size, 0, 0, cv::INTER_AREA);
    return out;
}

// Noise, smooth shading, and a turned sheet with thin dark lines on a desk.
std::vector<cv::Mat> pictures(const cv::Size &size, unsigned seed)
{
    cv::RNG rng(seed);
    cv::Mat noise(size, CV_8UC1);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::Mat smooth;
    cv::GaussianBlur(noise, smooth, cv::Size(0, 0), 4.0);
    cv::normalize(smooth, smooth, 0, 255, cv::NORM_MINMAX);
    cv::Mat sheet(size, CV_8UC1, cv::Scalar(96));
    const cv::RotatedRect page(cv::Point2f(size.width * 0.5f, size.height * 0.5f),
                               cv::Size2f(size.width * 0.45f, size.height * 0.7f), 4.0f);
    cv::Point2f c[4];
    page.points(c);
    std::vector<cv::Point> polygon(c, c + 4);
    cv::fillConvexPoly(sheet, polygon, cv::Scalar(231));
    for (int y = int(size.height * 0.25); y < size.height * 0.75; y += 7)
        cv::line(sheet, cv::Point(int(size.width * 0.35), y), cv::Point(int(size.width * 0.65), y + 3), cv::Scalar(40), 1);
    cv::polylines(sheet, polygon, true, cv::Scalar(180), 1);
    return {noise, smooth, sheet};
}

struct Ratio {
    cv::Size from, to;
};

class AreaShrinkExact : public ::testing::TestWithParam<Ratio> {};

TEST_P(AreaShrinkExact, SameLevelsAsTheAreaResize)
{
    const Ratio r = GetParam();
    unsigned seed = 1;
    for (const cv::Mat &grey : pictures(r.from, seed++)) {
        cv::Mat fast;
        ASSERT_TRUE(capture::shrinkByArea(grey, r.to, &fast));
        ASSERT_EQ(fast.size(), r.to);
        ASSERT_EQ(fast.type(), CV_8UC1);
        const cv::Mat plain = reference(grey, r.to);
        EXPECT_EQ(cv::countNonZero(fast != plain), 0) << r.from << " to " << r.to;
    }
}

// A part of the frame whose edges lie on whole pixels of both pictures
// shrinks as that part of the whole frame does.
TEST(AreaShrink, APartOnWholePixelsShrinksAsTheWholeFrame)
{
    const cv::Mat frame = pictures(cv::Size(1920, 1080), 7)[2];
    cv::Mat whole, part;
    ASSERT_TRUE(capture::shrinkByArea(frame, cv::Size(1024, 576), &whole));
    // 8 search pixels are 15 frame pixels.
    const cv::Rect search(8 * 20, 8 * 9, 8 * 70, 8 * 50), inFrame(15 * 20, 15 * 9, 15 * 70, 15 * 50);
    ASSERT_TRUE(capture::shrinkByArea(frame(inFrame), search.size(), &part));
    EXPECT_EQ(cv::countNonZero(part != whole(search)), 0);
    EXPECT_EQ(cv::countNonZero(part != reference(frame(inFrame), search.size())), 0);
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, AreaShrinkExact,
                         ::testing::Values(Ratio{{1920, 1080}, {1024, 576}}, Ratio{{1920, 1080}, {512, 288}},
                                           Ratio{{1280, 720}, {1024, 576}}, Ratio{{1600, 1200}, {1024, 768}},
                                           Ratio{{1920, 1080}, {640, 480}}, Ratio{{800, 600}, {640, 480}},
                                           Ratio{{3840, 2160}, {1024, 576}}, Ratio{{2560, 1440}, {1024, 576}},
                                           Ratio{{1280, 960}, {1024, 768}}, Ratio{{1280, 1080}, {1024, 576}},
                                           // 341 rows to 340: sums past 16 bits
                                           Ratio{{300, 341}, {200, 340}}));

// Whole-number ratios on both axes, enlarging, an even common denominator
// or one too large to keep clear of ties, and bad arguments: false, and the
// output untouched.
TEST(AreaShrink, LeavesOtherRatiosToTheResize)
{
    const cv::Mat marker(3, 3, CV_8UC1, cv::Scalar(9));
    struct Case {
        cv::Size from, to;
        int type;
        std::string why;
    };
    const std::vector<Case> cases = {
        {{2048, 1536}, {1024, 768}, CV_8UC1, "halves"},
        {{1024, 576}, {1024, 576}, CV_8UC1, "same size"},
        {{640, 480}, {1024, 768}, CV_8UC1, "enlarges"},
        {{1024, 600}, {1024, 500}, CV_8UC1, "one axis keeps its size"},
        {{1024, 600}, {1000, 500}, CV_8UC1, "denominator 128 x 6 is even"},
        {{1920, 1080}, {960, 720}, CV_8UC1, "denominator 2 x 3 is even"},
        {{2592, 1944}, {1024, 768}, CV_8UC1, "denominator 81 x 81"},
        {{1920, 1080}, {1023, 575}, CV_8UC1, "denominator too large"},
        {{1920, 1080}, {1024, 576}, CV_8UC3, "colour"},
        {{1920, 1080}, {0, 576}, CV_8UC1, "empty size"},
    };
    for (const Case &c : cases) {
        cv::Mat out = marker.clone();
        const cv::Mat in(c.from, c.type, cv::Scalar::all(128));
        const bool done = capture::shrinkByArea(in, c.to, &out);
        EXPECT_FALSE(done) << c.why;
        EXPECT_EQ(out.size(), marker.size()) << c.why;
        EXPECT_EQ(cv::countNonZero(out != marker), 0) << c.why;
    }
    EXPECT_FALSE(capture::shrinkByArea(cv::Mat(), cv::Size(4, 4), nullptr));
    EXPECT_FALSE(capture::shrinkByArea(cv::Mat(8, 8, CV_8UC1), cv::Size(4, 4), nullptr));
}

}  // namespace

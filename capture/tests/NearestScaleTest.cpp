// The direct nearest-pixel gather against Qt's own fast scaling, the plain
// reference: the same pixels for the camera's frame sizes and for random
// ones, the same grey levels as the frame conversion of Qt's picture, and
// Qt's road for what the gather does not take.

#include "capture/FrameConversions.h"
#include "capture/NearestScale.h"

#include <gtest/gtest.h>

#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Every pixel different: its position in its bits, noise in the rest.
QImage numbered(const QSize &size, unsigned seed)
{
    // The seed fixes the noise, so a failing size fails again with the same picture.
    std::mt19937 rng(seed);
    QImage out(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        // Red and green hold the low eight bits of x and y, so columns 3 and 259 share a red
        // value; the blue noise is what tells pixels 256 apart from each other.
        for (int x = 0; x < size.width(); ++x)
            row[x] = qRgb(x & 0xff, y & 0xff, int(rng() & 0xff));
    }
    return out;
}

// Sizes are compared first, so that pixel() is never asked for a position outside b. The mask
// drops the top byte, alpha, so only colour counts; a difference in format must be checked
// separately.
bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff))
                return false;
    return true;
}

struct Sizes {
    QSize from, to;
};

std::vector<Sizes> sizes()
{
    // Besides the camera's sizes: an unchanged size, one pixel less each way, and a whole picture
    // reduced to a single pixel.
    std::vector<Sizes> out = {
        {{1920, 1080}, {1024, 576}}, {{1920, 1080}, {640, 480}}, {{2592, 1944}, {1024, 768}},
        {{3840, 2160}, {1024, 576}}, {{1280, 720}, {1024, 576}}, {{1080, 1920}, {432, 768}},
        {{1024, 768}, {1024, 768}},  {{1025, 769}, {1024, 768}}, {{7, 5}, {1, 1}},
    };
    std::mt19937 rng(11);
    for (int i = 0; i < 60; ++i) {
        // Sources are 2 to 2601 wide and 2 to 1901 high. Each target side is drawn from 1 up to
        // the source's own side, so no case here enlarges.
        const QSize from(2 + int(rng() % 2600), 2 + int(rng() % 1900));
        out.push_back({from, QSize(1 + int(rng() % unsigned(from.width())), 1 + int(rng() % unsigned(from.height())))});
    }
    return out;
}

TEST(NearestScale, TheSamePixelsAsQtsFastScaling)
{
    unsigned seed = 1;
    for (const Sizes &s : sizes()) {
        const QImage picture = numbered(s.from, seed++);
        const QImage ours = capture::scaledNearest(picture, s.to);
        EXPECT_EQ(ours.format(), QImage::Format_RGB32);
        EXPECT_TRUE(samePixels(ours, picture.scaled(s.to, Qt::IgnoreAspectRatio, Qt::FastTransformation)))
            << s.from.width() << "x" << s.from.height() << " to " << s.to.width() << "x" << s.to.height();
    }
}

TEST(NearestScale, GreyOfTheSamePixels)
{
    unsigned seed = 100;
    for (const Sizes &s : sizes()) {
        const QImage picture = numbered(s.from, seed++);
        // The fill of 7 makes a pixel the gather leaves unwritten show up as a difference wherever
        // the reference is not 7.
        cv::Mat ours(s.to.height(), s.to.width(), CV_8UC1, cv::Scalar(7));
        ASSERT_TRUE(capture::greyNearest(picture, s.to, ours.data, ours.step));
        // The reference scales first and converts to grey afterwards, so each grey level must come
        // from one chosen pixel, not from a mean of neighbours.
        IplImage *ipl = capture::QImageToGrayIplImage(picture.scaled(s.to, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        ASSERT_NE(ipl, nullptr);
        // This is a view of the IplImage's own pixels, not a copy, so the release has to wait
        // until the comparison is done.
        const cv::Mat reference = cv::cvarrToMat(ipl);
        EXPECT_EQ(cv::countNonZero(ours != reference), 0)
            << s.from.width() << "x" << s.from.height() << " to " << s.to.width() << "x" << s.to.height();
        cvReleaseImage(&ipl);
    }
}

TEST(NearestScale, OtherPicturesGoThroughQt)
{
    const QImage rgb32 = numbered(QSize(333, 222), 5);
    // Another format, and a picture made larger: Qt's pixels, as RGB32.
    const QImage rgb888 = rgb32.convertToFormat(QImage::Format_RGB888);
    const QImage fromRgb888 = capture::scaledNearest(rgb888, QSize(100, 70));
    EXPECT_EQ(fromRgb888.format(), QImage::Format_RGB32);
    EXPECT_TRUE(samePixels(fromRgb888, rgb888.scaled(100, 70, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    const QImage larger = capture::scaledNearest(rgb32, QSize(500, 400));
    EXPECT_TRUE(samePixels(larger, rgb32.scaled(500, 400, Qt::IgnoreAspectRatio, Qt::FastTransformation)));

    // The grey gather takes neither, nor a row too short, and writes nothing.
    std::vector<unsigned char> grey(size_t(500 * 400), 7);
    EXPECT_FALSE(capture::greyNearest(rgb888, QSize(100, 70), grey.data(), 100));
    EXPECT_FALSE(capture::greyNearest(rgb32, QSize(500, 400), grey.data(), 500));
    // A row of 100 grey pixels needs 100 bytes; a step of 99 would make rows overlap.
    EXPECT_FALSE(capture::greyNearest(rgb32, QSize(100, 70), grey.data(), 99));
    EXPECT_FALSE(capture::greyNearest(rgb32, QSize(100, 70), nullptr, 100));
    EXPECT_EQ(std::count(grey.begin(), grey.end(), 7), long(grey.size()));

    EXPECT_TRUE(capture::scaledNearest(QImage(), QSize(10, 10)).isNull());
    EXPECT_TRUE(capture::scaledNearest(rgb32, QSize(0, 10)).isNull());
    // Eleven targets from ten sources would be an enlargement, which gets no indices.
    EXPECT_TRUE(capture::nearestIndices(10, 11).empty());
    EXPECT_TRUE(capture::nearestIndices(0, 0).empty());
}

}  // namespace

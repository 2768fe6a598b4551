// The neighbourhood filters and blur building blocks against OpenCV.
#include <imaging/RasterImage.h>

#include "RasterTestImages.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <climits>
#include <cmath>
#include <vector>

using dib::RGBQUAD;

namespace {

using rastertest::noisy;

using rastertest::toMat;

using rastertest::maxDifference;

} // namespace

// filter2D lays the kernel over the window without mirroring it, so equal results prove that
// convolve does the same. Out-of-range sums must saturate alike: the 1 x 1 kernel computes 2 v -
// 40, which turns 10 into 0 and 200 into 255.
TEST(RasterImageFiltersCv, ConvolveMatchesFilter2D)
{
    const RasterImage src = noisy(23, 17, 5);
    struct Case {
        int size;
        std::vector<int32_t> kernel;
        int32_t offset;
    };
    // divisor 1: integer sums, so OpenCV's result is exact too; asymmetric kernels catch a flip
    const Case cases[] = {{3, {0, -1, 0, -1, 5, -1, 0, -1, 0}, 0},
                          {3, {1, 2, 0, 0, 0, 0, 0, -2, -1}, 128},
                          {5, std::vector<int32_t>(25, 0), 0},
                          {1, {2}, -40}};
    // Taken by value because the 5 x 5 kernel gets its single 1 inside the loop.
    for (Case c : cases) {
        if (c.size == 5)
            c.kernel[3] = 1;  // a shift by one column and two rows
        RasterImage img(src, true, false, false);
        ASSERT_TRUE(img.convolve(c.kernel.data(), c.size, 1, c.offset));
        cv::Mat k(c.size, c.size, CV_32F);
        for (int i = 0; i < c.size * c.size; ++i)
            k.at<float>(i / c.size, i % c.size) = float(c.kernel[size_t(i)]);
        cv::Mat ref;
        // Replicated borders are passed explicitly since they are not OpenCV's default; otherwise
        // the pixels along the edges would differ.
        cv::filter2D(toMat(src), ref, CV_8U, k, cv::Point(-1, -1), c.offset, cv::BORDER_REPLICATE);
        EXPECT_EQ(maxDifference(img, ref), 0) << c.size;
    }
}

// Erosion with a full square is the window minimum and dilation its maximum, so their difference
// is the reference for edgeFilter. The filters pick existing samples or subtract two of them,
// nothing is rounded, and the results must be identical.
TEST(RasterImageFiltersCv, RankFiltersMatchMedianErodeDilate)
{
    const RasterImage src = noisy(31, 19, 11);
    for (int size : {3, 5}) {
        RasterImage med(src, true, false, false), mn(src, true, false, false), mx(src, true, false, false),
            edge(src, true, false, false);
        ASSERT_TRUE(med.medianFilter(size));
        ASSERT_TRUE(mn.minimumFilter(size));
        ASSERT_TRUE(mx.maximumFilter(size));
        ASSERT_TRUE(edge.edgeFilter(size));
        const cv::Mat m = toMat(src);
        const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(size, size));
        cv::Mat refMed, refMin, refMax, refEdge;
        // medianBlur has no border argument; it replicates the edge pixels by itself, like the
        // other references here.
        cv::medianBlur(m, refMed, size);
        cv::erode(m, refMin, element, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
        cv::dilate(m, refMax, element, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
        cv::subtract(refMax, refMin, refEdge);
        EXPECT_EQ(maxDifference(med, refMed), 0) << size;
        EXPECT_EQ(maxDifference(mn, refMin), 0) << size;
        EXPECT_EQ(maxDifference(mx, refMax), 0) << size;
        EXPECT_EQ(maxDifference(edge, refEdge), 0) << size;
    }
}

TEST(RasterImageFiltersCv, GaussianBuildingBlocksAndBlur)
{
    for (float sigma : {0.3f, 1.0f, 1.7f, 2.5f}) {
        double kernel[64];
        const int length = RasterImage::gaussianKernel(sigma, kernel, 64);
        // The kernel reaches three sigma to each side, at least one pixel: sigma 0.3 gives radius
        // 1 and 3 weights, sigma 1.7 gives ceil(5.1) = 6 and 13 weights.
        const int radius = std::max(1, int(std::ceil(3.0f * sigma)));
        ASSERT_EQ(length, 2 * radius + 1) << sigma;
        const cv::Mat ref = cv::getGaussianKernel(length, sigma, CV_64F);
        for (int i = 0; i < length; ++i)
            EXPECT_NEAR(kernel[i], ref.at<double>(i), 1e-12) << sigma << " " << i;

        std::vector<double> table(size_t(length) * 256);
        ASSERT_TRUE(RasterImage::gaussianWeightTable(kernel, length, table.data()));
        // The table holds 256 products per weight, so weight i times sample v is found at i x 256
        // + v. Index 200 in the middle block is therefore the centre weight times 200.
        EXPECT_DOUBLE_EQ(table[size_t(radius) * 256 + 200], kernel[radius] * 200);

        // one channel of an interleaved line, through the table, against a 1-row OpenCV filter
        const RasterImage line = noisy(40, 1, 7);
        // The filler shows whether the call writes to bytes that belong to the other channels.
        std::vector<uint8_t> out(40 * 3, 0xEE);
        // Both pointers are moved to the green byte, and the step of 3 leads from there to green
        // of the next pixel.
        ASSERT_TRUE(RasterImage::convolveLine(table.data(), length, line.pixelAddress24(0, 0) + 1, out.data() + 1,
                                              40, 3));
        cv::Mat green(1, 40, CV_64F), refLine;
        for (int x = 0; x < 40; ++x)
            green.at<double>(0, x) = line.pixelAddress24(x, 0)[1];
        // The column kernel is a single 1, so the reference filters along the row only and stays
        // in floating point.
        cv::sepFilter2D(green, refLine, CV_64F, ref.t(), cv::Mat::ones(1, 1, CV_64F), cv::Point(-1, -1), 0,
                        cv::BORDER_REPLICATE);
        for (int x = 0; x < 40; ++x) {
            // The reference isn't rounded but our output is a byte, so correct rounding may be off
            // by half a level.
            EXPECT_NEAR(out[size_t(x) * 3 + 1], refLine.at<double>(0, x), 0.5 + 1e-9) << sigma << " " << x;
            EXPECT_EQ(out[size_t(x) * 3], 0xEE);  // other channels untouched
            EXPECT_EQ(out[size_t(x) * 3 + 2], 0xEE);
        }

        // the whole blur
        RasterImage img = noisy(29, 21, 13);
        const cv::Mat m = toMat(img);
        ASSERT_TRUE(img.gaussianBlur(sigma));
        cv::Mat refBlur;
        cv::GaussianBlur(m, refBlur, cv::Size(length, length), sigma, sigma, cv::BORDER_REPLICATE);
        // Both sides compute in limited precision and round to bytes, so one level of difference
        // is accepted.
        EXPECT_LE(maxDifference(img, refBlur), 1) << sigma;
    }

    double small[4];
    // Sigma 1 has radius 3 and 2 x 3 + 1 = 7 weights. The buffer of 4 is too small, and the result
    // is 0 instead of a shortened kernel.
    EXPECT_EQ(RasterImage::gaussianKernel(1.0f, small, 4), 0);  // needs 7
    EXPECT_EQ(RasterImage::gaussianKernel(0.0f, small, 4), 0);
    EXPECT_EQ(RasterImage::gaussianKernel(-1.0f, small, 4), 0);
    const double even[2] = {0.5, 0.5};
    uint8_t a[2] = {1, 2}, b[2];
    EXPECT_FALSE(RasterImage::convolveLine(even, 2, a, b, 2, 1));
    // Length 1 is odd and would be accepted, so the refusal is due to source and destination being
    // the same: samples still to be read would already be overwritten.
    EXPECT_FALSE(RasterImage::convolveLine(even, 1, a, a, 2, 1));
    EXPECT_FALSE(RasterImage::gaussianWeightTable(nullptr, 3, nullptr));
    // absurd widths are refused, not overflowed
    EXPECT_EQ(RasterImage::gaussianKernel(1e30f, small, 4), 0);
    RasterImage img = noisy(4, 4, 1);
    const RasterImage before(img, true, false, false);
    EXPECT_FALSE(img.gaussianBlur(1e30f));
    EXPECT_FALSE(img.gaussianBlur(std::nanf("")));
    EXPECT_FALSE(img.gaussianBlur(RasterImage::kMaxGaussianSigma * 2));
    // The refused calls must leave the pixels exactly as they were.
    EXPECT_EQ(maxDifference(img, toMat(before)), 0);
    // a neighbourhood whose working buffer would pass 1 GiB is refused up front
    EXPECT_FALSE(img.medianFilter(32769));
    EXPECT_STREQ(img.lastError(), "error39");
    EXPECT_EQ(maxDifference(img, toMat(before)), 0);
}

TEST(RasterImageFiltersCv, MixOperationsMatchOpenCvArithmetic)
{
    const RasterImage base = noisy(12, 9, 21);
    const RasterImage other = noisy(7, 5, 22);
    // The overlap is columns 8 to 11 and rows 0 to 2 of the base, a 4 x 3 area.
    const int ox = 8, oy = -2;  // partly outside: only the overlap changes
    using Op = RasterImage::MixOp;
    struct Case {
        Op op;
        int tolerance;  // ours truncates where OpenCV rounds
    };
    const Case cases[] = {{Op::Copy, 0},   {Op::Add, 0},     {Op::Subtract, 0},   {Op::Multiply, 1}, {Op::Screen, 1},
                          {Op::Darken, 0}, {Op::Lighten, 0}, {Op::Difference, 0}, {Op::Blend, 1}};
    for (const Case& c : cases) {
        RasterImage img(base, true, false, false);
        ASSERT_TRUE(img.mix(other, c.op, ox, oy));
        cv::Mat expected = toMat(base);
        const cv::Rect inBase = cv::Rect(ox, oy, other.width(), other.height()) & cv::Rect(0, 0, base.width(), base.height());
        // This is a view into expected, not a copy, so writing to it later changes expected
        // itself.
        const cv::Mat a = expected(inBase);
        // The same area in the coordinates of other: it starts at column 0 and, because of the
        // offset -2, at row 2.
        const cv::Mat b = toMat(other)(cv::Rect(inBase.x - ox, inBase.y - oy, inBase.width, inBase.height));
        cv::Mat r;
        switch (c.op) {
        case Op::Copy: r = b.clone(); break;
        case Op::Add: cv::add(a, b, r); break;
        // The order matters: other is taken from the base, and negative results become 0.
        case Op::Subtract: cv::subtract(a, b, r); break;
        // 100 x 150 / 255 = 58.8 is 58 when truncated and 59 when rounded, the one level the
        // tolerance covers.
        case Op::Multiply: cv::multiply(a, b, r, 1.0 / 255.0); break;
        case Op::Screen: {
            // Screen is Multiply on inverted pictures, inverted back: 100 and 200 give 255 - 155 x
            // 55 / 255, about 222.
            cv::Mat ia = cv::Scalar::all(255) - a, ib = cv::Scalar::all(255) - b, m;
            cv::multiply(ia, ib, m, 1.0 / 255.0);
            r = cv::Scalar::all(255) - m;
            break;
        }
        case Op::Darken: cv::min(a, b, r); break;
        case Op::Lighten: cv::max(a, b, r); break;
        case Op::Difference: cv::absdiff(a, b, r); break;
        case Op::Blend: cv::addWeighted(a, 0.5, b, 0.5, 0.0, r); break;
        }
        // Size and type match, so copyTo fills the view in place. The rest of expected keeps the
        // base pixels, and the comparison also proves that nothing outside the overlap changed.
        r.copyTo(a);
        EXPECT_LE(maxDifference(img, expected), c.tolerance) << int(c.op);
    }
    RasterImage img(base, true, false, false);
    // Mixing an image with itself is refused.
    EXPECT_FALSE(img.mix(img, Op::Add));
    // offsets far outside touch nothing (and do not overflow)
    for (int32_t o : {INT32_MAX, INT32_MIN}) {
        ASSERT_TRUE(img.mix(other, Op::Copy, o, 0));
        ASSERT_TRUE(img.mix(other, Op::Copy, 0, o));
    }
    EXPECT_EQ(maxDifference(img, toMat(base)), 0);
    // An angle that isn't a finite number gives no usable size for the result; the call fails and
    // the image keeps its width.
    EXPECT_FALSE(img.rotate(std::nanf("")));
    EXPECT_FALSE(img.rotate(INFINITY));
    EXPECT_EQ(img.width(), base.width());
}

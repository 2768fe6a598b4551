// rescale modes 0 and 2 on pictures whose result is known independently.
#include <imaging/RasterImage.h>

#include "RasterTestImages.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>

using dib::RGBQUAD;

namespace {

using rastertest::noisy;

using rastertest::toMat;

// Blue follows x, green follows y, red is constant: v = 10 + 3 x (or y).
RasterImage ramps(int w, int h)
{
    RasterImage img{uint32_t(w), uint32_t(h), 24};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setColourAt(x, y, RGBQUAD{uint8_t(10 + 3 * x), uint8_t(10 + 3 * y), 77, 0});
    return img;
}

} // namespace

TEST(RasterImageRescaleCv, AreaAverageAgreesWithOpenCvArea)
{
    // Whole-number factors: the plain block mean (ours truncates, OpenCV rounds); other
    // factors: weights in thousandths, so a little more slack.
    struct Case {
        int w, h, nw, nh, tolerance;
    };
    const Case cases[] = {{40, 30, 20, 15, 1}, {60, 60, 20, 12, 1}, {50, 37, 23, 11, 3}, {97, 61, 40, 29, 3}};
    for (const Case& c : cases) {
        RasterImage src = noisy(c.w, c.h, uint32_t(c.w * 7 + c.h));
        RasterImage out(0);
        ASSERT_TRUE(src.rescale(uint32_t(c.nw), uint32_t(c.nh), 0, &out));
        ASSERT_EQ(out.width(), c.nw);
        ASSERT_EQ(out.height(), c.nh);
        cv::Mat ref;
        cv::resize(toMat(src), ref, cv::Size(c.nw, c.nh), 0, 0, cv::INTER_AREA);
        cv::Mat diff;
        cv::absdiff(toMat(out), ref, diff);
        double worst = 0.0;
        cv::minMaxLoc(diff.reshape(1), nullptr, &worst);
        EXPECT_LE(worst, c.tolerance) << c.w << "x" << c.h << " -> " << c.nw << "x" << c.nh;
    }
}

TEST(RasterImageRescaleCv, BSplineAndBilinearReproduceRamps)
{
    // Both kernels reproduce a linear function exactly; the sums are truncated.
    RasterImage src = ramps(64, 48);
    struct Case {
        int mode, nw, nh;
        double shift;  // B-spline samples at x * scale - 0.5, bilinear at x * scale
    };
    const Case cases[] = {{2, 32, 20, -0.5}, {2, 100, 70, -0.5}, {0, 100, 70, 0.0}, {0, 90, 60, 0.0}};
    for (const Case& c : cases) {
        RasterImage out(0);
        ASSERT_TRUE(src.rescale(uint32_t(c.nw), uint32_t(c.nh), c.mode, &out));
        const double xs = 64.0 / c.nw, ys = 48.0 / c.nh;
        int checked = 0;
        for (int y = 0; y < c.nh; ++y)
            for (int x = 0; x < c.nw; ++x) {
                const double fx = x * xs + c.shift, fy = y * ys + c.shift;
                // only where no tap is clamped at the edge
                if (fx < 1.0 || fy < 1.0 || fx > 61.0 || fy > 45.0)
                    continue;
                const RGBQUAD p = out.colourAt(x, y, false);
                EXPECT_NEAR(p.rgbBlue, 10 + 3 * fx, 1.0) << c.mode << " " << x << "," << y;
                EXPECT_NEAR(p.rgbGreen, 10 + 3 * fy, 1.0) << c.mode << " " << x << "," << y;
                EXPECT_NEAR(p.rgbRed, 77, 1.0);
                ++checked;
            }
        EXPECT_GT(checked, c.nw * c.nh / 2) << c.mode;
    }
}

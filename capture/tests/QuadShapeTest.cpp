// The plain signed distance to an outline against OpenCV's pointPolygonTest,
// the reference: turned and skewed four-cornered outlines, points inside,
// outside, near the sides and on the corners.

#include "QuadShape.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <random>
#include <vector>

TEST(QuadShape, SignedDistanceAsPointPolygonTestMeasuresIt)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> at(-40.0f, 560.0f), jitter(-60.0f, 60.0f), near(-3.0f, 3.0f);
    int inside = 0, outside = 0;
    for (int shape = 0; shape < 200; ++shape) {
        // A rectangle turned and its corners pulled about: convex, and at
        // times bowed in at a corner.
        const cv::RotatedRect box(cv::Point2f(250.0f + jitter(rng), 200.0f + jitter(rng)),
                                  cv::Size2f(120.0f + 2 * std::fabs(jitter(rng)), 90.0f + 2 * std::fabs(jitter(rng))),
                                  float(rng() % 360));
        cv::Point2f p[4];
        box.points(p);
        std::vector<cv::Point2f> polygon;
        for (const cv::Point2f &c : p)
            polygon.emplace_back(c.x + 0.3f * jitter(rng), c.y + 0.3f * jitter(rng));
        for (int i = 0; i < 300; ++i) {
            cv::Point2f q(at(rng), at(rng));
            if (i % 3 == 0) {  // near a side
                const cv::Point2f a = polygon[size_t(i) % 4], b = polygon[(size_t(i) + 1) % 4];
                const float t = float(rng() % 1000) / 999.0f;
                q = a + (b - a) * t + cv::Point2f(near(rng), near(rng));
            } else if (i % 50 == 1) {
                q = polygon[size_t(i) % 4];  // on a corner
            }
            const double reference = cv::pointPolygonTest(polygon, q, true);
            EXPECT_NEAR(capture::signedDistance(polygon, q.x, q.y), reference, 1e-3)
                << "shape " << shape << " at " << q.x << "," << q.y;
            inside += reference > 2.0 ? 1 : 0;
            outside += reference < -2.0 ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 1000);
}

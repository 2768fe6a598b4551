/*
 * Builds repeatable noise pictures and compares pictures with OpenCV matrices, keeping stored row
 * order on both sides.
 */
#include "RasterTestImages.h"

namespace rastertest {

RasterImage noisy(int w, int h, uint32_t seed)
{
    RasterImage img{uint32_t(w), uint32_t(h), 24};
    uint32_t s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t c[3];
            for (uint8_t& v : c) {
                // Unsigned arithmetic wraps at 32 bits, so a seed gives the same picture
                // everywhere. The top byte is used because the low bits repeat quickly.
                s = s * 1664525u + 1013904223u;
                v = uint8_t(s >> 24);
            }
            img.setColourAt(x, y, dib::RGBQUAD{c[0], c[1], c[2], 0});
        }
    return img;
}

cv::Mat toMat(const RasterImage& img)
{
    cv::Mat m(img.height(), img.width(), CV_8UC3);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const dib::RGBQUAD c = img.colourAt(x, y, false);
            m.at<cv::Vec3b>(y, x) = cv::Vec3b(c.rgbBlue, c.rgbGreen, c.rgbRed);
        }
    return m;
}

int maxDifference(const RasterImage& img, const cv::Mat& ref)
{
    cv::Mat diff;
    cv::absdiff(toMat(img), ref, diff);
    double worst = 0.0;
    // minMaxLoc needs a single channel, so the three are laid side by side first.
    cv::minMaxLoc(diff.reshape(1), nullptr, &worst);
    return int(worst);
}

} // namespace rastertest
